// The print-job engine run as a plain user over orders of its own in the demo shop: the
// selection and its datasets, the forms the rules choose, the files, the run log and the
// error summary, and the picking list reported to the REST API service.
#include "ostrel/documents/tfrmprintjob.h"
#include "ostrel/documents/currentuser.h"

#include "../../core/report/referencefiles.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/testutil.h"
#include "../../support/tlsfixture.h"

#include "api/client/apiloginticket.h"
#include "api/client/apiwrapper.h"
#include "apiservice/apiservice.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/sqlarray.h"
#include "core/report/reportdocument.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

using namespace ostrel::documents;

namespace {

const QString kLayout = QStringLiteral(R"orl(ostrel-rapport 1
report title="Ordre" page=A4
band kind=title name=Tittel height=22
  field x=0 y=0 w=100 h=6 field=qryOrdre.DokumentType font="DejaVu Sans 12 bold"
  expr x=0 y=7 w=120 h=6 expr="'Ordre ' + STR(qryOrdre.Or_ID) + ' til ' + qryFakturaAdresse.Linje1" font="DejaVu Sans 10"
  field x=0 y=14 w=100 h=6 field=qryLeveringsadresse.Linje2 font="DejaVu Sans 10"
end
band kind=detail name=Linjer dataset=qryOrdrelinje height=6
  field x=0 y=0 w=30 h=5 field=qryOrdrelinje.Ol_Va_ID font="DejaVu Sans 10"
  field x=35 y=0 w=25 h=5 field=qryOrdrelinje.Ol_Bestilt font="DejaVu Sans 10" align=right
  field x=65 y=0 w=35 h=5 field=qryOrdrelinje.LinjeSumEtterRabatt format="#,##0.00" font="DejaVu Sans 10" align=right
end
band kind=summary name=Sum height=12
  expr x=0 y=0 w=120 h=5 expr="'Å betale ' + FORMATNUMERIC('#,##0.00', qryTotal.SumInklMva)" font="DejaVu Sans 10"
  expr x=0 y=6 w=120 h=5 expr="'Mva 25: ' + FORMATNUMERIC('#,##0.00', qryMva.vMvaGruppeMvaSum)" font="DejaVu Sans 10"
end
)orl");

class TLinesSink : public ILogSink {
public:
    void Write(const ILogEntryPtr& entry) override
    {
        QMutexLocker lock(&FLock);
        FLines << entry->FormatTemplate();
    }
    void SyncAndClose() override {}
    QStringList Lines()
    {
        QMutexLocker lock(&FLock);
        return FLines;
    }

private:
    QMutex FLock;
    QStringList FLines;
};

class PrintJobTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        FKeepPrinter = DocumentPrinter();
        DocumentPrinter() = [this](const ostrel::report::TReportDocument& doc, const TPrintRequest& request) {
            Printed.append(doc.PageText(0));
            Requests.append(request);
        };
        Sql(QStringLiteral("update Innstillinger set In_FakturaSti = :Sti, In_DokumentSti = :Arkiv"),
            {{QStringLiteral("Sti"), FOut.path()}, {QStringLiteral("Arkiv"), FArchive.path()}});
        RefreshSettings();
    }
    void TearDown() override
    {
        DocumentPrinter() = FKeepPrinter;
        TPlainUserWindowTest::TearDown();
    }
    void BeforeDisconnect() override
    {
        TapiWrapper::SetInstance(nullptr);
        FWrapper.reset();
        FService.reset();
        FCerts.reset();
    }
    void RefreshSettings();

    // An order of Butikk Bergen AS from the main department with two lines; returns its id.
    int AddOrder(int id, int status, int bb = 2)
    {
        Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_Id, Or_Bb_ID, Or_Lb_ID, Or_An_ID, "
                           "Or_Pi_ID, Or_Vu_ID, Or_Ordretype, Or_Status, Or_MvaBeregnes, Or_MvaSats) "
                           "values (:Id, 10002, 1000, 1000, :Bb, 1, 'ADM', 1, 'NOK', 1, :Status, 1, 25)"),
            {{QStringLiteral("Id"), id}, {QStringLiteral("Status"), status}, {QStringLiteral("Bb"), bb}});
        Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, "
                           "Ol_Kostpris, Ol_MvaSats) values "
                           "(:Id * 10 + 1, :Id, '100001', 3, :L1, 100, 10, 40, 25), (:Id * 10 + 2, :Id, '100002', 1, :L2, 59.90, 0, 20, 25)"),
            {{QStringLiteral("Id"), id}, {QStringLiteral("L1"), status >= 4 ? 2 : 0}, {QStringLiteral("L2"), status >= 4 ? 1 : 0}});
        return id;
    }
    int AddForm(const QString& fot, const QString& text, int tilFil = 0)
    {
        const int id = Value(QStringLiteral("select dbo.GetID('Fo_ID')")).toInt();
        Sql(QStringLiteral("insert into Formular (Fo_ID, Fo_Fot_ID, Fo_Beskrivelse, Fo_TilFil, Fo_Formular) "
                           "values (:Id, :Fot, :Navn, :TilFil, :Tekst)"),
            {{QStringLiteral("Id"), id},
             {QStringLiteral("Fot"), fot},
             {QStringLiteral("Navn"), QStringLiteral("Formular %1").arg(id)},
             {QStringLiteral("TilFil"), tilFil},
             {QStringLiteral("Tekst"), text}});
        return id;
    }
    std::unique_ptr<TfrmPrintJob> Job(TPrintJobType type, const QList<int>& orders)
    {
        auto job = std::make_unique<TfrmPrintJob>();
        job->SetPrintJobType(type);
        job->SetWhereClause(QStringLiteral("ordre.Or_ID = any(cast(:Ordrer as integer[]))"),
                            {{QStringLiteral("Ordrer"), ArrayLiteral(orders)}});
        job->SetOrderBy(job->qryOrdre, QStringLiteral("ORDER BY ordre.Or_ID"));
        job->OutputDir = FOut.path();
        job->Silent = true;
        return job;
    }
    // Runs the job; a failure names the server's text too.
    static void Run(TfrmPrintJob& job)
    {
        try {
            job.Execute();
        } catch (const std::exception& e) {
            ADD_FAILURE() << ExceptionMessage(e).toStdString() << "\n" << ExceptionDetail(e).toStdString();
        }
    }
    void StartService()
    {
        FCerts = std::make_unique<TTestCertificates>();
        TApiServiceOptions options;
        options.Certificate = FCerts->Server();
        options.Key = FCerts->ServerKey();
        options.Database = FParams;
        options.Threads = 2;
        FService = std::make_unique<TApiService>(options);
        FService->Start();
        TapiClientSettings s;
        s.BaseUrl = QStringLiteral("https://127.0.0.1:%1/").arg(FService->Port());
        s.TicketManager = std::make_shared<TapiLoginTicketManager>(options.Database, FRole);
        s.CaCertificates = {FCerts->Ca()};
        FWrapper = std::make_unique<TapiWrapper>(s);
        TapiWrapper::SetInstance(FWrapper.get());
    }

    QTemporaryDir FOut, FArchive;
    QStringList Printed;
    QList<TPrintRequest> Requests;
    std::unique_ptr<TapiWrapper> FWrapper;

