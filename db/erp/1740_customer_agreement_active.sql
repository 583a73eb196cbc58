-- A customer agreement gives its prices only while it is active: not when its status is
-- "Ikke aktiv" (1), and from its first day through its last ("Aktiv til og med:"), whatever
-- time of day the dates hold.

CREATE FUNCTION dbo.KundeavtaleGjelder(p_Status smallint, p_FraDato timestamp, p_TilDato timestamp)
RETURNS boolean
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT coalesce(p_Status, 0) <> 1
     AND (p_FraDato IS NULL OR p_FraDato::date <= localtimestamp::date)
     AND (p_TilDato IS NULL OR localtimestamp::date <= p_TilDato::date)
$$;

CREATE OR REPLACE FUNCTION dbo.PristilbudEnhetspris(p_Eier_Ik_Ku_Id integer, p_Pi_Id integer, p_Va_Id citext, p_Ku_Id integer,
                                         p_Antall numeric, p_Kav_Id integer, p_Pris numeric, p_Mva numeric)
RETURNS numeric
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT min(round(u.pris * 100 / (100 + coalesce(p_Mva, 0)), 4))
    FROM Pristilbudlinje l
    JOIN Pristilbud pr ON pr.Pr_Id = l.Pl_Pr_Id
    CROSS JOIN LATERAL (
      SELECT CASE
               WHEN pr.Pr_Beregningsmetode = 0 AND p_Antall >= 3 THEN p_Pris * (p_Antall - floor(p_Antall / 3)) / p_Antall
               WHEN pr.Pr_Beregningsmetode = 4 AND p_Antall >= 2 THEN p_Pris * (p_Antall - floor(p_Antall / 2)) / p_Antall
               WHEN pr.Pr_Beregningsmetode IN (0, 4) THEN NULL
               WHEN pr.Pr_Beregningsmetode = 1 THEN p_Pris * (100 - coalesce(pr.Pr_Fast_Rabatt, 0)) / 100
               WHEN pr.Pr_Beregningsmetode = 2 AND p_Antall >= 1
                 THEN p_Pris * (p_Antall - coalesce(pr.Pr_Fast_Rabatt, 0) / 100) / p_Antall
               WHEN pr.Pr_Beregningsmetode = 2 THEN NULL
               WHEN l.Pl_FastRabattProsent IS NOT NULL THEN p_Pris * (100 - l.Pl_FastRabattProsent) / 100
               ELSE nullif(l.Pl_Pris, 0)
             END AS pris) u
   WHERE l.Pl_Va_Id = p_Va_Id
     AND pr.Pr_Pi_ID = p_Pi_Id
     AND pr.Pr_Pst_ID = 2
     AND pr.Pr_BrukKampanjeKode = 0
     AND pr.Pr_FraDato <= localtimestamp
     AND (pr.Pr_Permanent = 1 OR localtimestamp <= pr.Pr_TilDato)
     AND coalesce(pr.Pr_Type, 0) NOT IN (4, 5)
     AND (coalesce(pr.Pr_Type, 0) <> 6
          OR EXISTS (SELECT 1 FROM KundeAvtalePristilbud k
                       JOIN KundeAvtale a ON a.Kav_Id = k.Kapt_Kav_Id
                      WHERE k.Kapt_Pr_Id = pr.Pr_Id AND k.Kapt_Aktiv = 1
                        AND k.Kapt_Kav_Id = coalesce(p_Kav_Id, (SELECT Ku_Kav_Id FROM Kunde WHERE Ku_ID = p_Ku_Id))
                        AND KundeavtaleGjelder(a.Kav_Status, a.Kav_FraDato, a.Kav_TilDato)))
     AND (pr.Pr_GjelderAlleAvd = 1 OR pr.Pr_Permanent = 1
          OR EXISTS (SELECT 1 FROM PristilbudInternkunde pb WHERE pb.Pb_Pr_ID = pr.Pr_Id AND pb.Pb_Ik_Ku_ID = p_Eier_Ik_Ku_Id))
     AND u.pris IS NOT NULL AND u.pris >= 0
$$;

