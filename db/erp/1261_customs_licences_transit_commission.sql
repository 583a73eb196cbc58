-- Customs clearance of invoiced orders sent across a border, the trade licences that must
-- cover goods of licensed suppliers before an order is effectuated, moves of an order into and
-- out of the transit warehouse, and the settlement of commission orders.

-- Sends an invoiced order to customs clearance: one clearance row with who and when, and a
-- history row. Refused with the order window's words when the order's from-warehouse has no
-- country, is in the customer's country, the order is not invoiced or already cleared (also
-- when another user cleared it a moment before).
CREATE FUNCTION dbo.OrdreToFortolling(p_Or_Id integer) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Status integer;
  v_Lager citext;
  v_Kunde citext;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT o.Or_Status, nullif(btrim(f.Ku_La_ID), ''), nullif(btrim(k.Ku_La_ID), '')
    INTO v_Status, v_Lager, v_Kunde
    FROM Ordre o
    LEFT JOIN Kunde f ON f.Ku_ID = o.Or_Fra_Ik_Ku_ID
    LEFT JOIN Kunde k ON k.Ku_ID = o.Or_Ku_ID
   WHERE o.Or_ID = p_Or_Id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke ordre %', p_Or_Id;
  END IF;
  IF v_Lager IS NULL THEN
    RAISE EXCEPTION 'Du må oppgi fra-lager før ordren kan sendes til fortolling';
  END IF;
  IF v_Lager = v_Kunde THEN
    RAISE EXCEPTION 'Lager og kunde har samme nasjonalitet, fortolling er ikke påkrevet.';
  END IF;
  IF v_Status = 64 OR (v_Status & 8) = 0 THEN
    RAISE EXCEPTION 'Ordren må være fakturert før den kan sendes til fortolling';
  END IF;
  INSERT INTO OrdreKSD (Oksd_Or_Id, Oksd_InsDato, Oksd_InsBruker)
  VALUES (p_Or_Id, localtimestamp, GetCurrentUser())
  ON CONFLICT (Oksd_Or_Id) DO NOTHING;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Ordren er allerede fortollet.';
  END IF;
  INSERT INTO OrdreHistorikk (Ok_Or_ID, Ok_Tid, Ok_Type, Ok_Bruker, Ok_Beskrivelse)
  VALUES (p_Or_Id, localtimestamp, 'FORTOLLET', GetCurrentUser(), 'Sendt til fortolling');
END
$$;

-- What a licence has given out: the delivered quantities of the lines it covers.
CREATE FUNCTION dbo.HandelslisensBrukt(p_Hl_Id integer) RETURNS numeric
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT coalesce(sum(greatest(l.Ol_Levert, 0)), 0)
    FROM OrdrelinjeHandelslisens h JOIN Ordrelinje l ON l.Ol_ID = h.Olh_Ol_ID
   WHERE h.Olh_Hl_ID = p_Hl_Id
$$;

