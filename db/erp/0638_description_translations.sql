-- The value editor of article descriptions keeps the values' names per language: every user
-- who edits the values may write their translations.

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'BeskrivelseSpraak', r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT (Dbr_Objekt, Dbr_Rolle) DO UPDATE SET Dbr_Rettigheter = excluded.Dbr_Rettigheter;
