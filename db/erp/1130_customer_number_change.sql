-- Changing a customer's number, or merging one customer into another: every row that refers to
-- the old number moves in one transaction, or nothing does. Where a customer number is kept is
-- declared below; a column of the catalogue that looks like one and is not declared stops the
-- change, so a column added later cannot be left behind pointing at a number that is gone.

-- Where a customer number is kept and what happens to the rows:
--   flytt      moved; in a merge a row the surviving customer has already (same key) is dropped
--   summer     moved; in a merge a row that meets one of the survivor's is added into it
--   type       the customer's type row: moved with a new number, deleted with a merged customer
--   avdeling   a department's data: moved with a new number; a department is not merged
-- Knk_Vilkaar narrows the rows where one column holds keys of several kinds (only this file
-- writes it). Knk_Navn names the rows to the user.
CREATE TABLE dbo.KundenummerKolonne (
  Knk_Tabell text NOT NULL,
  Knk_Kolonne text NOT NULL,
  Knk_Behandling text NOT NULL CHECK (Knk_Behandling IN ('flytt', 'summer', 'type', 'avdeling')),
  Knk_Vilkaar text,
  Knk_Navn text NOT NULL,
  PRIMARY KEY (Knk_Tabell, Knk_Kolonne)
);

INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Vilkaar, Knk_Navn) VALUES
  ('internkunde', 'ik_ku_id', 'type', NULL, 'avdelingsdata'),
  ('firmakunde', 'fk_ku_id', 'type', NULL, 'firmadata'),
  ('postordrekunde', 'pk_ku_id', 'type', NULL, 'postordredata'),
  ('ordre', 'or_ku_id', 'flytt', NULL, 'ordrer'),
  ('reskontro', 're_ku_id', 'flytt', NULL, 'reskontroposter'),
  ('kundekundegruppe', 'kk_ku_id', 'flytt', NULL, 'kundegrupper'),
  ('kunderelasjon', 'krl_fra_ku_id', 'flytt', NULL, 'relasjoner'),
  ('kunderelasjon', 'krl_til_ku_id', 'flytt', NULL, 'relasjoner'),
  ('kundealias', 'kua_ku_id', 'flytt', NULL, 'alias'),
  ('kundeadresse', 'kad_ku_id', 'flytt', NULL, 'adresser'),
  ('kundeavtalekunde', 'kak_ku_id', 'flytt', NULL, 'avtaler'),
  ('kundekredittvurdering', 'kkv_ku_id', 'flytt', NULL, 'kredittvurderinger'),
  ('kundevarestatistikk', 'st_ku_id', 'summer', NULL, 'salgsstatistikk'),
  ('internetkunde', 'ink_ku_id', 'flytt', NULL, 'nettbutikknumre'),
  ('efakturakundeattributt', 'efa_ku_id', 'flytt', NULL, 'fakturakoder'),
  ('geografi', 'geo_ku_id', 'flytt', NULL, 'kartposisjon'),
  ('regnskapsenhet', 'ren_fakturamottaker_ku_id', 'flytt', NULL, 'regnskapsenheter'),
  ('rekvisisjon', 'rekv_ku_id', 'flytt', NULL, 'rekvisisjoner'),
  ('person', 'pe_fk_id', 'flytt', $v$pe_tabell_id = 'ku'$v$, 'kontaktpersoner'),
  ('dokumenteier', 'de_id', 'flytt', $v$de_ob_id IN (SELECT o.ob_id FROM dbo.objekt o WHERE o.ob_navn = 'Kunde')$v$, 'dokumenter'),
  ('innstillinger', 'in_anonym_ku_id', 'flytt', NULL, 'innstillingene'),
  ('innstillinger', 'in_klikkoghent_ku_id', 'flytt', NULL, 'innstillingene');

