// The invoicing run as a plain user over effectuated orders of the demo shop: invoice numbers,
// status bit 8, KID and due date from LagFaktura, the finished orders told to the REST API
// service, the summary file, the invoices printed, the test print, copies, a failing run, the
// standard invoice form pinned by the text of its PDF, and the invoice journal with bit 16.
#include "printjobtest.h"
#include "refuseinvoicing.h"

#include "ostrel/documents/fakturajournal.h"
#include "ostrel/documents/fakturaoppsummering.h"
#include "ostrel/documents/invoicingrun.h"

#include "core/report/reportstore.h"
#include "core/transaction.h"
#include "core/utilities.h"

#include <QDate>
#include <QStandardPaths>

#include "../../core/report/referencefiles.h"

namespace {

// Fixture for invoicing runs. The tests follow Or_Status as a sum of bits: an effectuated order
// has 4, invoicing adds 8 and gives 12, the journal adds 16 and gives 28. Previews are recorded in
// Previewed and printed documents in Printed.
class InvoicingTest : public PrintJobTest {
protected:
    void SetUp() override
    {
        PrintJobTest::SetUp();
        FKeepPreviewer = DocumentPreviewer();
        // Takes the place of the real preview window and keeps the text of the first page. The
        // function holds this fixture, so it must be replaced again before the fixture is gone.
        DocumentPreviewer() = [this](const ostrel::report::TReportDocument& doc) { Previewed.append(doc.PageText(0)); };
        // The demo shop's own invoices are journalled, so a journal holds the test's invoices only.
        Sql(QStringLiteral("update Ordre set Or_Status = Or_Status + 16 where Or_Status between 8 and 15"));
    }
    void TearDown() override
    {
        // Restored before the base tear-down, while the fixture that the recording function points
        // to still exists.
        DocumentPreviewer() = FKeepPreviewer;
        PrintJobTest::TearDown();
    }
    // A run of external invoices for orders from..to of department 1000, printed.
    TInvoicingRun RangeRun(int from, int to)
    {
        TInvoicingRun run;
        run.Choice.Job = TPrintJobType::pjtEksternfaktura;
        run.Choice.Department = QStringLiteral("1000");
        run.Choice.Selection = TInvoiceSelection::OrderRange;
        // The range is given as text, and both ends are included.
        run.Choice.FromOrder = QString::number(from);
        run.Choice.ToOrder = QString::number(to);
        run.Output.Print = true;
        // The summary is written below the test's own output folder, where SummaryFiles counts the
        // files.
        run.SummaryFolder = FOut.path();
        // Called with the print job before it runs. It keeps the files inside the test's folder
        // and the boxes away, and JobRan tells a test whether the run got as far as making a job.
        // It holds the fixture, so the run must not outlive the test.
        run.OnCreateJob = [this](TfrmPrintJob& job) {
            job.OutputDir = FOut.path();
            job.Silent = true;
            JobRan = true;
        };
        return run;
    }
    // The run's invoices as PDF files named by their numbers, nothing printed.
    void RenderToFiles(TInvoicingRun& run)
    {
        // Replaces the function from RangeRun altogether, so the folder and Silent are set again
        // here, and JobRan is no longer set. Call it after RangeRun and before LagFakturaer.
        run.OnCreateJob = [this](TfrmPrintJob& job) {
            job.OutputDir = FOut.path();
            job.Silent = true;
            job.RenderToFileOnly = true;
            job.ExportFormats = {TOstrelInvoiceExportFormats::efPDF};
        };
    }
    // A missing order also gives 0, so a check for 0 means something only for an order the test
    // has added.
    int Status(int orderId) { return Value(QStringLiteral("select Or_Status from Ordre where Or_ID = :Id"), {{QStringLiteral("Id"), orderId}}).toInt(); }
    // Returned as a QVariant because an order without an invoice has a null number, which an int
    // would turn into 0.
    QVariant Number(int orderId)
    {
        return Value(QStringLiteral("select Or_Fakturanummer from Ordre where Or_ID = :Id"), {{QStringLiteral("Id"), orderId}});
    }
    QStringList SummaryFiles() const
    {
        // Gives an empty list when the folder does not exist, so it can be used for runs that
        // write no summary.
        return QDir(FOut.path() + QStringLiteral("/Log/Fakturaoppsummering")).entryList(QDir::Files);
    }
    // Every page of the documents printed.
    void RecordAllPages()
    {
        // Joins the pages of a document into one string, so Printed.size() still counts documents
        // while a text may be found on whichever page it landed.
        DocumentPrinter() = [this](const ostrel::report::TReportDocument& doc, const TPrintRequest&) {
            QString all;
            for (int i = 0; i < doc.PageCount(); ++i)
                all += doc.PageText(i) + QLatin1Char('\n');
            Printed.append(all);
        };
    }

    QStringList Previewed;
    bool JobRan = false; // a print job was made and run

private:
    TDocumentPreviewer FKeepPreviewer;
};

} // namespace

