-- Database rights of the system's roles, declared in one place and applied by one function.
--
-- EVERY TABLE, VIEW, SEQUENCE AND FUNCTION OF SCHEMA dbo NEEDS ROWS IN dbo.DbRettighet.
-- A schema file that adds an object adds its rows in the same file (never edit this file;
-- later files insert, update or delete rows), for example:
--
--   INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
--   SELECT 'MinTabell', r, '{SELECT,INSERT,UPDATE,DELETE}'
--     FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
--
-- ostreldb runs dbo.SettDbRettigheter() after every schema file. It takes every right of the
-- managed grantees (the three roles of the programs, r_OstrelApiService and PUBLIC) on every
-- object of dbo and grants exactly what is declared: what is not declared is denied. An
-- object that nobody but the owner may touch is declared with an empty list. A sequence that
-- belongs to a table column and has no rows of its own may be used by every role that may
-- insert into the table. The test test_core_dbrights compares every object's rights with this
-- declaration, names each object that has no rows and each row that names no object.
--
-- Objects are named as in SQL: a table, view or sequence by its name, a function by its
-- name and argument types ('GetID(citext)').

CREATE TABLE dbo.DbRettighet (
  Dbr_Objekt citext NOT NULL,
  Dbr_Rolle text NOT NULL CHECK (Dbr_Rolle IN ('r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator',
                                               'r_OstrelApiService', 'PUBLIC')),
  Dbr_Rettigheter text[] NOT NULL DEFAULT '{}'
    CHECK (Dbr_Rettigheter <@ ARRAY['SELECT', 'INSERT', 'UPDATE', 'DELETE', 'USAGE', 'EXECUTE']),
  PRIMARY KEY (Dbr_Objekt, Dbr_Rolle)
);

-- Every table, view, sequence and function of dbo, as the grant statements name them.
CREATE FUNCTION dbo.DbRettighetObjekter()
RETURNS TABLE (Objekt_Oid oid, Objekt_Art text, Objekt_Sql text, Eier_Oid oid)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT c.oid,
         CASE WHEN c.relkind = 'S' THEN 'SEQUENCE' ELSE 'TABLE' END,
         format('%I.%I', n.nspname, c.relname),
         (SELECT d.refobjid FROM pg_depend d
           WHERE c.relkind = 'S' AND d.classid = 'pg_class'::regclass AND d.objid = c.oid
             AND d.refclassid = 'pg_class'::regclass AND d.deptype IN ('a', 'i')
           LIMIT 1)
    FROM pg_class c
    JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE n.nspname = 'dbo' AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
  UNION ALL
  SELECT p.oid, 'FUNCTION', format('%I.%I(%s)', n.nspname, p.proname, pg_get_function_identity_arguments(p.oid)), NULL
    FROM pg_proc p
    JOIN pg_namespace n ON n.oid = p.pronamespace
   WHERE n.nspname = 'dbo'
$$;

-- The object a declaration row names, or null when there is none.
CREATE FUNCTION dbo.DbRettighetOid(p_Objekt citext) RETURNS oid
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT CASE WHEN strpos(p_Objekt, '(') > 0 THEN to_regprocedure('dbo.' || p_Objekt)::oid
              ELSE to_regclass('dbo.' || p_Objekt)::oid END
$$;

-- The declaration resolved to objects: one row per object, managed grantee and right. An
-- owned sequence without rows of its own follows its table's INSERT right.
CREATE VIEW dbo.vDbRettighet AS
  WITH deklarert AS (
    SELECT o.Objekt_Oid, o.Objekt_Art, o.Objekt_Sql, d.Dbr_Rolle, d.Dbr_Rettigheter
      FROM dbo.DbRettighet d
      JOIN dbo.DbRettighetObjekter() o
        ON o.Objekt_Oid = dbo.DbRettighetOid(d.Dbr_Objekt)
  )
  SELECT Objekt_Oid, Objekt_Art, Objekt_Sql, Dbr_Rolle, unnest(Dbr_Rettigheter) AS Rettighet
    FROM deklarert
  UNION
  SELECT s.Objekt_Oid, s.Objekt_Art, s.Objekt_Sql, t.Dbr_Rolle, 'USAGE'
    FROM dbo.DbRettighetObjekter() s
    JOIN deklarert t ON t.Objekt_Oid = s.Eier_Oid AND 'INSERT' = ANY (t.Dbr_Rettigheter)
   WHERE s.Objekt_Art = 'SEQUENCE'
     AND NOT EXISTS (SELECT 1 FROM deklarert e WHERE e.Objekt_Oid = s.Objekt_Oid);

