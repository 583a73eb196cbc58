-- The article's further columns shown in the article window: web-shop sort order, title,
-- description, URL and start date, maximum discount, batch number, price role, the goods
-- declaration, the stock kind flags, quantity rounding and the automated-warehouse choice.

ALTER TABLE Vare
  ADD COLUMN IF NOT EXISTS Va_Sortering integer,
  ADD COLUMN IF NOT EXISTS Va_MaksRabatt integer,
  ADD COLUMN IF NOT EXISTS Va_PartiNr integer,
  ADD COLUMN IF NOT EXISTS Va_InternettTittel varchar(8000),
  ADD COLUMN IF NOT EXISTS Va_InternettBeskrivelse varchar(8000),
  ADD COLUMN IF NOT EXISTS Va_InternettURL varchar(8000),
  ADD COLUMN IF NOT EXISTS Va_InternettDistribueresFraDato date,
  ADD COLUMN IF NOT EXISTS Va_Prr_Id integer,
  -- Set by the warehouse routines: whether the automated warehouse holds the article.
  ADD COLUMN IF NOT EXISTS Va_Autostore smallint,
  ADD COLUMN IF NOT EXISTS Va_UtenBeholdning smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Va_AvrundingAntall integer,
  ADD COLUMN IF NOT EXISTS Va_Innholdsdeklarasjon text,
  ADD COLUMN IF NOT EXISTS Va_StableVare smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Va_KalkulertBeholdning smallint NOT NULL DEFAULT 0,
  -- Empty: the warehouse routines decide; 1 or 0: the user's override.
  ADD COLUMN IF NOT EXISTS Va_KvalifisertForAutostore smallint;

-- Supplier type: 0 or empty supplier and producer, 1 supplier only, 2 producer only.
ALTER TABLE Leverandor ADD COLUMN IF NOT EXISTS Le_Let_ID integer;
