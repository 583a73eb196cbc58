-- Login tickets of the REST API service. A ticket is issued for the user of the calling
-- connection (the impersonated user when the session has set a role) and only its SHA-256
-- hash is stored. The functions run as their owner, so users can neither read the table
-- nor write tickets for someone else.
CREATE TABLE dbo.LoginTicket (
    Alt_ID bigserial PRIMARY KEY,
    Alt_TokenHash bytea NOT NULL UNIQUE,
    Alt_Bruker citext NOT NULL,
    Alt_Opprettet timestamp NOT NULL DEFAULT localtimestamp,
    Alt_Utloper timestamp NOT NULL
);
REVOKE ALL ON TABLE dbo.LoginTicket FROM PUBLIC;

CREATE FUNCTION dbo.LoginTicketBruker() RETURNS citext
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN coalesce(current_setting('role', true), 'none') IN ('none', '')
                THEN session_user::text ELSE current_setting('role', true) END::citext
$$;

CREATE FUNCTION dbo.LagNyLoginTicket(OUT Alt_Token text)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
    -- Two random UUIDs: 244 random bits from the server's strong generator.
    Alt_Token := replace(gen_random_uuid()::text, '-', '') || replace(gen_random_uuid()::text, '-', '');
    DELETE FROM dbo.LoginTicket WHERE Alt_Utloper < localtimestamp;
    INSERT INTO dbo.LoginTicket (Alt_TokenHash, Alt_Bruker, Alt_Utloper)
    VALUES (sha256(convert_to(Alt_Token, 'UTF8')), dbo.LoginTicketBruker(), localtimestamp + interval '8 hours');
END
$$;

CREATE FUNCTION dbo.SlettLoginTicket(Alt_Token text) RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
    DELETE FROM dbo.LoginTicket
     WHERE Alt_TokenHash = sha256(convert_to(Alt_Token, 'UTF8'))
       AND Alt_Bruker = dbo.LoginTicketBruker();
$$;

-- For the REST API service: the user a valid ticket was issued for, or null.
CREATE FUNCTION dbo.SjekkLoginTicket(Alt_Token text) RETURNS citext
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
    SELECT Alt_Bruker FROM dbo.LoginTicket
     WHERE Alt_TokenHash = sha256(convert_to(Alt_Token, 'UTF8'))
       AND Alt_Utloper >= localtimestamp;
$$;

REVOKE ALL ON FUNCTION dbo.LagNyLoginTicket(), dbo.SlettLoginTicket(text), dbo.SjekkLoginTicket(text) FROM PUBLIC;
DO $$
BEGIN
    IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'r_ostreluser') THEN
        GRANT EXECUTE ON FUNCTION dbo.LagNyLoginTicket(), dbo.SlettLoginTicket(text) TO r_OstrelUser;
    END IF;
END
$$;
