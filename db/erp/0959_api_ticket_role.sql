-- A ticket of a user whose role has been dropped since it was issued names nobody: the REST
-- service refuses it as any unknown ticket instead of failing to act as a missing role.
CREATE OR REPLACE FUNCTION dbo.SjekkLoginTicketHash(Alt_TokenHash bytea) RETURNS citext
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
    SELECT t.Alt_Bruker FROM dbo.LoginTicket t
     WHERE t.Alt_TokenHash = SjekkLoginTicketHash.Alt_TokenHash
       AND t.Alt_Utloper >= localtimestamp
       AND EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = t.Alt_Bruker::text);
$$;
