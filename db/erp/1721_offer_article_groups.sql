-- The articles of chosen article groups added to a price offer at a percentage off the
-- ordinary price of the offer's category. p_Varegrupper holds the group ids joined by ",".
-- Articles already on the offer keep their lines; discontinued articles and articles without
-- a price in the category are left out. A price is rounded to the offer's rounding digit (10 to
-- its power), else to four decimals; the currency price likewise for a category in another
-- currency. The other offers of the offer's group follow. Returns the lines added.
CREATE FUNCTION dbo.VareGruppeTilbud(p_Pr_Id integer, p_Rabatt numeric, p_Varegrupper text) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  o Pristilbud%ROWTYPE;
  v_Grupper integer[];
  v_Lokal boolean;
  n integer;
BEGIN
  IF p_Rabatt IS NULL OR p_Rabatt < 0 THEN
    RAISE EXCEPTION 'Prosentsatsen må være et tall fra 0 til 100.';
  END IF;
  IF p_Rabatt > 100 THEN
    RAISE EXCEPTION 'Prosentsats kan ikke overstige 100%%';
  END IF;
  IF coalesce(p_Varegrupper, '') !~ '^\s*\d{1,9}(\s*,\s*\d{1,9})*\s*$' THEN
    RAISE EXCEPTION 'Du må velge minst 1 varegruppe';
  END IF;
  v_Grupper := string_to_array(regexp_replace(p_Varegrupper, '\s', '', 'g'), ',')::integer[];
  SELECT * INTO o FROM Pristilbud WHERE Pr_Id = p_Pr_Id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Pristilbud nummer % finnes ikke.', p_Pr_Id;
  END IF;
  v_Lokal := dbo.PriskategoriErLokal(o.Pr_Pi_ID);
  INSERT INTO Pristilbudlinje (Pl_Pr_Id, Pl_Va_Id, Pl_Pris, Pl_ValutaPris, Pl_Ordinarpris, Pl_KostPris,
                               PL_InsDato, PL_InsBruker)
  SELECT p_Pr_Id, v.Va_ID,
         CASE WHEN o.Pr_Avrunding IS NULL THEN round(ps.Ps_Prisen * (100 - p_Rabatt) / 100, 4)
              ELSE round(ps.Ps_Prisen * (100 - p_Rabatt) / 100, -o.Pr_Avrunding) END,
         CASE WHEN NOT v_Lokal THEN
           nullif(CASE WHEN o.Pr_Avrunding IS NULL THEN round(ps.Ps_ValutaPris * (100 - p_Rabatt) / 100, 4)
                       ELSE round(ps.Ps_ValutaPris * (100 - p_Rabatt) / 100, -o.Pr_Avrunding) END, 0) END,
         dbo.PristilbudOrdinarpris(v.Va_ID, o.Pr_Pi_ID), v.Va_KostPris,
         localtimestamp, GetCurrentUser()
    FROM Vare v
    JOIN Pris ps ON ps.Ps_Va_ID = v.Va_ID AND ps.Ps_Pi_ID = o.Pr_Pi_ID
   WHERE v.Va_Vg_ID = ANY (v_Grupper) AND coalesce(v.Va_Utgaatt, 0) = 0
  ON CONFLICT (Pl_Pr_Id, Pl_Va_Id) DO NOTHING;
  GET DIAGNOSTICS n = ROW_COUNT;
  IF n > 0 AND o.Pr_Prg_ID IS NOT NULL THEN
    PERFORM dbo.UpdateBundledPristilbud(p_Pr_Id);
  END IF;
  RETURN n;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'VareGruppeTilbud(integer,numeric,text)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
