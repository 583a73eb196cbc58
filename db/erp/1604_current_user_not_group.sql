-- History, tickets and the checks of the functions name a person, never one of the roles that
-- group the users: a session that sets its role to such a group is its login.

-- The roles that group the users of the programs and the service.
CREATE FUNCTION dbo.ErGrupperolle(p_Rolle text) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT lower(p_Rolle) = ANY (ARRAY['r_ostreluser', 'r_ostrelpersonalcontroller', 'r_ostreladministrator',
                                     'r_ostrelapiservice'])
$$;

-- The role the session has set (the programs and the service set the user's), else, and when
-- that role is a group, its login.
CREATE OR REPLACE FUNCTION dbo.GetCurrentUser() RETURNS citext
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN r IN ('none', '') OR dbo.ErGrupperolle(r) THEN session_user::text ELSE r END::citext
    FROM coalesce(current_setting('role', true), 'none') r
$$;

-- The user a ticket is made for is the same.
CREATE OR REPLACE FUNCTION dbo.LoginTicketBruker() RETURNS citext
LANGUAGE sql STABLE AS $$
  SELECT dbo.GetCurrentUser()
$$;

-- As before, and a group itself is no user.
CREATE OR REPLACE FUNCTION dbo.KrevOstrelBruker() RETURNS void
LANGUAGE plpgsql STABLE SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Bruker text := dbo.GetCurrentUser();
BEGIN
  IF dbo.ErGrupperolle(v_Bruker)
     OR (NOT EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = v_Bruker AND r.rolsuper)
         AND NOT EXISTS (SELECT 1 FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) g
                          WHERE to_regrole(quote_ident(g)) IS NOT NULL AND to_regrole(quote_ident(v_Bruker)) IS NOT NULL
                            AND pg_has_role(v_Bruker, g, 'MEMBER'))) THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'Du har ikke tilgang til dette';
  END IF;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'ErGrupperolle(text)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator', 'r_OstrelApiService']) r;
