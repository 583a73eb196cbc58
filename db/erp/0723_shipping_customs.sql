-- Shipping places with the freight time between them, the inbound shipments they are
-- computed from, and the quota categories and units of trade licences.

CREATE TABLE Frakttid (
  Frt_POL_Ss_Id integer NOT NULL,
  Frt_POD_Ss_Id integer NOT NULL,
  Frt_AntDager integer NOT NULL DEFAULT 0,
  PRIMARY KEY (Frt_POL_Ss_Id, Frt_POD_Ss_Id)
);

-- Inbound shipments: the ports and the estimated and actual departure and arrival.
CREATE TABLE IF NOT EXISTS Sending (
  Se_ID integer PRIMARY KEY,
  Se_POL_Ss_ID integer,
  Se_POD_Ss_ID integer,
  Se_ETD timestamp,
  Se_ATD timestamp,
  Se_ETA timestamp,
  Se_ATA timestamp
);

CREATE TABLE Kvoteenhet (
  Kve_ID integer PRIMARY KEY,
  Kve_Navn citext
);

CREATE TABLE Kvotekategori (
  Kvk_ID integer PRIMARY KEY,
  Kvk_Kategori citext,
  Kvk_Navn citext,
  Kvk_To_ID integer,
  Kvk_Kve_ID integer,
  Kvk_Kvote smallint NOT NULL DEFAULT 0
);

INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID) VALUES ('Kvk_ID', 1), ('Kve_ID', 1)
ON CONFLICT DO NOTHING;

-- Freight times and shipments are purchasing's daily work; customs areas and quotas are kept
-- by administrators.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN r = 'r_OstrelAdministrator' OR o IN ('Frakttid', 'Sending') THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[]
                  ELSE '{SELECT}' END
  FROM unnest(ARRAY['Frakttid', 'Sending', 'Kvoteenhet', 'Kvotekategori']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
