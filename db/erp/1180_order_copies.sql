-- Copies of orders: a copy of one order with a share of its quantities, and a copy of one
-- order to each of several departments. Each copy is one statement: it refuses as a whole
-- (nothing written) or makes the whole order. The copy's lines reserve stock through the
-- line triggers like any line written, so the "in orders" figures follow by themselves.

-- A share of a quantity: p_Prosent per cent of it, rounded half away from zero to the
-- decimals the quantity has (whole pieces stay whole).
CREATE FUNCTION dbo.KopiAndel(p_Antall numeric, p_Prosent numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT round(coalesce(p_Antall, 0) * p_Prosent / 100, scale(coalesce(p_Antall, 0)))
$$;

-- The header of a copy of order o as a new order v_Ny: open (an offer stays an offer), dated
-- now, with nothing that ties the original to an invoice, a collective order, another system
-- or its packing.
CREATE FUNCTION dbo.KopiOrdrehode(o Ordre, p_Ny integer) RETURNS Ordre
LANGUAGE plpgsql STABLE SET search_path = dbo, public, pg_temp AS $$
BEGIN
  o.Or_ID := p_Ny;
  o.Or_Status := CASE WHEN o.Or_Status = 64 THEN 64 ELSE 0 END;
  o.Or_Dato := localtimestamp;
  o.Or_Fakturanummer := NULL;
  o.Or_Fakturadato := NULL;
  o.Or_Forfallsdato := NULL;
  o.Or_Or_Id := NULL;
  o.Or_Samsending_Or_Id := NULL;
  o.Or_EksternFaktura_Or_Id := NULL;
  o.Or_Ekstern_Id := NULL;
  o.Or_OrdreId_Sap := NULL;
  o.Or_OrdreId_Shopify := NULL;
  o.Or_AkkumulertDato := NULL;
  o.Or_InngFaktGodkjent := NULL;
  o.Or_PakketAv := NULL;
  o.Or_Kontrollert_Ika_Id := NULL;
  o.Or_AntKolli := NULL;
  o.Or_Pause := 0;
  o.Or_InsDato := localtimestamp;
  o.Or_InsBruker := GetCurrentUser();
  o.Or_UpdDato := NULL;
  o.Or_UpdBruker := NULL;
  RETURN o;
END
$$;

-- The lines of order p_Or_Id into order p_Ny, each quantity through its share (null: 0), and
-- part lines under the copy of their head line. Picking starts afresh.
CREATE FUNCTION dbo.KopierOrdrelinjer(p_Or_Id integer, p_Ny integer, p_Prosent numeric, p_Bestilt boolean,
                                      p_Levert boolean) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  l Ordrelinje%ROWTYPE;
  v_Nye jsonb := '{}';
  v_Antall integer := 0;
BEGIN
  FOR l IN SELECT * FROM Ordrelinje WHERE Ol_Or_ID = p_Or_Id ORDER BY Ol_ID LOOP
    v_Nye := v_Nye || jsonb_build_object(l.Ol_ID::text, GetID('OL_ID'));
    l.Ol_Hoved_Ol_ID := (v_Nye ->> l.Ol_Hoved_Ol_ID::text)::integer;
    l.Ol_ID := (v_Nye ->> l.Ol_ID::text)::integer;
    l.Ol_Or_ID := p_Ny;
    l.Ol_Bestilt := CASE WHEN p_Bestilt THEN dbo.KopiAndel(l.Ol_Bestilt, p_Prosent) ELSE 0 END;
    l.Ol_Levert := CASE WHEN p_Levert THEN dbo.KopiAndel(l.Ol_Levert, p_Prosent) ELSE 0 END;
    l.Ol_Plukket := 0;
    l.Ol_PlukketAv := NULL;
    l.Ol_PlukketDato := NULL;
    l.Ol_InsDato := localtimestamp;
    l.Ol_InsBruker := GetCurrentUser();
    l.Ol_UpdDato := NULL;
    l.Ol_UpdBruker := NULL;
    INSERT INTO Ordrelinje SELECT (l).*;
    v_Antall := v_Antall + 1;
  END LOOP;
  RETURN v_Antall;
END
$$;

-- The order's own addresses as new address rows of order p_Ny: an address is never shared,
-- so a change of the copy's address leaves the original's as it is.
CREATE FUNCTION dbo.KopierOrdreadresser(p_Or_Id integer, p_Ny integer) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  a Adresse%ROWTYPE;
BEGIN
  FOR a IN SELECT d.* FROM OrdreAdresse oa JOIN Adresse d ON d.Adr_Id = oa.Oad_Adr_Id
            WHERE oa.Oad_Or_Id = p_Or_Id ORDER BY d.Adr_Id LOOP
    a.Adr_Id := GetID('Adr_ID');
    INSERT INTO Adresse SELECT (a).*;
    INSERT INTO OrdreAdresse (Oad_Or_Id, Oad_Adr_Id) VALUES (p_Ny, a.Adr_Id);
  END LOOP;
END
$$;

-- A copy of the order as a new order; returns its number.
--   p_KopierLinjer: with the lines (else the header alone);
--   p_Percentage:   the share of the quantities in per cent (null: 100), never negative;
--   p_KopierBestilt, p_KopierLevert: the ordered and delivered quantities are copied (else 0);
--   p_Deduct:       the original gives up what the copy takes (its ordered and delivered
--                   quantities less the copy's), as when part of an order is split off; an
--                   order closed for line changes then refuses the copy.
CREATE FUNCTION dbo.KopierOrdre(p_Or_ID integer, p_KopierLinjer boolean, p_Percentage numeric, p_Deduct boolean,
                                p_KopierLevert boolean, p_KopierBestilt boolean) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  o Ordre%ROWTYPE;
  v_Prosent numeric := coalesce(p_Percentage, 100);
  v_Ny integer;
BEGIN
  IF v_Prosent < 0 THEN
    RAISE EXCEPTION 'Andelen av kvantum kan ikke være negativ (%)', v_Prosent;
  END IF;
  -- The lines as they are now; a deduction keeps others off them until it is done.
  IF coalesce(p_Deduct, false) THEN
    PERFORM 1 FROM Ordrelinje WHERE Ol_Or_ID = p_Or_ID ORDER BY Ol_ID FOR NO KEY UPDATE;
  ELSE
    PERFORM 1 FROM Ordrelinje WHERE Ol_Or_ID = p_Or_ID ORDER BY Ol_ID FOR SHARE;
  END IF;
  SELECT * INTO o FROM Ordre WHERE Or_ID = p_Or_ID;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke ordre %', p_Or_ID;
  END IF;
  v_Ny := GetID('OR_ID');
  INSERT INTO Ordre SELECT (dbo.KopiOrdrehode(o, v_Ny)).*;
  PERFORM dbo.KopierOrdreadresser(p_Or_ID, v_Ny);
  IF coalesce(p_KopierLinjer, true) THEN
    PERFORM dbo.KopierOrdrelinjer(p_Or_ID, v_Ny, v_Prosent, coalesce(p_KopierBestilt, true),
                                  coalesce(p_KopierLevert, false));
    IF coalesce(p_Deduct, false) THEN
      UPDATE Ordrelinje l
         SET Ol_Bestilt = l.Ol_Bestilt - CASE WHEN coalesce(p_KopierBestilt, true)
                                              THEN dbo.KopiAndel(l.Ol_Bestilt, v_Prosent) ELSE 0 END,
             Ol_Levert = l.Ol_Levert - CASE WHEN coalesce(p_KopierLevert, false)
                                            THEN dbo.KopiAndel(l.Ol_Levert, v_Prosent) ELSE 0 END
       WHERE l.Ol_Or_ID = p_Or_ID;
    END IF;
  END IF;
  INSERT INTO OrdreHistorikk (Ok_Or_ID, Ok_Tid, Ok_Type, Ok_Bruker, Ok_Beskrivelse)
  VALUES (v_Ny, localtimestamp, 'KOPI', GetCurrentUser(), format('Kopi av ordre %s', p_Or_ID));
  RETURN v_Ny;
END
$$;

-- The departments an order can be copied to: every department that is not the order's
-- customer, from-warehouse or to-warehouse and is not blocked, in the departments' order.
CREATE FUNCTION dbo.OrdreKopiAvdelinger(p_Or_ID integer)
RETURNS TABLE (Ik_Avdelingsnummer integer, Ku_Adresse1 citext, Ik_Ku_Id integer)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT i.Ik_Avdelingsnummer, k.Ku_Adresse1, i.Ik_Ku_ID
    FROM Internkunde i
    JOIN Kunde k ON k.Ku_ID = i.Ik_Ku_ID
    JOIN Ordre o ON o.Or_ID = p_Or_ID
   WHERE i.Ik_Ku_ID IS DISTINCT FROM o.Or_Ku_ID
     AND i.Ik_Ku_ID IS DISTINCT FROM o.Or_Fra_Ik_Ku_ID
     AND i.Ik_Ku_ID IS DISTINCT FROM o.Or_Til_Ik_Ku_ID
     AND coalesce(k.Ku_Sperret, 0) <> 1
   ORDER BY i.Ik_Sortering, i.Ik_Avdelingsnummer
$$;

-- A copy of the order to a department as a new order of that department; returns its
-- number, or null when the order has no line to copy (nothing is made then). The copy takes
-- the ordered quantities with nothing delivered, the department's terms, price category,
-- agreement and delivery address, goes to the department's warehouse, and carries no VAT (a
-- department pays none). Prices stay those of the original. Refused for a department the
-- order cannot be copied to (see OrdreKopiAvdelinger).
CREATE FUNCTION dbo.KopierOrdreTilKunde(p_Or_ID integer, p_Ku_ID integer) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  o Ordre%ROWTYPE;
  k Kunde%ROWTYPE;
  v_Ny integer;
BEGIN
  PERFORM 1 FROM Ordrelinje WHERE Ol_Or_ID = p_Or_ID ORDER BY Ol_ID FOR SHARE;
  SELECT * INTO o FROM Ordre WHERE Or_ID = p_Or_ID;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke ordre %', p_Or_ID;
  END IF;
  SELECT * INTO k FROM Kunde WHERE Ku_ID = p_Ku_ID;
  IF NOT FOUND OR NOT EXISTS (SELECT 1 FROM Internkunde WHERE Ik_Ku_ID = p_Ku_ID) THEN
    RAISE EXCEPTION 'Kunde % er ingen avdeling', p_Ku_ID;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM dbo.OrdreKopiAvdelinger(p_Or_ID) a WHERE a.Ik_Ku_Id = p_Ku_ID) THEN
    RAISE EXCEPTION 'Ordre % kan ikke kopieres til avdeling % (ordrens egen kunde eller lager, eller sperret)',
      p_Or_ID, p_Ku_ID;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM Ordrelinje WHERE Ol_Or_ID = p_Or_ID) THEN
    RETURN NULL;
  END IF;
  v_Ny := GetID('OR_ID');
  o := dbo.KopiOrdrehode(o, v_Ny);
  o.Or_Ku_ID := p_Ku_ID;
  o.Or_Til_Ik_Ku_ID := coalesce((SELECT l.Krl_Til_Ku_ID FROM vLager l WHERE l.Krl_Fra_Ku_ID = p_Ku_ID AND l.Krl_Til_Ku_ID > 0
                                  LIMIT 1),
                                (SELECT i.In_Hoved_Ik_Ku_ID FROM Innstillinger i LIMIT 1));
  o.Or_Pi_ID := coalesce(k.Ku_Pi_ID, o.Or_Pi_ID);
  o.Or_Kav_Id := k.Ku_Kav_Id;
  o.Or_Bb_ID := coalesce(k.Ku_Bb_ID, o.Or_Bb_ID);
  o.Or_Lb_ID := coalesce(k.Ku_Lb_Id, o.Or_Lb_ID);
  o.Or_MvaBeregnes := 0;
  o.Or_MvaSats := 0;
  o.Or_LevAdr1 := nullif(btrim(k.Ku_LevAdresse1), '');
  o.Or_LevAdr2 := CASE WHEN o.Or_LevAdr1 IS NULL THEN NULL ELSE k.Ku_LevAdresse2 END;
  o.Or_Lev_Po_ID := NULL;
  o.Or_Lev_Po_La_Id := NULL;
  o.Or_Telefon := NULL;
  o.Or_Epost := NULL;
  INSERT INTO Ordre SELECT (o).*;
  PERFORM dbo.KopierOrdrelinjer(p_Or_ID, v_Ny, 100, true, false);
  INSERT INTO OrdreHistorikk (Ok_Or_ID, Ok_Tid, Ok_Type, Ok_Bruker, Ok_Beskrivelse)
  VALUES (v_Ny, localtimestamp, 'KOPI', GetCurrentUser(), format('Kopi av ordre %s til avdeling %s', p_Or_ID, p_Ku_ID));
  RETURN v_Ny;
END
$$;

INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID) VALUES ('Adr_ID', 1) ON CONFLICT DO NOTHING;

-- The copies are daily work. Their steps run with the caller's own rights on the order tables,
-- so they may be called like the copies.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['KopierOrdre(integer,boolean,numeric,boolean,boolean,boolean)', 'KopierOrdreTilKunde(integer,integer)',
                    'OrdreKopiAvdelinger(integer)', 'KopiAndel(numeric,numeric)', 'KopiOrdrehode(ordre,integer)',
                    'KopierOrdrelinjer(integer,integer,numeric,boolean,boolean)', 'KopierOrdreadresser(integer,integer)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
