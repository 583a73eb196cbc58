-- A transfer of payments alone records its files as a transfer of invoices does, so that its
-- files can be uploaded: the accounting FTP ticket is handed out only after files were
-- recorded. Only a call that marks at least one batch records anything.
CREATE FUNCTION dbo.RegnskapMarkerInnbetalinger(p_Ib_Ids integer[], p_Format text, p_Filnavn text) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  v_Antall := dbo.RegnskapMarkerInnbetalinger(p_Ib_Ids);
  IF v_Antall > 0 THEN
    INSERT INTO Regnskapsfil (Rf_Bruker, Rf_Format, Rf_Filnavn, Rf_Antall)
    VALUES (GetCurrentUser(), p_Format, p_Filnavn, 0);
  END IF;
  RETURN v_Antall;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'RegnskapMarkerInnbetalinger(integer[],text,text)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