TEST_F(InvoicingTest, NewInvoicesGetNumbersKidDueDateAndBit8AndArePrintedSummarisedAndReported)
{
    TapiWrapper& api = StartService();
    // The run tells the service about finished orders as it goes, so the service has to answer
    // before the run starts.
    ASSERT_TRUE(WaitPatiently([&] { return api.Available(); }));
    AddOrder(900101, 4);
    AddOrder(900102, 4);
    AddOrder(900103, 0);     // not effectuated
    AddOrder(900104, 4, 3);  // 30 days' credit
    AddOrder(900105, 12);    // invoiced already
    // A number no run would hand out here, so it shows afterwards that the earlier invoice was
    // left alone.
    Sql(QStringLiteral("update Ordre set Or_Fakturanummer = 1 where Or_ID = 900105"));
    AddForm(QStringLiteral("OEF"), kLayout);

    // The range covers all five orders. Those left out are therefore left out for their status and
    // not for their number.
    TInvoicingRun run = RangeRun(900101, 900105);
    run.Choice.Sort = TInvoiceSort::InvoiceNumber;
    (*Boxes)->Answers = {TModalResult::mrYes};
    // The question belongs to ValidateSelection. LagFakturaer does not need it to have been
    // called, which other tests make use of.
    ASSERT_TRUE(run.ValidateSelection());
    EXPECT_EQ((*Boxes)->Texts(), QStringList({QStringLiteral("Er du sikker på at du vil fakturere?")}));
    run.LagFakturaer();

    // 900103 is not effectuated and 900105 already has bit 8; the other three have status 4.
    EXPECT_EQ(run.Invoiced(), QList<int>({900101, 900102, 900104}));
    const int first = Number(900101).toInt();
    // The numbers run on without a gap: orders that are passed over use none up.
    EXPECT_EQ(Number(900102).toInt(), first + 1);
    EXPECT_EQ(Number(900104).toInt(), first + 2);
    EXPECT_TRUE(Number(900103).isNull());
    EXPECT_EQ(Number(900105).toInt(), 1);
    for (const int id : {900101, 900102, 900104})
        EXPECT_EQ(Status(id), 12) << id;
    EXPECT_EQ(Status(900103), 0);
    EXPECT_EQ(Status(900105), 12);
    // The KID carries the invoice number and its MOD10 check digit; the due date follows the terms.
    EXPECT_EQ(Value(QStringLiteral("select Or_ZOD from Ordre where Or_ID = 900102")).toString(),
              QString::number(first + 1) + GetMod10CheckDigit(QString::number(first + 1)));
    // AddOrder's ordinary terms give 14 days, the terms numbered 3 give 30. The cast to date drops
    // the time of day before comparing.
    EXPECT_EQ(Value(QStringLiteral("select Or_Forfallsdato::date from Ordre where Or_ID = 900101")).toDate(), QDate::currentDate().addDays(14));
    EXPECT_EQ(Value(QStringLiteral("select Or_Forfallsdato::date from Ordre where Or_ID = 900104")).toDate(), QDate::currentDate().addDays(30));
    // Three invoices were made, so the series stands at the number after the last of them.
    EXPECT_EQ(Value(QStringLiteral("select Fns_NesteNummer from Fakturanummerserie where Fns_Ik_Ku_ID = 0")).toInt(), first + 3);

    // Exactly the invoices made are printed, each with its delivered lines.
    ASSERT_EQ(Printed.size(), 3);
    // The run sorts by invoice number, which fixes the print order: index 0 is the first order and
    // index 2 the third.
    EXPECT_TRUE(Printed[0].contains(QStringLiteral("Ordre 900101"))) << Printed[0].toStdString();
    EXPECT_TRUE(Printed[2].contains(QStringLiteral("Ordre 900104"))) << Printed[2].toStdString();
    // The service keeps each finished order.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ofm_Or_ID || ':' || (Ofm_Fakturanummer - :F), ',' order by Ofm_Or_ID) "
                                   "from OrdreFerdigmelding"),
                    {{QStringLiteral("F"), first}})
                  .toString(),
              QStringLiteral("900101:0,900102:1,900104:2"));
    // The summary lists them as paper invoices: 2 x 180 less 10 % plus 59,90, with 25 % VAT.
    ASSERT_EQ(SummaryFiles().size(), 1);
    EXPECT_EQ(run.SummaryFile(), FOut.path() + QStringLiteral("/Log/Fakturaoppsummering/") + SummaryFiles().first());
    const QString summary = QString::fromUtf8(ReadFile(run.SummaryFile()));
    EXPECT_TRUE(summary.contains(QStringLiteral("Send faktura som : papir"))) << summary.toStdString();
    // One order is 180,00 + 59,90 net, with VAT per line of 45,00 + 14,98, together 299,88. Three
    // orders give 899,64.
    EXPECT_TRUE(summary.contains(QStringLiteral("Total: 3 stk, totalt inkl. mva: 899,64"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("10002    Butikk Bergen AS               %1").arg(first))) << summary.toStdString();

    // A second run over the same orders finds nothing left, prints nothing and says so.
    Printed.clear();
    // A new run object, so its lists and summary file hold nothing from the first run. The summary
    // is written even when no order was invoiced.
    TInvoicingRun again = RangeRun(900101, 900105);
    again.LagFakturaer();
    EXPECT_TRUE(again.Invoiced().isEmpty());
    EXPECT_TRUE(Printed.isEmpty());
    const QString second = QString::fromUtf8(ReadFile(again.SummaryFile()));
    EXPECT_TRUE(second.contains(QStringLiteral("Total: 0 stk, totalt inkl. mva: 0,00"))) << second.toStdString();
}

