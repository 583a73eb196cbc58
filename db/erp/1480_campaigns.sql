-- Campaigns: a marketing action towards a list of customers, with the referrers that tie
-- internet orders to it and a follow-up of the orders placed under it (Or_Ka_ID).
ALTER TABLE Kampanje
  ADD COLUMN IF NOT EXISTS Ka_Kostnader numeric,
  ADD COLUMN IF NOT EXISTS Ka_Info citext CHECK (char_length(Ka_Info) <= 255);

INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
SELECT 'KA_ID', coalesce(max(Ka_ID), 0) + 1 FROM Kampanje
ON CONFLICT DO NOTHING;

-- The customers of a campaign, one row per customer.
CREATE TABLE IF NOT EXISTS KampanjeLinje (
  Kal_Ka_ID integer NOT NULL REFERENCES Kampanje ON DELETE CASCADE,
  Kal_Ku_ID integer NOT NULL,
  PRIMARY KEY (Kal_Ka_ID, Kal_Ku_ID)
);
CREATE INDEX IF NOT EXISTS KampanjeLinje_Ku ON KampanjeLinje (Kal_Ku_ID);

INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn)
VALUES ('kampanjelinje', 'kal_ku_id', 'flytt', 'kampanjer')
ON CONFLICT DO NOTHING;

-- Internet orders whose referrer is this text (Kre_Eksakt 1) or holds it (0) belong to the campaign.
CREATE TABLE IF NOT EXISTS KampanjeReferer (
  Kre_Referer citext PRIMARY KEY CHECK (char_length(Kre_Referer) <= 255),
  Kre_Ka_Id integer NOT NULL REFERENCES Kampanje ON DELETE CASCADE,
  Kre_Eksakt smallint NOT NULL DEFAULT 1 CHECK (Kre_Eksakt IN (0, 1))
);
CREATE INDEX IF NOT EXISTS KampanjeReferer_Ka ON KampanjeReferer (Kre_Ka_Id);

CREATE INDEX IF NOT EXISTS Ordre_Ka_ID ON Ordre (Or_Ka_ID) WHERE Or_Ka_ID IS NOT NULL;

-- Adds to a campaign every customer (not a department) that meets all the criteria given; a
-- null array or postcode leaves its criterion out, an empty type list takes every type. Then
-- drops the internet customers of the campaign who do not want catalogues, also those added
-- earlier. The campaign row is locked first, so two users selecting into one campaign at the
-- same time follow each other and nobody is added twice. Returns the number of customers
-- the campaign has gained (the net change).
CREATE FUNCTION dbo.KampanjeLeggTilKunder(p_Ka_ID integer, p_Typer integer[], p_IkkeSperrede boolean,
                                          p_Kg integer[], p_Ik integer[], p_La text[],
                                          p_PoFra text, p_PoTil text,
                                          p_Vg integer[], p_Fra date, p_Til date)
RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Foer integer;
  v_Etter integer;
BEGIN
  PERFORM 1 FROM Kampanje WHERE Ka_ID = p_Ka_ID FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Kampanje % finnes ikke.', p_Ka_ID;
  END IF;
  IF p_PoFra IS NOT NULL AND p_PoTil IS NOT NULL AND btrim(p_PoFra) > btrim(p_PoTil) THEN
    RAISE EXCEPTION 'Ugyldig postnummer intervall';
  END IF;
  SELECT count(*) INTO v_Foer FROM KampanjeLinje WHERE Kal_Ka_ID = p_Ka_ID;

  INSERT INTO KampanjeLinje (Kal_Ka_ID, Kal_Ku_ID)
  SELECT p_Ka_ID, k.Ku_ID
    FROM Kunde k
   WHERE k.Ku_Type <> 0
     AND (NOT p_IkkeSperrede OR coalesce(k.Ku_Sperret, 0) <> 1)
     AND (coalesce(cardinality(p_Typer), 0) = 0 OR k.Ku_Type = ANY (p_Typer))
     AND (p_Kg IS NULL OR EXISTS (SELECT 1 FROM KundeKundeGruppe g WHERE g.Kk_Ku_ID = k.Ku_ID AND g.Kk_Kg_Id = ANY (p_Kg)))
     AND (p_Ik IS NULL OR EXISTS (SELECT 1 FROM vKundeEier e WHERE e.Krl_Fra_Ku_ID = k.Ku_ID AND e.Krl_Til_Ku_ID = ANY (p_Ik)))
     AND (p_La IS NULL OR k.Ku_La_ID::text = ANY (p_La))
     AND (p_PoFra IS NULL OR p_PoTil IS NULL OR k.Ku_Po_ID BETWEEN p_PoFra::citext AND p_PoTil::citext)
     AND (p_Vg IS NULL OR EXISTS (SELECT 1 FROM Ordre o
                                    JOIN Ordrelinje l ON l.Ol_Or_ID = o.Or_ID
                                    JOIN Vare v ON v.Va_ID = l.Ol_Va_ID
                                   WHERE o.Or_Ku_ID = k.Ku_ID AND v.Va_Vg_ID = ANY (p_Vg)
                                     AND (p_Fra IS NULL OR o.Or_Dato::date >= p_Fra)
                                     AND (p_Til IS NULL OR o.Or_Dato::date <= p_Til)))
  ON CONFLICT DO NOTHING;

  DELETE FROM KampanjeLinje l
   USING PostordreKunde p
   WHERE l.Kal_Ka_ID = p_Ka_ID AND p.Pk_Ku_Id = l.Kal_Ku_ID AND coalesce(p.Pk_SendeKatalog, 0) = 0;

  SELECT count(*) INTO v_Etter FROM KampanjeLinje WHERE Kal_Ka_ID = p_Ka_ID;
  RETURN v_Etter - v_Foer;
