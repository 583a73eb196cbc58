-- Goods receipt from the hand terminal's scanned lines: the listed quantities are booked as
-- delivered on the open purchase-order lines of one receiving department, oldest order first.
--
-- The list comes as two arrays of the same length (article numbers and quantities, in list
-- order). Every candidate line of every listed article is locked first, in one statement and
-- one order (order date, order, line), so two sessions receiving the same articles queue on
-- the same line instead of deadlocking, and each reads the delivered quantity the other left.
-- The delivered quantity is written through dbo.BestillingslinjeSettLevert (the stock follows
-- by its trigger); a line that gets all it ordered becomes "Levert" through
-- dbo.BestillingslinjeSettStatus. What no open line can take comes in on a new order of the
-- article's supplier for the department, ordered and delivered at once ("Levert"): one order
-- per supplier and currency in a run. An article without supplier or currency is not booked.
--
-- One row per booking: order, its date and supplier, article and name, the quantity booked
-- and the status: 'L' the line is now fully delivered, 'D' part of the line is still to come,
-- 'N' delivered on a new order, 'U' not booked.
CREATE FUNCTION dbo.OppdaterBestillingerFraTerminal(p_An_Id text, p_Ik_Ku_ID integer, p_Va text[], p_Antall numeric[])
RETURNS TABLE (Bestnr integer, Dato timestamp, "Leverandør" text, Varenr text, Varenavn text, Levert numeric, Status text)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
  i integer;
  v_Va citext;
  v_Rest numeric;
  v_Ta numeric;
  v_Be integer;
  v_Bl integer;
  v_Kurs numeric;
  v_Nokler text[] := '{}';
  v_Laget integer[] := '{}';
  v_Nr integer;
  r record;
  s record;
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
  -- Then the department's stock of those articles, in article order: every stock row this run
  -- moves is held before the first move.
  PERFORM 1 FROM Beholdning bh
    WHERE bh.Bh_Ik_Ku_Id = p_Ik_Ku_ID AND bh.Bh_Va_Id = ANY (SELECT btrim(x)::citext FROM unnest(p_Va) x)
    ORDER BY bh.Bh_Va_Id
    FOR UPDATE;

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
    CONTINUE WHEN v_Rest <= 0;
    SELECT v.Va_ID, v.Va_Navn::text AS Va_Navn, v.Va_Le_ID, v.Va_Vu_ID, v.Va_PrisInn, v.Va_KostPris,
           coalesce(v.Va_Lb_ID, le.Le_Lb_ID) AS Lb, coalesce(v.Va_Bb_ID, le.Le_Bb_ID) AS Bb, le.Le_Navn::text AS Le_Navn,
           (SELECT coalesce(vu.Vu_KursVedNyeBestillinger, vu.Vu_Kurs) FROM Valuta vu WHERE vu.Vu_ID = v.Va_Vu_ID) AS Kurs
      INTO s
      FROM Vare v LEFT JOIN Leverandor le ON le.Le_ID = v.Va_Le_ID
     WHERE v.Va_ID = v_Va;
    IF NOT FOUND OR s.Va_Le_ID IS NULL OR s.Va_Vu_ID IS NULL OR s.Le_Navn IS NULL THEN
      Bestnr := NULL; Dato := NULL; "Leverandør" := NULL; Varenr := v_Va::text; Varenavn := s.Va_Navn;
      Levert := v_Rest; Status := 'U';
      RETURN NEXT;
      CONTINUE;
    END IF;
    v_Nr := array_position(v_Nokler, concat_ws('|', s.Va_Le_ID, s.Va_Vu_ID));
    IF v_Nr IS NOT NULL THEN
      v_Be := v_Laget[v_Nr];
    ELSE
      v_Be := dbo.GetID('BE_ID');
      INSERT INTO Bestilling (Be_ID, Be_Le_ID, Be_Vu_ID, Be_Vu_Kurs, Be_Lb_ID, Be_Bb_ID, Be_An_Id, Be_Ik_Ku_Id, Be_Eier_Ik_Ku_Id,
                              Be_ViaAgent, Be_Status, Be_Dato, Be_Tilleggsinfo, Be_InsDato, Be_InsBruker, Be_UpdDato, Be_UpdBruker,
                              Be_Rembursbelop)
      VALUES (v_Be, s.Va_Le_ID, s.Va_Vu_ID, coalesce(s.Kurs, 1), s.Lb, s.Bb, btrim(p_An_Id), p_Ik_Ku_ID, p_Ik_Ku_ID,
              0, 3, localtimestamp, 'Mottatt fra håndterminal', localtimestamp, dbo.GetCurrentUser(), localtimestamp,
              dbo.GetCurrentUser(), 0);
      v_Nokler := v_Nokler || concat_ws('|', s.Va_Le_ID, s.Va_Vu_ID);
      v_Laget := v_Laget || v_Be;
    END IF;
    -- Ordered as delivered; the delivered quantity is written after the row so the stock follows.
    v_Bl := dbo.GetID('BL_ID');
    INSERT INTO Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_Bestilt, Bl_Antall, Bl_Levert, Bl_Pris, Bl_Status, Bl_Kostpris,
                                  Bl_InsDato, Bl_InsBruker, Bl_UpdDato, Bl_UpdBruker)
    VALUES (v_Bl, v_Be, s.Va_ID, v_Rest, v_Rest, 0, s.Va_PrisInn, 3, s.Va_KostPris,
            localtimestamp, dbo.GetCurrentUser(), localtimestamp, dbo.GetCurrentUser());
    PERFORM dbo.BestillingslinjeSettLevert(v_Bl, 0, v_Rest);
    Bestnr := v_Be; Dato := (SELECT b.Be_Dato FROM Bestilling b WHERE b.Be_ID = v_Be); "Leverandør" := s.Le_Navn;
    Varenr := s.Va_ID::text; Varenavn := s.Va_Navn; Levert := v_Rest; Status := 'N';
    RETURN NEXT;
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
