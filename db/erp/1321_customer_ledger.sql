-- What the customer ledger window reads of debt collection: the collection runs, the ledger
-- items each run has given notice of, the number of notices of a customer's profile.
CREATE TABLE IF NOT EXISTS Inkasso (
  Inh_Id integer PRIMARY KEY,
  Inh_Status integer NOT NULL DEFAULT 0,
  Inh_Beregningsdato timestamp
);

CREATE TABLE IF NOT EXISTS Inkassolinje (
  Inl_Id integer PRIMARY KEY,
  Inl_Inh_Id integer NOT NULL REFERENCES Inkasso ON DELETE CASCADE,
  Inl_Re_ID integer NOT NULL,
  Inl_Saldo numeric,
  Inl_VarselNr integer,
  Inl_RenterBeregnet numeric,
  Inl_RenterBelastet numeric,
  Inl_Status integer NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS Inkassolinje_Re_ID ON Inkassolinje (Inl_Re_ID);

ALTER TABLE Inkassoprofil ADD COLUMN IF NOT EXISTS Inp_AntallVarsler integer;
ALTER TABLE Kunde ADD COLUMN IF NOT EXISTS Ku_Inp_Id integer;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT}'
  FROM unnest(ARRAY['Inkasso', 'Inkassolinje']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
