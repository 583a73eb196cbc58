-- Credit notes of invoices, and order lines copied or moved to another order.
-- A credit note is a new open order whose lines give back what the invoice's lines still
-- hold: the invoiced quantity less what earlier credit notes of the same line took. Each
-- credit-note line remembers the invoice line it credits, so an invoice is never credited
-- beyond what it holds, also by two users at once or by editing a credit note afterwards.
-- A credit note with returned goods moves them back into stock when it is effectuated; one
-- without (a price credit) moves no stock. Copies and moves of lines reserve and move stock
-- through the line triggers like any line written.

-- Where a line came from, for lines made from another order's line by the database: the
-- credit-note line and the invoice line it credits, or the commission settlement line and
-- the commission line it settles. Gone with the line (a deleted credit note frees what it
-- credited).
CREATE TABLE OrdrelinjeKilde (
  Olkd_Ol_ID integer PRIMARY KEY REFERENCES Ordrelinje ON DELETE CASCADE,
  Olkd_Fra_Ol_ID integer NOT NULL,
  Olkd_Type citext NOT NULL CHECK (Olkd_Type IN ('KREDIT', 'KOMMISJON'))
);
CREATE INDEX OrdrelinjeKilde_Fra ON OrdrelinjeKilde (Olkd_Fra_Ol_ID, Olkd_Type);

-- Orders whose delivered quantities move no stock: credit notes without returned goods and
-- commission settlements (their goods left with the commission order).
CREATE TABLE OrdreUtenLager (
  Oul_Or_ID integer PRIMARY KEY REFERENCES Ordre ON DELETE CASCADE,
  Oul_Grunn citext NOT NULL
);

