// The builder on invoices of the ERP database, read by a plain user: an invoice and a credit
// note of the same customer, their datasets opened from the order, customer and settings
// tables, the files pinned by references in tests/data.
#include "einvoice/e2bdocument.h"

#include "core/dataset.h"
#include "core/statements.h"
#include "plainuserfixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The head: the seller from the settings row, the buyer from the order's customer.
const TStatement kHead{{.Name = "E2bTest.Head", .SQL = R"(
    select o.Or_ID as Or_Id, o.Or_Fakturanummer as InvoiceNumber,
           (select count(*) from Ordrelinje l where l.Ol_Or_ID = o.Or_ID)::integer as NumberOfLines,
           o.Or_Fakturadato as InvoiceDate, o.Or_LevDato as DeliveryDate, o.Or_Forfallsdato as DueDate,
           o.Or_Vu_ID as Currency, o.Or_DeresRef as BuyersOrderNumber,
           i.In_Firmanavn as SupplierName, i.In_FirmaAdresse1 as SupplierPostalAddress1,
           i.In_Postnummer as SupplierPostalCode, i.In_Poststed as SupplierPostalDistrict,
           i.In_Telefon as SupplierPhoneNumber, i.In_Kontonummer as SupplierAccountNumber,
           k.Ku_ID as BuyerPartyId, k.Ku_Navn as BuyerName, k.Ku_Adresse1 as BuyerPostalAddress1,
           k.Ku_Adresse2 as BuyerPostalAddress2, k.Ku_Po_ID as BuyerPostalCode, p.Po_Navn as BuyerPostalDistrict,
           k.Ku_La_ID as BuyerPostalContryCode, k.Ku_Telefon as BuyerPhoneNumber, k.Ku_Epost as BuyerEmailAddress,
           k.Ku_OrgNr as BuyerOrgNumber, k.Ku_ID as InvoiceePartyId,
           o.Or_LevAdr1 as DeliveryPartAddress1, o.Or_Lev_Po_ID as DeliveryPartPostalCode,
           o.Or_Lev_Po_La_Id as DeliveryPartCountryCode,
           (select c.Or_Fakturanummer from Ordre c where c.Or_ID = o.Or_Or_Id) as OriginatingInvoiceNumber,
           ''::citext as BuyerInvoiceReference, ''::citext as BuyerCustomerReference1, ''::citext as BuyerCustomerReference2
      from Ordre o
      join Kunde k on k.Ku_ID = o.Or_Ku_ID
      left join Poststed p on p.Po_ID = k.Ku_Po_ID and p.Po_La_ID = k.Ku_La_ID
     cross join Innstillinger i
     where o.Or_ID = :Or_Id)",
    .Params = {{"Or_Id", TParamType::Integer}}}};

// Amounts are computed from delivered quantity, price and discount percent, and rounded per line:
// 2 * 250 with 10 percent gives 500.00, 450.00, discount 50.00 and VAT 112.50. VAT is taken from
// the unrounded net, so 99.9 * 0.25 = 24.975 becomes 24.98. The left join keeps a line whose
// product has no Vare row, with a null description. Ordering by Ol_ID keeps the line sequence
// stable, which the comparison with a reference needs.
const TStatement kLines{{.Name = "E2bTest.Lines", .SQL = R"(
    select l.Ol_Va_ID as SuppliersProductId, v.Va_Navn as Description, v.Va_Vg_ID as Vg_Id, l.Ol_Pris as UnitPrice,
           round(l.Ol_Levert * l.Ol_Pris, 2) as LineItemPreDiscountAmount,
           round(l.Ol_Levert * l.Ol_Pris * (1 - l.Ol_Rabatt / 100), 2) as LineItemAmount,
           l.Ol_Levert as QuantityInvoiced, 25.0 as VatPercent,
           round(l.Ol_Levert * l.Ol_Pris * (1 - l.Ol_Rabatt / 100), 2) as VatBaseAmount,
           round(l.Ol_Levert * l.Ol_Pris * (1 - l.Ol_Rabatt / 100) * 0.25, 2) as VatAmount,
           l.Ol_Rabatt as DiscountPercent,
           round(l.Ol_Levert * l.Ol_Pris * l.Ol_Rabatt / 100, 2) as LineItemDiscountAmount
      from Ordrelinje l
      left join Vare v on v.Va_ID = l.Ol_Va_ID
     where l.Ol_Or_ID = :Or_Id
     order by l.Ol_ID)",
    .Params = {{"Or_Id", TParamType::Integer}}}};

