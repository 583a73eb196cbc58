-- Commands of the purchase-order window on all lines of an order: EAN-13 codes for the articles
-- that have none, and the lines' prices from the articles' purchase prices.

-- One code from the company's series per line whose article has no EAN-13 code (an article on
-- two lines gets two); all in the caller's transaction, so a stem too long for the series
-- makes none. Returns the number of codes made.
CREATE FUNCTION dbo.BestillingLagEan13(p_Be_ID integer) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  r record;
  v_Antall integer := 0;
BEGIN
  FOR r IN SELECT btrim(l.Bl_Va_ID)::citext AS Va
             FROM Bestillingslinje l
            WHERE l.Bl_Be_ID = p_Be_ID
              AND NOT EXISTS (SELECT 1 FROM Varealias a WHERE a.Vr_Va_ID = l.Bl_Va_ID AND replace(a.Vr_Navn, ' ', '') = 'EAN13')
            ORDER BY l.Bl_ID
  LOOP
    PERFORM dbo.OpprettEan13(r.Va);
    v_Antall := v_Antall + 1;
  END LOOP;
  RETURN v_Antall;
END
$$;

-- The lines whose article is bought in the order's currency get the article's purchase price;
-- the others keep theirs. Returns the number of lines priced.
CREATE FUNCTION dbo.BestillingOppdaterPriser(p_Be_ID integer) RETURNS integer
LANGUAGE sql SET search_path = dbo, public, pg_temp AS $$
  WITH satt AS (
    UPDATE Bestillingslinje l SET Bl_Pris = v.Va_PrisInn
      FROM Bestilling b, Vare v
     WHERE b.Be_ID = p_Be_ID AND l.Bl_Be_ID = b.Be_ID AND v.Va_ID = l.Bl_Va_ID AND v.Va_Vu_ID = b.Be_Vu_ID
    RETURNING 1)
  SELECT count(*)::integer FROM satt
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT f, r, '{EXECUTE}'
  FROM unnest(ARRAY['BestillingLagEan13(integer)', 'BestillingOppdaterPriser(integer)']) f,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
