-- The demo shop's customers as the customer card knows them: the main store and the web shop
-- are the company's own departments (type 0, with their Internkunde rows), Kari Nordmann is a
-- private internet customer (type 2, with her mail-order row) and the three companies are firms
-- (type 1) with their firm rows.
UPDATE Kunde SET Ku_Type = 0 WHERE Ku_ID IN (SELECT Ik_Ku_ID FROM Internkunde);
UPDATE Kunde SET Ku_Type = 2 WHERE Ku_ID = 10001 AND NOT EXISTS (SELECT 1 FROM Internkunde WHERE Ik_Ku_ID = 10001);
INSERT INTO PostordreKunde (Pk_Ku_Id) SELECT Ku_ID FROM Kunde WHERE Ku_ID = 10001 AND Ku_Type = 2 ON CONFLICT DO NOTHING;
INSERT INTO FirmaKunde (Fk_Ku_Id) SELECT Ku_ID FROM Kunde WHERE Ku_ID BETWEEN 10002 AND 10004 AND Ku_Type = 1 ON CONFLICT DO NOTHING;
