-- Working a stock count: users write a count's department, period and price category and its
-- lines' article, counted quantity, correction, write-down, shelf and zones; the database
-- gives a line its name, price and expected stock, keeps the status, the stamps and what the
-- count did to stock, and moves stock from a count only here, as a recorded adjustment under
-- a stock transaction of the count (type 4), with the count's row locked. A closed count
-- (status 16) takes no line changes and moves no stock.

-- ---------------------------------------------------------------------------------------
-- The count's lock, its period and what its lines take from the articles.

-- The count p_Vt_Id locked for the caller's transaction; refused when it is unknown or, with
-- p_Aapen, closed. Line writers take a share lock, so closing the count waits for them and a
-- line written after the close sees it closed.
CREATE FUNCTION dbo.VaretellingLaas(p_Vt_Id integer, p_Aapen boolean, p_Eksklusiv boolean)
RETURNS varetelling
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v varetelling%ROWTYPE;
BEGIN
  IF p_Eksklusiv THEN
    SELECT * INTO v FROM varetelling t WHERE t.Vt_ID = p_Vt_Id FOR UPDATE;
  ELSE
    SELECT * INTO v FROM varetelling t WHERE t.Vt_ID = p_Vt_Id FOR SHARE;
  END IF;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING MESSAGE = format('Finner ikke varetelling %s', coalesce(p_Vt_Id::text, ''));
  END IF;
  IF p_Aapen AND v.Vt_Status >= 16 THEN
    RAISE EXCEPTION USING MESSAGE = 'Du kan ikke gjøre dette fordi tellingen er avsluttet';
  END IF;
  RETURN v;
END
$$;

-- A period is year, month and an optional running number written together: more than five
-- digits, the fifth and sixth a month from 1 to 12.
CREATE FUNCTION dbo.VaretellingPeriodeGyldig(p_Periode integer) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT p_Periode IS NOT NULL AND p_Periode > 0 AND char_length(p_Periode::text) > 5
     AND substr(p_Periode::text, 5, 2)::integer BETWEEN 1 AND 12
$$;

-- What a count line of article p_Va_Id gets in count p_Vt_Id: the article's name, its price in
-- the count's price category (negative: the weighted cost price of the stock holder's
-- accounting unit, else the article's cost price), the stock of a holder the department takes
-- its stock from, and its EAN-13 alias. A row comes only where the article has such a stock row
-- (and, for a price category of 0 or above, a price in it); the department's own stock comes
-- first. A number that finds nothing is tried once as an alias; Va_ID is the number used.
CREATE FUNCTION dbo.VaretellingVareOppslag(p_Vt_Id integer, p_Va_Id citext)
RETURNS TABLE (Va_ID citext, Navn citext, Pris numeric, Teoretisk numeric, EAN13 citext)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Ku integer;
  v_Pi integer;
  v_Va citext := btrim(p_Va_Id);
  v_Runde integer;
BEGIN
  SELECT t.Vt_Ik_Ku_ID, t.Vt_Pi_ID INTO v_Ku, v_Pi FROM varetelling t WHERE t.Vt_ID = p_Vt_Id;
  FOR v_Runde IN 1 .. 2 LOOP
    RETURN QUERY
      SELECT va.Va_ID, va.Va_Navn,
             CASE WHEN v_Pi >= 0 THEN p.Ps_Prisen ELSE coalesce(rk.Rko_VektetKostpris, va.Va_KostPris) END,
             b.Bh_Antall,
             (SELECT min(a.Vr_ID) FROM Varealias a WHERE a.Vr_Va_ID = va.Va_ID AND a.Vr_Navn = 'EAN13')
        FROM Vare va
        JOIN vLager l ON l.Krl_Fra_Ku_ID = v_Ku
        JOIN Beholdning b ON b.Bh_Va_Id = va.Va_ID AND b.Bh_Ik_Ku_Id = l.Krl_Til_Ku_ID
        LEFT JOIN Pris p ON p.Ps_Va_ID = va.Va_ID AND p.Ps_Pi_ID = v_Pi
        LEFT JOIN Internkunde ik ON ik.Ik_Ku_ID = b.Bh_Ik_Ku_Id
        LEFT JOIN RegnskapsenhetKostpris rk ON rk.Rko_Ren_Id = ik.Ik_Ren_Id AND rk.Rko_Va_Id = va.Va_ID
       WHERE va.Va_ID = v_Va AND v_Pi IS NOT NULL AND (v_Pi < 0 OR p.Ps_Va_ID IS NOT NULL)
       ORDER BY (b.Bh_Ik_Ku_Id = v_Ku) DESC, b.Bh_Ik_Ku_Id
       LIMIT 1;
    IF FOUND OR v_Runde = 2 THEN
      RETURN;
    END IF;
    SELECT rtrim(a.Vr_Va_ID) INTO v_Va FROM Varealias a WHERE a.Vr_ID = btrim(p_Va_Id) ORDER BY a.Vr_Va_ID LIMIT 1;
    IF coalesce(v_Va, '') = '' THEN
      RETURN;
    END IF;
  END LOOP;