-- The quantity an invoice line put on the invoice: the delivered quantity where one is given,
-- else the ordered one (as the invoice lines are printed).
CREATE FUNCTION dbo.FakturertAntall(p_Bestilt numeric, p_Levert numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT CASE WHEN coalesce(p_Levert, 0) <> 0 THEN p_Levert ELSE coalesce(p_Bestilt, 0) END
$$;

-- What the credit notes of an invoice line give back, in the invoice line's sign.
CREATE FUNCTION dbo.KreditertAntall(p_Ol_Id integer) RETURNS numeric
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT coalesce(-sum(dbo.FakturertAntall(l.Ol_Bestilt, l.Ol_Levert)), 0)
    FROM OrdrelinjeKilde k JOIN Ordrelinje l ON l.Ol_ID = k.Olkd_Ol_ID
   WHERE k.Olkd_Fra_Ol_ID = p_Ol_Id AND k.Olkd_Type = 'KREDIT'
$$;

-- Makes a credit note of the invoice with number p_Or_Fakturanummer; returns the id of the
-- new order. The credit note is an open order of the invoice's customer with the invoice's
-- header and addresses, a line for every invoice line that is not yet credited in full, with
-- the rest negated at the invoice's price and discount, the credit reference with the reason
-- and the return choice, and a history row on both orders. With returned goods (p_Retur)
-- effectuating the credit note takes the delivered goods back into the warehouse they left;
-- without, the credit note gives back the money alone and moves no stock.
-- The invoice order is locked first: of two credit notes of one invoice at once, the second
-- waits and then credits only what the first left, or is refused when nothing is left.
CREATE FUNCTION dbo.LagKreditnotaAvFaktura(p_Or_Fakturanummer integer, p_Info text, p_Retur boolean)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  o Ordre%ROWTYPE;
  l Ordrelinje%ROWTYPE;
  v_Antall integer;
  v_Ny integer;
  v_Rest numeric;
  v_Nye jsonb := '{}';
  v_Linjer integer := 0;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF length(coalesce(p_Info, '')) > 50 THEN
    RAISE EXCEPTION 'Begrunnelsen kan ha høyst 50 tegn';
  END IF;
  SELECT count(*) INTO v_Antall FROM Ordre WHERE Or_Fakturanummer = p_Or_Fakturanummer;
  IF v_Antall = 0 THEN
    RAISE EXCEPTION 'Fakturanummer % finnes ikke.', p_Or_Fakturanummer;
  ELSIF v_Antall > 1 THEN
    RAISE EXCEPTION 'Fakturanummer % finnes på flere ordre; kreditnota må lages fra ordren', p_Or_Fakturanummer;
  END IF;
  SELECT * INTO o FROM Ordre WHERE Or_Fakturanummer = p_Or_Fakturanummer FOR UPDATE;
  IF o.Or_Status = 64 OR (o.Or_Status & 8) = 0 THEN
    RAISE EXCEPTION 'Kan ikke lage kreditnota av en ordre som ikke er fakturert';
  END IF;
  IF EXISTS (SELECT 1 FROM OrdrelinjeKilde k JOIN Ordrelinje x ON x.Ol_ID = k.Olkd_Ol_ID
              WHERE x.Ol_Or_ID = o.Or_ID AND k.Olkd_Type = 'KREDIT') THEN
    RAISE EXCEPTION 'Faktura % er selv en kreditnota og kan ikke krediteres', p_Or_Fakturanummer;
  END IF;

  v_Ny := GetID('OR_ID');
  INSERT INTO Ordre SELECT (dbo.KopiOrdrehode(o, v_Ny)).*;
  PERFORM dbo.KopierOrdreadresser(o.Or_ID, v_Ny);

  -- The invoice holds the lines of the order and of the orders collected under it.
  FOR l IN SELECT x.* FROM Ordrelinje x JOIN Ordre xo ON xo.Or_ID = x.Ol_Or_ID
            WHERE xo.Or_ID = o.Or_ID OR xo.Or_Or_Id = o.Or_ID
            ORDER BY x.Ol_Or_ID, x.Ol_ID FOR SHARE OF x LOOP
    v_Rest := dbo.FakturertAntall(l.Ol_Bestilt, l.Ol_Levert) - dbo.KreditertAntall(l.Ol_ID);
    CONTINUE WHEN v_Rest = 0;
    v_Nye := v_Nye || jsonb_build_object(l.Ol_ID::text, GetID('OL_ID'));
    -- The rest negated as the invoice counted it: delivered where the line was delivered.
    INSERT INTO Ordrelinje SELECT (dbo.NyOrdrelinje(l, (v_Nye ->> l.Ol_ID::text)::integer,
                                                    (v_Nye ->> l.Ol_Hoved_Ol_ID::text)::integer, v_Ny, -v_Rest,
                                                    CASE WHEN l.Ol_Levert <> 0 THEN -v_Rest ELSE 0 END)).*;
    INSERT INTO OrdrelinjeKilde (Olkd_Ol_ID, Olkd_Fra_Ol_ID, Olkd_Type)
    VALUES ((v_Nye ->> l.Ol_ID::text)::integer, l.Ol_ID, 'KREDIT');
    v_Linjer := v_Linjer + 1;
  END LOOP;
  IF v_Linjer = 0 THEN
    RAISE EXCEPTION 'Faktura % er allerede kreditert i sin helhet', p_Or_Fakturanummer;
  END IF;

  IF NOT coalesce(p_Retur, false) THEN
    INSERT INTO OrdreUtenLager (Oul_Or_ID, Oul_Grunn) VALUES (v_Ny, 'Kreditnota uten retur');
  END IF;
  INSERT INTO KreditReferanse (Kr_Or_ID, Kr_KrOr_ID, Kr_Info, Kr_Retur)
  VALUES (o.Or_ID, v_Ny, nullif(btrim(coalesce(p_Info, '')), ''), CASE WHEN coalesce(p_Retur, false) THEN 1 ELSE 0 END);
  INSERT INTO OrdreHistorikk (Ok_Or_ID, Ok_Tid, Ok_Type, Ok_Bruker, Ok_Beskrivelse) VALUES
    (v_Ny, localtimestamp, 'KREDITNOTA', GetCurrentUser(), format('Kreditnota av faktura %s', p_Or_Fakturanummer)),
    (o.Or_ID, localtimestamp, 'KREDITERT', GetCurrentUser(), format('Kreditert med ordre %s', v_Ny));
  RETURN v_Ny;
END
$$;

-- A new line made from line l: its id, head, order and quantities given, picking afresh,
-- written now by the current user.
CREATE FUNCTION dbo.NyOrdrelinje(l Ordrelinje, p_Ol_Id integer, p_Hoved integer, p_Or_Id integer,
                                 p_Bestilt numeric, p_Levert numeric) RETURNS Ordrelinje
LANGUAGE plpgsql STABLE SET search_path = dbo, public, pg_temp AS $$
BEGIN
  l.Ol_ID := p_Ol_Id;
  l.Ol_Hoved_Ol_ID := p_Hoved;
  l.Ol_Or_ID := p_Or_Id;
  l.Ol_Bestilt := p_Bestilt;
  l.Ol_Levert := p_Levert;
  l.Ol_Plukket := 0;
  l.Ol_PlukketAv := NULL;
  l.Ol_PlukketDato := NULL;
  l.Ol_InsDato := localtimestamp;
  l.Ol_InsBruker := GetCurrentUser();
  l.Ol_UpdDato := NULL;
  l.Ol_UpdBruker := NULL;
  RETURN l;
END
$$;

-- A credit-note line changed by hand may give back less than before, never more than its
-- invoice line still holds, and never turn into a charge.
CREATE FUNCTION OrdrelinjeKreditTrigger() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Fra integer;
  f Ordrelinje%ROWTYPE;
  v_Faktura numeric;
BEGIN
  SELECT k.Olkd_Fra_Ol_ID INTO v_Fra FROM OrdrelinjeKilde k WHERE k.Olkd_Ol_ID = NEW.Ol_ID AND k.Olkd_Type = 'KREDIT';
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  SELECT * INTO f FROM Ordrelinje WHERE Ol_ID = v_Fra;
  v_Faktura := dbo.FakturertAntall(f.Ol_Bestilt, f.Ol_Levert);
  IF NEW.Ol_Va_ID IS DISTINCT FROM f.Ol_Va_ID
     OR sign(dbo.FakturertAntall(NEW.Ol_Bestilt, NEW.Ol_Levert)) = sign(v_Faktura)
     OR abs(dbo.KreditertAntall(v_Fra)) > abs(v_Faktura) THEN
    RAISE EXCEPTION 'Kreditnotaen kan bare kreditere varen % og høyst det fakturaen har (%)',
      coalesce(f.Ol_Va_ID, '-'), v_Faktura;
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER Ordrelinje_Kredit AFTER UPDATE OF Ol_Va_ID, Ol_Bestilt, Ol_Levert ON Ordrelinje
  FOR EACH ROW EXECUTE FUNCTION OrdrelinjeKreditTrigger();

-- Effectuation and later changes of delivered quantities move no stock for orders listed in
-- OrdreUtenLager; otherwise as before.
CREATE OR REPLACE FUNCTION dbo.OrdreLagerbevegelse(p_Or_Id integer, p_Fortegn integer) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Lager integer := dbo.OrdreLager(p_Or_Id);
BEGIN
  IF v_Lager IS NULL OR EXISTS (SELECT 1 FROM OrdreUtenLager u WHERE u.Oul_Or_ID = p_Or_Id)
     OR NOT EXISTS (SELECT 1 FROM Ordrelinje l JOIN Vare v ON v.Va_ID = l.Ol_Va_ID
                     WHERE l.Ol_Or_ID = p_Or_Id AND l.Ol_Levert <> 0) THEN
    RETURN;
  END IF;
  PERFORM dbo.StartBeholdningstransaksjon(1, p_Or_Id::text, NULL);
  -- Invoice-fee lines carry no stock.
  INSERT INTO Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall)
  SELECT v.Va_ID, v_Lager, p_Fortegn * sum(l.Ol_Levert)
    FROM Ordrelinje l
    JOIN Vare v ON v.Va_ID = l.Ol_Va_ID
   WHERE l.Ol_Or_ID = p_Or_Id AND l.Ol_Levert <> 0
     AND v.Va_ID NOT IN (SELECT g FROM Innstillinger i,
                           unnest(ARRAY[i.In_Fakturagebyr_Va_ID, i.In_EFakturagebyr_Va_ID]) g WHERE g IS NOT NULL)
   GROUP BY v.Va_ID
   ORDER BY v.Va_ID
  ON CONFLICT (Bh_Va_Id, Bh_Ik_Ku_Id) DO UPDATE SET Bh_Antall = Beholdning.Bh_Antall + EXCLUDED.Bh_Antall;
  PERFORM dbo.AvsluttBeholdningstransaksjon();
