-- The web-shop article types ("Internettvaretype") and the types ticked for each article.

CREATE TABLE InternetVaretype (
  Ivt_Id integer PRIMARY KEY,
  Ivt_Navn citext
);

CREATE TABLE InternetVareVaretype (
  Ivvt_Va_Id citext NOT NULL REFERENCES Vare (Va_ID) ON DELETE CASCADE ON UPDATE CASCADE,
  Ivvt_Ivt_Id integer NOT NULL REFERENCES InternetVaretype (Ivt_Id) ON DELETE CASCADE,
  PRIMARY KEY (Ivvt_Va_Id, Ivvt_Ivt_Id)
);
CREATE INDEX InternetVareVaretype_Ivt ON InternetVareVaretype (Ivvt_Ivt_Id);

-- The types are a register the administrators keep; users tick them on their articles.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN o = 'InternetVareVaretype' OR r = 'r_OstrelAdministrator'
                  THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[] ELSE '{SELECT}' END
  FROM unnest(ARRAY['InternetVaretype', 'InternetVareVaretype']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
