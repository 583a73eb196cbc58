-- The demo shop's bank settlement: the EDI server whose download folder receives the
-- settlement files (folders below the program's working folder), the payment intermediaries
-- with the demo departments' merchant ids, the card issuers' accounts and the bank's posting
-- accounts.
INSERT INTO EdiServer (Eds_ID, Eds_Servernavn, Eds_NedlastKatalog, Eds_BackupKatalog)
VALUES ('BANK', 'Bankoppgjør', 'Bankoppgjor/Nedlasting', 'Bankoppgjor/Backup');
UPDATE Innstillinger SET In_BankOppgjor_Eds_ID = 'BANK';

INSERT INTO Betalingsformidler (Bfm_Id, Bfm_Navn) VALUES
  (1, 'Nets'), (2, 'Diners'), (3, 'Amex'), (4, 'Gavekort');
SELECT setval(pg_get_serial_sequence('betalingsformidler', 'bfm_id'), 4);
INSERT INTO BetalingsformidlerInternkunde (Bfi_Bfm_ID, Bfi_Ik_Ku_ID, Bfi_BrukerstedsID) VALUES
  (1, 1000, '1000001'), (1, 1001, '1000002'), (2, 1000, 'D-1000'), (4, 1000, 'G-1000');

INSERT INTO PosKortutsteder (Pos_Ko_Id, Pos_Ko_Navn, Pos_Ko_Konto)
SELECT v.Id, v.Navn, v.Konto
  FROM (VALUES (901, 'Universal Presentkort', 2965), (902, 'Diners', 1575), (903, 'Amex', 1576),
               (904, 'Nets gavekort', 2966)) v(Id, Navn, Konto)
 WHERE NOT EXISTS (SELECT 1 FROM PosKortutsteder k WHERE k.Pos_Ko_Navn = v.Navn);

UPDATE PosKontering SET Pos_Kon_Mastercard = 1570, Pos_Kon_Visa = 1571, Pos_Kon_Bank = 1920, Pos_Kon_Gebyr = 7770,
                        Pos_Kon_Commerce = 1572, Pos_Kon_InterimFeil_Konto = 2990
 WHERE Pos_Kon_Pos_Bf_Id IS NULL;