END
$$;

CREATE OR REPLACE FUNCTION dbo.EffektuertLagerbevegelse(p_Or_Id integer, p_Va_Id citext, p_Antall numeric) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Lager integer;
  v_Tidligere text;
BEGIN
  IF p_Va_Id IS NULL OR coalesce(p_Antall, 0) = 0
     OR NOT EXISTS (SELECT 1 FROM Ordre o WHERE o.Or_ID = p_Or_Id AND o.Or_Status & 4 = 4)
     OR EXISTS (SELECT 1 FROM OrdreUtenLager u WHERE u.Oul_Or_ID = p_Or_Id)
     OR EXISTS (SELECT 1 FROM Innstillinger i
                 WHERE rtrim(p_Va_Id) IN (i.In_Fakturagebyr_Va_ID, i.In_EFakturagebyr_Va_ID)) THEN
    RETURN;
  END IF;
  v_Lager := dbo.OrdreLager(p_Or_Id);
  IF v_Lager IS NULL OR NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = rtrim(p_Va_Id)) THEN
    RETURN;
  END IF;
  -- Under the order's transaction, then back to whatever document was moving stock before.
  v_Tidligere := current_setting('ostrel.beholdningstransaksjon', true);
  PERFORM dbo.StartBeholdningstransaksjon(1, p_Or_Id::text, NULL);
  INSERT INTO Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall)
  SELECT v.Va_ID, v_Lager, p_Antall FROM Vare v WHERE v.Va_ID = rtrim(p_Va_Id)
  ON CONFLICT (Bh_Va_Id, Bh_Ik_Ku_Id) DO UPDATE SET Bh_Antall = Beholdning.Bh_Antall + EXCLUDED.Bh_Antall;
  PERFORM set_config('ostrel.beholdningstransaksjon', coalesce(v_Tidligere, ''), true);
