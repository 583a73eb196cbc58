// The print-job rules as tables of cases: where the callers' conditions and sort orders go,
// the batch file names, the payment references, the placeholders, and what one document is
// rendered to.
#include "ostrel/documents/printjobrules.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace ostrel::documents;

namespace {

const QString kSql = QStringLiteral("select *\nfrom Ordre\nwhere true\n/* custom */\norder by Or_ID");

TEST(PrintJobRules, ConditionsGetAndInFrontUnlessTheyBeginWithIt)
{
    struct Case {
        QString value;
        std::optional<QString> stored;
    } cases[] = {
        {QStringLiteral("or_id = 5"), QStringLiteral("AND or_id = 5")},
        {QStringLiteral("and or_id = 5"), QStringLiteral("and or_id = 5")},
        {QStringLiteral("  AND or_id = 5"), QStringLiteral("  AND or_id = 5")},
        {QStringLiteral("   "), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoredCondition(c.value), c.stored) << c.value.toStdString();
}

TEST(PrintJobRules, ConditionReplacesTheLastMarkerLineOrElseTheLastLine)
{
    EXPECT_EQ(PlaceCondition(kSql, QStringLiteral("AND or_id = :Id")),
              QStringLiteral("select *\nfrom Ordre\nwhere true\n/* CUSTOM */AND or_id = :Id\norder by Or_ID"));
    // A second condition takes the place of the first.
    EXPECT_EQ(PlaceCondition(PlaceCondition(kSql, QStringLiteral("AND a")), QStringLiteral("AND b")),
              QStringLiteral("select *\nfrom Ordre\nwhere true\n/* CUSTOM */AND b\norder by Or_ID"));
    EXPECT_EQ(PlaceCondition(QStringLiteral("select 1\nwhere false"), QStringLiteral("AND x")),
              QStringLiteral("select 1\n/* CUSTOM */AND x"));
}

TEST(PrintJobRules, OrderByReplacesItsLinesOrIsAppended)
{
    EXPECT_EQ(PlaceOrderBy(kSql, QStringLiteral("ORDER BY Or_Fakturanummer")),
              QStringLiteral("select *\nfrom Ordre\nwhere true\n/* custom */\nORDER BY Or_Fakturanummer"));
    EXPECT_EQ(PlaceOrderBy(QStringLiteral("select 1\n/* CUSTOM */"), QStringLiteral("ORDER BY 1")),
              QStringLiteral("select 1\n/* CUSTOM */\nORDER BY 1"));
    EXPECT_EQ(PlaceOrderBy(kSql, QString()), kSql);
}

TEST(PrintJobRules, BatchFilesAreNamedByUserAndTime)
{
    const TBatchFileNames names =
        BatchFileNames(QStringLiteral("/app/PrintJob/"), QStringLiteral("kari"), QDateTime(QDate(2027, 3, 4), QTime(7, 5, 9)));
    EXPECT_EQ(names.Batch, QStringLiteral("/app/PrintJob/kari040327070509.txt"));
    EXPECT_EQ(names.Return, QStringLiteral("/app/PrintJob/kari040327070509_retur.txt"));
}

TEST(PrintJobRules, PaymentReferences)
{
    EXPECT_EQ(OcrFieldNames(QStringLiteral("Or_Fakturanummer:faktura, Or_Ku_ID  Or_X")),
              QStringList({QStringLiteral("Or_Fakturanummer"), QStringLiteral("Or_Ku_ID"), QStringLiteral("Or_X")}));
    // Seven digits to a length of 10: two zeros, the digits and the MOD10 digit.
    EXPECT_EQ(BuildZod(QStringLiteral("1234567"), 10), QStringLiteral("0012345674"));
    EXPECT_EQ(BuildZod(QStringLiteral("123456789012"), 10), QStringLiteral("1234567890128"));
    // 0001 00100004 00011029 and its MOD11 digit; an internet customer carries 49000.
    EXPECT_EQ(ZodVismaGlobal(100004, 1, 11029), QStringLiteral("000100100004000110296"));
    EXPECT_EQ(ZodVismaGlobal(100004, 2, 11029).left(20), QStringLiteral("00010010000400049000"));

    struct Case {
        TCurrency amount;
        bool font;
        QString digit;
    } cases[] = {
        {TCurrency::Parse(QStringLiteral("12.50")), true, QStringLiteral("0")},     // digits 1250
        {TCurrency::Parse(QStringLiteral("1234.56")), true, QStringLiteral("6")},   // 123456, separator skipped
        {TCurrency::Parse(QStringLiteral("0")), true, QStringLiteral("0")},
        {TCurrency::Parse(QStringLiteral("-5")), true, QStringLiteral("0")},
        {TCurrency::Parse(QStringLiteral("12.50")), false, QStringLiteral(" ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BelopModulus10(c.amount, c.font), c.digit) << c.amount.ToPlainString().toStdString();
}

TEST(PrintJobRules, PlaceholdersStopAtTheFirstUnknownField)
{
    const QHash<QString, QString> fields = {{QStringLiteral("Or_Fakturanummer"), QStringLiteral("100004")},
                                            {QStringLiteral("Kunde_Ku_Navn"), QStringLiteral("Butikk Bergen AS")}};
    const auto lookup = [&](const QString& name) -> std::optional<QString> {
        return fields.contains(name) ? std::optional(fields[name]) : std::nullopt;
    };
    struct Case {
        QString text, result;
    } cases[] = {
        {QStringLiteral("Faktura [Or_Fakturanummer] til [Kunde_Ku_Navn] ([Or_Fakturanummer])"),
         QStringLiteral("Faktura 100004 til Butikk Bergen AS (100004)")},
        {QStringLiteral("[Ukjent] faktura [Or_Fakturanummer]"), QStringLiteral("[Ukjent] faktura [Or_Fakturanummer]")},
        {QStringLiteral("Ingen felt"), QStringLiteral("Ingen felt")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceFieldPlaceholders(c.text, lookup), c.result) << c.text.toStdString();
}

// The rules of what one document is rendered to, as a table of cases.
TEST(PrintJobRules, DocumentPlans)
{
    using F = TOstrelInvoiceExportFormats;
    using J = TPrintJobType;
    const auto invoiceTo = [](int formats) {
        TDocumentFacts f;
        f.Job = J::pjtEksternfaktura;
        f.InvoiceAddress = QStringLiteral("faktura@kunde.no");
        f.InvoiceFormats = formats;
        f.HasProfile = f.ProfileEpost = true;
        return f;
    };
    struct Case {
        const char* name;
        TDocumentFacts facts;
        bool mail, edi, paper, preview;
        QList<TDocumentPlan::TRender> renders;
        QString recipient;
    };
    QList<Case> cases;
    cases.append({"invoice, PDF format, address: mailed with the PDF", invoiceTo(1), true, false, false, false,
                  {{F::efPDF, true}}, QStringLiteral("faktura@kunde.no")});
    {
        TDocumentFacts f = invoiceTo(1);
        f.ProfilePrint = true;
        cases.append({"the profile prints too", f, true, false, true, false, {{F::efPDF, true}}, QStringLiteral("faktura@kunde.no")});
    }
    cases.append({"invoice, no formats: the PDF is made, not attached, no mail, printed", invoiceTo(0), false, false, true, false,
                  {{F::efPDF, false}}, QStringLiteral("faktura@kunde.no")});
    cases.append({"invoice, PDF and CSV", invoiceTo(5), true, false, false, false, {{F::efPDF, true}, {F::efCSV, true}},
                  QStringLiteral("faktura@kunde.no")});
    cases.append({"invoice, e-invoice bit: EDI wanted, no paper", invoiceTo(8), false, true, false, false, {{F::efPDF, false}},
                  QStringLiteral("faktura@kunde.no")});
    {
        TDocumentFacts f = invoiceTo(1);
        f.DefaultPreview = true;
        cases.append({"preview: nothing rendered or mailed", f, false, false, true, true, {}, QStringLiteral("faktura@kunde.no")});
    }
    {
        TDocumentFacts f = invoiceTo(0);
        f.InvoiceAddress.clear();
        f.CustomerAddress = QStringLiteral("post@kunde.no");
        cases.append({"invoice without invoice address goes to the customer's", f, false, false, true, false, {{F::efPDF, false}},
                      QStringLiteral("post@kunde.no")});
    }
    {
        TDocumentFacts f;
        f.Job = J::pjtPakkseddel;
        f.PackingSlipAddress = QStringLiteral("lager@kunde.no");
        f.OrderPackingSlipAddress = QStringLiteral("mottak@kunde.no");
        cases.append({"packing slip with the order's address: mailed to both", f, true, false, false, false, {{F::efPDF, true}},
                      QStringLiteral("lager@kunde.no;mottak@kunde.no")});
    }
    {
        TDocumentFacts f;
        f.Job = J::pjtPlukkliste;
        f.OrderPackingSlipAddress = QStringLiteral("mottak@kunde.no");
        cases.append({"the order's packing-slip address makes mail wanted for every job", f, true, false, false, false,
                      {{F::efPDF, true}}, QString()});
    }
    {
        TDocumentFacts f;
        f.Job = J::pjtPlukkliste;
        cases.append({"picking list without mail or EDI: no files, printed", f, false, false, true, false, {}, QString()});
    }
    {
        TDocumentFacts f;
        f.Job = J::pjtOrdrebekreftelse;
        f.ConfirmationAddress = QStringLiteral("ordre@kunde.no");
        f.ConfirmationFormats = 1;
        f.HasEdiServer = true;
        cases.append({"a customer EDI server: no paper", f, false, true, false, false, {{F::efPDF, true}}, QStringLiteral("ordre@kunde.no")});
    }
    {
        TDocumentFacts f;
        f.Job = J::pjtPakkseddel;
        f.RenderToFileOnly = true;
        f.ExportFormats = {F::efPDF, F::efe2b};
        f.PackingSlipAddress = QStringLiteral("lager@kunde.no");
        cases.append({"files only: the formats asked, no recipient, no paper", f, false, false, false, false, {{F::efPDF, true}},
                      QString()});
    }
    {
        TDocumentFacts f;
        f.Job = J::pjtOrdrebekreftelse;
        f.HasManualSettings = true;
        f.ManualRecipient = QStringLiteral("hand@valgt.no");
        f.HasEdiServer = true;
        cases.append({"a manual recipient: mailed there, EDI off", f, true, false, false, false, {{F::efPDF, true}},
                      QStringLiteral("hand@valgt.no")});
    }
    for (const Case& c : cases) {
        const TDocumentPlan p = PlanDocument(c.facts);
        EXPECT_EQ(p.MailWanted, c.mail) << c.name;
        EXPECT_EQ(p.EdiWanted, c.edi) << c.name;
        EXPECT_EQ(p.Paper, c.paper) << c.name;
        EXPECT_EQ(p.Preview, c.preview) << c.name;
        EXPECT_EQ(p.Recipient, c.recipient) << c.name;
        ASSERT_EQ(p.Renders.size(), c.renders.size()) << c.name;
        for (int i = 0; i < c.renders.size(); ++i) {
            EXPECT_EQ(p.Renders[i].Format, c.renders[i].Format) << c.name;
            EXPECT_EQ(p.Renders[i].Attach, c.renders[i].Attach) << c.name;
        }
    }
}

} // namespace

TEST(PrintJobRules, E2bFileBytes)
{
    const struct {
        QString Xml;
        QByteArray File;
    } cases[] = {
        {QStringLiteral("<a/>"), QByteArray("\xEF\xBB\xBF<a/>\r\n")},
        {QStringLiteral("<a>\n<b/>\r\n</a>\n"), QByteArray("\xEF\xBB\xBF<a>\r\n<b/>\r\n</a>\r\n")},
        {QStringLiteral("<I><Invoice xmlns=\"\" n=\"1\">Æ</Invoice></I>"),
         QByteArray("\xEF\xBB\xBF<I><Invoice n=\"1\">\xC3\x86</Invoice></I>\r\n")},
        {QStringLiteral("<Invoice xmlns=\"urn:x\"/>"), QByteArray("\xEF\xBB\xBF<Invoice xmlns=\"urn:x\"/>\r\n")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(E2bFileBytes(c.Xml), c.File) << c.Xml.toStdString();
}
