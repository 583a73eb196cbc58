-- Enough of a shop to search in: 2,000 customers (firms and private customers) in twelve
-- towns, 1,000 suppliers in Norway, Sweden and Denmark, 2,000 purchase orders and 3,000
-- sales orders with some 9,000 lines over two years, all made set-based from lists of
-- Norwegian names. Numbers are taken where the rest of the demo and the counters leave room:
-- customers 11001-13000 (the card gives firms 20000 and up, web customers 500000 and up),
-- suppliers 4001-5000, purchase orders 10001-12000, orders 2001-5000 and their lines 200001 and up.

INSERT INTO Poststed (Po_ID, Po_La_ID, Po_Navn) VALUES
  ('7010', 'NO', 'TRONDHEIM'), ('4006', 'NO', 'STAVANGER'), ('9008', 'NO', 'TROMSØ'),
  ('4611', 'NO', 'KRISTIANSAND'), ('3015', 'NO', 'DRAMMEN'), ('8006', 'NO', 'BODØ'),
  ('6002', 'NO', 'ÅLESUND'), ('2317', 'NO', 'HAMAR'), ('1606', 'NO', 'FREDRIKSTAD'),
  ('3110', 'NO', 'TØNSBERG'), ('2815', 'NO', 'GJØVIK'), ('1530', 'NO', 'MOSS'),
  ('41103', 'SE', 'GÖTEBORG'), ('21120', 'SE', 'MALMÖ'), ('8000', 'DK', 'AARHUS'), ('5000', 'DK', 'ODENSE');

CREATE TEMPORARY TABLE DemoNavn AS
SELECT ARRAY['Anne', 'Inger', 'Marit', 'Ingrid', 'Liv', 'Eva', 'Berit', 'Astrid', 'Bjørg', 'Hilde',
             'Silje', 'Ida', 'Nora', 'Emma', 'Sofie', 'Thea', 'Maja', 'Ingeborg', 'Solveig', 'Randi',
             'Jan', 'Per', 'Bjørn', 'Lars', 'Knut', 'Arne', 'Odd', 'Svein', 'Geir', 'Terje', 'Magnus',
             'Sindre', 'Eirik', 'Håkon', 'Øystein', 'Vegard', 'Torbjørn', 'Espen', 'Trond', 'Henrik'] AS Fornavn,
       ARRAY['Johansen', 'Olsen', 'Larsen', 'Andersen', 'Pedersen', 'Karlsen', 'Eriksen', 'Haugen',
             'Hagen', 'Johnsen', 'Jacobsen', 'Halvorsen', 'Kristiansen', 'Jørgensen', 'Dahl', 'Lund',
             'Moen', 'Strand', 'Solberg', 'Bakken', 'Lie', 'Kristoffersen', 'Rønning', 'Sæther',
             'Haugland', 'Aasen', 'Fjeld', 'Nygård', 'Holm', 'Vik', 'Myhre', 'Brekke'] AS Etternavn,
       ARRAY['Interiør', 'Møbler', 'Tekstil', 'Gaver', 'Hjem', 'Kjøkken', 'Design', 'Bolig', 'Lys og Lampe',
             'Sengetøy', 'Hage', 'Blomster'] AS Bransje,
       ARRAY['Kirkegata', 'Skolegata', 'Jernbanegata', 'Strandveien', 'Parkveien', 'Elvegata', 'Fjordveien',
             'Sjøgata', 'Bakkegata', 'Løkkeveien', 'Solbakken', 'Granveien'] AS Gate,
       ARRAY['7010', '4006', '9008', '4611', '3015', '8006', '6002', '2317', '1606', '3110', '2815', '1530'] AS Postnr;