END
$$;

-- The e-invoice of a credit note names the invoice it credits.
CREATE OR REPLACE VIEW vdox_Faktura AS
SELECT f.*,
       (SELECT c.Or_Fakturanummer FROM KreditReferanse kr JOIN Ordre c ON c.Or_ID = kr.Kr_Or_ID
         WHERE kr.Kr_KrOr_ID = f.or_id ORDER BY kr.Kr_Or_ID LIMIT 1) AS OriginatingInvoiceNumber
  FROM (SELECT o.Or_ID AS or_id, o.Or_Fakturanummer AS InvoiceNumber, o.Or_Zod, k.Ku_Type AS Kunde_Ku_Type,
       k.Ku_ID AS Kunde_Ku_ID,
       (SELECT count(*) FROM Ordrelinje l JOIN Ordre lo ON lo.Or_ID = l.Ol_Or_ID
         WHERE lo.Or_ID = o.Or_ID OR lo.Or_Or_Id = o.Or_ID)::integer AS NumberOfLines,
       o.Or_Fakturadato AS InvoiceDate, o.Or_Forfallsdato AS DueDate, o.Or_Levdato AS DeliveryDate,
       o.Or_Vu_ID AS Currency, bb.Bb_Navn AS PaymentTerms, o.Or_Info AS OrderCustomerInfo,
       o.Or_DeresRef AS BuyersOrderNumber,
       i.In_Foretaksnummer AS SupplierPartyId, i.In_Firmanavn AS SupplierName, i.In_Telefon AS SupplierPhoneNumber,
       i.In_Telefax AS SupplierFaxNumber, i.In_Firmaadresse1 AS SupplierStreetAddress1,
       i.In_Postnummer AS SupplierStreetCode, i.In_Poststed AS SupplierStreetDistrict,
       i.In_Firmaadresse1 AS SupplierPostalAddress1, i.In_Postnummer AS SupplierPostalCode,
       i.In_Poststed AS SupplierPostalDistrict, 'NO'::citext AS SupplierPostalCountryCode,
       i.In_Foretaksnummer AS SupplierOrgNumber, i.In_Kontonummer AS SupplierAccountNumber,
       k.Ku_ID AS BuyerPartyId, k.Ku_Navn AS BuyerName, k.Ku_Telefon AS BuyerPhoneNumber,
       k.Ku_Telefax AS BuyerFaxNumber, k.Ku_Epost AS BuyerEmailAddress, k.Ku_www AS BuyerWebAddress,
       k.Ku_Adresse1 AS BuyerPostalAddress1, k.Ku_Adresse2 AS BuyerPostalAddress2, k.Ku_Po_Id AS BuyerPostalCode,
       kp.Po_Navn AS BuyerPostalDistrict, k.Ku_La_Id AS BuyerPostalContryCode, k.Ku_OrgNr AS BuyerOrgNumber,
       k.Ku_Fakturareferanse AS BuyerInvoiceReference, k.Ku_Kundereferanse AS BuyerCustomerReference1,
       k.Ku_Kundereferanse2 AS BuyerCustomerReference2, k.Ku_ID AS InvoiceePartyId,
       k.Ku_Navn AS DeliveryPartName, o.Or_Levadr1 AS DeliveryPartAddress1, o.Or_Lev_Po_Id AS DeliveryPartPostalCode,
       lp.Po_Navn AS DeliveryPartPostalDistrict, o.Or_Lev_Po_La_Id AS DeliveryPartCountryCode
  FROM Ordre o
  JOIN Kunde k ON k.Ku_ID = o.Or_Ku_ID
  LEFT JOIN Betalingsbetingelse bb ON bb.Bb_ID = o.Or_Bb_ID
  LEFT JOIN Poststed kp ON kp.Po_Id = k.Ku_Po_Id AND kp.Po_La_Id = k.Ku_La_Id
  LEFT JOIN Poststed lp ON lp.Po_Id = o.Or_Lev_Po_Id AND lp.Po_La_Id = o.Or_Lev_Po_La_Id
  LEFT JOIN LATERAL (SELECT * FROM Innstillinger ORDER BY In_ID LIMIT 1) i ON true
 WHERE o.Or_Fakturanummer IS NOT NULL) f;

