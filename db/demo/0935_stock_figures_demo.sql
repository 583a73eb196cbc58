-- Stock, open orders from the main warehouse and a reservation for the coffee, so that the
-- article window's stock figures show something: 48 in stock at the main warehouse, 7 in
-- open orders (a direct order and an effectuated one do not count), 6 reserved. The orders go
-- to two of the generated customers, whose order lists are long already.
-- The sales orders of the demo have taken the coffee below zero already; it is counted again here.
INSERT INTO Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) VALUES ('200001', 1000, 48)
  ON CONFLICT (Bh_Va_Id, Bh_Ik_Ku_Id) DO UPDATE SET Bh_Antall = excluded.Bh_Antall;
INSERT INTO Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Vu_Kurs, Or_Status,
                   Or_MvaSats, Or_OrdreType) VALUES
  (1901, 12001, 1000, 1000, 2, 'NOK', 1, 0, 25, 1),
  (1902, 12002, 1000, 1000, 2, 'NOK', 1, 1, 25, 1),
  (1903, 12001, 1000, 1000, 2, 'NOK', 1, 0, 25, 3),
  (1904, 12002, 1000, 1000, 2, 'NOK', 1, 4, 25, 1);
INSERT INTO Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt) VALUES
  (1901, 1901, '200001', 5, 0, 52, 0), (1902, 1902, '200001', 4, 2, 52, 0),
  (1903, 1903, '200001', 10, 0, 52, 0), (1904, 1904, '200001', 3, 0, 52, 0);
INSERT INTO Reservasjon (Rv_ID, Rv_Navn, Rv_Til_Ik_ku_ID, Rv_Aktivert) VALUES (1, 'Julehandel nettbutikk', 1001, 1);
INSERT INTO reservasjonslinje (Rvl_Rv_ID, Rvl_Va_ID, Rvl_ReservertAntall, Rvl_Utlopsdato) VALUES
  (1, '200001', 6, NULL), (1, '100010', 2, timestamp '2024-01-31 23:59:59');
SELECT setval(pg_get_serial_sequence('reservasjon', 'rv_id'), (SELECT max(Rv_ID) FROM Reservasjon));
