-- Customer agreements: the customers and customer groups that get the prices of the linked
-- price offers, article rules, default terms, a shipping rule set and a bonus per article
-- group defined on the agreement's type. A customer's main agreement (Ku_Kav_Id) follows its
-- agreement rows in the database, so two users linking one customer at the same time leave
-- it consistent.

CREATE SEQUENCE IF NOT EXISTS KundeAvtale_Kav_Id_seq OWNED BY KundeAvtale.Kav_Id;
SELECT setval('KundeAvtale_Kav_Id_seq', greatest(coalesce((SELECT max(Kav_Id) FROM KundeAvtale), 0), 1),
              (SELECT max(Kav_Id) FROM KundeAvtale) IS NOT NULL);
ALTER TABLE KundeAvtale ALTER COLUMN Kav_Id SET DEFAULT nextval('KundeAvtale_Kav_Id_seq');

-- Shipping rule sets an agreement may name.
CREATE TABLE IF NOT EXISTS ForsendelseRegelSett (
  Frs_ID serial PRIMARY KEY,
  Frs_Navn citext NOT NULL CHECK (char_length(Frs_Navn) <= 100)
);

ALTER TABLE KundeAvtale
  ADD COLUMN IF NOT EXISTS Kav_Ansvarlig_Ika_Id citext CHECK (char_length(Kav_Ansvarlig_Ika_Id) <= 10),
  ADD COLUMN IF NOT EXISTS Kav_Bb_Id integer,
  ADD COLUMN IF NOT EXISTS Kav_Lb_Id integer,
  ADD COLUMN IF NOT EXISTS Kav_GjelderOgForPartner smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Kav_Frs_ID integer REFERENCES ForsendelseRegelSett,
  ADD COLUMN IF NOT EXISTS Kav_OverstyrerBestePris smallint NOT NULL DEFAULT 0;
ALTER TABLE KundeAvtale ADD CONSTRAINT KundeAvtale_Navn CHECK (char_length(Kav_Navn) <= 255) NOT VALID;

CREATE SEQUENCE IF NOT EXISTS KundeAvtaleType_Kavt_Id_seq OWNED BY KundeAvtaleType.Kavt_Id;
SELECT setval('KundeAvtaleType_Kavt_Id_seq', greatest(coalesce((SELECT max(Kavt_Id) FROM KundeAvtaleType), 0), 1),
              (SELECT max(Kavt_Id) FROM KundeAvtaleType) IS NOT NULL);
ALTER TABLE KundeAvtaleType ALTER COLUMN Kavt_Id SET DEFAULT nextval('KundeAvtaleType_Kavt_Id_seq');
ALTER TABLE KundeAvtaleType
  ADD COLUMN IF NOT EXISTS Kavt_Status smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Kavt_KreverIkkeTilknytning smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Kavt_BonusAvBrutto smallint NOT NULL DEFAULT 0;

-- The bonus percentage of an agreement type per article group.
CREATE TABLE IF NOT EXISTS KundeAvtaleTypeVaregruppe (
  Kavtvg_Kavt_ID integer NOT NULL REFERENCES KundeAvtaleType ON DELETE CASCADE,
  Kavtvg_Vg_Id integer NOT NULL,
  Kavtvg_BonusProsent numeric NOT NULL DEFAULT 0,
  PRIMARY KEY (Kavtvg_Kavt_ID, Kavtvg_Vg_Id)
);

ALTER TABLE KundeAvtaleKunde
  ADD COLUMN IF NOT EXISTS Kak_Ika_Id citext CHECK (char_length(Kak_Ika_Id) <= 10);
CREATE INDEX IF NOT EXISTS KundeAvtaleKunde_Kav ON KundeAvtaleKunde (Kak_Kav_Id);

CREATE TABLE IF NOT EXISTS KundeAvtaleKundegruppe (
  Kakg_Kav_Id integer NOT NULL REFERENCES KundeAvtale ON DELETE CASCADE,
  Kakg_Kg_ID integer NOT NULL,
  Kakg_FraDato timestamp,
  Kakg_TilDato timestamp,
  PRIMARY KEY (Kakg_Kav_Id, Kakg_Kg_ID)
);

ALTER TABLE KundeAvtalePristilbud
  ADD COLUMN IF NOT EXISTS Kapt_Status smallint NOT NULL DEFAULT 0 CHECK (Kapt_Status IN (0, 1, 2)),
  ADD COLUMN IF NOT EXISTS Kapt_Rangering integer,
  ADD COLUMN IF NOT EXISTS Kapt_KanIkkeRabatteres smallint NOT NULL DEFAULT 0;