-- A line of an order and the part lines under it at every level, head first.
CREATE FUNCTION dbo.OrdrelinjeMedDelvarer(p_Ol_Id integer) RETURNS TABLE (Ol_ID integer, Nivaa integer)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH RECURSIVE t(Ol_ID, Nivaa) AS (
    SELECT p_Ol_Id, 0
    UNION
    SELECT l.Ol_ID, t.Nivaa + 1 FROM t JOIN Ordrelinje l ON l.Ol_Hoved_Ol_ID = t.Ol_ID WHERE t.Nivaa < 11
  )
  SELECT t.Ol_ID, min(t.Nivaa)::integer FROM t GROUP BY t.Ol_ID ORDER BY 2, 1
$$;

-- Copies line p_From_Ol_Id with its part lines into order p_To_Or_Id; returns the copy's line
-- id. The copy takes p_Percentage per cent (null: 100) of the ordered quantities, nothing
-- delivered, and picking starts afresh; a part line copied alone stands on its own in the
-- other order. p_Deduct: the original gives up the ordered share the copy took. An order
-- closed for line changes refuses the copy (and, with the deduction, the original) as a whole.
CREATE FUNCTION dbo.KopierOrdreLinje(p_From_Ol_Id integer, p_To_Or_Id integer, p_Percentage integer, p_Deduct boolean)
RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  l Ordrelinje%ROWTYPE;
  v_Prosent numeric := coalesce(p_Percentage, 100);
  v_Nye jsonb := '{}';
  v_Ny integer;
