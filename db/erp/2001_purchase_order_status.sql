-- The status of a purchase order and of its lines changes only through the database's
-- functions, checked against the stored row under lock: a user who saw another status than
-- the one stored is refused and told so, never silently overwritten. A new order or line starts
-- as being registered; a sent order is not deleted, nor a line of a sent and exported order,
-- unless the installation allows it (In_KanSletteBestillingEtterSendt), which also lets a sent
-- order go back to being registered.

INSERT INTO dbo.DbKolonneUnntak (Dbk_Objekt, Dbk_Rettighet, Dbk_Kolonne, Dbk_Art) VALUES
  ('Bestilling', 'UPDATE', 'Be_Status', 'status'),
  ('Bestillingslinje', 'UPDATE', 'BL_Status', 'status');

-- Whether the installation lets a sent order be deleted or set back to being registered.
CREATE FUNCTION dbo.KanSletteBestillingEtterSendt() RETURNS boolean
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM Innstillinger i WHERE coalesce(i.In_KanSletteBestillingEtterSendt, 0) <> 0)
$$;

CREATE FUNCTION dbo.BestillingVakt() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF dbo.SkrevetAvSystemet() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP = 'INSERT' THEN
    IF coalesce(NEW.Be_Status, 0) <> 0 THEN
      RAISE EXCEPTION USING ERRCODE = '42501',
        MESSAGE = 'En ny bestilling registreres med status "Under registrering"; status endres når bestillingen lagres';
    END IF;
    NEW.Be_Status := 0;
    RETURN NEW;
  END IF;
  IF OLD.Be_Status > 0 AND NOT dbo.KanSletteBestillingEtterSendt() THEN
    RAISE EXCEPTION USING ERRCODE = '42501',
      MESSAGE = 'Denne bestillingen kan ikke slettes fordi den er sendt. Du kan sette status til "Avbestilt"';
  END IF;
  RETURN OLD;
END
$$;
CREATE TRIGGER Bestilling_Vakt BEFORE INSERT OR DELETE ON Bestilling
  FOR EACH ROW EXECUTE FUNCTION dbo.BestillingVakt();

CREATE FUNCTION dbo.BestillingslinjeVakt() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF dbo.SkrevetAvSystemet() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP = 'INSERT' THEN
    IF coalesce(NEW.BL_Status, 0) <> 0 THEN
      RAISE EXCEPTION USING ERRCODE = '42501',
        MESSAGE = 'En ny bestillingslinje registreres med status "Under registrering"';
    END IF;
    NEW.BL_Status := 0;
    RETURN NEW;
  END IF;
  IF EXISTS (SELECT 1 FROM Bestilling b WHERE b.Be_ID = OLD.BL_Be_ID AND b.Be_Status > 0)
     AND dbo.BestillingErSendtTilEksterntSystem(OLD.BL_Be_ID) = 1
     AND NOT dbo.KanSletteBestillingEtterSendt() THEN
    RAISE EXCEPTION USING ERRCODE = '42501',
      MESSAGE = 'Denne bestillingslinjen kan ikke slettes fordi bestillingen er sendt. Du kan sette status til "Avbestilt"';
  END IF;
  RETURN OLD;
END
$$;
CREATE TRIGGER Bestillingslinje_Vakt BEFORE INSERT OR DELETE ON Bestillingslinje
  FOR EACH ROW EXECUTE FUNCTION dbo.BestillingslinjeVakt();