private:
    TDocumentPrinter FKeepPrinter;
    std::unique_ptr<TTestCertificates> FCerts;
    std::unique_ptr<TApiService> FService;
};

} // namespace

#include "core/datamodul.h"

void PrintJobTest::RefreshSettings()
{
    Module()->Innstillinger->Close();
    Module()->Innstillinger->Open();
}

TEST_F(PrintJobTest, AnOrderIsPrintedWithItsLinesTotalsAndAddressesOnTheFormsItsRulesChoose)
{
    AddOrder(900001, 0);
    const int form = AddForm(QStringLiteral("OBK"), kLayout);
    // A form bound to another payment term is not this order's.
    const int other = AddForm(QStringLiteral("OBK"), kLayout);
    Sql(QStringLiteral("insert into FormularBB (FoBB_Fo_ID, FoBB_Bb_ID) values (:Fo, 3)"), {{QStringLiteral("Fo"), other}});
    int progress = 0;
    auto job = Job(TPrintJobType::pjtOrdrebekreftelse, {900001});
    job->OnPrintProgress = [&](TfrmPrintJob*, int current, int total) {
        ++progress;
        EXPECT_EQ(current, 1);
        EXPECT_EQ(total, 1);
    };
    job->DefaultPrint = true;
    Run(*job);

    EXPECT_EQ(progress, 1);
    ASSERT_EQ(Printed.size(), 1);
    // Ordered quantities of an order not yet effectuated: 3 x 100 less 10 % and 59,90; VAT 25 %.
    const QString page = Printed[0];
    for (const char* text : {"Faktura", "Ordre 900001 til Butikk Bergen AS", "270,00", "59,90", "Å betale 412,38", "Mva 25: 82,48"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << page.toStdString();
    EXPECT_EQ(Requests[0].Title, QStringLiteral("Formular %1 for ordre nr 900001").arg(form));
    EXPECT_EQ(job->GetLog(), QStringList({QStringLiteral("--- Behandler fakturanr. 0, kunde Butikk Bergen AS"),
                                          QStringLiteral("Det er skrevet ut totalt 1 ordrer")}));
}

TEST_F(PrintJobTest, FilesRenderedToFileOnlyPinTheTextAndTakeFreeNames)
{
    AddOrder(900002, 0);
    AddForm(QStringLiteral("OPS"), kLayout);
    auto job = Job(TPrintJobType::pjtPakkseddel, {900002});
    job->RenderToFileOnly = true;
    job->ExportFormats = {TOstrelInvoiceExportFormats::efPDF, TOstrelInvoiceExportFormats::efCSV};
    Run(*job);
    Run(*job);

    EXPECT_TRUE(Printed.isEmpty());
    ASSERT_EQ(job->GeneratedFiles.Count(), 4);
    const QString folder = FOut.path() + QLatin1Char('/');
    EXPECT_EQ(job->GeneratedFiles[0].FileName, folder + QStringLiteral("900002.pdf"));
    EXPECT_EQ(job->GeneratedFiles[1].FileName, folder + QStringLiteral("900002.csv"));
    EXPECT_EQ(job->GeneratedFiles[2].FileName, folder + QStringLiteral("900002(0).pdf"));
    EXPECT_EQ(job->GeneratedFiles[3].FileName, folder + QStringLiteral("900002(0).csv"));
    const QString text = RunTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-enc"), QStringLiteral("UTF-8"), job->GeneratedFiles[0].FileName, QStringLiteral("-")});
    EXPECT_EQ(CompareText(QStringLiteral("documents/pakkseddel_900002.txt"), text).toStdString(), "");
    const QString csv = QString::fromUtf8(ReadFile(job->GeneratedFiles[1].FileName));
    EXPECT_TRUE(csv.contains(QStringLiteral("\"100001\";\"3\";\"270,00\""))) << csv.toStdString();
}

TEST_F(PrintJobTest, AnEmptySelectionPrintsNothingAndWritesNoBatchFile)
{
    int progress = 0;
    auto job = Job(TPrintJobType::pjtPlukkliste, {});
    job->OnPrintProgress = [&](TfrmPrintJob*, int, int) { ++progress; };
    Run(*job);
    EXPECT_EQ(progress, 0);
    EXPECT_EQ(job->GetLog(), QStringList({QStringLiteral("Det er skrevet ut totalt 0 ordrer")}));
    EXPECT_TRUE(QDir(FOut.path() + QStringLiteral("/PrintJob")).entryList(QDir::Files).isEmpty());
}

TEST_F(PrintJobTest, AnErrorInOneOrderIsCollectedAndTheNextOrdersGoOn)
{
    AddOrder(900011, 0);
    AddOrder(900012, 0, 3);
    AddOrder(900013, 0);
    AddForm(QStringLiteral("OPL"), kLayout);
    // The middle order's payment term also gets a file form.
    const int fileForm = AddForm(QStringLiteral("OPL"), kLayout, 1);
    Sql(QStringLiteral("insert into FormularBB (FoBB_Fo_ID, FoBB_Bb_ID) values (:Fo, 3)"), {{QStringLiteral("Fo"), fileForm}});

    auto job = Job(TPrintJobType::pjtPlukkliste, {900011, 900012, 900013});
    job->DefaultPrint = true;
    Run(*job);
    EXPECT_EQ(Printed.size(), 3);
    const QString summary = job->GetLog().last();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Følgende feil oppstod: Formularet Formular %1 skriver til fil").arg(fileForm)))
        << summary.toStdString();
    EXPECT_EQ(job->GetLog()[job->GetLog().size() - 2], QStringLiteral("Det er skrevet ut totalt 3 ordrer"));

    // With AbortOnException the error ends the run at that order and reaches the caller.
    Printed.clear();
    int progress = 0;
    auto aborting = Job(TPrintJobType::pjtPlukkliste, {900011, 900012, 900013});
    aborting->DefaultPrint = true;
    aborting->AbortOnException = true;
    aborting->OnPrintProgress = [&](TfrmPrintJob*, int, int) { ++progress; };
    EXPECT_THROW(aborting->Execute(), Exception);
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(Printed.size(), 2); // the first order, and the middle order's printed form before the file form
}

TEST_F(PrintJobTest, BeforeOrdrePrintFiresPerFormOrOncePerOrder)
{
    AddOrder(900021, 0);
    for (int i = 0; i < 3; ++i)
        AddForm(QStringLiteral("OBK"), kLayout);
    for (bool once : {false, true}) {
        int fired = 0;
        auto job = Job(TPrintJobType::pjtOrdrebekreftelse, {900021});
        job->DefaultPrint = true;
        job->BeforePrintOncePerOrderOnly = once;
        job->BeforeOrdrePrint = [&](TfrmPrintJob* sender) {
            EXPECT_EQ(sender, job.get());
            ++fired;
        };
        Run(*job);
        EXPECT_EQ(fired, once ? 1 : 3);
    }
}

TEST_F(PrintJobTest, APackingSlipPrintedBeforeIsAskedForAndSkippedOnNo)
{
    AddOrder(900031, 6); // effectuated, packing slip printed
    AddOrder(900032, 4);
    AddForm(QStringLiteral("OPS"), kLayout);
    auto job = Job(TPrintJobType::pjtPakkseddel, {900031, 900032});
    job->Silent = false;
    job->DefaultPrint = true;
    (*Boxes)->Answers = {TModalResult::mrNo};
    Run(*job);
    EXPECT_EQ(Printed.size(), 1);
    EXPECT_EQ((*Boxes)->Texts(),
              QStringList({QStringLiteral("Pakkseddel for ordrenr 900031 er skrevet ut tidligere. Ønsker du å skrive den ut på nytt?"),
                           QStringLiteral("Det er skrevet ut totalt 1 ordrer")}));

    // Silent: printed again without asking.
    Printed.clear();
    auto silent = Job(TPrintJobType::pjtPakkseddel, {900031});
    silent->DefaultPrint = true;
    Run(*silent);
    EXPECT_EQ(Printed.size(), 1);
}

TEST_F(PrintJobTest, TheOrderRowCarriesItsPaymentReferenceAndTheLinesTheirQuantities)
{
    AddOrder(900041, 69); // effectuated offer: ordered quantities, cost of the delivered ones
    Sql(QStringLiteral("update Ordre set Or_Fakturanummer = 4711 where Or_ID = 900041"));
    Sql(QStringLiteral("update Innstillinger set In_OCRFont = 'OCR-B', In_OCRFelter = 'Or_Fakturanummer:faktura,Or_Ku_ID', "
                       "In_OCRLengdeInklSjekk = 15"));
    RefreshSettings();
    auto job = Job(TPrintJobType::pjtEksternfaktura, {900041});
    try {
        job->qryOrdre->Open();
    } catch (const std::exception& e) {
        FAIL() << ExceptionDetail(e).toStdString();
    }
    ASSERT_EQ(job->qryOrdre->RecordCount(), 1);
    EXPECT_EQ(job->qryOrdre->FieldByName(QStringLiteral("ZOD"))->AsString(), QStringLiteral("000004711100026"));
    EXPECT_EQ(job->qryOrdre->FieldByName(QStringLiteral("SumInklMvaHELTALLSDEL"))->AsCurrency(), TCurrency(299));
    EXPECT_EQ(job->qryOrdre->FieldByName(QStringLiteral("SumInklMvaDESIMALTALLSDEL"))->AsCurrency(), TCurrency(88));
    job->qryOrdrelinje->First();
    EXPECT_EQ(job->qryOrdrelinje->FieldByName(QStringLiteral("LinjeSumEtterRabatt"))->AsCurrency(), TCurrency(270));
    EXPECT_EQ(job->qryOrdrelinje->FieldByName(QStringLiteral("DB"))->AsCurrency(), TCurrency(190)); // 270 - 2 x 40
}

TEST_F(PrintJobTest, EachPickingListIsReportedToTheServiceAndAFailedExportDoesNotStopThePrinting)
{
    StartService();
    ASSERT_TRUE(WaitPatiently([&] { return FWrapper->Available(); }));
    AddOrder(900051, 0);
    AddForm(QStringLiteral("OPL"), kLayout);
    auto sink = std::make_shared<TLinesSink>();
    Logger().AddSink(sink);
    auto job = Job(TPrintJobType::pjtPlukkliste, {900051});
    job->DefaultPrint = true;
    Run(*job);
    Logger().ClearSinks();
    EXPECT_EQ(Printed.size(), 1);
    // The service has no outside picking system to hand the list to, and says so.
    const QString logged = sink->Lines().join(QLatin1Char('\n'));
    EXPECT_TRUE(logged.contains(QStringLiteral("An error occured while exporting pick list to external system")))
        << logged.toStdString();
}

TEST_F(PrintJobTest, AnInvoiceIsArchivedAndUploadedToTheCustomersEdiServerWithItsPasswordAndNotPrinted)
{
    AddOrder(900061, 15);
    Sql(QStringLiteral("update Ordre set Or_Fakturanummer = 700061 where Or_ID = 900061"));
    Sql(QStringLiteral("insert into EdiServer (Eds_ID, Eds_Servernavn, Eds_Brukernavn, Eds_OpplastKatalog, Eds_EndeligKatalog) "
                       "values ('TESTEDI', '127.0.0.1:2121', 'edi', 'inn', 'ferdig')"));
    Sql(QStringLiteral("insert into EdiServerHemmelig (Eds_ID, Eds_Passord) values ('TESTEDI', 'hemmelig')"));
    Sql(QStringLiteral("update Kunde set Ku_Eds_ID = 'TESTEDI', Ku_Epost_Faktura = 'faktura@bergen.no', "
                       "Ku_Epost_Faktura_Format = 1, Ku_Epp_ID = null where Ku_ID = 10002"));
    Sql(QStringLiteral("update EpostProfil set Epp_Standard = 0"));
    Sql(QStringLiteral("insert into EpostProfil (Epp_Id, Epp_Navn, Epp_Epost, Epp_Standard, Epp_TilDokumentArkiv, Epp_Utskrift) "
                       "values (9001, 'Faktura', 1, 1, 1, 0)"));
    AddForm(QStringLiteral("OEF"), kLayout);
    QList<TEdiUpload> uploads;
    const TEdiUploader keep = EdiUploader();
    EdiUploader() = [&](const TEdiUpload& u) { uploads.append(u); };
    auto job = Job(TPrintJobType::pjtEksternfaktura, {900061});
    Run(*job);
    EdiUploader() = keep;

    // The PDF is named by the invoice number, filed under the order and sent to the EDI server.
    const QString pdf = FOut.path() + QStringLiteral("/700061.pdf");
    ASSERT_EQ(job->GeneratedFiles.Count(), 1);
    EXPECT_EQ(job->GeneratedFiles[0].FileName, pdf);
    EXPECT_TRUE(job->GeneratedFiles[0].SavedToDocumentArchive);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from DokumentEier e join Objekt o on o.Ob_ID = e.De_Ob_ID "
                                   "where o.Ob_Navn = 'Ordre' and e.De_Id = 900061")).toInt(),
              1);
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(uploads[0].File, pdf);
    EXPECT_EQ(uploads[0].Server, QStringLiteral("127.0.0.1:2121"));
    EXPECT_EQ(uploads[0].Password, QStringLiteral("hemmelig"));
    EXPECT_EQ(uploads[0].UploadDir, QStringLiteral("inn"));
    EXPECT_EQ(uploads[0].FinalDir, QStringLiteral("ferdig"));
    EXPECT_TRUE(Printed.isEmpty());
    // No e-mail can be sent yet: the run says where the document lies instead.
    EXPECT_TRUE(job->GetLog().last().contains(
        QStringLiteral("Ordre 900061 skulle vært sendt pr. e-post til faktura@bergen.no, men e-post kan ikke sendes")))
        << job->GetLog().join(QLatin1Char('\n')).toStdString();
    // The password is handed out to an upload of the order's documents only.
    EXPECT_THROW(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select dbo.EdiServerPassord('x', 900061)")),
                 Exception);
}

