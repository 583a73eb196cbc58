-- Stored reports keep their layout in the current form in Ra_Rapport_Sdac; Ra_Rapport holds
-- what was stored before, in the older form of the same layout text, which the program
-- upgrades in memory when it runs or exports the report (and for good when it is edited).
ALTER TABLE Rapport ADD COLUMN IF NOT EXISTS Ra_Rapport_Sdac text;

-- The layouts' statements are data that administrators edit: only they write the table; every
-- user reads it to run the reports (the rows of file 0400 stand; stated again so that this
-- file says what it relies on).
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'Rapport', r, CASE WHEN r = 'r_OstrelAdministrator' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[] ELSE '{SELECT}' END
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT (Dbr_Objekt, Dbr_Rolle) DO UPDATE SET Dbr_Rettigheter = excluded.Dbr_Rettigheter;
