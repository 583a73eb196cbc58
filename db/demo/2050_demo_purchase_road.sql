-- Purchase-order types: an order made from a sales order is of type 2.
INSERT INTO Bestillingstype (Bet_Id, Bet_Navn) VALUES (1, 'Innkjøp'), (2, 'Fra ordre') ON CONFLICT DO NOTHING;