END
$$;

-- ---------------------------------------------------------------------------------------
-- Guards of what users write.

-- A new count starts registered (status 0) and names who made it; a change names who made it.
-- Department, price category and a valid period are required.
CREATE FUNCTION dbo.VaretellingVakt() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF TG_OP = 'DELETE' OR dbo.SkrevetAvSystemet() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF NEW.Vt_Ik_Ku_ID IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = '23502', MESSAGE = 'Du må oppgi en avdeling for denne varetellingen';
  END IF;
  IF NEW.Vt_Pi_ID IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = '23502', MESSAGE = 'Du må oppgi en priskategori for denne varetellingen';
  END IF;
  IF NEW.Vt_Periode IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = '23502', MESSAGE = 'Du må oppgi en periode for denne varetellingen';
  END IF;
  IF NOT dbo.VaretellingPeriodeGyldig(NEW.Vt_Periode) THEN
    RAISE EXCEPTION USING MESSAGE = 'Perioden er feil.';
  END IF;
  IF TG_OP = 'INSERT' THEN
    -- Beside the re-opening of an older count of the department (see OpphevVaretellingAvsluttet).
    PERFORM pg_advisory_xact_lock(hashtext('varetelling'), NEW.Vt_Ik_Ku_ID);
    NEW.Vt_ID := coalesce(NEW.Vt_ID, dbo.GetID('VT_ID'));
    NEW.Vt_Status := 0;
    NEW.Vt_AntallKorrigert := 0;
    NEW.Vt_OverTilBeholdning := NULL;
    NEW.Vt_InsBruker := dbo.GetCurrentUser();
    NEW.Vt_InsDato := localtimestamp;
    NEW.Vt_UpdBruker := NULL;
    NEW.Vt_UpdDato := NULL;
  ELSE
    NEW.Vt_UpdBruker := dbo.GetCurrentUser();
    NEW.Vt_UpdDato := localtimestamp;
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER Varetelling_Vakt BEFORE INSERT OR UPDATE ON varetelling
  FOR EACH ROW EXECUTE FUNCTION dbo.VaretellingVakt();

-- A line is written only while its count is open and stays in its count; a new line, or one
-- whose article changed, takes its name, price and expected stock from the article (an alias
-- becomes the article's number); the article must exist.
CREATE FUNCTION dbo.VaretellingLinjeVakt() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Va citext;
  v_Navn citext;
  v_Pris numeric;
  v_Teoretisk numeric;
BEGIN
  IF dbo.SkrevetAvSystemet() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP = 'DELETE' THEN
    PERFORM dbo.VaretellingLaas(OLD.VL_Vt_ID, true, false);
    RETURN OLD;
  END IF;
  IF TG_OP = 'UPDATE' AND NEW.VL_Vt_ID IS DISTINCT FROM OLD.VL_Vt_ID THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'En varetellingslinje kan ikke flyttes til en annen varetelling';
  END IF;
  PERFORM dbo.VaretellingLaas(NEW.VL_Vt_ID, true, false);
  NEW.VL_Va_ID := btrim(NEW.VL_Va_ID);
  IF TG_OP = 'INSERT' OR NEW.VL_Va_ID IS DISTINCT FROM OLD.VL_Va_ID THEN
    SELECT o.Va_ID, o.Navn, o.Pris, o.Teoretisk INTO v_Va, v_Navn, v_Pris, v_Teoretisk
      FROM dbo.VaretellingVareOppslag(NEW.VL_Vt_ID, NEW.VL_Va_ID) o;
    IF v_Va IS NULL AND NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = NEW.VL_Va_ID) THEN
      SELECT rtrim(a.Vr_Va_ID) INTO v_Va FROM Varealias a WHERE a.Vr_ID = NEW.VL_Va_ID ORDER BY a.Vr_Va_ID LIMIT 1;
    END IF;
    NEW.VL_Va_ID := coalesce(v_Va, NEW.VL_Va_ID);
    IF NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = NEW.VL_Va_ID) THEN
      RAISE EXCEPTION USING ERRCODE = '23503', MESSAGE = format('Ugyldig varenummer: %s', coalesce(NEW.VL_Va_ID, ''));
    END IF;
    NEW.VL_Navn := left(v_Navn, 50);
    NEW.VL_Pris := coalesce(v_Pris, 0);
    NEW.VL_TeoretiskAntall := coalesce(v_Teoretisk, 0);
  ELSE
    NEW.VL_Navn := OLD.VL_Navn;
    NEW.VL_Pris := OLD.VL_Pris;
    NEW.VL_TeoretiskAntall := OLD.VL_TeoretiskAntall;
  END IF;
  IF TG_OP = 'INSERT' THEN
    NEW.VL_Status := 0;
    NEW.Vl_Lagerkasse := NULL;
  ELSE
    NEW.VL_Status := OLD.VL_Status;
    NEW.Vl_Lagerkasse := OLD.Vl_Lagerkasse;
  END IF;
  NEW.VL_Antall := coalesce(NEW.VL_Antall, 0);
  NEW.VL_Korrigert := coalesce(NEW.VL_Korrigert, 0);
  NEW.VL_Nedskrivning := coalesce(NEW.VL_Nedskrivning, 0);
  NEW.VL_Reol := nullif(upper(btrim(NEW.VL_Reol)), '');
  NEW.Vl_Soner := nullif(btrim(NEW.Vl_Soner), '');
  RETURN NEW;
