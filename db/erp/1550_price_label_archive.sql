-- The label archive of an article or a purchase order: one row per article (the article given
-- and every article on the purchase order's lines) with the label prices and calculation
-- prices of the three categories a label shows, the EAN-13 and alternative aliases, and the
-- colour, size and description in a language (its text where there is one, else the base
-- text). A price is the category's own price when its currency (NOK when it has none) is NOK,
-- else its currency price; a calculation price likewise (a NOK category's calculation has no
-- currency price, so a category merely naming its currency would show none). The calculation is the one of purchase order p_Be_Id, or with -1 the article's
-- lowest-numbered calculation not yet activated.
CREATE FUNCTION dbo.PrislappArkivdata(p_Va_Id citext, p_Be_Id integer, p_Spr_Id citext)
RETURNS TABLE (va_id citext, p_navn citext, va_navn citext, va_fritekst1 citext, va_fritekst2 citext,
               Pris1 numeric, Pris2 numeric, Pris3 numeric, Valuta1 citext, Valuta2 citext, Valuta3 citext,
               EAN13 citext, Alt_Vr_ID citext, Alt_Vr_Navn citext,
               PS_Kalkylepris numeric, PS_Kalkylepris2 numeric, PS_Kalkylepris3 numeric, Vpk_ID integer,
               Farge citext, Storrelse citext, Beskrivelse citext)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH innst AS (
    SELECT nullif(In_VareAliasKolonneNavn, '')::citext AS alias FROM Innstillinger LIMIT 1
  ), kat AS (
    SELECT c.n, k.Pi_ID, coalesce(nullif(k.Pi_Vu_ID, ''), 'NOK')::citext AS vu
      FROM Prislappinnstillinger s
      CROSS JOIN LATERAL (VALUES (1, s.Pli_Pris1_Pi_ID), (2, s.Pli_Pris2_PI_ID), (3, s.Pli_Pris3_Pi_ID)) c(n, pi)
      LEFT JOIN Priskategori k ON k.Pi_ID = c.pi
     WHERE s.Pli_ID = 1
  ), varer AS (
    SELECT v.Va_ID FROM Vare v
     WHERE v.Va_ID = p_Va_Id
        OR v.Va_ID IN (SELECT l.Bl_Va_Id FROM Bestillingslinje l WHERE l.Bl_Be_Id = p_Be_Id)
  ), kalkyle AS (
    SELECT va.Va_ID, min(k.Vpk_Id) AS id
      FROM varer va
      LEFT JOIN VarePrisKalkyle2 k ON k.Vpk_Va_ID = va.Va_ID
       AND CASE WHEN p_Be_Id = -1 THEN k.Vpk_AktivertDato IS NULL ELSE k.Vpk_Be_ID = p_Be_Id END
     GROUP BY va.Va_ID
  ), priser AS (
    SELECT ka.Va_ID, kat.n, kat.vu,
           CASE WHEN kat.vu = 'NOK' THEN p.Ps_Prisen ELSE p.Ps_ValutaPris END AS pris,
           CASE WHEN kat.vu = 'NOK' THEN q.Psk_KalkylePris ELSE q.Psk_KalkyleValutaPris END AS kalkyle
      FROM kalkyle ka
      CROSS JOIN kat
      LEFT JOIN Pris p ON p.Ps_Va_ID = ka.Va_ID AND p.Ps_Pi_ID = kat.Pi_ID
      LEFT JOIN Priskalkyle q ON q.Psk_Vpk_Id = ka.id AND q.Psk_Pi_Id = kat.Pi_ID
  )
  SELECT v.Va_ID, pr.P_Navn, v.Va_Navn, v.Va_Fritekst1, v.Va_Fritekst2,
         p1.pris, p2.pris, p3.pris, p1.vu, p2.vu, p3.vu,
         (SELECT min(a.Vr_ID) FROM Varealias a WHERE a.Vr_Va_ID = v.Va_ID AND a.Vr_Navn = 'EAN13'),
         (SELECT min(a.Vr_ID) FROM Varealias a WHERE a.Vr_Va_ID = v.Va_ID AND a.Vr_Navn = (SELECT alias FROM innst)),
         coalesce((SELECT alias FROM innst), '<N/A>'),
         p1.kalkyle, p2.kalkyle, p3.kalkyle, ka.id,
         (SELECT coalesce(s.Avs_Navn, av.Av_Navn) FROM VareAttributt x
            JOIN AttributtVerdi av ON av.Av_Id = x.Vat_Av_ID
            JOIN AttributtGruppeMedlem m ON m.Agm_Agr_Id = pr.P_Agr_Id AND m.Agm_A_Id = av.Av_A_Id AND m.Agm_Type = 0
            LEFT JOIN AttributtverdiSpraak s ON s.Avs_Av_ID = av.Av_Id AND s.Avs_Spr_Id = p_Spr_Id
           WHERE x.Vat_Va_Id = v.Va_ID ORDER BY x.Vat_id LIMIT 1),
         (SELECT coalesce(s.Avs_Navn, av.Av_Navn) FROM VareAttributt x
            JOIN AttributtVerdi av ON av.Av_Id = x.Vat_Av_ID
            JOIN AttributtGruppeMedlem m ON m.Agm_Agr_Id = pr.P_Agr_Id AND m.Agm_A_Id = av.Av_A_Id AND m.Agm_Type = 1
            LEFT JOIN AttributtverdiSpraak s ON s.Avs_Av_ID = av.Av_Id AND s.Avs_Spr_Id = p_Spr_Id
           WHERE x.Vat_Va_Id = v.Va_ID ORDER BY x.Vat_id LIMIT 1),
         (SELECT coalesce(s.Avs_Navn, av.Av_Navn) FROM VareAttributt x
            JOIN AttributtVerdi av ON av.Av_Id = x.Vat_Av_ID
            JOIN Attributt a ON a.A_Id = av.Av_A_Id AND a.A_Navn = 'Varebeskrivelse'
            LEFT JOIN AttributtverdiSpraak s ON s.Avs_Av_ID = av.Av_Id AND s.Avs_Spr_Id = p_Spr_Id
           WHERE x.Vat_Va_Id = v.Va_ID ORDER BY x.Vat_id LIMIT 1)
    FROM kalkyle ka
    JOIN Vare v ON v.Va_ID = ka.Va_ID
    LEFT JOIN Produkt pr ON pr.P_Id = v.Va_P_ID
    LEFT JOIN priser p1 ON p1.Va_ID = ka.Va_ID AND p1.n = 1
    LEFT JOIN priser p2 ON p2.Va_ID = ka.Va_ID AND p2.n = 2
    LEFT JOIN priser p3 ON p3.Va_ID = ka.Va_ID AND p3.n = 3
   ORDER BY v.Va_ID
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'PrislappArkivdata(citext,integer,citext)', r, '{EXECUTE}'::text[]
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
