-- What the customer card's tabs show and keep: the customer's e-document profiles, EDI
-- server and article-range view (columns); order-line texts and the order's purchase kind; the web-shop
-- numbers, invoice codes, aliases, relations to articles and article groups (rules), the
-- opening hours and market exclusions of departments, and the yearly sales per customer and
-- article that the statistics read.

ALTER TABLE Kunde
  ADD COLUMN IF NOT EXISTS Ku_VareView citext,
  ADD COLUMN IF NOT EXISTS Ku_Eds_ID citext,
  ADD COLUMN IF NOT EXISTS Ku_Epp_ID integer,
  ADD COLUMN IF NOT EXISTS Ku_Pakkseddel_Epp_ID integer,
  ADD COLUMN IF NOT EXISTS Ku_Ordrebekreftelse_Epp_ID integer;

ALTER TABLE KundeKundeGruppe
  ADD COLUMN IF NOT EXISTS Kk_Info citext;

ALTER TABLE Ordre
  ADD COLUMN IF NOT EXISTS Or_OrdretypeEx integer;

ALTER TABLE Ordrelinje
  ADD COLUMN IF NOT EXISTS Ol_Navn citext;

-- A customer's number, login and reference in the web shop of a department.
CREATE TABLE IF NOT EXISTS InternetKunde (
  Ink_Ku_ID integer NOT NULL REFERENCES Kunde ON DELETE CASCADE,
  Ink_Ik_Ku_ID integer NOT NULL,
  Ink_Iku_Id citext,
  Ink_Brukernavn citext,
  Ink_Passord citext,
  Ink_Referanse citext,
  PRIMARY KEY (Ink_Ku_ID, Ink_Ik_Ku_ID)
);

-- A web-shop password is kept only as a salted hash: whatever writes the column, the clear
-- text never reaches the table.
CREATE EXTENSION IF NOT EXISTS pgcrypto WITH SCHEMA public;
CREATE FUNCTION InternetKundePassordTrigger() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NEW.Ink_Passord IS NOT NULL AND NEW.Ink_Passord::text !~ '^\$2[abxy]\$'
     AND (TG_OP = 'INSERT' OR NEW.Ink_Passord IS DISTINCT FROM OLD.Ink_Passord) THEN
    NEW.Ink_Passord := public.crypt(NEW.Ink_Passord::text, public.gen_salt('bf'));
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER InternetKunde_Passord BEFORE INSERT OR UPDATE ON InternetKunde
  FOR EACH ROW EXECUTE FUNCTION InternetKundePassordTrigger();

-- Codes that must carry values before the customer is invoiced.
CREATE TABLE IF NOT EXISTS eFakturaKundeAttributt (
  Efa_ID integer PRIMARY KEY,
  Efa_Ku_Id integer NOT NULL REFERENCES Kunde ON DELETE CASCADE,
  Efa_Kode citext,
  Efa_Aktiv smallint NOT NULL DEFAULT 1
);

CREATE TABLE IF NOT EXISTS KundeAliasType (
  Kuat_Id integer PRIMARY KEY,
  Kuat_Navn citext,
  Kuat_UpdBruker citext,
  Kuat_UpdDato timestamp
);

CREATE TABLE IF NOT EXISTS KundeAlias (
  Kua_Id citext NOT NULL,
  Kua_Kuat_Id integer NOT NULL REFERENCES KundeAliasType,
  Kua_Ku_Id integer NOT NULL REFERENCES Kunde ON DELETE CASCADE,
  Kua_Epost citext,
  Kua_UpdBruker citext,
  Kua_UpdDato timestamp,
  PRIMARY KEY (Kua_Ku_Id, Kua_Kuat_Id, Kua_Id)
);

-- Rules between a department and an article or an article group for a period.
CREATE TABLE IF NOT EXISTS KundeVareType (
  Kvt_Id citext PRIMARY KEY,
  Kvt_Navn citext
);

