-- Credit notes of chosen lines. The user picks which lines of an invoice the credit note gives
-- back (KreditnotaLinjer lists what each line still holds); a chosen line takes its part lines
-- with it. The credit note starts without its invoice's KID: that KID pays the invoice, and the
-- credit note gets one of its own when it is invoiced.

-- The lines of the invoice with number p_Fakturanummer that are not credited in full, with
-- what is left to credit, in the order the invoice prints them.
CREATE FUNCTION dbo.KreditnotaLinjer(p_Fakturanummer integer)
RETURNS TABLE (Ol_ID integer, Ol_Va_ID citext, Ol_Navn citext, Rest numeric)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT x.Ol_ID, x.Ol_Va_ID, x.Ol_Navn, r.Rest
    FROM Ordre o
    JOIN Ordre xo ON xo.Or_ID = o.Or_ID OR xo.Or_Or_Id = o.Or_ID
    JOIN Ordrelinje x ON x.Ol_Or_ID = xo.Or_ID
    CROSS JOIN LATERAL (SELECT dbo.FakturertAntall(x.Ol_Bestilt, x.Ol_Levert) - dbo.KreditertAntall(x.Ol_ID) AS Rest) r
   WHERE o.Or_Fakturanummer = p_Fakturanummer AND (o.Or_Status & 8) = 8 AND r.Rest <> 0
   ORDER BY x.Ol_Or_ID, x.Ol_ID
$$;

-- A credit note of the invoice p_Or_Fakturanummer for the lines p_Ol_Ids (null: every line),
-- otherwise as the credit note of the whole invoice.
CREATE FUNCTION dbo.LagKreditnotaAvFaktura(p_Or_Fakturanummer integer, p_Info text, p_Retur boolean,
                                           p_Ol_Ids integer[])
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
  IF p_Ol_Ids IS NOT NULL AND cardinality(p_Ol_Ids) = 0 THEN
    RAISE EXCEPTION 'Velg minst én linje å kreditere';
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
  o.Or_ZOD := NULL;
  INSERT INTO Ordre SELECT (dbo.KopiOrdrehode(o, v_Ny)).*;
  PERFORM dbo.KopierOrdreadresser(o.Or_ID, v_Ny);

  -- The invoice holds the lines of the order and of the orders collected under it.
  FOR l IN SELECT x.* FROM Ordrelinje x JOIN Ordre xo ON xo.Or_ID = x.Ol_Or_ID
            WHERE (xo.Or_ID = o.Or_ID OR xo.Or_Or_Id = o.Or_ID)
              AND (p_Ol_Ids IS NULL OR x.Ol_ID = ANY(p_Ol_Ids) OR x.Ol_Hoved_Ol_ID = ANY(p_Ol_Ids))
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
  IF v_Linjer = 0 AND p_Ol_Ids IS NOT NULL THEN
    RAISE EXCEPTION 'De valgte linjene på faktura % er allerede kreditert', p_Or_Fakturanummer;
  ELSIF v_Linjer = 0 THEN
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

-- The credit note of the whole invoice.
CREATE OR REPLACE FUNCTION dbo.LagKreditnotaAvFaktura(p_Or_Fakturanummer integer, p_Info text, p_Retur boolean)
RETURNS integer
LANGUAGE sql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT dbo.LagKreditnotaAvFaktura(p_Or_Fakturanummer, p_Info, p_Retur, NULL::integer[])
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['KreditnotaLinjer(integer)', 'LagKreditnotaAvFaktura(integer,text,boolean,integer[])']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