-- A department's own data: its tills, stock, settings, hours, rules and what it owns.
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn)
SELECT t, k, 'avdeling', n
  FROM (VALUES
    ('aapningstid', 'aa_ik_ku_id', 'åpningstider'),
    ('aapningstidspesial', 'aas_ik_ku_id', 'åpningstider'),
    ('acf_workweekhours', 'wwh_ik_ku_id', 'arbeidstimer'),
    ('ansatt', 'an_ik_ku_id', 'ansatte'),
    ('beholdning', 'bh_ik_ku_id', 'beholdning'),
    ('beholdningshistorikk', 'bhh_ik_ku_id', 'lagerbevegelser'),
    ('bestilling', 'be_eier_ik_ku_id', 'bestillinger'),
    ('bestilling', 'be_ik_ku_id', 'bestillinger'),
    ('betalingsformidlerinternkunde', 'bfi_ik_ku_id', 'betalingsformidlere'),
    ('budsjett', 'bud_ik_ku_id', 'budsjett'),
    ('distribusjonprognoselinje', 'dpl_ik_ku_id', 'distribusjon'),
    ('distribusjonsregel', 'dr_ik_ku_id', 'distribusjon'),
    ('formularinternkunde', 'foik_ik_ku_id', 'formularer'),
    ('innstillinger', 'in_ansattsluttet_ik_ku_id', 'innstillingene'),
    ('innstillinger', 'in_autostore_ik_ku_id', 'innstillingene'),
    ('innstillinger', 'in_avskrivning_ik_ku_id', 'innstillingene'),
    ('innstillinger', 'in_bestillingeier_ik_ku_id', 'innstillingene'),
    ('innstillinger', 'in_defektlager_ik_ku_id', 'innstillingene'),
    ('innstillinger', 'in_distribusjon_ik_ku_id', 'innstillingene'),
    ('innstillinger', 'in_hoved_ik_ku_id', 'innstillingene'),
    ('innstillinger', 'in_postordre_ik_ku_id', 'innstillingene'),
    ('innstillinger', 'in_transitt_ik_ku_id', 'innstillingene'),
    ('innstillinger', 'in_visningslager_ik_ku_id', 'innstillingene'),
    ('internetinnstillinger', 'ii_ik_ku_id', 'nettbutikkinnstillinger'),
    ('internetinnstillingerhemmelig', 'iih_ik_ku_id', 'nettbutikkinnstillinger'),
    ('internetkunde', 'ink_ik_ku_id', 'nettbutikknumre'),
    ('internkundeansatt', 'ika_ik_ku_id', 'ansatte'),
    ('internkundekalkylepriskategori', 'ikp_ik_ku_id', 'priskategorier'),
    ('internkundekasse', 'ikk_ik_ku_id', 'kasser'),
    ('internkundemarked', 'im_ik_ku_id', 'markeder'),
    ('internkundetilregnskap', 'itr_ik_ku_id', 'regnskap'),
    ('kundevare', 'kv_ik_ku_id', 'regler'),
    ('kundevaregruppe', 'kvg_ik_ku_id', 'regler'),
    ('lagerjusteringlinje', 'ljl_ik_ku_id', 'lagerjusteringer'),
    ('ordre', 'or_eier_ik_ku_id', 'ordrer'),
    ('ordre', 'or_fra_ik_ku_id', 'ordrer'),
    ('ordre', 'or_registrert_ik_ku_id', 'ordrer'),
    ('ordre', 'or_til_ik_ku_id', 'ordrer'),
    ('ordre', 'or_utlevering_ik_ku_id', 'ordrer'),
    ('ordreeffektuert', 'oe_ik_ku_id', 'effektueringer'),
    ('posoppgjor', 'pos_op_ik_ku_id', 'kasseoppgjør'),
    ('posordre', 'pos_or_ik_ku_id', 'kassesalg'),
    ('possalgdag', 'psd_ik_ku_id', 'kassesalg'),
    ('pristilbudinternkunde', 'pb_ik_ku_id', 'pristilbud'),
    ('reoler', 'ro_ik_ku_id', 'reoler'),
    ('varereol', 'vr_ro_ik_ku_id', 'reoler'),
    ('reservasjon', 'rv_til_ik_ku_id', 'reservasjoner'),
    ('sistedistribusjon', 'sd_ik_ku_id', 'distribusjon'),
    ('varestatistikk2', 'v2_ik_ku_id', 'salgsstatistikk'),
    ('wms_purchaseordergoodsreceipt', 'gr_ik_ku_id', 'varemottak'),
    ('wms_warehousesettings', 'ws_ik_ku_id', 'lagerinnstillinger')) v(t, k, n);

