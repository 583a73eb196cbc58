-- Administration: logins, database users and roles are PostgreSQL roles, managed through
-- the functions below; the logged-in users; the columns the first-run setup and the
-- employee defaults write; the settings that give the update server, the intranet page and
-- the maker's web address.
--
-- A login is a LOGIN role. It is a user of this database while it holds CONNECT on the
-- database by a grant of its own or is a member of one of the database's roles (NOLOGIN
-- roles that may use schema dbo). Changing roles needs CREATEROLE: the functions that do it
-- run as their owner (the login that ran ostreldb) and first check that the caller is an
-- administrator of this database.

-- ---------------------------------------------------------------- columns
ALTER TABLE Ansatt
  ADD COLUMN IF NOT EXISTS An_Forslag_KundeType smallint NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS An_Forslag_OrdreType integer NOT NULL DEFAULT 0;

ALTER TABLE Standardverdi
  ADD COLUMN IF NOT EXISTS Sv_La_Id citext,
  ADD COLUMN IF NOT EXISTS Sv_Spr_Id citext,
  ADD COLUMN IF NOT EXISTS Sv_Pro_ID integer,
  ADD COLUMN IF NOT EXISTS Sv_Vu_ID citext,
  ADD COLUMN IF NOT EXISTS Sv_Pi_ID integer,
  ADD COLUMN IF NOT EXISTS Sv_Kg_Id integer,
  ADD COLUMN IF NOT EXISTS Sv_Lb_ID integer,
  ADD COLUMN IF NOT EXISTS Sv_Bb_ID integer,
  ADD COLUMN IF NOT EXISTS Sv_Eier_Ik_ID integer,
  ADD COLUMN IF NOT EXISTS Sv_Fra_Ik_ID integer,
  ADD COLUMN IF NOT EXISTS Sv_Til_Ik_ID integer;

ALTER TABLE Kunde ADD COLUMN IF NOT EXISTS Ku_OrgNr citext;

ALTER TABLE Internkunde
  ADD COLUMN IF NOT EXISTS Ik_Kassebong1 citext,
  ADD COLUMN IF NOT EXISTS Ik_Kassebong2 citext,
  ADD COLUMN IF NOT EXISTS Ik_Kassebong3 citext,
  ADD COLUMN IF NOT EXISTS Ik_Kontonummer citext;

ALTER TABLE Innstillinger
  ADD COLUMN IF NOT EXISTS In_OppdateringUrl citext,
  ADD COLUMN IF NOT EXISTS In_IntranettUrl citext,
  ADD COLUMN IF NOT EXISTS In_ProdusentUrl citext;

-- ---------------------------------------------------------------- who may administer
-- Superuser, member of r_OstrelAdministrator, or member of the database's owner.
CREATE FUNCTION dbo.ErAdministrator(p_Bruker text) RETURNS boolean
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_Bruker AND rolsuper)
      OR (EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_Bruker)
          AND (pg_has_role(p_Bruker, 'r_OstrelAdministrator', 'MEMBER')
               OR pg_has_role(p_Bruker, (SELECT datdba FROM pg_database WHERE datname = current_database()), 'MEMBER')))
$$;

-- The caller (the impersonated user when the session has set a role); raises unless it is
-- an administrator.
CREATE FUNCTION dbo.KrevAdministrator() RETURNS text
LANGUAGE plpgsql STABLE SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Bruker text := dbo.LoginTicketBruker();
BEGIN
  IF NOT dbo.ErAdministrator(v_Bruker) THEN
    RAISE EXCEPTION 'Bare administratorer kan endre brukere, roller og innlogginger.';
  END IF;
  RETURN v_Bruker;
END
$$;

-- ---------------------------------------------------------------- what the lists show
-- Roles of this database: roles that cannot log in and may use schema dbo.
CREATE VIEW dbo.vDatabaseRoller AS
SELECT r.oid AS Rolle_Oid, r.rolname::citext AS name
  FROM pg_roles r
 WHERE NOT r.rolcanlogin AND NOT r.rolsuper AND r.rolname !~ '^pg_'
   AND has_schema_privilege(r.oid, 'dbo', 'USAGE');

-- Every login of the server.
CREATE VIEW dbo.vLogins AS
SELECT r.oid AS Login_Oid, r.rolname::citext AS name, r.rolsuper AS ErSuperbruker
  FROM pg_roles r
 WHERE r.rolcanlogin;

-- Users of this database: logins with a CONNECT grant of their own or a database role.
CREATE VIEW dbo.vDatabaseBrukere AS
SELECT l.Login_Oid AS Bruker_Oid, l.name
  FROM dbo.vLogins l
 WHERE EXISTS (SELECT 1 FROM pg_database d, aclexplode(d.datacl) a
                WHERE d.datname = current_database() AND a.grantee = l.Login_Oid AND a.privilege_type = 'CONNECT')
    OR EXISTS (SELECT 1 FROM pg_auth_members m JOIN dbo.vDatabaseRoller dr ON dr.Rolle_Oid = m.roleid
                WHERE m.member = l.Login_Oid);