-- Gives every managed grantee exactly the declared rights on every object of dbo. A row may
-- name an object that a later file makes; it takes effect once the object exists. Fails on a
-- right the object cannot have.
CREATE FUNCTION dbo.SettDbRettigheter() RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Feil record;
  o record;
  g record;
BEGIN
  SELECT Objekt_Sql, Rettighet INTO v_Feil
    FROM dbo.vDbRettighet
   WHERE NOT ((Objekt_Art = 'TABLE' AND Rettighet IN ('SELECT', 'INSERT', 'UPDATE', 'DELETE'))
           OR (Objekt_Art = 'SEQUENCE' AND Rettighet IN ('USAGE', 'SELECT', 'UPDATE'))
           OR (Objekt_Art = 'FUNCTION' AND Rettighet = 'EXECUTE'))
   LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'Rettigheten % kan ikke gis på %', v_Feil.Rettighet, v_Feil.Objekt_Sql;
  END IF;

  FOR o IN SELECT * FROM dbo.DbRettighetObjekter() LOOP
    EXECUTE format('REVOKE ALL ON %s %s FROM PUBLIC, %I, %I, %I, %I', o.Objekt_Art, o.Objekt_Sql,
                   'r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator', 'r_OstrelApiService');
    FOR g IN
      SELECT Dbr_Rolle, string_agg(Rettighet, ', ') AS Rettigheter
        FROM dbo.vDbRettighet
       WHERE Objekt_Oid = o.Objekt_Oid
       GROUP BY Dbr_Rolle
    LOOP
      EXECUTE format('GRANT %s ON %s %s TO %s', g.Rettigheter, o.Objekt_Art, o.Objekt_Sql,
                     CASE WHEN g.Dbr_Rolle = 'PUBLIC' THEN 'PUBLIC' ELSE quote_ident(g.Dbr_Rolle) END);
    END LOOP;
  END LOOP;
END
$$;
REVOKE ALL ON FUNCTION dbo.DbRettighetObjekter(), dbo.DbRettighetOid(citext), dbo.SettDbRettigheter() FROM PUBLIC;

-- The default privileges of schema dbo granted every right on every later table and
-- sequence; rights now come from the declaration only.
DO $$
DECLARE
  d record;
BEGIN
  FOR d IN
    SELECT a.defaclrole::regrole AS eier, a.defaclobjtype AS art
      FROM pg_default_acl a
     WHERE a.defaclnamespace = 'dbo'::regnamespace
  LOOP
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %s IN SCHEMA dbo REVOKE ALL ON %s FROM PUBLIC, %I, %I, %I',
                   d.eier, CASE d.art WHEN 'r' THEN 'TABLES' WHEN 'S' THEN 'SEQUENCES' WHEN 'f' THEN 'FUNCTIONS'
                                      WHEN 'T' THEN 'TYPES' ELSE 'SCHEMAS' END,
                   'r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator');
  END LOOP;
END
$$;

-- Counters are moved only by GetID and SjekkLedigID, which run as their owner: users may not
-- write LedigID themselves.
ALTER FUNCTION dbo.GetID(citext) SECURITY DEFINER SET search_path = dbo, public, pg_temp;
ALTER FUNCTION dbo.SjekkLedigID() SECURITY DEFINER SET search_path = dbo, public, pg_temp;

-- Articles marked for deletion record the user who marked them, whatever the writer sends.
CREATE FUNCTION dbo.ApiVareSlettemerkeNy() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  NEW.Avs_Bruker := current_user;
  NEW.Avs_Opprettet := localtimestamp;
  NEW.Avs_Slettet := NULL;
  RETURN NEW;
