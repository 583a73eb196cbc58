-- A product number is taken once: every new product row waits for a creation of the same
-- number in another session (the lock dbo.StartNyttProdukt takes) and is then refused with
-- the message users know, not the unique index's own text.
CREATE FUNCTION dbo.ProduktNyttNummer() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Navn citext;
BEGIN
  PERFORM pg_advisory_xact_lock(hashtext('dbo.StartNyttProdukt'), hashtext(lower(trim(NEW.P_Id)::text)));
  SELECT p.P_Navn INTO v_Navn FROM Produkt p WHERE p.P_Id = NEW.P_Id;
  IF FOUND THEN
    RAISE EXCEPTION 'Produktnummer % er allerede brukt (%).', trim(NEW.P_Id), v_Navn;
  END IF;
  RETURN NEW;
END
$$;

CREATE TRIGGER Produkt_NyttNummer BEFORE INSERT ON Produkt FOR EACH ROW EXECUTE FUNCTION dbo.ProduktNyttNummer();

-- A trigger's function is run by the trigger only.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES ('ProduktNyttNummer()', 'r_OstrelAdministrator', '{}');
