-- Bonus of customer agreements, read-only: the order lines of an agreement's customers with
-- their amount and bonus percentage, the sums per agreement, and the orders placed on an
-- agreement. Amounts are numeric all the way; nothing here writes.

-- One row per order line of the customers linked to the agreement (all agreements when
-- p_Kav_Id is null) whose invoice falls in the period. The invoice date is that of the invoice
-- the line belongs to: the order itself, or the order named in Or_Or_Id when the order is a
-- part of another; with p_EgenFakturadato each line goes by its own order's date.
-- Amount = delivered x price x (100 - discount) / 100, the discount taken as 0 for types that
-- give bonus of the gross amount. The percentage is the type's for the article's group, 0 when
-- the group has none.
CREATE FUNCTION dbo.KundeavtaleBonusLinjer(p_Kav_Id integer, p_Fra timestamp, p_Til timestamp, p_EgenFakturadato boolean)
RETURNS TABLE (Kav_Id integer, Ku_ID integer, Ku_Navn text, Or_ID integer, Or_Eier_Ik_Ku_ID integer,
               Avdelingsnummer integer, Avdeling text, Va_ID text, Va_Navn text, Varemerke text,
               Vg_ID integer, Varegruppe text, Antall numeric, Belop numeric, Kostbelop numeric,
               BonusProsent numeric)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT a.Kav_Id, k.Ku_ID, k.Ku_Navn::text, o.Or_ID, o.Or_Eier_Ik_Ku_ID,
         i.Ik_Avdelingsnummer, (i.Ik_Avdelingsnummer::text || ' - ' || coalesce(ik.Ku_Navn::text, ''))::text,
         l.Ol_Va_ID::text, v.Va_Navn::text, m.Vme_Navn::text, v.Va_Vg_ID, g.Vg_Navn::text,
         l.Ol_Levert,
         l.Ol_Levert * l.Ol_Pris * (100 - CASE WHEN t.Kavt_BonusAvBrutto = 1 THEN 0 ELSE l.Ol_Rabatt END) / 100,
         l.Ol_Levert * l.Ol_Kostpris,
         coalesce((SELECT avg(b.Kavtvg_BonusProsent) FROM KundeAvtaleTypeVaregruppe b
                    WHERE b.Kavtvg_Kavt_ID = a.Kav_Kavt_Id AND b.Kavtvg_Vg_Id = v.Va_Vg_ID), 0)
    FROM KundeAvtale a
    JOIN KundeAvtaleType t ON t.Kavt_Id = a.Kav_Kavt_Id
    JOIN KundeAvtaleKunde c ON c.Kak_Kav_Id = a.Kav_Id
    JOIN Kunde k ON k.Ku_ID = c.Kak_Ku_ID
    JOIN Ordre o ON o.Or_Ku_ID = c.Kak_Ku_ID
    LEFT JOIN Ordre f ON f.Or_ID = o.Or_Or_Id
    JOIN Ordrelinje l ON l.Ol_Or_ID = o.Or_ID
    LEFT JOIN Vare v ON v.Va_ID = l.Ol_Va_ID
    LEFT JOIN Varemerke m ON m.Vme_ID = v.Va_Vme_ID
    LEFT JOIN Varegruppe g ON g.Vg_ID = v.Va_Vg_ID
    LEFT JOIN Internkunde i ON i.Ik_Ku_ID = o.Or_Eier_Ik_Ku_ID
    LEFT JOIN Kunde ik ON ik.Ku_ID = o.Or_Eier_Ik_Ku_ID
   WHERE (p_Kav_Id IS NULL OR a.Kav_Id = p_Kav_Id)
     AND CASE WHEN o.Or_Or_Id IS NULL OR p_EgenFakturadato THEN o.Or_Fakturadato ELSE f.Or_Fakturadato END
         BETWEEN p_Fra AND p_Til
$$;

-- Every agreement with its sums for the period (zeros when nothing was sold), four decimals.
-- "Ant. med bonus" and "Bonusgrunnlag" are the quantity and amount of the lines whose group
-- gives a bonus; the margin is the amount less delivered x the line's cost price.
CREATE FUNCTION dbo.KundeavtaleBonusAlle(p_Fra timestamp, p_Til timestamp)
RETURNS TABLE (Kav_Id integer, Kav_Navn text, Kundeansvarlig text, Antall numeric, AntMedBonus numeric,
               Belop numeric, Dekningsbidrag numeric, BonusProsent numeric, Bonusgrunnlag numeric, Bonus numeric)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT a.Kav_Id, a.Kav_Navn::text, e.Ika_Navn::text,
         round(coalesce(sum(l.Antall), 0), 4),
         round(coalesce(sum(l.Antall) FILTER (WHERE l.BonusProsent > 0), 0), 4),
         round(coalesce(sum(l.Belop), 0), 4),
         round(coalesce(sum(l.Belop - l.Kostbelop), 0), 4),
         round(coalesce(min(l.BonusProsent), 0), 4),
         round(coalesce(sum(l.Belop) FILTER (WHERE l.BonusProsent > 0), 0), 4),
         round(coalesce(sum(l.BonusProsent * l.Belop / 100), 0), 4)
    FROM KundeAvtale a
    LEFT JOIN InternkundeAnsatt e ON e.Ika_ID::text = a.Kav_Ansvarlig_Ika_Id::text
    LEFT JOIN dbo.KundeavtaleBonusLinjer(NULL, p_Fra, p_Til, false) l ON l.Kav_Id = a.Kav_Id
   GROUP BY a.Kav_Id, a.Kav_Navn, e.Ika_Navn
   ORDER BY a.Kav_Id
