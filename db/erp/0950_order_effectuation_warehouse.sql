-- The warehouse an effectuation took the delivered goods from is kept with the effectuation.
-- The order's from-warehouse may still be changed afterwards (installations that allow changes
-- after invoicing); un-effectuation then returns the goods to where they left, and later
-- changes of delivered quantities move stock there too.

ALTER TABLE OrdreEffektuert ADD COLUMN IF NOT EXISTS Oe_Ik_Ku_ID integer;

-- The stock an order's delivered goods leave: for an effectuated order the warehouse recorded
-- at its effectuation (older effectuations recorded none), else its from-warehouse, else the
-- main department.
CREATE OR REPLACE FUNCTION dbo.OrdreLager(p_Or_Id integer) RETURNS integer
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT coalesce((SELECT e.Oe_Ik_Ku_ID FROM OrdreEffektuert e WHERE e.Oe_Or_ID = o.Or_ID),
                  o.Or_Fra_Ik_Ku_ID, (SELECT In_Hoved_Ik_Ku_ID FROM Innstillinger LIMIT 1))
    FROM Ordre o WHERE o.Or_ID = p_Or_Id
$$;

-- The effectuation row records the warehouse itself, whoever writes it: the row is new, so the
-- order's from-warehouse (or the main department) is what the effectuation moves.
CREATE FUNCTION OrdreEffektuertLagerTrigger() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  NEW.Oe_Ik_Ku_ID := dbo.OrdreLager(NEW.Oe_Or_ID);
  RETURN NEW;
END
$$;
CREATE TRIGGER OrdreEffektuert_Lager BEFORE INSERT OR UPDATE OF Oe_Or_ID, Oe_Ik_Ku_ID
  ON OrdreEffektuert FOR EACH ROW EXECUTE FUNCTION OrdreEffektuertLagerTrigger();

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('OrdreEffektuertLagerTrigger()', 'r_OstrelAdministrator', '{}');