-- Direct memberships of users in database roles.
CREATE VIEW dbo.vRollemedlemmer AS
SELECT dr.name AS Rolle, db.name AS Bruker
  FROM pg_auth_members m
  JOIN dbo.vDatabaseRoller dr ON dr.Rolle_Oid = m.roleid
  JOIN dbo.vDatabaseBrukere db ON db.Bruker_Oid = m.member;

-- ---------------------------------------------------------------- changing them
CREATE FUNCTION dbo.KontrollerLoginNavn(p_Navn text) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_Navn IS NULL OR btrim(p_Navn) = '' THEN
    RAISE EXCEPTION 'Du må oppgi et brukernavn.';
  END IF;
  IF length(p_Navn) > 63 THEN
    RAISE EXCEPTION 'Brukernavnet kan ikke være lengre enn 63 tegn.';
  END IF;
  IF p_Navn ~ '[[:cntrl:]]' OR lower(p_Navn) LIKE 'pg\_%' THEN
    RAISE EXCEPTION 'Brukernavnet "%" er ikke tillatt.', p_Navn;
  END IF;
END
$$;

-- A login that the functions may change: it exists, can log in and is no superuser.
CREATE FUNCTION dbo.KontrollerEndreLogin(p_Navn text) RETURNS void
LANGUAGE plpgsql STABLE SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_Navn AND rolcanlogin) THEN
    RAISE EXCEPTION 'Finner ikke innloggingen "%".', p_Navn;
  END IF;
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_Navn AND rolsuper) THEN
    RAISE EXCEPTION 'Innloggingen "%" er en superbruker og kan ikke endres her.', p_Navn;
  END IF;
END
$$;

-- Only a SCRAM verifier is accepted as a password, so no password travels or is logged in
-- the clear.
CREATE FUNCTION dbo.KontrollerVerifier(p_Verifier text) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_Verifier IS NULL OR p_Verifier !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$' THEN
    RAISE EXCEPTION 'Passordet må sendes som en SCRAM-verifikator.';
  END IF;
END
$$;

