-- Collective orders: the open orders of one customer from one warehouse collected under one
-- order, so that they are picked on one picking list and billed on one invoice. An order
-- collected under another has Or_Or_Id = the collecting order; the collecting order has
-- Or_Or_Id = itself. Invoicing (LagFaktura) bills the collecting order with the lines and sums
-- of the orders under it.
--
-- LagSamleordre collects the customer's open orders (status 0, ordinary orders) from the
-- warehouse that no order collects yet: under the open collecting order the customer already
-- has there, else under the oldest of them. One order alone is not collected. Each collected
-- order gets a history row. Returns the collecting order, 0 when nothing was collected.
-- Two sessions collecting for the same customer take turns (the second then finds the orders
-- collected); an order another user is editing refuses the whole collecting, and it all
-- belongs to the caller's transaction.
CREATE FUNCTION dbo.LagSamleordre(p_Ku_Id integer, p_Ik_Ku_Id integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Samle integer;
  v_Ny boolean := false;
  v_Or integer;
  v_Antall integer := 0;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF p_Ku_Id IS NULL OR p_Ik_Ku_Id IS NULL THEN
    RETURN 0;
  END IF;
  PERFORM pg_advisory_xact_lock(hashtext('LagSamleordre'), p_Ku_Id);
  PERFORM 1 FROM Ordre o
   WHERE o.Or_Ku_ID = p_Ku_Id AND o.Or_Fra_Ik_Ku_Id = p_Ik_Ku_Id AND o.Or_Status = 0 AND o.Or_Ordretype = 1
   ORDER BY o.Or_ID FOR UPDATE;
  SELECT o.Or_ID INTO v_Samle FROM Ordre o
   WHERE o.Or_Ku_ID = p_Ku_Id AND o.Or_Fra_Ik_Ku_Id = p_Ik_Ku_Id AND o.Or_Status = 0 AND o.Or_Ordretype = 1
     AND o.Or_Or_Id = o.Or_ID
   ORDER BY o.Or_ID LIMIT 1;
  IF v_Samle IS NULL THEN
    SELECT min(o.Or_ID) INTO v_Samle FROM Ordre o
     WHERE o.Or_Ku_ID = p_Ku_Id AND o.Or_Fra_Ik_Ku_Id = p_Ik_Ku_Id AND o.Or_Status = 0 AND o.Or_Ordretype = 1
       AND o.Or_Or_Id IS NULL;
    v_Ny := true;
  END IF;
  IF v_Samle IS NULL THEN
    RETURN 0;
  END IF;
  FOR v_Or IN
    UPDATE Ordre o SET Or_Or_Id = v_Samle
     WHERE o.Or_Ku_ID = p_Ku_Id AND o.Or_Fra_Ik_Ku_Id = p_Ik_Ku_Id AND o.Or_Status = 0 AND o.Or_Ordretype = 1
       AND o.Or_Or_Id IS NULL AND o.Or_ID <> v_Samle
    RETURNING o.Or_ID
  LOOP
    INSERT INTO OrdreHistorikk (Ok_Or_ID, Ok_Tid, Ok_Type, Ok_Bruker, Ok_Beskrivelse)
    VALUES (v_Or, localtimestamp, 'SAMLEORDRE', GetCurrentUser(), 'Samlet på ordre ' || v_Samle);
    v_Antall := v_Antall + 1;
  END LOOP;
  IF v_Antall = 0 THEN
    RETURN CASE WHEN v_Ny THEN 0 ELSE v_Samle END;
  END IF;
  IF v_Ny THEN
    UPDATE Ordre o SET Or_Or_Id = v_Samle WHERE o.Or_ID = v_Samle;
  END IF;
  INSERT INTO OrdreHistorikk (Ok_Or_ID, Ok_Tid, Ok_Type, Ok_Bruker, Ok_Beskrivelse)
  VALUES (v_Samle, localtimestamp, 'SAMLEORDRE', GetCurrentUser(), v_Antall || ' ordre(r) samlet på denne ordren');
  RETURN v_Samle;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'LagSamleordre(integer,integer)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
