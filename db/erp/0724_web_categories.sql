-- The web-shop categories: the article group a category was made from, its picture, and the
-- categories each article group is placed in.

ALTER TABLE InternetKategori
  ADD COLUMN IF NOT EXISTS Ikat_Vg_Id integer,
  ADD COLUMN IF NOT EXISTS Ikat_Vbl_Id integer;

CREATE TABLE InternetVaregruppeKategori (
  Ivgk_Ikat_Id integer NOT NULL REFERENCES InternetKategori ON DELETE CASCADE,
  Ivgk_Vg_ID integer NOT NULL REFERENCES Varegruppe ON DELETE CASCADE,
  PRIMARY KEY (Ivgk_Vg_ID, Ivgk_Ikat_Id)
);

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'InternetVaregruppeKategori', r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