-- Customers: every other one a firm ("Solberg Interiør AS"), the rest private customers.
INSERT INTO Kunde (Ku_ID, Ku_Navn, Ku_Adresse1, Ku_Po_ID, Ku_La_ID, Ku_Type, Ku_Sperret, Ku_Pro_ID, Ku_Pi_ID,
                   Ku_MvaBeregnes, Ku_Telefon, Ku_Mobil, Ku_Epost, Ku_OrgNr, Ku_Bb_ID, Ku_Lb_ID, Ku_InsDato)
SELECT 11000 + g,
       CASE WHEN g % 2 = 1
            THEN d.Etternavn[1 + (g / 2) % 32] || ' ' || d.Bransje[1 + (g / 64) % 12] || ' AS'
            ELSE d.Fornavn[1 + (g / 2) % 40] || ' ' || d.Etternavn[1 + (g / 80) % 32] END,
       d.Gate[1 + g % 12] || ' ' || (1 + g % 97),
       d.Postnr[1 + (g / 12) % 12], 'NO', CASE WHEN g % 2 = 1 THEN 1 ELSE 2 END,
       CASE WHEN g % 97 = 0 THEN 1 ELSE 0 END, 1, CASE WHEN g % 2 = 1 THEN 2 ELSE 1 END, 1,
       CASE WHEN g % 2 = 1 THEN '3' || lpad((g * 7919 % 10000000)::text, 7, '0') END,
       CASE WHEN g % 2 = 0 THEN '9' || lpad((g * 4583 % 10000000)::text, 7, '0') END,
       CASE WHEN g % 2 = 1 THEN 'post' || (11000 + g) || '@firma.eksempel.no'
            ELSE 'kunde' || (11000 + g) || '@eksempel.no' END,
       CASE WHEN g % 2 = 1 THEN '8' || lpad(g::text, 8, '0') END,
       CASE WHEN g % 2 = 1 THEN 3 ELSE 1 END, 1,
       timestamp '2024-01-02 08:00' + (g * interval '5 hours')
  FROM DemoNavn d, generate_series(1, 2000) g;
INSERT INTO FirmaKunde (Fk_Ku_ID, Fk_Kredittgrense)
SELECT Ku_ID, 10000 * (1 + Ku_ID % 10) FROM Kunde WHERE Ku_ID BETWEEN 11001 AND 13000 AND Ku_Type = 1;
INSERT INTO PostordreKunde (Pk_Ku_ID, Pk_Fodseldato)
SELECT Ku_ID, date '1950-01-01' + (Ku_ID * 37 % 18000) FROM Kunde WHERE Ku_ID BETWEEN 11001 AND 13000 AND Ku_Type = 2;

-- Suppliers: mostly Norwegian, every fifth Swedish and every seventh Danish, a few blocked.
INSERT INTO Leverandor (Le_ID, Le_Navn, Le_Bb_ID, Le_Lb_ID, Le_Post_La_Id, Le_Vu_ID, Le_Email, Le_Telefon,
                        Le_Adr1_1, Le_Let_ID, Le_Sperret)
SELECT 4000 + g,
       d.Etternavn[1 + g % 32] || ' '
         || (ARRAY['Import', 'Engros', 'Tekstil', 'Møbelfabrikk', 'Vevstue', 'Keramikk', 'Glassverk',
                   'Trevare', 'Lysstøperi', 'Grossist'])[1 + (g / 32) % 10]
         || CASE land WHEN 'SE' THEN ' AB' WHEN 'DK' THEN ' ApS' ELSE ' AS' END,
       3, 1, land, CASE land WHEN 'SE' THEN 'SEK' WHEN 'DK' THEN 'DKK' ELSE 'NOK' END,
       'ordre' || (4000 + g) || '@leverandor.eksempel.no', '5' || lpad((g * 6131 % 10000000)::text, 7, '0'),
       d.Gate[1 + (g / 3) % 12] || ' ' || (1 + g % 53), 1 + g % 2, CASE WHEN g % 61 = 0 THEN 1 ELSE 0 END
  FROM DemoNavn d, generate_series(1, 1000) g,
       LATERAL (SELECT CASE WHEN g % 5 = 0 THEN 'SE' WHEN g % 7 = 0 THEN 'DK' ELSE 'NO' END AS land) l;

