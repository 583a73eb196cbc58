-- The registers behind sales and cost prices: the details of a price category, the country
-- that shows a category's margin by default, and the price categories each department
-- calculates.

ALTER TABLE Priskategori
  ADD COLUMN IF NOT EXISTS Pi_KostprisPaaslag numeric,
  ADD COLUMN IF NOT EXISTS Pi_Grunn_Pi_ID integer,
  ADD COLUMN IF NOT EXISTS Pi_GrunnPaaslag numeric,
  ADD COLUMN IF NOT EXISTS Pi_TPP numeric,
  ADD COLUMN IF NOT EXISTS Pi_Mal_Pi_Id integer,
  ADD COLUMN IF NOT EXISTS Pi_Mal_Forhold numeric,
  ADD COLUMN IF NOT EXISTS Pi_Mal_FastDesimalverdi numeric;

ALTER TABLE PriskategoriLand
  ADD COLUMN IF NOT EXISTS Pila_Dg_StandardValg smallint NOT NULL DEFAULT 0;

CREATE TABLE InternkundeKalkylePriskategori (
  Ikp_Ik_Ku_Id integer NOT NULL REFERENCES Internkunde ON DELETE CASCADE,
  Ikp_Pi_ID integer NOT NULL REFERENCES Priskategori ON DELETE CASCADE,
  PRIMARY KEY (Ikp_Ik_Ku_Id, Ikp_Pi_ID)
);

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'InternkundeKalkylePriskategori', r,
       CASE WHEN r = 'r_OstrelAdministrator' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[] ELSE '{SELECT}' END
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