END
$$;
CREATE TRIGGER Varetellinglinje_Vakt BEFORE INSERT OR UPDATE OR DELETE ON varetellinglinje
  FOR EACH ROW EXECUTE FUNCTION dbo.VaretellingLinjeVakt();

-- ---------------------------------------------------------------------------------------
-- Status.

-- Closes the count: true when it was open and is now closed.
CREATE FUNCTION dbo.SettVaretellingAvsluttet(p_Vt_Id integer) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  UPDATE varetelling t SET Vt_Status = t.Vt_Status + 16, Vt_UpdBruker = dbo.GetCurrentUser(), Vt_UpdDato = localtimestamp
   WHERE t.Vt_ID = p_Vt_Id AND t.Vt_Status < 16;
  RETURN FOUND;
END
$$;

-- Re-opens a closed count, refused once a later count of its department was begun: true when
-- it was closed and is now open.
CREATE FUNCTION dbo.OpphevVaretellingAvsluttet(p_Vt_Id integer) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v varetelling%ROWTYPE;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  v := dbo.VaretellingLaas(p_Vt_Id, false, true);
  PERFORM pg_advisory_xact_lock(hashtext('varetelling'), v.Vt_Ik_Ku_ID);
  IF EXISTS (SELECT 1 FROM varetelling t
              WHERE t.Vt_Ik_Ku_ID = v.Vt_Ik_Ku_ID AND t.Vt_ID <> v.Vt_ID AND t.Vt_InsDato > v.Vt_InsDato) THEN
    RAISE EXCEPTION USING MESSAGE = 'Du kan ikke oppheve "Avsluttet" status for denne tellingen, fordi det er påbegynt andre tellinger på samme avdeling.';
  END IF;
  UPDATE varetelling t SET Vt_Status = t.Vt_Status - 16, Vt_UpdBruker = dbo.GetCurrentUser(), Vt_UpdDato = localtimestamp
   WHERE t.Vt_ID = p_Vt_Id AND t.Vt_Status >= 16;
  RETURN FOUND;
END
$$;

