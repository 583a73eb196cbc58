-- A purchase order printed with a PDF copy (for the archive or the supplier's mail) counts as
-- sent: it gets the sent date when it has none and status 1 ("I bestilling") while it is
-- still being registered, and when it leaves status 0 its lines follow as a save from 0 to 1
-- makes them (every line neither in status 1 nor cancelled). The order's row is locked
-- first, so two sessions printing the same order at once turn its lines once; a sent order
-- keeps its date and status.
CREATE FUNCTION dbo.BestillingMerkSendt(p_Be_ID integer) RETURNS smallint
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Status smallint;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT coalesce(b.Be_Status, 0) INTO v_Status FROM Bestilling b WHERE b.Be_ID = p_Be_ID FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING MESSAGE = format('Finner ikke bestilling nummer %s', p_Be_ID);
  END IF;
  UPDATE Bestilling b
     SET Be_Dato = localtimestamp, Be_UpdDato = localtimestamp, Be_UpdBruker = dbo.GetCurrentUser()
   WHERE b.Be_ID = p_Be_ID AND b.Be_Dato IS NULL;
  -- The status and the lines as a save from 0 to 1 sets them.
  IF v_Status = 0 THEN
    PERFORM dbo.BestillingSettStatus(p_Be_ID, 0, 1);
    RETURN 1;
  END IF;
  RETURN v_Status;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'BestillingMerkSendt(integer)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
