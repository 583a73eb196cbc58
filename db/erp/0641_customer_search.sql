-- What the customer search shows beside the customer register: mobile number, organisation
-- number and the credit limit of a company customer.
ALTER TABLE Kunde
  ADD COLUMN IF NOT EXISTS Ku_Mobil citext,
  ADD COLUMN IF NOT EXISTS Ku_OrgNr citext;

CREATE TABLE IF NOT EXISTS FirmaKunde (
  Fk_Ku_Id integer PRIMARY KEY REFERENCES Kunde,
  Fk_Kredittgrense numeric
);

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'FirmaKunde', r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
