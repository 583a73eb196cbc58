// The e2b builder on invoice datasets in memory: invoices and credit notes with every optional
// column and block and with none, built, written, read back and compared; its value rule, its
// errors and its file names.
#include "e2btestsets.h"

#include "einvoice/e2bdocument.h"
#include "einvoice/e2bdocumentrules.h"

#include "core/exception.h"

#include <gtest/gtest.h>

using namespace ostrel::einvoice;

namespace {

// Minute and second are single digits, so a timestamp without zero padding would fail: 14:05:09 is
// expected.
const QDateTime kNow(QDate(2026, 3, 2), QTime(14, 5, 9));

// Replaces any clock set earlier; a test that wants another time for Generate has to set it after
// this call. The sets must outlive the document's use of them.
void Attach(Te2bDocument& e2b, const TInvoiceSets& s)
{
    AttachSets(e2b, s);
    e2b.SetClock([] { return kNow; });
}

// Flattens a reference list to "Code=Text" entries in document order, so that one comparison
// checks codes, texts, count and order.
QStringList RefCodes(const TXMLRefWithCodeTypeList& refs)
{
    QStringList out;
    for (int i = 0; i < refs.Count(); ++i)
        out << refs.Items(i).Code() + u'=' + refs.Items(i).Text();
    return out;
}

// One combination of the two switches of InvoiceSets. Name becomes the suffix of the test's name,
// so it must be unique and hold only letters, digits or underscores.
struct RoundTripCase {
    const char* Name;
    bool Credit;
    bool Full;
};

class BuilderRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Builds a document, reads its text into a second one and checks the values through the typed
// model of that second document. What the assertions see has therefore passed through both the
// writer and the reader.
TEST_P(BuilderRoundTrip, WrittenTextReadsBackToTheSameDocument)
{
    const RoundTripCase c = GetParam();
    // Declared before the document, so the datasets are destroyed after it.
    const TInvoiceSets sets = InvoiceSets(c.Credit, c.Full);
    Te2bDocument e2b;
    Attach(e2b, sets);
    // Setting an address is what brings the interchange header into the document, and the flag
    // does the same for the message header. The bare cases do neither and expect a count of 0 for
    // both.
    if (c.Full) {
        e2b.SetOriginatorAddress(QStringLiteral("987654321"));
        e2b.SetReceipientAddress(QStringLiteral("123456785"));
        e2b.SetUseMessageHeader(true);
    }
    e2b.Generate();
    const QString xml = e2b.XML();

    TXMLDocument doc;
    doc.LoadFromXML(xml.toUtf8());
    // An ASSERT, since checks on the parsed document mean little if it differs from what was
    // written.
    ASSERT_EQ(doc.XML(), xml);
    // Compared as text, so the order of the root's attributes is fixed too, not only their values.
    EXPECT_TRUE(xml.startsWith(QStringLiteral(
        R"(<Interchange xmlns="http://www.e2b.no/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" )"
        R"(xsi:schemaLocation="http://www.e2b.no/XMLSchema e2b_Invoice_Interchange_v3p3.xsd">)")));
    // The empty xmlns takes the invoice and its children out of the root's default namespace.
    EXPECT_TRUE(xml.contains(QStringLiteral(R"(<Invoice xmlns="" MessageVersion="3.3" MessageOwner="e2b" MessageType="Invoice" language="NO">)")));

    const TXMLInterchangeType root(doc.DocumentElement().Element());
    // Stops here on another count, because Items(0) is read below.
    ASSERT_EQ(root.Invoice().Count(), 1);
    EXPECT_EQ(root.MessageHeader().Count(), c.Full ? 1 : 0);
    EXPECT_EQ(root.InterchangeHeader().Count(), c.Full ? 1 : 0);
    const TXMLInvoiceType inv = root.Invoice().Items(0);
    EXPECT_EQ(inv.MessageNumber(), QStringLiteral("1"));
    EXPECT_EQ(inv.MessageTimestamp(), QStringLiteral("2026-03-02T14:05:09"));
    EXPECT_EQ(inv.NumberOfLines(), 2);
    const TXMLInvoiceHeaderType h = inv.InvoiceHeader();
    // The type follows the sign of NetAmount: 549.9 gives 380 and -549.9 gives 381.
    EXPECT_EQ(h.InvoiceType().NodeValue(), c.Credit ? QStringLiteral("381") : QStringLiteral("380"));
    EXPECT_EQ(h.InvoiceType().codetext(), c.Credit ? QStringLiteral("Kreditnota") : QStringLiteral("Faktura"));
    // The bare head has no InvoiceStatus column, and the expected status is 9 for it as well.
    EXPECT_EQ(h.InvoiceStatus().NodeValue(), QStringLiteral("9"));
    EXPECT_EQ(h.TaxTreatment().NodeValue(), QStringLiteral("NLL"));

    // Amounts stored negative in a credit note are written positive; the unit price keeps its sign.
    const TXMLInvoiceDetailsTypeList details = inv.InvoiceDetails();
    // Guards the access to the second item below.
    ASSERT_EQ(details.Count(), 2);
    const TXMLBaseItemDetailsType first = details.Items(0).BaseItemDetails().Items(0);
    const TXMLBaseItemDetailsType second = details.Items(1).BaseItemDetails().Items(0);
    EXPECT_EQ(first.LineItemNum(), QStringLiteral("1"));
    EXPECT_EQ(second.LineItemNum(), QStringLiteral("2"));
    EXPECT_EQ(first.LineItemPreDiscountAmount(), QStringLiteral("500.00"));
    EXPECT_EQ(first.LineItemAmount().Items(0), QStringLiteral("450.00"));
    EXPECT_EQ(first.PriceType().NodeValue(), QStringLiteral("AAB"));
    // A discount element appears where the amounts before and after discount differ: 500 against
    // 450 on the first line, while the second has 99.9 in both. The bare sets carry no other
    // discount column, so the two amounts suffice.
    ASSERT_EQ(first.Discount().Count(), 1);
    EXPECT_EQ(second.Discount().Count(), 0);
    const TXMLDiscountChargesAndTaxType discount = first.Discount().Items(0);
    EXPECT_EQ(discount.Description(), QStringLiteral("Prosentrabatt"));
    EXPECT_EQ(discount.BaseAmount(), QStringLiteral("500.00"));
    // Percent and Amount are left out, not written empty, when their columns are missing. IsNull
    // is compared with !c.Full, so the check works both ways: present in the full cases, absent in
    // the bare ones.
    EXPECT_EQ(TXMLNode(discount.Element()).FindChildNode(QStringLiteral("Percent")).IsNull(), !c.Full);
    EXPECT_EQ(TXMLNode(discount.Element()).FindChildNode(QStringLiteral("Amount")).IsNull(), !c.Full);
    EXPECT_EQ(inv.InvoiceSummary().InvoiceTotals().NetAmount(), QStringLiteral("549.90"));
    ASSERT_EQ(inv.InvoiceSummary().VatTotalsInfo().Count(), 1);
    EXPECT_EQ(inv.InvoiceSummary().VatTotalsInfo().Items(0).VatPercent(), QStringLiteral("25.00"));
    EXPECT_EQ(TXMLNode(h.Element()).FindChildNode(QStringLiteral("Invoicee")).IsNull(), !c.Full);
    // The reference to the credited invoice needs a value in OriginatingInvoiceNumber. It is null
    // in the full invoice, and the bare heads do not have the column, which leaves the full credit
    // note as the one case with the element.
    EXPECT_EQ(TXMLNode(h.InvoiceReferences().Element()).FindChildNode(QStringLiteral("InvoiceNumber")).IsNull(),
              !(c.Credit && c.Full));

    // Everything below reads columns that only the full sets contain.
    if (!c.Full)
        return;
    EXPECT_EQ(first.UnitPrice(), QStringLiteral("250.00"));
    // Stored as -2 in the credit note; the quantity turns its sign like the amounts.
    EXPECT_EQ(first.QuantityInvoiced(), QStringLiteral("2.00"));
    EXPECT_EQ(first.VatInfo().Items(0).VatAmount(), QStringLiteral("112.50"));
    // 24.975 rounds up to 24.98, and the credit note's -24.975 gives the same text once its sign
    // is turned.
    EXPECT_EQ(second.VatInfo().Items(0).VatAmount(), QStringLiteral("24.98"));
    EXPECT_EQ(discount.Percent(), QStringLiteral("10.00"));
    EXPECT_EQ(discount.Amount(), QStringLiteral("50.00"));
    // The line's Vg_Id, 310, is written as a product id with this fixed code.
    EXPECT_EQ(RefCodes(first.AdditionalProductId()), QStringList{QStringLiteral("VAREGRUPPE=310")});
    // Taken from the "e2b" object in Ol_Data, in the order of the text. The number 4 comes out as
    // text, and the key "annet" outside that object adds nothing.
    EXPECT_EQ(RefCodes(first.Ref()), (QStringList{QStringLiteral("Prosjekt=Nord"), QStringLiteral("Linje=4")}));
    EXPECT_EQ(second.Ref().Count(), 0);
    EXPECT_EQ(h.InvoiceDate(), QStringLiteral("2026-03-02"));
    // The supplier's number is stored as "987 654 321" and loses its spaces, as does the VAT id
    // below. The buyer's number further down keeps them, so the two sides follow different rules.
    EXPECT_EQ(h.Supplier().OrgNumber(), QStringLiteral("987654321"));
    EXPECT_EQ(h.Supplier().VatId(), QStringLiteral("NO987654321MVA"));
    EXPECT_EQ(h.Supplier().PartyId().schemeId(), QStringLiteral("NO:ORGNR"));
    EXPECT_EQ(h.Supplier().AccountInformation().SwiftNumber(), QStringLiteral("DNBANOKK"));
    EXPECT_EQ(h.Buyer().OrgNumber(), QStringLiteral("123 456 785"));
    // Stored as "Kari O'Hara": the value rule drops apostrophes from string columns.
    EXPECT_EQ(h.Buyer().ContactPerson().Items(0).Name(), QStringLiteral("Kari OHara"));
    // The rows of the Refs set come first, then the buyer's order number under the code DeresRef,
    // then the buyer references of the head. BuyerCustomerReference2 holds blanks only and leaves
    // no entry.
    EXPECT_EQ(RefCodes(h.Buyer().Ref()),
              (QStringList{QStringLiteral("Avdeling=Innkjøp"), QStringLiteral("Ressursnr=R-55"), QStringLiteral("DeresRef=PO-2026-17"),
                           QStringLiteral("BuyerInvoiceReference=INV-REF 7"), QStringLiteral("BuyerCustomerReference1=Prosjekt Nord")}));
    // Markup characters in the memo must survive escaping on writing and unescaping on reading.
    EXPECT_EQ(h.FreeText().Items(0), QStringLiteral("Leveres bakdør <port 2> & ring først"));
    EXPECT_EQ(h.InvoiceReferences().DeliveryDate(), QStringLiteral("2026-02-27"));
    EXPECT_EQ(h.Payment().ZodNumber(), QStringLiteral("000100045000100017"));
    EXPECT_EQ(h.Invoicee().PartyId().NodeValue(), QStringLiteral("10002"));
    if (c.Credit) {
        EXPECT_EQ(h.InvoiceReferences().InvoiceNumber(), QStringLiteral("100045"));
    }
    const TXMLMessageHeaderType mh = root.MessageHeader().Items(0);
    // The message header's document code is 380 for the full credit note too, although its
    // InvoiceType is 381.
    EXPECT_EQ(mh.DocumentType().DocumentCode(), QStringLiteral("380"));
    // The test sets no qualifier on the document, so this value comes from the head's
    // OriginatorAddressQualifier column.
    EXPECT_EQ(mh.MessageOriginator().AddressQualifier(), QStringLiteral("ORGNR"));
    // An empty sub-address in the head leaves no element behind.
    EXPECT_TRUE(TXMLNode(mh.MessageOriginator().Element()).FindChildNode(QStringLiteral("SubAddress")).IsNull());
    EXPECT_EQ(root.InterchangeHeader().Items(0).InterchangeTime(), QStringLiteral("2026-03-02T14:05:09"));
    EXPECT_EQ(root.InterchangeHeader().Items(0).Recipient().Address().NodeValue(), QStringLiteral("123456785"));
    // The interchange header, written first, stands before the message header and the invoice.
    EXPECT_LT(xml.indexOf(QStringLiteral("<InterchangeHeader")), xml.indexOf(QStringLiteral("<MessageHeader")));
    // The space after "<Invoice" keeps the search from stopping at longer element names such as
    // InvoiceHeader.
    EXPECT_LT(xml.indexOf(QStringLiteral("<MessageHeader")), xml.indexOf(QStringLiteral("<Invoice ")));
}

// Both kinds of document with both extents of data. The lambda names each run after its case, so a
// failure shows which combination broke.
INSTANTIATE_TEST_SUITE_P(Cases, BuilderRoundTrip,
                         ::testing::Values(RoundTripCase{"InvoiceFull", false, true}, RoundTripCase{"InvoiceBare", false, false},
                                           RoundTripCase{"CreditFull", true, true}, RoundTripCase{"CreditBare", true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Drives the type from the net amount and the status from the status column and test flag. Zero
// still counts as an invoice, while -0.01 is already a credit note. The test flag wins over a
// status in the head: "1" with the flag set is written as 53.
TEST(Builder, InvoiceTypeAndStatusFollowTheNetAmountAndTestFlag)
{
    struct Case {
        const char* Net;
        bool TestOnly;
        const char* Status;
        const char* Type;
        const char* Codetext;
        const char* ExpectedStatus;
    } cases[] = {
        {"0", false, "", "380", "Faktura", "9"},
        {"-0.01", false, "", "381", "Kreditnota", "9"},
        {"10", false, "1", "380", "Faktura", "1"},
        {"10", true, "1", "380", "Faktura", "53"},
    };
    for (const Case& c : cases) {
        // Starts from the bare sets and replaces head and totals before Attach, so the document
        // never holds a pointer to a replaced dataset.
        TInvoiceSets s = InvoiceSets(false, false);
        // NumberOfLines is 0 although the line set has two rows; Generate takes the column as
        // given and does not compare it with the rows.
        s.Head = MemorySet(QStringLiteral("qHead"), {{{"NumberOfLines", TFieldType::ftInteger, 0},
                                                      {"InvoiceStatus", TFieldType::ftString, QString::fromLatin1(c.Status)},
                                                      {"BuyerInvoiceReference", TFieldType::ftString, QString()},
                                                      {"BuyerCustomerReference1", TFieldType::ftString, QString()},
                                                      {"BuyerCustomerReference2", TFieldType::ftString, QString()}}});
        s.Totals = MemorySet(QStringLiteral("qTotals"), {{{"NetAmount", TFieldType::ftBCD, QString::fromLatin1(c.Net)}}});
        Te2bDocument e2b;
        Attach(e2b, s);
        e2b.SetTestOnly(c.TestOnly);
        e2b.Generate();
        TXMLDocument doc;
        doc.LoadFromXML(e2b.XML().toUtf8());
        const TXMLInvoiceHeaderType h = TXMLInterchangeType(doc.DocumentElement().Element()).Invoice().Items(0).InvoiceHeader();
        // The net amount is printed on failure to tell which case of the loop it was.
        EXPECT_EQ(h.InvoiceType().NodeValue(), QLatin1String(c.Type)) << c.Net;
        EXPECT_EQ(h.InvoiceType().codetext(), QLatin1String(c.Codetext)) << c.Net;
        EXPECT_EQ(h.InvoiceStatus().NodeValue(), QLatin1String(c.ExpectedStatus)) << c.Net << c.TestOnly;
    }
}

// Shows what Generate does with the cursors: it walks the head to its end and leaves it there, so
// a second run needs a rewind by the caller.
TEST(Builder, EveryRowOfTheHeadIsAnInvoiceAndARerunAppends)
{
    TInvoiceSets s = InvoiceSets(false, false);
    // The second row sets NumberOfLines alone. The reference columns are declared by the first
    // row, so they exist for the second one as well, without a value.
    s.Head = MemorySet(QStringLiteral("qHead"), {
        {{"NumberOfLines", TFieldType::ftInteger, 2}, {"BuyerInvoiceReference", TFieldType::ftString, QString()},
         {"BuyerCustomerReference1", TFieldType::ftString, QString()}, {"BuyerCustomerReference2", TFieldType::ftString, QString()}},
        {{"NumberOfLines", TFieldType::ftInteger, 2}},
    });
    Te2bDocument e2b;
    Attach(e2b, s);
    e2b.Generate();
    TXMLDocument doc;
    doc.LoadFromXML(e2b.XML().toUtf8());
    const TXMLInvoiceTypeList invoices = TXMLInterchangeType(doc.DocumentElement().Element()).Invoice();
    ASSERT_EQ(invoices.Count(), 2);
    EXPECT_EQ(invoices.Items(1).MessageNumber(), QStringLiteral("2"));
    // The line set is read from its start for each head row, so the second invoice has both lines
    // again.
    EXPECT_EQ(invoices.Items(1).InvoiceDetails().Count(), 2);
    EXPECT_EQ(invoices.Items(0).InvoiceSummary().VatTotalsInfo().Count(), 1);
    // The VAT set is not rewound between head rows: the first invoice uses up its single row and
    // the second finds none.
    EXPECT_EQ(invoices.Items(1).InvoiceSummary().VatTotalsInfo().Count(), 0);
    EXPECT_TRUE(s.Head->Eof());

    // Both sets stand at their end after the first run. Without the rewind the head would give no
    // more invoices and the VAT set no rows.
    s.Head->First();
    s.VatTotals->First();
    e2b.Generate();
    TXMLDocument again;
    again.LoadFromXML(e2b.XML().toUtf8());
    const TXMLInvoiceTypeList all = TXMLInterchangeType(again.DocumentElement().Element()).Invoice();
    // Two invoices from the first run and two from the second, in the same document.
    ASSERT_EQ(all.Count(), 4);
    // Message numbers start again at 1 in each run, so they are not unique within a document that
    // was generated twice.
    EXPECT_EQ(all.Items(2).MessageNumber(), QStringLiteral("1"));
    // The two namespace declarations and the schema location; the second run must not add to them.
    EXPECT_EQ(again.DocumentElement().Attributes().size(), 3);
}

// Breaks one thing per case in otherwise complete bare sets and compares the whole message, since
// its wording and the dataset name in it are part of what is checked.
TEST(Builder, MissingDatasetsAndColumnsStopWithTheirMessage)
{
    // Break gets both the document and the sets, because some cases clear a pointer and others put
    // in a dataset that lacks a column.
    struct Case {
        const char* What;
        std::function<void(Te2bDocument&, TInvoiceSets&)> Break;
        const char* Message;
    };
    const Case cases[] = {
        {"head", [](Te2bDocument& e, TInvoiceSets&) { e.SetDatasetInvoice(nullptr); },
         "Du må sette DatasetInvoice property før du kaller Generate"},
        {"lines", [](Te2bDocument& e, TInvoiceSets&) { e.SetDatasetInvoiceDetails(nullptr); },
         "Du må sette DatasetInvoiceDetails property før du kaller Generate"},
        {"totals", [](Te2bDocument& e, TInvoiceSets&) { e.SetDatasetInvoiceTotals(nullptr); },
         "Du må sette DatasetInvoiceTotals property før du kaller Generate"},
        {"vat", [](Te2bDocument& e, TInvoiceSets&) { e.SetDatasetInvoiceVatTotals(nullptr); },
         "Du må sette DatasetInvoiceVatTotals før du kaller Generate"},
        {"net amount",
         [](Te2bDocument& e, TInvoiceSets& s) {
             // The assignment destroys the dataset the document still points to, so the setter on
             // the next line has to follow before Generate. The same pair of steps recurs in the
             // cases below.
             s.Totals = MemorySet(QStringLiteral("qTotals"), {{{"GrossAmount", TFieldType::ftBCD, QStringLiteral("1")}}});
             e.SetDatasetInvoiceTotals(s.Totals.get());
         },
         "Feltet 'NetAmount' finnes ikke i qTotals"},
        {"buyer reference",
         [](Te2bDocument& e, TInvoiceSets& s) {
             // NumberOfLines is valid here, so that the missing reference column is the first
             // thing to fail.
             s.Head = MemorySet(QStringLiteral("qHead"), {{{"NumberOfLines", TFieldType::ftInteger, 1}}});
             e.SetDatasetInvoice(s.Head.get());
         },
         "Feltet 'BuyerInvoiceReference' finnes ikke i qHead"},
        {"line amount",
         [](Te2bDocument& e, TInvoiceSets& s) {
             s.Lines = MemorySet(QStringLiteral("qLines"), {{{"LineItemPreDiscountAmount", TFieldType::ftBCD, QStringLiteral("1")}}});
             e.SetDatasetInvoiceDetails(s.Lines.get());
         },
         "Feltet 'LineItemAmount' finnes ikke i qLines"},
        {"number of lines",
         [](Te2bDocument& e, TInvoiceSets& s) {
             // This head lacks the reference columns as well, yet the expected message is about
             // the number: NumberOfLines is converted before the buyer references are read.
             s.Head = MemorySet(QStringLiteral("qHead"), {{{"NumberOfLines", TFieldType::ftString, QStringLiteral("to")}}});
             e.SetDatasetInvoice(s.Head.get());
         },
         "«to» i NumberOfLines er ikke et heltall."},
    };
    for (const Case& c : cases) {
        // New sets for every case, since Break alters them.
        TInvoiceSets s = InvoiceSets(false, false);
        Te2bDocument e2b;
        Attach(e2b, s);
        c.Break(e2b, s);
        try {
            e2b.Generate();
            // Reached only when Generate did not throw. ADD_FAILURE records that and lets the
            // remaining cases run.
            ADD_FAILURE() << c.What << ": no error";
        } catch (const Exception& e) {
            // The expected messages contain letters outside ASCII, so they are decoded as UTF-8
            // and not as Latin-1.
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message)) << c.What;
        }
        // The root and its attributes are there whatever failed.
        EXPECT_TRUE(e2b.XML().startsWith(QStringLiteral("<Interchange xmlns=\"http://www.e2b.no/XMLSchema\""))) << c.What;
    }
}

TEST(Builder, AddressPropertiesReadBackAndMakeOneInterchangeHeader)
{
    Te2bDocument e2b;
    // Before any address is set or anything is generated, the document has no text at all.
    EXPECT_EQ(e2b.XML(), QString());
    // One second earlier than kNow, which Attach installs further down. The expected
    // InterchangeTime is 14:05:08, so the header takes its time when the first address property is
    // set and not during Generate.
    e2b.SetClock([] { return QDateTime(QDate(2026, 3, 2), QTime(14, 5, 8)); });
    e2b.SetOriginatorAddress(QStringLiteral("987654321"));
    e2b.SetOriginatorAddressQualifier(QStringLiteral("ORGNR"));
    // A sub-address without an address: the recipient then holds a SubAddress element only.
    e2b.SetReceipientSubAddress(QStringLiteral("AP"));
    EXPECT_EQ(e2b.OriginatorAddress(), QStringLiteral("987654321"));
    EXPECT_EQ(e2b.ReceipientSubAddress(), QStringLiteral("AP"));
    const TInvoiceSets s = InvoiceSets(false, false);
    Attach(e2b, s);
    e2b.Generate();
    const QString xml = e2b.XML();
    // Three setters and a Generate share one header instead of adding one each.
    EXPECT_EQ(xml.count(QStringLiteral("<InterchangeHeader")), 1);
    EXPECT_TRUE(xml.contains(QStringLiteral(
        "<InterchangeHeader xmlns=\"\"><InterchangeTime>2026-03-02T14:05:08</InterchangeTime><Originator><Address>987654321</Address>"
        "<AddressQualifier>ORGNR</AddressQualifier></Originator><Recipient><SubAddress>AP</SubAddress></Recipient></InterchangeHeader><Invoice")))
        << qPrintable(xml);
}

// Pins the value rule by column type. Strings are trimmed, lose apostrophes and get plain line
// feeds, while memos pass unchanged. Float and BCD values are multiplied by the sign and written
// with two decimals, so -100.5 with -1 gives 100.50 and 1234567.125 gives 1234567.13. Integers
// ignore the sign: 42 with -1 stays 42. Date and time columns give the date alone, and a null
// gives empty text.
TEST(BuilderRules, ColumnValuesBecomeTextByTheirType)
{
    using T = TFieldType;
    struct Case {
        T Type;
        QVariant Value;
        int Sign;
        const char* Expected;
    };
    const Case cases[] = {
        {T::ftString, QStringLiteral("  O'Brien\r\nAS  "), 1, "OBrien\nAS"},
        {T::ftMemo, QStringLiteral(" O'Brien\r\nAS "), -1, "O'Brien\r\nAS"},
        {T::ftInteger, 42, -1, "42"},
        {T::ftSmallint, 7, -1, "7"},
        {T::ftFloat, 1234.5, 1, "1234.50"},
        {T::ftFloat, -0.5, 1, "-0.50"},
        {T::ftFloat, -100.5, -1, "100.50"},
        {T::ftBCD, QStringLiteral("1234567.125"), 1, "1234567.13"},
        {T::ftBCD, QStringLiteral("-100.5"), -1, "100.50"},
        {T::ftBCD, QStringLiteral("25"), 1, "25.00"},
        {T::ftBCD, QVariant(), -1, ""},
        {T::ftDate, QDate(2026, 1, 31), 1, "2026-01-31"},
        {T::ftDateTime, QDateTime(QDate(2026, 12, 24), QTime(23, 59, 59)), 1, "2026-12-24"},
        {T::ftDateTime, QVariant(), 1, ""},
        {T::ftBoolean, true, -1, "true"},
    };
    for (const Case& c : cases) {
        // One row with one column V of the type under test, so each case goes through a real
        // dataset field.
        const auto ds = MemorySet(QStringLiteral("qValue"), {{{"V", c.Type, c.Value}}});
        EXPECT_EQ(E2bValueText(ds.get(), QStringLiteral("V"), c.Sign), QString::fromUtf8(c.Expected))
            << int(c.Type) << " " << c.Value.toString().toStdString();
    }
    const auto ds = MemorySet(QStringLiteral("qValue"), {{{"V", T::ftString, QStringLiteral("x")}}});
    // A missing column is not an error at this level, it gives empty text. The errors for required
    // columns, tested above, are raised by Generate.
    EXPECT_EQ(E2bValueText(ds.get(), QStringLiteral("Missing")), QString());
    // A null dataset is reported in the returned text, not by an exception.
    EXPECT_EQ(E2bValueText(nullptr, QStringLiteral("V")), QStringLiteral("ERROR: Dataset not assigned"));
    // An amount beyond what can be formatted exactly is written as an error text, not as a wrong number.
    const auto huge = MemorySet(QStringLiteral("qValue"), {{{"V", T::ftBCD, QStringLiteral("12345678901234567890")}}});
    EXPECT_TRUE(E2bValueText(huge.get(), QStringLiteral("V")).startsWith(QStringLiteral("ERROR: "))) << qPrintable(E2bValueText(huge.get(), QStringLiteral("V")));
    EXPECT_EQ(E2bTimestamp(QDateTime(QDate(2025, 7, 3), QTime(14, 5, 9))), QStringLiteral("2025-07-03T14:05:09"));
}

// A separator is added only when the folder does not already end in a slash or backslash, and the
// invoice number is trimmed: "/srv/ostrel" and " 100045 " give "/srv/ostrel/100045.pdf".
TEST(BuilderRules, FileNamesJoinFolderAndTrimmedInvoiceNumber)
{
    struct Case {
        const char* Folder;
        const char* Expected;
    } cases[] = {
        {"/srv/ostrel", "/srv/ostrel/100045.pdf"},
        {"/srv/ostrel/", "/srv/ostrel/100045.pdf"},
        {"C:\\Ostrel\\", "C:\\Ostrel\\100045.pdf"},
        {"", "100045.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(E2bFileName(QString::fromLatin1(c.Folder), QStringLiteral(" 100045 "), QStringLiteral(".pdf")),
                  QString::fromLatin1(c.Expected));
    // The number is stored with trailing blanks, which must not reach the file name.
    const auto head = MemorySet(QStringLiteral("qHead"), {{{"InvoiceNumber", TFieldType::ftString, QStringLiteral("100045  ")}}});
    Te2bDocument e2b;
    e2b.SetDatasetInvoice(head.get());
    e2b.SetXmlDirectory(QStringLiteral("/srv/e2b"));
    e2b.SetZipDirectory(QStringLiteral("/srv/zip/"));
    EXPECT_EQ(e2b.XmlFilename(), QStringLiteral("/srv/e2b/100045.xml"));
    EXPECT_EQ(e2b.ZipFilename(), QStringLiteral("/srv/zip/100045.zip"));
    // No directory was set for this kind of file, so the name stands without a folder.
    EXPECT_EQ(e2b.PdfFilename(), QStringLiteral("100045.pdf"));
    const auto bare = MemorySet(QStringLiteral("qBare"), {{{"Or_Id", TFieldType::ftInteger, 1}}});
    e2b.SetDatasetInvoice(bare.get());
    // The head has no InvoiceNumber column, and the name cannot be formed without one.
    EXPECT_THROW(e2b.XmlFilename(), Exception);
}

TEST(BuilderRules, LineReferencesComeFromTheE2bObjectInTextOrder)
{
    using Refs = QList<QPair<QString, QString>>;
    struct Case {
        const char* Json;
        Refs Expected;
    };
    // Zeta before Alfa shows that text order is kept; a QJsonObject would sort the keys. Numbers,
    // booleans and null become their JSON text, and escapes in strings are resolved. A nested
    // object ends the reading, so A is kept while C after it is not. A missing "e2b" key, a value
    // that is no object, an array at the top and a text that breaks off all give an empty list,
    // without an exception.
    const Case cases[] = {
        {R"({"e2b": {"Zeta": "1", "Alfa": "to"}})", {{"Zeta", "1"}, {"Alfa", "to"}}},
        {R"({"e2b": {"Antall": 4, "Ok": true, "Tom": null, "Tekst": "a\"b"}})",
         {{"Antall", "4"}, {"Ok", "true"}, {"Tom", "null"}, {"Tekst", "a\"b"}}},
        {R"({"e2b": {"A": "1", "B": {"x": 1}, "C": "3"}})", {{"A", "1"}}},
        {R"({"annet": {"A": "1"}})", {}},
        {R"({"e2b": "A"})", {}},
        {R"([1, 2])", {}},
        {R"({"e2b": {"A": )", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(E2bLineRefs(QString::fromUtf8(c.Json)), c.Expected) << c.Json;
}

} // namespace
