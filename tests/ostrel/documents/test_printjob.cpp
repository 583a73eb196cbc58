// The print-job engine run as a plain user over orders of its own in the demo shop: the
// selection and its datasets, the run log and the error summary, the events, and the picking
// list reported to the REST API service.
#include "printjobtest.h"
#include "../../support/inprocessoutbound.h"

#include "../../core/report/referencefiles.h"

// Order 900001 has payment term 2. The first form has no rule rows and so fits it, while the
// second is bound to term 3 and must be passed over. One print and one progress call are expected,
// since progress counts orders and not forms.
TEST_F(PrintJobTest, AnOrderIsPrintedWithItsLinesTotalsAndAddressesOnTheFormsItsRulesChoose)
{
    AddOrder(900001, 0);
    const int form = AddForm(QStringLiteral("OBK"), kLayout);
    // A form bound to another payment term is not this order's.
    const int other = AddForm(QStringLiteral("OBK"), kLayout);
    Sql(QStringLiteral("insert into FormularBB (FoBB_Fo_ID, FoBB_Bb_ID) values (:Fo, 3)"), {{QStringLiteral("Fo"), other}});
    int progress = 0;
    auto job = Job(TPrintJobType::pjtOrdrebekreftelse, {900001});
    // The counter is raised outside the expectations, so a callback that never fires shows up as 0
    // in the check after the run.
    job->OnPrintProgress = [&](TfrmPrintJob*, int current, int total) {
        ++progress;
        EXPECT_EQ(current, 1);
        EXPECT_EQ(total, 1);
    };
    // Sends the document to the printer without a choice by the user; the fixture collects the
    // printed text in Printed and the print request in Requests.
    job->DefaultPrint = true;
    Run(*job);

    EXPECT_EQ(progress, 1);
    ASSERT_EQ(Printed.size(), 1);
    // Ordered quantities of an order not yet effectuated: 3 x 100 less 10 % and 59,90; VAT 25 %.
    const QString page = Printed[0];
    // The net sum is 270,00 + 59,90 = 329,90. VAT is 82,475, shown as 82,48, and the total is
    // 412,375, shown as 412,38. A change in rounding shows here first.
    for (const char* text : {"Faktura", "Ordre 900001 til Butikk Bergen AS", "270,00", "59,90", "Å betale 412,38", "Mva 25: 82,48"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << page.toStdString();
    // The title carries the form's id, so this tells which of the two forms was used; the count of
    // prints alone would also accept the wrong one.
    EXPECT_EQ(Requests[0].Title, QStringLiteral("Formular %1 for ordre nr 900001").arg(form));
    // The whole log is compared, so an extra line fails the test too. An order without an invoice
    // number is logged with number 0.
    EXPECT_EQ(job->GetLog(), QStringList({QStringLiteral("--- Behandler fakturanr. 0, kunde Butikk Bergen AS"),
                                          QStringLiteral("Det er skrevet ut totalt 1 ordrer")}));
}

// With no orders the run still ends normally and writes its total line, but it reports no progress
// and leaves nothing in the PrintJob folder.
TEST_F(PrintJobTest, AnEmptySelectionPrintsNothingAndWritesNoBatchFile)
{
    int progress = 0;
    auto job = Job(TPrintJobType::pjtPlukkliste, {});
    job->OnPrintProgress = [&](TfrmPrintJob*, int, int) { ++progress; };
    Run(*job);
    EXPECT_EQ(progress, 0);
    EXPECT_EQ(job->GetLog(), QStringList({QStringLiteral("Det er skrevet ut totalt 0 ordrer")}));
    // QDir gives an empty list for a missing folder as well, so this holds whether the job creates
    // an empty PrintJob folder or none.
    EXPECT_TRUE(QDir(FOut.path() + QStringLiteral("/PrintJob")).entryList(QDir::Files).isEmpty());
}

TEST_F(PrintJobTest, AnErrorInOneOrderIsCollectedAndTheNextOrdersGoOn)
{
    // Declared before both jobs and kept to the end of the test, because the booking is carried
    // out through it while they run.
    TInProcessOutbound outbound(FParams); // the booking is a job of the REST service
    AddOrder(900011, 0);
    // The third argument is the payment term. Term 3 sets this order apart from its two
    // neighbours, which keep term 2.
    AddOrder(900012, 0, 3);
    AddOrder(900013, 0);
    AddForm(QStringLiteral("OPL"), kLayout);
    // The middle order's payment term also gets a file form that books with the shipping
    // service, whose address is not set.
    const int fileForm = AddForm(QStringLiteral("OPL"), kLayout, 1);
    Sql(QStringLiteral("update Formular set Fo_Beskrivelse = 'Cargonizer' where Fo_ID = :Fo"), {{QStringLiteral("Fo"), fileForm}});
    // Without this row the file form would have no rules and would fit all three orders, and the
    // first order would already fail in the aborting run below.
    Sql(QStringLiteral("insert into FormularBB (FoBB_Fo_ID, FoBB_Bb_ID) values (:Fo, 3)"), {{QStringLiteral("Fo"), fileForm}});

    auto job = Job(TPrintJobType::pjtPlukkliste, {900011, 900012, 900013});
    job->DefaultPrint = true;
    Run(*job);
    // The plain form is printed once for each order. The middle order keeps its print although its
    // file form fails.
    EXPECT_EQ(Printed.size(), 3);
    // The error summary is the last line of the log and comes after the total, which is why the
    // total is looked up at the second to last place.
    const QString summary = job->GetLog().last();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Følgende feil oppstod: Adressen til fraktbookingtjenesten må være en https-adresse")))
        << summary.toStdString();
    // The order with the error is still counted, as one of its forms was printed. An order that
    // gets no print at all is left out of the total.
    EXPECT_EQ(job->GetLog()[job->GetLog().size() - 2], QStringLiteral("Det er skrevet ut totalt 3 ordrer"));

    // With AbortOnException the error ends the run at that order and reaches the caller.
    Printed.clear();
    int progress = 0;
    auto aborting = Job(TPrintJobType::pjtPlukkliste, {900011, 900012, 900013});
    aborting->DefaultPrint = true;
    aborting->AbortOnException = true;
    aborting->OnPrintProgress = [&](TfrmPrintJob*, int, int) { ++progress; };
    // Execute is called directly here, so that the exception itself is what the expectation sees.
    EXPECT_THROW(aborting->Execute(), Exception);
    // Two orders were begun but one progress call came: progress is reported when an order is
    // done, so the failing order gives none and the third is not reached.
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(Printed.size(), 2); // the first order, and the middle order's printed form before the file form
}

// Three forms without rules all fit the order. The event then comes three times by default, and
// once when BeforePrintOncePerOrderOnly is set.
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
            // The event hands over the job itself, so a handler shared by several jobs can tell
            // which one is printing.
            EXPECT_EQ(sender, job.get());
            ++fired;
        };
        Run(*job);
        EXPECT_EQ(fired, once ? 1 : 3);
    }
}

