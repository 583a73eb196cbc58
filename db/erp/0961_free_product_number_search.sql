-- The next free product number of a length is looked for among the numbers in use: the first
-- free one is the start itself or the number after one in use, so the search reads the
-- products once, however many digits the numbers have (a walk through every number of nine
-- digits never ended).
CREATE OR REPLACE FUNCTION sp_GetNextProductNumber(Start integer, Length integer) RETURNS TABLE (P_Id text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_Fra numeric := GREATEST(COALESCE(Start, 0), 1);
  v_Til numeric := 10::numeric ^ LEAST(Length, 15) - 1;
  v_Nr numeric;
BEGIN
  IF COALESCE(Length, 0) > 0 THEN
    SELECT min(c.Nr) INTO v_Nr
      FROM (SELECT v_Fra AS Nr
            UNION ALL
            SELECT p.P_Id::text::numeric + 1 FROM Produkt p
             WHERE length(p.P_Id) = Length AND p.P_Id ~ '^[0-9]+$') c
     WHERE c.Nr BETWEEN v_Fra AND v_Til
       AND NOT EXISTS (SELECT 1 FROM Produkt p WHERE p.P_Id = lpad(c.Nr::text, Length, '0'));
    IF v_Nr IS NULL THEN
      RAISE EXCEPTION 'Det finnes ingen ledige produktnummer med % siffer', Length;
    END IF;
    RETURN QUERY SELECT lpad(v_Nr::text, Length, '0');
  ELSE
    RETURN QUERY SELECT (GREATEST(COALESCE(max(Produkt.P_Id::text::bigint), 0), COALESCE(Start, 0)) + 1)::text
                   FROM Produkt WHERE Produkt.P_Id ~ '^[0-9]{1,15}$';
  END IF;
END
$$;
