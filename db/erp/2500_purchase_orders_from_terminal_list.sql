-- Purchase orders made from the hand terminal's scanned list.
--
-- The list comes as two arrays of the same length (article numbers and quantities, in list
-- order); the window gathers them on its own connection in batches before the call. One
-- order is made per supplier and currency of the listed articles, one line per article with
-- the quantities of its rows added up. The orders are for the stock of p_Eier_Ik_Ku_ID (the
-- receiving warehouse, Be_Ik_Ku_ID, where a delivery moves stock) and are placed by the
-- ordering department p_Ik_Ku_ID (Be_Eier_Ik_Ku_Id). With p_BrukBestilt the quantities are
-- ordered (order and lines "being registered"); without it they are taken as delivered at
-- once: the lines are written delivered through dbo.BestillingslinjeSettLevert (the stock
-- follows by its trigger) and the order is "Levert".
--
-- Rows: one per new order (Br_Be_ID) and one per message for the user (Mld_Type 1 a row that
-- was left out, Mld_Tekst the reason). Rows without article number are left out silently.
CREATE FUNCTION dbo.LagBestillingerFraVareListe(p_Ik_Ku_ID integer, p_Eier_Ik_Ku_ID integer, p_ViaAgent boolean,
                                                p_BrukBestilt boolean, p_An_Id text, p_Va text[], p_Antall numeric[])
RETURNS TABLE (Br_Be_ID integer, Mld_Type smallint, Mld_Tekst text)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
  v_Be integer;
  v_Bl integer;
  v_Key text;
  v_Nokler text[] := '{}';
  v_Laget integer[] := '{}';
  v_Nr integer;
  r record;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF coalesce(btrim(p_An_Id), '') = '' OR NOT EXISTS (SELECT 1 FROM Ansatt a WHERE a.An_ID = btrim(p_An_Id)::citext) THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'Du må velge en brukerkode som bestillingen skal registreres med';
  END IF;
  IF p_Ik_Ku_ID IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'Du må velge en bestiller';
  END IF;
  IF p_Eier_Ik_Ku_ID IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'Du må velge hvilket lager bestillingene skal til';
  END IF;
  IF coalesce(cardinality(p_Va), 0) <> coalesce(cardinality(p_Antall), 0) THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'Varelisten fra håndterminalen er ufullstendig';
  END IF;

  FOR r IN
    WITH rader AS (
      SELECT nullif(btrim(x.va), '')::citext AS Va, x.antall, x.nr
        FROM unnest(p_Va, p_Antall) WITH ORDINALITY AS x(va, antall, nr)),
    varer AS (
      SELECT rd.Va, sum(rd.antall) AS Antall, min(rd.nr) AS Nr FROM rader rd WHERE rd.Va IS NOT NULL GROUP BY rd.Va)
    SELECT vr.Va::text AS Liste_Va, vr.Antall, v.Va_ID, v.Va_Le_ID, v.Va_Vu_ID, v.Va_PrisInn, v.Va_KostPris,
           coalesce(v.Va_Lb_ID, le.Le_Lb_ID) AS Lb, coalesce(v.Va_Bb_ID, le.Le_Bb_ID) AS Bb, le.Le_ID,
           (SELECT coalesce(vu.Vu_KursVedNyeBestillinger, vu.Vu_Kurs) FROM Valuta vu WHERE vu.Vu_ID = v.Va_Vu_ID) AS Kurs
      FROM varer vr LEFT JOIN Vare v ON v.Va_ID = vr.Va LEFT JOIN Leverandor le ON le.Le_ID = v.Va_Le_ID
     ORDER BY vr.Nr
  LOOP
    IF r.Va_ID IS NULL THEN
      Br_Be_ID := NULL; Mld_Type := 1; Mld_Tekst := format('Varenummer %s finnes ikke og er ikke bestilt.', r.Liste_Va);
      RETURN NEXT; CONTINUE;
    ELSIF r.Le_ID IS NULL OR r.Va_Vu_ID IS NULL THEN
      Br_Be_ID := NULL; Mld_Type := 1; Mld_Tekst := format('Vare %s har ingen leverandør eller valuta og er ikke bestilt.', r.Liste_Va);
      RETURN NEXT; CONTINUE;
    ELSIF coalesce(r.Antall, 0) <= 0 THEN
      Br_Be_ID := NULL; Mld_Type := 1; Mld_Tekst := format('Vare %s har ikke noe antall og er ikke bestilt.', r.Liste_Va);
      RETURN NEXT; CONTINUE;
    END IF;
    v_Key := concat_ws('|', r.Va_Le_ID, r.Va_Vu_ID);
    v_Nr := array_position(v_Nokler, v_Key);
    IF v_Nr IS NOT NULL THEN
      v_Be := v_Laget[v_Nr];
    ELSE
      v_Be := dbo.GetID('BE_ID');
      INSERT INTO Bestilling (Be_ID, Be_Le_ID, Be_Vu_ID, Be_Vu_Kurs, Be_Lb_ID, Be_Bb_ID, Be_An_Id, Be_Ik_Ku_Id, Be_Eier_Ik_Ku_Id,
                              Be_ViaAgent, Be_Status, Be_Dato, Be_Tilleggsinfo, Be_InsDato, Be_InsBruker, Be_UpdDato, Be_UpdBruker,
                              Be_Rembursbelop)
      VALUES (v_Be, r.Va_Le_ID, r.Va_Vu_ID, coalesce(r.Kurs, 1), r.Lb, r.Bb, btrim(p_An_Id), p_Eier_Ik_Ku_ID, p_Ik_Ku_ID,
              CASE WHEN p_ViaAgent THEN 1 ELSE 0 END, CASE WHEN p_BrukBestilt THEN 0 ELSE 3 END,
              CASE WHEN p_BrukBestilt THEN NULL ELSE localtimestamp END, 'Laget fra håndterminal',
              localtimestamp, dbo.GetCurrentUser(), localtimestamp, dbo.GetCurrentUser(), 0);
      v_Nokler := v_Nokler || v_Key;
      v_Laget := v_Laget || v_Be;
    END IF;
    v_Bl := dbo.GetID('BL_ID');
    INSERT INTO Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_Bestilt, Bl_Antall, Bl_Levert, Bl_Pris, Bl_Status, Bl_Kostpris,
                                  Bl_InsDato, Bl_InsBruker, Bl_UpdDato, Bl_UpdBruker)
    VALUES (v_Bl, v_Be, r.Va_ID, r.Antall, r.Antall, 0, r.Va_PrisInn, CASE WHEN p_BrukBestilt THEN 0 ELSE 3 END, r.Va_KostPris,
            localtimestamp, dbo.GetCurrentUser(), localtimestamp, dbo.GetCurrentUser());
    IF NOT p_BrukBestilt THEN
      PERFORM dbo.BestillingslinjeSettLevert(v_Bl, 0, r.Antall);
    END IF;
  END LOOP;

  FOREACH v_Be IN ARRAY v_Laget LOOP
    Br_Be_ID := v_Be; Mld_Type := NULL; Mld_Tekst := NULL;
    RETURN NEXT;
  END LOOP;
