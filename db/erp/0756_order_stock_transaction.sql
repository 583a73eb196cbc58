-- Effectuation and un-effectuation move stock under a stock transaction of the order, so the
-- stock history names the order that moved it.
CREATE OR REPLACE FUNCTION dbo.OrdreLagerbevegelse(p_Or_Id integer, p_Fortegn integer) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Lager integer := dbo.OrdreLager(p_Or_Id);
BEGIN
  IF v_Lager IS NULL OR NOT EXISTS (SELECT 1 FROM Ordrelinje l JOIN Vare v ON v.Va_ID = l.Ol_Va_ID
                                     WHERE l.Ol_Or_ID = p_Or_Id AND l.Ol_Levert <> 0) THEN
    RETURN;
  END IF;
  PERFORM dbo.StartBeholdningstransaksjon(1, p_Or_Id::text, NULL);
  -- Invoice-fee lines carry no stock.
  INSERT INTO Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall)
  SELECT v.Va_ID, v_Lager, p_Fortegn * sum(l.Ol_Levert)
    FROM Ordrelinje l
    JOIN Vare v ON v.Va_ID = l.Ol_Va_ID
   WHERE l.Ol_Or_ID = p_Or_Id AND l.Ol_Levert <> 0
     AND v.Va_ID NOT IN (SELECT g FROM Innstillinger i,
                           unnest(ARRAY[i.In_Fakturagebyr_Va_ID, i.In_EFakturagebyr_Va_ID]) g WHERE g IS NOT NULL)
   GROUP BY v.Va_ID
   ORDER BY v.Va_ID
  ON CONFLICT (Bh_Va_Id, Bh_Ik_Ku_Id) DO UPDATE SET Bh_Antall = Beholdning.Bh_Antall + EXCLUDED.Bh_Antall;
  PERFORM dbo.AvsluttBeholdningstransaksjon();
END
$$;