BEGIN
  IF v_Prosent < 0 THEN
    RAISE EXCEPTION 'Andelen av kvantum kan ikke være negativ (%)', v_Prosent;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM Ordre WHERE Or_ID = p_To_Or_Id) THEN
    RAISE EXCEPTION 'Finner ikke ordre %', p_To_Or_Id;
  END IF;
  IF coalesce(p_Deduct, false) THEN
    PERFORM 1 FROM Ordrelinje x WHERE x.Ol_ID IN (SELECT t.Ol_ID FROM dbo.OrdrelinjeMedDelvarer(p_From_Ol_Id) t)
      ORDER BY x.Ol_ID FOR NO KEY UPDATE;
  END IF;
  FOR l IN SELECT x.* FROM dbo.OrdrelinjeMedDelvarer(p_From_Ol_Id) t JOIN Ordrelinje x ON x.Ol_ID = t.Ol_ID
            ORDER BY t.Nivaa, x.Ol_ID LOOP
    v_Nye := v_Nye || jsonb_build_object(l.Ol_ID::text, GetID('OL_ID'));
    IF coalesce(p_Deduct, false) THEN
      UPDATE Ordrelinje SET Ol_Bestilt = Ol_Bestilt - dbo.KopiAndel(l.Ol_Bestilt, v_Prosent) WHERE Ol_ID = l.Ol_ID;
    END IF;
    INSERT INTO Ordrelinje SELECT (dbo.NyOrdrelinje(l, (v_Nye ->> l.Ol_ID::text)::integer,
                                                    CASE WHEN l.Ol_ID = p_From_Ol_Id THEN NULL
                                                         ELSE (v_Nye ->> l.Ol_Hoved_Ol_ID::text)::integer END,
                                                    p_To_Or_Id, dbo.KopiAndel(l.Ol_Bestilt, v_Prosent), 0)).*;
    v_Ny := coalesce(v_Ny, (v_Nye ->> l.Ol_ID::text)::integer);
  END LOOP;
  IF v_Ny IS NULL THEN
    RAISE EXCEPTION 'Finner ikke ordrelinje %', p_From_Ol_Id;
  END IF;
  RETURN v_Ny;
END
$$;

-- Moves line p_Ol_Id of order p_Old_Or_Id, with its part lines, to order p_New_Or_Id; returns
-- the line id it ends up in. 100 per cent (or null) moves the lines themselves, with what is
-- kept with them (commission counts, serial numbers); a smaller share splits that share of the
-- ordered and delivered quantities off into new lines and leaves the rest. With
-- p_AggregateExisting a line without part lines joins a line of the same article (also
-- without part lines) in the other order: its quantities are added there, at that line's
-- price. Both orders must be open for line changes (the line triggers refuse otherwise) and
-- the reservations and stock follow the lines.
CREATE FUNCTION dbo.FlyttOrdreLinje(p_New_Or_Id integer, p_Old_Or_Id integer, p_Ol_Id integer, p_Percentage integer,
                                    p_AggregateExisting boolean) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  l Ordrelinje%ROWTYPE;
  v_Prosent numeric := coalesce(p_Percentage, 100);
  v_Hele boolean;
  v_Maal integer;
  v_Nye jsonb := '{}';
  v_Ny integer;
  v_Bestilt numeric;
  v_Levert numeric;