// Each line is rounded before the sum, so the totals equal the sum of the written lines: 450.00 +
// 99.90 = 549.90 net, 112.50 + 24.98 = 137.48 VAT and 687.38 gross. An aggregate without grouping
// returns one row even for an order without lines, with nulls in it.
const TStatement kTotals{{.Name = "E2bTest.Totals", .SQL = R"(
    select sum(a.Net) as LineItemTotalsAmount, sum(a.Vat) as VatTotalsAmount, sum(a.Net + a.Vat) as GrossAmount,
           sum(a.Net) as NetAmount
      from (select round(l.Ol_Levert * l.Ol_Pris * (1 - l.Ol_Rabatt / 100), 2) as Net,
                   round(l.Ol_Levert * l.Ol_Pris * (1 - l.Ol_Rabatt / 100) * 0.25, 2) as Vat
              from Ordrelinje l where l.Ol_Or_ID = :Or_Id) a)",
    .Params = {{"Or_Id", TParamType::Integer}}}};

// Uses the same rounding per line as kTotals, so both report the same VAT. The rate stands both as
// the constant 25.0 and as the factor 0.25, here and in kLines; they have to change together.
// There is no grouping by rate, hence a single row.
const TStatement kVatTotals{{.Name = "E2bTest.VatTotals", .SQL = R"(
    select 25.0 as VatPercent, sum(round(l.Ol_Levert * l.Ol_Pris * (1 - l.Ol_Rabatt / 100), 2)) as VatBaseAmount,
           sum(round(l.Ol_Levert * l.Ol_Pris * (1 - l.Ol_Rabatt / 100) * 0.25, 2)) as VatTotalsAmount
      from Ordrelinje l where l.Ol_Or_ID = :Or_Id)",
    .Params = {{"Or_Id", TParamType::Integer}}}};

