-- What the supplier, agent, purchase-order, trade-licence and assortment-plan searches read:
-- contact data and the blocked flag of suppliers, the agents' e-mail, who registered a
-- purchase order, for which department and of which type, its other numbers, its goods
-- receipts, trade licences and the assortment plans.
ALTER TABLE Leverandor
  ADD COLUMN IF NOT EXISTS Le_Adr1_1 citext,
  ADD COLUMN IF NOT EXISTS Le_Telefon citext,
  ADD COLUMN IF NOT EXISTS Le_Telefon2 citext,
  ADD COLUMN IF NOT EXISTS Le_Telefax citext,
  ADD COLUMN IF NOT EXISTS Le_Sperret smallint NOT NULL DEFAULT 0,
  -- 1 supplier, 2 producer (0 or none: not told).
  ADD COLUMN IF NOT EXISTS Le_Let_ID integer;

ALTER TABLE Agent
  ADD COLUMN IF NOT EXISTS Ag_Email citext;

CREATE TABLE IF NOT EXISTS Bestillingstype (
  Bet_Id integer PRIMARY KEY,
  Bet_Navn citext
);

-- Status: 0 being registered, 1 ordered, 2 back order, 3 delivered, 4 cancelled.
ALTER TABLE Bestilling
  ADD COLUMN IF NOT EXISTS Be_InsDato timestamp DEFAULT localtimestamp,
  ADD COLUMN IF NOT EXISTS Be_An_Id citext,
  ADD COLUMN IF NOT EXISTS Be_Ansvarlig_An_ID citext,
  ADD COLUMN IF NOT EXISTS Be_Ik_Ku_Id integer,
  ADD COLUMN IF NOT EXISTS Be_Bet_Id integer;
CREATE INDEX IF NOT EXISTS Bestilling_Le_ID ON Bestilling (Be_Le_ID);

-- Other numbers a purchase order is known by (the supplier's order number and the like).
CREATE TABLE IF NOT EXISTS BestillingAlias (
  Beal_Be_Id integer NOT NULL REFERENCES Bestilling ON DELETE CASCADE,
  Beal_Id citext NOT NULL,
  PRIMARY KEY (Beal_Be_Id, Beal_Id)
);
CREATE INDEX IF NOT EXISTS BestillingAlias_Id ON BestillingAlias (Beal_Id);

-- Goods receipt controls of a purchase order: 0 being registered, 1 ready for control,
-- 2 controlled.
CREATE TABLE IF NOT EXISTS MottaksKontroll (
  Mk_Id integer PRIMARY KEY,
  Mk_Be_ID integer NOT NULL REFERENCES Bestilling ON DELETE CASCADE,
  Mk_Status smallint NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS MottaksKontroll_Be_ID ON MottaksKontroll (Mk_Be_ID);

CREATE TABLE IF NOT EXISTS Handelslisens (
  Hl_Id integer PRIMARY KEY,
  Hl_Le_Id integer,
  Hl_Kvantum numeric,
  Hl_EksportlisensNr citext,
  Hl_ImportlisensNr citext
);

CREATE TABLE IF NOT EXISTS BestillingHandelslisens (
  Bhl_Be_ID integer NOT NULL,
  Bhl_Hl_ID integer NOT NULL REFERENCES Handelslisens ON DELETE CASCADE,
  PRIMARY KEY (Bhl_Be_ID, Bhl_Hl_ID)
);

CREATE TABLE IF NOT EXISTS OrdrelinjeHandelslisens (
  Olh_Ol_ID integer NOT NULL,
  Olh_Hl_ID integer NOT NULL REFERENCES Handelslisens ON DELETE CASCADE,
  PRIMARY KEY (Olh_Ol_ID, Olh_Hl_ID)
);

CREATE TABLE IF NOT EXISTS Sortimentsplan (
  Sop_Id integer PRIMARY KEY,
  Sop_Navn citext,
  Sop_FraDato timestamp,
  Sop_TilDato timestamp
);

-- Purchase orders, their receipts, licences and plans are daily work; the order types are a
-- register the administrators keep.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN o = 'Bestillingstype' AND r <> 'r_OstrelAdministrator' THEN '{SELECT}'::text[]
                  ELSE '{SELECT,INSERT,UPDATE,DELETE}' END
  FROM unnest(ARRAY['Bestillingstype', 'BestillingAlias', 'MottaksKontroll', 'Handelslisens',
                    'BestillingHandelslisens', 'OrdrelinjeHandelslisens', 'Sortimentsplan']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
