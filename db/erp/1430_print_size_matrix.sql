-- The size matrix of a printed order: the order's lines whose article carries a size and a
-- colour of its product's attribute group and has a stock row in the main department, with the
-- product's shelf in the order's shipping warehouse and the product's ordered and delivered
-- sums. Lines of products marked not produced can be left out (their shelves too). The
-- print job turns the rows into one matrix row per product and colour with a column per size.
CREATE FUNCTION dbo.UtskriftMatrise(p_Or_Id integer, p_UtenIkkeProduserte boolean DEFAULT false)
RETURNS TABLE (Ik_Ku_Id integer, Avdeling integer, P_ID citext, Storrelse_Av_Id integer, Farge_Av_Id integer,
               Storrelse_Av_Navn citext, Storrelse_Av_VarenrTekst citext, Farge_Av_Navn citext,
               Farge_Av_VarenrTekst citext, Bh_Antall numeric, Va_Id citext, Kommentar citext, P_Navn citext,
               Agr_Id integer, Agr_Navn citext, Ol_Id integer, Ol_Bestilt numeric, Ol_Levert numeric, Ro_Id citext,
               SumBestiltPrProdukt numeric, SumLevertPrProdukt numeric)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH inn AS (SELECT i.In_Hoved_Ik_Ku_ID FROM Innstillinger i ORDER BY i.In_ID LIMIT 1),
  ordre AS (SELECT o.Or_ID, o.Or_Fra_Ik_Ku_ID FROM Ordre o WHERE o.Or_ID = p_Or_Id),
  linjer AS (
    SELECT l.Ol_ID, l.Ol_Va_ID, l.Ol_Bestilt, l.Ol_Levert, p.P_Id, p.P_Navn, p.P_Agr_Id,
           CASE WHEN trim(coalesce(l.Ol_Navn, '')) <> trim(coalesce(v.Va_Navn, '')) THEN l.Ol_Navn ELSE '' END AS Navn
      FROM Ordrelinje l
      JOIN Vare v ON v.Va_ID = l.Ol_Va_ID
      JOIN Produkt p ON p.P_Id = v.Va_P_ID
     WHERE l.Ol_Or_ID = p_Or_Id
       AND (NOT p_UtenIkkeProduserte OR coalesce(p.P_IkkeProdusert, 0) = 0)),
  plassering AS (
    SELECT v.Va_P_ID AS P_Id, min(r.Vr_Ro_ID) AS Ro_Id
      FROM linjer l
      JOIN Vare v ON v.Va_P_ID = l.P_Id
      JOIN VareReol r ON r.Vr_Va_ID = v.Va_ID
      JOIN ordre o ON r.Vr_Ro_Ik_Ku_Id = o.Or_Fra_Ik_Ku_ID
     GROUP BY v.Va_P_ID),
  summer AS (
    SELECT l.P_Id, sum(l.Ol_Bestilt) AS Bestilt, sum(l.Ol_Levert) AS Levert FROM linjer l GROUP BY l.P_Id),
  verdier AS (
    -- The size (member type 1) and colour (type 0) of each article on the order.
    SELECT l.Ol_ID, m.Agm_Type, av.Av_Id, av.Av_Navn, av.Av_VarenrTekst, av.Av_Sortering,
           row_number() OVER (PARTITION BY l.Ol_ID, m.Agm_Type ORDER BY av.Av_Sortering NULLS LAST, av.Av_Id) AS Nr
      FROM linjer l
      JOIN VareAttributt a ON a.Vat_Va_Id = l.Ol_Va_ID
      JOIN AttributtVerdi av ON av.Av_Id = a.Vat_Av_ID
      JOIN AttributtGruppeMedlem m ON m.Agm_Agr_Id = l.P_Agr_Id AND m.Agm_A_Id = av.Av_A_Id AND m.Agm_Type IN (0, 1))
  SELECT ik.Ik_Ku_ID, ik.Ik_Avdelingsnummer, l.P_Id, s.Av_Id, f.Av_Id, s.Av_Navn, s.Av_VarenrTekst, f.Av_Navn,
         f.Av_VarenrTekst, b.Bh_Antall, l.Ol_Va_ID, l.Navn, l.P_Navn, g.Agr_ID, g.Agr_Navn, l.Ol_ID, l.Ol_Bestilt,
         l.Ol_Levert, pl.Ro_Id, su.Bestilt, su.Levert
    FROM linjer l
    CROSS JOIN inn
    JOIN AttributtGruppe g ON g.Agr_ID = l.P_Agr_Id
    JOIN verdier s ON s.Ol_ID = l.Ol_ID AND s.Agm_Type = 1 AND s.Nr = 1
    JOIN verdier f ON f.Ol_ID = l.Ol_ID AND f.Agm_Type = 0 AND f.Nr = 1
    JOIN Beholdning b ON b.Bh_Va_Id = l.Ol_Va_ID AND b.Bh_Ik_Ku_Id = inn.In_Hoved_Ik_Ku_ID
    LEFT JOIN Internkunde ik ON ik.Ik_Ku_ID = inn.In_Hoved_Ik_Ku_ID
    LEFT JOIN plassering pl ON pl.P_Id = l.P_Id
    JOIN summer su ON su.P_Id = l.P_Id
   ORDER BY g.Agr_ID, f.Av_Sortering NULLS LAST, s.Av_Sortering NULLS LAST, l.P_Id, l.Ol_ID
$$;

-- The size columns of a product in order: every size of its attribute group when the settings
-- say so (In_AlleStrVedMatriseutskrift = 1), else the sizes some article of it carries.
CREATE FUNCTION dbo.UtskriftMatriseStorrelser(p_P_Id citext)
RETURNS TABLE (Av_Id integer, Av_Navn citext)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH alle AS (SELECT coalesce((SELECT i.In_AlleStrVedMatriseutskrift FROM Innstillinger i ORDER BY i.In_ID LIMIT 1), 0) = 1 AS Ja),
  storrelser AS (
    SELECT av.Av_Id, av.Av_Navn, av.Av_Sortering
      FROM Produkt p
      JOIN AttributtGruppeMedlem m ON m.Agm_Agr_Id = p.P_Agr_Id AND m.Agm_Type = 1
      JOIN AttributtVerdi av ON av.Av_A_Id = m.Agm_A_Id
     WHERE p.P_Id = p_P_Id)
  SELECT s.Av_Id, s.Av_Navn
    FROM storrelser s CROSS JOIN alle
   WHERE alle.Ja OR EXISTS (SELECT 1 FROM Vare v JOIN VareAttributt a ON a.Vat_Va_Id = v.Va_ID
                             WHERE v.Va_P_ID = p_P_Id AND a.Vat_Av_ID = s.Av_Id)
   ORDER BY s.Av_Sortering NULLS LAST, s.Av_Id
$$;

-- Both only read what the caller may read already.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['UtskriftMatrise(integer,boolean)', 'UtskriftMatriseStorrelser(citext)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
