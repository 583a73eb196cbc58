-- The database of one till, as the synchronisation reaches it: schema dbo first on the search
-- path, text compared without regard to case, the till's settings row and its settlements.
-- The tables the fetch and the send use are added by the files after this one.
CREATE SCHEMA IF NOT EXISTS dbo;
CREATE EXTENSION IF NOT EXISTS citext WITH SCHEMA public;

DO $$
BEGIN
  EXECUTE format('ALTER DATABASE %I SET search_path = dbo, public', current_database());
END
$$;

SET search_path = dbo, public;

-- The till's login is a member of r_OstrelKasse, which may read and write every table of
-- dbo (ostreldb grants them after each upgrade). The role belongs to the cluster, so it is
-- made only when missing; it cannot log in itself.
DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'r_OstrelKasse') THEN
    BEGIN
      CREATE ROLE "r_OstrelKasse" NOLOGIN;
    EXCEPTION WHEN duplicate_object OR unique_violation THEN
      NULL; -- another till database of the cluster made it at the same moment
    END;
  END IF;
END
$$;
REVOKE ALL ON SCHEMA dbo FROM PUBLIC;
GRANT USAGE ON SCHEMA dbo TO "r_OstrelKasse";

-- The settings row of the till (in_id 1). in_dbversion is the level of the till's database:
-- the synchronisation compares it with fixed numbers to decide which tables, columns and
-- steps the till has. A new database is at the newest level this schema holds.
CREATE TABLE Innstillinger (
  In_Id integer PRIMARY KEY,
  In_DbVersion integer NOT NULL DEFAULT 225,
  In_AvdNr citext CHECK (length(In_AvdNr) <= 10),
  In_KasseNr citext CHECK (length(In_KasseNr) <= 10),
  In_Hoved_Ik_Ku_ID integer,
  In_Navn citext,
  In_Adr1 citext,
  In_Adr2 citext,
  In_Adr3 citext,
  In_Telefon citext,
  In_Telefax citext,
  In_Orgnr citext,
  In_Klar_Hent_Timer timestamp,
  In_Nummerserier_Synkronisert smallint NOT NULL DEFAULT 0,
  -- The till program logs in to the REST service with it; written by the send, never logged.
  In_ApiPassord citext,
  In_Smartkort_Va_Id citext,
  In_Fakturagebyr_Va_Id citext,
  In_Mifare_Va_Id citext,
  In_Bonus_Va_Id citext,
  In_Betaling_Va_Id citext
);
INSERT INTO Innstillinger (In_Id) VALUES (1);

-- The till's settlements. One of type 'MIDLERTIDIG' is a settlement in the making: the
-- till is not fetched while it has one. Op_OppdatertTidspunkt is stamped when the back
-- office has fetched the settlement.
CREATE TABLE Oppgjor (
  Op_Id integer PRIMARY KEY,
  Op_Type citext NOT NULL DEFAULT 'NORMAL',
  Op_Tidspunkt timestamp,
  Op_TidspunktFerdig timestamp,
  Op_OppdatertTidspunkt timestamp
);
CREATE INDEX Oppgjor_IkkeHentet ON Oppgjor (Op_Id) WHERE Op_OppdatertTidspunkt IS NULL;

-- The number of other sessions of this database inside a transaction that has written or
-- is waiting idle: while the till program is in the middle of a settlement, the fetch waits.
-- It runs as the database's owner, who must see the other logins' sessions (a superuser or
-- a member of pg_read_all_stats); an owner who cannot is refused, since a count of only its
-- own sessions would let the fetch run into an open settlement.
CREATE FUNCTION dbo.AntallApneTransaksjoner() RETURNS integer
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT (SELECT rolsuper FROM pg_roles WHERE rolname = current_user)
     AND NOT pg_has_role(current_user, 'pg_read_all_stats', 'USAGE') THEN
    RAISE EXCEPTION 'Kassedatabasens eier kan ikke se andre økter (mangler pg_read_all_stats).';
  END IF;
  RETURN (SELECT count(*)::integer FROM pg_stat_activity a
           WHERE a.datname = current_database() AND a.pid <> pg_backend_pid()
             AND (a.backend_xid IS NOT NULL OR a.state IN ('idle in transaction', 'idle in transaction (aborted)')));
END
$$;
REVOKE ALL ON FUNCTION dbo.AntallApneTransaksjoner() FROM PUBLIC;
