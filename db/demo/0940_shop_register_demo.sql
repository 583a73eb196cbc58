-- The demo shop as a new user meets it: every register saves as it is and new numbers come
-- from the counters. The articles, customers and open orders get the currency and terms a
-- save asks for, new customers are numbered by their type's counter, the login that loaded
-- the demo is an employee with standard values, and the archive has a document folder. The
-- article register becomes a small shop's: some 280 articles in ten groups under the two main
-- groups, each group from a supplier of its own, with prices in the three price categories and
-- an EAN code, brought into stock by received purchase orders; the four first articles, which
-- the demo's sales orders took below zero, are filled up the same way.
-- Written as if it had always been there: no change log of the articles and prices.

-- Terms of the hand-made customers (the generated ones have theirs) and of the articles.
UPDATE Kunde SET Ku_Bb_ID = coalesce(Ku_Bb_ID, 2), Ku_Lb_Id = coalesce(Ku_Lb_Id, 1)
 WHERE Ku_Bb_ID IS NULL OR Ku_Lb_Id IS NULL;
ALTER TABLE Vare DISABLE TRIGGER Vare_Audit;
ALTER TABLE Pris DISABLE TRIGGER Pris_Audit;
UPDATE Vare v SET Va_Vu_ID = coalesce(v.Va_Vu_ID, 'NOK'),
                  Va_Bb_ID = coalesce(v.Va_Bb_ID, l.Le_Bb_ID, 3),
                  Va_Lb_ID = coalesce(v.Va_Lb_ID, l.Le_Lb_ID, 1)
  FROM Leverandor l
 WHERE l.Le_ID = v.Va_Le_ID AND (v.Va_Vu_ID IS NULL OR v.Va_Bb_ID IS NULL OR v.Va_Lb_ID IS NULL);

-- Open orders (neither effectuated nor invoiced) take their customer's terms and an employee.
UPDATE Ordre o SET Or_Bb_ID = coalesce(o.Or_Bb_ID, k.Ku_Bb_ID), Or_Lb_ID = coalesce(o.Or_Lb_ID, k.Ku_Lb_Id),
                   Or_An_ID = coalesce(o.Or_An_ID, CASE WHEN o.Or_ID % 3 = 0 THEN 'KN' ELSE 'ADM' END)
  FROM Kunde k
 WHERE k.Ku_ID = o.Or_Ku_ID AND o.Or_Status & 12 = 0
   AND (o.Or_Bb_ID IS NULL OR o.Or_Lb_ID IS NULL OR o.Or_An_ID IS NULL);

-- Numbers of new customers from the counters; the employees' standard values for new records.
UPDATE Innstillinger SET In_AutoKu_Id = 1;
INSERT INTO Ansatt (An_ID, An_Navn, An_Bruker_ID, An_Ik_Ku_ID, An_Aktiv)
SELECT 'DEMO', 'Demobruker', session_user, 1000, 1
 WHERE NOT EXISTS (SELECT 1 FROM Ansatt WHERE An_Bruker_ID = session_user);
INSERT INTO Standardverdi (Sv_An_ID, Sv_Kundetype, Sv_Ort_ID) SELECT An_ID, 1, 1 FROM Ansatt ON CONFLICT DO NOTHING;
UPDATE Standardverdi SET Sv_La_Id = coalesce(Sv_La_Id, 'NO'), Sv_Pro_ID = coalesce(Sv_Pro_ID, 1),
                         Sv_Vu_ID = coalesce(Sv_Vu_ID, 'NOK'), Sv_Pi_ID = coalesce(Sv_Pi_ID, 1),
                         Sv_Bb_ID = coalesce(Sv_Bb_ID, 2), Sv_Lb_ID = coalesce(Sv_Lb_ID, 1),
                         Sv_Eier_Ik_ID = coalesce(Sv_Eier_Ik_ID, 1000), Sv_Fra_Ik_ID = coalesce(Sv_Fra_Ik_ID, 1000);