-- Purchase orders to the two departments, in every status, over two years.
INSERT INTO Bestilling (Be_ID, Be_Dato, Be_Le_ID, Be_Status, Be_InsDato, Be_An_Id, Be_Ansvarlig_An_ID, Be_Ik_Ku_Id)
SELECT 10000 + g, ins + interval '1 day' * (g % 4), 4000 + 1 + (g * 13) % 1000,
       (ARRAY[0, 1, 1, 2, 3, 3, 3, 4])[1 + g % 8], ins, CASE WHEN g % 3 = 0 THEN 'KN' ELSE 'ADM' END,
       CASE WHEN g % 4 = 0 THEN 'KN' END, CASE WHEN g % 5 = 0 THEN 1001 ELSE 1000 END
  FROM generate_series(1, 2000) g,
       LATERAL (SELECT timestamp '2024-01-03 09:00' + g * interval '8 hours 45 minutes' AS ins) t;

-- Sales orders of the customers with one to five lines of the demo's articles, each in a
-- status of the order's road: registered, picked, packed, effectuated, invoiced, transferred
-- to accounting, an offer, or cancelled.
INSERT INTO Ordre (Or_ID, Or_Dato, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Vu_Kurs, Or_Status, Or_MvaSats,
                   Or_Ordretype, Or_Fakturanummer, Or_Fakturadato, Or_DeresRef, Or_Epost, Or_LevDato)
SELECT 2000 + g, dato, 11000 + 1 + (g * 7) % 2000, CASE WHEN g % 4 = 0 THEN 1001 ELSE 1000 END,
       CASE WHEN (g * 7) % 2 = 0 THEN 2 ELSE 1 END, 'NOK', 1, status, 25, CASE WHEN status = 64 THEN 2 ELSE 1 END,
       CASE WHEN status & 8 = 8 AND status < 64 THEN 100000 + g END,
       CASE WHEN status & 8 = 8 AND status < 64 THEN dato + interval '3 days' END,
       CASE WHEN g % 3 = 0 THEN 'Innkjøp ' || (g % 40 + 1) END,
       'kunde' || (11000 + 1 + (g * 7) % 2000) || '@eksempel.no', dato + interval '7 days'
  FROM generate_series(1, 3000) g,
       LATERAL (SELECT timestamp '2024-01-04 10:00' + g * interval '5 hours 50 minutes' AS dato,
                       (ARRAY[0, 1, 3, 7, 15, 15, 31, 31, 31, 64, 124])[1 + g % 11] AS status) t;
INSERT INTO Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt)
SELECT 200000 + (o.Or_ID - 2001) * 5 + n, o.Or_ID, v.Va_ID, v.Va_Navn, q,
       CASE WHEN o.Or_Status & 4 = 4 AND o.Or_Status < 64 THEN q ELSE 0 END,
       coalesce(p.Ps_Prisen, 0), CASE WHEN n = 3 THEN 10 ELSE 0 END
  FROM Ordre o
 CROSS JOIN generate_series(1, 5) n
 CROSS JOIN LATERAL (SELECT (ARRAY['100001', '100002', '100010', '200001'])[1 + (o.Or_ID + n) % 4] AS Va_ID,
                            1 + (o.Or_ID * n) % 6 AS q) k
  JOIN Vare v ON v.Va_ID = k.Va_ID
  LEFT JOIN Pris p ON p.Ps_Va_ID = v.Va_ID AND p.Ps_Pi_ID = o.Or_Pi_ID
 WHERE o.Or_ID BETWEEN 2001 AND 5000 AND n <= 1 + (o.Or_ID * 3) % 5;

DROP TABLE DemoNavn;
-- The counters of the numbers given out continue after the new rows.
SELECT SjekkLedigID();
