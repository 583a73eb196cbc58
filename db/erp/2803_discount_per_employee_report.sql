-- Turnover and discount per employee of the receipts of status 0 whose time lies in
-- [p_Fra, p_Til), lines not deleted: turnover before discount = Σ price × quantity, discount =
-- Σ price × quantity × discount percent / 100, share = discount × 100 / turnover (1 as the
-- divisor when there is no turnover). By the employee's name.
CREATE FUNCTION dbo.RabattPrAnsatt(p_Fra timestamp, p_Til timestamp)
RETURNS TABLE (Ansatt text, Navn text, Omsetning numeric, Rabatt numeric, AndelRabatt numeric)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH ansatt AS (
    SELECT o.Pos_Or_Ika_Id::text AS Ansatt,
           sum(l.Pos_Ol_Salgspris * l.Pos_Ol_Antall) AS Oms,
           sum(l.Pos_Ol_Salgspris * l.Pos_Ol_Antall * l.Pos_Ol_Rabatt / 100.0) AS Rab
      FROM Posordre o
      JOIN PosOrdrelinje l ON l.Pos_Ol_Pos_Id = o.Pos_Id AND l.Pos_Ol_Slettet = 0
     WHERE o.Pos_Or_Status = 0 AND o.Pos_Or_Tidspunkt >= p_Fra AND o.Pos_Or_Tidspunkt < p_Til
     GROUP BY 1
  )
  SELECT a.Ansatt, coalesce(trim(e.Ika_Navn), '')::text, round(a.Oms, 2), round(a.Rab, 2),
         round(a.Rab * 100 / CASE WHEN a.Oms = 0 THEN 1 ELSE a.Oms END, 2)
    FROM ansatt a
    LEFT JOIN InternkundeAnsatt e ON e.Ika_ID::text = a.Ansatt
   ORDER BY 2, 1
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'RabattPrAnsatt(timestamp without time zone,timestamp without time zone)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