TEST_F(PrintJobTest, TheWorkstationsOwnSettingComesBeforeTheStandardOneAndTheJobsCopiesWin)
{
    AddOrder(900071, 0);
    const int form = AddForm(QStringLiteral("OBK"), kLayout);
    const QString computer = TCurrentUser::Instance().ComputerName();
    Sql(QStringLiteral("insert into Klient (Klt_Navn, Klt_Domain) values ('*', ''), (:Maskin, 'KONTOR')"),
        {{QStringLiteral("Maskin"), computer}});
    Sql(QStringLiteral("insert into FormularUtskrift (FoU_Fo_ID, FoU_Klt_Navn, FoU_Klt_Domain, FoU_SkriverNavn, FoU_Skuff, "
                       "FoU_SkuffID, FoU_AntEks) values (:Fo, '*', '', 'Felles', null, -1, 2)"),
        {{QStringLiteral("Fo"), form}});
    struct Case {
        bool own;
        int defaultCopies;
        QString printer, bin;
        int copies;
    } cases[] = {
        {false, 0, QStringLiteral("Felles"), QString(), 2},
        {true, 0, QStringLiteral("Lager"), QStringLiteral("Lower"), 3},
        {true, 1, QStringLiteral("Lager"), QStringLiteral("Lower"), 1},
    };
    for (const Case& c : cases) {
        if (c.own)
            Sql(QStringLiteral("insert into FormularUtskrift (FoU_Fo_ID, FoU_Klt_Navn, FoU_Klt_Domain, FoU_SkriverNavn, FoU_Skuff, "
                               "FoU_SkuffID, FoU_AntEks) values (:Fo, :Maskin, 'KONTOR', 'Lager', 'Lower', null, 3) "
                               "on conflict do nothing"),
                {{QStringLiteral("Fo"), form}, {QStringLiteral("Maskin"), computer}});
        Requests.clear();
        auto job = Job(TPrintJobType::pjtOrdrebekreftelse, {900071});
        job->DefaultPrint = true;
        job->DefaultCopies = c.defaultCopies;
        Run(*job);
        ASSERT_EQ(Requests.size(), 1);
        EXPECT_EQ(Requests[0].PrinterName, c.printer);
        EXPECT_EQ(Requests[0].Bin, c.bin);
        EXPECT_EQ(Requests[0].Copies, c.copies);
    }
    // The job's own printer overrides the workstation's.
    Requests.clear();
    auto job = Job(TPrintJobType::pjtOrdrebekreftelse, {900071});
    job->DefaultPrint = true;
    job->PrinterName = QStringLiteral("Valgt");
    Run(*job);
    ASSERT_EQ(Requests.size(), 1);
    EXPECT_EQ(Requests[0].PrinterName, QStringLiteral("Valgt"));
}
