-- Roles of the ERP database. Roles belong to the whole cluster, so each one is created only
-- when missing and several ERP databases can share one cluster. None of them can log in:
-- logins are made members of them.
DO $$
DECLARE
  r text;
BEGIN
  FOREACH r IN ARRAY ARRAY['r_OstrelUser', 'r_OstrelAdministrator', 'r_OstrelPersonalController'] LOOP
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = r) THEN
      BEGIN
        EXECUTE format('CREATE ROLE %I NOLOGIN', r);
      EXCEPTION WHEN duplicate_object OR unique_violation THEN
        NULL; -- another database of the cluster created it at the same moment
      END;
    END IF;
  END LOOP;
END
$$;