CREATE TABLE IF NOT EXISTS KundeVare (
  Kv_Kvt_ID citext NOT NULL REFERENCES KundeVareType,
  Kv_Va_ID citext NOT NULL,
  Kv_Ik_Ku_ID integer NOT NULL,
  Kv_FraDato timestamp NOT NULL DEFAULT localtimestamp,
  Kv_TilDato timestamp NOT NULL DEFAULT '9999-12-31',
  Kv_Faktor double precision DEFAULT 1,
  PRIMARY KEY (Kv_Kvt_ID, Kv_Va_ID, Kv_Ik_Ku_ID, Kv_FraDato, Kv_TilDato)
);

CREATE TABLE IF NOT EXISTS KundeVareGruppe (
  Kvg_Ik_Ku_ID integer NOT NULL,
  Kvg_Vg_ID integer NOT NULL,
  Kvg_Kvt_ID citext NOT NULL REFERENCES KundeVareType,
  Kvg_FraDato timestamp NOT NULL,
  Kvg_TilDato timestamp NOT NULL,
  Kvg_Faktor double precision DEFAULT 0,
  PRIMARY KEY (Kvg_Ik_Ku_ID, Kvg_Vg_ID, Kvg_Kvt_ID, Kvg_FraDato, Kvg_TilDato)
);

INSERT INTO KundeVareType (Kvt_Id, Kvt_Navn) VALUES
  ('UT', 'Skal ikke ha varen'), ('IN2', 'Pris i butikk')
ON CONFLICT DO NOTHING;

-- The tills of a department, as far as the rules need them: which are in use.
CREATE TABLE IF NOT EXISTS InternkundeKasse (
  Ikk_Ik_Ku_ID integer NOT NULL,
  Ikk_Kassenummer citext NOT NULL,
  Ikk_Aktiv smallint NOT NULL DEFAULT 1,
  PRIMARY KEY (Ikk_Ik_Ku_ID, Ikk_Kassenummer)
);

-- Weekly opening hours (weekday 1 Monday to 7 Sunday) and hours on given dates.
CREATE TABLE IF NOT EXISTS Aapningstid (
  Aa_Ik_Ku_ID integer NOT NULL,
  Aa_Ukedag smallint NOT NULL CHECK (Aa_Ukedag BETWEEN 1 AND 7),
  Aa_Fra citext,
  Aa_Til citext,
  PRIMARY KEY (Aa_Ik_Ku_ID, Aa_Ukedag)
);

CREATE TABLE IF NOT EXISTS AapningstidSpesial (
  Aas_Ik_Ku_ID integer NOT NULL,
  Aas_Dato timestamp NOT NULL,
  Aas_Fra char(5) NOT NULL DEFAULT '',
  Aas_Til char(5) NOT NULL DEFAULT '',
  PRIMARY KEY (Aas_Ik_Ku_ID, Aas_Dato, Aas_Fra, Aas_Til)
);

-- Markets a department is excluded from.
CREATE TABLE IF NOT EXISTS InternkundeMarked (
  Im_Ik_Ku_ID integer NOT NULL,
  Im_Ma_ID integer NOT NULL REFERENCES Marked,
  PRIMARY KEY (Im_Ik_Ku_ID, Im_Ma_ID)
);

