-- Helpers of the analysis reports. Group and category trees are walked recursively, however
-- deep and however many rows there are; a loop in the parents ends the walk instead of
-- running on. They read as the user who calls them.

-- An article category and every category below it (p_MedSelv 1: the category itself too),
-- with its depth under p_Vk_ID. (The groups' own tree is dbo.getvaregruppetree.)
CREATE FUNCTION dbo.GetVareKategoriTree(p_MedSelv integer, p_Vk_ID integer)
RETURNS TABLE (Vk_ID integer, Nivaa integer)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH RECURSIVE tre(Vk_ID, Nivaa, Sti) AS (
    SELECT k.Vk_Id, 0, ARRAY[k.Vk_Id] FROM Varekategori k WHERE k.Vk_Id = p_Vk_ID
    UNION ALL
    SELECT c.Vk_Id, t.Nivaa + 1, t.Sti || c.Vk_Id
      FROM Varekategori c JOIN tre t ON c.Vk_Hoved_Vk_Id = t.Vk_ID
     WHERE c.Vk_Id <> ALL (t.Sti)
  )
  SELECT Vk_ID, Nivaa FROM tre WHERE p_MedSelv = 1 OR Nivaa > 0
$$;

-- Level 1 and 2 of every article group as "id name": level 1 the root above the group, level
-- 2 the group under the root on the way down to it. A root stands for both levels, a group
-- right under a root is its own level 2; a group whose parent is missing is a root.
CREATE FUNCTION dbo.VaregruppeNivaa()
RETURNS TABLE (Vg_ID integer, Nivaa1 text, Nivaa2 text)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH RECURSIVE opp(Vg_ID, Over_ID, Sti) AS (
    SELECT g.Vg_ID, g.Vg_ID, ARRAY[g.Vg_ID] FROM Varegruppe g
    UNION ALL
    SELECT o.Vg_ID, p.Vg_ID, p.Vg_ID || o.Sti
      FROM opp o
      JOIN Varegruppe c ON c.Vg_ID = o.Over_ID
      JOIN Varegruppe p ON p.Vg_ID = c.Vg_Hoved_Vg_ID
     WHERE p.Vg_ID <> ALL (o.Sti)
  ),
  lengst AS (
    SELECT DISTINCT ON (Vg_ID) Vg_ID, Sti FROM opp ORDER BY Vg_ID, cardinality(Sti) DESC
  )
  SELECT l.Vg_ID,
         CASE WHEN cardinality(l.Sti) >= 2 THEN n1.Tekst ELSE coalesce(n2.Tekst, egen.Tekst) END,
         coalesce(n2.Tekst, egen.Tekst)
    FROM lengst l
    CROSS JOIN LATERAL (SELECT l.Vg_ID || ' ' || trim(coalesce(g.Vg_Navn, '')) AS Tekst FROM Varegruppe g WHERE g.Vg_ID = l.Vg_ID) egen
    LEFT JOIN LATERAL (SELECT l.Sti[1] || ' ' || trim(coalesce(g.Vg_Navn, '')) AS Tekst FROM Varegruppe g WHERE g.Vg_ID = l.Sti[1]) n1 ON true
    LEFT JOIN LATERAL (SELECT l.Sti[2] || ' ' || trim(coalesce(g.Vg_Navn, '')) AS Tekst FROM Varegruppe g
                        WHERE cardinality(l.Sti) >= 3 AND g.Vg_ID = l.Sti[2]) n2 ON true
$$;

-- The root group above a group (the group itself when it has no parent).
CREATE FUNCTION dbo.GetHovedvaregruppe(p_Vg_ID integer) RETURNS integer
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH RECURSIVE opp(Vg_ID, Sti) AS (
    SELECT g.Vg_ID, ARRAY[g.Vg_ID] FROM Varegruppe g WHERE g.Vg_ID = p_Vg_ID
    UNION ALL
    SELECT p.Vg_ID, o.Sti || p.Vg_ID
      FROM opp o
      JOIN Varegruppe c ON c.Vg_ID = o.Vg_ID
      JOIN Varegruppe p ON p.Vg_ID = c.Vg_Hoved_Vg_ID
     WHERE p.Vg_ID <> ALL (o.Sti)
  )
  SELECT Vg_ID FROM opp ORDER BY cardinality(Sti) DESC LIMIT 1
$$;

-- The ISO 8601 week number of a date (week 1 holds the year's first Thursday).
CREATE FUNCTION dbo.ISOweek(p_Dato date) RETURNS integer
LANGUAGE sql IMMUTABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT extract(week FROM p_Dato)::integer
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['GetVareKategoriTree(integer,integer)', 'VaregruppeNivaa()',
                    'GetHovedvaregruppe(integer)', 'ISOweek(date)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
