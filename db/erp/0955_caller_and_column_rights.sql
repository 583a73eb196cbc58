-- Who is calling, also inside functions that run as their owner; and rights on some columns
-- of a table only.

-- The user the session works as: the role it has set (the programs and the REST service set
-- the user's role), else its login. Unlike current_user this stays the caller inside a
-- SECURITY DEFINER function or trigger, so rows written there name the user who made the
-- change and not the owner of the schema.
CREATE OR REPLACE FUNCTION dbo.GetCurrentUser() RETURNS citext
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN coalesce(current_setting('role', true), 'none') IN ('none', '')
              THEN session_user::text ELSE current_setting('role', true) END::citext
$$;

-- Refuses a caller that is no user of the programs. For functions that run as their owner:
-- their EXECUTE right keeps others out, this keeps them out where a role was set on top.
CREATE FUNCTION dbo.KrevOstrelBruker() RETURNS void
LANGUAGE plpgsql STABLE SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Bruker text := dbo.GetCurrentUser();
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = v_Bruker AND r.rolsuper)
     AND NOT EXISTS (SELECT 1 FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) g
                      WHERE to_regrole(quote_ident(g)) IS NOT NULL AND to_regrole(quote_ident(v_Bruker)) IS NOT NULL
                        AND pg_has_role(v_Bruker, g, 'MEMBER')) THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'Du har ikke tilgang til dette';
  END IF;
END
$$;

-- Whether the statement is written by the database itself: a function or trigger that runs
-- as the owner of the schema, or a superuser's own session. Guards on tables let these by;
-- the guards run as the writer, so every user may ask.
CREATE FUNCTION dbo.SkrevetAvSystemet() RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT current_user = (SELECT pg_get_userbyid(n.nspowner) FROM pg_namespace n WHERE n.nspname = 'dbo')
      OR EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = current_user AND r.rolsuper)
$$;

-- For history and log tables: a new row names the user who wrote it and when, whatever the
-- writer sent. The trigger's arguments name the user column and the time column.
CREATE FUNCTION dbo.SkrevetAvNy() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  NEW := jsonb_populate_record(NEW, jsonb_build_object(TG_ARGV[0], dbo.GetCurrentUser(), TG_ARGV[1], localtimestamp));
  RETURN NEW;
END
$$;

-- A table right that covers every column but the named ones, for every role that holds it
-- (for example UPDATE of an order but not of its status). The declaration row of the right in
-- DbRettighet stays as it is; these rows turn it into a grant on the other columns, so a
-- column added later is covered too.
CREATE TABLE dbo.DbKolonneUnntak (
  Dbk_Objekt citext NOT NULL,
  Dbk_Rettighet text NOT NULL CHECK (Dbk_Rettighet IN ('SELECT', 'INSERT', 'UPDATE')),
  Dbk_Kolonne citext NOT NULL,
  PRIMARY KEY (Dbk_Objekt, Dbk_Rettighet, Dbk_Kolonne)
);

-- The columns a right with exceptions is granted on.
CREATE VIEW dbo.vDbKolonneRettighet AS
  SELECT u.Objekt_Oid, u.Rettighet, a.attname AS Kolonne, a.attnum AS Nummer
    FROM (SELECT dbo.DbRettighetOid(k.Dbk_Objekt) AS Objekt_Oid, k.Dbk_Rettighet AS Rettighet,
                 array_agg(k.Dbk_Kolonne) AS Unntak
            FROM dbo.DbKolonneUnntak k
           GROUP BY 1, 2) u
    JOIN pg_attribute a ON a.attrelid = u.Objekt_Oid AND a.attnum > 0 AND NOT a.attisdropped
   WHERE a.attname::citext <> ALL (u.Unntak);

-- As before, with the rights that have exceptions granted on their columns.
CREATE OR REPLACE FUNCTION dbo.SettDbRettigheter() RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Feil record;
  o record;
  v_Grant text;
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
  SELECT Dbk_Objekt AS Objekt_Sql, Dbk_Kolonne AS Rettighet INTO v_Feil
    FROM dbo.DbKolonneUnntak k
   WHERE NOT EXISTS (SELECT 1 FROM pg_attribute a
                      WHERE a.attrelid = dbo.DbRettighetOid(k.Dbk_Objekt) AND a.attnum > 0 AND NOT a.attisdropped
                        AND a.attname::citext = k.Dbk_Kolonne)
     AND dbo.DbRettighetOid(k.Dbk_Objekt) IS NOT NULL
   LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'Kolonnen % finnes ikke i %', v_Feil.Rettighet, v_Feil.Objekt_Sql;
  END IF;

  FOR o IN
    WITH k AS MATERIALIZED (
      SELECT Objekt_Oid, Rettighet, string_agg(quote_ident(Kolonne), ', ' ORDER BY Nummer) AS Kolonner
        FROM dbo.vDbKolonneRettighet
       GROUP BY Objekt_Oid, Rettighet),
    r AS MATERIALIZED (
      SELECT v.Objekt_Oid, v.Dbr_Rolle,
             string_agg(v.Rettighet || coalesce(' (' || k.Kolonner || ')', ''), ', ') AS Rettigheter
        FROM dbo.vDbRettighet v
        LEFT JOIN k ON k.Objekt_Oid = v.Objekt_Oid AND k.Rettighet = v.Rettighet
       GROUP BY v.Objekt_Oid, v.Dbr_Rolle)
    SELECT b.Objekt_Art, b.Objekt_Sql,
           array_remove(array_agg(CASE WHEN r.Dbr_Rolle IS NOT NULL THEN
                          format('GRANT %s ON %s %s TO %s', r.Rettigheter, b.Objekt_Art, b.Objekt_Sql,
                                 CASE WHEN r.Dbr_Rolle = 'PUBLIC' THEN 'PUBLIC' ELSE quote_ident(r.Dbr_Rolle) END)
                        END), NULL) AS Grants
      FROM dbo.DbRettighetObjekter() b
      LEFT JOIN r ON r.Objekt_Oid = b.Objekt_Oid
     GROUP BY b.Objekt_Oid, b.Objekt_Art, b.Objekt_Sql
  LOOP
    -- Takes the column rights too.
    EXECUTE format('REVOKE ALL ON %s %s FROM PUBLIC, %I, %I, %I, %I', o.Objekt_Art, o.Objekt_Sql,
                   'r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator', 'r_OstrelApiService');
    FOREACH v_Grant IN ARRAY o.Grants LOOP
      EXECUTE v_Grant;
    END LOOP;
  END LOOP;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('DbKolonneUnntak', 'r_OstrelAdministrator', '{}'),
  ('vDbKolonneRettighet', 'r_OstrelAdministrator', '{}'),
  ('KrevOstrelBruker()', 'r_OstrelAdministrator', '{}'),
  ('SkrevetAvNy()', 'r_OstrelAdministrator', '{}');
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'SkrevetAvSystemet()', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
