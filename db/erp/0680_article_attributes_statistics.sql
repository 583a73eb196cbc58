-- Attribute values of articles with their decimal value, attribute and value names per
-- language, and the monthly article statistics with turnover and contribution per store
-- concept.

-- Each attribute value of an article once; ids from a sequence, also for rows inserted with
-- an id of their own (older routines compute max + 1, which two users can share).
ALTER TABLE VareAttributt ADD COLUMN IF NOT EXISTS Vat_DesimaltallVerdi double precision;
CREATE SEQUENCE IF NOT EXISTS VareAttributt_Vat_id_seq;
SELECT setval('VareAttributt_Vat_id_seq', greatest((SELECT coalesce(max(Vat_id), 0) FROM VareAttributt), 1));
CREATE OR REPLACE FUNCTION VareAttributtIdTrigger() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  NEW.Vat_id := nextval('VareAttributt_Vat_id_seq');
  RETURN NEW;
END
$$;
CREATE TRIGGER VareAttributt_Id BEFORE INSERT ON VareAttributt FOR EACH ROW EXECUTE FUNCTION VareAttributtIdTrigger();
CREATE INDEX IF NOT EXISTS VareAttributt_Va ON VareAttributt (Vat_Va_Id, Vat_Av_ID);
CREATE INDEX IF NOT EXISTS VareAttributt_Av ON VareAttributt (Vat_Av_ID);

CREATE TABLE IF NOT EXISTS AttributtSpraak (
  As_A_ID integer NOT NULL REFERENCES Attributt ON DELETE CASCADE,
  As_Spr_Id citext NOT NULL CHECK (length(As_Spr_Id) <= 5),
  As_Navn citext,
  As_Beskrivelse citext,
  PRIMARY KEY (As_A_ID, As_Spr_Id)
);

CREATE TABLE IF NOT EXISTS AttributtverdiSpraak (
  Avs_Av_ID integer NOT NULL REFERENCES AttributtVerdi ON DELETE CASCADE,
  Avs_Spr_Id citext NOT NULL CHECK (length(Avs_Spr_Id) <= 5),
  Avs_Navn citext CHECK (length(Avs_Navn) <= 30),
  PRIMARY KEY (Avs_Av_ID, Avs_Spr_Id)
);

-- A department's store concept.
ALTER TABLE Internkunde ADD COLUMN IF NOT EXISTS Ik_Buk_Id integer;

-- Monthly statistics: one row per article, department, year and month.
ALTER TABLE Varestatistikk2
  ADD COLUMN IF NOT EXISTS V2_Mnd integer NOT NULL DEFAULT 1 CHECK (V2_Mnd BETWEEN 1 AND 12),
  ADD COLUMN IF NOT EXISTS V2_OmsEksMva numeric NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS V2_Dekningsbidrag numeric NOT NULL DEFAULT 0;
ALTER TABLE Varestatistikk2 DROP CONSTRAINT IF EXISTS varestatistikk2_pkey;
ALTER TABLE Varestatistikk2 ADD PRIMARY KEY (V2_Va_Id, V2_Ik_Ku_Id, V2_Aar, V2_Mnd);

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['AttributtSpraak', 'AttributtverdiSpraak']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'VareAttributt_Vat_id_seq', r, '{USAGE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('VareAttributtIdTrigger()', 'r_OstrelAdministrator', '{}')
ON CONFLICT DO NOTHING;