-- Gives the lines of an order that need a trade licence one each, and returns the lines that
-- could not get one. A line needs a licence when goods are delivered on it (delivered above 0)
-- and its article's supplier holds licences; a licence covers a line when what it has left of
-- its quantity (no quantity: without limit) holds the line's delivered quantity, the oldest
-- such licence first. While the order is open its lines are given licences afresh, so a
-- changed quantity is counted as it is now; an effectuated order keeps what it was given.
-- The supplier's licences are locked first (sorted), so two orders never share out the same
-- rest of a quota. Commission settlements and credit notes without returned goods send no
-- goods and need none.
CREATE FUNCTION dbo.AllokerHandelslisenserTilOrdre(p_Or_Id integer) RETURNS SETOF integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Status integer;
  l record;
  v_Hl integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT o.Or_Status INTO v_Status FROM Ordre o WHERE o.Or_ID = p_Or_Id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke ordre %', p_Or_Id;
  END IF;
  IF EXISTS (SELECT 1 FROM OrdreUtenLager u WHERE u.Oul_Or_ID = p_Or_Id) THEN
    RETURN;
  END IF;
  PERFORM 1 FROM Handelslisens h
   WHERE h.Hl_Le_Id IN (SELECT v.Va_Le_ID FROM Ordrelinje x JOIN Vare v ON v.Va_ID = x.Ol_Va_ID WHERE x.Ol_Or_ID = p_Or_Id)
   ORDER BY h.Hl_Id FOR UPDATE;
  IF v_Status < 4 OR v_Status = 64 THEN
    DELETE FROM OrdrelinjeHandelslisens
     WHERE Olh_Ol_ID IN (SELECT x.Ol_ID FROM Ordrelinje x WHERE x.Ol_Or_ID = p_Or_Id);
  END IF;
  FOR l IN SELECT x.Ol_ID, x.Ol_Levert, v.Va_Le_ID
             FROM Ordrelinje x JOIN Vare v ON v.Va_ID = x.Ol_Va_ID
            WHERE x.Ol_Or_ID = p_Or_Id AND x.Ol_Levert > 0
              AND EXISTS (SELECT 1 FROM Handelslisens h WHERE h.Hl_Le_Id = v.Va_Le_ID)
              AND NOT EXISTS (SELECT 1 FROM OrdrelinjeHandelslisens c WHERE c.Olh_Ol_ID = x.Ol_ID)
            ORDER BY x.Ol_ID LOOP
    SELECT h.Hl_Id INTO v_Hl FROM Handelslisens h
     WHERE h.Hl_Le_Id = l.Va_Le_ID
       AND (h.Hl_Kvantum IS NULL OR h.Hl_Kvantum - dbo.HandelslisensBrukt(h.Hl_Id) >= l.Ol_Levert)
     ORDER BY h.Hl_Id LIMIT 1;
    IF FOUND THEN
      INSERT INTO OrdrelinjeHandelslisens (Olh_Ol_ID, Olh_Hl_ID) VALUES (l.Ol_ID, v_Hl);
    ELSE
      RETURN NEXT l.Ol_ID;
    END IF;
  END LOOP;
END
$$;

-- Effectuation as before, and goods of licensed suppliers leave only under a licence: the
-- order's lines are given licences inside the effectuation (after its locks), and a line
-- without one refuses it with nothing written. Commission orders are effectuated without.
CREATE OR REPLACE FUNCTION dbo.EffektuerOrdre(p_Or_Id integer, p_LagRestordre boolean)
RETURNS TABLE (Ny_Status integer, Restordre_Or_Id integer, Gebyr_Handling text, Gebyr_Papir integer,
               Gebyr_Elektronisk integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  g record;
  v_Mangler text;
BEGIN
  IF dbo.LaasOrdreForStatusendring(p_Or_Id) >= 4 THEN
    RAISE EXCEPTION 'Kan ikke effektueres da noen har endret den i mellomtiden';
  END IF;
  IF (SELECT o.Or_OrdreType FROM Ordre o WHERE o.Or_ID = p_Or_Id) IS DISTINCT FROM 6 THEN
    SELECT string_agg(m::text, ', ' ORDER BY m) INTO v_Mangler FROM dbo.AllokerHandelslisenserTilOrdre(p_Or_Id) m;
    IF v_Mangler IS NOT NULL THEN
      RAISE EXCEPTION 'Kan ikke effektueres: ordrelinje % mangler handelslisens', v_Mangler;
    END IF;
  END IF;
  SELECT * INTO g FROM dbo.OrdreFakturagebyr(p_Or_Id);
  Gebyr_Handling := g.Handling;
  Gebyr_Papir := g.Papir;
  Gebyr_Elektronisk := g.Elektronisk;
  IF p_LagRestordre THEN
    Restordre_Or_Id := dbo.LagRestordre(p_Or_Id);
  END IF;
  UPDATE Ordre o SET Or_Status = o.Or_Status + 4 WHERE o.Or_ID = p_Or_Id
  RETURNING o.Or_Status INTO Ny_Status;
  DELETE FROM OrdreEffektuert WHERE Oe_Or_ID = p_Or_Id;
  INSERT INTO OrdreEffektuert (Oe_Or_ID, Oe_Bruker, Oe_Dato) VALUES (p_Or_Id, GetCurrentUser(), localtimestamp);
  INSERT INTO OrdreHistorikk (Ok_Or_ID, Ok_Tid, Ok_Type, Ok_Bruker, Ok_Beskrivelse)
  VALUES (p_Or_Id, localtimestamp, 'EFFEKTUERT', GetCurrentUser(), 'Ostrel UI');
  PERFORM dbo.OrdreLagerbevegelse(p_Or_Id, -1);
  RETURN NEXT;
END
$$;

-- Moves an order into the transit warehouse, or out of it to the department's own warehouse
-- (a department customer) or to none (any other customer); returns the new to-warehouse.
-- p_Til is the to-warehouse the user saw: an order another user moved meanwhile is refused.
-- One statement, which also keeps the order's package count as it is (invoiced orders that
-- may still be changed).
CREATE FUNCTION dbo.FlyttOrdreTransitt(p_Or_Id integer, p_Til integer) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Transitt integer := (SELECT i.In_Transitt_Ik_Ku_Id FROM Innstillinger i LIMIT 1);
  v_Ny integer;
