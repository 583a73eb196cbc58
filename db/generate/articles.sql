-- A large article register on top of the demo data, made set-based in the server:
-- :antall articles with Norwegian names (item, material, colour and a model number), one
-- product per four articles (its colour variants), an article group per kind of item under
-- the demo's top group, three prices each, an EAN-13 number each, stock in the main
-- department for every article and in the web shop for every third, some articles phased
-- out or discontinued. Article numbers are seven digits from 0000001, apart from the demo's
-- six-digit numbers. Run by ostreldb --articles on a database with the demo data.
-- Generated rows are no one's change: the change log and the stock history are switched off
-- for them inside this transaction and switched on again before it ends. So is the check of a
-- new product's number against other sessions: it takes a lock per product, and a register of
-- a million articles would fill the server's lock table; the generated numbers are new, and
-- their unique index still refuses a number taken.

ALTER TABLE Produkt DISABLE TRIGGER Produkt_Audit;
ALTER TABLE Vare DISABLE TRIGGER Vare_Audit;
ALTER TABLE Pris DISABLE TRIGGER Pris_Audit;
ALTER TABLE Beholdning DISABLE TRIGGER Beholdning_Historikk;
ALTER TABLE Produkt DISABLE TRIGGER Produkt_NyttNummer;

CREATE TEMPORARY TABLE GenOrd (Nr integer, Ting text, Gruppe text) ;
INSERT INTO GenOrd
SELECT n - 1, t.ting, t.gruppe
  FROM unnest(ARRAY['Pute', 'Pledd', 'Genser', 'Jakke', 'Bukse', 'Skjorte', 'Kjole', 'Sokker', 'Lue',
                    'Votter', 'Skjerf', 'Sko', 'Støvel', 'Teppe', 'Gardin', 'Duk', 'Håndkle', 'Sengesett',
                    'Lampe', 'Vase', 'Krus', 'Kopp', 'Tallerken', 'Bolle', 'Glass', 'Kanne', 'Stol', 'Bord',
                    'Hylle', 'Kurv', 'Speil', 'Lysestake', 'Kniv', 'Gryte', 'Stekepanne', 'Sekk', 'Veske',
                    'Belte', 'Hanske', 'Paraply'],
              ARRAY['Puter', 'Pledd', 'Gensere', 'Jakker', 'Bukser', 'Skjorter', 'Kjoler', 'Sokker', 'Luer',
                    'Votter', 'Skjerf', 'Sko', 'Støvler', 'Tepper', 'Gardiner', 'Duker', 'Håndklær',
                    'Sengesett', 'Lamper', 'Vaser', 'Krus', 'Kopper', 'Tallerkener', 'Boller', 'Glass',
                    'Kanner', 'Stoler', 'Bord', 'Hyller', 'Kurver', 'Speil', 'Lysestaker', 'Kniver', 'Gryter',
                    'Stekepanner', 'Sekker', 'Vesker', 'Belter', 'Hansker', 'Paraplyer'])
       WITH ORDINALITY AS t(ting, gruppe, n);

INSERT INTO Varegruppe (Vg_ID, Vg_Navn, Vg_Hoved_Vg_ID, Vg_Mva_ID, Vg_NesteVa_Id)
SELECT 1000 + Nr, Gruppe, (SELECT min(Vg_ID) FROM Varegruppe WHERE Vg_Hoved_Vg_ID IS NULL),
       (SELECT min(Mva_ID) FROM Mvakode), 1
  FROM GenOrd
;

-- Four articles make one product: the same item, material and model number in four colours.
CREATE TEMPORARY TABLE GenVare AS
SELECT g, lpad(g::text, 7, '0') AS Id, o.Nr, o.Ting,
       (ARRAY['lin', 'ull', 'bomull', 'silke', 'lær', 'tre', 'glass', 'stål', 'keramikk', 'porselen',
              'bambus', 'fleece'])[1 + (p / 40) % 12] AS Materiale,
       (ARRAY['grå', 'blå', 'rød', 'grønn', 'hvit', 'svart', 'gul', 'beige', 'brun', 'rosa', 'lilla',
              'oransje', 'marine', 'sand'])[1 + g % 14] AS Farge,
       100 + p % 900 AS Modell,
       'P' || lpad(p::text, 7, '0') AS Produkt
  FROM generate_series(1, :antall) g
 CROSS JOIN LATERAL (SELECT (g - 1) / 4 + 1 AS p) v
  JOIN GenOrd o ON o.Nr = (p * 7) % 40;

