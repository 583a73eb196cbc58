-- What the store sales report reads beside the till tables: a department's cost per day
-- (subtracted once from its contribution for a period) and the credit sale's payment form.
ALTER TABLE Internkunde ADD COLUMN IF NOT EXISTS Ik_KostnadPrDag numeric;
-- A department's costs are the administrators' to set.
INSERT INTO dbo.DbKolonneUnntak (Dbk_Objekt, Dbk_Rettighet, Dbk_Kolonne, Dbk_Art) VALUES
  ('Internkunde', 'INSERT', 'Ik_KostnadPrDag', 'beløp'), ('Internkunde', 'UPDATE', 'Ik_KostnadPrDag', 'beløp')
ON CONFLICT DO NOTHING;

INSERT INTO PosBetalingform (Pos_Bf_Id, Pos_Bf_Navn, Pos_Bf_Paavirkersalg) VALUES (6, 'Kreditt', 1)
ON CONFLICT (Pos_Bf_Id) DO NOTHING;

-- The store sales of a period per department: settlements of type NORMAL whose time lies in
-- [p_Fra, p_Til), their receipts of status 0 and their lines not deleted. Turnover with and
-- without VAT after the line's discount in percent, DB = turnover without VAT - cost, the paid
-- amounts of the settlements (cash, card, foreign cash, reserve and rounding; credit apart)
-- and the result = DB - the department's cost per day, once for the period. Departments by
-- their number.
CREATE FUNCTION dbo.ButikksalgRapport(p_Fra timestamp, p_Til timestamp)
RETURNS TABLE (Ik_Ku_ID integer, Avd integer, Navn text, OmsInklMva numeric, OmsEksMva numeric, OmsEksKreditt numeric,
               KredittOms numeric, DB numeric, DG numeric, Resultat numeric)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH oppgjor AS (
    SELECT op.Pos_Op_Id, op.Pos_Op_Ik_Ku_ID, op.Pos_Op_KasseNr
      FROM PosOppgjor op
     WHERE op.Pos_Op_Type = 'NORMAL' AND op.Pos_Op_Tidspunkt >= p_Fra AND op.Pos_Op_Tidspunkt < p_Til
  ),
  linjer AS (
    SELECT op.Pos_Op_Ik_Ku_ID AS Ku,
           sum(l.Pos_Ol_Antall * l.Pos_Ol_Salgspris * (100 - l.Pos_Ol_Rabatt) / 100) AS Inkl,
           sum(l.Pos_Ol_Antall * l.Pos_Ol_Salgspris / (1 + l.Pos_Ol_Mvasats / 100) * (100 - l.Pos_Ol_Rabatt) / 100) AS Eks,
           sum(l.Pos_Ol_Antall * coalesce(l.Pos_Ol_Kostpris, 0)) AS Kost
      FROM oppgjor op
      JOIN Posordre o ON o.Pos_Or_Op_Id = op.Pos_Op_Id AND o.Pos_Or_Ik_Ku_Id = op.Pos_Op_Ik_Ku_ID
                     AND o.Pos_Or_KasseNr = op.Pos_Op_KasseNr AND o.Pos_Or_Status = 0
      JOIN PosOrdrelinje l ON l.Pos_Ol_Pos_Id = o.Pos_Id AND l.Pos_Ol_Slettet = 0
     GROUP BY 1
  ),
  betalt AS (
    SELECT op.Pos_Op_Ik_Ku_ID AS Ku,
           sum(CASE WHEN b.Pos_Ob_Bf_Id IN (1, 2, 5, 8, 100) THEN b.Pos_Ob_Belop ELSE 0 END) AS Oms,
           sum(CASE WHEN b.Pos_Ob_Bf_Id = 6 THEN b.Pos_Ob_Belop ELSE 0 END) AS Kreditt
      FROM oppgjor op
      JOIN PosOppgjorBetaling b ON b.Pos_Ob_Op_Id = op.Pos_Op_Id AND b.Pos_Ob_Op_Ik_Ku_ID = op.Pos_Op_Ik_Ku_ID
                               AND b.Pos_Ob_Op_KasseNr = op.Pos_Op_KasseNr
     GROUP BY 1
  )
  SELECT ik.Ik_Ku_ID, ik.Ik_Avdelingsnummer,
         coalesce(nullif(trim(ik.Ik_Butikknavn), ''), trim(k.Ku_Adresse1))::text,
         round(coalesce(l.Inkl, 0), 2), round(coalesce(l.Eks, 0), 2), round(coalesce(b.Oms, 0), 2), round(coalesce(b.Kreditt, 0), 2),
         round(coalesce(l.Eks, 0) - coalesce(l.Kost, 0), 2),
         round((coalesce(l.Eks, 0) - coalesce(l.Kost, 0)) * 100 / CASE WHEN coalesce(l.Eks, 0) = 0 THEN 1 ELSE l.Eks END, 2),
         round(coalesce(l.Eks, 0) - coalesce(l.Kost, 0) - coalesce(ik.Ik_KostnadPrDag, 0), 2)
    FROM Internkunde ik
    JOIN Kunde k ON k.Ku_ID = ik.Ik_Ku_ID
    LEFT JOIN linjer l ON l.Ku = ik.Ik_Ku_ID
    LEFT JOIN betalt b ON b.Ku = ik.Ik_Ku_ID
   WHERE l.Ku IS NOT NULL OR b.Ku IS NOT NULL
   ORDER BY ik.Ik_Avdelingsnummer, ik.Ik_Ku_ID
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'ButikksalgRapport(timestamp without time zone,timestamp without time zone)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
