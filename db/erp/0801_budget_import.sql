-- Budgets per department and day, read from the head office's budget files by the main
-- window: a budget with amount and margin per department number, and a sales budget per
-- internal customer with contribution, amount and amount without VAT.
CREATE TABLE IF NOT EXISTS Budsjett (
  Bud_Ik_Ku_ID integer NOT NULL REFERENCES Internkunde ON DELETE CASCADE,
  Bud_Dato date NOT NULL,
  Bud_OmsEksMva numeric,
  Bud_DB numeric,
  Bud_Belop numeric,
  PRIMARY KEY (Bud_Ik_Ku_ID, Bud_Dato)
);
ALTER TABLE Budsjett ADD COLUMN IF NOT EXISTS Bud_DG numeric;

-- One day's budget of a department, by its department number; an unknown number is an error.
CREATE FUNCTION UpdateBudget(Avd integer, Dato date, Belop numeric, DG numeric) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Ik_Ku_ID integer;
BEGIN
  SELECT Ik_Ku_ID INTO v_Ik_Ku_ID FROM Internkunde WHERE Ik_Avdelingsnummer = Avd ORDER BY Ik_Ku_ID LIMIT 1;
  IF v_Ik_Ku_ID IS NULL THEN
    RAISE EXCEPTION 'Avdeling % finnes ikke', Avd;
  END IF;
  INSERT INTO Budsjett (Bud_Ik_Ku_ID, Bud_Dato, Bud_Belop, Bud_DG)
  VALUES (v_Ik_Ku_ID, Dato, Belop, DG)
  ON CONFLICT (Bud_Ik_Ku_ID, Bud_Dato) DO UPDATE SET Bud_Belop = EXCLUDED.Bud_Belop, Bud_DG = EXCLUDED.Bud_DG;
END $$;

-- One day's sales budget of an internal customer.
CREATE FUNCTION UpdateSalesBudget(Ik_Ku_ID integer, Dato date, DB numeric, Belop numeric, BelopEksMva numeric)
RETURNS void
LANGUAGE sql SET search_path = dbo, public, pg_temp AS $$
  INSERT INTO Budsjett (Bud_Ik_Ku_ID, Bud_Dato, Bud_DB, Bud_Belop, Bud_OmsEksMva)
  VALUES (Ik_Ku_ID, Dato, DB, Belop, BelopEksMva)
  ON CONFLICT (Bud_Ik_Ku_ID, Bud_Dato)
  DO UPDATE SET Bud_DB = EXCLUDED.Bud_DB, Bud_Belop = EXCLUDED.Bud_Belop, Bud_OmsEksMva = EXCLUDED.Bud_OmsEksMva;
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('Budsjett', 'r_OstrelUser', '{SELECT,INSERT,UPDATE}'),
  ('Budsjett', 'r_OstrelPersonalController', '{SELECT,INSERT,UPDATE}'),
  ('Budsjett', 'r_OstrelAdministrator', '{SELECT,INSERT,UPDATE,DELETE}');

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['UpdateBudget(integer,date,numeric,numeric)',
                    'UpdateSalesBudget(integer,date,numeric,numeric,numeric)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
