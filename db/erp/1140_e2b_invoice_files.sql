-- What the e2b invoice files of the print jobs read: the invoice head with the sender and
-- buyer, the invoice lines with their amounts and VAT, their sums and the VAT per rate, and
-- the values an order carries for its customer's e-invoice codes.
CREATE TABLE IF NOT EXISTS eFakturaOrdre (
  Efao_Or_Id integer NOT NULL REFERENCES Ordre ON DELETE CASCADE,
  Efao_Efa_ID integer NOT NULL REFERENCES eFakturaKundeAttributt ON DELETE CASCADE,
  Efao_Verdi citext,
  PRIMARY KEY (Efao_Or_Id, Efao_Efa_ID)
);

-- One row per order with an invoice number; the sender is the company of the settings, the
-- buyer is the order's customer (who is also the invoicee).
CREATE VIEW vdox_Faktura AS
SELECT o.Or_ID AS or_id, o.Or_Fakturanummer AS InvoiceNumber, o.Or_Zod, k.Ku_Type AS Kunde_Ku_Type,
       k.Ku_ID AS Kunde_Ku_ID,
       (SELECT count(*) FROM Ordrelinje l JOIN Ordre lo ON lo.Or_ID = l.Ol_Or_ID
         WHERE lo.Or_ID = o.Or_ID OR lo.Or_Or_Id = o.Or_ID)::integer AS NumberOfLines,
       o.Or_Fakturadato AS InvoiceDate, o.Or_Forfallsdato AS DueDate, o.Or_Levdato AS DeliveryDate,
       o.Or_Vu_ID AS Currency, bb.Bb_Navn AS PaymentTerms, o.Or_Info AS OrderCustomerInfo,
       o.Or_DeresRef AS BuyersOrderNumber,
       i.In_Foretaksnummer AS SupplierPartyId, i.In_Firmanavn AS SupplierName, i.In_Telefon AS SupplierPhoneNumber,
       i.In_Telefax AS SupplierFaxNumber, i.In_Firmaadresse1 AS SupplierStreetAddress1,
       i.In_Postnummer AS SupplierStreetCode, i.In_Poststed AS SupplierStreetDistrict,
       i.In_Firmaadresse1 AS SupplierPostalAddress1, i.In_Postnummer AS SupplierPostalCode,
       i.In_Poststed AS SupplierPostalDistrict, 'NO'::citext AS SupplierPostalCountryCode,
       i.In_Foretaksnummer AS SupplierOrgNumber, i.In_Kontonummer AS SupplierAccountNumber,
       k.Ku_ID AS BuyerPartyId, k.Ku_Navn AS BuyerName, k.Ku_Telefon AS BuyerPhoneNumber,
       k.Ku_Telefax AS BuyerFaxNumber, k.Ku_Epost AS BuyerEmailAddress, k.Ku_www AS BuyerWebAddress,
       k.Ku_Adresse1 AS BuyerPostalAddress1, k.Ku_Adresse2 AS BuyerPostalAddress2, k.Ku_Po_Id AS BuyerPostalCode,
       kp.Po_Navn AS BuyerPostalDistrict, k.Ku_La_Id AS BuyerPostalContryCode, k.Ku_OrgNr AS BuyerOrgNumber,
       k.Ku_Fakturareferanse AS BuyerInvoiceReference, k.Ku_Kundereferanse AS BuyerCustomerReference1,
       k.Ku_Kundereferanse2 AS BuyerCustomerReference2, k.Ku_ID AS InvoiceePartyId,
       k.Ku_Navn AS DeliveryPartName, o.Or_Levadr1 AS DeliveryPartAddress1, o.Or_Lev_Po_Id AS DeliveryPartPostalCode,
       lp.Po_Navn AS DeliveryPartPostalDistrict, o.Or_Lev_Po_La_Id AS DeliveryPartCountryCode
  FROM Ordre o
  JOIN Kunde k ON k.Ku_ID = o.Or_Ku_ID
  LEFT JOIN Betalingsbetingelse bb ON bb.Bb_ID = o.Or_Bb_ID
  LEFT JOIN Poststed kp ON kp.Po_Id = k.Ku_Po_Id AND kp.Po_La_Id = k.Ku_La_Id
  LEFT JOIN Poststed lp ON lp.Po_Id = o.Or_Lev_Po_Id AND lp.Po_La_Id = o.Or_Lev_Po_La_Id
  LEFT JOIN LATERAL (SELECT * FROM Innstillinger ORDER BY In_ID LIMIT 1) i ON true
 WHERE o.Or_Fakturanummer IS NOT NULL;