END
$$;

-- Empties a campaign's customer list; returns the number of customers removed.
CREATE FUNCTION dbo.KampanjeSlettKunder(p_Ka_ID integer) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  PERFORM 1 FROM Kampanje WHERE Ka_ID = p_Ka_ID FOR UPDATE;
  DELETE FROM KampanjeLinje WHERE Kal_Ka_ID = p_Ka_ID;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- The follow-up of a campaign: its orders' delivered turnover excluding VAT, the contribution
-- margin after the delivered cost, the number of orders and the result after the campaign's
-- costs. Turnover and margin are null when the campaign has no orders; the result is then
-- the costs with a minus sign.
CREATE FUNCTION dbo.KampanjeResultat(p_Ka_ID integer,
                                     OUT Antall integer, OUT Omsetning numeric, OUT Dekningsbidrag numeric,
                                     OUT Kostnader numeric, OUT Resultat numeric)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH o AS (
    SELECT count(*)::integer AS Antall,
           sum(coalesce(s.SumLevertEksMva, 0)) AS Omsetning,
           sum(coalesce(s.SumLevertEksMva, 0))
             - coalesce((SELECT sum(l.Ol_Levert * coalesce(l.Ol_Kostpris, 0))
                           FROM Ordrelinje l JOIN Ordre o2 ON o2.Or_ID = l.Ol_Or_ID
                          WHERE o2.Or_Ka_ID = p_Ka_ID), 0) AS Dekningsbidrag
      FROM Ordre o LEFT JOIN vOrdresum s ON s.vOl_Or_Id = o.Or_ID
     WHERE o.Or_Ka_ID = p_Ka_ID)
  SELECT o.Antall, o.Omsetning, CASE WHEN o.Antall > 0 THEN o.Dekningsbidrag END, k.Ka_Kostnader,
         coalesce(CASE WHEN o.Antall > 0 THEN o.Dekningsbidrag END, 0) - coalesce(k.Ka_Kostnader, 0)
    FROM o LEFT JOIN Kampanje k ON k.Ka_ID = p_Ka_ID
$$;

-- A deleted customer leaves the campaigns' lists.
CREATE FUNCTION dbo.KampanjeLinjeKundeSlettet() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  DELETE FROM KampanjeLinje WHERE Kal_Ku_ID = OLD.Ku_ID;
  RETURN OLD;
END
$$;
CREATE TRIGGER KampanjeLinje_KundeSlettet AFTER DELETE ON Kunde
  FOR EACH ROW EXECUTE FUNCTION dbo.KampanjeLinjeKundeSlettet();

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, p
  FROM (VALUES ('KampanjeLinje', '{SELECT,INSERT,UPDATE,DELETE}'::text[]),
               ('KampanjeReferer', '{SELECT,INSERT,UPDATE,DELETE}'),
               ('KampanjeLeggTilKunder(integer,integer[],boolean,integer[],integer[],text[],text,text,integer[],date,date)', '{EXECUTE}'),
               ('KampanjeSlettKunder(integer)', '{EXECUTE}'),
               ('KampanjeResultat(integer)', '{EXECUTE}')) v(o, p),
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;

-- The trigger function runs only as the trigger.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('KampanjeLinjeKundeSlettet()', 'r_OstrelAdministrator', '{}')
ON CONFLICT DO NOTHING;
