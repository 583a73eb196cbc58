-- The REST API service checks a ticket by its SHA-256 hash, so that the ticket itself never
-- travels to the database in the service's statements (nor into a server log that records
-- them). The service takes the role r_OstrelApiService for the check.
CREATE FUNCTION dbo.SjekkLoginTicketHash(Alt_TokenHash bytea) RETURNS citext
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
    SELECT t.Alt_Bruker FROM dbo.LoginTicket t
     WHERE t.Alt_TokenHash = SjekkLoginTicketHash.Alt_TokenHash
       AND t.Alt_Utloper >= localtimestamp;
$$;

DROP FUNCTION dbo.SjekkLoginTicket(text);
DELETE FROM dbo.DbRettighet WHERE Dbr_Objekt = 'SjekkLoginTicket(text)';
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('SjekkLoginTicketHash(bytea)', 'r_OstrelApiService', '{EXECUTE}');
