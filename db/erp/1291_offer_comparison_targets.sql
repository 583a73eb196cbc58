-- Judging a campaign: its till sales set beside another period, its turnover target broken
-- down by main article group and by catalogue page, and its lines set beside the prices of
-- the competitors in the newest competitor analysis.

-- The target breakdown, kept by the users in place.
CREATE TABLE IF NOT EXISTS PristilbudPlanPrVaregruppe (
  PpVg_Pr_ID integer NOT NULL REFERENCES Pristilbud ON DELETE CASCADE,
  PpVg_Vg_ID integer NOT NULL,
  PpVg_Andel numeric,
  PpVg_EstOmsetning numeric,
  PpVg_EstSalgsvolum numeric,
  PpVg_OppnaaddAntall numeric,
  PpVg_OppnaaddOmsetning numeric,
  PRIMARY KEY (PpVg_Pr_ID, PpVg_Vg_ID)
);
CREATE TABLE IF NOT EXISTS PristilbudPlanPrSide (
  PpSi_Pr_ID integer NOT NULL REFERENCES Pristilbud ON DELETE CASCADE,
  PpSi_Side integer NOT NULL CHECK (PpSi_Side > 0),
  PpSi_Hovedfokus citext,
  PpSi_Priskommentar citext,
  PpSi_Andel numeric,
  PpSi_EstOmsetning numeric,
  PpSi_EstSalgsvolum numeric,
  PpSi_OppnaaddAntall numeric,
  PpSi_OppnaaddOmsetning numeric,
  PRIMARY KEY (PpSi_Pr_ID, PpSi_Side)
);

-- The VAT rate of an article by its group (no customer: the home country's rate).
CREATE FUNCTION dbo.VareMvaSats(p_Va_Id citext) RETURNS numeric
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT coalesce((SELECT m.Mva_Sats FROM Vare v JOIN Varegruppe g ON g.Vg_ID = v.Va_Vg_ID
                     JOIN Mvakode m ON m.Mva_ID = g.Vg_Mva_ID WHERE v.Va_ID = p_Va_Id), 0)
$$;

-- An offer price including VAT: prices of categories without VAT get the article's rate.
CREATE FUNCTION dbo.PristilbudPrisInklMva(p_Pris numeric, p_Pi_Id integer, p_Va_Id citext) RETURNS numeric
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT CASE WHEN coalesce((SELECT Pi_InklMva FROM Priskategori WHERE Pi_ID = p_Pi_Id), 0) = 1 THEN p_Pris
              ELSE p_Pris * (1 + dbo.VareMvaSats(p_Va_Id) / 100.0) END
$$;

-- The till sales of the offer's articles in its departments (every department when the offer
-- applies to all), per department and article, in the campaign and in the comparison period.
-- Articles of groups left out of reports (report flag bit 1) are left out. The margin divides
-- by 1 where the turnover is 0.
CREATE FUNCTION dbo.PristilbudSammenligning(p_Pr_Id integer, p_Fra timestamp, p_Til timestamp)
RETURNS TABLE (Ik_Ku_Id integer, Va_Id citext, Va_Navn citext, Avdeling text,
               K_OmsInklMva numeric, S_OmsInklMva numeric, K_OmsEksMva numeric, S_OmsEksMva numeric,
               K_DB numeric, S_DB numeric, K_DG numeric, S_DG numeric, K_Antall numeric, S_Antall numeric)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH o AS (SELECT * FROM Pristilbud WHERE Pr_Id = p_Pr_Id),
  s AS (
    SELECT d.Psd_Ik_Ku_Id, d.Psd_Va_Id,
           (d.Psd_Dato BETWEEN o.Pr_FraDato::date AND o.Pr_TilDato::date) AS k,
           (d.Psd_Dato BETWEEN p_Fra::date AND p_Til::date) AS c,
           d.Psd_OmsInklMva, d.Psd_OmsEksMva, d.Psd_DB, d.Psd_Antall
      FROM o
      JOIN PosSalgDag d ON (d.Psd_Dato BETWEEN o.Pr_FraDato::date AND o.Pr_TilDato::date
                            OR d.Psd_Dato BETWEEN p_Fra::date AND p_Til::date)
     WHERE d.Psd_Va_Id IN (SELECT Pl_Va_Id FROM Pristilbudlinje WHERE Pl_Pr_Id = p_Pr_Id)
       AND (o.Pr_GjelderAlleAvd = 1
            OR d.Psd_Ik_Ku_Id IN (SELECT Pb_Ik_Ku_ID FROM PristilbudInternkunde WHERE Pb_Pr_ID = p_Pr_Id))),
  t AS (
    SELECT s.Psd_Ik_Ku_Id, s.Psd_Va_Id,
           sum(s.Psd_OmsInklMva) FILTER (WHERE k) AS ki, sum(s.Psd_OmsInklMva) FILTER (WHERE c) AS si,
           sum(s.Psd_OmsEksMva) FILTER (WHERE k) AS ke, sum(s.Psd_OmsEksMva) FILTER (WHERE c) AS se,
           sum(s.Psd_DB) FILTER (WHERE k) AS kd, sum(s.Psd_DB) FILTER (WHERE c) AS sd,
           sum(s.Psd_Antall) FILTER (WHERE k) AS ka, sum(s.Psd_Antall) FILTER (WHERE c) AS sa
      FROM s GROUP BY s.Psd_Ik_Ku_Id, s.Psd_Va_Id)
  SELECT t.Psd_Ik_Ku_Id, t.Psd_Va_Id, v.Va_Navn,
         trim(coalesce(ik.Ik_Avdelingsnummer::text, '') || ' ' || coalesce(ik.Ik_Butikknavn, k.Ku_Adresse1, '')),
         coalesce(t.ki, 0), coalesce(t.si, 0), coalesce(t.ke, 0), coalesce(t.se, 0),
         coalesce(t.kd, 0), coalesce(t.sd, 0),
         round(coalesce(t.kd, 0) * 100 / coalesce(nullif(t.ke, 0), 1), 2),
         round(coalesce(t.sd, 0) * 100 / coalesce(nullif(t.se, 0), 1), 2),
         coalesce(t.ka, 0), coalesce(t.sa, 0)
    FROM t
    JOIN Vare v ON v.Va_ID = t.Psd_Va_Id
    LEFT JOIN Varegruppe g ON g.Vg_ID = v.Va_Vg_ID
    LEFT JOIN Internkunde ik ON ik.Ik_Ku_ID = t.Psd_Ik_Ku_Id
    LEFT JOIN Kunde k ON k.Ku_ID = t.Psd_Ik_Ku_Id
   WHERE coalesce(g.Vg_RapportFlagg, 0) & 1 = 0
   ORDER BY ik.Ik_Avdelingsnummer, t.Psd_Va_Id
