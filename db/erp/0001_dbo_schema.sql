-- Schema dbo holds every object of the ERP database and comes first on the search path,
-- so dbo.GetCurrentUser() and GetCurrentUser() both resolve.
CREATE SCHEMA IF NOT EXISTS dbo;

-- Text compares without regard to case, as users expect of names and codes.
CREATE EXTENSION IF NOT EXISTS citext WITH SCHEMA public;

DO $$
BEGIN
  EXECUTE format('ALTER DATABASE %I SET search_path = dbo, public', current_database());
END
$$;

SET search_path = dbo, public;