END
$$;
CREATE TRIGGER ApiVareSlettemerke_Ny BEFORE INSERT ON dbo.ApiVareSlettemerke
  FOR EACH ROW EXECUTE FUNCTION dbo.ApiVareSlettemerkeNy();

-- A mark not yet carried out is kept once per article.
DELETE FROM dbo.ApiVareSlettemerke a
 USING dbo.ApiVareSlettemerke b
 WHERE a.Avs_Slettet IS NULL AND b.Avs_Slettet IS NULL AND a.Avs_Va_ID = b.Avs_Va_ID AND a.Avs_ID > b.Avs_ID;
DROP INDEX dbo.ApiVareSlettemerke_Apne;
CREATE UNIQUE INDEX ApiVareSlettemerke_Apne ON dbo.ApiVareSlettemerke (Avs_Va_ID) WHERE Avs_Slettet IS NULL;

-- ---------------------------------------------------------------------------------------
-- The declaration.

-- Daily work of every user: articles, prices, customers, departments, orders, suppliers,
-- purchasing, campaigns and the descriptive registers the windows keep up.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY[
         'Vare', 'VareDimensjoner', 'Varealias', 'VareReol', 'Varerelasjon', 'VareAttributt', 'VarebildeMeny',
         'Varebilde', 'Produktbeskrivelse', 'ProduktAvvik', 'ProduktAvvikHandling', 'Pris', 'Varegruppe',
         'VaregruppeTekst', 'Varekategori', 'Varemerke', 'Vareforpakningtype', 'AttributtGruppe', 'Farge',
         'Sesong', 'Stil', 'InternetKategori', 'Kunde', 'Internkunde', 'Kundegruppe', 'KundeKundeGruppe',
         'KundeRelasjon', 'vKundeEier', 'vLager', 'KundeAvtale', 'KundeAvtaleVare', 'Ordre', 'Ordrelinje',
         'Restordre', 'Bestilling', 'BestillingAvvik', 'Leverandor', 'Agent', 'Kampanje', 'Prosjekt',
         'Reoler', 'ReolType', 'Fylke', 'Poststed', 'Forsendelsestype', 'Leveringsbetingelse',
         'LeveringsbetingelseSpraak', 'Betalingsbetingelse', 'BetalingsbetingelseSpraak', 'Portotakst',
         'Transportoer', 'Befrakter', 'Skipningssted', 'Klausul', 'Marked', 'Bransje', 'ButikkType',
         'ButikkOmraade', 'ButikKonsept', 'Virksomhet', 'Organisasjonsform', 'Leveringsmodus'
       ]) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

-- Settings rows, rights, employees and the registers that set money, VAT, currencies,
-- accounts and security: everybody reads them, administrators keep them.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN r = 'r_OstrelAdministrator' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[] ELSE '{SELECT}' END
  FROM unnest(ARRAY[
         'Innstillinger', 'SpesialInnstillinger', 'LedigID', 'ClientAccessList', 'SysUserTilgang', 'ObjektTilgang',
         'sporringer', 'sysusersporringer', 'Ansatt', 'Standardverdi', 'Spraak', 'Land', 'Valuta', 'Mvakode',
         'VaregruppeLandMva', 'Profil', 'Priskategori', 'Prisgruppe', 'Prisrolle', 'Rabattmatrise',
         'Varekostpristype', 'Kontoplan', 'Regnskapsenhet', 'Betalingstilbyder', 'BetalingstilbyderProdukt',
         'EpostProfil', 'FactoringProfil', 'Inkassoprofil', 'KasseType', 'Ordretype', 'OrdreTypeEx',
         'KundeRelasjonType'
       ]) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

-- Store staff with their personal data: personnel controllers and administrators keep them.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('InternkundeAnsatt', 'r_OstrelUser', '{SELECT}'),
  ('InternkundeAnsatt', 'r_OstrelPersonalController', '{SELECT,INSERT,UPDATE,DELETE}'),
  ('InternkundeAnsatt', 'r_OstrelAdministrator', '{SELECT,INSERT,UPDATE,DELETE}'),
-- Passwords and keys of outside services: administrators only.
  ('InnstillingerHemmelig', 'r_OstrelAdministrator', '{SELECT,INSERT,UPDATE,DELETE}'),
