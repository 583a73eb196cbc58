-- The article window's pages "Mål", "Undervare" and "Relasjon": the article's measures, the
-- measure units of its sales unit, its component articles and typed relations between articles.

-- Measures: lengths in centimetres, weights in grams; the gross volume in litres is stored.
ALTER TABLE VareDimensjoner
  ADD COLUMN IF NOT EXISTS Vd_l_netto numeric,
  ADD COLUMN IF NOT EXISTS Vd_h_netto numeric,
  ADD COLUMN IF NOT EXISTS Vd_b_netto numeric,
  ADD COLUMN IF NOT EXISTS Vd_nettovekt numeric,
  ADD COLUMN IF NOT EXISTS Vd_volum_netto numeric,
  ADD COLUMN IF NOT EXISTS Vd_diameter_netto numeric,
  ADD COLUMN IF NOT EXISTS Vd_bruttovekt numeric,
  ADD COLUMN IF NOT EXISTS Vd_BruttoDm3 numeric,
  ADD COLUMN IF NOT EXISTS Vd_Dpak_L numeric,
  ADD COLUMN IF NOT EXISTS Vd_Dpak_H numeric,
  ADD COLUMN IF NOT EXISTS Vd_Dpak_B numeric,
  ADD COLUMN IF NOT EXISTS Vd_Dpak_Vekt numeric,
  ADD COLUMN IF NOT EXISTS Vd_Dpak_Diameter numeric,
  ADD COLUMN IF NOT EXISTS Vd_AntKolliPrVare integer,
  ADD COLUMN IF NOT EXISTS Vd_Salg_Vekt double precision,
  ADD COLUMN IF NOT EXISTS Vd_Salg_Volum double precision,
  ADD COLUMN IF NOT EXISTS Vd_Salg_Areal double precision,
  ADD COLUMN IF NOT EXISTS Vd_Salg_Lengde double precision,
  ADD COLUMN IF NOT EXISTS Vd_Salg_Antall double precision,
  ADD COLUMN IF NOT EXISTS Vd_Salg_Vekt_Me_Id integer,
  ADD COLUMN IF NOT EXISTS Vd_Salg_Volum_Me_Id integer,
  ADD COLUMN IF NOT EXISTS Vd_Salg_Areal_Me_Id integer,
  ADD COLUMN IF NOT EXISTS Vd_Salg_Lengde_Me_Id integer,
  ADD COLUMN IF NOT EXISTS Vd_Salg_Antall_Me_Id integer,
  ADD COLUMN IF NOT EXISTS Vd_KontrollertTid timestamp,
  ADD COLUMN IF NOT EXISTS Vd_KontrollertAvBruker varchar(50);

-- Measure units by type: 0 weight, 1 volume, 2 area, 3 length, 4 count.
CREATE TABLE IF NOT EXISTS MaaleEnhet (
  Me_Id integer PRIMARY KEY,
  Me_Navn citext NOT NULL,
  Me_Forkortelse citext,
  Me_Faktor numeric,
  Me_Type smallint NOT NULL CHECK (Me_Type BETWEEN 0 AND 4),
  Me_Aktiv smallint NOT NULL DEFAULT 1
);
INSERT INTO MaaleEnhet (Me_Id, Me_Navn, Me_Forkortelse, Me_Faktor, Me_Type, Me_Aktiv) VALUES
  (1, 'Kilogram', 'kg', 1, 0, 1), (2, 'Gram', 'g', 0.001, 0, 1), (3, 'Hektogram', 'hg', 0.1, 0, 1),
  (4, 'Liter', 'l', 1, 1, 1), (5, 'Desiliter', 'dl', 0.1, 1, 1), (6, 'Milliliter', 'ml', 0.001, 1, 1),
  (7, 'Kvadratmeter', 'm2', 1, 2, 1), (8, 'Meter', 'm', 1, 3, 1), (9, 'Centimeter', 'cm', 0.01, 3, 1),
  (10, 'Stykk', 'stk', 1, 4, 1), (11, 'Par', 'par', 2, 4, 1)
ON CONFLICT (Me_Id) DO NOTHING;

-- Components: the articles a main article consists of. The component structure may share
-- components (one article reached by two branches) but never leads back to an article on its
-- own path; the trigger refuses such rows whoever writes them.
CREATE TABLE IF NOT EXISTS Delvare (
  Dv_Hoved_Va_ID citext NOT NULL,
  Dv_Delvare_Va_ID citext NOT NULL,
  Dv_Antall double precision,
  Dv_Pris double precision,
  Dv_IkkeTaMedDelVarer smallint NOT NULL DEFAULT 0,
  Dv_Utskriftsregel integer NOT NULL DEFAULT 0,
  PRIMARY KEY (Dv_Hoved_Va_ID, Dv_Delvare_Va_ID)
);

CREATE OR REPLACE FUNCTION DelvareSjekkTrigger() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Dv_Hoved_Va_ID = NEW.Dv_Delvare_Va_ID THEN
    RAISE EXCEPTION 'En vare kan ikke inneholde seg selv.';
  END IF;
  -- The new component's own structure must not reach the main article.
  IF EXISTS (
      WITH RECURSIVE under(va) AS (
        SELECT NEW.Dv_Delvare_Va_ID
        UNION
        SELECT d.Dv_Delvare_Va_ID FROM Delvare d JOIN under u ON d.Dv_Hoved_Va_ID = u.va
      )
      SELECT 1 FROM under WHERE va = NEW.Dv_Hoved_Va_ID) THEN
    RAISE EXCEPTION 'Dette nummeret fører til en uendelig undervaregruppe kjede.';
  END IF;
  RETURN NEW;
END $$;

DROP TRIGGER IF EXISTS DelvareSjekk ON Delvare;
CREATE TRIGGER DelvareSjekk BEFORE INSERT OR UPDATE OF Dv_Hoved_Va_ID, Dv_Delvare_Va_ID ON Delvare
  FOR EACH ROW EXECUTE FUNCTION DelvareSjekkTrigger();

UPDATE Varerelasjon SET Vrl_Faktor = 1 WHERE Vrl_Faktor IS NULL;
ALTER TABLE Varerelasjon ALTER COLUMN Vrl_Faktor SET DEFAULT 1, ALTER COLUMN Vrl_Faktor SET NOT NULL;
-- An article is not related to itself (rows written before stay until they are changed).
ALTER TABLE Varerelasjon DROP CONSTRAINT IF EXISTS Varerelasjon_ikke_seg_selv;
ALTER TABLE Varerelasjon ADD CONSTRAINT Varerelasjon_ikke_seg_selv CHECK (Vrl_Fra_Va_ID <> Vrl_Til_Va_ID) NOT VALID;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN o = 'MaaleEnhet' AND r <> 'r_OstrelAdministrator' THEN '{SELECT}'::text[]
                  ELSE '{SELECT,INSERT,UPDATE,DELETE}' END
  FROM unnest(ARRAY['MaaleEnhet', 'Delvare']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('DelvareSjekkTrigger()', 'r_OstrelAdministrator', '{}');
