-- The product's stock: every article of a product with its stock at the main department, and
-- the stock matrix by article group, product, colour, department and size with the open
-- purchase and sales quantities.

CREATE TABLE IF NOT EXISTS Bestillingslinje (
  Bl_Id integer PRIMARY KEY,
  Bl_Be_Id integer NOT NULL,
  Bl_Va_Id citext,
  Bl_Bestilt numeric NOT NULL DEFAULT 0,
  Bl_Levert numeric NOT NULL DEFAULT 0,
  Bl_Status smallint NOT NULL DEFAULT 0
);
ALTER TABLE Bestillingslinje
  ADD COLUMN IF NOT EXISTS Bl_Bestilt numeric NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Bl_Levert numeric NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Bl_Status smallint NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS Bestillingslinje_Va_Id ON Bestillingslinje (Bl_Va_Id);
CREATE INDEX IF NOT EXISTS Bestillingslinje_Be_Id ON Bestillingslinje (Bl_Be_Id);

-- The department an order is delivered from.
ALTER TABLE Ordre ADD COLUMN IF NOT EXISTS Or_Fra_Ik_Ku_Id integer;
CREATE INDEX IF NOT EXISTS Ordrelinje_Va_ID ON Ordrelinje (Ol_Va_ID);

-- The root of an article group: its topmost parent. A parent that does not exist ends the walk
-- at the group before it, and a circle of parents ends where it would come round again.
CREATE OR REPLACE FUNCTION dbo.GetVaregruppeRootId(p_Vg_Id integer)
RETURNS integer
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH RECURSIVE opp(id, sti) AS (
    SELECT g.Vg_ID, ARRAY[g.Vg_ID] FROM Varegruppe g WHERE g.Vg_ID = p_Vg_Id
    UNION ALL
    SELECT h.Vg_ID, o.sti || h.Vg_ID
      FROM opp o JOIN Varegruppe g ON g.Vg_ID = o.id JOIN Varegruppe h ON h.Vg_ID = g.Vg_Hoved_Vg_ID
     WHERE NOT h.Vg_ID = ANY (o.sti)
  )
  SELECT id FROM opp ORDER BY cardinality(sti) DESC LIMIT 1
$$;

-- Every article of the product of the given article that has stock at the main department,
-- with that stock, the reserved and blocked quantities and the sales of this and last year.
CREATE FUNCTION dbo.ProduktBeholdningListe(p_Va_Id citext)
RETURNS TABLE (va_id citext, "Navn" citext, "Beholdning hovedlager" numeric, "I ordre" numeric,
               "I år" numeric, "I fjor" numeric, "Blokkert" numeric)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT v.Va_ID, v.Va_Navn, round(sum(b.Bh_Antall)), round(sum(b.Bh_I_Ordre)),
         coalesce((SELECT sum(s.V2_Antall) FROM Varestatistikk2 s
                    WHERE s.V2_Va_Id = v.Va_ID AND s.V2_Ik_Ku_Id = i.In_Hoved_Ik_Ku_Id
                      AND s.V2_Aar = extract(year FROM localtimestamp)), 0),
         coalesce((SELECT sum(s.V2_Antall) FROM Varestatistikk2 s
                    WHERE s.V2_Va_Id = v.Va_ID AND s.V2_Ik_Ku_Id = i.In_Hoved_Ik_Ku_Id
                      AND s.V2_Aar = extract(year FROM localtimestamp) - 1), 0),
         round(sum(b.Bh_Blokkert))
    FROM Vare a
    JOIN Vare v ON v.Va_P_ID = a.Va_P_ID
    CROSS JOIN (SELECT In_Hoved_Ik_Ku_Id FROM Innstillinger LIMIT 1) i
    JOIN Beholdning b ON b.Bh_Va_Id = v.Va_ID AND b.Bh_Ik_Ku_Id = i.In_Hoved_Ik_Ku_Id
   WHERE a.Va_ID = p_Va_Id
   GROUP BY v.Va_ID, v.Va_Navn, i.In_Hoved_Ik_Ku_Id
   ORDER BY v.Va_ID
$$;

-- The colour (member type 0) or size (member type 1) of an article in its product's attribute
-- group: the English name when there is one, else the value's own; the sort key is the value's.
-- (plpgsql: the attribute tables come later in the schema.)
CREATE FUNCTION dbo.VareMatriseVerdi(p_Va_Id citext, p_Agr_Id integer, p_Type integer)
RETURNS TABLE (navn citext, sortering numeric)
LANGUAGE plpgsql STABLE SET search_path = dbo, public, pg_temp AS $$
BEGIN
  RETURN QUERY
  SELECT coalesce(nullif(s.Avs_Navn, ''), av.Av_Navn), av.Av_Sortering
    FROM VareAttributt va
    JOIN AttributtVerdi av ON av.Av_Id = va.Vat_Av_ID
    JOIN AttributtGruppeMedlem m ON m.Agm_A_Id = av.Av_A_Id AND m.Agm_Agr_Id = p_Agr_Id AND m.Agm_Type = p_Type
    LEFT JOIN AttributtverdiSpraak s ON s.Avs_Av_ID = av.Av_Id AND s.Avs_Spr_Id = 'EN'
   WHERE va.Vat_Va_Id = p_Va_Id
   ORDER BY av.Av_Sortering NULLS LAST, av.Av_Id
   LIMIT 1;
