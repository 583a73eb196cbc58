-- The demo shop's tills sell on credit: payment form 6 is the credit sale, and the credit sales
-- of the first store (department 1, whose tills 11 and 12 run the till program) are invoiced
-- from the head office, so its tills' credit receipts become orders when their settlements
-- are fetched.
INSERT INTO PosBetalingsform (Pos_Bf_Id, Pos_Bf_Navn) VALUES (6, 'Kreditt') ON CONFLICT DO NOTHING;
UPDATE Internkunde SET Ik_Fakturaregel = 1 WHERE Ik_Ku_ID = 1000;