TEST_F(InvoicingTest, AnOrderWhoseDocumentCannotBePrintedIsNotInvoicedAndTheRunNamesIt)
{
    // One order with one thing missing, and the words the run must use for it, so each refusal has
    // a single cause.
    struct TCase {
        int Id;
        const char* Change; // what the order lacks
        const char* Named;
    };
    // The postcode is changed on customer 10003, and order 900176 alone is moved there; the other
    // orders keep a customer whose data are complete.
    const TCase cases[] = {
        {900172, "update Ordre set Or_Bb_ID = null where Or_ID = 900172", "mangler betalingsbetingelse"},
        {900175, "update Ordre set Or_Fra_Ik_Ku_Id = 10002 where Or_ID = 900175", "mangler lager"}, // not a department
        {900176, "update Kunde set Ku_Po_ID = '9999' where Ku_ID = 10003; update Ordre set Or_Ku_ID = 10003 where Or_ID = 900176",
         "mangler kundens postnummer"},
    };
    AddOrder(900170, 4);
    // Without an order type, delivery terms or employee the invoice prints with those left blank;
    // without a from-warehouse it names the main department, which the goods left.
    AddOrder(900171, 4);
    Sql(QStringLiteral("update Ordre set Or_Ordretype = 99, Or_Lb_ID = null, Or_An_ID = null, Or_Fra_Ik_Ku_Id = null "
                       "where Or_ID = 900171"));
    for (const TCase& c : cases) {
        AddOrder(c.Id, 4);
        Sql(QString::fromLatin1(c.Change));
    }
    AddForm(QStringLiteral("OEF"), kLayout);
    TInvoicingRun run = RangeRun(900170, 900176);
    // Replaces the function from RangeRun and leaves Silent unset, so the messages of the job are
    // shown and can be read from Boxes.
    run.OnCreateJob = [this](TfrmPrintJob& job) { job.OutputDir = FOut.path(); }; // the boxes a user sees
    run.LagFakturaer();

    // The refused orders lie in the same range but do not stop the others. Compare the failing run
    // further down, where an error from the database leaves no order invoiced.
    EXPECT_EQ(run.Invoiced(), QList<int>({900170, 900171}));
    EXPECT_EQ(Printed.size(), 2);
    // The warehouse was null before the run, so 1000 is a value the run itself has written to the
    // order.
    EXPECT_EQ(Value(QStringLiteral("select Or_Fra_Ik_Ku_Id from Ordre where Or_ID = 900171")).toInt(), 1000);
    const QString shown = (*Boxes)->Texts().join(QLatin1Char('|'));
    EXPECT_TRUE(shown.contains(QStringLiteral("Det er skrevet ut totalt 2 ordrer"))) << shown.toStdString();
    for (const TCase& c : cases) {
        // A refused order is untouched: it keeps status 4 and has no number, so a later run can
        // take it once the missing value is filled in.
        EXPECT_EQ(Status(c.Id), 4) << c.Named;
        EXPECT_TRUE(Number(c.Id).isNull()) << c.Named;
        const QString named = QStringLiteral("Ordre %1 er ikke fakturert fordi den %2").arg(c.Id).arg(QLatin1String(c.Named));
        EXPECT_TRUE(shown.contains(QStringLiteral("Følgende feil oppstod: ")) && shown.contains(named)) << named.toStdString();
        EXPECT_TRUE(run.NotInvoiced().contains(named)) << named.toStdString();
    }
    const QString summary = QString::fromUtf8(ReadFile(run.SummaryFile()));
    EXPECT_TRUE(summary.contains(QStringLiteral("Total: 2 stk"))) << summary.toStdString();
}

TEST_F(InvoicingTest, AnInvoiceWithoutADocumentIsNotCountedAsPrintedNorSummarisedAsSent)
{
    AddOrder(900181, 4);
    AddOrder(900182, 4);
    AddForm(QStringLiteral("OEF"), kLayout);
    // Only the first order's print form applies.
    const int form = Value(QStringLiteral("select max(Fo_ID) from Formular")).toInt();
    Sql(QStringLiteral("insert into Betalingsbetingelse (Bb_ID, Bb_Navn, Bb_DagerKreditt) values (9182, 'Uten formular', 10)"));
    // A rule row limits the form to payment terms 2, which the first order has. The second order
    // is then moved to terms 9182, for which no form applies.
    Sql(QStringLiteral("insert into FormularBB (FoBB_Fo_ID, FoBB_Bb_ID) values (:Fo, 2)"), {{QStringLiteral("Fo"), form}});
    Sql(QStringLiteral("update Ordre set Or_Bb_ID = 9182 where Or_ID = 900182"));
    TInvoicingRun run = RangeRun(900181, 900182);
    run.OnCreateJob = [this](TfrmPrintJob& job) { job.OutputDir = FOut.path(); };
    run.LagFakturaer();

    // Being invoiced and being printed are two lists. Both orders get their numbers, and the lack
    // of a form shows only when the documents are made.
    ASSERT_EQ(run.Invoiced(), QList<int>({900181, 900182}));
    EXPECT_EQ(run.Printed(), QList<int>({900181}));
    const QStringList shown = (*Boxes)->Texts();
    EXPECT_TRUE(shown.contains(QStringLiteral("Det er skrevet ut totalt 1 ordrer"))) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.join('|').contains(
        QStringLiteral("Følgende feil oppstod: Ordre 900182 er behandlet men ikke skrevet ut, fordi ingen formular var tilgjengelige")))
        << shown.join('|').toStdString();
    // The summary lists the invoice apart, as not sent, after the paper invoice that was printed.
    const QString summary = QString::fromUtf8(ReadFile(run.SummaryFile()));
    const qsizetype paper = summary.indexOf(QStringLiteral("Send faktura som : papir"));
    const qsizetype notSent = summary.indexOf(QStringLiteral("Ikke skrevet ut og ikke sendt (skulle vært sendt som : papir)"));
    EXPECT_GE(paper, 0) << summary.toStdString();
    EXPECT_GT(notSent, paper) << summary.toStdString();
    // One invoice in each group gives the same subtotal twice, once under the printed and once
    // under the unsent ones.
    EXPECT_EQ(summary.count(QStringLiteral("Subtotal: 1 stk")), 2) << summary.toStdString();
    // The text is cut at the heading of the unsent group, so the numbers are looked for in that
    // group only.
    EXPECT_TRUE(summary.mid(notSent).contains(Number(900182).toString())) << summary.toStdString();
    EXPECT_FALSE(summary.mid(notSent).contains(Number(900181).toString())) << summary.toStdString();
}

