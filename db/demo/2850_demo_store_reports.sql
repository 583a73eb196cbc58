-- The demo shop's till receipts of the last days belong to settlements of their till, taken at
-- 18:00 on their day, and their lines carry a cost price; the day sums of the store reports and
-- the settlements' payments are made from those receipts as the till fetch would post them
-- (only receipts with status 0 count).
UPDATE Posordre SET Pos_Or_Op_Id = Pos_Id + 100, Pos_Or_Ika_Id = coalesce(Pos_Or_Ika_Id, '1')
 WHERE Pos_Id >= 900 AND Pos_Or_Op_Id IS NULL AND Pos_Or_Ik_Ku_Id = 1000;
UPDATE PosOrdrelinje SET Pos_Ol_Kostpris = 80
 WHERE Pos_Ol_Kostpris IS NULL AND Pos_Ol_Pos_Id IN (SELECT Pos_Id FROM Posordre WHERE Pos_Id >= 900);
INSERT INTO PosOppgjor (Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr, Pos_Op_Ika_Id, Pos_Op_Tidspunkt, Pos_Op_TidspunktFerdig,
                        Pos_Op_Type, Pos_Op_Status, Pos_Op_Akkumulert)
SELECT DISTINCT o.Pos_Or_Op_Id, o.Pos_Or_Ik_Ku_Id, o.Pos_Or_KasseNr, '1',
       date_trunc('day', o.Pos_Or_Tidspunkt) + interval '18 hours', date_trunc('day', o.Pos_Or_Tidspunkt) + interval '18 hours 10 minutes',
       'NORMAL', 8, date_trunc('day', o.Pos_Or_Tidspunkt) + interval '18 hours 10 minutes'
  FROM Posordre o
 WHERE o.Pos_Id >= 900 AND o.Pos_Or_Op_Id IS NOT NULL AND o.Pos_Or_KasseNr IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM PosOppgjor p WHERE p.Pos_Op_Id = o.Pos_Or_Op_Id AND p.Pos_Op_Ik_Ku_ID = o.Pos_Or_Ik_Ku_Id
                      AND p.Pos_Op_KasseNr = o.Pos_Or_KasseNr);
INSERT INTO PosBetalingform (Pos_Bf_Id, Pos_Bf_Navn) VALUES (1, 'Kontant'), (2, 'Bankkort') ON CONFLICT DO NOTHING;
INSERT INTO PosOppgjorBetaling (Pos_Ob_Op_Id, Pos_Ob_Op_Ik_Ku_ID, Pos_Ob_Op_KasseNr, Pos_Ob_Bf_Id, Pos_Ob_Belop, Pos_Ob_Opptalt,
                                Pos_Ob_Belop_LokalValuta, Pos_Ob_Opptalt_LokalValuta)
SELECT o.Pos_Or_Op_Id, o.Pos_Or_Ik_Ku_Id, o.Pos_Or_KasseNr, b.Pos_Bet_Bf_Id, sum(b.Pos_Bet_Beloep), sum(b.Pos_Bet_Beloep),
       sum(b.Pos_Bet_Beloep), sum(b.Pos_Bet_Beloep)
  FROM Posordre o JOIN PosBetaling b ON b.Pos_Bet_Pos_Id = o.Pos_Id
 WHERE o.Pos_Id >= 900 AND o.Pos_Or_Status = 0 AND o.Pos_Or_Op_Id IS NOT NULL AND b.Pos_Bet_Bf_Id IN (1, 2)
 GROUP BY 1, 2, 3, 4
ON CONFLICT DO NOTHING;
WITH r AS (
  SELECT o.Pos_Id, o.Pos_Or_Ik_Ku_Id AS Ik, o.Pos_Or_Tidspunkt::date AS Dato
    FROM Posordre o
    JOIN PosOppgjor s ON s.Pos_Op_Id = o.Pos_Or_Op_Id AND s.Pos_Op_Ik_Ku_ID = o.Pos_Or_Ik_Ku_Id
                     AND s.Pos_Op_KasseNr = o.Pos_Or_KasseNr AND s.Pos_Op_Type = 'NORMAL'
   WHERE o.Pos_Id >= 900 AND o.Pos_Or_Status = 0),
l AS (
  SELECT r.Ik, r.Dato,
         round(sum(l.Pos_Ol_Antall * l.Pos_Ol_Salgspris * (100 - l.Pos_Ol_Rabatt) / 100), 2) AS Inkl,
         round(sum(l.Pos_Ol_Antall * l.Pos_Ol_Salgspris * (100 - l.Pos_Ol_Rabatt) / 100 / (1 + l.Pos_Ol_Mvasats / 100)), 2) AS Eks,
         sum(l.Pos_Ol_Antall * coalesce(l.Pos_Ol_Kostpris, 0)) AS Kost,
         count(DISTINCT r.Pos_Id) AS Bonger, sum(l.Pos_Ol_Antall) AS Antall
    FROM r JOIN PosOrdrelinje l ON l.Pos_Ol_Pos_Id = r.Pos_Id AND l.Pos_Ol_Slettet = 0
   GROUP BY r.Ik, r.Dato),
b AS (
  SELECT r.Ik, r.Dato,
         coalesce(sum(b.Pos_Bet_Beloep) FILTER (WHERE b.Pos_Bet_Bf_Id NOT IN (3, 4, 6, 7, 9, 100)), 0) AS Bet,
         coalesce(sum(b.Pos_Bet_Beloep) FILTER (WHERE b.Pos_Bet_Bf_Id = 6), 0) AS Kreditt
    FROM r JOIN PosBetaling b ON b.Pos_Bet_Pos_Id = r.Pos_Id
   GROUP BY r.Ik, r.Dato)
INSERT INTO PosSalgPrDag (Pos_Dag_Ik_Ku_ID, Pos_Dag_Dato, Pos_Dag_OmsInklMva, Pos_Dag_OmsEksMva, Pos_Dag_Kostpris,
                          Pos_Dag_OmsSomPaavirkerSalg, Pos_Dag_OmsKreditt, Pos_Dag_OmsInklMvaHeravPOS, Pos_Dag_OmsEksMvaHeravPOS,
                          Pos_Dag_KostprisHeravPOS, Pos_Dag_OmsSomPaavirkerSalgHeravPOS, Pos_Dag_OmsKredittHeravPOS,
                          Pos_Dag_AntBonger, Pos_Dag_AntSolgtTotalt)
SELECT l.Ik, l.Dato, l.Inkl, l.Eks, l.Kost, coalesce(b.Bet, 0), coalesce(b.Kreditt, 0), l.Inkl, l.Eks, l.Kost,
       coalesce(b.Bet, 0), coalesce(b.Kreditt, 0), l.Bonger, l.Antall
  FROM l LEFT JOIN b ON b.Ik = l.Ik AND b.Dato = l.Dato
ON CONFLICT DO NOTHING;