// A missing reference fails; with OSTREL_UPDATE_REFERENCES=1 the output becomes the reference.
void ExpectReference(const QString& name, const QString& actual)
{
    // With OSTREL_TEST_DATA unset the path starts at /einvoice/.
    const QString path = qEnvironmentVariable("OSTREL_TEST_DATA") + QStringLiteral("/einvoice/") + name;
    QFile f(path);
    // This branch returns before the comparison, so a run in this mode says nothing about whether
    // the output changed.
    if (qEnvironmentVariable("OSTREL_UPDATE_REFERENCES") == QLatin1String("1")) {
        // A failed ASSERT leaves this function only, not the test that called it; the test's own
        // checks still run.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The added newline ends the file as a text file; the comparison below takes it off again.
        f.write(actual.toUtf8() + '\n');
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no reference " << qPrintable(path);
    // chopped(1) removes exactly one character, the newline written above. A reference saved
    // without it would lose its last character and no longer match.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).chopped(1), actual) << qPrintable(name);
}

// Loads one customer with an invoice and a credit note, then builds either by its order id through
// the four statements above.
class E2bDatabase : public PlainUserTest {
protected:
    void SetUp() override
    {
        // The base step does not run by itself once SetUp is overridden, and it comes before the
        // Sql call.
        PlainUserTest::SetUp();
        // Order 990002 refers to 990001 through Or_Or_Id and has a delivered quantity of -1, which
        // makes its net -1 * 250 * 0.9 = -225. Rows are inserted after those they refer to by id.
        // The update has no condition, and kHead cross joins Innstillinger, so a second settings
        // row would double the head and with it the invoices.
        Sql(QStringLiteral(R"(
            insert into Kunde (Ku_ID, Ku_Navn, Ku_Adresse1, Ku_Adresse2, Ku_Po_ID, Ku_La_ID, Ku_Telefon, Ku_Epost, Ku_OrgNr)
            values (990001, 'Fjellsport & Friluft AS', 'Bryggen 3', '3. etg', '5003', 'NO', '55 66 77 88',
                    'post@fjellsport.no', '123 456 785');
            update Innstillinger set In_Firmanavn = 'Kalvani Handel AS', In_FirmaAdresse1 = 'Postboks 12',
                   In_Postnummer = '0101', In_Poststed = 'OSLO', In_Telefon = '22 33 44 55', In_Kontonummer = '1503.12.34567';
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Vu_ID, Or_Status, Or_Fakturanummer, Or_Fakturadato, Or_LevDato,
                               Or_Forfallsdato, Or_DeresRef, Or_LevAdr1, Or_Lev_Po_ID, Or_Lev_Po_La_Id)
            values (990001, 990001, 'NOK', 8, 700001, '2026-03-02 15:45', '2026-02-27', '2026-03-16', 'PO-17',
                    'Lagerveien 9', '5257', 'NO');
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Vu_ID, Or_Status, Or_Fakturanummer, Or_Fakturadato, Or_Forfallsdato, Or_Or_Id)
            values (990002, 990001, 'NOK', 8, 700002, '2026-03-05 09:00', '2026-03-19', 990001);
            insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt)
            values (9900011, 990001, 'E2B-SKO', 2, 2, 250, 10), (9900012, 990001, 'E2B-SOKK', 1, 1, 99.9, 0),
                   (9900021, 990002, 'E2B-SKO', -1, -1, 250, 10);
        )"));
    }

    // Runs the whole path for one order: opens the datasets, attaches them, generates and returns
    // the text. The datasets are declared before the document and so are destroyed after it.
    QString Build(int orderId)
    {
        const QVariantHash args{{QStringLiteral("Or_Id"), orderId}};
        const auto head = kHead.Open(args);
        const auto lines = kLines.Open(args);
        const auto totals = kTotals.Open(args);
        const auto vat = kVatTotals.Open(args);
        Te2bDocument e2b;
        e2b.SetDatasetInvoice(head.get());
        e2b.SetDatasetInvoiceDetails(lines.get());
        e2b.SetDatasetInvoiceTotals(totals.get());
        e2b.SetDatasetInvoiceVatTotals(vat.get());
        e2b.SetTestOnly(true);
        // A fixed time keeps the timestamps in the output the same on every run; with the real
        // clock no stored reference could match.
        e2b.SetClock([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 30, 0)); });
        e2b.Generate();
        return e2b.XML();
    }
};

TEST_F(E2bDatabase, InvoiceOfAPlainUserMatchesItsReference)
{
    const QString xml = Build(990001);
    // The checks after this one also run when the reference is being rewritten, so they still
    // guard these values then.
    ExpectReference(QStringLiteral("e2b_invoice_discounted_lines.xml"), xml);
    // Driver types reach the value rule: numeric amounts with two decimals, timestamps as dates.
    EXPECT_TRUE(xml.contains(QStringLiteral("<InvoiceDate>2026-03-02</InvoiceDate>")));
    // 2 * 250 less 10 percent, from the first order line.
    EXPECT_TRUE(xml.contains(QStringLiteral("<LineItemAmount>450.00</LineItemAmount>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Name>Fjellsport &amp; Friluft AS</Name>")));
}

TEST_F(E2bDatabase, CreditNoteOfAPlainUserMatchesItsReference)
{
    // This order's only line is negative, so its net total is too, and that is what turns the
    // document into a credit note.
    const QString xml = Build(990002);
    ExpectReference(QStringLiteral("e2b_creditnote_of_invoice.xml"), xml);
    EXPECT_TRUE(xml.contains(QStringLiteral("<InvoiceType codetext=\"Kreditnota\">381</InvoiceType>")));
    // The number is that of the credited order, found through Or_Or_Id. Order 990002 has no
    // delivery date, and both an empty DeliveryDate element and none at all are accepted after it.
    EXPECT_TRUE(xml.contains(QStringLiteral("<InvoiceNumber>700001</InvoiceNumber><DeliveryDate/>")) ||
                xml.contains(QStringLiteral("<InvoiceNumber>700001</InvoiceNumber></InvoiceReferences>")));
    // The query yields -225.00; the builder writes a credit note's amounts with the sign turned.
    EXPECT_TRUE(xml.contains(QStringLiteral("<LineItemAmount>225.00</LineItemAmount>")));
}

} // namespace