TEST_F(InvoicingTest, ACreditNoteOfChosenLinesHasItsOwnKidAndItsFormCreditsTheInvoiceAndACopySaysSo)
{
    RecordAllPages();
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    ostrel::report::LoadInvoiceFormsFromResourceIntoDatabase();
    // Storing the standard forms takes the administrator role. It is given up again so that the
    // invoicing is done as a plain user.
    ConnectAs({});
    RefreshSettings();
    AddOrder(900191, 4);
    TInvoicingRun run = RangeRun(900191, 900191);
    run.LagFakturaer();
    ASSERT_EQ(run.Invoiced(), QList<int>({900191}));
    const int invoice = Number(900191).toInt();
    const QString kid = Value(QStringLiteral("select Or_ZOD from Ordre where Or_ID = 900191")).toString();

    // The first line alone, as the plain user chose it.
    const int credit = TDataSet::SelectValue(ostrel::db::kMainConnection,
                                             QStringLiteral("select dbo.LagKreditnotaAvFaktura(:F, 'Skadet', true, array[9001911])"),
                                             {{QStringLiteral("F"), invoice}})
                           .toInt();
    // The aggregate would show a second line at once. Only the chosen one is there, article
    // 100001, with the two ordered pieces turned into -2.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ol_Va_ID || ':' || Ol_Bestilt, ',') from Ordrelinje where Ol_Or_ID = :C"),
                    {{QStringLiteral("C"), credit}})
                  .toString(),
              QStringLiteral("100001:-2"));
    // The credit note must not inherit the payment reference of the invoice; it gets its own when
    // it is invoiced.
    EXPECT_TRUE(Value(QStringLiteral("select Or_ZOD from Ordre where Or_ID = :C"), {{QStringLiteral("C"), credit}}).isNull());
    // Sets the effectuated status directly, since an order with status 0 would be passed over by
    // the run.
    Sql(QStringLiteral("update Ordre set Or_Status = 4 where Or_ID = :C"), {{QStringLiteral("C"), credit}});
    // The invoice itself was recorded as well, so the list is emptied to leave the credit note at
    // index 0.
    Printed.clear();
    TInvoicingRun creditRun = RangeRun(credit, credit);
    creditRun.LagFakturaer();
    ASSERT_EQ(creditRun.Invoiced(), QList<int>({credit}));
    const int creditNo = Number(credit).toInt();
    const QString creditKid = Value(QStringLiteral("select Or_ZOD from Ordre where Or_ID = :C"), {{QStringLiteral("C"), credit}}).toString();
    EXPECT_NE(creditKid, kid);
    // Built like the one of an invoice: the document's own number followed by its MOD10 check
    // digit.
    EXPECT_EQ(creditKid, QString::number(creditNo) + GetMod10CheckDigit(QString::number(creditNo)));

    // 2 x 100 less 10 %, with 25 % VAT: 225,00 to the customer's good, nothing to pay.
    ASSERT_EQ(Printed.size(), 1);
    const QString page = Printed[0];
    for (const QString& text : {QStringLiteral("Kreditnota"), QStringLiteral("Kreditnota for faktura nr. %1").arg(invoice),
                                QStringLiteral("Til gode:"), QStringLiteral("225,00")})
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << "\n" << page.toStdString();
    // These belong to a document that asks for payment or to a reprint, so a first print of a
    // credit note has none of them.
    for (const QString& text : {QStringLiteral("Å betale"), QStringLiteral("KID:"), QStringLiteral("KOPI")})
        EXPECT_FALSE(page.contains(text)) << text.toStdString() << "\n" << page.toStdString();

    // A reprint of the invoice is marked as a copy.
    Printed.clear();
    // The order range is a mere filler here: with Copies set the run selects by invoice number.
    TInvoicingRun copy = RangeRun(0, 0);
    copy.Choice.Copies = true;
    copy.Choice.FromInvoice = copy.Choice.ToInvoice = QString::number(invoice);
    copy.LagFakturaer();
    ASSERT_EQ(Printed.size(), 1);
    EXPECT_TRUE(Printed[0].contains(QStringLiteral("KOPI"))) << Printed[0].toStdString();
    // The reprint carries the reference given at invoicing and does not make a new one.
    EXPECT_TRUE(Printed[0].contains(QStringLiteral("KID: ") + kid)) << Printed[0].toStdString();
}

TEST_F(InvoicingTest, WithoutAnInvoiceFolderThePdfGoesToAFolderOfTheUsersOwnForThisDatabase)
{
    Sql(QStringLiteral("update Innstillinger set In_FakturaSti = null"));
    // The setting was changed behind the program's back, so it has to be read again before the
    // run.
    RefreshSettings();
    AddOrder(900195, 4);
    AddForm(QStringLiteral("OEF"), kLayout);
    TInvoicingRun run = RangeRun(900195, 900195);
    // Nothing goes to the printer, and the PDF is the document the test looks for.
    run.Output.Print = false;
    run.LagFakturaer();
    ASSERT_EQ(run.Invoiced(), QList<int>({900195}));

    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/InvoiceExport");
    const QStringList folders = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1) << base.toStdString();
    // Named after the database and the login, readable by the user alone.
    EXPECT_TRUE(folders[0].contains(FParams.database)) << folders[0].toStdString();
    EXPECT_TRUE(folders[0].endsWith(QLatin1Char('_') + FRole)) << folders[0].toStdString();
    const QString folder = base + QLatin1Char('/') + folders[0];
    constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Besides the owner bits Qt reports what the current user may do in separate User bits. Those
    // are masked out, and what remains must be the owner's rights alone, so a right for the group
    // or for others fails the check.
    for (const QString& f : {base, folder})
        EXPECT_EQ(QFileInfo(f).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser), kOwnerOnly)
            << f.toStdString();
    // The file name is the invoice number filled with zeros to six digits, so 42 would give
    // 000042.pdf.
    const QString pdf = folder + QStringLiteral("/%1.pdf").arg(Number(900195).toInt(), 6, 10, QLatin1Char('0'));
    EXPECT_TRUE(QFile::exists(pdf)) << QDir(folder).entryList().join(' ').toStdString();
    // The folder lies outside the test's temporary directory, and the check for exactly one entry
    // needs it gone before the next run.
    QDir(base).removeRecursively();
}