// Status 6 marks a slip already printed and leads to the question; the order with status 4 is
// printed without one. Answering no skips that order only, and the run goes on to the next.
TEST_F(PrintJobTest, APackingSlipPrintedBeforeIsAskedForAndSkippedOnNo)
{
    AddOrder(900031, 6); // effectuated, packing slip printed
    AddOrder(900032, 4);
    AddForm(QStringLiteral("OPS"), kLayout);
    auto job = Job(TPrintJobType::pjtPakkseddel, {900031, 900032});
    // The question and the closing total are shown as boxes only when the job is not silent. The
    // second half of the test relies on Job() giving a silent one.
    job->Silent = false;
    job->DefaultPrint = true;
    (*Boxes)->Answers = {TModalResult::mrNo};
    Run(*job);
    EXPECT_EQ(Printed.size(), 1);
    // The full list of boxes is compared: one question, for 900031, and the total. The total is 1,
    // so the skipped order is not counted.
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

// The datasets are read directly, without a print, to check the calculated fields a layout can
// use. Opening qryOrdre is enough to make the order's lines available as well.
TEST_F(PrintJobTest, TheOrderRowCarriesItsPaymentReferenceAndTheLinesTheirQuantities)
{
    AddOrder(900041, 69); // effectuated offer: ordered quantities, cost of the delivered ones
    Sql(QStringLiteral("update Ordre set Or_Fakturanummer = 4711 where Or_ID = 900041"));
    Sql(QStringLiteral("update Innstillinger set In_OCRFont = 'OCR-B', In_OCRFelter = 'Or_Fakturanummer:faktura,Or_Ku_ID', "
                       "In_OCRLengdeInklSjekk = 15"));
    // The settings were changed by plain SQL, so the program must read them again before the job
    // builds the payment reference from them.
    RefreshSettings();
    auto job = Job(TPrintJobType::pjtEksternfaktura, {900041});
    try {
        // The query is opened inside a try block so that a database error is shown with its
        // details; FAIL then leaves the test before the fields are read.
        job->qryOrdre->Open();
    } catch (const std::exception& e) {
        FAIL() << ExceptionDetail(e).toStdString();
    }
    ASSERT_EQ(job->qryOrdre->RecordCount(), 1);
    // The reference joins the configured fields in order: 4711, then customer 10002, then the
    // MOD10 check digit 6 of 471110002. Those ten digits are filled with zeros on the left to the
    // configured length of 15, check digit included.
    EXPECT_EQ(job->qryOrdre->FieldByName(QStringLiteral("ZOD"))->AsString(), QStringLiteral("000004711100026"));
    // The order total counts the delivered quantity: 2 x 100 less 10 % is 180, plus 59,90 gives
    // 239,90, and with 25 % VAT 299,875, rounded to 299,88. The whole and the decimal part are
    // separate fields.
    EXPECT_EQ(job->qryOrdre->FieldByName(QStringLiteral("SumInklMvaHELTALLSDEL"))->AsCurrency(), TCurrency(299));
    EXPECT_EQ(job->qryOrdre->FieldByName(QStringLiteral("SumInklMvaDESIMALTALLSDEL"))->AsCurrency(), TCurrency(88));
    // Locate moves the dataset to the line of this item, and the fields below are read from that
    // row; hence the ASSERT.
    ASSERT_TRUE(job->qryOrdrelinje->Locate(QStringLiteral("Ol_Va_ID"), QStringLiteral("100001")));
    // The line sum uses the ordered quantity, 3 x 100 less 10 %, unlike the order total above,
    // which uses the two delivered.
    EXPECT_EQ(job->qryOrdrelinje->FieldByName(QStringLiteral("LinjeSumEtterRabatt"))->AsCurrency(), TCurrency(270));
    EXPECT_EQ(job->qryOrdrelinje->FieldByName(QStringLiteral("DB"))->AsCurrency(), TCurrency(190)); // 270 - 2 x 40
}

TEST_F(PrintJobTest, EachPickingListIsReportedToTheServiceAndAFailedExportDoesNotStopThePrinting)
{
    TapiWrapper& api = StartService();
    // The service starts on its own time. Waiting here makes sure the export meets a running
    // service and not one that is still starting.
    ASSERT_TRUE(WaitPatiently([&] { return api.Available(); }));
    AddOrder(900051, 0);
    AddForm(QStringLiteral("OPL"), kLayout);
    // The sink is shared between the logger and the test, so its lines can still be read after the
    // logger has let go of it.
    auto sink = std::make_shared<TLinesSink>();
    Logger().AddSink(sink);
    auto job = Job(TPrintJobType::pjtPlukkliste, {900051});
    job->DefaultPrint = true;
    Run(*job);
    Logger().ClearSinks();
    // The failed export must not cost the user the paper: the list is printed all the same, and
    // the failure is found in the program log.
    EXPECT_EQ(Printed.size(), 1);
    // The service has no outside picking system to hand the list to, and says so.
    const QString logged = sink->Lines().join(QLatin1Char('\n'));
    EXPECT_TRUE(logged.contains(QStringLiteral("An error occured while exporting pick list to external system")))
        << logged.toStdString();
}

// The invoice and delivery addresses a layout prints, by what the order and its customer hold.
TEST_F(PrintJobTest, TheAddressesComeFromTheOrderTheHeadOfficeOrTheCustomer)
{
    // One order is used throughout, and sources of higher rank are added step by step. Each check
    // therefore also shows that the new source wins over those already there.
    AddOrder(900091, 0);
    // Adds an address and links it either to the order or to customer 10002. The type decides its
    // use: 2 and 4 serve as delivery addresses below, and 3 as an invoice address.
    const auto address = [&](int id, int type, const char* line1, bool ofOrder) {
        Sql(QStringLiteral("insert into Adresse (Adr_Id, Adr_At_Id, Adr_Adresse1, Adr_Adresse2, Adr_Po_Id, Adr_La_Id) "
                           "values (:Id, :Type, :Linje, 'Linje to', '5003', 'NO')"),
            {{QStringLiteral("Id"), id}, {QStringLiteral("Type"), type}, {QStringLiteral("Linje"), QString::fromUtf8(line1)}});
        Sql(ofOrder ? QStringLiteral("insert into OrdreAdresse (Oad_Or_Id, Oad_Adr_Id) values (900091, :Id)")
                    : QStringLiteral("insert into KundeAdresse (Kad_Ku_Id, Kad_Adr_Id) values (10002, :Id)"),
            {{QStringLiteral("Id"), id}});
    };
    // Builds a new job on each call, so that the addresses are read from the database as it is at
    // that moment and not from a dataset opened before the last change.
    const auto lines = [&](const char* dataSet) {
        auto job = Job(TPrintJobType::pjtEksternfaktura, {900091});
        job->qryOrdre->Open();
        TDataSet* d = job->findChild<TDataSet*>(QString::fromLatin1(dataSet));
        // An EXPECT and not an ASSERT, because ASSERT leaves with an empty return and cannot be
        // used in a lambda that returns a value.
        EXPECT_EQ(d->RecordCount(), 1) << dataSet;
        // The fourth line is reported as null or set, so that a database null is told apart from
        // an empty text.
        return QStringList({d->FieldByName(QStringLiteral("Linje1"))->AsString(), d->FieldByName(QStringLiteral("Linje2"))->AsString(),
                            d->FieldByName(QStringLiteral("Linje4"))->IsNull() ? QStringLiteral("null") : QStringLiteral("set")});
    };
    // The customer itself: three lines, the fourth null.
    const QString kunde = Value(QStringLiteral("select Ku_Navn from Kunde where Ku_ID = 10002")).toString();
    const QString adresse1 = Value(QStringLiteral("select Ku_Adresse1 from Kunde where Ku_ID = 10002")).toString();
    EXPECT_EQ(lines("qryFakturaAdresse"), QStringList({kunde, adresse1, QStringLiteral("null")}));
    EXPECT_EQ(lines("qryLeveringsadresse"), QStringList({kunde, adresse1, QStringLiteral("null")}));

    // A head office takes the invoices; the customer's delivery line and addresses take the goods.
    Sql(QStringLiteral("insert into KundeRelasjon (Krl_Fra_Ku_Id, Krl_Til_Ku_Id, Krl_Krt_ID) values (10002, 10003, 'HQ')"));
    Sql(QStringLiteral("update Kunde set Ku_LevAdresse1 = 'Lagerveien 1' where Ku_ID = 10002"));
    EXPECT_EQ(lines("qryFakturaAdresse")[0], Value(QStringLiteral("select Ku_Navn from Kunde where Ku_ID = 10003")).toString());
    EXPECT_EQ(lines("qryLeveringsadresse"), QStringList({kunde, QStringLiteral("Lagerveien 1"), QStringLiteral("null")}));
    address(990001, 2, "Kundens levering", false);
    address(990002, 4, "Kundens alternative", false);
    // Both customer addresses exist now, and type 4 goes before type 2.
    EXPECT_EQ(lines("qryLeveringsadresse")[0], QStringLiteral("Kundens alternative"));
    // The order's own addresses come first.
    address(990003, 2, "Ordrens levering", true);
    address(990004, 3, "Ordrens faktura", true);
    // The order's address of type 2 wins even over the customer's type 4: whose address it is
    // counts before its type.
    EXPECT_EQ(lines("qryLeveringsadresse")[0], QStringLiteral("Ordrens levering"));
    // The order's own invoice address also goes before the head office, whose relation is still in
    // place.
    EXPECT_EQ(lines("qryFakturaAdresse")[0], QStringLiteral("Ordrens faktura"));
}

// Both items are out of stock, one at zero and one below it. Only the first has purchases under
// way, so only that line can give a date.
TEST_F(PrintJobTest, ALineOutOfStockShowsWhenMoreIsExpected)
{
    AddOrder(900101, 0);
    Sql(QStringLiteral("update Beholdning set Bh_Antall = 0 where Bh_Va_ID = '100001' and Bh_Ik_Ku_ID = 1000"));
    Sql(QStringLiteral("update Beholdning set Bh_Antall = -2 where Bh_Va_ID = '100002' and Bh_Ik_Ku_ID = 1000"));
    Sql(QStringLiteral("insert into Bestilling (Be_ID, Be_Dato, Be_Status) values (990101, localtimestamp, 1)"));
    // Two purchase lines are still open, due 14 March and 1 February. The third has the earliest
    // date but is fully delivered, so it must not count, and 1 February is the date shown.
    Sql(QStringLiteral("insert into Bestillingslinje (Bl_ID, Bl_Be_ID, Bl_Va_ID, Bl_Bestilt, Bl_Levert, Bl_ForventetInnDato) values "
                       "(990101, 990101, '100001', 10, 0, '2027-03-14'), (990102, 990101, '100001', 5, 0, '2027-02-01'), "
                       "(990103, 990101, '100001', 5, 5, '2027-01-01')"));
    auto job = Job(TPrintJobType::pjtPlukkliste, {900101});
    job->qryOrdre->Open();
    TDataSet* l = job->qryOrdrelinje;
    ASSERT_TRUE(l->Locate(QStringLiteral("Ol_Va_ID"), QStringLiteral("100001")));
    EXPECT_EQ(l->FieldByName(QStringLiteral("ol_status_1"))->AsString(), QStringLiteral("Forventet inn 01.02.27"));
    ASSERT_TRUE(l->Locate(QStringLiteral("Ol_Va_ID"), QStringLiteral("100002")));
    // Nothing is on order for this item, so the line says sold out and gives no date.
    EXPECT_EQ(l->FieldByName(QStringLiteral("ol_status_1"))->AsString(), QStringLiteral("Utsolgt"));
}

// The layout's image takes its file name from a text field of the order. The first pass names a
// real file and the second a missing one, which must leave the picture out without stopping the
// print.
TEST_F(PrintJobTest, APictureBoundToATextFieldIsLoadedFromTheFileItNames)
{
    AddOrder(900111, 0);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = FOut.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(picture.save(file));
    AddForm(QStringLiteral("OBK"), QStringLiteral("ostrel-rapport 1\nreport title=\"Bilde\"\nband kind=title name=Tittel height=20\n"
                                                  "  image x=0 y=0 w=20 h=20 source=field:qryOrdre.Or_Info\nend\n"));
    for (const QString& info : {file, FOut.filePath(QStringLiteral("finnes-ikke.png"))}) {
        Sql(QStringLiteral("update Ordre set Or_Info = :Info where Or_ID = 900111"), {{QStringLiteral("Info"), info}});
        // Emptied for each pass, so that index 0 below is the print of this pass.
        Pictures.clear();
        auto job = Job(TPrintJobType::pjtOrdrebekreftelse, {900111});
        job->DefaultPrint = true;
        Run(*job);
        ASSERT_EQ(Pictures.size(), 1);
        // The entry is the number of pictures in the printed document: 1 when the file was loaded
        // and 0 when it does not exist.
        EXPECT_EQ(Pictures[0], info == file ? 1 : 0) << info.toStdString();
    }
}

// The first run finds no form for an offer and must say so twice, in the log as it goes and in the
// closing error summary. After a form is added, a second run shows the document as a preview only.
TEST_F(PrintJobTest, AnOrderWithoutFormsIsNamedAmongTheErrorsNotCountedAndAPreviewRendersNoFiles)
{
    AddOrder(900121, 0);
    auto job = Job(TPrintJobType::pjtTilbud, {900121});
    Run(*job);
    const QString notPrinted = QStringLiteral("Ordre 900121 er behandlet men ikke skrevet ut, fordi ingen formular var tilgjengelige");
    // The summary ends each error with a carriage return, which is why the last line has one and
    // the log line with the same text has none.
    EXPECT_EQ(job->GetLog(), QStringList({QStringLiteral("--- Behandler fakturanr. 0, kunde Butikk Bergen AS"), notPrinted,
                                          QStringLiteral("Det er skrevet ut totalt 0 ordrer"),
                                          QStringLiteral("Følgende feil oppstod: ") + notPrinted + QLatin1Char('\r')}));
    EXPECT_TRUE(job->DocumentOrders().isEmpty());

    AddForm(QStringLiteral("OTI"), kLayout);
    int previewed = 0;
    // The previewer is shared by the whole program. It is kept and put back after the run, because
    // the replacement refers to a local variable of this test.
    const TDocumentPreviewer keep = DocumentPreviewer();
    DocumentPreviewer() = [&](const ostrel::report::TReportDocument& doc) {
        ++previewed;
        EXPECT_TRUE(doc.PageText(0).contains(QStringLiteral("Ordre 900121")));
    };
    auto preview = Job(TPrintJobType::pjtTilbud, {900121});
    preview->DefaultPreview = true;
    Run(*preview);
    DocumentPreviewer() = keep;
    EXPECT_EQ(previewed, 1);
    EXPECT_TRUE(Printed.isEmpty());
    // Looks only at files directly in the output folder, where the PDF of a document would be;
    // subfolders are not searched.
    EXPECT_TRUE(QDir(FOut.path()).entryList(QDir::Files).isEmpty());
}
