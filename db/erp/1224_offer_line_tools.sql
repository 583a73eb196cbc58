-- The tools of an offer's line grid that work on every line of the offer and of the other
-- offers of its group at once: a percentage off the ordinary prices, the net-price mark, the
-- removal of discontinued articles and whole-number prices.

-- The offer and the other offers of its group.
CREATE FUNCTION dbo.PristilbudGruppeIder(p_Pr_Id integer) RETURNS SETOF integer
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT p_Pr_Id
  UNION
  SELECT g.Pr_Id FROM Pristilbud o JOIN Pristilbud g ON g.Pr_Prg_ID = o.Pr_Prg_ID WHERE o.Pr_Id = p_Pr_Id
$$;

-- Every line of the offer and its group priced at the ordinary price of its offer's category
-- less p_Prosent; the currency price likewise for categories in another currency (empty when
-- it comes to 0). No rounding. Returns the lines priced.
CREATE FUNCTION dbo.SettPristilbudProsent(p_Pr_Id integer, p_Prosent numeric) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  n integer;
BEGIN
  IF p_Prosent IS NULL OR p_Prosent < 0 OR p_Prosent > 100 THEN
    RAISE EXCEPTION 'Prosenten må være mellom 0 og 100.';
  END IF;
  UPDATE Pristilbudlinje l
     SET Pl_Pris = coalesce(ps.Ps_Prisen, 0) * (100 - p_Prosent) / 100,
         Pl_ValutaPris = CASE WHEN NOT dbo.PriskategoriErLokal(p.Pr_Pi_ID)
                              THEN nullif(ps.Ps_ValutaPris * (100 - p_Prosent) / 100, 0) END,
         PL_UpdDato = localtimestamp, PL_UpdBruker = GetCurrentUser()
    FROM Pristilbud p, Pris ps
   WHERE p.Pr_Id IN (SELECT dbo.PristilbudGruppeIder(p_Pr_Id)) AND l.Pl_Pr_Id = p.Pr_Id
     AND ps.Ps_Va_ID = l.Pl_Va_Id AND ps.Ps_Pi_ID = p.Pr_Pi_ID;
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT f, r, '{EXECUTE}'
  FROM unnest(ARRAY['PristilbudGruppeIder(integer)', 'SettPristilbudProsent(integer,numeric)']) f,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

-- The lines of an offer moved from one price category to another: each line keeps its change
-- against the ordinary price, f = its offer price (in the category's currency when it has one)
-- over the old ordinary price, and takes the new ordinary prices times f. Returns the lines.
CREATE FUNCTION dbo.KonverterPristilbudPriser(p_Pr_Id integer, p_Fra_Pi_Id integer, p_Til_Pi_Id integer) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  n integer;
  v_Lokal boolean := dbo.PriskategoriErLokal(p_Til_Pi_Id);
BEGIN
  PERFORM 1 FROM Pristilbud WHERE Pr_Id = p_Pr_Id FOR UPDATE;
  UPDATE Pristilbudlinje l
     SET Pl_Pris = round(coalesce(ny.Ps_Prisen, 0) * f.f, 4),
         Pl_ValutaPris = CASE WHEN v_Lokal THEN NULL ELSE nullif(round(ny.Ps_ValutaPris * f.f, 4), 0) END,
         Pl_Ordinarpris = CASE WHEN v_Lokal THEN ny.Ps_Prisen ELSE coalesce(ny.Ps_ValutaPris, ny.Ps_Prisen) END,
         PL_UpdDato = localtimestamp, PL_UpdBruker = GetCurrentUser()
    FROM Pristilbudlinje s
    LEFT JOIN Pris gml ON gml.Ps_Va_ID = s.Pl_Va_Id AND gml.Ps_Pi_ID = p_Fra_Pi_Id
    LEFT JOIN Pris ny ON ny.Ps_Va_ID = s.Pl_Va_Id AND ny.Ps_Pi_ID = p_Til_Pi_Id
    CROSS JOIN LATERAL (
      SELECT coalesce(CASE WHEN coalesce(s.Pl_ValutaPris, 0) <> 0 AND coalesce(gml.Ps_ValutaPris, 0) <> 0
                           THEN s.Pl_ValutaPris / gml.Ps_ValutaPris
                           ELSE s.Pl_Pris / nullif(gml.Ps_Prisen, 0) END, 1) AS f) f
   WHERE s.Pl_Pr_Id = p_Pr_Id AND l.Pl_Pr_Id = s.Pl_Pr_Id AND l.Pl_Va_Id = s.Pl_Va_Id;
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'KonverterPristilbudPriser(integer,integer,integer)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
