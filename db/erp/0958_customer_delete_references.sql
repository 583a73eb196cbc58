-- A customer is deleted only while nothing of the business points at it: orders (as customer
-- or as a department of the order), till sales and settlements, purchase orders, stock and its
-- movements, stock adjustments, sales statistics, requisitions, accounting units and the
-- settings. The rows that only describe the customer (firm, relations, groups, map, aliases)
-- still go with it. The refusal names what was found.

-- Where a customer number is kept, and what the rows are called in the refusal.
CREATE TABLE dbo.KundeReferanse (
  Kr_Tabell text NOT NULL,
  Kr_Kolonne text NOT NULL,
  Kr_Navn text NOT NULL,
  PRIMARY KEY (Kr_Tabell, Kr_Kolonne)
);
INSERT INTO dbo.KundeReferanse (Kr_Tabell, Kr_Kolonne, Kr_Navn) VALUES
  ('ordre', 'or_ku_id', 'ordrer'),
  ('ordre', 'or_eier_ik_ku_id', 'ordrer'),
  ('ordre', 'or_fra_ik_ku_id', 'ordrer'),
  ('ordre', 'or_til_ik_ku_id', 'ordrer'),
  ('ordre', 'or_registrert_ik_ku_id', 'ordrer'),
  ('ordre', 'or_utlevering_ik_ku_id', 'ordrer'),
  ('posordre', 'pos_or_ik_ku_id', 'kassesalg'),
  ('possalgdag', 'psd_ik_ku_id', 'kassesalg'),
  ('posoppgjor', 'pos_op_ik_ku_id', 'kasseoppgjør'),
  ('bestilling', 'be_ik_ku_id', 'bestillinger'),
  ('bestilling', 'be_eier_ik_ku_id', 'bestillinger'),
  ('beholdning', 'bh_ik_ku_id', 'beholdning'),
  ('beholdningshistorikk', 'bhh_ik_ku_id', 'lagerbevegelser'),
  ('lagerjusteringlinje', 'ljl_ik_ku_id', 'lagerjusteringer'),
  ('kundevarestatistikk', 'st_ku_id', 'salgsstatistikk'),
  ('varestatistikk2', 'v2_ik_ku_id', 'salgsstatistikk'),
  ('rekvisisjon', 'rekv_ku_id', 'rekvisisjoner'),
  ('regnskapsenhet', 'ren_fakturamottaker_ku_id', 'regnskapsenheter');

-- What points at the customer, as "ordrer (3), kassesalg (12)"; null when nothing does.
CREATE FUNCTION dbo.KundeReferanser(p_Ku_Id integer) RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  r record;
  v_Antall bigint;
  v_Funnet jsonb := '{}';
  v_Navn text;
BEGIN
  FOR r IN SELECT k.Kr_Tabell, k.Kr_Navn, array_agg(k.Kr_Kolonne ORDER BY k.Kr_Kolonne) AS Kolonner
             FROM dbo.KundeReferanse k
            WHERE to_regclass('dbo.' || quote_ident(k.Kr_Tabell)) IS NOT NULL
            GROUP BY k.Kr_Tabell, k.Kr_Navn
            ORDER BY min(k.Kr_Navn), k.Kr_Tabell LOOP
    EXECUTE format('SELECT count(*) FROM dbo.%I WHERE %s', r.Kr_Tabell,
                   (SELECT string_agg(format('%I = $1', c), ' OR ') FROM unnest(r.Kolonner) c))
      INTO v_Antall USING p_Ku_Id;
    IF v_Antall > 0 THEN
      v_Funnet := jsonb_set(v_Funnet, ARRAY[r.Kr_Navn], to_jsonb(coalesce((v_Funnet ->> r.Kr_Navn)::bigint, 0) + v_Antall));
    END IF;
  END LOOP;
  IF EXISTS (SELECT 1 FROM Innstillinger i, jsonb_each_text(to_jsonb(i)) e
              WHERE e.key LIKE '%ku\_id' AND e.value = p_Ku_Id::text) THEN
    v_Funnet := v_Funnet || '{"innstillingene": 0}';
  END IF;
  IF v_Funnet = '{}' THEN
    RETURN NULL;
  END IF;
  SELECT string_agg(CASE WHEN e.value::bigint > 0 THEN format('%s (%s)', e.key, e.value) ELSE e.key END, ', '
                    ORDER BY e.key)
    INTO v_Navn FROM jsonb_each_text(v_Funnet) e;
  RETURN v_Navn;
END
$$;

-- Why the customer cannot be deleted, said to the user; null when it can. The customer window
-- says it before its questions, the delete trigger refuses with it.
CREATE FUNCTION dbo.KundeSlettNekt(p_Ku_Id integer) RETURNS text
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT format('Kunde %s kan ikke slettes fordi den er brukt i %s', p_Ku_Id, r)
    FROM dbo.KundeReferanser(p_Ku_Id) r
   WHERE r IS NOT NULL
$$;

CREATE FUNCTION dbo.KundeSlettSjekk() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Nekt text := dbo.KundeSlettNekt(OLD.Ku_ID);
BEGIN
  IF v_Nekt IS NOT NULL THEN
    RAISE EXCEPTION USING ERRCODE = '23503', MESSAGE = v_Nekt;
  END IF;
  RETURN OLD;
END
$$;
-- Before Kunde_Slett takes the describing rows.
CREATE TRIGGER Kunde_Referanser BEFORE DELETE ON Kunde FOR EACH ROW EXECUTE FUNCTION dbo.KundeSlettSjekk();

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT f, r, '{EXECUTE}'
  FROM unnest(ARRAY['KundeReferanser(integer)', 'KundeSlettNekt(integer)']) f,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('KundeReferanse', 'r_OstrelUser', '{SELECT}'),
  ('KundeReferanse', 'r_OstrelPersonalController', '{SELECT}'),
  ('KundeReferanse', 'r_OstrelAdministrator', '{SELECT,INSERT,UPDATE,DELETE}'),
  ('KundeSlettSjekk()', 'r_OstrelAdministrator', '{}');