BEGIN
  IF v_Transitt IS NULL THEN
    RAISE EXCEPTION 'Transittlager er ikke satt opp i innstillingene';
  END IF;
  IF p_Til IS NULL THEN
    RAISE EXCEPTION 'Ordren har ikke noe til-lager';
  END IF;
  UPDATE Ordre o
     SET Or_Til_Ik_Ku_ID = CASE WHEN o.Or_Til_Ik_Ku_ID = v_Transitt
                                THEN (SELECT i.Ik_Ku_ID FROM Internkunde i WHERE i.Ik_Ku_ID = o.Or_Ku_ID)
                                ELSE v_Transitt END,
         Or_AntKolli = o.Or_AntKolli
   WHERE o.Or_ID = p_Or_Id AND o.Or_Til_Ik_Ku_ID = p_Til
  RETURNING o.Or_Til_Ik_Ku_ID INTO v_Ny;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Ordre % er endret av en annen bruker. Les den inn på nytt.', p_Or_Id;
  END IF;
  RETURN v_Ny;
END
$$;

-- Settles a commission order (type 6, effectuated): an invoice to the customer for what the
-- commission lines have sold (their sold count) and no earlier settlement has taken, at the
-- commission lines' prices, owned by p_Eier_Ik_Ku_Id. The settlement order is effectuated and
-- invoiced in the same transaction; it moves no stock, the goods having left with the
-- commission order. Returns the invoice number as the first and last number. The commission
-- order is locked first, so two settlements at once never invoice the same sale twice.
-- p_Valg 0 settles the sales (the only kind of settlement there is).
CREATE FUNCTION dbo.LagKommisjonFaktura(p_Ku_Id integer, p_Or_Id integer, p_Valg integer, p_Eier_Ik_Ku_Id integer,
                                        p_An_Id citext, OUT Fra_Or_Fakturanummer integer,
                                        OUT Til_Or_Fakturanummer integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  o Ordre%ROWTYPE;
  l record;
  v_Ny integer;
  v_Ol integer;
  v_Linjer integer := 0;
  v_Type integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF coalesce(p_Valg, 0) <> 0 THEN
    RAISE EXCEPTION 'Ukjent avregning %', p_Valg;
  END IF;
  SELECT * INTO o FROM Ordre WHERE Or_ID = p_Or_Id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke ordre %', p_Or_Id;
  END IF;
  IF o.Or_OrdreType IS DISTINCT FROM 6 THEN
    RAISE EXCEPTION 'Denne funksjonen kan kun brukes på kommisjonsordre';
  END IF;
  IF o.Or_Status < 4 OR o.Or_Status = 64 THEN
    RAISE EXCEPTION 'Du må først effektuere ordren før du kan avregne ordren';
  END IF;
  SELECT k.Ku_Type INTO v_Type FROM Kunde k WHERE k.Ku_ID = p_Ku_Id;
  IF NOT FOUND OR p_Ku_Id IS DISTINCT FROM o.Or_Ku_ID THEN
    RAISE EXCEPTION 'Kunden % er ikke kunden på kommisjonsordre %', p_Ku_Id, p_Or_Id;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM Internkunde i WHERE i.Ik_Ku_ID = p_Eier_Ik_Ku_Id) THEN
    RAISE EXCEPTION 'Finner ikke avdeling %', p_Eier_Ik_Ku_Id;
  END IF;

  o := dbo.KopiOrdrehode(o, GetID('OR_ID'));
  v_Ny := o.Or_ID;
  o.Or_OrdreType := 0;
  o.Or_Eier_Ik_Ku_ID := p_Eier_Ik_Ku_Id;
  INSERT INTO Ordre SELECT (o).*;
  PERFORM dbo.KopierOrdreadresser(p_Or_Id, v_Ny);
  INSERT INTO OrdreUtenLager (Oul_Or_ID, Oul_Grunn) VALUES (v_Ny, format('Avregning av kommisjonsordre %s', p_Or_Id));

  FOR l IN SELECT x.*, k.Olk_Solgt - coalesce((SELECT sum(s.Ol_Levert) FROM OrdrelinjeKilde q
                                                 JOIN Ordrelinje s ON s.Ol_ID = q.Olkd_Ol_ID
                                                WHERE q.Olkd_Fra_Ol_ID = x.Ol_ID AND q.Olkd_Type = 'KOMMISJON'), 0) AS Rest
             FROM Ordrelinje x JOIN OrdrelinjeKommisjon k ON k.Olk_Ol_Id = x.Ol_ID
            WHERE x.Ol_Or_ID = p_Or_Id
            ORDER BY x.Ol_ID LOOP
    CONTINUE WHEN l.Rest <= 0;
    INSERT INTO Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_Kostpris,
                            Ol_Status, Ol_MvaBeregnes, Ol_Mvasats, Ol_Utskrift, Ol_ValutaPris, Ol_InsBruker)
    VALUES (v_Ny, l.Ol_Va_ID, l.Ol_Navn, l.Rest, l.Rest, l.Ol_Pris, l.Ol_Rabatt, l.Ol_Kostpris, 0, l.Ol_MvaBeregnes,
            l.Ol_Mvasats, 1, l.Ol_ValutaPris, GetCurrentUser())
    RETURNING Ol_ID INTO v_Ol;
    INSERT INTO OrdrelinjeKilde (Olkd_Ol_ID, Olkd_Fra_Ol_ID, Olkd_Type) VALUES (v_Ol, l.Ol_ID, 'KOMMISJON');
    v_Linjer := v_Linjer + 1;
  END LOOP;
  IF v_Linjer = 0 THEN
    RAISE EXCEPTION 'Det er ikke solgt noe mer å avregne på kommisjonsordre %', p_Or_Id;
  END IF;
  INSERT INTO OrdreHistorikk (Ok_Or_ID, Ok_Tid, Ok_Type, Ok_Bruker, Ok_Beskrivelse) VALUES
    (v_Ny, localtimestamp, 'AVREGNING', GetCurrentUser(), format('Avregning av kommisjonsordre %s', p_Or_Id)),
    (p_Or_Id, localtimestamp, 'AVREGNET', GetCurrentUser(), format('Avregnet med ordre %s', v_Ny));

  PERFORM dbo.EffektuerOrdre(v_Ny, false);
  PERFORM dbo.LagFaktura(p_Ku_Id, v_Type, p_Eier_Ik_Ku_Id, NULL, v_Ny, v_Ny);
  SELECT f.Or_Fakturanummer INTO Fra_Or_Fakturanummer FROM Ordre f WHERE f.Or_ID = v_Ny;
  IF Fra_Or_Fakturanummer IS NULL THEN
    RAISE EXCEPTION 'Avregningen av kommisjonsordre % ble ikke fakturert', p_Or_Id;
  END IF;
  Til_Or_Fakturanummer := Fra_Or_Fakturanummer;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['OrdreToFortolling(integer)', 'HandelslisensBrukt(integer)',
                    'AllokerHandelslisenserTilOrdre(integer)', 'FlyttOrdreTransitt(integer,integer)',
                    'LagKommisjonFaktura(integer,integer,integer,integer,citext)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