CREATE FUNCTION dbo.GiDatabasetilgang(p_Navn text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevAdministrator();
  PERFORM dbo.KontrollerEndreLogin(p_Navn);
  EXECUTE format('GRANT CONNECT ON DATABASE %I TO %I', current_database(), p_Navn);
  EXECUTE format('GRANT %I TO %I', 'r_OstrelUser', p_Navn);
END
$$;

CREATE FUNCTION dbo.FjernDatabasetilgang(p_Navn text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Rolle text;
BEGIN
  IF dbo.KrevAdministrator() = p_Navn THEN
    RAISE EXCEPTION 'Du kan ikke fjerne din egen tilgang til databasen.';
  END IF;
  PERFORM dbo.KontrollerEndreLogin(p_Navn);
  FOR v_Rolle IN SELECT Rolle FROM dbo.vRollemedlemmer WHERE Bruker = p_Navn LOOP
    EXECUTE format('REVOKE %I FROM %I', v_Rolle, p_Navn);
  END LOOP;
  EXECUTE format('REVOKE CONNECT ON DATABASE %I FROM %I', current_database(), p_Navn);
END
$$;

-- A new login with the password given as a SCRAM verifier, a user of this database and a
-- member of r_OstrelUser; all or nothing.
CREATE FUNCTION dbo.OpprettLogin(p_Navn text, p_Verifier text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevAdministrator();
  PERFORM dbo.KontrollerLoginNavn(p_Navn);
  PERFORM dbo.KontrollerVerifier(p_Verifier);
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_Navn) THEN
    RAISE EXCEPTION 'Det finnes allerede en bruker eller rolle med navnet "%".', p_Navn;
  END IF;
  EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', p_Navn, p_Verifier);
  PERFORM dbo.GiDatabasetilgang(p_Navn);
END
$$;

-- Removes the login's access to this database, then the login itself.
CREATE FUNCTION dbo.SlettLogin(p_Navn text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF dbo.KrevAdministrator() = p_Navn THEN
    RAISE EXCEPTION 'Du kan ikke slette din egen innlogging.';
  END IF;
  PERFORM dbo.FjernDatabasetilgang(p_Navn);
  BEGIN
    EXECUTE format('DROP ROLE %I', p_Navn);
  EXCEPTION WHEN dependent_objects_still_exist THEN
    RAISE EXCEPTION 'Innloggingen "%" eier objekter eller har rettigheter i andre databaser og kan ikke slettes her.', p_Navn;
  END;
END
$$;

CREATE FUNCTION dbo.KontrollerRollemedlem(p_Rolle text, p_Bruker text) RETURNS void
LANGUAGE plpgsql STABLE SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM dbo.vDatabaseRoller WHERE name = p_Rolle::citext AND Rolle_Oid = (SELECT oid FROM pg_roles WHERE rolname = p_Rolle)) THEN
    RAISE EXCEPTION '"%" er ingen rolle i denne databasen.', p_Rolle;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM dbo.vDatabaseBrukere WHERE Bruker_Oid = (SELECT oid FROM pg_roles WHERE rolname = p_Bruker)) THEN
    RAISE EXCEPTION '"%" er ingen bruker i denne databasen.', p_Bruker;
  END IF;
  PERFORM dbo.KontrollerEndreLogin(p_Bruker);
END
$$;

CREATE FUNCTION dbo.LeggTilRollemedlem(p_Rolle text, p_Bruker text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevAdministrator();
  PERFORM dbo.KontrollerRollemedlem(p_Rolle, p_Bruker);
  EXECUTE format('GRANT %I TO %I', p_Rolle, p_Bruker);
END
$$;

CREATE FUNCTION dbo.FjernRollemedlem(p_Rolle text, p_Bruker text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevAdministrator();
  PERFORM dbo.KontrollerRollemedlem(p_Rolle, p_Bruker);
  EXECUTE format('REVOKE %I FROM %I', p_Rolle, p_Bruker);
END
$$;

-- The session's own login gets a new password (a SCRAM verifier). The program has checked
-- the old password with a test login first.
CREATE FUNCTION dbo.EndreEgetPassord(p_Verifier text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = session_user AND rolsuper) THEN
    RAISE EXCEPTION 'Du kan ikke endre passordet til "%" her.', session_user;
  END IF;
  PERFORM dbo.KontrollerVerifier(p_Verifier);
  EXECUTE format('ALTER ROLE %I PASSWORD %L', session_user, p_Verifier);
END
$$;

-- ---------------------------------------------------------------- who is logged in
-- Sessions of the server's clients with their database and state (administrators only: the
-- state of other users' sessions is not shown to everybody).
CREATE FUNCTION dbo.OnlineBrukere() RETURNS TABLE (Login citext, DbNavn citext, Status citext)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevAdministrator();
  RETURN QUERY
    SELECT DISTINCT s.usename::citext, s.datname::citext, s.state::citext
      FROM pg_stat_activity s
     WHERE s.backend_type = 'client backend' AND s.datname IS NOT NULL AND s.datname <> 'postgres'
     ORDER BY 1, 2, 3;
END
$$;

-- Employees whose login has a session on this database now (the type of another user's
-- session is hidden from plain users, its user and database are not).
CREATE FUNCTION dbo.BrukereLoggetInn() RETURNS TABLE (An_Id citext, An_Navn citext)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT DISTINCT a.An_ID, a.An_Navn
    FROM dbo.Ansatt a
   WHERE EXISTS (SELECT 1 FROM pg_stat_activity s
                  WHERE s.datname = current_database() AND s.usename::citext = a.An_Bruker_ID)
$$;

REVOKE ALL ON FUNCTION dbo.ErAdministrator(text), dbo.KrevAdministrator(), dbo.KontrollerLoginNavn(text),
  dbo.KontrollerEndreLogin(text), dbo.KontrollerVerifier(text), dbo.GiDatabasetilgang(text),
  dbo.FjernDatabasetilgang(text), dbo.OpprettLogin(text, text), dbo.SlettLogin(text),
  dbo.KontrollerRollemedlem(text, text), dbo.LeggTilRollemedlem(text, text), dbo.FjernRollemedlem(text, text),
  dbo.EndreEgetPassord(text), dbo.OnlineBrukere() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.ErAdministrator(text), dbo.KrevAdministrator(), dbo.GiDatabasetilgang(text),
  dbo.FjernDatabasetilgang(text), dbo.OpprettLogin(text, text), dbo.SlettLogin(text),
  dbo.LeggTilRollemedlem(text, text), dbo.FjernRollemedlem(text, text), dbo.OnlineBrukere()
  TO "r_OstrelAdministrator";
GRANT EXECUTE ON FUNCTION dbo.EndreEgetPassord(text), dbo.BrukereLoggetInn()
  TO "r_OstrelUser", "r_OstrelAdministrator", "r_OstrelPersonalController";

-- The user lists read only the server's catalogue; changes go through the functions.
REVOKE INSERT, UPDATE, DELETE ON dbo.vDatabaseRoller, dbo.vLogins, dbo.vDatabaseBrukere, dbo.vRollemedlemmer
  FROM "r_OstrelUser", "r_OstrelAdministrator", "r_OstrelPersonalController";
