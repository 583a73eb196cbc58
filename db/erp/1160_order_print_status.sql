-- The status bit a printed picking list or packing slip gives its orders. The print dialog
-- hands over the orders the job printed; each one gets the bit once, whoever prints it at the
-- same time: the rows are locked in key order (two runs over the same orders never deadlock)
-- and the guard is read again on the locked row.
--   OPL picking list: +1 on orders with status 0;
--   OPE external-warehouse picking list: +1 on direct orders (type 3) of internal customers
--       (customer type 0) with status 0;
--   OPS packing slip: +2 on effectuated orders without bit 2 (offers never get it).
-- Returns the orders that got the bit.
CREATE FUNCTION dbo.MarkOrdersPrinted(p_Or_Ids integer[], p_Fot_ID text) RETURNS SETOF integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF p_Fot_ID IS NULL OR upper(p_Fot_ID) NOT IN ('OPL', 'OPE', 'OPS') THEN
    RAISE EXCEPTION USING ERRCODE = '22023',
      MESSAGE = format('Utskrift av typen %s gir ingen ordrestatus', coalesce(p_Fot_ID, ''));
  END IF;
  PERFORM 1 FROM Ordre o WHERE o.Or_ID = ANY(p_Or_Ids) ORDER BY o.Or_ID FOR UPDATE;
  IF upper(p_Fot_ID) = 'OPS' THEN
    RETURN QUERY
      UPDATE Ordre o SET Or_Status = o.Or_Status + 2
       WHERE o.Or_ID = ANY(p_Or_Ids) AND (o.Or_Status & 2) = 0 AND o.Or_Status >= 4 AND (o.Or_Status & 64) = 0
      RETURNING o.Or_ID;
  ELSE
    RETURN QUERY
      UPDATE Ordre o SET Or_Status = o.Or_Status + 1
       WHERE o.Or_ID = ANY(p_Or_Ids) AND o.Or_Status = 0
         AND (upper(p_Fot_ID) = 'OPL'
              OR (o.Or_Ordretype = 3
                  AND EXISTS (SELECT 1 FROM Kunde k WHERE k.Ku_ID = o.Or_Ku_ID AND k.Ku_Type = 0)))
      RETURNING o.Or_ID;
  END IF;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'MarkOrdersPrinted(integer[],text)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
