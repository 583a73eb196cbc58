-- What the send gives the demo shop's tills beyond its articles and prices: a time profile for
-- the staff and a discount card.
INSERT INTO PosTimeProfil (Pos_Tp_Id, Pos_Tp_Navn, Pos_Tp_Stemplingsregel) VALUES (1, 'Standard', 0)
  ON CONFLICT DO NOTHING;
INSERT INTO PosRabattkort (Pos_Ra_ID, Pos_Ra_Navn, Pos_Ra_GyldigTil, Pos_Ra_Rabatt, Pos_Ra_Aktiv)
VALUES ('RK-1000', 'Personalrabatt', timestamp '2099-12-31', 10, 1)
  ON CONFLICT DO NOTHING;
