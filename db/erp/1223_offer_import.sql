-- The import file of a price offer's lines, read by the window and given here as one JSON
-- array of rows ({"va": article, "v": [numbers]}), imported in one transaction: a fault
-- leaves the offer as it was. Articles that do not exist are left out; an article named twice
-- takes its lowest value. p_Format: 0 price, cost price and quantity; 1 discount percentage;
-- 2 price; 3 one price for each offer of the group in the order of their ids.
CREATE FUNCTION dbo.ImporterPristilbudlinjer(p_Pr_Id integer, p_Format integer, p_Rader jsonb, p_SlettForst boolean)
RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  o Pristilbud%ROWTYPE;
  v_Ids integer[];
  v_Antall integer := 0;
  n integer;
  i integer;
BEGIN
  SELECT * INTO o FROM Pristilbud WHERE Pr_Id = p_Pr_Id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Du må lage og lagre pristilbudet før du kan importere linjer til det';
  END IF;
  IF p_Format NOT IN (0, 1, 2, 3) THEN
    RAISE EXCEPTION 'Ukjent filformat.';
  END IF;
  CREATE TEMP TABLE IF NOT EXISTS tmpImport (Nr integer, Va_Id citext, V numeric[]) ON COMMIT DROP;
  DELETE FROM tmpImport;
  INSERT INTO tmpImport (Nr, Va_Id, V)
  SELECT r.nr, r.e ->> 'va', ARRAY(SELECT x::numeric FROM jsonb_array_elements_text(r.e -> 'v') x)
    FROM jsonb_array_elements(p_Rader) WITH ORDINALITY r(e, nr)
   WHERE EXISTS (SELECT 1 FROM Vare WHERE Va_ID = r.e ->> 'va');

  IF p_Format = 3 THEN
    SELECT array_agg(Pr_Id ORDER BY Pr_Id) INTO v_Ids
      FROM (SELECT Pr_Id FROM Pristilbud WHERE o.Pr_Prg_ID IS NOT NULL AND Pr_Prg_ID = o.Pr_Prg_ID ORDER BY Pr_Id FOR UPDATE) g;
    IF v_Ids IS NULL THEN
      RAISE EXCEPTION 'Pristilbudet er ikke med i en gruppe.';
    END IF;
    IF p_SlettForst THEN
      DELETE FROM Pristilbudlinje WHERE Pl_Pr_Id = ANY (v_Ids);
    END IF;
    FOR i IN 1 .. cardinality(v_Ids) LOOP
      INSERT INTO Pristilbudlinje (Pl_Pr_Id, Pl_Va_Id, Pl_Pris, Pl_KostPris, PL_MinLager, PL_InsDato, PL_InsBruker)
      SELECT DISTINCT v_Ids[i], t.Va_Id, 0, v.Va_KostPris, NULL::numeric, localtimestamp, GetCurrentUser()
        FROM tmpImport t JOIN Vare v ON v.Va_ID = t.Va_Id
      ON CONFLICT DO NOTHING;
      UPDATE Pristilbudlinje l
         SET Pl_Pris = CASE WHEN dbo.PriskategoriErLokal(p.Pr_Pi_ID) THEN m.pris ELSE l.Pl_Pris END,
             Pl_ValutaPris = CASE WHEN dbo.PriskategoriErLokal(p.Pr_Pi_ID) THEN l.Pl_ValutaPris ELSE nullif(m.pris, 0) END,
             PL_UpdDato = localtimestamp, PL_UpdBruker = GetCurrentUser()
        FROM (SELECT Va_Id, min(V[i]) AS pris FROM tmpImport GROUP BY Va_Id) m, Pristilbud p
       WHERE p.Pr_Id = v_Ids[i] AND l.Pl_Pr_Id = v_Ids[i] AND l.Pl_Va_Id = m.Va_Id;
      GET DIAGNOSTICS n = ROW_COUNT;
      v_Antall := v_Antall + n;
    END LOOP;
    DELETE FROM tmpImport;
    RETURN v_Antall;
  END IF;

  IF p_SlettForst THEN
    DELETE FROM Pristilbudlinje WHERE Pl_Pr_Id = p_Pr_Id;
  END IF;
  CREATE TEMP TABLE IF NOT EXISTS tmpImportLinje (Va_Id citext PRIMARY KEY, Pris numeric, ValutaPris numeric,
                                                  Ordinarpris numeric, Kostpris numeric, Mengde numeric) ON COMMIT DROP;
  DELETE FROM tmpImportLinje;
  IF p_Format = 0 THEN
    INSERT INTO tmpImportLinje (Va_Id, Pris, Kostpris, Mengde)
    SELECT Va_Id, min(V[1]), min(V[2]), min(V[3]) FROM tmpImport GROUP BY Va_Id;
  ELSIF p_Format = 1 THEN
    INSERT INTO tmpImportLinje (Va_Id, Pris, ValutaPris, Ordinarpris, Kostpris)
    SELECT t.Va_Id, round(ps.Ps_Prisen * (100 - t.r) / 100, 4),
           CASE WHEN NOT dbo.PriskategoriErLokal(o.Pr_Pi_ID) THEN round(ps.Ps_ValutaPris * (100 - t.r) / 100, 4) END,
           coalesce(ps.Ps_ValutaPris, ps.Ps_Prisen), v.Va_KostPris
      FROM (SELECT Va_Id, min(V[1]) AS r FROM tmpImport GROUP BY Va_Id) t
      JOIN Pris ps ON ps.Ps_Va_ID = t.Va_Id AND ps.Ps_Pi_ID = o.Pr_Pi_ID
      JOIN Vare v ON v.Va_ID = t.Va_Id;
  ELSE
    INSERT INTO tmpImportLinje (Va_Id, Pris, Kostpris)
    SELECT t.Va_Id, min(t.V[1]), min(v.Va_KostPris) FROM tmpImport t JOIN Vare v ON v.Va_ID = t.Va_Id GROUP BY t.Va_Id;
  END IF;

  UPDATE Pristilbudlinje l
     SET Pl_Pris = coalesce(t.Pris, 0),
         Pl_KostPris = t.Kostpris,
         PL_BestillAntallForslag = CASE WHEN p_Format = 0 THEN t.Mengde ELSE l.PL_BestillAntallForslag END,
         Pl_ValutaPris = CASE WHEN p_Format = 1 THEN t.ValutaPris ELSE l.Pl_ValutaPris END,
         Pl_Ordinarpris = CASE WHEN p_Format = 1 THEN t.Ordinarpris ELSE l.Pl_Ordinarpris END,
         PL_MinLager = NULL, PL_UpdDato = localtimestamp, PL_UpdBruker = GetCurrentUser()
    FROM tmpImportLinje t
   WHERE l.Pl_Pr_Id = p_Pr_Id AND l.Pl_Va_Id = t.Va_Id;
  GET DIAGNOSTICS n = ROW_COUNT;
  v_Antall := n;
  INSERT INTO Pristilbudlinje (Pl_Pr_Id, Pl_Va_Id, Pl_Pris, Pl_ValutaPris, Pl_Ordinarpris, Pl_KostPris,
                               PL_BestillAntallForslag, PL_MinLager, PL_InsDato, PL_InsBruker)
  SELECT p_Pr_Id, t.Va_Id, coalesce(t.Pris, 0), t.ValutaPris, t.Ordinarpris, t.Kostpris, t.Mengde, NULL,
         localtimestamp, GetCurrentUser()
    FROM tmpImportLinje t
   WHERE NOT EXISTS (SELECT 1 FROM Pristilbudlinje l WHERE l.Pl_Pr_Id = p_Pr_Id AND l.Pl_Va_Id = t.Va_Id);
  GET DIAGNOSTICS n = ROW_COUNT;
  DELETE FROM tmpImport;
  DELETE FROM tmpImportLinje;
  RETURN v_Antall + n;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'ImporterPristilbudlinjer(integer,integer,jsonb,boolean)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