TEST_F(InvoicingTest, WithoutTheRestServiceEachInvoicedOrderIsLoggedAndTheRunCompletes)
{
    AddOrder(900111, 4);
    AddOrder(900112, 4);
    AddForm(QStringLiteral("OEF"), kLayout);
    // Shared with the logger; the test keeps its own pointer, so the lines can still be read after
    // the logger has let go of the sink.
    auto sink = std::make_shared<TLinesSink>();
    Logger().AddSink(sink);
    TInvoicingRun run = RangeRun(900111, 900112);
    run.LagFakturaer();
    // Taken off before the checks, so that a failing one cannot leave the sink in the shared
    // logger.
    Logger().ClearSinks();
    EXPECT_EQ(run.Invoiced().size(), 2);
    EXPECT_EQ(Printed.size(), 2);
    // One line for each of the two orders. The orders are still invoiced and printed, since the
    // missing service only costs the message.
    EXPECT_EQ(sink->Lines().filter(QStringLiteral("Ostrel.Api not available. Could not send FinalizedOrder")).size(), 2);
}

TEST_F(InvoicingTest, ATestPrintPreviewsTheOneOrderAndChangesNothing)
{
    AddOrder(900121, 4);
    AddForm(QStringLiteral("OEF"), kLayout);
    // Kept to show afterwards that the test print did not draw a number from the series.
    const QVariant next = Value(QStringLiteral("select Fns_NesteNummer from Fakturanummerserie where Fns_Ik_Ku_ID = 0"));
    TInvoicingRun run = RangeRun(900121, 900121);
    run.Choice.TestPrint = true;
    // PDF and mail are switched on on purpose: the checks below show that a test print previews
    // and leaves no file all the same.
    run.Output.ExportFormats = {TOstrelInvoiceExportFormats::efPDF};
    run.Output.Mail = true;
    (*Boxes)->Answers = {TModalResult::mrYes};
    ASSERT_TRUE(run.ValidateSelection());
    run.LagFakturaer();

    EXPECT_EQ(Previewed.size(), 1);
    EXPECT_TRUE(Printed.isEmpty());
    EXPECT_EQ(Status(900121), 4);
    EXPECT_TRUE(Number(900121).isNull());
    EXPECT_EQ(Value(QStringLiteral("select Fns_NesteNummer from Fakturanummerserie where Fns_Ik_Ku_ID = 0")), next);
    EXPECT_TRUE(SummaryFiles().isEmpty());
    EXPECT_TRUE(QDir(FOut.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());

    // Of more than one order a test print is refused.
    (*Boxes)->Shown.clear();
    // Refused for the range alone: this test never adds an order 900122. No answer is queued,
    // because the refusal comes before the question.
    TInvoicingRun wide = RangeRun(900121, 900122);
    wide.Choice.TestPrint = true;
    EXPECT_FALSE(wide.ValidateSelection());
    EXPECT_EQ((*Boxes)->Texts(), QStringList({QStringLiteral("Prøveutskrift kan kun brukes på et ordrenummer ad gangen")}));
}

TEST_F(InvoicingTest, AFailingRunShowsTheErrorInvoicesNothingAndPrintsNothing)
{
    AddOrder(900131, 4);
    AddOrder(900132, 4);
    AddOrder(900133, 4);
    AddForm(QStringLiteral("OEF"), kLayout);
    // The trigger raises an error when order 900132 is given an invoice number. It is the middle
    // one of three, so there is an order on either side that must not stay invoiced.
    Sql(RefuseInvoicingOf(900132));
    const QVariant next = Value(QStringLiteral("select Fns_NesteNummer from Fakturanummerserie where Fns_Ik_Ku_ID = 0"));
    TInvoicingRun run = RangeRun(900131, 900133);
    run.LagFakturaer();
    // Removed before the checks, since a failed ASSERT would leave the test body with the trigger
    // still on the table.
    Sql(AllowInvoicing());

    const QStringList shown = (*Boxes)->Texts();
    // Two boxes in a fixed order: the database's own message, then the one saying that nothing was
    // updated.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Ordre 900132 kan ikke faktureres"))) << shown[0].toStdString();
    EXPECT_EQ(shown[1], QStringLiteral("En feil oppstod under oppdatering. Ingen fakturaer er oppdatert."));
    EXPECT_TRUE(run.Invoiced().isEmpty());
    EXPECT_TRUE(Printed.isEmpty());
    for (const int id : {900131, 900132, 900133})
        EXPECT_EQ(Status(id), 4) << id;
    // The number series is rolled back together with the orders, so the failed run leaves no gap.
    EXPECT_EQ(Value(QStringLiteral("select Fns_NesteNummer from Fakturanummerserie where Fns_Ik_Ku_ID = 0")), next);
    EXPECT_TRUE(SummaryFiles().isEmpty());
}

TEST_F(InvoicingTest, CopiesByNumberAskWhetherToMailAgainAndAbortPrintsNothing)
{
    AddOrder(900141, 12);
    // Status and number are set by hand, which makes an invoiced order with a known number without
    // running an invoicing first.
    Sql(QStringLiteral("update Ordre set Or_Fakturanummer = 700141 where Or_ID = 900141"));
    Sql(QStringLiteral("insert into EpostProfil (Epp_ID, Epp_Navn, Epp_Epost) values (9141, 'Faktura', 1)"));
    // Customer 10002 is the one the order is for. Its e-mail profile is what gives the run a
    // reason to ask about sending again.
    Sql(QStringLiteral("update Kunde set Ku_Epp_ID = 9141 where Ku_ID = 10002"));
    AddForm(QStringLiteral("OEF"), kLayout);
    // Runs the same copy with a different answer. Boxes, answers and JobRan are reset inside, so
    // the second call sees nothing of the first.
    const auto copies = [&](TModalResult answer) {
        TInvoicingRun run = RangeRun(0, 0);
        run.Choice.Copies = true;
        run.Choice.FromInvoice = QStringLiteral("700141");
        run.Choice.ToInvoice = QStringLiteral("700141");
        run.Output.Print = false;
        run.Output.Preview = false;
        run.Output.ExportFormats = {TOstrelInvoiceExportFormats::efPDF};
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {answer};
        JobRan = false;
        EXPECT_TRUE(run.ValidateSelection());
        run.LagFakturaer();
    };
    // ValidateSelection still returns true after this answer. The stop shows in LagFakturaer,
    // which makes no print job and so no file.
    copies(TModalResult::mrAbort);
    EXPECT_EQ((*Boxes)->Texts(), QStringList({QStringLiteral("Ønsker du også å sende faktura på E-post/EDI på nytt?")}));
    EXPECT_FALSE(JobRan);
    EXPECT_TRUE(QDir(FOut.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());

    // Yes: the copy is rendered and, with no e-mail dispatch, filed and named in the error summary.
    copies(TModalResult::mrYes);
    EXPECT_EQ(QDir(FOut.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList({QStringLiteral("700141.pdf")}));
    // Making a copy does not touch the status of the order.
    EXPECT_EQ(Status(900141), 12);
}

TEST_F(InvoicingTest, TheStandardInvoiceFormPrintsTheSellerBuyerLinesVatTotalsKidAndDueDate)
{
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    ostrel::report::LoadInvoiceFormsFromResourceIntoDatabase();
    // Called twice on purpose: a second set of rows would show in the aggregate below as a
    // repeated code.
    ostrel::report::LoadInvoiceFormsFromResourceIntoDatabase(); // once per kind
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Fo_Fot_ID, ',' order by Fo_Fot_ID) from Formular "
                                   "where Fo_Fot_ID in ('OIF', 'OEF', 'OPF')")).toString(),
              QStringLiteral("OEF,OIF,OPF"));
    ConnectAs({});
    RefreshSettings();

    AddOrder(900151, 4);
    // A line at another VAT rate, a seller with its organisation and account numbers.
    Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, "
                       "Ol_MvaSats) values (9001513, 900151, '100010', 'Kokebok', 2, 2, 150, 0, 15)"));
    // Line numbers are the order number times ten plus 1 and 2, and the added line takes 3. The
    // names are fixed here so that the reference text does not depend on those AddOrder gives.
    Sql(QStringLiteral("update Ordrelinje set Ol_Navn = 'Genser' where Ol_ID = 9001511"));
    Sql(QStringLiteral("update Ordrelinje set Ol_Navn = 'Lue' where Ol_ID = 9001512"));
    Sql(QStringLiteral("update Internkunde set Ik_Foretaksnummer = '987654321', Ik_Kontonummer = '1234.56.78903' "
                       "where Ik_Ku_ID = 1000"));
    TInvoicingRun run = RangeRun(900151, 900151);
    // This run serves to get the order invoiced; the document that is compared comes from the copy
    // below.
    run.Output.Print = false;
    run.LagFakturaer();
    ASSERT_EQ(run.Invoiced(), QList<int>({900151}));
    // The printed copy of a fixed number and dates, as a file.
    Sql(QStringLiteral("update Ordre set Or_Fakturanummer = 700151, Or_ZOD = dbo.FakturaKid(700151), "
                       "Or_Fakturadato = '2026-03-02 10:00', Or_Forfallsdato = '2026-03-16' where Or_ID = 900151"));
    // A copy renders what is stored and assigns nothing. The number 700151 and the 2026 dates
    // therefore reach the PDF, and the reference text holds on whatever day the test runs.
    TInvoicingRun copy = RangeRun(0, 0);
    copy.Choice.Copies = true;
    copy.Choice.FromInvoice = copy.Choice.ToInvoice = QStringLiteral("700151");
    copy.Output.Print = false;
    RenderToFiles(copy);
    copy.LagFakturaer();
    const QString pdf = FOut.path() + QStringLiteral("/700151.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    // The last argument makes pdftotext write to standard output. The tool has to be installed
    // where the test runs.
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    EXPECT_EQ(CompareText(QStringLiteral("documents/faktura_700151.txt"), text).toStdString(), "");
}

