-- An order's status, its effectuation record, its history and its edit lock change only
-- through the database's functions. Users edit every other column of an order; a new order
-- starts as an order or an offer; orders that have moved stock or are invoiced are not
-- deleted, and invoiced ones not changed unless the installation allows it until the journal.

INSERT INTO dbo.DbKolonneUnntak (Dbk_Objekt, Dbk_Rettighet, Dbk_Kolonne) VALUES ('Ordre', 'UPDATE', 'Or_Status');

CREATE FUNCTION dbo.OrdreVakt() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF dbo.SkrevetAvSystemet() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP = 'INSERT' THEN
    IF NEW.Or_Status NOT IN (0, 64) THEN
      RAISE EXCEPTION USING ERRCODE = '42501',
        MESSAGE = 'En ny ordre registreres som ordre eller tilbud; status endres bare ved effektuering og fakturering';
    END IF;
    RETURN NEW;
  END IF;
  IF TG_OP = 'DELETE' THEN
    IF NOT (OLD.Or_Status <= 3 OR OLD.Or_Status = 64) THEN
      RAISE EXCEPTION USING ERRCODE = '42501',
        MESSAGE = format('Ordre %s kan ikke slettes fordi den er effektuert eller fakturert', OLD.Or_ID);
    END IF;
    RETURN OLD;
  END IF;
  -- Invoiced (or further): only where the installation allows changes until the journal.
  IF OLD.Or_Status <> 64 AND OLD.Or_Status >= 8
     AND (OLD.Or_Status >= 16
          OR NOT EXISTS (SELECT 1 FROM Innstillinger i WHERE coalesce(i.In_KanEndreFakturertOrdre, 0) <> 0)) THEN
    RAISE EXCEPTION USING ERRCODE = '42501',
      MESSAGE = format('Ordre %s kan ikke endres fordi den er fakturert', OLD.Or_ID);
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER Ordre_Vakt BEFORE INSERT OR UPDATE OR DELETE ON Ordre
  FOR EACH ROW EXECUTE FUNCTION dbo.OrdreVakt();

-- Turns an order into an offer or back. p_Fra is the status the user saw: when the order has
-- moved on since (effectuated by someone else, or already switched), nothing changes and the
-- result is null.
CREATE FUNCTION dbo.EndreTilbudStatus(p_Or_Id integer, p_Fra integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Status integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  UPDATE Ordre o SET Or_Status = CASE o.Or_Status WHEN 0 THEN 64 ELSE 0 END
   WHERE o.Or_ID = p_Or_Id AND o.Or_Status = p_Fra AND o.Or_Status IN (0, 64)
  RETURNING o.Or_Status INTO v_Status;
  RETURN v_Status;
END
$$;

-- History rows name the user who wrote them and when, whatever the writer sends.
CREATE TRIGGER OrdreHistorikk_Ny BEFORE INSERT ON OrdreHistorikk
  FOR EACH ROW EXECUTE FUNCTION dbo.SkrevetAvNy('ok_bruker', 'ok_tid');

-- Effectuation and its undoing write the status, the effectuation record and the stock: they
-- run as their owner, for the roles that may execute them.
DO $$
DECLARE
  f regprocedure;
BEGIN
  FOR f IN SELECT p.oid::regprocedure FROM pg_proc p
            WHERE p.pronamespace = 'dbo'::regnamespace
              AND p.proname IN ('effektuerordre', 'oppheveffektuering', 'laasordre', 'frigiordre')
  LOOP
    EXECUTE format('ALTER FUNCTION %s SECURITY DEFINER SET search_path = dbo, public, pg_temp', f);
  END LOOP;
END
$$;

-- Rights: users read the effectuation record and the edit locks; the history only grows;
-- the steps inside effectuation are not called on their own.
UPDATE dbo.DbRettighet SET Dbr_Rettigheter = '{SELECT}'
 WHERE Dbr_Objekt IN ('OrdreEffektuert', 'OrdreLaas');
UPDATE dbo.DbRettighet SET Dbr_Rettigheter = '{SELECT,INSERT}'
 WHERE Dbr_Objekt = 'OrdreHistorikk';
UPDATE dbo.DbRettighet SET Dbr_Rettigheter = '{}'
 WHERE Dbr_Objekt IN ('OrdreLagerbevegelse(integer,integer)', 'LagRestordre(integer)', 'OrdreFakturagebyr(integer)');

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'EndreTilbudStatus(integer,integer)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('OrdreVakt()', 'r_OstrelAdministrator', '{}');
