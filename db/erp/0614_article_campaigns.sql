-- Price offers and campaigns as the article window lists them: the offer's type, status and
-- permanence, its lines (article, offer price and cost price, final category) and the
-- registers those name.
-- The offer itself is the price-offer register's (made here when this file runs first).
CREATE TABLE IF NOT EXISTS Pristilbud (
  Pr_Id integer PRIMARY KEY,
  Pr_Navn citext,
  Pr_Periode citext,
  Pr_FraDato timestamp,
  Pr_TilDato timestamp,
  Pr_Prg_ID integer,
  Pr_GjelderAlleAvd smallint NOT NULL DEFAULT 0,
  Pr_Info citext
);
ALTER TABLE Pristilbud
  ADD COLUMN IF NOT EXISTS Pr_Type integer,
  ADD COLUMN IF NOT EXISTS Pr_Permanent smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Pr_Pst_ID integer;

CREATE TABLE IF NOT EXISTS Pristilbudtype (
  Prt_Id integer PRIMARY KEY,
  Prt_Navn citext
);
CREATE TABLE IF NOT EXISTS PristilbudStatus (
  Pst_ID integer PRIMARY KEY,
  Pst_Beskrivelse citext
);
CREATE TABLE IF NOT EXISTS PrisTilbudKategori (
  Pkt_Id integer PRIMARY KEY,
  Pkt_Beskrivelse citext
);
CREATE TABLE IF NOT EXISTS Pristilbudlinje (
  Pl_Pr_Id integer NOT NULL REFERENCES Pristilbud ON DELETE CASCADE,
  Pl_Va_Id citext NOT NULL,
  Pl_Pris numeric,
  Pl_KostPris numeric,
  Pl_Endelig_Pkt_ID integer,
  PRIMARY KEY (Pl_Pr_Id, Pl_Va_Id)
);
CREATE INDEX IF NOT EXISTS Pristilbudlinje_Va_Id ON Pristilbudlinje (Pl_Va_Id);

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN o = 'Pristilbudlinje' OR r = 'r_OstrelAdministrator' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[]
                  ELSE '{SELECT}' END
  FROM unnest(ARRAY['Pristilbudtype', 'PristilbudStatus', 'PrisTilbudKategori', 'Pristilbudlinje']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
