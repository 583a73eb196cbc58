// The print-job rules as tables of cases: where the callers' conditions and sort orders go,
// the batch file names, the payment references, the placeholders, what one document is
// rendered to, the names of rendered and e2b files, and the copies, bin and recipients.
#include "ostrel/documents/printjobrules.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace ostrel::documents;

namespace {

// Checks the rules behind a print job on plain values: a test hands text, numbers or facts to a
// rule function and compares the answer with one written out in full. Where cases stand in a
// table, one loop runs them and adds the case's name or input to the message, so a failure tells
// which row broke. Two of the tests fill a TDocumentFacts and read the plan PlanDocument makes of
// it, one for mail, paper and rendered files, the other for e2b files and uploads. The query below
// is the only data shared between tests, and it has both a marker line and a final order by.
const QString kSql = QStringLiteral("select *\nfrom Ordre\nwhere true\n/* custom */\norder by Or_ID");

TEST(PrintJobRules, ConditionsGetAndInFrontUnlessTheyBeginWithIt)
{
    struct Case {
        QString value;
        // Holds no value for blank input, so that a caller can tell "no condition" from a
        // condition. A lone "AND" put into a query would make it invalid SQL.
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

// The marker is found in lower or upper case and its whole line is rewritten, with the marker in
// capitals and the condition straight after it. Since the marker survives, the same query can take
// a new condition again and again.
TEST(PrintJobRules, ConditionReplacesTheLastMarkerLineOrElseTheLastLine)
{
    EXPECT_EQ(PlaceCondition(kSql, QStringLiteral("AND or_id = :Id")),
              QStringLiteral("select *\nfrom Ordre\nwhere true\n/* CUSTOM */AND or_id = :Id\norder by Or_ID"));
    // A second condition takes the place of the first.
    EXPECT_EQ(PlaceCondition(PlaceCondition(kSql, QStringLiteral("AND a")), QStringLiteral("AND b")),
              QStringLiteral("select *\nfrom Ordre\nwhere true\n/* CUSTOM */AND b\norder by Or_ID"));
    // Without a marker the last line is given up: "where false" disappears and the marker line
    // stands in its place. A query without a marker must therefore end in a line it can do
    // without.
    EXPECT_EQ(PlaceCondition(QStringLiteral("select 1\nwhere false"), QStringLiteral("AND x")),
              QStringLiteral("select 1\n/* CUSTOM */AND x"));
}

TEST(PrintJobRules, OrderByReplacesItsLinesOrIsAppended)
{
    // The old order by line goes and the new one takes its position, while the marker line above
    // is left as it was, still in lower case.
    EXPECT_EQ(PlaceOrderBy(kSql, QStringLiteral("ORDER BY Or_Fakturanummer")),
              QStringLiteral("select *\nfrom Ordre\nwhere true\n/* custom */\nORDER BY Or_Fakturanummer"));
    // With no order by to replace, the new one goes on a line of its own. Joined to the marker
    // line, it would be lost when the next condition rewrites that line.
    EXPECT_EQ(PlaceOrderBy(QStringLiteral("select 1\n/* CUSTOM */"), QStringLiteral("ORDER BY 1")),
              QStringLiteral("select 1\n/* CUSTOM */\nORDER BY 1"));
    // An empty sort order means "leave the query alone", so the order by already there is kept and
    // not removed.
    EXPECT_EQ(PlaceOrderBy(kSql, QString()), kSql);
}

TEST(PrintJobRules, BatchFilesAreNamedByUserAndTime)
{
    // The stamp is day, month, two-digit year, hour, minute and second, two digits each: 4 March
    // 2027 at 07:05:09 gives 040327070509. The single-digit parts in this time show that zeros are
    // filled in. The return file has the same stem, which ties it to its batch.
    const TBatchFileNames names =
        BatchFileNames(QStringLiteral("/app/PrintJob/"), QStringLiteral("kari"), QDateTime(QDate(2027, 3, 4), QTime(7, 5, 9)));
    EXPECT_EQ(names.Batch, QStringLiteral("/app/PrintJob/kari040327070509.txt"));
    EXPECT_EQ(names.Return, QStringLiteral("/app/PrintJob/kari040327070509_retur.txt"));
}

TEST(PrintJobRules, PaymentReferences)
{
    // What follows a colon is dropped from a name, and commas and spaces both separate names. The
    // double space before Or_X must not yield an empty name.
    EXPECT_EQ(OcrFieldNames(QStringLiteral("Or_Fakturanummer:faktura, Or_Ku_ID  Or_X")),
              QStringList({QStringLiteral("Or_Fakturanummer"), QStringLiteral("Or_Ku_ID"), QStringLiteral("Or_X")}));
    // Seven digits to a length of 10: two zeros, the digits and the MOD10 digit.
    EXPECT_EQ(BuildZod(QStringLiteral("1234567"), 10), QStringLiteral("0012345674"));
    // Twelve digits are already more than the length of 10. Nothing is cut off: the check digit 8
    // is added and the result has 13 characters, so the length is a minimum and not a limit.
    EXPECT_EQ(BuildZod(QStringLiteral("123456789012"), 10), QStringLiteral("1234567890128"));
    // 0001 00100004 00011029 and its MOD11 digit; an internet customer carries 49000.
    EXPECT_EQ(ZodVismaGlobal(100004, 1, 11029), QStringLiteral("000100100004000110296"));
    // The first 20 characters are 4, 8 and 8 digits without the check digit. The last group reads
    // 00049000 here, so the customer number 11029 has no part in the reference.
    EXPECT_EQ(ZodVismaGlobal(100004, 2, 11029).left(20), QStringLiteral("00010010000400049000"));

    struct Case {
        TCurrency amount;
        // When false, the answer is a space whatever the amount, as the last row shows. When true,
        // the digit is a MOD10 over the amount with two decimals: 1250 sums to 0+5+4+1 = 10 and
        // gives 0, and 123456 sums to 24 and gives 6. Zero and negative amounts give 0; the digits
        // 500 of the amount -5 would otherwise have given 9.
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
    // An empty optional is how the lookup says that a field is unknown. An empty string would
    // instead be a known field without content.
    const auto lookup = [&](const QString& name) -> std::optional<QString> {
        return fields.contains(name) ? std::optional(fields[name]) : std::nullopt;
    };
    // The second row has the unknown field first, and the invoice number after it stays unreplaced
    // although the lookup knows it. The first row uses one field twice and has both places filled.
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
    // Gives the facts of an external invoice with an address and a profile that allows mail, so
    // that the cases below differ in little but the format bits. Bit 1 asks for PDF, 4 for CSV and
    // 8 for the e-invoice.
    const auto invoiceTo = [](int formats) {
        TDocumentFacts f;
        f.Job = J::pjtEksternfaktura;
        f.InvoiceAddress = QStringLiteral("faktura@kunde.no");
        f.InvoiceFormats = formats;
        f.HasProfile = f.ProfileEpost = true;
        return f;
    };
    // The initialisers below go by position: mail, edi, paper, preview, then the renders and the
    // recipient. Four bools in a row are easily swapped without a compiler error, so keep this
    // order when adding cases.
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
        // Mail normally takes the place of paper, as in the case above. This flag brings the paper
        // back without changing the mail.
        f.ProfilePrint = true;
        cases.append({"the profile prints too", f, true, false, true, false, {{F::efPDF, true}}, QStringLiteral("faktura@kunde.no")});
    }
    // The recipient is filled in even though no mail is wanted, so an address in the plan does not
    // mean that mail goes out. MailWanted decides that.
    cases.append({"invoice, no formats: the PDF is made, not attached, no mail, printed", invoiceTo(0), false, false, true, false,
                  {{F::efPDF, false}}, QStringLiteral("faktura@kunde.no")});
    // Formats 5 is 1 + 4, so two files are rendered, PDF first. The check further down goes by
    // index and therefore depends on this order.
    cases.append({"invoice, PDF and CSV", invoiceTo(5), true, false, false, false, {{F::efPDF, true}, {F::efCSV, true}},
                  QStringLiteral("faktura@kunde.no")});
    // The PDF is still rendered with bit 8 alone, but it is not marked for attaching, since the
    // PDF bit is not set.
    cases.append({"invoice, e-invoice bit: EDI wanted, no paper", invoiceTo(8), false, true, false, false, {{F::efPDF, false}},
                  QStringLiteral("faktura@kunde.no")});
    {
        TDocumentFacts f = invoiceTo(1);
        // Preview overrides the mail that invoiceTo(1) would otherwise give. Paper is true
        // together with Preview, so code reading the plan must look at both before it prints.
        f.DefaultPreview = true;
        cases.append({"preview: nothing rendered or mailed", f, false, false, true, true, {}, QStringLiteral("faktura@kunde.no")});
    }
    {
        TDocumentFacts f = invoiceTo(0);
        // The invoice address has to be empty for the customer's address to be used; it is a
        // fallback and not a second recipient.
        f.InvoiceAddress.clear();
        f.CustomerAddress = QStringLiteral("post@kunde.no");
        cases.append({"invoice without invoice address goes to the customer's", f, false, false, true, false, {{F::efPDF, false}},
                      QStringLiteral("post@kunde.no")});
    }
    {
        TDocumentFacts f;
        f.Job = J::pjtPakkseddel;
        f.PackingSlipAddress = QStringLiteral("lager@kunde.no");
        // The order's own address is added after the customer's with a semicolon, so Recipient can
        // hold several addresses in one text.
        f.OrderPackingSlipAddress = QStringLiteral("mottak@kunde.no");
        cases.append({"packing slip with the order's address: mailed to both", f, true, false, false, false, {{F::efPDF, true}},
                      QStringLiteral("lager@kunde.no;mottak@kunde.no")});
    }
    {
        TDocumentFacts f;
        f.Job = J::pjtPlukkliste;
        // The address makes mail wanted for a picking list too, but it is not used as its
        // recipient. A plan can thus have MailWanted set and Recipient empty.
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
        // The PDF bit makes the render an attachment, yet no mail is wanted, since this case has
        // no profile or manual recipient. The EDI server alone is what keeps the paper away.
        f.HasEdiServer = true;
        cases.append({"a customer EDI server: no paper", f, false, true, false, false, {{F::efPDF, true}}, QStringLiteral("ordre@kunde.no")});
    }
    {
        TDocumentFacts f;
        f.Job = J::pjtPakkseddel;
        f.RenderToFileOnly = true;
        // Two formats are asked for, but the renders hold just the PDF: e2b is not rendered like
        // the others. The packing-slip address is set to show that it is ignored for files only.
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
        // Set to show that a recipient given by hand wins over the EDI server, which would
        // otherwise have made EdiWanted true as in the confirmation case.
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
        // Has to be an ASSERT, because the loop below indexes both lists and would run past the
        // end of a shorter one. It also ends the whole test, so later cases are not checked after
        // a wrong count.
        ASSERT_EQ(p.Renders.size(), c.renders.size()) << c.name;
        for (int i = 0; i < c.renders.size(); ++i) {
            EXPECT_EQ(p.Renders[i].Format, c.renders[i].Format) << c.name;
            EXPECT_EQ(p.Renders[i].Attach, c.renders[i].Attach) << c.name;
        }
    }
}

// Whether a document's invoice gets an e2b file and its files go to the EDI server.
TEST(PrintJobRules, E2bFilesAndEdiUploads)
{
    using J = TPrintJobType;
    // An e2b file needs an invoice job and bit 8 (9 is 8 + 1), and no preview, print or files-only
    // run. An upload follows from an e2b file, or from an EDI server as for the packing slip. The
    // printed and files-only rows do have a server, which shows that those settings stop the
    // upload as well.
    struct Case {
        const char* name;
        J job;
        int invoiceFormats;
        bool hasEdiServer, preview, print, fileOnly;
        bool e2b, upload;
    } cases[] = {
        {"invoice with the e2b bit", J::pjtEksternfaktura, 8, false, false, false, false, true, true},
        {"internal invoice, e2b and PDF", J::pjtInternfaktura, 9, false, false, false, false, true, true},
        {"invoice without the bit", J::pjtPostordrefaktura, 1, false, false, false, false, false, false},
        {"previewed", J::pjtEksternfaktura, 8, false, true, false, false, false, false},
        {"printed", J::pjtEksternfaktura, 8, true, false, true, false, false, false},
        {"files only", J::pjtEksternfaktura, 8, true, false, false, true, false, false},
        {"packing slip to an EDI server", J::pjtPakkseddel, 8, true, false, false, false, false, true},
        {"confirmation without EDI server", J::pjtOrdrebekreftelse, 8, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        TDocumentFacts f;
        f.Job = c.job;
        f.InvoiceFormats = c.invoiceFormats;
        f.HasEdiServer = c.hasEdiServer;
        f.DefaultPreview = c.preview;
        f.DefaultPrint = c.print;
        f.RenderToFileOnly = c.fileOnly;
        const TDocumentPlan p = PlanDocument(f);
        EXPECT_EQ(p.E2bFile, c.e2b) << c.name;
        EXPECT_EQ(p.UploadToEdi, c.upload) << c.name;
    }
}

// The files of a run: the folders, the base name of an order's rendered documents, the file of
// each format beside it and the e2b file with its backup.
TEST(PrintJobRules, FileNamesOfARun)
{
    // An empty setting falls back to the application's folder. The result ends in a separator in
    // all three cases, so a file name can be appended directly, and a closing backslash counts as
    // one and gets no slash after it.
    EXPECT_EQ(OutputFolder(QString(), QStringLiteral("/app")), QStringLiteral("/app/"));
    EXPECT_EQ(OutputFolder(QStringLiteral("/ut/"), QStringLiteral("/app")), QStringLiteral("/ut/"));
    EXPECT_EQ(OutputFolder(QStringLiteral("C:\\ut\\"), QStringLiteral("/app")), QStringLiteral("C:\\ut\\"));
    EXPECT_EQ(RenderFolder(QString(), QStringLiteral("/home/kari/.local/share/Ostrel/InvoiceExport/x/")),
              QStringLiteral("/home/kari/.local/share/Ostrel/InvoiceExport/x/"));
    // A folder from the settings wins over the private one and gets its closing slash.
    EXPECT_EQ(RenderFolder(QStringLiteral("/faktura"), QStringLiteral("/home/kari/x/")), QStringLiteral("/faktura/"));
    // One folder per server, port, database and login; no part reaches into another folder.
    EXPECT_EQ(PrivateInvoiceFolderName(QStringLiteral("/home/kari/data"), QStringLiteral("db1"), 5432, QStringLiteral("butikk"),
                                       QStringLiteral("kari")),
              QStringLiteral("/home/kari/data/InvoiceExport/db1_5432_butikk_kari/"));
    EXPECT_NE(PrivateInvoiceFolderName(QStringLiteral("/d"), QStringLiteral("db1"), 5432, QStringLiteral("butikk"), QStringLiteral("kari")),
              PrivateInvoiceFolderName(QStringLiteral("/d"), QStringLiteral("db1"), 5432, QStringLiteral("lager"), QStringLiteral("kari")));
    // An empty server name becomes "lokal". The slash in "../x" is dropped, leaving the harmless
    // name "..x", and the backslash in the login becomes a hyphen, so neither can start a new path
    // level.
    EXPECT_EQ(PrivateInvoiceFolderName(QStringLiteral("/d"), QString(), 5432, QStringLiteral("../x"), QStringLiteral("a\\b")),
              QStringLiteral("/d/InvoiceExport/lokal_5432_..x_a-b/"));

    using J = TPrintJobType;
    // The columns are prefix, job, invoice number and expected name; the order number is 42
    // throughout. An invoice job without an invoice number falls back to 000042, and a packing
    // slip or offer uses the order number even when 4711 is given. Six digits is a minimum, so
    // 1234567 is kept whole. No prefix and an empty prefix differ: the empty one still leaves its
    // underscore.
    const std::tuple<std::optional<QString>, J, std::optional<int>, const char*> bases[] = {
        {std::nullopt, J::pjtEksternfaktura, 4711, "/f/004711.temp"},
        {std::nullopt, J::pjtEksternfaktura, std::nullopt, "/f/000042.temp"},
        {std::nullopt, J::pjtPakkseddel, 4711, "/f/000042.temp"},
        {std::nullopt, J::pjtTilbud, 4711, "/f/000042.temp"},
        {std::nullopt, J::pjtBestilling, 1234567, "/f/1234567.temp"},
        {QStringLiteral("Kunde"), J::pjtOrdrebekreftelse, 4711, "/f/Kunde_000042.temp"},
        {QString(), J::pjtInternfaktura, 4711, "/f/_004711.temp"},
    };
    for (const auto& [prefix, job, invoiceNo, base] : bases)
        EXPECT_EQ(RenderBaseName(QStringLiteral("/f/"), prefix, job, 42, invoiceNo), QString::fromLatin1(base)) << base;

    using F = TOstrelInvoiceExportFormats;
    // The folder x.y has a dot to show that just the ending .temp is exchanged; cutting at the
    // first dot would give /f/x.pdf. XML also gets "Invoice " in front of the file name, not in
    // front of the path.
    const std::pair<F, const char*> files[] = {
        {F::efPDF, "/f/x.y/004711.pdf"}, {F::efCSV, "/f/x.y/004711.csv"}, {F::efXML, "/f/x.y/Invoice 004711.xml"}};
    for (const auto& [format, file] : files)
        EXPECT_EQ(ExportFileName(QStringLiteral("/f/x.y/004711.temp"), format), QString::fromLatin1(file)) << file;

    // The number goes in without padding, and both files have the same name, so the backup can be
    // matched to what was sent by name alone.
    const TE2bFiles e2b = E2bFiles(QStringLiteral("/app/"), 10042);
    EXPECT_EQ(e2b.Outgoing, QStringLiteral("/app/E2BNets/TilNets/PRODEFAKTB2B_10042_e2b.xml"));
    EXPECT_EQ(e2b.Backup, QStringLiteral("/app/E2BNets/TilNetsBackup/PRODEFAKTB2B_10042_e2b.xml"));
    EXPECT_EQ(e2b.BackupDir, QStringLiteral("/app/E2BNets/TilNetsBackup/"));
}

// The copies and paper bin of a print, and the addresses of a recipient text.
TEST(PrintJobRules, CopiesBinsAndRecipients)
{
    // The columns are the job's copies, the setting's copies and the result. A job count above
    // zero wins, otherwise the setting is used, and 1 is the floor, so that -1 and 0 still print
    // one copy.
    const std::tuple<int, int, int> copies[] = {{0, 0, 1}, {0, 3, 3}, {2, 3, 2}, {-1, 0, 1}, {1, 0, 1}};
    for (const auto& [job, setting, expected] : copies)
        EXPECT_EQ(PrintCopies(job, setting), expected) << job << " " << setting;

    // QPrinter::PaperSource: OnlyOne 0, Lower 1, Manual 3, Cassette 11, FormSource 12.
    const std::pair<const char*, std::optional<int>> bins[] = {
        {"", std::nullopt},     {"First", std::nullopt}, {"Auto", std::nullopt}, {"Skuff 2", std::nullopt},
        {"Upper", 0},           {"Lower", 1},            {"Manual", 3},          {"Cassette", 11},
        {"Last", 12}};
    for (const auto& [bin, source] : bins)
        EXPECT_EQ(PaperSourceOfBin(QString::fromLatin1(bin)), source) << bin;
}

} // namespace

// The file is UTF-8 with a byte order mark, has CRLF line ends and closes with exactly one CRLF,
// whether or not the text had a line end of its own. An existing CRLF is not doubled. An empty
// xmlns attribute is removed together with its space, while one with a value stays.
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
