-- The accumulation the synchronisation window runs after a fetch of the tills: the sales of
-- the normal settlements not yet accumulated are summed into the day sums, at most five rounds
-- while any is left (settlements a fetch brings in meanwhile are taken by a later round), and
-- then, when asked, the article statistics are brought up to date. All in the caller's one
-- transaction: a failure leaves nothing behind and the window tries again the next time.
-- Two sessions at once never count a settlement twice (AccumulatePosData marks each before
-- adding its sales; the statistics take the day sums' rows under lock).
CREATE FUNCTION dbo.AkkumulerKassedata(p_MedStatistikk boolean) RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Runder integer := 0;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  WHILE v_Runder < 5 AND EXISTS (SELECT 1 FROM dbo.PosOppgjor
                                  WHERE Pos_Op_Akkumulert IS NULL AND Pos_Op_Type = 'NORMAL'
                                    AND Pos_Op_Tidspunkt >= timestamp '1900-01-01') LOOP
    PERFORM dbo.AccumulatePosData(0);
    v_Runder := v_Runder + 1;
  END LOOP;
  IF p_MedStatistikk THEN
    PERFORM dbo.UpdateVarestatistikk();
  END IF;
  RETURN v_Runder;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'AkkumulerKassedata(boolean)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