-- The customer rows of an agreement: refused for types used on single orders only, for
-- departments and for inactive employees (on a change, only what changed is checked, so a
-- customer's number can still move with its rows); the customer's main agreement follows the
-- rows: a new row sets it when the customer has none, a removed row clears it when it was this
-- agreement. A row moved to another customer is both.
CREATE FUNCTION dbo.KundeAvtaleKundeTrigger() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Ny boolean := TG_OP = 'INSERT';
BEGIN
  IF TG_OP IN ('INSERT', 'UPDATE') THEN
    IF (v_Ny OR NEW.Kak_Kav_Id <> OLD.Kak_Kav_Id)
       AND EXISTS (SELECT 1 FROM KundeAvtale a JOIN KundeAvtaleType t ON t.Kavt_Id = a.Kav_Kavt_Id
                    WHERE a.Kav_Id = NEW.Kak_Kav_Id AND t.Kavt_KunPaaEnkeltOrdre = 1) THEN
      RAISE EXCEPTION 'Du kan ikke legge til kunder på denne avtalen, fordi den er knyttet til en avtaletype som ikke tillater dette.';
    END IF;
    IF v_Ny OR NEW.Kak_Ku_ID <> OLD.Kak_Ku_ID THEN
      IF NOT EXISTS (SELECT 1 FROM Kunde WHERE Ku_ID = NEW.Kak_Ku_ID) THEN
        RAISE EXCEPTION 'Kunne ikke finne valgt kunde';
      END IF;
      IF EXISTS (SELECT 1 FROM Kunde WHERE Ku_ID = NEW.Kak_Ku_ID AND Ku_Type = 0) THEN
        RAISE EXCEPTION 'En avdeling kan ikke knyttes til en kundeavtale';
      END IF;
    END IF;
    IF NEW.Kak_Ika_Id IS NOT NULL AND (v_Ny OR NEW.Kak_Ika_Id IS DISTINCT FROM OLD.Kak_Ika_Id)
       AND EXISTS (SELECT 1 FROM InternkundeAnsatt WHERE Ika_ID::text = NEW.Kak_Ika_Id::text AND coalesce(Ika_Aktiv, 0) <> 1) THEN
      RAISE EXCEPTION 'Den ansatte er ikke aktiv og kan ikke knyttes til kundeavtalen';
    END IF;
  END IF;
  -- A row removed by the delete of its customer (a trigger of that delete) leaves the
  -- customer row alone: it is on its way out.
  IF (TG_OP = 'DELETE' AND pg_trigger_depth() = 1)
     OR (TG_OP = 'UPDATE' AND (NEW.Kak_Ku_ID <> OLD.Kak_Ku_ID OR NEW.Kak_Kav_Id <> OLD.Kak_Kav_Id)) THEN
    UPDATE Kunde SET Ku_Kav_Id = NULL WHERE Ku_ID = OLD.Kak_Ku_ID AND Ku_Kav_Id = OLD.Kak_Kav_Id;
  END IF;
  IF v_Ny OR (TG_OP = 'UPDATE' AND (NEW.Kak_Ku_ID <> OLD.Kak_Ku_ID OR NEW.Kak_Kav_Id <> OLD.Kak_Kav_Id)) THEN
    UPDATE Kunde SET Ku_Kav_Id = NEW.Kak_Kav_Id WHERE Ku_ID = NEW.Kak_Ku_ID AND Ku_Kav_Id IS NULL;
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
CREATE TRIGGER KundeAvtaleKunde_Hovedavtale AFTER INSERT OR UPDATE OR DELETE ON KundeAvtaleKunde
  FOR EACH ROW EXECUTE FUNCTION dbo.KundeAvtaleKundeTrigger();

-- A type switched to single orders only while agreements of it still have customers is refused,
-- naming those agreements.
CREATE FUNCTION dbo.KundeAvtaleTypeTrigger() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Navn text;
BEGIN
  IF NEW.Kavt_KunPaaEnkeltOrdre = 1 AND coalesce(OLD.Kavt_KunPaaEnkeltOrdre, 0) <> 1 THEN
    SELECT string_agg(a.Kav_Navn::text, E'\n' ORDER BY a.Kav_Id) INTO v_Navn
      FROM KundeAvtale a
     WHERE a.Kav_Kavt_Id = NEW.Kavt_Id
       AND (EXISTS (SELECT 1 FROM Kunde k WHERE k.Ku_Kav_Id = a.Kav_Id)
            OR EXISTS (SELECT 1 FROM KundeAvtaleKunde c WHERE c.Kak_Kav_Id = a.Kav_Id)
            OR EXISTS (SELECT 1 FROM KundeAvtaleKundegruppe g WHERE g.Kakg_Kav_Id = a.Kav_Id));
    IF v_Navn IS NOT NULL THEN
      RAISE EXCEPTION '%', 'Du må fjerne alle kundetilknytninger før du kan endre avtaletypen til "Kun på enkeltordre". '
                           'Gjelder følgende kundeavtaler: ' || E'\n' || v_Navn;
    END IF;
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER KundeAvtaleType_KunPaaEnkeltOrdre BEFORE UPDATE ON KundeAvtaleType
  FOR EACH ROW EXECUTE FUNCTION dbo.KundeAvtaleTypeTrigger();

-- Stores the bonus percentage of a type's article group (a row made when the group has none);
-- a missing percentage is 0.
CREATE FUNCTION dbo.LagreAvtaletypeBonus(p_Kavt_Id integer, p_Vg_Id integer, p_Prosent numeric) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF coalesce(p_Prosent, 0) < 0 OR coalesce(p_Prosent, 0) > 100 THEN
    RAISE EXCEPTION 'Bonus%% må ligge mellom 0 og 100%%';
  END IF;
  INSERT INTO KundeAvtaleTypeVaregruppe (Kavtvg_Kavt_ID, Kavtvg_Vg_Id, Kavtvg_BonusProsent)
  VALUES (p_Kavt_Id, p_Vg_Id, coalesce(p_Prosent, 0))
  ON CONFLICT (Kavtvg_Kavt_ID, Kavtvg_Vg_Id) DO UPDATE SET Kavtvg_BonusProsent = EXCLUDED.Kavtvg_BonusProsent;
END
$$;
ALTER TABLE KundeAvtaleTypeVaregruppe ADD CONSTRAINT KundeAvtaleTypeVaregruppe_Prosent
  CHECK (Kavtvg_BonusProsent BETWEEN 0 AND 100);

-- Deletes an agreement with its customers, groups, offers and article rules in one
-- transaction; customers that had it as main agreement lose it. Orders keep the agreement
-- they were placed on.
CREATE FUNCTION dbo.SlettKundeavtale(p_Kav_Id integer) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM 1 FROM KundeAvtale WHERE Kav_Id = p_Kav_Id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Kundeavtale % finnes ikke.', p_Kav_Id;
  END IF;
  DELETE FROM KundeAvtaleKunde WHERE Kak_Kav_Id = p_Kav_Id;
  DELETE FROM KundeAvtaleKundegruppe WHERE Kakg_Kav_Id = p_Kav_Id;
  DELETE FROM KundeAvtalePristilbud WHERE Kapt_Kav_Id = p_Kav_Id;
  UPDATE Kunde SET Ku_Kav_Id = NULL WHERE Ku_Kav_Id = p_Kav_Id;
  DELETE FROM KundeAvtale WHERE Kav_Id = p_Kav_Id;
END
$$;

-- Sets a customer's main agreement to one of the agreements it is linked to.
CREATE FUNCTION dbo.SettHovedavtale(p_Ku_Id integer, p_Kav_Id integer) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM KundeAvtaleKunde WHERE Kak_Ku_ID = p_Ku_Id AND Kak_Kav_Id = p_Kav_Id) THEN
    RAISE EXCEPTION 'Kunden er ikke knyttet til kundeavtale %', p_Kav_Id;
  END IF;
  UPDATE Kunde SET Ku_Kav_Id = p_Kav_Id WHERE Ku_ID = p_Ku_Id;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, p
  FROM (VALUES ('KundeAvtaleKunde', '{SELECT,INSERT,UPDATE,DELETE}'::text[]),
               ('KundeAvtaleKundegruppe', '{SELECT,INSERT,UPDATE,DELETE}'),
               ('KundeAvtalePristilbud', '{SELECT,INSERT,UPDATE,DELETE}'),
               ('ForsendelseRegelSett', '{SELECT,INSERT,UPDATE,DELETE}'),
               ('forsendelseregelsett_frs_id_seq', '{USAGE}'),
               ('kundeavtale_kav_id_seq', '{USAGE}'),
               ('SlettKundeavtale(integer)', '{EXECUTE}'),
               ('SettHovedavtale(integer,integer)', '{EXECUTE}')) v(o, p),
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;

-- Agreement types and their bonuses are a register the administrators keep.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN r <> 'r_OstrelAdministrator' THEN CASE WHEN o = 'KundeAvtaleTypeVaregruppe' THEN '{SELECT}'::text[] ELSE '{}' END
                  WHEN o = 'KundeAvtaleTypeVaregruppe' THEN '{SELECT,INSERT,UPDATE,DELETE}'
                  WHEN o = 'kundeavtaletype_kavt_id_seq' THEN '{USAGE}'
                  ELSE '{EXECUTE}' END
  FROM unnest(ARRAY['KundeAvtaleTypeVaregruppe', 'kundeavtaletype_kavt_id_seq', 'LagreAvtaletypeBonus(integer,integer,numeric)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;

-- The trigger functions run only as triggers.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('KundeAvtaleKundeTrigger()', 'r_OstrelAdministrator', '{}'),
  ('KundeAvtaleTypeTrigger()', 'r_OstrelAdministrator', '{}')
ON CONFLICT DO NOTHING;
