-- The demo shop walks the sales road: every order has its terms, an employee and an order type
-- (its warehouse is the main department's until one is chosen, and the invoice names it); the
-- invoices carry a due date and a KID; the departments print the company's organisation and
-- account number; every customer's postcode exists.

UPDATE Ordre o
   SET Or_Bb_ID = coalesce(o.Or_Bb_ID, k.Ku_Bb_ID, 2),
       Or_Lb_ID = coalesce(o.Or_Lb_ID, k.Ku_Lb_ID, 1),
       Or_An_ID = coalesce(o.Or_An_ID, 'ADM'),
       Or_Ordretype = CASE WHEN EXISTS (SELECT 1 FROM Ordretype t WHERE t.Ort_ID = o.Or_Ordretype)
                           THEN o.Or_Ordretype ELSE 1 END,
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

-- The postcodes of customers that name one the register lacks.
INSERT INTO Poststed (Po_ID, Po_La_ID, Po_Navn)
SELECT DISTINCT k.Ku_Po_ID, k.Ku_La_ID, 'UKJENT POSTSTED'
  FROM Kunde k
 WHERE k.Ku_Po_ID IS NOT NULL AND k.Ku_La_ID IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM Poststed p WHERE p.Po_ID = k.Ku_Po_ID AND p.Po_La_ID = k.Ku_La_ID)
ON CONFLICT DO NOTHING;
SELECT SjekkLedigID();
