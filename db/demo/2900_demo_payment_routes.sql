-- Web orders paid through the payment routes of the REST API service, reached with the
-- settings of Trinnel.ini (no provider instance): a Nets Easy order (29001), a Klarna
-- Checkout order (29002) and a Vipps order (29003), each with 2 x 199.00 delivered and
-- 1 x 620.00 still to deliver at 25 % VAT: 1272.50 reserved, 497.50 delivered.

INSERT INTO Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Vu_Kurs, Or_Status, Or_MvaSats,
                   Or_MvaBeregnes, Or_Bb_ID, Or_Lb_ID, Or_An_ID, Or_Ordretype, Or_DeresRef)
SELECT 29000 + n, 10001, 1001, 1, 'NOK', 1, 0, 25, 1, bb, 1, 'ADM', 1, 'Nettordre ' || (29000 + n)
  FROM (VALUES (1, 107), (2, 108), (3, 104)) v(n, bb);

INSERT INTO Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_MvaSats)
SELECT 290000 + n * 10 + 1, 29000 + n, '100001', 'Demovare 1', 2, 2, 199, 0, 25 FROM generate_series(1, 3) n
UNION ALL
SELECT 290000 + n * 10 + 2, 29000 + n, '100010', 'Demovare 10', 1, 0, 620, 0, 25 FROM generate_series(1, 3) n;

INSERT INTO OrdreBetaling (Orb_Or_Id, Orb_Orbt_Id, Orb_AutorisertBelop, Orb_BekreftetBelop, Orb_Referanse1, Orb_Referanse2)
VALUES
  (29001, 1, 1272.50, NULL, NULL, 'ne-29001'),
  (29002, 1, 1272.50, NULL, NULL, 'K-29002'),
  (29003, 1, 1272.50, NULL, 'V-29003', 'V-29003');

SELECT SjekkLedigID();
