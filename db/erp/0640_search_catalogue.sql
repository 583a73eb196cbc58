-- What the search panels read beside the article register: the stock per department and
-- article, the season and style of an article, the deleted mark, and the group tree.

ALTER TABLE Vare
  ADD COLUMN IF NOT EXISTS Va_Slettet smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Va_Ses_Id integer,
  ADD COLUMN IF NOT EXISTS Va_Sti_Id integer;

-- Stock of an article in a department (internal customer).
CREATE TABLE IF NOT EXISTS Beholdning (
  Bh_Va_Id citext NOT NULL,
  Bh_Ik_Ku_Id integer NOT NULL,
  Bh_Antall numeric NOT NULL DEFAULT 0,
  Bh_I_Ordre numeric NOT NULL DEFAULT 0,
  PRIMARY KEY (Bh_Va_Id, Bh_Ik_Ku_Id)
);

-- An article group and, when p_MedUndergrupper is 1, every group below it at any depth.
CREATE FUNCTION dbo.getvaregruppetree(p_MedUndergrupper integer, p_Vg_Id integer)
RETURNS TABLE (Vg_Id integer)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH RECURSIVE tre(id, dybde) AS (
    SELECT g.Vg_ID, 0 FROM Varegruppe g WHERE g.Vg_ID = p_Vg_Id
    UNION
    SELECT g.Vg_ID, t.dybde + 1 FROM Varegruppe g JOIN tre t ON g.Vg_Hoved_Vg_ID = t.id
     WHERE p_MedUndergrupper = 1 AND t.dybde < 100
  )
  SELECT id FROM tre
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'Beholdning', r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'getvaregruppetree(integer, integer)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