-- The columns of the catalogue that hold a customer number: integer columns named after the
-- key (..._Ku_ID) and every column with a foreign key to a customer or a department.
CREATE FUNCTION dbo.KundenummerKolonnerIKatalogen() RETURNS TABLE (Tabell text, Kolonne text)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT c.relname::text, a.attname::text
    FROM pg_attribute a
    JOIN pg_class c ON c.oid = a.attrelid
    JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE n.nspname = 'dbo' AND c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped
     AND a.atttypid IN ('integer'::regtype, 'bigint'::regtype)
     AND a.attname LIKE '%ku\_id' AND NOT (c.relname = 'kunde' AND a.attname = 'ku_id')
  UNION
  SELECT c.relname::text, a.attname::text
    FROM pg_constraint k
    JOIN pg_class c ON c.oid = k.conrelid
    JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = ANY (k.conkey)
   WHERE k.contype = 'f' AND k.confrelid IN ('dbo.kunde'::regclass, 'dbo.internkunde'::regclass)
$$;

-- The declared columns of tables that exist, with the condition that picks the customer's rows
-- (as SQL with the number as $1).
CREATE FUNCTION dbo.KundenummerKolonnerIBruk() RETURNS TABLE (Tabell text, Kolonne text, Behandling text, Navn text,
                                                               Hvor text)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT k.Knk_Tabell, k.Knk_Kolonne, k.Knk_Behandling, k.Knk_Navn,
         format('%I = $1', k.Knk_Kolonne) || coalesce(' AND (' || k.Knk_Vilkaar || ')', '')
    FROM dbo.KundenummerKolonne k
   WHERE to_regclass('dbo.' || quote_ident(k.Knk_Tabell)) IS NOT NULL
   ORDER BY k.Knk_Tabell, k.Knk_Kolonne
$$;

-- What refers to the customer, as "ordrer (3), kundegrupper (1)"; null when nothing does.
-- Behandlinger limits it to some kinds of rows.
CREATE FUNCTION dbo.KundenummerReferanser(p_Ku_Id integer, p_Behandlinger text[] DEFAULT NULL) RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  r record;
  v_Antall bigint;
  v_Funnet jsonb := '{}';
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  FOR r IN SELECT * FROM dbo.KundenummerKolonnerIBruk() k
            WHERE p_Behandlinger IS NULL OR k.Behandling = ANY (p_Behandlinger) LOOP
    EXECUTE format('SELECT count(*) FROM dbo.%I WHERE %s', r.Tabell, r.Hvor) INTO v_Antall USING p_Ku_Id;
    IF v_Antall > 0 THEN
      v_Funnet := jsonb_set(v_Funnet, ARRAY[r.Navn], to_jsonb(coalesce((v_Funnet ->> r.Navn)::bigint, 0) + v_Antall));
    END IF;
  END LOOP;
  RETURN (SELECT string_agg(format('%s (%s)', e.key, e.value), ', ' ORDER BY e.key) FROM jsonb_each_text(v_Funnet) e);
END
$$;

-- One row per change, written only by the change itself.
CREATE TABLE dbo.KundenummerLogg (
  Knl_Id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  Knl_FraKundenr integer NOT NULL,
  Knl_TilKundenr integer NOT NULL,
  Knl_SlaattSammen smallint NOT NULL,
  Knl_Fra_Navn citext,
  Knl_Flyttet text,
  Knl_Bruker citext NOT NULL DEFAULT dbo.GetCurrentUser(),
  Knl_Tid timestamp NOT NULL DEFAULT localtimestamp
);

-- Moves the rows of one declared column from the old number to the new. In a merge the rows
-- of a table whose unique keys hold the column may meet the survivor's: such a row is dropped
-- (the survivor has it already) or, for sums, added into the survivor's row.
CREATE FUNCTION dbo.KundenummerFlyttKolonne(p_Fra integer, p_Til integer, p_Tabell text, p_Kolonne text,
                                             p_Behandling text, p_Hvor text) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Tabell regclass := to_regclass('dbo.' || quote_ident(p_Tabell));
  v_Unik boolean;
  v_Rad tid;
  v_Noekkel text;
  v_Summer text;
