-- What the purchase-order window's information pages read of its neighbours: the agent's
-- address and numbers, a shipment's volumes, forwarder, status and costs, and the tags of an
-- order written in one batch.

ALTER TABLE Agent
  ADD COLUMN IF NOT EXISTS Ag_Adr1 citext,
  ADD COLUMN IF NOT EXISTS Ag_Adr2 citext,
  ADD COLUMN IF NOT EXISTS Ag_Adr3 citext,
  ADD COLUMN IF NOT EXISTS Ag_Telefon citext,
  ADD COLUMN IF NOT EXISTS Ag_Telefax citext;

ALTER TABLE Sending
  ADD COLUMN IF NOT EXISTS Se_Status smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Se_EstimertVolum numeric,
  ADD COLUMN IF NOT EXISTS Se_Volum numeric,
  ADD COLUMN IF NOT EXISTS Se_Bfr_ID integer,
  ADD COLUMN IF NOT EXISTS Se_Fraktkostnad numeric,
  ADD COLUMN IF NOT EXISTS Se_AndreKostnader numeric;

-- The order's tags as the check list leaves them: the ticked ones are added unless there, the
-- unticked ones removed; one statement, so two users ticking at once lose nothing.
CREATE FUNCTION dbo.BestillingLagreTags(p_Be_ID integer, p_Paa integer[], p_Av integer[]) RETURNS void
LANGUAGE sql SET search_path = dbo, public, pg_temp AS $$
  WITH fjernet AS (DELETE FROM BestillingTag WHERE Bet_Be_ID = p_Be_ID AND Bet_Ta_ID = ANY (p_Av))
  INSERT INTO BestillingTag (Bet_Be_ID, Bet_Ta_ID)
  SELECT p_Be_ID, t FROM unnest(p_Paa) t
  ON CONFLICT DO NOTHING
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'BestillingLagreTags(integer,integer[],integer[])', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
