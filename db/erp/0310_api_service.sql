-- The REST API service (ostrel-api): the role its database login is given, the check of the
-- calling user's membership, and the articles marked for deletion through it.

DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'r_OstrelApiService') THEN
    BEGIN
      CREATE ROLE "r_OstrelApiService" NOLOGIN;
    EXCEPTION WHEN duplicate_object OR unique_violation THEN
      NULL; -- another database of the cluster created it at the same moment
    END;
  END IF;
END
$$;

GRANT USAGE ON SCHEMA dbo TO "r_OstrelApiService";
-- The service resolves a ticket to its user; nobody else may.
GRANT EXECUTE ON FUNCTION dbo.SjekkLoginTicket(text) TO "r_OstrelApiService";
-- Users ask for and delete their own tickets. The role's name is mixed case, so it is quoted.
GRANT EXECUTE ON FUNCTION dbo.LagNyLoginTicket(), dbo.SlettLoginTicket(text) TO "r_OstrelUser";

-- True when the current user may use the programs: a member of r_OstrelUser, or superuser.
CREATE FUNCTION dbo.ApiErOstrelBruker() RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = current_user AND rolsuper)
      OR EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = 'r_OstrelUser'
                  AND pg_has_role(current_user, r.oid, 'MEMBER'))
$$;
GRANT EXECUTE ON FUNCTION dbo.ApiErOstrelBruker() TO PUBLIC;

-- Articles marked for deletion: the article window marks one before it deletes it, and the
-- marks not yet carried out are the candidates a nightly clean-up reads.
CREATE TABLE dbo.ApiVareSlettemerke (
  Avs_ID bigserial PRIMARY KEY,
  Avs_Va_ID citext NOT NULL,
  Avs_Bruker citext,
  Avs_Opprettet timestamp NOT NULL DEFAULT localtimestamp,
  Avs_Slettet timestamp,
  Avs_Prioritet integer,
  Avs_Melding citext
);
CREATE INDEX ApiVareSlettemerke_Apne ON dbo.ApiVareSlettemerke (Avs_Va_ID) WHERE Avs_Slettet IS NULL;
GRANT SELECT, INSERT, UPDATE, DELETE ON dbo.ApiVareSlettemerke
  TO "r_OstrelUser", "r_OstrelAdministrator";
GRANT USAGE, SELECT ON SEQUENCE dbo.ApiVareSlettemerke_Avs_ID_seq TO "r_OstrelUser", "r_OstrelAdministrator";
