-- The demo shop walks the sales road: every order has its terms, an employee, an order type and
-- the warehouse it leaves (the accounting transfer finds an invoice by its departments); the
-- invoices carry a due date and a KID; the departments print the company's organisation and
-- account number; the accounts the transfer posts to are set up; the articles of the cushion
-- product come in colours and sizes, so price labels print; every customer's postcode exists.

UPDATE Ordre o
   SET Or_Bb_ID = coalesce(o.Or_Bb_ID, k.Ku_Bb_ID, 2),
       Or_Lb_ID = coalesce(o.Or_Lb_ID, k.Ku_Lb_ID, 1),
       Or_An_ID = coalesce(o.Or_An_ID, 'ADM'),
       Or_Ordretype = CASE WHEN EXISTS (SELECT 1 FROM Ordretype t WHERE t.Ort_ID = o.Or_Ordretype)
                           THEN o.Or_Ordretype ELSE 1 END,
       Or_Fra_Ik_Ku_Id = coalesce(o.Or_Fra_Ik_Ku_Id, o.Or_Eier_Ik_Ku_ID),
       Or_Forfallsdato = CASE WHEN o.Or_Fakturanummer IS NOT NULL
                              THEN coalesce(o.Or_Forfallsdato,
                                            o.Or_Fakturadato + make_interval(days => coalesce(bb.Bb_DagerKreditt, 14)))
                              ELSE o.Or_Forfallsdato END,
       Or_ZOD = CASE WHEN o.Or_Fakturanummer IS NOT NULL THEN coalesce(o.Or_ZOD, dbo.FakturaKid(o.Or_Fakturanummer))
                     ELSE o.Or_ZOD END,
       Or_AntKolli = o.Or_AntKolli
  FROM Kunde k
  LEFT JOIN Betalingsbetingelse bb ON bb.Bb_ID = coalesce(k.Ku_Bb_ID, 2)
 WHERE k.Ku_ID = o.Or_Ku_ID;

-- The invoicing firm on the invoice and in the e-invoices.
UPDATE Innstillinger SET In_Kontonummer = coalesce(In_Kontonummer, '1503.12.34567');
UPDATE Internkunde
   SET Ik_Foretaksnummer = coalesce(Ik_Foretaksnummer, (SELECT i.In_Foretaksnummer FROM Innstillinger i LIMIT 1)),
       Ik_Kontonummer = coalesce(Ik_Kontonummer, '1503.12.34567'),
       Ik_Bank = coalesce(Ik_Bank, 'Demobanken')
 WHERE Ik_Ku_ID IN (1000, 1001);

-- The accounts of the transfer, as the account set-up proposes them, with postage and payments.
INSERT INTO Kontoplan (Kp_Id, Kp_Konto, Kp_Navn) VALUES
  ('ku_type_0_salg_pliktig', '3000', 'Salg avgiftspliktig, intern'),
  ('ku_type_1_salg_pliktig', '3000', 'Salg avgiftspliktig'),
  ('ku_type_1_fr_salg_pliktig', '3000', 'Salg avgiftspliktig, franchise'),
  ('ku_type_2_salg_pliktig', '3000', 'Salg avgiftspliktig, postordre'),
  ('ku_type_0_salg_lav', '3110', 'Salg lav sats, intern'),
  ('ku_type_1_salg_lav', '3110', 'Salg lav sats'),
  ('ku_type_1_fr_salg_lav', '3110', 'Salg lav sats, franchise'),
  ('ku_type_2_salg_lav', '3110', 'Salg lav sats, postordre'),
  ('ku_type_0_salg_fritt', '3100', 'Salg avgiftsfritt, intern'),
  ('ku_type_1_salg_fritt', '3100', 'Salg avgiftsfritt'),
  ('ku_type_1_fr_salg_fritt', '3100', 'Salg avgiftsfritt, franchise'),
  ('ku_type_2_salg_fritt', '3100', 'Salg avgiftsfritt, postordre'),
  ('ku_type_0_debitor', '1500', 'Kundefordringer, intern'),
  ('ku_type_1_debitor', '1500', 'Kundefordringer'),
  ('ku_type_2_debitor', '1500', 'Kundefordringer, postordre'),
  ('utg_mva', '2700', 'Utgående merverdiavgift'),
  ('mva_pliktig', '2734', 'Mva-grunnlag avgiftspliktig'),
  ('mva_motkonto_pliktig', '2735', 'Motkonto mva-grunnlag avgiftspliktig'),
  ('mva_grunnlag_fritt', '6010', 'Mva-grunnlag avgiftsfritt'),
  ('mva_grunnlag_motkonto_fritt', '2737', 'Motkonto mva-grunnlag avgiftsfritt'),
  ('varekjop', '4010', 'Varekjøp'),
  ('bank', '1920', 'Bankinnskudd'),
  ('kontant', '1900', 'Kontanter'),
  ('or_porto', '3050', 'Porto og frakt')
ON CONFLICT (Kp_Id) DO NOTHING;

-- The cushion product: its two articles in a colour and a size each.
INSERT INTO Attributt (A_Id, A_Navn) VALUES (1, 'Farge'), (2, 'Størrelse');
INSERT INTO AttributtGruppeMedlem (Agm_Agr_Id, Agm_A_Id, Agm_VarenrPrioritet, Agm_Type) VALUES (1, 1, 1, 0), (1, 2, 2, 1);
INSERT INTO AttributtVerdi (Av_Id, Av_A_Id, Av_Navn, Av_VarenrTekst, Av_Sortering) VALUES
  (1, 1, 'Grå', 'GR', 1), (2, 1, 'Blå', 'BL', 2), (3, 2, '45x45', '45', 1);
INSERT INTO Produkt (P_Id, P_Navn, P_Default_Va_Id, P_Agr_Id) VALUES ('1000', 'Pute lin', '100001', 1);
UPDATE Vare SET Va_P_ID = '1000' WHERE Va_ID IN ('100001', '100002');
INSERT INTO VareAttributt (Vat_id, Vat_Va_Id, Vat_Av_ID) VALUES
  (1, '100001', 1), (2, '100001', 3), (3, '100002', 2), (4, '100002', 3);

-- The postcodes of customers that name one the register lacks.
INSERT INTO Poststed (Po_ID, Po_La_ID, Po_Navn)
SELECT DISTINCT k.Ku_Po_ID, k.Ku_La_ID, 'UKJENT POSTSTED'
  FROM Kunde k
 WHERE k.Ku_Po_ID IS NOT NULL AND k.Ku_La_ID IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM Poststed p WHERE p.Po_ID = k.Ku_Po_ID AND p.Po_La_ID = k.Ku_La_ID)
ON CONFLICT DO NOTHING;
SELECT SjekkLedigID();