-- The archive: a document folder every user of this machine may make (the categories are
-- made as users name them).
UPDATE Innstillinger SET In_DokumentSti = '/var/tmp/ostrel-demo/Dokumenter'
 WHERE coalesce(btrim(In_DokumentSti), '') = '';

-- The article groups and what their articles are: kinds by variants, the supplier, the
-- purchase price of the first variant in the supplier's currency, and the unit.
CREATE TEMPORARY TABLE DemoSortiment (
  Vg_ID integer, Vg_Navn text, Hoved integer, Mva integer, Le_ID integer, Enhet text, Pris numeric,
  Slag text[], Varianter text[]);
INSERT INTO DemoSortiment VALUES
  (11, NULL, NULL, NULL, 1, 'stk', 89, ARRAY['Pute linblanding', 'Pute bomull', 'Pute fløyel', 'Pute ull', 'Pute strikk'],
   ARRAY['hvit', 'grå', 'blå', 'grønn', 'rosa', 'sennep']),
  (12, 'Pledd og tepper', 10, 1, 2, 'stk', 240, ARRAY['Pledd ull', 'Pledd bomull', 'Pledd alpakka', 'Teppe fleece', 'Teppe mohair'],
   ARRAY['naturhvit', 'grå', 'rød', 'blå', 'brun', 'grønn']),
  (13, 'Lys og lykter', 10, 1, 4001, 'stk', 35, ARRAY['Lykt', 'Telysholder', 'Lysestake', 'Kronelys 4-pk', 'Kubbelys'],
   ARRAY['hvit', 'sort', 'messing', 'sølv', 'kobber', 'glass']),
  (14, 'Vaser og krukker', 10, 1, 4002, 'stk', 60, ARRAY['Vase', 'Krukke', 'Skål', 'Urtepotte', 'Fat'],
   ARRAY['hvit', 'grå', 'klar', 'grønn', 'sand', 'terrakotta']),
  (15, 'Duker og servietter', 10, 1, 4003, 'stk', 45, ARRAY['Duk', 'Løper', 'Servietter 4-pk', 'Brikker 4-pk', 'Kjøkkenhåndkle'],
   ARRAY['lin hvit', 'lin grå', 'stripet', 'rutet', 'jacquard', 'blomstret']),
  (16, 'Kjøkkenutstyr', 10, 1, 4005, 'stk', 110, ARRAY['Skjærebrett eik', 'Kjele stål', 'Stekepanne støpejern', 'Brødkurv',
   'Salatbolle teak', 'Ovnsform', 'Kakeboks', 'Serveringsbrett', 'Karaffel', 'Termokanne'], ARRAY['liten', 'medium', 'stor']),
  (17, 'Bilder og rammer', 10, 1, 4004, 'stk', 55, ARRAY['Ramme eik', 'Ramme sort', 'Ramme gull', 'Plakat fjord', 'Plakat fjell',
   'Plakat skog'], ARRAY['13x18', '21x30', '30x40', '40x50', '50x70']),
  (18, 'Kurver og oppbevaring', 10, 1, 4010, 'stk', 70, ARRAY['Kurv sjøgress', 'Kurv vidje', 'Kasse tre', 'Boks metall',
   'Pose filt', 'Hylle bambus'], ARRAY['liten', 'medium', 'stor']),
  (21, 'Kaffe og te', 20, 2, 4006, 'pk', 28, ARRAY['Kaffe hele bønner', 'Kaffe filtermalt', 'Kaffe espresso', 'Te svart',
   'Te grønn', 'Te urter'], ARRAY['250 g', '500 g', '1 kg']),
  (22, 'Sjokolade og godteri', 20, 2, 4008, 'stk', 18, ARRAY['Sjokolade mørk', 'Sjokolade melk', 'Sjokolade hvit', 'Karameller',
   'Lakris', 'Marsipan'], ARRAY['100 g', '200 g', '400 g']),
  (23, 'Krydder og sauser', 20, 2, 4009, 'stk', 22, ARRAY['Havsalt', 'Pepper sort', 'Chiliflak', 'Kanel', 'Vaniljesukker',
   'Grillkrydder'], ARRAY['glass', 'pose', 'refill']);

