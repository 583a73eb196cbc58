-- What the stock-count fetch reads of a till: the receipts of its settlements, their lines and
-- the zones a counted line was counted in (tills of version 117 and later). The receipt tables
-- are the fetch's; only the columns read here are named.
CREATE TABLE IF NOT EXISTS Ordre (
  Or_Id integer PRIMARY KEY
);
ALTER TABLE Ordre
  ADD COLUMN IF NOT EXISTS Or_Op_Id integer,
  ADD COLUMN IF NOT EXISTS Or_Status integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Or_Tidspunkt timestamp;

CREATE TABLE IF NOT EXISTS Ordrelinje (
  Ol_Id integer PRIMARY KEY
);
ALTER TABLE Ordrelinje
  ADD COLUMN IF NOT EXISTS Ol_Or_Id integer,
  ADD COLUMN IF NOT EXISTS Ol_Va_Id citext,
  ADD COLUMN IF NOT EXISTS Ol_Antall numeric NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ol_Salgspris numeric NOT NULL DEFAULT 0;

CREATE TABLE IF NOT EXISTS Ordrelinjesoner (
  Ols_Ol_Id integer NOT NULL
);
ALTER TABLE Ordrelinjesoner ADD COLUMN IF NOT EXISTS Ols_Soner citext;
CREATE INDEX IF NOT EXISTS Ordrelinjesoner_Ol ON Ordrelinjesoner (Ols_Ol_Id);
