-- Till receipts as the customer card and the receipt journal show them: the end customer of a
-- receipt (customer 1 is no end customer), its finishing time, requisition, discount card,
-- staff purchase, credited seller and currency; line texts that replace the article name;
-- the payments; and the receipt totals.
ALTER TABLE Posordre
  ADD COLUMN IF NOT EXISTS Pos_Or_Ku_Id integer,
  ADD COLUMN IF NOT EXISTS Pos_Or_TidspunktFerdig timestamp,
  ADD COLUMN IF NOT EXISTS Pos_Or_Rekvisisjonsnummer citext CHECK (char_length(Pos_Or_Rekvisisjonsnummer) <= 30),
  ADD COLUMN IF NOT EXISTS Pos_Or_Ra_Id integer,
  ADD COLUMN IF NOT EXISTS Pos_Or_Rabatt_Ika_Id citext,
  ADD COLUMN IF NOT EXISTS Pos_Or_Statistikk_Ika_Id citext,
  ADD COLUMN IF NOT EXISTS Pos_Or_Vu_Id citext,
  ADD COLUMN IF NOT EXISTS Pos_Or_Vu_Kurs numeric;
CREATE INDEX IF NOT EXISTS Posordre_Ku ON Posordre (Pos_Or_Ku_Id) WHERE Pos_Or_Ku_Id IS NOT NULL;

ALTER TABLE PosOrdrelinje
  ADD COLUMN IF NOT EXISTS Pos_Ol_ValutaSalgspris numeric;

CREATE TABLE IF NOT EXISTS PosOrdrelinjeTekst (
  Pos_Olt_Pos_Id integer NOT NULL,
  Pos_Olt_Ol_Id integer NOT NULL,
  Pos_Olt_Navn citext,
  PRIMARY KEY (Pos_Olt_Pos_Id, Pos_Olt_Ol_Id),
  FOREIGN KEY (Pos_Olt_Pos_Id, Pos_Olt_Ol_Id) REFERENCES PosOrdrelinje ON DELETE CASCADE
);

-- Payment forms of the tills and the payments of a receipt.
CREATE TABLE IF NOT EXISTS PosBetalingsform (
  Pos_Bf_Id integer PRIMARY KEY,
  Pos_Bf_Navn citext NOT NULL
);
CREATE TABLE IF NOT EXISTS PosBetaling (
  Pos_Bet_Pos_Id integer NOT NULL REFERENCES Posordre ON DELETE CASCADE,
  Pos_Bet_Id integer NOT NULL,
  Pos_Bet_Bf_Id integer REFERENCES PosBetalingsform,
  Pos_Bet_Beloep numeric NOT NULL DEFAULT 0,
  PRIMARY KEY (Pos_Bet_Pos_Id, Pos_Bet_Id)
);

-- A receipt's total including VAT, over its lines that are not deleted; the currency view in
-- the currency's prices where the line has them.
CREATE VIEW vPosOrdresum AS
SELECT l.Pos_Ol_Pos_Id AS Pos_Id,
       sum(l.Pos_Ol_Antall * l.Pos_Ol_Salgspris * (100 - l.Pos_Ol_Rabatt) / 100) AS SumInklMva
  FROM PosOrdrelinje l
 WHERE l.Pos_Ol_Slettet = 0
 GROUP BY l.Pos_Ol_Pos_Id;

CREATE VIEW vPosOrdresumValuta AS
SELECT l.Pos_Ol_Pos_Id AS Pos_Id,
       sum(l.Pos_Ol_Antall * coalesce(l.Pos_Ol_ValutaSalgspris, l.Pos_Ol_Salgspris) * (100 - l.Pos_Ol_Rabatt) / 100) AS SumInklMva
  FROM PosOrdrelinje l
 WHERE l.Pos_Ol_Slettet = 0
 GROUP BY l.Pos_Ol_Pos_Id;

-- The end customer moves with a new customer number and keeps a customer from being deleted.
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn)
VALUES ('posordre', 'pos_or_ku_id', 'flytt', 'kassesalg')
ON CONFLICT DO NOTHING;
INSERT INTO dbo.KundeReferanse (Kr_Tabell, Kr_Kolonne, Kr_Navn)
VALUES ('posordre', 'pos_or_ku_id', 'kassesalg')
ON CONFLICT DO NOTHING;

-- The tills write receipts; in the back office they are read.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT}'::text[]
  FROM unnest(ARRAY['PosOrdrelinjeTekst', 'PosBetalingsform', 'PosBetaling', 'vPosOrdresum', 'vPosOrdresumValuta']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