END
$$;

-- Merges orders just made from the list into the existing open orders they match: an order
-- still being registered (status 0) of the same supplier, currency, warehouse, orderer and
-- agent road, the oldest first. The new order's lines move over, a quantity onto the line of
-- the same article being registered when there is one, and the emptied new order is
-- removed. Orders that were delivered at once, or that match nothing, stay. Every order
-- involved is locked in id order first, so two sessions merging into one order queue.
-- Returns the ids of the orders the list's lines now stand on, each once.
CREATE FUNCTION dbo.LagSamlebestilling(p_Be integer[])
RETURNS TABLE (Br_Be_ID integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
  n record;
  v_Til integer;
  v_Resultat integer[] := '{}';
  l record;
  v_Bl integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  -- Only orders this user made from a list can be merged away.
  FOR n IN SELECT b.* FROM Bestilling b
            WHERE b.Be_ID = ANY (p_Be) AND b.Be_Tilleggsinfo = 'Laget fra håndterminal' AND b.Be_InsBruker = dbo.GetCurrentUser()
            ORDER BY b.Be_ID FOR UPDATE LOOP
    v_Til := NULL;
    IF n.Be_Status = 0 THEN
      SELECT b.Be_ID INTO v_Til
        FROM Bestilling b
       WHERE b.Be_Status = 0 AND NOT b.Be_ID = ANY (p_Be)
         AND b.Be_Le_ID IS NOT DISTINCT FROM n.Be_Le_ID AND b.Be_Vu_ID IS NOT DISTINCT FROM n.Be_Vu_ID
         AND b.Be_Ik_Ku_Id IS NOT DISTINCT FROM n.Be_Ik_Ku_Id AND b.Be_Eier_Ik_Ku_Id IS NOT DISTINCT FROM n.Be_Eier_Ik_Ku_Id
         AND b.Be_ViaAgent = n.Be_ViaAgent
       ORDER BY coalesce(b.Be_InsDato, '-infinity'), b.Be_ID
       LIMIT 1
       FOR UPDATE;
    END IF;
    IF v_Til IS NULL THEN
      IF NOT n.Be_ID = ANY (v_Resultat) THEN v_Resultat := v_Resultat || n.Be_ID; END IF;
      CONTINUE;
    END IF;
    FOR l IN SELECT * FROM Bestillingslinje x WHERE x.BL_Be_ID = n.Be_ID ORDER BY x.BL_ID FOR UPDATE LOOP
      SELECT x.BL_ID INTO v_Bl FROM Bestillingslinje x
       WHERE x.BL_Be_ID = v_Til AND x.BL_Va_ID = l.BL_Va_ID AND x.BL_Status = 0
       ORDER BY x.BL_ID LIMIT 1 FOR UPDATE;
      IF FOUND THEN
        UPDATE Bestillingslinje x SET BL_Bestilt = x.BL_Bestilt + l.BL_Bestilt, Bl_Antall = coalesce(x.Bl_Antall, 0) + coalesce(l.Bl_Antall, 0),
                                      Bl_UpdDato = localtimestamp, Bl_UpdBruker = dbo.GetCurrentUser()
         WHERE x.BL_ID = v_Bl;
        DELETE FROM Bestillingslinje x WHERE x.BL_ID = l.BL_ID;
      ELSE
        UPDATE Bestillingslinje x SET BL_Be_ID = v_Til, Bl_UpdDato = localtimestamp, Bl_UpdBruker = dbo.GetCurrentUser()
         WHERE x.BL_ID = l.BL_ID;
      END IF;
    END LOOP;
    DELETE FROM Bestilling b WHERE b.Be_ID = n.Be_ID;
    UPDATE Bestilling b SET Be_UpdDato = localtimestamp, Be_UpdBruker = dbo.GetCurrentUser() WHERE b.Be_ID = v_Til;
    IF NOT v_Til = ANY (v_Resultat) THEN v_Resultat := v_Resultat || v_Til; END IF;
  END LOOP;
  RETURN QUERY SELECT x FROM unnest(v_Resultat) x;
END
$$;

-- The list on its way to dbo.LagBestillingerFraVareListe: a temporary table of the caller's
-- session, made again for every run and filled in batches, read back whole in list order.
-- These run with the caller's rights: the table is the session's own.
CREATE FUNCTION dbo.TmpVareLinjerNy() RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  DROP TABLE IF EXISTS pg_temp.tmpVareLinjer;
  CREATE TEMPORARY TABLE tmpVareLinjer (vl_nr serial, vl_va_id text, vl_ant numeric);
END
$$;

CREATE FUNCTION dbo.TmpVareLinjerLeggTil(p_Va text[], p_Antall numeric[]) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  INSERT INTO pg_temp.tmpVareLinjer (vl_va_id, vl_ant)
  SELECT x.va, x.ant FROM unnest(p_Va, p_Antall) WITH ORDINALITY AS x(va, ant, nr) ORDER BY x.nr;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

CREATE FUNCTION dbo.TmpVareLinjer() RETURNS TABLE (Va text[], Antall numeric[])
LANGUAGE plpgsql STABLE SET search_path = dbo, public, pg_temp AS $$
BEGIN
  RETURN QUERY SELECT coalesce(array_agg(t.vl_va_id ORDER BY t.vl_nr), '{}'), coalesce(array_agg(t.vl_ant ORDER BY t.vl_nr), '{}')
                 FROM pg_temp.tmpVareLinjer t;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT f, r, '{EXECUTE}'
  FROM unnest(ARRAY['LagBestillingerFraVareListe(integer,integer,boolean,boolean,text,text[],numeric[])',
                    'LagSamlebestilling(integer[])', 'TmpVareLinjerNy()', 'TmpVareLinjerLeggTil(text[],numeric[])',
                    'TmpVareLinjer()']) f,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