$$;

-- The orders placed on the agreement (Or_Kav_Id) invoiced in the period, by the invoice they
-- belong to; sums to four decimals. A line gives bonus when its article is on a price offer linked to the agreement;
-- amounts always deduct the line discount; the bonus is the group's percentage of the type.
CREATE FUNCTION dbo.KundeavtaleOrdre(p_Kav_Id integer, p_Fra timestamp, p_Til timestamp)
RETURNS TABLE (Or_ID integer, Or_Ku_ID integer, Ku_Navn text, Or_Dato timestamp, Fakturadato timestamp,
               Avdeling text, Antall numeric, AntallBonus numeric, Belop numeric, BonusBelop numeric, Bonus numeric)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT o.Or_ID, o.Or_Ku_ID, k.Ku_Navn::text, o.Or_Dato, d.Fakturadato,
         (i.Ik_Avdelingsnummer::text || ' - ' || coalesce(ik.Ku_Navn::text, ''))::text,
         round(coalesce(sum(l.Antall), 0), 4),
         round(coalesce(sum(l.Antall) FILTER (WHERE l.GirBonus), 0), 4),
         round(coalesce(sum(l.Belop), 0), 4),
         round(coalesce(sum(l.Belop) FILTER (WHERE l.GirBonus), 0), 4),
         round(coalesce(sum(l.Belop * l.Prosent / 100) FILTER (WHERE l.GirBonus), 0), 4)
    FROM Ordre o
    JOIN KundeAvtale a ON a.Kav_Id = o.Or_Kav_Id
    LEFT JOIN Ordre f ON f.Or_ID = o.Or_Or_Id
    CROSS JOIN LATERAL (SELECT CASE WHEN o.Or_Or_Id IS NULL THEN o.Or_Fakturadato ELSE f.Or_Fakturadato END AS Fakturadato) d
    LEFT JOIN Kunde k ON k.Ku_ID = o.Or_Ku_ID
    LEFT JOIN Internkunde i ON i.Ik_Ku_ID = o.Or_Eier_Ik_Ku_ID
    LEFT JOIN Kunde ik ON ik.Ku_ID = o.Or_Eier_Ik_Ku_ID
    LEFT JOIN LATERAL (
      SELECT ol.Ol_Levert AS Antall, ol.Ol_Levert * ol.Ol_Pris * (100 - ol.Ol_Rabatt) / 100 AS Belop,
             EXISTS (SELECT 1 FROM KundeAvtalePristilbud kp JOIN Pristilbudlinje pl ON pl.Pl_Pr_Id = kp.Kapt_Pr_ID
                      WHERE kp.Kapt_Kav_Id = a.Kav_Id AND pl.Pl_Va_Id = ol.Ol_Va_ID) AS GirBonus,
             coalesce((SELECT avg(b.Kavtvg_BonusProsent) FROM Vare v JOIN KundeAvtaleTypeVaregruppe b
                               ON b.Kavtvg_Kavt_ID = a.Kav_Kavt_Id AND b.Kavtvg_Vg_Id = v.Va_Vg_ID
                        WHERE v.Va_ID = ol.Ol_Va_ID), 0) AS Prosent
        FROM Ordrelinje ol WHERE ol.Ol_Or_ID = o.Or_ID) l ON true
   WHERE o.Or_Kav_Id = p_Kav_Id AND d.Fakturadato BETWEEN p_Fra AND p_Til
   GROUP BY o.Or_ID, o.Or_Ku_ID, k.Ku_Navn, o.Or_Dato, d.Fakturadato, i.Ik_Avdelingsnummer, ik.Ku_Navn
   ORDER BY o.Or_ID
$$;

-- The agreements that include a price offer, for the offer window.
CREATE INDEX IF NOT EXISTS KundeAvtalePristilbud_Pr ON KundeAvtalePristilbud (Kapt_Pr_ID);
CREATE INDEX IF NOT EXISTS Ordre_Kav_Id ON Ordre (Or_Kav_Id);

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'::text[]
  FROM unnest(ARRAY['KundeavtaleBonusLinjer(integer,timestamp without time zone,timestamp without time zone,boolean)',
                    'KundeavtaleBonusAlle(timestamp without time zone,timestamp without time zone)',
                    'KundeavtaleOrdre(integer,timestamp without time zone,timestamp without time zone)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