$$;

-- The offer's lines beside each competitor's price in the newest competitor analysis (the
-- latest time of any analysis): per article the average of the competitor's prices, with
-- freight where asked for and known. Only articles of that analysis come back, one row per
-- article and competitor. Pris is the line's price including VAT, BestePris the lowest price
-- including VAT of the article over the ordinary and exposure offers (types 0 to 3) running now.
CREATE FUNCTION dbo.PristilbudKonkurrentpriser(p_Pr_Id integer, p_InklFrakt smallint)
RETURNS TABLE (Pl_Va_Id citext, Va_Navn citext, Pris numeric, BestePris numeric, Koah_Va_Id citext,
               Kon_Id integer, Kon_Pris numeric)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH siste AS (SELECT max(Koah_Tidspunkt) AS t FROM KonkurrentAnalyseHode),
  a AS (
    SELECT h.Koah_Va_Id, al.Koal_Kon_Id,
           avg(CASE WHEN p_InklFrakt = 1 THEN coalesce(al.Koal_PrisInklFrakt, al.Koal_Pris) ELSE al.Koal_Pris END) AS pris
      FROM KonkurrentAnalyseHode h
      JOIN siste ON h.Koah_Tidspunkt = siste.t
      JOIN KonkurrentAnalyselinje al ON al.Koal_Koah_Id = h.Koah_Id
     GROUP BY h.Koah_Va_Id, al.Koal_Kon_Id)
  SELECT l.Pl_Va_Id, v.Va_Navn, round(dbo.PristilbudPrisInklMva(l.Pl_Pris, p.Pr_Pi_ID, l.Pl_Va_Id), 2),
         (SELECT round(min(dbo.PristilbudPrisInklMva(ol.Pl_Pris, op.Pr_Pi_ID, ol.Pl_Va_Id)), 2)
            FROM Pristilbudlinje ol JOIN Pristilbud op ON op.Pr_Id = ol.Pl_Pr_Id
           WHERE ol.Pl_Va_Id = l.Pl_Va_Id AND op.Pr_Type BETWEEN 0 AND 3
             AND localtimestamp BETWEEN op.Pr_FraDato AND coalesce(op.Pr_TilDato, 'infinity')),
         a.Koah_Va_Id, a.Koal_Kon_Id, round(a.pris, 2)
    FROM Pristilbudlinje l
    JOIN Pristilbud p ON p.Pr_Id = l.Pl_Pr_Id
    JOIN a ON a.Koah_Va_Id = l.Pl_Va_Id
    LEFT JOIN Vare v ON v.Va_ID = l.Pl_Va_Id
   WHERE l.Pl_Pr_Id = p_Pr_Id
   ORDER BY l.Pl_Va_Id, a.Koal_Kon_Id
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['PristilbudPlanPrVaregruppe', 'PristilbudPlanPrSide']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT f, r, '{EXECUTE}'
  FROM unnest(ARRAY['VareMvaSats(citext)', 'PristilbudPrisInklMva(numeric,integer,citext)',
                    'PristilbudSammenligning(integer,timestamp without time zone,timestamp without time zone)',
                    'PristilbudKonkurrentpriser(integer,smallint)']) f,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
