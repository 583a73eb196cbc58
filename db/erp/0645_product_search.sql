-- The attribute register: attributes, their values and the attributes that make up an
-- attribute group with their role in the variant matrix (Agm_Type: 0 colour, 1 size,
-- 2 descriptive only, null none). The product search narrows by them; the article window
-- reads them when they are there.
CREATE TABLE IF NOT EXISTS Attributt (
  A_Id integer PRIMARY KEY,
  A_Navn citext,
  A_TillatFlereVerdier smallint NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS AttributtVerdi (
  Av_Id integer PRIMARY KEY,
  Av_A_Id integer NOT NULL REFERENCES Attributt,
  Av_Navn citext CHECK (length(Av_Navn) <= 50),
  Av_Bilde citext,
  Av_VarenrTekst citext,
  Av_Sortering numeric
);
CREATE INDEX IF NOT EXISTS AttributtVerdi_A_Id ON AttributtVerdi (Av_A_Id);

CREATE TABLE IF NOT EXISTS AttributtGruppeMedlem (
  Agm_Agr_Id integer NOT NULL,
  Agm_A_Id integer NOT NULL REFERENCES Attributt,
  Agm_VarenrPrioritet smallint,
  Agm_Type integer,
  Agm_Varenavn smallint NOT NULL DEFAULT 0,
  Agm_VarenavnPrioriet integer,
  Agm_Paakrevd smallint NOT NULL DEFAULT 0,
  Agm_Standard_Av_Id integer,
  PRIMARY KEY (Agm_Agr_Id, Agm_A_Id)
);

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['Attributt', 'AttributtVerdi', 'AttributtGruppeMedlem']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
