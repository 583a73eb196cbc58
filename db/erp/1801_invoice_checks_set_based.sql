-- What the orders of an invoicing selection lack for their document is read for all of them in
-- one statement, not by a call per order.

-- For each of the orders that lacks something for its document: what, as "mangler x, y".
CREATE FUNCTION dbo.FakturaManglerOrdrer(p_Or_Ids integer[]) RETURNS TABLE (Or_ID integer, Mangler text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT o.Or_ID, 'mangler ' || string_agg(m.Tekst, ', ' ORDER BY m.Nr)
    FROM Ordre o
    LEFT JOIN Kunde k ON k.Ku_ID = o.Or_Ku_ID
    LEFT JOIN Kunde eier ON eier.Ku_ID = o.Or_Eier_Ik_Ku_ID
    CROSS JOIN LATERAL (SELECT coalesce(o.Or_Fra_Ik_Ku_Id, dbo.OrdreLager(o.Or_ID)) AS Ik_Ku_ID) lager
    LEFT JOIN Kunde fra ON fra.Ku_ID = lager.Ik_Ku_ID
    CROSS JOIN LATERAL (VALUES
      (2, 'betalingsbetingelse', NOT EXISTS (SELECT 1 FROM Betalingsbetingelse b WHERE b.Bb_ID = o.Or_Bb_ID)),
      (5, 'lager', fra.Ku_ID IS NULL OR NOT EXISTS (SELECT 1 FROM Internkunde i WHERE i.Ik_Ku_ID = lager.Ik_Ku_ID)),
      (6, 'eieravdeling', eier.Ku_ID IS NULL OR NOT EXISTS (SELECT 1 FROM Internkunde i WHERE i.Ik_Ku_ID = o.Or_Eier_Ik_Ku_ID)),
      (7, 'kunde', k.Ku_ID IS NULL),
      (10, 'kundens land', k.Ku_ID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Land l WHERE l.La_Id = k.Ku_La_Id)),
      (11, 'kundens postnummer', k.Ku_ID IS NOT NULL
            AND NOT EXISTS (SELECT 1 FROM Poststed p WHERE p.Po_Id = k.Ku_Po_ID AND p.Po_La_Id = k.Ku_La_Id)),
      (12, 'eieravdelingens postnummer', eier.Ku_ID IS NOT NULL
            AND NOT EXISTS (SELECT 1 FROM Poststed p WHERE p.Po_Id = eier.Ku_Po_ID AND p.Po_La_Id = eier.Ku_La_Id)),
      (13, 'lagerets postnummer', fra.Ku_ID IS NOT NULL
            AND NOT EXISTS (SELECT 1 FROM Poststed p WHERE p.Po_Id = fra.Ku_Po_ID AND p.Po_La_Id = fra.Ku_La_Id))
    ) AS m(Nr, Tekst, Mangler)
   WHERE o.Or_ID = ANY(p_Or_Ids) AND m.Mangler
   GROUP BY o.Or_ID
$$;

CREATE OR REPLACE FUNCTION dbo.FakturaMangler(p_Or_Id integer) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT m.Mangler FROM dbo.FakturaManglerOrdrer(ARRAY[p_Or_Id]) m
$$;

CREATE OR REPLACE FUNCTION dbo.FakturaUtvalg(p_Ku_Id integer, p_Type integer, p_Ik_Ku_Id integer, p_An_Id citext,
                                             p_Fra integer, p_Til integer)
RETURNS TABLE (Or_ID integer, DagerKreditt integer, Mangler text)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH u AS (
    SELECT o.Or_ID, coalesce(bb.Bb_DagerKreditt, 0) AS DagerKreditt
      FROM Ordre o
      JOIN Kunde k ON k.Ku_ID = o.Or_Ku_ID
      LEFT JOIN Betalingsbetingelse bb ON bb.Bb_ID = o.Or_Bb_ID
     WHERE o.Or_Status BETWEEN 4 AND 7
       AND o.Or_Eier_Ik_Ku_ID = p_Ik_Ku_Id
       AND k.Ku_Type = p_Type
       AND (coalesce(p_Ku_Id, 0) = 0 OR o.Or_Ku_ID = p_Ku_Id)
       AND (p_An_Id IS NULL OR o.Or_An_ID = p_An_Id)
       AND (p_Fra IS NULL OR o.Or_ID >= p_Fra)
       AND (p_Til IS NULL OR o.Or_ID <= p_Til)
       AND (o.Or_Or_Id IS NULL OR o.Or_Or_Id = o.Or_ID))
  SELECT u.Or_ID, u.DagerKreditt, m.Mangler
    FROM u
    LEFT JOIN dbo.FakturaManglerOrdrer(ARRAY(SELECT u.Or_ID FROM u)) m ON m.Or_ID = u.Or_ID
   ORDER BY u.Or_ID
$$;

-- FakturaManglerOrdrer serves FakturaMangler and FakturaUtvalg alone.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('FakturaManglerOrdrer(integer[])', 'r_OstrelAdministrator', '{}');