BEGIN
  SELECT EXISTS (SELECT 1 FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY (i.indkey)
                  WHERE i.indrelid = v_Tabell AND i.indisunique AND a.attname = p_Kolonne)
    INTO v_Unik;
  IF NOT v_Unik THEN
    EXECUTE format('UPDATE %s SET %I = $2 WHERE %s', v_Tabell, p_Kolonne, p_Hvor) USING p_Fra, p_Til;
    RETURN;
  END IF;
  FOR v_Rad IN EXECUTE format('SELECT ctid FROM %s WHERE %s', v_Tabell, p_Hvor) USING p_Fra LOOP
    BEGIN
      EXECUTE format('UPDATE %s SET %I = $2 WHERE ctid = $1', v_Tabell, p_Kolonne) USING v_Rad, p_Til;
    EXCEPTION WHEN unique_violation THEN
      IF p_Behandling = 'summer' THEN
        -- The survivor's row of the same key takes the old row's figures.
        SELECT string_agg(CASE WHEN a.attname = p_Kolonne THEN format('t.%I = $2', a.attname)
                               ELSE format('t.%1$I = o.%1$I', a.attname) END, ' AND ')
          INTO v_Noekkel
          FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY (i.indkey)
         WHERE i.indrelid = v_Tabell AND i.indisprimary;
        SELECT string_agg(format('%1$I = t.%1$I + o.%1$I', a.attname), ', ')
          INTO v_Summer
          FROM pg_attribute a
         WHERE a.attrelid = v_Tabell AND a.attnum > 0 AND NOT a.attisdropped
           AND a.atttypid IN ('numeric'::regtype, 'integer'::regtype, 'bigint'::regtype, 'double precision'::regtype)
           AND NOT EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = v_Tabell AND i.indisprimary
                                                     AND a.attnum = ANY (i.indkey));
        IF v_Noekkel IS NULL OR v_Summer IS NULL THEN
          RAISE;
        END IF;
        EXECUTE format('UPDATE %1$s t SET %2$s FROM %1$s o WHERE o.ctid = $1 AND %3$s', v_Tabell, v_Summer, v_Noekkel)
          USING v_Rad, p_Til;
      END IF;
      EXECUTE format('DELETE FROM %s WHERE ctid = $1', v_Tabell) USING v_Rad;
    END;
  END LOOP;
END
$$;