INSERT INTO Varegruppe (Vg_ID, Vg_Navn, Vg_Hoved_Vg_ID, Vg_Mva_ID)
SELECT Vg_ID, Vg_Navn, Hoved, Mva FROM DemoSortiment WHERE Vg_Navn IS NOT NULL;
INSERT INTO VaregruppeLandMva (Vgla_Vg_Id, Vgla_La_Id, Vgla_Mva_Id)
SELECT Vg_ID, 'SE', 3 FROM DemoSortiment WHERE Vg_Navn IS NOT NULL;

-- Article numbers: the group times 10,000 plus the variant's place (120001, 120002, ...).
CREATE TEMPORARY TABLE DemoVare AS
SELECT s.Vg_ID * 10000 + row_number() OVER (PARTITION BY s.Vg_ID ORDER BY k.n, v.n) AS Nr,
       k.Slag || ' ' || v.Variant AS Navn, s.Vg_ID, s.Le_ID, l.Le_Vu_ID AS Vu_ID, l.Le_Bb_ID AS Bb_ID, l.Le_Lb_ID AS Lb_ID,
       s.Enhet, round(s.Pris * (1 + 0.15 * ((k.n * 2 + v.n) % 7)), 2) AS PrisInn, u.Vu_Kurs / u.Vu_Forhold AS Kurs,
       m.Mva_Sats
  FROM DemoSortiment s
  JOIN Leverandor l ON l.Le_ID = s.Le_ID
  JOIN Valuta u ON u.Vu_ID = l.Le_Vu_ID
  JOIN Varegruppe g ON g.Vg_ID = s.Vg_ID
  JOIN Mvakode m ON m.Mva_ID = g.Vg_Mva_ID
 CROSS JOIN LATERAL unnest(s.Slag) WITH ORDINALITY k(Slag, n)
 CROSS JOIN LATERAL unnest(s.Varianter) WITH ORDINALITY v(Variant, n);

INSERT INTO Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Le_ID, Va_Vu_ID, Va_Bb_ID, Va_Lb_ID, Va_Enhet, Va_PrisInn, Va_KostPris,
                  Va_Pg_ID, Va_Vk_Id, Va_Prislapp, Va_MengdePrKartong, Va_La_Id)
SELECT Nr::text, Navn, Vg_ID, Le_ID, Vu_ID, Bb_ID, Lb_ID, Enhet, PrisInn, round(PrisInn * Kurs, 2),
       1, 1 + Nr % 2, 1, CASE WHEN Enhet = 'pk' THEN 24 ELSE 6 END, 'NO'
  FROM DemoVare;

-- Prices: the shop's price with VAT ending in 9, the trade price, and the Swedish price in
-- kroner and in Swedish kroner.
INSERT INTO Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen, Ps_ValutaPris)
SELECT d.Nr::text, p.Pi_ID,
       CASE p.Pi_ID WHEN 1 THEN ceil(round(d.PrisInn * d.Kurs, 2) * 2.2 * (1 + d.Mva_Sats / 100) / 10) * 10 - 1
                    WHEN 2 THEN round(round(d.PrisInn * d.Kurs, 2) * 1.6)
                    ELSE round(round(d.PrisInn * d.Kurs, 2) * 1.9) END,
       CASE p.Pi_ID WHEN 3 THEN round(round(round(d.PrisInn * d.Kurs, 2) * 1.9) * 100 / 98.5) END
  FROM DemoVare d CROSS JOIN (VALUES (1), (2), (3)) p(Pi_ID);

INSERT INTO Varealias (Vr_ID, Vr_Va_ID, Vr_Navn)
SELECT '707000' || v.Va_ID || GetEAN13CheckDigit('707000' || v.Va_ID), v.Va_ID, 'EAN'
  FROM Vare v
 WHERE v.Va_ID ~ '^[0-9]{6}$' AND NOT EXISTS (SELECT 1 FROM Varealias a WHERE a.Vr_Va_ID = v.Va_ID AND a.Vr_Navn = 'EAN');
