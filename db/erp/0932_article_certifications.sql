-- The certifications of an article, chosen from the certification register.

CREATE TABLE VareSertifisering (
  Vaser_Va_Id citext NOT NULL REFERENCES Vare (Va_ID) ON DELETE CASCADE ON UPDATE CASCADE,
  Vaser_Ser_Id integer NOT NULL REFERENCES Sertifisering (Ser_Id) ON DELETE CASCADE,
  PRIMARY KEY (Vaser_Va_Id, Vaser_Ser_Id)
);
CREATE INDEX VareSertifisering_Ser ON VareSertifisering (Vaser_Ser_Id);

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'VareSertifisering', r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