END
$$;

-- One row per stock row of each article that has an article group and a supplier: for one
-- product every article of it; for all products (an empty or blank number) the articles with
-- stock, open purchases or undelivered orders, and those still sold. The open purchase
-- quantity is the article's over all departments and repeats on each of its department rows.
CREATE FUNCTION dbo.BeholdningMatrise(p_P_Id citext)
RETURNS TABLE ("Avdeling" text, "MainProductGroup" text, "ProductGroup" text, "SkuID" citext, "Product" text,
               "Color" citext, "ColorSort" numeric, "Size" citext, "SizeSort" numeric,
               "StockQty" numeric, "VendorOrderQty" numeric, "CustomerOrderQty" numeric, "AvailQty" numeric,
               "StockValue" numeric, "VendorOrderValue" numeric, "CustomerOrderValue" numeric)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH rader AS (
    SELECT b.Bh_Ik_Ku_Id, b.Bh_Antall, v.Va_ID, v.Va_Vg_ID, v.Va_KostPris, v.Va_P_ID, vg.Vg_Navn,
           p.P_Navn, p.P_Agr_Id, ik.Ik_Avdelingsnummer, coalesce(nullif(ik.Ik_Butikknavn, ''), k.Ku_Adresse1) AS avdnavn,
           coalesce((SELECT sum(bl.Bl_Bestilt - bl.Bl_Levert) FROM Bestillingslinje bl JOIN Bestilling be ON be.Be_ID = bl.Bl_Be_Id
                      WHERE bl.Bl_Va_Id = v.Va_ID AND bl.Bl_Status < 3 AND bl.Bl_Bestilt > 0
                        AND bl.Bl_Bestilt > bl.Bl_Levert AND be.Be_Status < 3), 0) AS innkjop,
           coalesce((SELECT sum(ol.Ol_Bestilt - ol.Ol_Levert) FROM Ordrelinje ol JOIN Ordre o ON o.Or_ID = ol.Ol_Or_ID
                      WHERE ol.Ol_Va_ID = v.Va_ID AND ol.Ol_Levert < ol.Ol_Bestilt AND o.Or_Status < 8
                        AND o.Or_Fra_Ik_Ku_Id = b.Bh_Ik_Ku_Id), 0) AS salg,
           v.Va_Utgaatt
      FROM Beholdning b
      JOIN Vare v ON v.Va_ID = b.Bh_Va_Id
      JOIN Varegruppe vg ON vg.Vg_ID = v.Va_Vg_ID
      JOIN Leverandor le ON le.Le_ID = v.Va_Le_ID
      JOIN Internkunde ik ON ik.Ik_Ku_ID = b.Bh_Ik_Ku_Id
      JOIN Kunde k ON k.Ku_ID = ik.Ik_Ku_ID
      LEFT JOIN Produkt p ON p.P_Id = v.Va_P_ID
     WHERE (nullif(trim(p_P_Id), '') IS NULL OR v.Va_P_ID = trim(p_P_Id))
  )
  SELECT concat_ws(' ', r.Ik_Avdelingsnummer, r.avdnavn),
         concat_ws(' ', rg.Vg_ID, rg.Vg_Navn), concat_ws(' ', r.Va_Vg_ID, r.Vg_Navn), r.Va_ID,
         concat_ws(' ', r.Va_P_ID, r.P_Navn),
         c.navn, coalesce(c.sortering, 0), s.navn, coalesce(s.sortering, 0),
         r.Bh_Antall, r.innkjop, r.salg, r.Bh_Antall + r.innkjop - r.salg,
         r.Bh_Antall * r.Va_KostPris, r.innkjop * r.Va_KostPris, r.salg * r.Va_KostPris
    FROM rader r
    LEFT JOIN Varegruppe rg ON rg.Vg_ID = dbo.GetVaregruppeRootId(r.Va_Vg_ID)
    LEFT JOIN LATERAL dbo.VareMatriseVerdi(r.Va_ID, r.P_Agr_Id, 0) c ON true
    LEFT JOIN LATERAL dbo.VareMatriseVerdi(r.Va_ID, r.P_Agr_Id, 1) s ON true
   WHERE nullif(trim(p_P_Id), '') IS NOT NULL
      OR r.Bh_Antall <> 0 OR r.innkjop <> 0 OR r.salg <> 0 OR r.Va_Utgaatt = 0
   ORDER BY r.Va_P_ID, coalesce(c.sortering, 0), coalesce(s.sortering, 0), r.Va_ID, r.Ik_Avdelingsnummer
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN o = 'Bestillingslinje' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[]
                  ELSE '{EXECUTE}' END
  FROM unnest(ARRAY['Bestillingslinje', 'GetVaregruppeRootId(integer)',
                    'ProduktBeholdningListe(citext)', 'VareMatriseVerdi(citext,integer,integer)',
                    'BeholdningMatrise(citext)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
