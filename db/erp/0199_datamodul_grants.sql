-- Privileges of the system's roles on what the files before this one created; objects of
-- later files are covered by the default privileges below.
GRANT USAGE ON SCHEMA dbo TO "r_OstrelUser", "r_OstrelAdministrator", "r_OstrelPersonalController";

GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA dbo
  TO "r_OstrelUser", "r_OstrelAdministrator", "r_OstrelPersonalController";
GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA dbo
  TO "r_OstrelUser", "r_OstrelAdministrator", "r_OstrelPersonalController";
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA dbo
  TO "r_OstrelUser", "r_OstrelAdministrator", "r_OstrelPersonalController";

-- Who may work from where, role rights and the stored queries with their grants are the
-- administrators' to change; everybody reads them.
REVOKE INSERT, UPDATE, DELETE ON ClientAccessList, SysUserTilgang, sporringer, sysusersporringer
  FROM "r_OstrelUser", "r_OstrelPersonalController";
-- The passwords and keys of outside services: administrators only.
REVOKE ALL ON InnstillingerHemmelig FROM PUBLIC, "r_OstrelUser", "r_OstrelPersonalController";

ALTER DEFAULT PRIVILEGES IN SCHEMA dbo
  GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES
  TO "r_OstrelUser", "r_OstrelAdministrator", "r_OstrelPersonalController";
ALTER DEFAULT PRIVILEGES IN SCHEMA dbo
  GRANT USAGE, SELECT, UPDATE ON SEQUENCES
  TO "r_OstrelUser", "r_OstrelAdministrator", "r_OstrelPersonalController";
