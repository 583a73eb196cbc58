-- Trinnel's payments in the demo shop: the payment providers, their products and the terms
-- that lead to them, the status types of a payment row, a provider instance, and a web order
-- paid through each provider (23001-23007), two of them with two payment rows.

INSERT INTO Betalingstilbyder (Bt_Id, Bt_Navn) VALUES
  (1, 'Nets kortbetaling'), (2, 'Manuell betaling'), (3, 'Arvato faktura'), (4, 'Vipps'),
  (6, 'Aera'), (7, 'Nets Easy'), (8, 'Klarna Checkout')
ON CONFLICT DO NOTHING;

INSERT INTO BetalingstilbyderProdukt (Btp_Id, Btp_Bt_Id, Btp_Navn, Btp_AntDagerReservert) VALUES
  (10, 1, 'Nets kort', 7), (11, 3, 'Arvato faktura', 14), (12, 4, 'Vipps nettbetaling', 7),
  (13, 2, 'Betaling i butikk', NULL), (15, 6, 'Aera kort', 7), (19, 7, 'Nets Easy kort', 7),
  (21, 8, 'Klarna Checkout', 28)
ON CONFLICT DO NOTHING;

INSERT INTO OrdreBetalingType (Orbt_Id, Orbt_Navn) VALUES
  (1, 'Reservert'), (2, 'Trukket'), (4, 'Belastet'), (5, 'Kansellert')
ON CONFLICT DO NOTHING;

INSERT INTO Betalingsbetingelse (Bb_ID, Bb_Navn, Bb_DagerKreditt, Bb_Btp_Id) VALUES
  (101, 'Nets kort', 0, 10), (102, 'Betaling i butikk', 0, 13), (103, 'Arvato faktura', 14, 11),
  (104, 'Vipps', 0, 12), (106, 'Aera kort', 0, 15), (107, 'Nets Easy', 0, 19), (108, 'Klarna', 0, 21)
ON CONFLICT DO NOTHING;

-- The web shop's own Nets Easy account; its password is entered in the settings window.
INSERT INTO BetalingstilbyderForekomst (Btf_Id, Btf_Navn, Btf_Bt_Id, Btf_Endepunkt, Btf_Brukernavn) VALUES
  (1, 'Nets Easy nettbutikk', 7, 'https://betaling.example.no/', 'nettbutikk')
ON CONFLICT DO NOTHING;

INSERT INTO Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Vu_Kurs, Or_Status, Or_MvaSats,
                   Or_MvaBeregnes, Or_Bb_ID, Or_Lb_ID, Or_An_ID, Or_Ordretype, Or_DeresRef)
SELECT 23000 + n, 10001, 1001, 1, 'NOK', 1, 0, 25, 1, bb, 1, 'ADM', 1, 'Nettordre ' || (23000 + n)
  FROM (VALUES (1, 101), (2, 102), (3, 103), (4, 104), (5, 106), (6, 107), (7, 108)) v(n, bb);

-- Two articles each, the first one delivered.
INSERT INTO Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt)
SELECT 230000 + n * 10 + 1, 23000 + n, '100001', 2, 2, 199, 0 FROM generate_series(1, 7) n
UNION ALL
SELECT 230000 + n * 10 + 2, 23000 + n, '100010', 1, 0, 620, 0 FROM generate_series(1, 7) n;

-- 2 x 199 + 620 with 25 % VAT: 1272.50 reserved on each order.
INSERT INTO OrdreBetaling (Orb_Or_Id, Orb_Orbt_Id, Orb_AutorisertBelop, Orb_BekreftetBelop, Orb_Referanse1,
                           Orb_Referanse2, Orb_Btf_Id)
VALUES
  (23001, 1, 1272.50, 0, 'N-23001', 'b6f1c0a4d2e84a51', NULL),
  (23002, 1, 1000.00, 0, NULL, NULL, NULL),
  (23002, 2, 272.50, 272.50, NULL, NULL, NULL),
  (23003, 1, 1272.50, 0, NULL, 'A-23003', NULL),
  (23004, 1, 1272.50, 0, 'V-23004', 'demo-23004', NULL),
  (23005, 1, 1272.50, 0, NULL, 'AE-23005', NULL),
  (23006, 1, 1272.50, 0, NULL, '0f2d6c1e9a7b4c3d8e5f6a7b8c9d0e1f', 1),
  (23006, 2, 500.00, 200.00, NULL, '1a2b3c4d5e6f7a8b9c0d1e2f3a4b5c6d', NULL),
  (23007, 1, 1272.50, 0, NULL, 'K-23007', NULL);

SELECT SjekkLedigID();
