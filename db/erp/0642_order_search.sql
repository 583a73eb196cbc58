-- What the order search reads beside the order register: dates, references and contact data
-- of an order, its delivery addresses, the private telephone of a mail-order customer, and
-- the ordered and delivered sums per order.
ALTER TABLE Ordre
  ADD COLUMN IF NOT EXISTS Or_OrdreType integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Or_Fakturadato timestamp,
  ADD COLUMN IF NOT EXISTS Or_OrdreId_Sap citext,
  ADD COLUMN IF NOT EXISTS Or_Info citext,
  ADD COLUMN IF NOT EXISTS Or_LevDato timestamp,
  ADD COLUMN IF NOT EXISTS Or_LevDatoTil timestamp,
  ADD COLUMN IF NOT EXISTS Or_Epost citext,
  ADD COLUMN IF NOT EXISTS Or_Telefon citext;

CREATE TABLE IF NOT EXISTS Adresse (
  Adr_Id integer PRIMARY KEY,
  Adr_Navn citext,
  Adr_Adresse1 citext,
  Adr_Adresse2 citext,
  Adr_Po_Id citext,
  Adr_La_Id citext
);

CREATE TABLE IF NOT EXISTS OrdreAdresse (
  Oad_Or_Id integer NOT NULL REFERENCES Ordre ON DELETE CASCADE,
  Oad_Adr_Id integer NOT NULL REFERENCES Adresse,
  PRIMARY KEY (Oad_Or_Id, Oad_Adr_Id)
);

CREATE TABLE IF NOT EXISTS PostordreKunde (
  Pk_Ku_Id integer PRIMARY KEY REFERENCES Kunde,
  Pk_TelefonPrivat citext
);

-- Sums per order, without and with VAT (the order's rate on lines that carry VAT).
CREATE VIEW vOrdresum AS
SELECT o.Or_ID AS vOl_Or_Id,
       sum(l.Ol_Bestilt * l.Ol_Pris * (1 - l.Ol_Rabatt / 100)) AS SumBestiltEksMva,
       sum(l.Ol_Bestilt * l.Ol_Pris * (1 - l.Ol_Rabatt / 100)
           * CASE WHEN l.Ol_MvaBeregnes = 1 THEN 1 + coalesce(o.Or_MvaSats, 0) / 100 ELSE 1 END) AS SumBestiltInklMva,
       sum(l.Ol_Levert * l.Ol_Pris * (1 - l.Ol_Rabatt / 100)) AS SumLevertEksMva,
       sum(l.Ol_Levert * l.Ol_Pris * (1 - l.Ol_Rabatt / 100)
           * CASE WHEN l.Ol_MvaBeregnes = 1 THEN 1 + coalesce(o.Or_MvaSats, 0) / 100 ELSE 1 END) AS SumLevertInklMva
  FROM Ordre o
  JOIN Ordrelinje l ON l.Ol_Or_ID = o.Or_ID
 GROUP BY o.Or_ID;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN o = 'vOrdresum' THEN '{SELECT}'::text[] ELSE '{SELECT,INSERT,UPDATE,DELETE}' END
  FROM unnest(ARRAY['Adresse', 'OrdreAdresse', 'PostordreKunde', 'vOrdresum']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