BEGIN
  IF v_Prosent <= 0 OR v_Prosent > 100 THEN
    RAISE EXCEPTION 'Andelen som flyttes må være mellom 1 og 100 prosent (%)', v_Prosent;
  END IF;
  IF p_New_Or_Id = p_Old_Or_Id THEN
    RAISE EXCEPTION 'Ordrelinjen er allerede på ordre %', p_New_Or_Id;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM Ordre WHERE Or_ID = p_New_Or_Id) THEN
    RAISE EXCEPTION 'Finner ikke ordre %', p_New_Or_Id;
  END IF;
  SELECT * INTO l FROM Ordrelinje WHERE Ol_ID = p_Ol_Id FOR NO KEY UPDATE;
  IF NOT FOUND OR l.Ol_Or_ID IS DISTINCT FROM p_Old_Or_Id THEN
    RAISE EXCEPTION 'Ordrelinje % finnes ikke på ordre %', p_Ol_Id, p_Old_Or_Id;
  END IF;
  PERFORM 1 FROM Ordrelinje x WHERE x.Ol_ID IN (SELECT t.Ol_ID FROM dbo.OrdrelinjeMedDelvarer(p_Ol_Id) t)
    ORDER BY x.Ol_ID FOR NO KEY UPDATE;
  v_Hele := v_Prosent = 100;

  IF coalesce(p_AggregateExisting, false) AND l.Ol_Va_ID IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM Ordrelinje d WHERE d.Ol_Hoved_Ol_ID = p_Ol_Id) THEN
    SELECT m.Ol_ID INTO v_Maal FROM Ordrelinje m
     WHERE m.Ol_Or_ID = p_New_Or_Id AND m.Ol_Va_ID = l.Ol_Va_ID AND m.Ol_Hoved_Ol_ID IS NULL
       AND NOT EXISTS (SELECT 1 FROM Ordrelinje d WHERE d.Ol_Hoved_Ol_ID = m.Ol_ID)
     ORDER BY m.Ol_ID LIMIT 1 FOR NO KEY UPDATE;
  END IF;
  v_Bestilt := CASE WHEN v_Hele THEN l.Ol_Bestilt ELSE dbo.KopiAndel(l.Ol_Bestilt, v_Prosent) END;
  v_Levert := CASE WHEN v_Hele THEN l.Ol_Levert ELSE dbo.KopiAndel(l.Ol_Levert, v_Prosent) END;
  IF v_Maal IS NOT NULL THEN
    -- The old line gives up first, so the stock rows of both orders move in one order of locks.
    IF v_Hele THEN
      DELETE FROM Ordrelinje WHERE Ol_ID = p_Ol_Id;
    ELSE
      UPDATE Ordrelinje SET Ol_Bestilt = Ol_Bestilt - v_Bestilt, Ol_Levert = Ol_Levert - v_Levert WHERE Ol_ID = p_Ol_Id;
    END IF;
    UPDATE Ordrelinje SET Ol_Bestilt = Ol_Bestilt + v_Bestilt, Ol_Levert = Ol_Levert + v_Levert,
                          Ol_UpdDato = localtimestamp, Ol_UpdBruker = GetCurrentUser()
     WHERE Ol_ID = v_Maal;
    RETURN v_Maal;
  END IF;

  IF v_Hele THEN
    UPDATE Ordrelinje SET Ol_Or_ID = p_New_Or_Id, Ol_UpdDato = localtimestamp, Ol_UpdBruker = GetCurrentUser()
     WHERE Ol_ID IN (SELECT t.Ol_ID FROM dbo.OrdrelinjeMedDelvarer(p_Ol_Id) t);
    RETURN p_Ol_Id;
  END IF;

  FOR l IN SELECT x.* FROM dbo.OrdrelinjeMedDelvarer(p_Ol_Id) t JOIN Ordrelinje x ON x.Ol_ID = t.Ol_ID
            ORDER BY t.Nivaa, x.Ol_ID LOOP
    v_Nye := v_Nye || jsonb_build_object(l.Ol_ID::text, GetID('OL_ID'));
    v_Bestilt := dbo.KopiAndel(l.Ol_Bestilt, v_Prosent);
    v_Levert := dbo.KopiAndel(l.Ol_Levert, v_Prosent);
    UPDATE Ordrelinje SET Ol_Bestilt = Ol_Bestilt - v_Bestilt, Ol_Levert = Ol_Levert - v_Levert WHERE Ol_ID = l.Ol_ID;
    INSERT INTO Ordrelinje SELECT (dbo.NyOrdrelinje(l, (v_Nye ->> l.Ol_ID::text)::integer,
                                                    CASE WHEN l.Ol_ID = p_Ol_Id THEN NULL
                                                         ELSE (v_Nye ->> l.Ol_Hoved_Ol_ID::text)::integer END,
                                                    p_New_Or_Id, v_Bestilt, v_Levert)).*;
    v_Ny := coalesce(v_Ny, (v_Nye ->> l.Ol_ID::text)::integer);
  END LOOP;
  RETURN v_Ny;
END
$$;

-- Rights: where lines came from and which orders move no stock are written by the functions
-- alone; users read them.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT}'
  FROM unnest(ARRAY['OrdrelinjeKilde', 'OrdreUtenLager']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['FakturertAntall(numeric,numeric)', 'KreditertAntall(integer)',
                    'LagKreditnotaAvFaktura(integer,text,boolean)', 'OrdrelinjeMedDelvarer(integer)',
                    'NyOrdrelinje(ordrelinje,integer,integer,integer,numeric,numeric)',
                    'KopierOrdreLinje(integer,integer,integer,boolean)',
                    'FlyttOrdreLinje(integer,integer,integer,integer,boolean)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('OrdrelinjeKreditTrigger()', 'r_OstrelAdministrator', '{}');