-- Prices and discount of an article for an order line, all without VAT: at most one row.
--   Customer...:  the price of the price category (the order's, else the customer's, else the
--                 owner department's); the matrix discount DiscountRate applies to it.
--   Best...:      the lowest price without a discount: the category price, or the unit price
--                 of a running offer when that is lower (PristilbudEnhetspris).
--   ...Currency...: the category's price in its own currency; null for local categories. An
--                 offer lowers the best currency price in the same proportion.
--   Agreement...: the agreed price (the category price when the agreement names none) and
--                 discount (0 when none) of an active agreement that holds the article and does
--                 not block it; null otherwise.
-- No row when the article does not exist or has neither a category price, an offer price nor
-- an agreed price: the line then keeps price 0. The quantity picks the matrix discount, to
-- two decimals, and the quantity offers.
CREATE OR REPLACE FUNCTION dbo.GetPriceAndDiscount(p_Eier_Ik_Ku_Id integer, p_Pi_Id integer, p_Va_Id citext,
                                                   p_Ku_Id integer, p_Valg integer, p_Antall numeric, p_Kav_Id integer)
RETURNS TABLE (DiscountRate numeric, CustomerPriceExVat numeric, CustomerPriceExVatBeforeDiscount numeric,
               BestPriceExVat numeric, CustomerCurrencyPriceExVat numeric,
               CustomerCurrencyPriceExVatBeforeDiscount numeric, BestCurrencyPriceExVat numeric,
               AgreementPriceExVat numeric, AgreementDiscountPercentage numeric)
LANGUAGE plpgsql STABLE SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Va_Id citext := rtrim(p_Va_Id);
  v_Antall numeric := round(coalesce(p_Antall, 0), 2);
  v_Pi_Id integer;
  v_InklMva smallint;
  v_Pi_Vu citext;
  v_Lokal_Vu citext;
  v_Lagret numeric;
  v_Pris numeric;
  v_ValutaPris numeric;
  v_Mva numeric := 0;
  v_Tilbud numeric;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM Vare WHERE Va_ID = v_Va_Id) THEN
    RETURN;
  END IF;
  v_Pi_Id := coalesce(p_Pi_Id, (SELECT Ku_Pi_ID FROM Kunde WHERE Ku_ID = p_Ku_Id),
                      (SELECT Ku_Pi_ID FROM Kunde WHERE Ku_ID = p_Eier_Ik_Ku_Id));
  SELECT Pi_InklMva, Pi_Vu_ID INTO v_InklMva, v_Pi_Vu FROM Priskategori WHERE Pi_ID = v_Pi_Id;
  SELECT In_Lokal_Vu_ID INTO v_Lokal_Vu FROM Innstillinger LIMIT 1;
  SELECT Ps_Prisen, Ps_ValutaPris INTO v_Pris, v_ValutaPris
    FROM Pris WHERE Ps_Va_ID = v_Va_Id AND Ps_Pi_ID = v_Pi_Id;
  v_Lagret := v_Pris;
  IF v_InklMva = 1 THEN
    v_Mva := coalesce(GetMvaSats(v_Va_Id, p_Ku_Id), 0);
    v_Pris := round(v_Pris * 100 / (100 + v_Mva), 4);
    v_ValutaPris := round(v_ValutaPris * 100 / (100 + v_Mva), 4);
  END IF;
  IF v_Pi_Vu IS NULL OR v_Pi_Vu = v_Lokal_Vu THEN
    v_ValutaPris := NULL;
  END IF;
  v_Tilbud := PristilbudEnhetspris(p_Eier_Ik_Ku_Id, v_Pi_Id, v_Va_Id, p_Ku_Id, v_Antall, p_Kav_Id, v_Lagret, v_Mva);

  IF p_Kav_Id IS NOT NULL THEN
    SELECT coalesce(Kava_Pris, v_Pris), coalesce(Kava_Rabatt, 0)
      INTO AgreementPriceExVat, AgreementDiscountPercentage
      FROM KundeAvtaleVare
      JOIN KundeAvtale ON Kav_Id = Kava_Kav_Id
     WHERE Kava_Kav_Id = p_Kav_Id
       AND Kava_Va_ID = v_Va_Id
       AND Kava_SperretForSalg = 0
       AND KundeavtaleGjelder(Kav_Status, Kav_FraDato, Kav_TilDato);
  END IF;
  IF v_Pris IS NULL AND v_ValutaPris IS NULL AND AgreementPriceExVat IS NULL AND v_Tilbud IS NULL THEN
    RETURN;
  END IF;

  DiscountRate := GetDiscount(p_Ku_Id, v_Va_Id, v_Antall);
  CustomerPriceExVat := v_Pris;
  CustomerPriceExVatBeforeDiscount := v_Pris;
  BestPriceExVat := least(v_Pris, v_Tilbud);
  CustomerCurrencyPriceExVat := v_ValutaPris;
  CustomerCurrencyPriceExVatBeforeDiscount := v_ValutaPris;
  BestCurrencyPriceExVat := CASE WHEN v_Tilbud < v_Pris AND v_Pris > 0 THEN round(v_ValutaPris * v_Tilbud / v_Pris, 4)
                                 ELSE v_ValutaPris END;
  RETURN NEXT;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'KundeavtaleGjelder(smallint,timestamp without time zone,timestamp without time zone)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