-- Gives the customer Fra the number Til (SlaaSammen false: Til must be free), or merges Fra
-- into the existing customer Til and deletes Fra (SlaaSammen true). All or nothing; returns
-- what was moved, as KundenummerReferanser says it.
CREATE FUNCTION dbo.EndreKundenummer(p_Fra integer, p_Til integer, p_SlaaSammen boolean) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  r record;
  v_Navn citext;
  v_Ukjent text;
  v_Flyttet text;
  v_Avdeling text;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF p_Fra IS NULL OR p_Til IS NULL OR p_SlaaSammen IS NULL THEN
    RAISE EXCEPTION 'Du må taste inn et gyldig siffer.';
  END IF;
  IF p_Fra = p_Til THEN
    RAISE EXCEPTION 'Gammelt og nytt kundenummer er det samme (%).', p_Fra;
  END IF;
  -- Both customers locked in number order, so two changes of the same customers wait for each
  -- other instead of deadlocking, and the card cannot save the old customer meanwhile.
  PERFORM 1 FROM Kunde WHERE Ku_ID IN (p_Fra, p_Til) ORDER BY Ku_ID FOR UPDATE;
  SELECT k.Ku_Navn INTO v_Navn FROM Kunde k WHERE k.Ku_ID = p_Fra;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ingen kunde med kundenummer %', p_Fra;
  END IF;
  IF p_SlaaSammen AND NOT EXISTS (SELECT 1 FROM Kunde WHERE Ku_ID = p_Til) THEN
    RAISE EXCEPTION 'Finner ingen kunde med kundenummer %', p_Til;
  END IF;
  IF NOT p_SlaaSammen AND EXISTS (SELECT 1 FROM Kunde WHERE Ku_ID = p_Til) THEN
    RAISE EXCEPTION 'Kundenummer % er allerede i bruk.', p_Til;
  END IF;

  SELECT string_agg(format('%s.%s', c.Tabell, c.Kolonne), ', ' ORDER BY c.Tabell, c.Kolonne) INTO v_Ukjent
    FROM dbo.KundenummerKolonnerIKatalogen() c
   WHERE NOT EXISTS (SELECT 1 FROM dbo.KundenummerKolonne k WHERE k.Knk_Tabell = c.Tabell AND k.Knk_Kolonne = c.Kolonne);
  IF v_Ukjent IS NOT NULL THEN
    RAISE EXCEPTION 'Kundenummeret kan ikke endres fordi disse kolonnene ikke er beskrevet for endringen: %', v_Ukjent;
  END IF;

  v_Flyttet := dbo.KundenummerReferanser(p_Fra, ARRAY['flytt', 'summer', 'avdeling']);

  IF p_SlaaSammen THEN
    -- Stock, tills and settlements of two departments cannot be added together by moving rows.
    v_Avdeling := dbo.KundenummerReferanser(p_Fra, ARRAY['type', 'avdeling']);
    IF EXISTS (SELECT 1 FROM Internkunde WHERE Ik_Ku_ID = p_Fra)
       OR dbo.KundenummerReferanser(p_Fra, ARRAY['avdeling']) IS NOT NULL THEN
      RAISE EXCEPTION 'Kunde % er en avdeling og kan ikke slås sammen med en annen kunde (%). Gi den heller et nytt kundenummer.',
        p_Fra, v_Avdeling;
    END IF;
    -- Relations between the two would become the survivor's relations to itself.
    DELETE FROM KundeRelasjon WHERE (Krl_Fra_Ku_ID = p_Fra AND Krl_Til_Ku_ID = p_Til)
                                 OR (Krl_Fra_Ku_ID = p_Til AND Krl_Til_Ku_ID = p_Fra);
    FOR r IN SELECT * FROM dbo.KundenummerKolonnerIBruk() WHERE Behandling IN ('flytt', 'summer') LOOP
      PERFORM dbo.KundenummerFlyttKolonne(p_Fra, p_Til, r.Tabell, r.Kolonne, r.Behandling, r.Hvor);
    END LOOP;
    FOR r IN SELECT * FROM dbo.KundenummerKolonnerIBruk() WHERE Behandling = 'type' LOOP
      EXECUTE format('DELETE FROM dbo.%I WHERE %s', r.Tabell, r.Hvor) USING p_Fra;
    END LOOP;
  ELSE
    BEGIN
      INSERT INTO Kunde SELECT (jsonb_populate_record(NULL::Kunde, to_jsonb(k) || jsonb_build_object('ku_id', p_Til))).*
        FROM Kunde k WHERE k.Ku_ID = p_Fra;
    EXCEPTION WHEN unique_violation THEN
      RAISE EXCEPTION 'Kundenummer % er allerede i bruk.', p_Til;
    END;
    -- The new row's default owner; the customer keeps its own relations, which follow below.
    DELETE FROM KundeRelasjon WHERE Krl_Fra_Ku_ID = p_Til;
    -- Type rows are copied first, as other tables' keys point at them, and go last.
    FOR r IN SELECT * FROM dbo.KundenummerKolonnerIBruk() WHERE Behandling = 'type' LOOP
      EXECUTE format('INSERT INTO dbo.%1$I SELECT (jsonb_populate_record(NULL::dbo.%1$I, to_jsonb(x) || jsonb_build_object(%2$L, $2))).* '
                     'FROM dbo.%1$I x WHERE %3$s', r.Tabell, r.Kolonne, r.Hvor)
        USING p_Fra, p_Til;
    END LOOP;
    FOR r IN SELECT * FROM dbo.KundenummerKolonnerIBruk() WHERE Behandling <> 'type' LOOP
      EXECUTE format('UPDATE dbo.%I SET %I = $2 WHERE %s', r.Tabell, r.Kolonne, r.Hvor) USING p_Fra, p_Til;
    END LOOP;
    FOR r IN SELECT * FROM dbo.KundenummerKolonnerIBruk() WHERE Behandling = 'type' LOOP
      EXECUTE format('DELETE FROM dbo.%I WHERE %s', r.Tabell, r.Hvor) USING p_Fra;
    END LOOP;
  END IF;

  DELETE FROM Kunde WHERE Ku_ID = p_Fra;
  INSERT INTO dbo.KundenummerLogg (Knl_FraKundenr, Knl_TilKundenr, Knl_SlaattSammen, Knl_Fra_Navn, Knl_Flyttet)
  VALUES (p_Fra, p_Til, CASE WHEN p_SlaaSammen THEN 1 ELSE 0 END, v_Navn, v_Flyttet);
  RETURN v_Flyttet;
END
$$;

-- Rights: the change is the program users' menu item; the declaration and the log are read by
-- them and written by nobody but this file and the change.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, p
  FROM (VALUES ('EndreKundenummer(integer,integer,boolean)', '{EXECUTE}'::text[]),
               ('KundenummerReferanser(integer,text[])', '{EXECUTE}'),
               ('KundenummerKolonne', '{SELECT}'),
               ('KundenummerLogg', '{SELECT}')) v(o, p),
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('KundenummerKolonnerIKatalogen()', 'r_OstrelAdministrator', '{}'),
  ('KundenummerKolonnerIBruk()', 'r_OstrelAdministrator', '{}'),
  ('KundenummerFlyttKolonne(integer,integer,text,text,text,text)', 'r_OstrelAdministrator', '{}');