-- The invoice lines in the local currency, rounded per line as vOrdresum does: the delivered
-- quantity where one is given, else the ordered one; VAT where both order and line carry it.
CREATE VIEW vdox_Fakturalinje AS
WITH l AS (
  SELECT l.Ol_ID, l.Ol_Or_ID, o.Or_Or_Id, l.Ol_Va_ID, coalesce(l.Ol_Navn, v.Va_Navn) AS Navn, v.Va_Vg_ID,
         l.Ol_Pris, l.Ol_Rabatt, l.Ol_Data,
         CASE WHEN l.Ol_Levert <> 0 THEN l.Ol_Levert ELSE l.Ol_Bestilt END AS Antall,
         CASE WHEN o.Or_MvaBeregnes = 1 AND l.Ol_MvaBeregnes = 1
              THEN coalesce(l.Ol_MvaSats, o.Or_MvaSats, 0) ELSE 0 END AS Sats
    FROM Ordrelinje l
    JOIN Ordre o ON o.Or_ID = l.Ol_Or_ID
    LEFT JOIN Vare v ON v.Va_ID = l.Ol_Va_ID
), b AS (
  SELECT l.*, round(Antall * Ol_Pris, 2) AS Brutto, round(Antall * Ol_Pris * (1 - Ol_Rabatt / 100), 2) AS Belop FROM l
)
SELECT Ol_ID, Ol_Or_ID, Or_Or_Id, Ol_Va_ID AS SuppliersProductId, Navn AS Description, Va_Vg_ID AS Vg_Id,
       Ol_Pris AS UnitPrice, Antall AS QuantityInvoiced, Brutto AS LineItemPreDiscountAmount, Belop AS LineItemAmount,
       Ol_Rabatt AS DiscountPercent, Brutto - Belop AS LineItemDiscountAmount, Sats AS VatPercent,
       Belop AS VatBaseAmount, round(Belop * Sats / 100, 2) AS VatAmount, Ol_Data
  FROM b;

-- The sums of an order's invoice lines: before and after discount, VAT, and the amount due.
CREATE VIEW vdox_Fakturasum AS
SELECT Ol_Or_ID AS vOl_Or_Id, sum(LineItemAmount) AS LineItemTotalsAmount,
       sum(LineItemDiscountAmount) AS DiscountTotalsAmount, sum(VatBaseAmount) AS VatBaseAmount,
       sum(LineItemAmount) AS GrossAmount, sum(VatAmount) AS VatTotalsAmount,
       sum(LineItemAmount + VatAmount) AS NetAmount
  FROM vdox_Fakturalinje
 GROUP BY Ol_Or_ID;

CREATE VIEW vdox_FakturaMvaSum AS
SELECT Ol_Or_ID AS vOl_Or_Id, VatPercent, sum(VatBaseAmount) AS VatBaseAmount, sum(VatAmount) AS VatTotalsAmount
  FROM vdox_Fakturalinje
 GROUP BY Ol_Or_ID, VatPercent;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN o = 'eFakturaOrdre' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[] ELSE '{SELECT}' END
  FROM unnest(ARRAY['eFakturaOrdre', 'vdox_Faktura', 'vdox_Fakturalinje', 'vdox_Fakturasum', 'vdox_FakturaMvaSum']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