-- The error log: users add to it; administrators read and clear it.
  ('feillogg', 'r_OstrelUser', '{INSERT}'),
  ('feillogg', 'r_OstrelPersonalController', '{INSERT}'),
  ('feillogg', 'r_OstrelAdministrator', '{SELECT,INSERT,DELETE}'),
-- Login tickets: only through the ticket functions.
  ('LoginTicket', 'r_OstrelAdministrator', '{}'),
  ('LoginTicket_Alt_ID_seq', 'r_OstrelAdministrator', '{}'),
-- Deletion marks: users mark (as themselves, see the trigger) and read; administrators
-- carry the marks out.
  ('ApiVareSlettemerke', 'r_OstrelUser', '{SELECT,INSERT}'),
  ('ApiVareSlettemerke', 'r_OstrelPersonalController', '{SELECT,INSERT}'),
  ('ApiVareSlettemerke', 'r_OstrelAdministrator', '{SELECT,INSERT,UPDATE,DELETE}'),
-- The declaration itself: its owner only.
  ('DbRettighet', 'r_OstrelAdministrator', '{}'),
  ('vDbRettighet', 'r_OstrelAdministrator', '{}'),
  ('DbRettighetObjekter()', 'r_OstrelAdministrator', '{}'),
  ('DbRettighetOid(citext)', 'r_OstrelAdministrator', '{}'),
  ('SettDbRettigheter()', 'r_OstrelAdministrator', '{}'),
-- Tickets: users ask for and delete their own; the service resolves them; the user of a
-- ticket is found inside the ticket functions only.
  ('LagNyLoginTicket()', 'r_OstrelUser', '{EXECUTE}'),
  ('SlettLoginTicket(text)', 'r_OstrelUser', '{EXECUTE}'),
  ('SjekkLoginTicket(text)', 'r_OstrelApiService', '{EXECUTE}'),
  ('LoginTicketBruker()', 'r_OstrelAdministrator', '{}'),
-- Whether the caller is a user of the programs: anybody the service acts as may ask.
  ('ApiErOstrelBruker()', 'PUBLIC', '{EXECUTE}'),
-- Trigger functions run without a grant.
  ('ApiVareSlettemerkeNy()', 'r_OstrelAdministrator', '{}');

-- The document archive and the contact persons (files 0520 and 0521): daily work, but the
-- storage folders are the administrators', and an owner kind, once the archive has recorded
-- it for its first document, is changed only by them.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN r = 'r_OstrelAdministrator' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[]
                  WHEN o = 'DokumentKatalog' THEN '{SELECT}'
                  WHEN o = 'Objekt' THEN '{SELECT,INSERT}'
                  ELSE '{SELECT,INSERT,UPDATE,DELETE}' END
  FROM unnest(ARRAY[
         'Objekt', 'DokumentKatalog', 'DokumentKategori', 'DokumentStatus', 'Ikon', 'Dokument', 'DokumentEier',
         'DokumentEierVare', 'DokumentEierProdukt', 'DokumentVare', 'DokumentHistorikk', 'Tag', 'DokumentTag',
         'Person', 'Rolle', 'PersonRolle', 'SamtykkeType', 'PersonSamtykke', 'Korrespondanse'
       ]) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

-- Print forms and stored report layouts (file 0500): administrators design them, everybody
-- prints with them.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN r = 'r_OstrelAdministrator' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[] ELSE '{SELECT}' END
  FROM unnest(ARRAY['Formular', 'FormularBB', 'FormularLB', 'FormularInternkunde', 'FormularProfil',
                    'FormularOrdreprofil', 'Rapport']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

-- The data module's functions.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY[
         'GetCurrentUser()', 'GetCurrentUserRoles()', 'IsMember(citext)', 'GetID(citext)', 'GetspID(citext)',
         'SjekkLedigID()', 'GetMaxId(text)', 'GetMvaSats(citext,integer)', 'GetDiscount(integer,citext,numeric)',
         'GetPriceAndDiscount(integer,integer,citext,integer,integer,numeric,integer)'
       ]) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
