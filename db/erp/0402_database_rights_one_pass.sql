-- The rights pass resolves the declaration once. It used to resolve it again for every object
-- of dbo (the view joins every declaration row to every object), which grew with the square of
-- the schema and took seconds after every schema file. It does the same grants as before.
--
-- Numbered to follow 0400 so that a new database runs every later file with this version; a
-- database made before it gets it at its next upgrade.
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

  FOR o IN
    WITH r AS MATERIALIZED (
      SELECT Objekt_Oid, Dbr_Rolle, string_agg(Rettighet, ', ') AS Rettigheter
        FROM dbo.vDbRettighet
       GROUP BY Objekt_Oid, Dbr_Rolle)
    SELECT b.Objekt_Art, b.Objekt_Sql,
           array_remove(array_agg(CASE WHEN r.Dbr_Rolle IS NOT NULL THEN
                          format('GRANT %s ON %s %s TO %s', r.Rettigheter, b.Objekt_Art, b.Objekt_Sql,
                                 CASE WHEN r.Dbr_Rolle = 'PUBLIC' THEN 'PUBLIC' ELSE quote_ident(r.Dbr_Rolle) END)
                        END), NULL) AS Grants
      FROM dbo.DbRettighetObjekter() b
      LEFT JOIN r ON r.Objekt_Oid = b.Objekt_Oid
     GROUP BY b.Objekt_Oid, b.Objekt_Art, b.Objekt_Sql
  LOOP
    EXECUTE format('REVOKE ALL ON %s %s FROM PUBLIC, %I, %I, %I, %I', o.Objekt_Art, o.Objekt_Sql,
                   'r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator', 'r_OstrelApiService');
    FOREACH v_Grant IN ARRAY o.Grants LOOP
      EXECUTE v_Grant;
    END LOOP;
  END LOOP;
END
$$;
