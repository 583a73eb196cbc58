-- A day of the demo shop's tills: department 1000 settled tills 11 and 12 on 6 January 2025
-- (till 11 counted 100 kroner short), department 1001 its till 11; the change money left in
-- each drawer, the posting rules of the tills and the night-safe account of department 1000.
-- The settlements carry no receipts, so they count as accumulated.
INSERT INTO InternkundeKasse (Ikk_Ik_Ku_ID, Ikk_Kassenummer, Ikk_Aktiv)
SELECT a, k, 1 FROM (VALUES (1000, '11'), (1000, '12'), (1001, '11')) v(a, k)
 WHERE NOT EXISTS (SELECT 1 FROM InternkundeKasse x WHERE x.Ikk_Ik_Ku_ID = a AND x.Ikk_Kassenummer = k);
UPDATE Internkunde SET Ik_Konto = 1920 WHERE Ik_Ku_ID = 1000;
INSERT INTO PosKontering (Pos_Kon_Pos_Bf_Id, Pos_Kon_Konto, Pos_Kon_Avgiftskode, Pos_Kon_Posteringstype, Pos_Kon_Bilagsart) VALUES
  (NULL, 3000, 1, 60, 60), (1, 49400, 0, 60, 60), (2, 1940, 0, 60, 60), (3, 2960, 0, 60, 60), (4, 2961, 0, 60, 60),
  (5, 49400, 0, 60, 60), (8, 1940, 0, 60, 60), (10, 1940, 0, 60, 60), (100, 7770, 0, 60, 60);
INSERT INTO PosOppgjor (Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr, Pos_Op_Ika_Id, Pos_Op_Tidspunkt, Pos_Op_TidspunktFerdig,
                        Pos_Op_Type, Pos_Op_Status, Pos_Op_Akkumulert)
VALUES (501, 1000, '11', '1', '2025-01-05 18:00', '2025-01-05 18:10', 'NORMAL', 9, '2025-01-05 18:10'),
       (502, 1000, '11', '1', '2025-01-06 18:00', '2025-01-06 18:12', 'NORMAL', 8, '2025-01-06 18:12'),
       (501, 1000, '12', '1', '2025-01-06 18:05', '2025-01-06 18:20', 'NORMAL', 8, '2025-01-06 18:20'),
       (501, 1001, '11', NULL, '2025-01-06 17:30', '2025-01-06 17:40', 'NORMAL', 8, '2025-01-06 17:40');
INSERT INTO PosOppgjorBetaling (Pos_Ob_Op_Id, Pos_Ob_Op_Ik_Ku_ID, Pos_Ob_Op_KasseNr, Pos_Ob_Bf_Id, Pos_Ob_Belop, Pos_Ob_Opptalt)
VALUES (501, 1000, '11', 1, 1500.00, 1500.00), (501, 1000, '11', 2, 4200.00, 4200.00),
       (502, 1000, '11', 1, 2350.00, 2250.00), (502, 1000, '11', 2, 8120.50, 8120.50), (502, 1000, '11', 4, 500.00, 500.00),
       (501, 1000, '12', 1, 1200.00, 1200.00), (501, 1000, '12', 2, 3999.90, 3999.90), (501, 1000, '12', 100, 0.10, 0.10),
       (501, 1001, '11', 1, 300.00, 300.00), (501, 1001, '11', 2, 1250.00, 1250.00);
INSERT INTO PosOppgjorLinje (Pos_Opl_Op_Id, Pos_Opl_Op_Ik_Ku_ID, Pos_Opl_Op_KasseNr, Pos_Opl_Pe_Id, Pos_Opl_Vekslepenger)
VALUES (501, 1000, '11', 6, 15), (501, 1000, '11', 5, 10), (502, 1000, '11', 6, 20), (502, 1000, '11', 5, 10),
       (501, 1000, '12', 6, 20), (501, 1001, '11', 6, 10);