TEST_F(InvoicingTest, TheJournalListsTheChosenInvoicesAndAConfirmedJournalAddsBit16Once)
{
    RecordAllPages();
    AddOrder(900161, 4);
    AddOrder(900162, 4);
    AddOrder(900163, 4);
    // An internal customer's order.
    Sql(QStringLiteral("update Kunde set Ku_Type = 0 where Ku_ID = 10001"));
    Sql(QStringLiteral("update Ordre set Or_Ku_ID = 10001 where Or_ID = 900163"));
    AddForm(QStringLiteral("OEF"), kLayout);
    AddForm(QStringLiteral("OIF"), kLayout);
    // Both runs cover the same three orders. The customer's type decides which run takes an order:
    // the external one gets 900161 and 900162, the internal one 900163.
    TInvoicingRun external = RangeRun(900161, 900163);
    external.LagFakturaer();
    TInvoicingRun internal = RangeRun(900161, 900163);
    internal.Choice.Job = TPrintJobType::pjtInternfaktura;
    internal.LagFakturaer();
    ASSERT_EQ(external.Invoiced().size() + internal.Invoiced().size(), 3);
    Printed.clear();
    const QString first = Number(900161).toString();

    TFakturajournal journal;
    journal.Choice.Til = QDate::currentDate();
    // Leaves internal customers out, so the invoice of 900163 must appear neither on the page nor
    // among the marked ones.
    journal.Choice.Internkunder = false;
    journal.Choice.Internett = false;
    // Printed, then "No": nothing changes and the same invoices come again.
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrNo};
    // The return value is the number of invoices marked. The first answer lets the journal be
    // printed; the second refuses the marking, so it is 0.
    EXPECT_EQ(journal.PrintFakturajournal(), 0);
    ASSERT_EQ(Printed.size(), 1);
    const QString page = Printed[0];
    for (const QString& text : {QStringLiteral("Fakturajournal"), QStringLiteral("Eier  1  Hovedlageret"), first,
                                QStringLiteral("Total avd. 1,engros"), QStringLiteral("Mva spesifikasjon"), QStringLiteral("25 %"),
                                QStringLiteral("Salg pr. varegruppe"), QStringLiteral("Total, alle eiere")})
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << "\n" << page.toStdString();
    EXPECT_FALSE(page.contains(Number(900163).toString())) << page.toStdString();
    EXPECT_EQ(Status(900161), 12);

    // Confirmed: the company customers' invoices get bit 16, the internal customer's does not.
    Printed.clear();
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
    // Two and not three: 900163 belongs to the internal customer and keeps 12, while the others go
    // from 12 to 12 + 16 = 28.
    EXPECT_EQ(journal.PrintFakturajournal(), 2);
    EXPECT_EQ(Status(900161), 28);
    EXPECT_EQ(Status(900162), 28);
    EXPECT_EQ(Status(900163), 12);
    // A journal runs once per invoice: the next one lists nothing of theirs and marks nothing.
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
    // The same journal object and the same answers as before, so bit 16 is what keeps the invoices
    // from being taken twice.
    EXPECT_EQ(journal.PrintFakturajournal(), 0);

    // The period list shows the journalled invoices and changes nothing.
    Printed.clear();
    TFakturajournal period;
    period.Choice.Til = period.Choice.Fra = QDate::currentDate();
    // Asks for the list of a period already journalled. One answer is enough, since nothing is to
    // be confirmed as marked.
    period.Choice.Utvalg = true;
    (*Boxes)->Answers = {TModalResult::mrYes};
    EXPECT_EQ(period.PrintFakturajournal(), 0);
    ASSERT_EQ(Printed.size(), 1);
    EXPECT_TRUE(Printed[0].contains(QStringLiteral("Journalførte fakturaer fra og med"))) << Printed[0].toStdString();
    EXPECT_TRUE(Printed[0].contains(first));
    // Invoiced within the period but never journalled, so it does not belong in this list.
    EXPECT_FALSE(Printed[0].contains(Number(900163).toString()));
    EXPECT_EQ(Status(900163), 12);

    // A journal ahead of time is refused before anything is asked.
    (*Boxes)->Shown.clear();
    TFakturajournal ahead;
    ahead.Choice.Til = QDate::currentDate().addDays(1);
    EXPECT_EQ(ahead.PrintFakturajournal(), 0);
    EXPECT_EQ((*Boxes)->Texts(), QStringList({QStringLiteral("Du kan ikke lage fakturajournal fremover i tid")}));
}

