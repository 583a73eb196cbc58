-- Certifications, one of them held by an article.
INSERT INTO Sertifisering (Ser_Id, Ser_Navn) VALUES (1, 'Svanemerket'), (2, 'Oeko-Tex'), (3, 'FSC');
SELECT setval(pg_get_serial_sequence('dbo.sertifisering', 'ser_id'), 4, false);
INSERT INTO VareSertifisering (Vaser_Va_Id, Vaser_Ser_Id) VALUES ('100001', 2);