INSERT INTO Produkt (P_Id, P_Navn, P_Default_Va_Id, P_InsBruker)
SELECT Produkt, min(Ting || ' ' || Materiale), min(Id), (SELECT GetCurrentUser())
  FROM GenVare GROUP BY Produkt
;

-- The price-in history of the new articles is written in one statement below, not row by row.
ALTER TABLE Vare DISABLE TRIGGER Vare_PrisInnEndring;
INSERT INTO Vare (Va_ID, Va_Navn, Va_Fritekst1, Va_Vg_ID, Va_Le_ID, Va_Bb_ID, Va_Lb_ID, Va_Vu_ID, Va_Enhet,
                  Va_PrisInn, Va_KostPris, Va_KostprisFaktor, Va_La_Id, Va_P_ID, Va_Vk_Id, Va_Ses_Id,
                  Va_Varetype, Va_Utgaatt, Va_Utgaaende, Va_Internettbutikk)
SELECT Id, Ting || ' ' || Materiale || ' ' || Farge || ' ' || Modell, 'Modell ' || Modell,
       1000 + Nr, (SELECT min(Le_ID) FROM Leverandor), (SELECT min(Bb_ID) FROM Betalingsbetingelse),
       (SELECT min(Lb_ID) FROM Leveringsbetingelse), 'NOK', 'stk', 20 + g % 480, 20 + g % 480, 1, 'NO', Produkt,
       1 + g % 2, CASE WHEN g % 3 = 0 THEN NULL ELSE 1 + g % 2 END, g % 3,
       CASE WHEN g % 50 = 0 THEN 1 ELSE 0 END, CASE WHEN g % 50 = 1 THEN 1 ELSE 0 END,
       CASE WHEN g % 3 = 0 THEN 1 ELSE 0 END
  FROM GenVare
 ORDER BY g;
ALTER TABLE Vare ENABLE TRIGGER Vare_PrisInnEndring;
INSERT INTO PrisInnEndring (Pie_Va_Id, Pie_Va_Prisinn, Pie_InsBruker)
SELECT Id, 20 + g % 480, (SELECT GetCurrentUser()) FROM GenVare ORDER BY g;

INSERT INTO Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen, Ps_ValutaPris)
SELECT Id, pi, CASE pi WHEN 1 THEN 99 + g % 900 WHEN 2 THEN 49 + g % 450 ELSE 59 + g % 500 END,
       CASE WHEN pi = 3 THEN 65 + g % 500 END
  FROM GenVare, generate_series(1, 3) pi
 ORDER BY g, pi;

INSERT INTO Varealias (Vr_ID, Vr_Va_ID, Vr_Navn)
SELECT '70800' || lpad(g::text, 7, '0')
       -- the check digit of the twelve digits (the prefix's digits weigh 15)
       || (10 - (15 + 3 * (g / 1000000 % 10) + g / 100000 % 10 + 3 * (g / 10000 % 10) + g / 1000 % 10
                 + 3 * (g / 100 % 10) + g / 10 % 10 + 3 * (g % 10)) % 10) % 10,
       Id, 'EAN'
  FROM GenVare
 ORDER BY g;

INSERT INTO Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall, Bh_I_Ordre)
SELECT Id, i.In_Hoved_Ik_Ku_ID, g % 40, g % 3
  FROM GenVare, (SELECT In_Hoved_Ik_Ku_ID FROM Innstillinger LIMIT 1) i
 WHERE i.In_Hoved_Ik_Ku_ID IS NOT NULL
UNION ALL
SELECT Id, i.In_Postordre_Ik_Ku_ID, g % 7, 0
  FROM GenVare, (SELECT In_Postordre_Ik_Ku_ID FROM Innstillinger LIMIT 1) i
 WHERE g % 3 = 0 AND i.In_Postordre_Ik_Ku_ID IS NOT NULL
;

ALTER TABLE Produkt ENABLE TRIGGER Produkt_Audit;
ALTER TABLE Vare ENABLE TRIGGER Vare_Audit;
ALTER TABLE Pris ENABLE TRIGGER Pris_Audit;
ALTER TABLE Beholdning ENABLE TRIGGER Beholdning_Historikk;
ALTER TABLE Produkt ENABLE TRIGGER Produkt_NyttNummer;

ANALYZE Varegruppe;
ANALYZE Produkt;
ANALYZE Vare;
ANALYZE Pris;
ANALYZE Varealias;
ANALYZE Beholdning;

DROP TABLE GenVare;
DROP TABLE GenOrd;
