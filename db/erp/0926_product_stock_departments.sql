-- The stock per department of one article of a product, as the product's stock list shows it
-- beside the article: the department's own address line, the order point from the minimum
-- stock and its factors (a last distribution does not count here), the shortfall against the
-- department's minimum stock and the lowest price of the running offers.
CREATE FUNCTION dbo.ProduktVareBeholdningListe(p_Va_Id citext)
RETURNS TABLE (Ik_Avdelingsnummer integer, Avdeling citext, Beholdning numeric, Short numeric, IAar numeric,
               IFjor numeric, Blokkert numeric, IOrdre numeric, Bh_Ik_Ku_Id integer, Minlager numeric,
               Tilbudspris numeric, Bestillingspunkt numeric, va_id citext)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT ik.Ik_Avdelingsnummer, k.Ku_Adresse1, round(b.Bh_Antall),
         CASE WHEN b.Bh_Antall <= bp.pkt AND dbo.VaretypeLagerfoert(v.Va_Varetype, ik.Ik_Butikktype) = 1
              THEN abs(b.Bh_Antall - round(ik.Ik_FaktorForLagernivaa * coalesce(v.Va_MinLager, 0))) ELSE 0 END,
         coalesce(st.iaar, 0), coalesce(st.ifjor, 0), b.Bh_Blokkert, b.Bh_I_Ordre, b.Bh_Ik_Ku_Id,
         round(ik.Ik_FaktorForLagernivaa * v.Va_MinLager), tb.pris, bp.pkt, v.Va_ID
    FROM Beholdning b
    JOIN Vare v ON v.Va_ID = b.Bh_Va_Id
    JOIN Internkunde ik ON ik.Ik_Ku_ID = b.Bh_Ik_Ku_Id
    JOIN Kunde k ON k.Ku_ID = ik.Ik_Ku_ID
    CROSS JOIN LATERAL (SELECT sum(x.V2_Antall) FILTER (WHERE x.V2_Aar = extract(year FROM localtimestamp)) AS iaar,
                               sum(x.V2_Antall) FILTER (WHERE x.V2_Aar = extract(year FROM localtimestamp) - 1) AS ifjor
                          FROM Varestatistikk2 x WHERE x.V2_Va_Id = b.Bh_Va_Id AND x.V2_Ik_Ku_Id = b.Bh_Ik_Ku_Id) st
    LEFT JOIN vKundeVareMaxFaktor kv ON kv.Kv_Va_ID = b.Bh_Va_Id AND kv.Kv_Ik_Ku_ID = b.Bh_Ik_Ku_Id
    -- Offers linked to the department with a line for the article: the largest max-stock
    -- factor of those in their max-stock period, the lowest price of the running ones.
    CROSS JOIN LATERAL (SELECT max(pl.PL_MakslagerFaktor) FILTER (
                                 WHERE localtimestamp BETWEEN pr.Pr_MaksLagerFaktorFraDato AND pr.Pr_MaksLagerFaktorTilDato) AS faktor,
                               min(pl.Pl_Pris) FILTER (
                                 WHERE pr.Pr_Permanent = 0 AND localtimestamp BETWEEN pr.Pr_FraDato AND pr.Pr_TilDato) AS pris
                          FROM Pristilbudlinje pl
                          JOIN Pristilbud pr ON pr.Pr_Id = pl.Pl_Pr_Id
                          JOIN PristilbudInternkunde pb ON pb.Pb_Pr_ID = pr.Pr_Id AND pb.Pb_Ik_Ku_ID = b.Bh_Ik_Ku_Id
                         WHERE pl.Pl_Va_Id = b.Bh_Va_Id) tb
    CROSS JOIN LATERAL (SELECT dbo.VareBestillingspunkt(NULL, v.Va_MinLager, ik.Ik_FaktorForLagernivaa, tb.faktor,
                                                        kv.Kv_Faktor, v.Va_Varetype, ik.Ik_Butikktype) AS pkt) bp
   WHERE b.Bh_Va_Id = p_Va_Id AND (ik.Ik_Properties & 4) = 0
   ORDER BY ik.Ik_Sortering, ik.Ik_Avdelingsnummer
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'ProduktVareBeholdningListe(citext)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
