-- A Nets Easy web order (29501) paid through the web shop's second provider instance: Trinnel
-- reaches the payment routes with the instance's user name and a ticket of the payment row in
-- place of its password, which is entered in the settings window. 2 x 199.00 delivered and
-- 1 x 620.00 still to deliver at 25 % VAT: 1272.50 reserved, 497.50 delivered.

INSERT INTO BetalingstilbyderForekomst (Btf_Id, Btf_Navn, Btf_Bt_Id, Btf_Endepunkt, Btf_Brukernavn) VALUES
  (2950, 'Nets Easy nettbutikk 2', 7, 'https://betaling.example.no/', 'nettbutikk-2')
ON CONFLICT DO NOTHING;

INSERT INTO Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Vu_Kurs, Or_Status, Or_MvaSats,
                   Or_MvaBeregnes, Or_Bb_ID, Or_Lb_ID, Or_An_ID, Or_Ordretype, Or_DeresRef)
VALUES (29501, 10001, 1001, 1, 'NOK', 1, 0, 25, 1, 107, 1, 'ADM', 1, 'Nettordre 29501');

INSERT INTO Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_MvaSats) VALUES
  (295011, 29501, '100001', 'Demovare 1', 2, 2, 199, 0, 25),
  (295012, 29501, '100010', 'Demovare 10', 1, 0, 620, 0, 25);

INSERT INTO OrdreBetaling (Orb_Or_Id, Orb_Orbt_Id, Orb_AutorisertBelop, Orb_BekreftetBelop, Orb_Referanse1, Orb_Referanse2, Orb_Btf_Id)
VALUES (29501, 1, 1272.50, NULL, NULL, 'ne-29501', 2950);

SELECT SjekkLedigID();
