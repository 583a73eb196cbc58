-- Article price labels: the three price categories that a label shows (one row, chosen on the
-- price-label window and stored at once), and the label data of one article with the prices
-- and calculation prices of those categories.
CREATE TABLE IF NOT EXISTS Prislappinnstillinger (
  Pli_ID integer PRIMARY KEY CHECK (Pli_ID = 1),
  Pli_Pris1_Pi_ID integer,
  Pli_Pris2_PI_ID integer,
  Pli_Pris3_Pi_ID integer
);
INSERT INTO Prislappinnstillinger (Pli_ID) VALUES (1) ON CONFLICT DO NOTHING;

-- The label data of an article: nothing unless the article has a price in the settings'
-- category In_VeilPris2_Pi_ID. A price is the category's own price when its currency (the
-- local one when it has none) is the local currency, else its currency price; the calculation
-- prices come from the calculation of purchase order p_Be_Id, or with -1 from the article's
-- lowest-numbered calculation not yet activated.
CREATE FUNCTION dbo.PrislappVaredata(p_Va_Id citext, p_Be_Id integer)
RETURNS TABLE (va_id citext, p_navn citext, va_navn citext, va_fritekst1 citext, va_fritekst2 citext,
               Pris1 numeric, Pris2 numeric, Pris3 numeric, Valuta1 citext, Valuta2 citext, Valuta3 citext,
               EAN13 citext, PS_Kalkylepris numeric, PS_Kalkylepris2 numeric, PS_Kalkylepris3 numeric, Vpk_ID integer)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH lokal AS (
    SELECT coalesce(nullif(In_Lokal_Vu_ID, ''), 'NOK')::citext AS vu, In_VeilPris2_Pi_ID AS veil FROM Innstillinger LIMIT 1
  ), kat AS (
    SELECT n, k.Pi_ID, coalesce(nullif(k.Pi_Vu_ID, ''), (SELECT vu FROM lokal))::citext AS vu
      FROM Prislappinnstillinger s
      CROSS JOIN LATERAL (VALUES (1, s.Pli_Pris1_Pi_ID), (2, s.Pli_Pris2_PI_ID), (3, s.Pli_Pris3_Pi_ID)) c(n, pi)
      LEFT JOIN Priskategori k ON k.Pi_ID = c.pi
     WHERE s.Pli_ID = 1
  ), kalkyle AS (
    SELECT min(k.Vpk_Id) AS id FROM VarePrisKalkyle2 k
     WHERE k.Vpk_Va_ID = p_Va_Id
       AND CASE WHEN p_Be_Id = -1 THEN k.Vpk_AktivertDato IS NULL ELSE k.Vpk_Be_ID = p_Be_Id END
  ), priser AS (
    SELECT kat.n, kat.vu,
           CASE WHEN kat.vu = (SELECT vu FROM lokal) THEN p.Ps_Prisen ELSE p.Ps_ValutaPris END AS pris,
           CASE WHEN kat.vu = (SELECT vu FROM lokal) THEN q.Psk_KalkylePris ELSE q.Psk_KalkyleValutaPris END AS kalkyle
      FROM kat
      LEFT JOIN Pris p ON p.Ps_Va_ID = p_Va_Id AND p.Ps_Pi_ID = kat.Pi_ID
      LEFT JOIN Priskalkyle q ON q.Psk_Vpk_Id = (SELECT id FROM kalkyle) AND q.Psk_Pi_Id = kat.Pi_ID
  )
  SELECT v.Va_ID, pr.P_Navn, v.Va_Navn, v.Va_Fritekst1, v.Va_Fritekst2,
         (SELECT pris FROM priser WHERE n = 1), (SELECT pris FROM priser WHERE n = 2), (SELECT pris FROM priser WHERE n = 3),
         (SELECT vu FROM priser WHERE n = 1), (SELECT vu FROM priser WHERE n = 2), (SELECT vu FROM priser WHERE n = 3),
         (SELECT min(a.Vr_ID) FROM Varealias a WHERE a.Vr_Va_ID = v.Va_ID AND a.Vr_Navn = 'EAN13'),
         (SELECT kalkyle FROM priser WHERE n = 1), (SELECT kalkyle FROM priser WHERE n = 2), (SELECT kalkyle FROM priser WHERE n = 3),
         (SELECT id FROM kalkyle)
    FROM Vare v
    LEFT JOIN Produkt pr ON pr.P_Id = v.Va_P_ID
   WHERE v.Va_ID = p_Va_Id
     AND EXISTS (SELECT 1 FROM Pris p WHERE p.Ps_Va_ID = v.Va_ID AND p.Ps_Pi_ID = (SELECT veil FROM lokal))
$$;

-- Every user reads the label settings and chooses the categories; the row itself stays.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, p
  FROM (VALUES ('Prislappinnstillinger', '{SELECT,UPDATE}'::text[]),
               ('PrislappVaredata(citext,integer)', '{EXECUTE}')) v(o, p),
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