-- Marks the counts of a department and period that are open and not yet marked as printed
-- in the quantity list (bit 2). Returns how many were marked.
CREATE FUNCTION dbo.MerkVaretellingAvviksliste(p_Ik_Ku_Id integer, p_Periode integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  UPDATE varetelling t SET Vt_Status = t.Vt_Status | 2
   WHERE t.Vt_Ik_Ku_ID = p_Ik_Ku_Id AND t.Vt_Periode = p_Periode AND t.Vt_Status & 2 = 0 AND t.Vt_Status < 16;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- ---------------------------------------------------------------------------------------
-- Stock from a count.

-- Books stock quantities of the count's department as one recorded adjustment under the
-- count's stock transaction: p_Til holds article and new quantity. The stock rows are locked
-- first (in article order), so a movement that is under way is taken into account.
CREATE FUNCTION dbo.VaretellingBokforBeholdning(v varetelling, p_Til jsonb, p_Type integer, p_Kommentar text)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Lj integer;
  v_Va citext[];
  v_Fra numeric[];
  v_Til numeric[];
BEGIN
  PERFORM 1 FROM Beholdning b
   WHERE b.Bh_Ik_Ku_Id = v.Vt_Ik_Ku_ID
     AND b.Bh_Va_Id IN (SELECT x.va FROM jsonb_to_recordset(p_Til) AS x(va citext))
   ORDER BY b.Bh_Va_Id FOR UPDATE;
  -- A change (the correction) adds to the quantity the row holds now.
  SELECT array_agg(t.Va ORDER BY t.Va), array_agg(t.Fra ORDER BY t.Va), array_agg(t.Til ORDER BY t.Va)
    INTO v_Va, v_Fra, v_Til
    FROM (SELECT x.va AS Va, coalesce(b.Bh_Antall, 0) AS Fra,
                 CASE WHEN coalesce(x.endring, false) THEN coalesce(b.Bh_Antall, 0) + x.antall ELSE x.antall END AS Til
            FROM jsonb_to_recordset(p_Til) AS x(va citext, antall numeric, endring boolean)
            LEFT JOIN Beholdning b ON b.Bh_Va_Id = x.va AND b.Bh_Ik_Ku_Id = v.Vt_Ik_Ku_ID) t
   WHERE t.Fra <> t.Til;
  IF v_Va IS NULL THEN
    RETURN 0;
  END IF;
  PERFORM dbo.StartBeholdningstransaksjon(4, v.Vt_ID::text, p_Type);
  INSERT INTO Lagerjustering (Lj_Bruker) VALUES (dbo.GetCurrentUser()) RETURNING Lj_Id INTO v_Lj;
  INSERT INTO LagerjusteringLinje (Ljl_Lj_Id, Ljl_Ik_Ku_Id, Ljl_Va_Id, Ljl_FraAntall, Ljl_TilAntall, Ljl_Kommentar)
  SELECT v_Lj, v.Vt_Ik_Ku_ID, t.Va, t.Fra, t.Til, p_Kommentar
    FROM unnest(v_Va, v_Fra, v_Til) AS t(Va, Fra, Til) ORDER BY t.Va;
  INSERT INTO Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall)
  SELECT t.Va, v.Vt_Ik_Ku_ID, t.Til FROM unnest(v_Va, v_Til) AS t(Va, Til) ORDER BY t.Va
  ON CONFLICT (Bh_Va_Id, Bh_Ik_Ku_Id) DO UPDATE SET Bh_Antall = EXCLUDED.Bh_Antall;
  PERFORM dbo.AvsluttBeholdningstransaksjon();
  RETURN array_length(v_Va, 1);
END
$$;

-- Uses the count as its department's stock: each counted article gets its counted quantity
-- (summed over its lines); with p_Vt_OppdaterAlle the department's other articles get 0, else
-- they keep their stock. A count used before is used again only with p_Igjen, so two users
-- who both saw it unused move stock once. Returns the stock rows changed.
CREATE FUNCTION dbo.MakeBeholdningFromVaretelling(p_Vt_Id integer, p_Vt_OppdaterAlle boolean, p_Igjen boolean DEFAULT false)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v varetelling%ROWTYPE;
  v_Rader integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  v := dbo.VaretellingLaas(p_Vt_Id, true, true);
  IF v.Vt_Status & 4 <> 0 AND NOT coalesce(p_Igjen, false) THEN
    RAISE EXCEPTION USING MESSAGE = 'Denne tellingen er allerede overført til beholdning';
  END IF;
  v_Rader := dbo.VaretellingBokforBeholdning(v,
    (SELECT coalesce(jsonb_agg(jsonb_build_object('va', x.Va, 'antall', x.Antall) ORDER BY x.Va), '[]')
       FROM (SELECT l.VL_Va_ID::citext AS Va, sum(l.VL_Antall) AS Antall
               FROM varetellinglinje l JOIN Vare va ON va.Va_ID = l.VL_Va_ID
              WHERE l.VL_Vt_ID = v.Vt_ID
              GROUP BY 1
             UNION ALL
             SELECT b.Bh_Va_Id, 0
               FROM Beholdning b
              WHERE coalesce(p_Vt_OppdaterAlle, false) AND b.Bh_Ik_Ku_Id = v.Vt_Ik_Ku_ID AND b.Bh_Antall <> 0
                AND NOT EXISTS (SELECT 1 FROM varetellinglinje l WHERE l.VL_Vt_ID = v.Vt_ID AND l.VL_Va_ID = b.Bh_Va_Id)) x),
    1, format('Varetelling %s', v.Vt_ID));
  UPDATE varetelling t SET Vt_Status = t.Vt_Status | 4, Vt_OverTilBeholdning = localtimestamp
   WHERE t.Vt_ID = v.Vt_ID;
  RETURN v_Rader;
