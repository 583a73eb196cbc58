-- One rule for every sales price the database computes: new prices (InsertPris through
-- BeregnPris), re-pricing after a new cost price (UpdatePris) and the planned prices of a
-- price calculation (UpdateKalkylePris2). Before, re-pricing by proportion skipped the
-- psychological bands, calculations ignored the sales-price surcharge and used another rate,
-- and the bands were held against the local instead of the main currency.

-- The main currency: the currency of the profile of the main department's customer, else the
-- local currency, else NOK.
CREATE FUNCTION HovedValuta() RETURNS citext
LANGUAGE sql STABLE AS $$
  SELECT COALESCE(
           (SELECT NULLIF(pr.Pro_Vu_ID, '')
              FROM Innstillinger i
              JOIN Kunde k ON k.Ku_ID = i.In_Hoved_Ik_Ku_ID
              JOIN Profil pr ON pr.Pro_ID = k.Ku_Pro_ID
             LIMIT 1),
           (SELECT NULLIF(In_Lokal_Vu_ID, '') FROM Innstillinger LIMIT 1),
           'NOK')::citext
$$;

-- The sales price of a price category from a cost price in local currency:
-- 1. the basis is the fixed contribution margin (0 < p_FastDG < 100: cost / (1 - DG)), else the
--    surcharge (a fraction added to the cost), both with VAT added for categories that include
--    it; without either the previous price follows the cost price in proportion (previous
--    price × cost / previous cost), or stays when there is no cost to follow;
-- 2. the price in the category's currency goes to its psychological band when the category
--    uses the bands, has a currency other than the main currency and no cost-price type;
--    otherwise p_Avrund rounds it to whole units;
-- 3. a category in a currency other than the local one gets its currency price, and the local
--    price at the currency's last receipt rate (else its general rate).
-- The previous prices are the stored ones (local and currency price). Null when there is no
-- basis at all.
CREATE FUNCTION Salgspris(p_Pi_ID integer, p_Kost numeric, p_FastDG numeric, p_Paaslag numeric, p_MvaSats numeric,
                          p_ForrigePris numeric, p_ForrigeValutaPris numeric, p_ForrigeKost numeric, p_Avrund boolean,
                          OUT o_Prisen numeric, OUT o_ValutaPris numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v record;
  v_Lokal citext := COALESCE((SELECT NULLIF(In_Lokal_Vu_ID, '') FROM Innstillinger LIMIT 1), 'NOK');
  v_IValuta boolean;
  v_Kurs numeric := 1;
  v_Forhold numeric := 1;
  v_Forrige numeric;
  v_Pris numeric;
BEGIN
  SELECT Pi_InklMva, NULLIF(Pi_Vu_ID, '') AS Pi_Vu_ID, Pi_Vakt_ID, Pi_BrukPsykologiskPris
    INTO v FROM Priskategori WHERE Pi_ID = p_Pi_ID;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  v_IValuta := v.Pi_Vu_ID IS NOT NULL AND v.Pi_Vu_ID <> v_Lokal;
  IF v_IValuta THEN
    SELECT COALESCE(NULLIF(Vu_SisteVaremottakKurs, 0), NULLIF(Vu_Kurs, 0), 1), COALESCE(NULLIF(Vu_Forhold, 0), 1)
      INTO v_Kurs, v_Forhold FROM Valuta WHERE Vu_ID = v.Pi_Vu_ID;
    v_Kurs := COALESCE(v_Kurs, 1);
    v_Forhold := COALESCE(v_Forhold, 1);
  END IF;
  v_Forrige := CASE WHEN v_IValuta THEN p_ForrigeValutaPris ELSE p_ForrigePris END;

  IF COALESCE(p_Kost, 0) <> 0 AND p_FastDG > 0 AND p_FastDG < 100 THEN
    v_Pris := p_Kost * 100 / (100 - p_FastDG);
  ELSIF COALESCE(p_Kost, 0) <> 0 AND p_Paaslag IS NOT NULL THEN
    v_Pris := p_Kost * (1 + p_Paaslag);
  END IF;
  IF v_Pris IS NOT NULL THEN
    IF v.Pi_InklMva <> 0 THEN
      v_Pris := v_Pris * (1 + COALESCE(p_MvaSats, 0) / 100);
    END IF;
    v_Pris := v_Pris * v_Forhold / v_Kurs;
  ELSIF v_Forrige IS NULL THEN
    RETURN;
  ELSIF COALESCE(p_ForrigeKost, 0) <> 0 AND COALESCE(p_Kost, 0) <> 0 THEN
    v_Pris := v_Forrige * p_Kost / p_ForrigeKost;
  ELSE
    v_Pris := v_Forrige;
  END IF;

  IF v.Pi_BrukPsykologiskPris <> 0 AND COALESCE(v.Pi_Vakt_ID, 0) = 0 AND v.Pi_Vu_ID IS NOT NULL
     AND v.Pi_Vu_ID <> HovedValuta() THEN
    v_Pris := PsykologiskPrisAv(round(v_Pris, 4), v.Pi_Vu_ID);
  ELSIF p_Avrund THEN
    v_Pris := round(v_Pris);
  ELSE
    v_Pris := round(v_Pris, 4);
  END IF;
  IF v_IValuta THEN
    o_ValutaPris := round(v_Pris, 4);
    o_Prisen := round(v_Pris * v_Kurs / v_Forhold, 4);
  ELSE
    o_Prisen := v_Pris;
  END IF;
END
$$;

-- A new price of an article in a category from a cost price, by the article's margin or
-- surcharge; null when it has neither.
CREATE OR REPLACE FUNCTION BeregnPris(p_Va_ID citext, p_Pi_ID integer, p_Kost numeric, p_Avrund boolean,
                                      OUT o_Prisen numeric, OUT o_ValutaPris numeric)
LANGUAGE sql STABLE AS $$
  SELECT s.o_Prisen, s.o_ValutaPris
    FROM Vare va
    LEFT JOIN Varegruppe vg ON vg.Vg_ID = va.Va_Vg_ID
    LEFT JOIN Mvakode m ON m.Mva_ID = vg.Vg_Mva_ID
   CROSS JOIN LATERAL Salgspris(p_Pi_ID, p_Kost, va.Va_FastDekningsgrad, va.Va_SalgsprisPaaslag, m.Mva_Sats,
                                null, null, null, p_Avrund) s
   WHERE va.Va_ID = p_Va_ID
$$;

-- Recalculates the article's sales prices after its cost price changed from Ps_Prisen (the cost
-- price before the change), by the one rule above. A price without a basis stays as it is.
CREATE OR REPLACE FUNCTION UpdatePris(Ps_Va_ID citext, RoundIt boolean, Ps_Prisen numeric) RETURNS integer
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_Antall integer;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM Vare WHERE Va_ID = UpdatePris.Ps_Va_ID) THEN
    RAISE EXCEPTION 'Finner ikke varenummer %', UpdatePris.Ps_Va_ID;
  END IF;
  WITH ny AS (
    SELECT p.Ps_Pi_ID, s.o_Prisen, s.o_ValutaPris
      FROM Pris p
      JOIN Vare va ON va.Va_ID = p.Ps_Va_ID
      LEFT JOIN Varegruppe vg ON vg.Vg_ID = va.Va_Vg_ID
      LEFT JOIN Mvakode m ON m.Mva_ID = vg.Vg_Mva_ID
     CROSS JOIN LATERAL Salgspris(p.Ps_Pi_ID, va.Va_KostPris, va.Va_FastDekningsgrad, va.Va_SalgsprisPaaslag,
                                  m.Mva_Sats, p.Ps_Prisen, p.Ps_ValutaPris, UpdatePris.Ps_Prisen,
                                  COALESCE(RoundIt, false)) s
     WHERE p.Ps_Va_ID = UpdatePris.Ps_Va_ID AND p.Ps_Pi_ID >= 0)
  UPDATE Pris p
     SET Ps_Prisen = ny.o_Prisen, Ps_ValutaPris = ny.o_ValutaPris
    FROM ny
   WHERE p.Ps_Va_ID = UpdatePris.Ps_Va_ID AND p.Ps_Pi_ID = ny.Ps_Pi_ID AND ny.o_Prisen IS NOT NULL
     AND (p.Ps_Prisen IS DISTINCT FROM ny.o_Prisen OR p.Ps_ValutaPris IS DISTINCT FROM ny.o_ValutaPris);
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- The planned prices of a calculation, one per price category (0 and above), by the one rule
-- above from the calculation's cost price: its own fixed margin or surcharge when it has either,
-- else the article's; without any the article's present price follows the cost price in
-- proportion. A category without a basis keeps its planned price. Returns the number of prices
-- set.
CREATE OR REPLACE FUNCTION UpdateKalkylePris2(p_Vpk_ID integer, p_RoundIt boolean) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_Count integer;
BEGIN
  INSERT INTO Priskalkyle (Psk_Vpk_Id, Psk_Pi_Id)
  SELECT p_Vpk_ID, Pi_ID FROM Priskategori WHERE Pi_ID >= 0 AND EXISTS (SELECT 1 FROM VarePrisKalkyle2 WHERE Vpk_Id = p_Vpk_ID)
  ON CONFLICT DO NOTHING;
  WITH ny AS (
    SELECT pk.Psk_Pi_Id, s.o_Prisen, s.o_ValutaPris
      FROM Priskalkyle pk
      JOIN VarePrisKalkyle2 k ON k.Vpk_Id = pk.Psk_Vpk_Id
      JOIN Vare v ON v.Va_ID = k.Vpk_Va_ID
      LEFT JOIN Varegruppe vg ON vg.Vg_ID = v.Va_Vg_ID
      LEFT JOIN Mvakode m ON m.Mva_ID = vg.Vg_Mva_ID
      LEFT JOIN Pris ps ON ps.Ps_Va_ID = v.Va_ID AND ps.Ps_Pi_ID = pk.Psk_Pi_Id
     CROSS JOIN LATERAL (SELECT (k.Vpk_FastDekningsgrad IS NOT NULL OR k.Vpk_SalgsprisPaaslag IS NOT NULL) AS egen) e
     CROSS JOIN LATERAL Salgspris(pk.Psk_Pi_Id, k.Vpk_Kostpris,
                                  CASE WHEN e.egen THEN k.Vpk_FastDekningsgrad ELSE v.Va_FastDekningsgrad END,
                                  CASE WHEN e.egen THEN k.Vpk_SalgsprisPaaslag ELSE v.Va_SalgsprisPaaslag END,
                                  m.Mva_Sats, ps.Ps_Prisen, ps.Ps_ValutaPris, v.Va_KostPris, COALESCE(p_RoundIt, false)) s
     WHERE pk.Psk_Vpk_Id = p_Vpk_ID AND k.Vpk_Kostpris IS NOT NULL)
  UPDATE Priskalkyle pk
     SET Psk_KalkylePris = ny.o_Prisen, Psk_KalkyleValutaPris = ny.o_ValutaPris
    FROM ny
   WHERE pk.Psk_Vpk_Id = p_Vpk_ID AND pk.Psk_Pi_Id = ny.Psk_Pi_Id AND ny.o_Prisen IS NOT NULL;
  GET DIAGNOSTICS v_Count = ROW_COUNT;
  RETURN v_Count;
END $$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['HovedValuta()',
                    'Salgspris(integer,numeric,numeric,numeric,numeric,numeric,numeric,numeric,boolean)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