// An order's road to its journal: entered and effectuated by the user through the database's
// functions, invoiced on the standard form (its PDF holds the lines and totals), journalled.
TEST_F(InvoicingTest, AnOrderIsEnteredEffectuatedInvoicedAndJournalled)
{
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    ostrel::report::LoadInvoiceFormsFromResourceIntoDatabase();
    ConnectAs({});
    RefreshSettings();
    // Without fee articles no fee line is added to the invoice, and the totals below are those of
    // the two lines alone.
    Sql(QStringLiteral("update Innstillinger set In_Fakturagebyr_Va_ID = null, In_EFakturagebyr_Va_ID = null"));

    // The order goes in over the connection the program itself uses, with the plain role set
    // above, and not through the Sql helper that prepares test data.
    const QString main = ostrel::db::kMainConnection;
    // The number comes from the database, so unlike in the other tests it is not known beforehand
    // and is carried along in orderId.
    const int orderId = TDataSet::SelectValue(main, QStringLiteral("select dbo.GetID('OR_ID')")).toInt();
    TDataSet::Exec(main,
                   QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_Id, Or_Bb_ID, Or_Lb_ID, Or_An_ID, "
                                  "Or_Pi_ID, Or_Vu_ID, Or_Ordretype, Or_MvaBeregnes, Or_MvaSats) "
                                  "values (:Id, 10002, 1000, 1000, 2, 1, 'ADM', 2, 'NOK', 1, 1, 25)"),
                   {{QStringLiteral("Id"), orderId}});
    // Four pieces are ordered and three delivered. The invoice must count the delivered ones: 3 x
    // 200 = 600,00 and not 800,00.
    TDataSet::Exec(main,
                   QStringLiteral("insert into Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, "
                                  "Ol_MvaSats) values (:Id, '100001', 'Genser', 4, 3, 200, 0, 25), "
                                  "(:Id, '100002', 'Lue', 1, 1, 80, 25, 25)"),
                   {{QStringLiteral("Id"), orderId}});
    // The database function itself brings the order to status 4, where other tests have AddOrder
    // set it.
    TDataSet::Exec(main, QStringLiteral("select * from dbo.EffektuerOrdre(:Id, false)"), {{QStringLiteral("Id"), orderId}});
    EXPECT_EQ(Status(orderId), 4);

    TInvoicingRun run = RangeRun(orderId, orderId);
    run.Output.Print = false;
    RenderToFiles(run);
    run.LagFakturaer();
    EXPECT_EQ(Status(orderId), 12);
    const QString number = Number(orderId).toString();
    ASSERT_FALSE(number.isEmpty());
    const QString pdf = FOut.path() + QLatin1Char('/') + number + QStringLiteral(".pdf");
    ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // 3 x 200 and 1 x 80 less 25 %: 660,00 and 165,00 VAT.
    for (const QString& expected : {QStringLiteral("Genser"), QStringLiteral("600,00"), QStringLiteral("Lue"), QStringLiteral("60,00"),
                                    QStringLiteral("660,00"), QStringLiteral("165,00"), QStringLiteral("825,00"), number,
                                    QStringLiteral("KID: ") + number + GetMod10CheckDigit(number)})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();

    TFakturajournal journal;
    journal.Choice.Til = QDate::currentDate();
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
    EXPECT_EQ(journal.PrintFakturajournal(), 1);
    // All three steps are in the sum: 4 effectuated, 8 invoiced and 16 journalled.
    EXPECT_EQ(Status(orderId), 28);
}

