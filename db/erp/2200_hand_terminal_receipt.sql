-- Goods receipt from the hand terminal's scanned lines: the listed quantities are booked as
-- delivered on the open purchase-order lines of one receiving department, oldest order first.
--
-- The list comes as two arrays of the same length (article numbers and quantities, in list
-- order). Every candidate line of every listed article is locked first, in one statement and
-- one order (order date, order, line), so two sessions receiving the same articles queue on
-- the same line instead of deadlocking, and each reads the delivered quantity the other left.
-- The delivered quantity is written through dbo.BestillingslinjeSettLevert (the stock follows
-- by its trigger); a line that gets all it ordered becomes "Levert" through
-- dbo.BestillingslinjeSettStatus. What no open line can take is returned with status 'U'.
--
-- One row per booking: order, its date and supplier, article and name, the quantity booked
-- and the status: 'L' the line is now fully delivered, 'D' part of the line is still to come,
-- 'U' not booked (no open line of the department takes it).
CREATE FUNCTION dbo.OppdaterBestillingerFraTerminal(p_An_Id text, p_Ik_Ku_ID integer, p_Va text[], p_Antall numeric[])
RETURNS TABLE (Bestnr integer, Dato timestamp, "Leverandør" text, Varenr text, Varenavn text, Levert numeric, Status text)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
  i integer;
  v_Va citext;
  v_Rest numeric;
  v_Ta numeric;
  r record;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF coalesce(btrim(p_An_Id), '') = '' OR NOT EXISTS (SELECT 1 FROM Ansatt a WHERE a.An_ID = btrim(p_An_Id)::citext) THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'Du må velge en brukerkode som mottaket skal registreres med';
  END IF;
  IF p_Ik_Ku_ID IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'Du må velge hvilken avdeling varene er mottatt på';
  END IF;
  IF coalesce(cardinality(p_Va), 0) <> coalesce(cardinality(p_Antall), 0) THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'Varelisten fra håndterminalen er ufullstendig';
  END IF;

  -- The open lines of every listed article, locked in the order they are served.
  PERFORM 1
     FROM Bestillingslinje l JOIN Bestilling b ON b.Be_ID = l.BL_Be_ID
    WHERE b.Be_Ik_Ku_ID = p_Ik_Ku_ID AND b.Be_Status IN (1, 2) AND l.BL_Status IN (0, 1, 2)
      AND l.BL_Va_ID = ANY (SELECT btrim(x)::citext FROM unnest(p_Va) x)
    ORDER BY b.Be_Dato NULLS LAST, b.Be_ID, l.BL_ID
    FOR UPDATE OF l;

  FOR i IN 1 .. coalesce(cardinality(p_Va), 0) LOOP
    v_Va := nullif(btrim(p_Va[i]), '')::citext;
    v_Rest := p_Antall[i];
    CONTINUE WHEN v_Va IS NULL OR coalesce(v_Rest, 0) <= 0;
    FOR r IN SELECT l.BL_ID, l.BL_Status, coalesce(l.BL_Levert, 0) AS Levert, l.BL_Bestilt - coalesce(l.BL_Levert, 0) AS Mangler,
                    b.Be_ID, b.Be_Dato, le.Le_Navn::text AS Le_Navn, l.BL_Va_ID::text AS Va, v.Va_Navn::text AS Va_Navn
               FROM Bestillingslinje l JOIN Bestilling b ON b.Be_ID = l.BL_Be_ID
               LEFT JOIN Leverandor le ON le.Le_ID = b.Be_Le_ID
               LEFT JOIN Vare v ON v.Va_ID = l.BL_Va_ID
              WHERE b.Be_Ik_Ku_ID = p_Ik_Ku_ID AND b.Be_Status IN (1, 2) AND l.BL_Status IN (0, 1, 2)
                AND l.BL_Va_ID = v_Va AND l.BL_Bestilt > coalesce(l.BL_Levert, 0)
              ORDER BY b.Be_Dato NULLS LAST, b.Be_ID, l.BL_ID
    LOOP
      EXIT WHEN v_Rest <= 0;
      v_Ta := least(v_Rest, r.Mangler);
      PERFORM dbo.BestillingslinjeSettLevert(r.BL_ID, r.Levert, r.Levert + v_Ta);
      IF v_Ta = r.Mangler AND r.BL_Status <> 3 THEN
        PERFORM dbo.BestillingslinjeSettStatus(r.BL_ID, r.BL_Status, 3);
      END IF;
      v_Rest := v_Rest - v_Ta;
      Bestnr := r.Be_ID; Dato := r.Be_Dato; "Leverandør" := r.Le_Navn; Varenr := r.Va; Varenavn := r.Va_Navn;
      Levert := v_Ta; Status := CASE WHEN v_Ta = r.Mangler THEN 'L' ELSE 'D' END;
      RETURN NEXT;
    END LOOP;
    IF v_Rest > 0 THEN
      Bestnr := NULL; Dato := NULL; "Leverandør" := NULL; Varenr := v_Va::text;
      Varenavn := (SELECT v.Va_Navn::text FROM Vare v WHERE v.Va_ID = v_Va);
      Levert := v_Rest; Status := 'U';
      RETURN NEXT;
    END IF;
  END LOOP;
END
$$;

-- A receipt line for a purchase-order line that came after the receipt was made (an article
-- the hand terminal scanned that was not on the order), with the quantity registered as
-- received. Only on a receipt under registration, for a line of the receipt's own order.
-- Returns the new line's id.
CREATE FUNCTION dbo.VaremottakNyLinje(p_Mk_ID integer, p_BL_ID integer, p_Mottatt numeric) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Be integer;
  v_Status integer;
  v_Bld integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT k.Mk_Be_ID, k.Mk_Status INTO v_Be, v_Status FROM MottaksKontroll k WHERE k.Mk_Id = p_Mk_ID FOR SHARE;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = format('Finner ikke varemottak nr. %s.', p_Mk_ID);
  ELSIF v_Status <> 0 THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'Du kan ikke importere på et mottak med denne status.';
  ELSIF NOT EXISTS (SELECT 1 FROM Bestillingslinje l WHERE l.BL_ID = p_BL_ID AND l.BL_Be_ID = v_Be) THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = format('Finner ikke bestillingslinje nr. %s.', p_BL_ID);
  END IF;
  v_Bld := dbo.GetID('Bld_ID');
  INSERT INTO Bestillingslinjedetalj (Bld_Id, Bld_Bl_Id, Bld_Mk_ID, Bld_Avvik, Bld_MottattAntall, Bld_Antall)
  VALUES (v_Bld, p_BL_ID, p_Mk_ID, 0, p_Mottatt, NULL);
  RETURN v_Bld;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT f, r, '{EXECUTE}'
  FROM unnest(ARRAY['OppdaterBestillingerFraTerminal(text,integer,text[],numeric[])',
                    'VaremottakNyLinje(integer,integer,numeric)']) f,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