ALTER TABLE Vare ENABLE TRIGGER Vare_Audit;
ALTER TABLE Pris ENABLE TRIGGER Pris_Audit;

-- Received purchase orders bring the articles into stock, one order per supplier and
-- department (the web shop keeps every third article), each receipt its own stock
-- transaction; the first articles, which the sales orders took below zero, are filled up to
-- 24 on their supplier's orders.
CREATE TEMPORARY TABLE DemoMottak AS
SELECT d.Le_ID, a.Ik_Ku_ID, d.Nr::text AS Va_ID, a.Antall, d.Enhet
  FROM DemoVare d
 CROSS JOIN LATERAL (VALUES (1000, 6 + (d.Nr * 7) % 19), (1001, CASE WHEN d.Nr % 3 = 0 THEN 2 + d.Nr % 5 END)) a(Ik_Ku_ID, Antall)
 WHERE a.Antall IS NOT NULL
UNION ALL
SELECT coalesce(v.Va_Le_ID, 1), b.Bh_Ik_Ku_Id, b.Bh_Va_Id, 24 - b.Bh_Antall, v.Va_Enhet
  FROM Beholdning b JOIN Vare v ON v.Va_ID = b.Bh_Va_Id
 WHERE b.Bh_Antall < 0;

DO $$
DECLARE
  r record;
  v_Be integer := (SELECT coalesce(max(Be_ID), 0) FROM Bestilling);
  v_Bl integer := (SELECT coalesce(max(Bl_ID), 0) FROM Bestillingslinje);
BEGIN
  FOR r IN SELECT Le_ID, Ik_Ku_ID FROM DemoMottak GROUP BY Le_ID, Ik_Ku_ID ORDER BY Ik_Ku_ID, Le_ID LOOP
    v_Be := v_Be + 1;
    INSERT INTO Bestilling (Be_ID, Be_Dato, Be_Le_ID, Be_Status, Be_InsDato, Be_An_Id, Be_Ik_Ku_Id)
    VALUES (v_Be, timestamp '2023-12-11 09:00', r.Le_ID, 3, timestamp '2023-12-11 09:00', 'ADM', r.Ik_Ku_ID);
    INSERT INTO Bestillingslinje (Bl_ID, Bl_Be_ID, Bl_Va_ID, Bl_Antall, Bl_Bestilt, Bl_Levert, Bl_Status, Bl_Enhet)
    SELECT v_Bl + row_number() OVER (ORDER BY m.Va_ID), v_Be, m.Va_ID, m.Antall, m.Antall, m.Antall, 3, m.Enhet
      FROM DemoMottak m WHERE m.Le_ID = r.Le_ID AND m.Ik_Ku_ID = r.Ik_Ku_ID;
    INSERT INTO Bestillingslinjedetalj (Bld_Bl_Id, Bld_Antall, Bld_Dato)
    SELECT Bl_ID, Bl_Levert, timestamp '2023-12-18 14:00' FROM Bestillingslinje WHERE Bl_Be_ID = v_Be;
    v_Bl := v_Bl + (SELECT count(*) FROM Bestillingslinje WHERE Bl_Be_ID = v_Be);
    PERFORM dbo.StartBeholdningstransaksjon(3, v_Be::text, NULL);
    INSERT INTO Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall)
    SELECT m.Va_ID, m.Ik_Ku_ID, m.Antall FROM DemoMottak m WHERE m.Le_ID = r.Le_ID AND m.Ik_Ku_ID = r.Ik_Ku_ID
    ON CONFLICT (Bh_Va_Id, Bh_Ik_Ku_Id) DO UPDATE SET Bh_Antall = Beholdning.Bh_Antall + EXCLUDED.Bh_Antall;
    PERFORM dbo.AvsluttBeholdningstransaksjon();
  END LOOP;
END
$$;

DROP TABLE DemoMottak;
DROP TABLE DemoVare;
DROP TABLE DemoSortiment;
SELECT SjekkLedigID();
