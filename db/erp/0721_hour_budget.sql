-- The weekly hour budget of the departments and the departments' regions.

CREATE TABLE acf_WorkWeekHours (
  Wwh_Ik_Ku_Id integer NOT NULL REFERENCES Internkunde ON DELETE CASCADE,
  Wwh_Year integer NOT NULL,
  Wwh_Week integer NOT NULL,
  Wwh_BudgetThisMonth numeric,
  Wwh_BudgetNextMonth numeric,
  PRIMARY KEY (Wwh_Year, Wwh_Week, Wwh_Ik_Ku_Id)
);

ALTER TABLE Internkunde
  ADD COLUMN IF NOT EXISTS Ik_Reg_ID integer;

-- Hour budgets are planned with the store staff: personnel controllers and administrators
-- keep them, every user reads them.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('acf_WorkWeekHours', 'r_OstrelUser', '{SELECT}'),
  ('acf_WorkWeekHours', 'r_OstrelPersonalController', '{SELECT,INSERT,UPDATE,DELETE}'),
  ('acf_WorkWeekHours', 'r_OstrelAdministrator', '{SELECT,INSERT,UPDATE,DELETE}');

-- New regions are numbered from their counter.
INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
SELECT 'Reg_ID', coalesce(max(Reg_ID), 0) + 1 FROM Region
ON CONFLICT DO NOTHING;
