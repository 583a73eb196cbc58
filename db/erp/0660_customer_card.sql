-- The customer card: the customer columns it reads and writes, the membership of a customer
-- in its standard agreement, the counters of new firm and internet customers, and the rows
-- of other tables that go with a deleted customer.

ALTER TABLE Kunde
  ADD COLUMN IF NOT EXISTS Ku_LevAdresse1 citext,
  ADD COLUMN IF NOT EXISTS Ku_LevAdresse2 citext,
  ADD COLUMN IF NOT EXISTS Ku_LevAdresse3 citext,
  ADD COLUMN IF NOT EXISTS Ku_Mobil citext,
  ADD COLUMN IF NOT EXISTS Ku_www citext,
  ADD COLUMN IF NOT EXISTS Ku_Bb_ID integer,
  ADD COLUMN IF NOT EXISTS Ku_Lb_Id integer,
  ADD COLUMN IF NOT EXISTS Ku_An_ID citext,
  ADD COLUMN IF NOT EXISTS Ku_Br_Id integer,
  ADD COLUMN IF NOT EXISTS Ku_Inp_Id integer,
  ADD COLUMN IF NOT EXISTS Ku_Orgf_ID citext,
  ADD COLUMN IF NOT EXISTS Ku_SistAktiv timestamp,
  ADD COLUMN IF NOT EXISTS Ku_DivInfo citext,
  ADD COLUMN IF NOT EXISTS Ku_OverTilRegnskap smallint NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS Ku_Renteberegnes smallint NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS Ku_Purres smallint NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS Ku_OrgNr citext,
  ADD COLUMN IF NOT EXISTS Ku_MvaNr citext,
  ADD COLUMN IF NOT EXISTS Ku_GLN citext,
  ADD COLUMN IF NOT EXISTS Ku_Peppol_Id citext,
  ADD COLUMN IF NOT EXISTS Ku_BIC citext,
  ADD COLUMN IF NOT EXISTS Ku_IBAN citext,
  ADD COLUMN IF NOT EXISTS Ku_KundeReferanse citext,
  ADD COLUMN IF NOT EXISTS Ku_KundeReferanse2 citext,
  ADD COLUMN IF NOT EXISTS Ku_FakturaReferanse citext,
  ADD COLUMN IF NOT EXISTS Ku_DebitorKonto integer,
  ADD COLUMN IF NOT EXISTS Ku_Epost_Faktura citext,
  ADD COLUMN IF NOT EXISTS Ku_Epost_Faktura_Format smallint,
  ADD COLUMN IF NOT EXISTS Ku_Epost_Pakkseddel citext,
  ADD COLUMN IF NOT EXISTS Ku_Epost_Pakkseddel_Format smallint,
  ADD COLUMN IF NOT EXISTS Ku_Epost_Ordrebekreftelse citext,
  ADD COLUMN IF NOT EXISTS Ku_Epost_Ordrebekreftelse_Format smallint,
  ADD COLUMN IF NOT EXISTS Ku_FjernGebyr smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ku_Lengdegrad double precision,
  ADD COLUMN IF NOT EXISTS Ku_Breddegrad double precision,
  ADD COLUMN IF NOT EXISTS Ku_AntallAnsatte integer,
  ADD COLUMN IF NOT EXISTS Ku_ForventetOmsetning integer,
  ADD COLUMN IF NOT EXISTS Ku_InsBruker citext,
  ADD COLUMN IF NOT EXISTS Ku_InsDato timestamp,
  ADD COLUMN IF NOT EXISTS Ku_UpdBruker citext,
  ADD COLUMN IF NOT EXISTS Ku_UpdDato timestamp;

ALTER TABLE Standardverdi
  ADD COLUMN IF NOT EXISTS Sv_La_Id citext,
  ADD COLUMN IF NOT EXISTS Sv_Pi_ID integer,
  ADD COLUMN IF NOT EXISTS Sv_Bb_ID integer,
  ADD COLUMN IF NOT EXISTS Sv_Lb_ID integer,
  ADD COLUMN IF NOT EXISTS Sv_Pro_ID integer;

-- Agreement types; an agreement of a type limited to single orders takes no members.
CREATE TABLE IF NOT EXISTS KundeAvtaleType (
  Kavt_Id integer PRIMARY KEY,
  Kavt_Navn citext,
  Kavt_KunPaaEnkeltOrdre smallint NOT NULL DEFAULT 0
);

-- The customers of an agreement.
CREATE TABLE IF NOT EXISTS KundeAvtaleKunde (
  Kak_Ku_ID integer NOT NULL,
  Kak_Kav_Id integer NOT NULL,
  Kak_FraDato timestamp,
  Kak_TilDato timestamp,
  PRIMARY KEY (Kak_Ku_ID, Kak_Kav_Id)
);

-- Numbers of new firms and internet customers, in ranges of their own.
INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID) VALUES ('KU_ID_TYPE_1', 20000), ('KU_ID_TYPE_2', 500000)
ON CONFLICT DO NOTHING;

-- A deleted customer takes its relations, groups, agreement memberships and department row
-- with it.
CREATE FUNCTION KundeSlettTrigger() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  DELETE FROM KundeRelasjon WHERE Krl_Fra_Ku_ID = OLD.Ku_ID OR Krl_Til_Ku_ID = OLD.Ku_ID;
  DELETE FROM KundeKundeGruppe WHERE Kk_Ku_ID = OLD.Ku_ID;
  DELETE FROM KundeAvtaleKunde WHERE Kak_Ku_ID = OLD.Ku_ID;
  DELETE FROM Internkunde WHERE Ik_Ku_ID = OLD.Ku_ID;
  RETURN OLD;
END
$$;
CREATE TRIGGER Kunde_Slett BEFORE DELETE ON Kunde FOR EACH ROW EXECUTE FUNCTION KundeSlettTrigger();

-- Rights: agreement memberships are daily work; agreement types are a register the
-- administrators keep.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN r = 'r_OstrelAdministrator' OR o = 'KundeAvtaleKunde' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[]
                  ELSE '{SELECT}' END
  FROM unnest(ARRAY['KundeAvtaleType', 'KundeAvtaleKunde']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('KundeSlettTrigger()', 'r_OstrelAdministrator', '{}');