// A collective order's invoice sums its own lines and those of the orders collected under it,
// and nothing of another order.
TEST_F(InvoicingTest, ACollectiveInvoiceSumsItsOwnAndItsCollectedOrdersLines)
{
    AddForm(QStringLiteral("OEF"), kLayout);
    for (const int id : {900171, 900172, 900173})
        AddOrder(id, 4);
    // The collective order refers to itself as well as being referred to by 900172, so both share
    // one value in Or_Or_Id. 900173 is left without any.
    Sql(QStringLiteral("update Ordre set Or_Or_Id = 900171 where Or_ID in (900171, 900172)"));
    const struct {
        int order;
        // One order is 180,00 + 45,00 and 59,90 + 14,98, together 299,88; two give 599,76 with VAT
        // of 119,96. VAT worked out on the joint net of 479,80 would be 119,95, so the figures
        // also hold the rounding per line.
        const char* total; // each order: 2 x 100 less 10 % and 59,90, with 25 % VAT per line
        const char* vat;
    } cases[] = {{900171, "Å betale 599,76", "Mva 25: 119,96"}, {900173, "Å betale 299,88", "Mva 25: 59,98"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        Printed.clear();
        // The print job is run on its own, without an invoicing run, so the sums tested are those
        // the job reads for its form.
        auto job = Job(TPrintJobType::pjtEksternfaktura, {c.order});
        job->DefaultPrint = true;
        Run(*job);
        ASSERT_EQ(Printed.size(), 1);
        EXPECT_TRUE(Printed[0].contains(QString::fromUtf8(c.total))) << Printed[0].toStdString();
        EXPECT_TRUE(Printed[0].contains(QString::fromUtf8(c.vat))) << Printed[0].toStdString();
    }
}

// The print job's invoices and the summary read their orders' sums by key: as many rows after
// 5,000 invoiced orders of history as before them.
TEST_F(InvoicingTest, ThePrintedInvoicesAndTheSummaryReadAsMuchWhateverTheHistory)
{
    for (const int id : {900181, 900182, 900183})
        AddOrder(id, 4);
    Sql(QStringLiteral("update Ordre set Or_Or_Id = 900181 where Or_ID in (900181, 900182)"));
    // 900182 is left out of the list, because its lines must come in through the collective order.
    const QList<int> ids{900181, 900183};
    // Opens the invoice data set, makes the summary and returns the rows read for it together with
    // the report text, so the same work can be measured before and after the history is added.
    const auto rowsRead = [&] {
        // Left without a commit: the rows are read in one transaction and nothing is kept.
        TScopedTransaction tx(ostrel::db::kMainConnection);
        // This view counts for the current transaction only, so both readings and the work between
        // them must share one transaction. The index count is null for a table without indexes,
        // hence the coalesce.
        const QString read = QStringLiteral("select sum(seq_tup_read + coalesce(idx_tup_fetch, 0)) from pg_stat_xact_user_tables");
        const qint64 before = TDataSet::SelectValue(ostrel::db::kMainConnection, read).toLongLong();
        TfrmPrintJob job;
        job.SetPrintJobType(TPrintJobType::pjtEksternfaktura);
        // The order numbers are bound as one array parameter, so the statement text is the same
        // however many orders are printed.
        job.SetWhereClause(QStringLiteral("AND ordre.Or_ID = any(cast(:FakturaOrdrer as integer[]))"),
                           {{QStringLiteral("FakturaOrdrer"), ArrayLiteral(ids)}});
        job.qryOrdre->Open();
        EXPECT_EQ(job.qryOrdre->RecordCount(), 2);
        TFakturaoppsummering summary;
        summary.OrdreListe = QStringLiteral("900181,900183");
        // A fixed time, so that the two reports can be compared as whole texts.
        summary.Clock = [] { return QDateTime(QDate(2026, 1, 5), QTime(10, 0)); };
        summary.LagRapport();
        // The first reading is subtracted, since rows may have been read in the transaction before
        // the work began.
        const qint64 read_ = TDataSet::SelectValue(ostrel::db::kMainConnection, read).toLongLong() - before;
        return std::make_pair(read_, summary.Rapport.join(QLatin1Char('\n')));
    };
    const auto [withoutHistory, report] = rowsRead();
    EXPECT_TRUE(report.contains(QStringLiteral("599,76"))) << "the collective order's sum: " << report.toStdString();
    // The replica role keeps ordinary triggers and foreign key checks from firing while 5,000
    // orders with four lines each are loaded, and is set back afterwards. Every tenth order is
    // collected under the one before it, as 500010 under 500009. The analyze gives the planner
    // statistics that match the new size.
    Sql(QStringLiteral(R"(
        set session_replication_role = replica;
        insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Bb_ID, Or_Lb_ID, Or_An_ID, Or_Pi_ID, Or_Vu_ID,
                           Or_Status, Or_Fakturanummer, Or_Fakturaserie, Or_Fakturadato, Or_Or_Id)
        select o, 10002, 1000, 1000, 2, 1, 'ADM', 2, 'NOK', 28, o + 200000, 0, localtimestamp,
               case when o % 10 = 0 then o - 1 end
          from generate_series(500000, 504999) o;
        insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris)
        select o * 10 + l, o, '100001', 1, 1, 100 from generate_series(500000, 504999) o, generate_series(1, 4) l;
        set session_replication_role = origin;
        analyze Ordre; analyze Ordrelinje;)"));
    const auto [withHistory, reportWithHistory] = rowsRead();
    // Allows a fifth more plus 50 rows for a change of plan: 200 rows before would permit 290
    // after. Reading through the 20,000 added lines would go far beyond that.
    EXPECT_LE(withHistory, withoutHistory + withoutHistory / 5 + 50)
        << withHistory << " rows read with the history against " << withoutHistory << " without it";
    // The history must not leak into the sums either, so the report has to be the same to the
    // letter.
    EXPECT_EQ(reportWithHistory.toStdString(), report.toStdString());
}