-- Sets the order's status from p_Fra (the status the user's edit started from) to p_Til. The
-- lines follow the two transitions that send an order and take it back: 0 -> 1 makes every
-- line that is neither ordered nor cancelled ordered; 1 -> 0 makes every line that is neither
-- registered nor cancelled and has nothing delivered registered again. Returns the number of
-- lines changed.
CREATE FUNCTION dbo.BestillingSettStatus(p_Be_ID integer, p_Fra integer, p_Til integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Status integer;
  v_Linjer integer := 0;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF p_Til IS NULL OR p_Til NOT BETWEEN 0 AND 4 THEN
    RAISE EXCEPTION USING MESSAGE = 'Ugyldig status for bestillingen';
  END IF;
  SELECT b.Be_Status INTO v_Status FROM Bestilling b WHERE b.Be_ID = p_Be_ID FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING MESSAGE = format('Bestilling %s finnes ikke', p_Be_ID);
  END IF;
  IF v_Status IS DISTINCT FROM p_Fra THEN
    RAISE EXCEPTION USING
      MESSAGE = format('Status på bestilling %s er endret av en annen bruker. Les bestillingen inn på nytt og prøv igjen.', p_Be_ID);
  END IF;
  IF p_Til = p_Fra THEN
    RETURN 0;
  END IF;
  IF p_Fra > 0 AND p_Til = 0 AND NOT dbo.KanSletteBestillingEtterSendt() THEN
    RAISE EXCEPTION USING ERRCODE = '42501',
      MESSAGE = 'Du kan ikke endre status fra "I bestilling" til "Under registrering"';
  END IF;
  UPDATE Bestilling SET Be_Status = p_Til WHERE Be_ID = p_Be_ID AND Be_Status = p_Fra;
  IF p_Fra = 0 AND p_Til = 1 THEN
    UPDATE Bestillingslinje SET BL_Status = 1 WHERE BL_Be_ID = p_Be_ID AND BL_Status NOT IN (1, 4);
    GET DIAGNOSTICS v_Linjer = ROW_COUNT;
  ELSIF p_Fra = 1 AND p_Til = 0 THEN
    UPDATE Bestillingslinje SET BL_Status = 0
     WHERE BL_Be_ID = p_Be_ID AND BL_Status NOT IN (0, 4) AND coalesce(BL_Levert, 0) = 0;
    GET DIAGNOSTICS v_Linjer = ROW_COUNT;
  END IF;
  RETURN v_Linjer;
END
$$;

-- Sets one line's status from p_Fra (as the user saw it) to p_Til.
CREATE FUNCTION dbo.BestillingslinjeSettStatus(p_BL_ID integer, p_Fra integer, p_Til integer) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Status integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF p_Til IS NULL OR p_Til NOT BETWEEN 0 AND 4 THEN
    RAISE EXCEPTION USING MESSAGE = 'Ugyldig status for bestillingslinjen';
  END IF;
  SELECT l.BL_Status INTO v_Status FROM Bestillingslinje l WHERE l.BL_ID = p_BL_ID FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING MESSAGE = format('Bestillingslinje %s finnes ikke', p_BL_ID);
  END IF;
  IF v_Status IS DISTINCT FROM p_Fra THEN
    RAISE EXCEPTION USING
      MESSAGE = 'Status på bestillingslinjen er endret av en annen bruker. Les bestillingen inn på nytt og prøv igjen.';
  END IF;
  UPDATE Bestillingslinje SET BL_Status = p_Til WHERE BL_ID = p_BL_ID;
END
$$;

-- "Sett status til \"I bestilling\"": every line of the order with more ordered than delivered
-- becomes ordered, whatever its status. Returns the number of lines changed.
CREATE FUNCTION dbo.BestillingslinjerSettIBestilling(p_Be_ID integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Linjer integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  PERFORM 1 FROM Bestilling b WHERE b.Be_ID = p_Be_ID FOR UPDATE;
  UPDATE Bestillingslinje SET BL_Status = 1
   WHERE BL_Be_ID = p_Be_ID AND coalesce(BL_Bestilt, 0) > coalesce(BL_Levert, 0) AND BL_Status <> 1;
  GET DIAGNOSTICS v_Linjer = ROW_COUNT;
  RETURN v_Linjer;
END
$$;

-- What the purchase-order window reads of suppliers, forwarders and currency ratios.
ALTER TABLE Leverandor
  ADD COLUMN IF NOT EXISTS Le_GratisFraktTerskel numeric,
  ADD COLUMN IF NOT EXISTS Le_Bfr_ID integer,
  ADD COLUMN IF NOT EXISTS Le_Ss_ID integer,
  ADD COLUMN IF NOT EXISTS Le_Ag_ID integer,
  ADD COLUMN IF NOT EXISTS Le_FraktTid integer,
  ADD COLUMN IF NOT EXISTS Le_PostAdr citext,
  ADD COLUMN IF NOT EXISTS Le_PostAdr2 citext,
  ADD COLUMN IF NOT EXISTS Le_PostPostNr citext,
  ADD COLUMN IF NOT EXISTS Le_PostSted citext;
ALTER TABLE Befrakter
  ADD COLUMN IF NOT EXISTS Bfr_Ss_Id_POD integer,
  ADD COLUMN IF NOT EXISTS Bfr_Ss_Id_POL integer;
ALTER TABLE ValutaForhold
  ADD COLUMN IF NOT EXISTS Vaf_SisteVaremottakKurs numeric;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT f, r, '{EXECUTE}'
  FROM unnest(ARRAY['BestillingSettStatus(integer,integer,integer)', 'BestillingslinjeSettStatus(integer,integer,integer)',
                    'BestillingslinjerSettIBestilling(integer)', 'KanSletteBestillingEtterSendt()']) f,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('BestillingVakt()', 'r_OstrelAdministrator', '{}'),
  ('BestillingslinjeVakt()', 'r_OstrelAdministrator', '{}');