END
$$;

-- Adjusts the department's stock by each line's correction, once per count. Returns the
-- number of lines corrected, which the count keeps.
CREATE FUNCTION dbo.MakeBeholdningCorrectionFromVaretelling(p_Vt_Id integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v varetelling%ROWTYPE;
  v_Linjer integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  v := dbo.VaretellingLaas(p_Vt_Id, true, true);
  IF v.Vt_Status & 8 <> 0 THEN
    RAISE EXCEPTION USING MESSAGE = 'Denne tellingen er allerede korrigert til beholdning';
  END IF;
  SELECT count(*) INTO v_Linjer FROM varetellinglinje l WHERE l.VL_Vt_ID = v.Vt_ID AND l.VL_Korrigert <> 0;
  PERFORM dbo.VaretellingBokforBeholdning(v,
    (SELECT coalesce(jsonb_agg(jsonb_build_object('va', x.Va, 'antall', x.Antall, 'endring', true) ORDER BY x.Va), '[]')
       FROM (SELECT l.VL_Va_ID::citext AS Va, sum(l.VL_Korrigert) AS Antall
               FROM varetellinglinje l JOIN Vare va ON va.Va_ID = l.VL_Va_ID
              WHERE l.VL_Vt_ID = v.Vt_ID AND l.VL_Korrigert <> 0
              GROUP BY 1) x),
    2, format('Korrigert fra varetelling %s', v.Vt_ID));
  UPDATE varetelling t SET Vt_Status = t.Vt_Status | 8, Vt_AntallKorrigert = v_Linjer WHERE t.Vt_ID = v.Vt_ID;
  RETURN v_Linjer;
END
$$;

-- ---------------------------------------------------------------------------------------
-- Prices and expected stock of the lines.

-- Prices the count's lines from price category p_Vt_Pi_Id, which the count then has. Returns
-- the lines priced.
CREATE FUNCTION dbo.HentVaretellPris(p_Vt_Id integer, p_Vt_Pi_Id integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v varetelling%ROWTYPE;
  v_Rader integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  v := dbo.VaretellingLaas(p_Vt_Id, true, true);
  IF p_Vt_Pi_Id IS NULL OR NOT EXISTS (SELECT 1 FROM Priskategori p WHERE p.Pi_ID = p_Vt_Pi_Id) THEN
    RAISE EXCEPTION USING ERRCODE = '23503', MESSAGE = 'Du må oppgi en priskategori for denne varetellingen';
  END IF;
  UPDATE varetelling t SET Vt_Pi_ID = p_Vt_Pi_Id WHERE t.Vt_ID = v.Vt_ID;
  UPDATE varetellinglinje l
     SET VL_Pris = coalesce(CASE WHEN p_Vt_Pi_Id >= 0
                                 THEN (SELECT p.Ps_Prisen FROM Pris p WHERE p.Ps_Va_ID = l.VL_Va_ID AND p.Ps_Pi_ID = p_Vt_Pi_Id)
                                 ELSE coalesce((SELECT rk.Rko_VektetKostpris FROM RegnskapsenhetKostpris rk
                                                  JOIN Internkunde ik ON ik.Ik_Ren_Id = rk.Rko_Ren_Id
                                                 WHERE ik.Ik_Ku_ID = v.Vt_Ik_Ku_ID AND rk.Rko_Va_Id = l.VL_Va_ID
                                                 ORDER BY rk.Rko_Id LIMIT 1),
                                               (SELECT va.Va_KostPris FROM Vare va WHERE va.Va_ID = l.VL_Va_ID)) END, 0)
   WHERE l.VL_Vt_ID = v.Vt_ID;
  GET DIAGNOSTICS v_Rader = ROW_COUNT;
  RETURN v_Rader;
END
$$;

-- Sets every line's expected stock to the article's stock in the count's department now;
-- lines without a stock row there keep theirs. Returns the lines set.
CREATE FUNCTION dbo.OppdaterVaretellingTeoretisk(p_Vt_Id integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v varetelling%ROWTYPE;
  v_Rader integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  v := dbo.VaretellingLaas(p_Vt_Id, true, true);
  UPDATE varetellinglinje l SET VL_TeoretiskAntall = b.Bh_Antall
    FROM Beholdning b
   WHERE l.VL_Vt_ID = v.Vt_ID AND b.Bh_Va_Id = l.VL_Va_ID AND b.Bh_Ik_Ku_Id = v.Vt_Ik_Ku_ID;
  GET DIAGNOSTICS v_Rader = ROW_COUNT;
  RETURN v_Rader;
END
$$;

-- An article counted on several shelves keeps its expected stock on its first line (the
-- highest of its lines' values) and 0 on the others, so it is expected once. Returns the lines
-- set to 0.
CREATE FUNCTION dbo.KorrigerVaretellingTeoretiskAntall(p_Vt_Id integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v varetelling%ROWTYPE;
  v_Rader integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  v := dbo.VaretellingLaas(p_Vt_Id, true, true);
  WITH g AS (
    SELECT l.VL_ID, l.VL_Va_ID, row_number() OVER (PARTITION BY l.VL_Va_ID ORDER BY l.VL_ID) AS Nr,
           max(l.VL_TeoretiskAntall) OVER (PARTITION BY l.VL_Va_ID) AS Teoretisk
      FROM varetellinglinje l WHERE l.VL_Vt_ID = v.Vt_ID)
  UPDATE varetellinglinje l SET VL_TeoretiskAntall = CASE WHEN g.Nr = 1 THEN g.Teoretisk ELSE 0 END
    FROM g
   WHERE l.VL_ID = g.VL_ID AND EXISTS (SELECT 1 FROM g x WHERE x.VL_Va_ID = g.VL_Va_ID AND x.Nr = 2);
  SELECT count(*) INTO v_Rader FROM varetellinglinje l WHERE l.VL_Vt_ID = v.Vt_ID AND l.VL_TeoretiskAntall = 0
     AND EXISTS (SELECT 1 FROM varetellinglinje x WHERE x.VL_Vt_ID = l.VL_Vt_ID AND x.VL_Va_ID = l.VL_Va_ID AND x.VL_ID < l.VL_ID);
  RETURN v_Rader;
END
$$;

-- The deviation summary of a count over its lines priced above 0, with a negative expected
-- stock taken as 0: lines with a deviation, such lines, the absolute deviation in percent of
-- the expected stock (null when that is 0) and the share of lines with a deviation.
CREATE FUNCTION dbo.VaretellingAvvik(p_Vt_Id integer)
RETURNS TABLE (Avvik integer, AntLinjer integer, AbsProsentavvik numeric, ProsentMedAvvik numeric)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH l AS (
    SELECT x.VL_Antall AS Antall, greatest(coalesce(x.VL_TeoretiskAntall, 0), 0) AS T
      FROM varetellinglinje x WHERE x.VL_Vt_ID = p_Vt_Id AND coalesce(x.VL_Pris, 0) > 0)
  SELECT count(*) FILTER (WHERE l.Antall <> l.T)::integer, count(*)::integer,
         sum(abs(l.Antall - l.T)) * 100 / nullif(sum(l.T), 0),
         100.0 * count(*) FILTER (WHERE l.Antall <> l.T) / greatest(count(*), 1)
    FROM l
$$;

-- ---------------------------------------------------------------------------------------
-- Filling counts.

-- One row of the hand terminal's list into count p_Vt_Id: with p_Akkumuler the quantity is
-- added to the article's line with the highest id, else (or when there is none) a line is
-- inserted with the article's price in the count's price category, expected stock 0, the
-- shelf and the zones. An article without a price in that category gets no line. Returns the
-- line's id, null when none was written.
CREATE FUNCTION dbo.VaretellingFraHaandterminal(p_Akkumuler boolean, p_Vt_Id integer, p_Va_Id citext, p_Antall numeric,
                                                p_Reol citext, p_Sone citext)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v varetelling%ROWTYPE;
  v_Vl integer;
  v_Va citext := btrim(p_Va_Id);
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  v := dbo.VaretellingLaas(p_Vt_Id, true, false);
  IF coalesce(v_Va, '') = '' THEN
    RETURN NULL;
  END IF;
  IF p_Akkumuler THEN
    SELECT max(l.VL_ID) INTO v_Vl FROM varetellinglinje l WHERE l.VL_Vt_ID = v.Vt_ID AND l.VL_Va_ID = v_Va;
    IF v_Vl IS NOT NULL THEN
      UPDATE varetellinglinje l SET VL_Antall = l.VL_Antall + coalesce(p_Antall, 0) WHERE l.VL_ID = v_Vl;
      RETURN v_Vl;
    END IF;
  END IF;
  INSERT INTO varetellinglinje (VL_Vt_ID, VL_Va_ID, VL_Navn, VL_Antall, VL_Pris, VL_TeoretiskAntall, VL_Korrigert,
                                VL_Nedskrivning, VL_Reol, VL_Status, Vl_Soner)
  SELECT v.Vt_ID, va.Va_ID, left(va.Va_Navn, 50), coalesce(p_Antall, 0), p.Ps_Prisen, 0, 0, 0,
         nullif(upper(btrim(p_Reol)), ''), 0, nullif(btrim(p_Sone), '')
    FROM Vare va JOIN Pris p ON p.Ps_Va_ID = va.Va_ID AND p.Ps_Pi_ID = v.Vt_Pi_ID
   WHERE va.Va_ID = v_Va
  RETURNING VL_ID INTO v_Vl;
  RETURN v_Vl;
END
$$;

-- Makes a count of department p_Vt_Ik_Ku_Id for period p_Vt_Periode from its stock that is not
-- 0, of the articles whose group lies from p_Vt_FomVaregrp to p_Vt_TomVaregrp (as text), with
-- or without the groups marked "not for sale". p_Metode: 0 one line per article, 1 one line
-- per shelf of the article in the department (articles without a shelf are left out), 2 as 1
-- with the articles without a shelf on a line of their own, 3 one line per shelf and storage
-- box. Each line expects the stock and has counted 0. Returns the count's id, null when there
-- was nothing to count; the id given in is not used.
CREATE FUNCTION dbo.BeholdningTilVaretell(p_Vt_Periode integer, p_Vt_Ik_Ku_Id integer, p_Vt_FomVaregrp text,
                                          p_Vt_TomVaregrp text, p_Metode integer, p_InkluderIkkeSalgsvarer boolean,
                                          p_GivenID integer DEFAULT NULL)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Vt integer;
  v_Pi integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF NOT dbo.VaretellingPeriodeGyldig(p_Vt_Periode) THEN
    RAISE EXCEPTION USING MESSAGE = 'Perioden er feil';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM Internkunde i WHERE i.Ik_Ku_ID = p_Vt_Ik_Ku_Id) THEN
    RAISE EXCEPTION USING ERRCODE = '23503', MESSAGE = format('Ukjent lager %s', coalesce(p_Vt_Ik_Ku_Id::text, ''));
  END IF;
  IF coalesce(p_Metode, -1) NOT BETWEEN 0 AND 3 THEN
    RAISE EXCEPTION USING MESSAGE = 'Ukjent tellemetode';
  END IF;
  SELECT min(p.Pi_ID) INTO v_Pi FROM Priskategori p WHERE p.Pi_ID < 0;
  v_Pi := coalesce(v_Pi, (SELECT min(p.Pi_ID) FROM Priskategori p WHERE p.Pi_ID >= 0));
  v_Vt := dbo.GetID('VT_ID');
  INSERT INTO varetelling (Vt_ID, Vt_Ik_Ku_ID, Vt_Periode, Vt_Pi_ID, Vt_InsBruker, Vt_Status)
  VALUES (v_Vt, p_Vt_Ik_Ku_Id, p_Vt_Periode, v_Pi, dbo.GetCurrentUser(), 0);
  WITH b AS (
    SELECT b.Bh_Va_Id AS Va, b.Bh_Antall AS Antall
      FROM Beholdning b JOIN Vare va ON va.Va_ID = b.Bh_Va_Id
      LEFT JOIN Varegruppe g ON g.Vg_ID = va.Va_Vg_ID
     WHERE b.Bh_Ik_Ku_Id = p_Vt_Ik_Ku_Id AND b.Bh_Antall <> 0
       AND lpad(coalesce(va.Va_Vg_ID, 0)::text, 4, '0') BETWEEN coalesce(p_Vt_FomVaregrp, '') AND coalesce(p_Vt_TomVaregrp, '')
       AND (coalesce(p_InkluderIkkeSalgsvarer, true) OR coalesce(g.Vg_IkkeSalgsvare, 0) = 0)),
  n AS (
    SELECT b.Va, NULL::citext AS Reol, NULL::citext AS Kasse, b.Antall FROM b WHERE p_Metode = 0
    UNION ALL
    SELECT b.Va, r.Vr_Ro_ID, NULL, b.Antall
      FROM b JOIN VareReol r ON r.Vr_Va_ID = b.Va AND r.Vr_Ro_Ik_Ku_Id = p_Vt_Ik_Ku_Id WHERE p_Metode IN (1, 2)
    UNION ALL
    SELECT b.Va, NULL, NULL, b.Antall
      FROM b WHERE p_Metode = 2
       AND NOT EXISTS (SELECT 1 FROM VareReol r WHERE r.Vr_Va_ID = b.Va AND r.Vr_Ro_Ik_Ku_Id = p_Vt_Ik_Ku_Id)
    UNION ALL
    SELECT b.Va, r.Vr_Ro_ID, k.Lak_Id, b.Antall
      FROM b JOIN VareReol r ON r.Vr_Va_ID = b.Va AND r.Vr_Ro_Ik_Ku_Id = p_Vt_Ik_Ku_Id
      LEFT JOIN LATERAL (SELECT lk.Lak_Id
                           FROM VareLagerKasse vk
                           JOIN LagerKasse lk ON lk.Lak_Id = vk.Valak_Lak_Id AND lk.Lak_Ro_Id = r.Vr_Ro_ID
                                             AND lk.Lak_Ro_Ik_Ku_Id = p_Vt_Ik_Ku_Id
                          WHERE vk.Valak_Va_Id = b.Va) k ON true
     WHERE p_Metode = 3)
  INSERT INTO varetellinglinje (VL_Vt_ID, VL_Va_ID, VL_Navn, VL_Antall, VL_Pris, VL_TeoretiskAntall, VL_Reol, Vl_Lagerkasse)
  SELECT v_Vt, n.Va, left(va.Va_Navn, 50), 0,
         CASE WHEN v_Pi < 0 THEN va.Va_KostPris ELSE (SELECT p.Ps_Prisen FROM Pris p WHERE p.Ps_Va_ID = n.Va AND p.Ps_Pi_ID = v_Pi) END,
         n.Antall, n.Reol, n.Kasse
    FROM n JOIN Vare va ON va.Va_ID = n.Va
   ORDER BY n.Va, n.Reol NULLS FIRST, n.Kasse NULLS FIRST;
  IF NOT FOUND THEN
    DELETE FROM varetelling t WHERE t.Vt_ID = v_Vt;
    RETURN NULL;
  END IF;
  RETURN v_Vt;
END
$$;

-- ---------------------------------------------------------------------------------------
-- Rights. Users write counts and lines but not what the database keeps.
UPDATE dbo.DbRettighet SET Dbr_Rettigheter = '{SELECT,INSERT,UPDATE,DELETE}'
 WHERE Dbr_Objekt IN ('varetelling', 'varetellinglinje');
INSERT INTO dbo.DbKolonneUnntak (Dbk_Objekt, Dbk_Rettighet, Dbk_Kolonne, Dbk_Art) VALUES
  ('varetelling', 'UPDATE', 'Vt_Status', 'status'),
  ('varetelling', 'UPDATE', 'Vt_AntallKorrigert', 'nummer'),
  ('varetelling', 'UPDATE', 'Vt_OverTilBeholdning', 'historikk'),
  ('varetelling', 'UPDATE', 'Vt_InsDato', 'historikk'),
  ('varetelling', 'UPDATE', 'Vt_InsBruker', 'historikk'),
  ('varetelling', 'UPDATE', 'Vt_UpdDato', 'historikk'),
  ('varetelling', 'UPDATE', 'Vt_UpdBruker', 'historikk'),
  ('varetellinglinje', 'UPDATE', 'VL_Pris', 'beløp'),
  ('varetellinglinje', 'UPDATE', 'VL_TeoretiskAntall', 'nummer'),
  ('varetellinglinje', 'UPDATE', 'VL_Status', 'status')
ON CONFLICT DO NOTHING;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['VaretellingVareOppslag(integer,citext)', 'VaretellingPeriodeGyldig(integer)',
                    'SettVaretellingAvsluttet(integer)', 'OpphevVaretellingAvsluttet(integer)',
                    'MerkVaretellingAvviksliste(integer,integer)',
                    'MakeBeholdningFromVaretelling(integer,boolean,boolean)',
                    'MakeBeholdningCorrectionFromVaretelling(integer)', 'HentVaretellPris(integer,integer)',
                    'OppdaterVaretellingTeoretisk(integer)', 'KorrigerVaretellingTeoretiskAntall(integer)',
                    'VaretellingAvvik(integer)',
                    'VaretellingFraHaandterminal(boolean,integer,citext,numeric,citext,citext)',
                    'BeholdningTilVaretell(integer,integer,text,text,integer,boolean,integer)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
-- The line guard runs as the user and takes the count's lock through VaretellingLaas; the
-- booking is reached through the functions above.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'VaretellingLaas(integer,boolean,boolean)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('VaretellingVakt()', 'r_OstrelAdministrator', '{}'),
  ('VaretellingLinjeVakt()', 'r_OstrelAdministrator', '{}'),
  ('VaretellingBokforBeholdning(varetelling,jsonb,integer,text)', 'r_OstrelAdministrator', '{}');