-- Sales per customer, article and year, month by month.
CREATE TABLE IF NOT EXISTS KundeVareStatistikk (
  st_ku_id integer NOT NULL,
  st_va_id citext NOT NULL,
  st_aar integer NOT NULL,
  st_groupdummy smallint NOT NULL DEFAULT 0,
  st_oms1 numeric NOT NULL DEFAULT 0, st_oms2 numeric NOT NULL DEFAULT 0, st_oms3 numeric NOT NULL DEFAULT 0,
  st_oms4 numeric NOT NULL DEFAULT 0, st_oms5 numeric NOT NULL DEFAULT 0, st_oms6 numeric NOT NULL DEFAULT 0,
  st_oms7 numeric NOT NULL DEFAULT 0, st_oms8 numeric NOT NULL DEFAULT 0, st_oms9 numeric NOT NULL DEFAULT 0,
  st_oms10 numeric NOT NULL DEFAULT 0, st_oms11 numeric NOT NULL DEFAULT 0, st_oms12 numeric NOT NULL DEFAULT 0,
  st_db1 numeric NOT NULL DEFAULT 0, st_db2 numeric NOT NULL DEFAULT 0, st_db3 numeric NOT NULL DEFAULT 0,
  st_db4 numeric NOT NULL DEFAULT 0, st_db5 numeric NOT NULL DEFAULT 0, st_db6 numeric NOT NULL DEFAULT 0,
  st_db7 numeric NOT NULL DEFAULT 0, st_db8 numeric NOT NULL DEFAULT 0, st_db9 numeric NOT NULL DEFAULT 0,
  st_db10 numeric NOT NULL DEFAULT 0, st_db11 numeric NOT NULL DEFAULT 0, st_db12 numeric NOT NULL DEFAULT 0,
  st_ant1 numeric NOT NULL DEFAULT 0, st_ant2 numeric NOT NULL DEFAULT 0, st_ant3 numeric NOT NULL DEFAULT 0,
  st_ant4 numeric NOT NULL DEFAULT 0, st_ant5 numeric NOT NULL DEFAULT 0, st_ant6 numeric NOT NULL DEFAULT 0,
  st_ant7 numeric NOT NULL DEFAULT 0, st_ant8 numeric NOT NULL DEFAULT 0, st_ant9 numeric NOT NULL DEFAULT 0,
  st_ant10 numeric NOT NULL DEFAULT 0, st_ant11 numeric NOT NULL DEFAULT 0, st_ant12 numeric NOT NULL DEFAULT 0,
  st_omstot numeric NOT NULL DEFAULT 0,
  st_dbtot numeric NOT NULL DEFAULT 0,
  st_anttot numeric NOT NULL DEFAULT 0,
  PRIMARY KEY (st_ku_id, st_va_id, st_aar)
);

-- Counters of new invoice codes and alias types.
INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID) VALUES ('Efa_ID', 1), ('Kuat_Id', 1)
ON CONFLICT DO NOTHING;

-- A deleted customer takes its aliases, web-shop numbers and invoice codes with it (foreign
-- keys above); its rules, hours and market exclusions go by this trigger.
CREATE FUNCTION KundeSlettRegler() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  DELETE FROM KundeVare WHERE Kv_Ik_Ku_ID = OLD.Ku_ID;
  DELETE FROM KundeVareGruppe WHERE Kvg_Ik_Ku_ID = OLD.Ku_ID;
  DELETE FROM Aapningstid WHERE Aa_Ik_Ku_ID = OLD.Ku_ID;
  DELETE FROM AapningstidSpesial WHERE Aas_Ik_Ku_ID = OLD.Ku_ID;
  DELETE FROM InternkundeMarked WHERE Im_Ik_Ku_ID = OLD.Ku_ID;
  RETURN OLD;
END
$$;
CREATE TRIGGER Kunde_SlettRegler BEFORE DELETE ON Kunde FOR EACH ROW EXECUTE FUNCTION KundeSlettRegler();

-- Rights: the customer's own rows are daily work; the register of rule types, the tills
-- and the statistics (filled by the sales runs) are administrators' to write.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN r = 'r_OstrelAdministrator' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[]
                  WHEN o IN ('KundeVareType', 'KundeVareStatistikk', 'InternkundeKasse') THEN '{SELECT}'
                  ELSE '{SELECT,INSERT,UPDATE,DELETE}' END
  FROM unnest(ARRAY['InternetKunde', 'eFakturaKundeAttributt', 'KundeAliasType', 'KundeAlias',
                    'KundeVareType', 'KundeVare', 'KundeVareGruppe', 'Aapningstid', 'AapningstidSpesial',
                    'InternkundeMarked', 'KundeVareStatistikk', 'InternkundeKasse']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('KundeSlettRegler()', 'r_OstrelAdministrator', '{}'),
  ('InternetKundePassordTrigger()', 'r_OstrelAdministrator', '{}');
