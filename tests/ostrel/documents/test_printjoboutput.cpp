// What the print-job engine makes of each document, run as a plain user: files with free
// names and their text pinned, the archive, the customer's EDI server (a loopback FTP server
// the service's worker reaches in-process), the workstation's printer settings, and the forms
// the operator chooses by hand.
#include "printjobtest.h"

#include "ostrel/documents/tfrmformularutskrift.h"

#include "../../fakes/fakeftpserver.h"
#include "../../support/inprocessoutbound.h"

#include <QComboBox>
#include <QSpinBox>

#include "../../core/report/referencefiles.h"

// Two orders of check run here: the file names come from the order id and skip names already
// taken, and the contents are compared as extracted PDF text and as one CSV row.
TEST_F(PrintJobTest, FilesRenderedToFileOnlyPinTheTextAndTakeFreeNames)
{
    AddOrder(900002, 0);
    AddForm(QStringLiteral("OPS"), kLayout);
    auto job = Job(TPrintJobType::pjtPakkseddel, {900002});
    job->RenderToFileOnly = true;
    job->ExportFormats = {TOstrelInvoiceExportFormats::efPDF, TOstrelInvoiceExportFormats::efCSV};
    Run(*job);
    // The same job runs again on purpose. The names of the first run are taken by now, so the
    // second pair gets "(0)" before the extension, and GeneratedFiles keeps growing: 2 formats
    // times 2 runs gives the 4 entries below.
    Run(*job);

    EXPECT_TRUE(Printed.isEmpty());
    // An ASSERT and not an EXPECT, because the checks below index entries 0 to 3 and must not run
    // on a shorter list.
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
    // Pins the CSV dialect: quoted fields, semicolons between them and a decimal comma in the
    // amount.
    EXPECT_TRUE(csv.contains(QStringLiteral("\"100001\";\"3\";\"270,00\""))) << csv.toStdString();
}

TEST_F(PrintJobTest, AnInvoiceIsArchivedAndUploadedToTheCustomersEdiServerWithItsPasswordAndNotPrinted)
{
    TFakeFtpServer ftp(QStringLiteral("edi"), QStringLiteral("hemmelig"));
    // One call makes both folders. The final folder lies inside the upload folder, so 'inn' and
    // 'ferdig' in the EdiServer row below end up as inn/ferdig on the server.
    QDir().mkpath(ftp.Root() + QStringLiteral("/inn/ferdig"));
    // Declared after the fake server and therefore destroyed before it, so the worker does not
    // outlive the server it talks to.
    TInProcessOutbound outbound(FParams);
    AddOrder(900061, 15);
    // The invoice number differs from the order id so that the checks can tell them apart: the
    // file must be 700061.pdf, while the archive entry must point to order 900061.
    Sql(QStringLiteral("update Ordre set Or_Fakturanummer = 700061 where Or_ID = 900061"));
    Sql(QStringLiteral("insert into EdiServer (Eds_ID, Eds_Servernavn, Eds_Brukernavn, Eds_OpplastKatalog, Eds_EndeligKatalog) "
                       "values ('TESTEDI', :Server, 'edi', 'inn', 'ferdig')"),
        {{QStringLiteral("Server"), ftp.Server()}});
    // The password sits in a table of its own, which the plain user cannot read, as the end of
    // this test checks. It has to match the one given to the fake server, or the first login would
    // be refused.
    Sql(QStringLiteral("insert into EdiServerHemmelig (Eds_ID, Eds_Passord) values ('TESTEDI', 'hemmelig')"));
    Sql(QStringLiteral("update Kunde set Ku_Eds_ID = 'TESTEDI', Ku_Epost_Faktura = 'faktura@bergen.no', "
                       "Ku_Epost_Faktura_Format = 1, Ku_Epp_ID = null where Ku_ID = 10002"));
    // Clearing the flag on existing profiles leaves the one inserted next as the sole standard
    // profile; the customer above has no profile of its own (Ku_Epp_ID is null).
    Sql(QStringLiteral("update EpostProfil set Epp_Standard = 0"));
    // The later checks depend on these flags: with Epp_TilDokumentArkiv at 1 the PDF is archived,
    // and with Epp_Utskrift at 0 nothing reaches Printed.
    Sql(QStringLiteral("insert into EpostProfil (Epp_Id, Epp_Navn, Epp_Epost, Epp_Standard, Epp_TilDokumentArkiv, Epp_Utskrift) "
                       "values (9001, 'Faktura', 1, 1, 1, 0)"));
    AddForm(QStringLiteral("OEF"), kLayout);
    auto job = Job(TPrintJobType::pjtEksternfaktura, {900061});
    Run(*job);

    // The PDF is named by the invoice number, filed under the order and sent to the EDI server:
    // into the upload folder, logged in with the server's password, then moved to the final one.
    const QString pdf = FOut.path() + QStringLiteral("/700061.pdf");
    ASSERT_EQ(job->GeneratedFiles.Count(), 1);
    EXPECT_EQ(job->GeneratedFiles[0].FileName, pdf);
    EXPECT_TRUE(job->GeneratedFiles[0].SavedToDocumentArchive);
    // De_Id holds ids of different kinds of objects, so the join on Objekt is needed to count the
    // archive entry of the order and not of something else with the same number.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from DokumentEier e join Objekt o on o.Ob_ID = e.De_Ob_ID "
                                   "where o.Ob_Navn = 'Ordre' and e.De_Id = 900061")).toInt(),
              1);
    // Compares the bytes, so a transfer that altered the PDF would fail here even if the file had
    // arrived under the right name.
    EXPECT_EQ(ReadFile(ftp.Root() + QStringLiteral("/inn/ferdig/700061.pdf")), ReadFile(pdf));
    // The file must be gone from the upload folder: it is moved to the final one, not copied.
    EXPECT_FALSE(QFile::exists(ftp.Root() + QStringLiteral("/inn/700061.pdf")));
    EXPECT_EQ(ftp.CommandLog().count("STOR 700061.pdf"), 1);
    EXPECT_TRUE(ftp.CommandLog().contains("USER edi"));
    EXPECT_FALSE(ftp.CommandLog().contains("hemmelig")) << "the password is never logged";
    EXPECT_TRUE(Printed.isEmpty());
    // The profile names no mail server: the run says the sending failed, never that it was sent.
    const QString log = job->GetLog().join(QLatin1Char('\n'));
    // The failed e-mail does not stop the job. The archiving and the upload checked above have
    // still been done, and the failure shows up as a line in the log.
    EXPECT_TRUE(log.contains(QStringLiteral("Feil oppstod ved sending av dokument til faktura@bergen.no (Feil:"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("er sendt pr. e-post"))) << log.toStdString();
    // "( Fil:" is part of the message for a failed upload, as the refused login further down
    // shows, so its absence here means that no such failure was logged.
    EXPECT_FALSE(log.contains(QStringLiteral("( Fil:"))) << log.toStdString();
    // No program reads the server's password.
    EXPECT_THROW(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select Eds_Passord from EdiServerHemmelig")),
                 Exception);

    // A server that refuses the login: the run says why in Norwegian, and nothing arrives.
    QFile::remove(ftp.Root() + QStringLiteral("/inn/ferdig/700061.pdf"));
    // Only the database gets the new password while the fake server keeps the old one, so the
    // login is refused. The uploaded file was removed first, so a file found afterwards could come
    // only from this second job.
    Sql(QStringLiteral("update EdiServerHemmelig set Eds_Passord = 'feil' where Eds_ID = 'TESTEDI'"));
    auto again = Job(TPrintJobType::pjtEksternfaktura, {900061});
    Run(*again);
    const QString failed = again->GetLog().join(QLatin1Char('\n'));
    EXPECT_TRUE(failed.contains(QStringLiteral("Klarte ikke å koble til FTP-serveren TESTEDI: Tilkobling: brukernavnet eller passordet "
                                               "ble ikke godtatt av serveren ( Fil: ")))
        << failed.toStdString();
    // Both folders are checked, since a file left in the upload folder would mean that the
    // transfer had begun despite the refused login.
    EXPECT_FALSE(QFile::exists(ftp.Root() + QStringLiteral("/inn/ferdig/700061.pdf")));
    EXPECT_FALSE(QFile::exists(ftp.Root() + QStringLiteral("/inn/700061.pdf")));
}

// Three levels decide how a document is printed: the '*' row for every workstation, the row of
// this computer, and values set on the job itself. The cases build on each other, as the rows
// inserted stay in the table.
TEST_F(PrintJobTest, TheWorkstationsOwnSettingComesBeforeTheStandardOneAndTheJobsCopiesWin)
{
    AddOrder(900071, 0);
    const int form = AddForm(QStringLiteral("OBK"), kLayout);
    const QString computer = TCurrentUser::Instance().ComputerName();
    // Both Klient rows are set up from the start; what changes between the cases is whether this
    // computer also has a row in FormularUtskrift.
    Sql(QStringLiteral("insert into Klient (Klt_Navn, Klt_Domain) values ('*', ''), (:Maskin, 'KONTOR')"),
        {{QStringLiteral("Maskin"), computer}});
    Sql(QStringLiteral("insert into FormularUtskrift (FoU_Fo_ID, FoU_Klt_Navn, FoU_Klt_Domain, FoU_SkriverNavn, FoU_Skuff, "
                       "FoU_SkuffID, FoU_AntEks) values (:Fo, '*', '', 'Felles', null, -1, 2)"),
        {{QStringLiteral("Fo"), form}});
    // The first case gets the '*' row: Felles, no bin, 2 copies. The second gets this computer's
    // row: Lager, Lower, 3 copies. In the third the job's 1 copy replaces the 3, but printer and
    // bin still come from the row.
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
        // The third case runs this insert again, and "on conflict do nothing" lets the existing
        // row stand. The case without an own row must come first, because nothing removes the row
        // afterwards.
        if (c.own)
            Sql(QStringLiteral("insert into FormularUtskrift (FoU_Fo_ID, FoU_Klt_Navn, FoU_Klt_Domain, FoU_SkriverNavn, FoU_Skuff, "
                               "FoU_SkuffID, FoU_AntEks) values (:Fo, :Maskin, 'KONTOR', 'Lager', 'Lower', null, 3) "
                               "on conflict do nothing"),
                {{QStringLiteral("Fo"), form}, {QStringLiteral("Maskin"), computer}});
        Requests.clear();
        auto job = Job(TPrintJobType::pjtOrdrebekreftelse, {900071});
        job->DefaultPrint = true;
        // 0 means that the job has no wish of its own, so the number of copies in the setting
        // applies.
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
    // A printer the system does not know is tried all the same, and the run log says so.
    EXPECT_TRUE(job->GetLog().contains(QStringLiteral("Klarte ikke sette printerindeks til -1 (Valgt)")))
        << job->GetLog().join(QLatin1Char('\n')).toStdString();
}

// With three forms for one type, the rules print each of them for each order. That makes the
// number of prints tell which way was taken: 2 orders give 6 prints by the rules and 2 with a
// single form chosen.
TEST_F(PrintJobTest, FormsChosenByHandArePrintedInsteadOfTheRulesChoice)
{
    AddOrder(900081, 0);
    AddOrder(900082, 0);
    QList<int> forms;
    for (int i = 0; i < 3; ++i)
        forms << AddForm(QStringLiteral("OBK"), kLayout);
    // Answers the next choice dialogs (each one once) as the operator would.
    const auto choose = [&](int form, bool forAll, const char* button, int times) {
        // One handler is registered for each dialog expected. The "answered" property keeps a
        // later handler from matching a dialog that has been answered but has not yet gone away.
        for (int i = 0; i < times; ++i)
            WhenModalMatching(
                [](QWidget* w) { return qobject_cast<TfrmVelgFormularManueltDlg*>(w) && !w->property("answered").toBool(); },
                [=](QWidget* w) {
                    auto* dlg = qobject_cast<TfrmVelgFormularManueltDlg*>(w);
                    dlg->setProperty("answered", true);
                    TDataSet* list = dlg->memFormular;
                    EXPECT_EQ(list->RecordCount(), 3);
                    // Form 0 ticks nothing. Otherwise Locate makes the form's row current, and the
                    // tick has to go through Edit and Post to be stored in the list.
                    if (form && list->Locate(QStringLiteral("Fo_Id"), form)) {
                        list->Edit();
                        list->FieldByName(QStringLiteral("Fo_Valgt"))->SetValue(true);
                        list->Post();
                    }
                    // Has to be set before the click below, which ends the dialog with whatever is
                    // chosen at that moment.
                    dlg->cbApplyToAll->setChecked(forAll);
                    dlg->findChild<QPushButton*>(QString::fromLatin1(button))->click();
                });
    };
    struct Case {
        const char* name;
        bool forAll;
        const char* button;
        int printed;
    } cases[] = {
        {"one form for all orders", true, "btnOK", 2},
        {"the rules for each order", false, "btnBrukStandard", 6},
    };
    for (const Case& c : cases) {
        Printed.clear();
        Requests.clear();
        auto job = Job(TPrintJobType::pjtOrdrebekreftelse, {900081, 900082});
        job->DefaultPrint = true;
        job->SetManualFormSelection(true);
        // Applied to all orders, one answer serves both; otherwise the dialog comes once per
        // order, hence 2. In the second case forms[1] is ticked as well, but btnBrukStandard
        // disregards the tick and 6 documents are printed.
        choose(forms[1], c.forAll, c.button, c.forAll ? 1 : 2);
        Run(*job);
        EXPECT_EQ(Printed.size(), c.printed) << c.name;
        // The title carries the id of the form. The space after the number keeps an id such as 1
        // from matching 12.
        if (c.printed == 2)
            for (const TPrintRequest& r : Requests)
                EXPECT_TRUE(r.Title.startsWith(QStringLiteral("Formular %1 ").arg(forms[1]))) << r.Title.toStdString();
    }
    Printed.clear();
    auto job = Job(TPrintJobType::pjtOrdrebekreftelse, {900081, 900082});
    job->DefaultPrint = true;
    job->SetManualFormSelection(true);
    choose(0, false, "btnAvbryt", 1);
    // Cancelling the dialog for the first order aborts the whole job: EAbort leaves Execute, no
    // document is printed and the second order is not asked about, so one answer is enough.
    EXPECT_THROW(job->Execute(), EAbort);
    EXPECT_TRUE(Printed.isEmpty());
}

TEST_F(PrintJobTest, TheStandardChoiceIsKeptPerUserForAllTypesTogether)
{
    const int a = AddForm(QStringLiteral("OBK"), kLayout);
    const int b = AddForm(QStringLiteral("OBK"), kLayout);
    const int c = AddForm(QStringLiteral("OPL"), kLayout);
    // An ASSERT in this lambda returns from the lambda alone; the test itself goes on after a
    // failed Locate.
    const auto tick = [](TfrmVelgFormularManueltDlg& dlg, int id) {
        ASSERT_TRUE(dlg.memFormular->Locate(QStringLiteral("Fo_Id"), id));
        dlg.memFormular->Edit();
        dlg.memFormular->FieldByName(QStringLiteral("Fo_Valgt"))->SetValue(true);
        dlg.memFormular->Post();
    };
    TfrmVelgFormularManueltDlg dlg;
    dlg.Fill(QStringLiteral("OBK"));
    // The -1 keeps the list usable in an SQL "in" condition when nothing is ticked.
    EXPECT_EQ(dlg.Fo_Id_List(), QStringLiteral("(-1)"));
    // Ticked in the opposite order to the list expected below, to show that the result does not
    // follow the order of ticking.
    tick(dlg, b);
    tick(dlg, a);
    EXPECT_EQ(dlg.Fo_Id_List(), QStringLiteral("(-1,%1,%2)").arg(a).arg(b));
    dlg.btnLagreStandard->click();
    // Filling again reads the saved standard back, so the ticks found next come from storage and
    // not from what was left in the dialog.
    dlg.Fill(QStringLiteral("OBK"));
    EXPECT_EQ(dlg.ChosenIds(), QList<int>({a, b}));
    // A standard saved for another type drops the first type's ticks.
    dlg.Fill(QStringLiteral("OPL"));
    tick(dlg, c);
    // Saves the ticks of the list now loaded, which holds OPL forms. They replace the whole
    // standard of the user, so a and b are no longer ticked when OBK is loaded again.
    dlg.SaveStandard();
    dlg.Fill(QStringLiteral("OBK"));
    EXPECT_TRUE(dlg.ChosenIds().isEmpty());
}

// The workstation settings window, as an administrator sets up a form's printer, bin and copies.
class FormularUtskriftTest : public PrintJobTest {
protected:
    void SetUp() override
    {
        PrintJobTest::SetUp();
        ConnectAs({QStringLiteral("r_OstrelAdministrator")});
        // The printer functions are shared by the whole process. The copy has to be taken before
        // they are replaced below, so that TearDown can put them back for later tests.
        FKeep = Printers();
        Printers().Names = [] { return QStringList({QStringLiteral("Skriver A"), QStringLiteral("Skriver B")}); };
        Printers().Default = [] { return QStringLiteral("Skriver A"); };
        // Only Skriver B has bins, so a test must choose that printer before it can pick a bin,
        // and switching to Skriver A leaves none to pick.
        Printers().Bins = [](const QString& printer) {
            return printer == QLatin1String("Skriver B")
                       ? QList<std::pair<QString, int>>({{QStringLiteral("Upper"), 1}, {QStringLiteral("Lower"), 2}})
                       : QList<std::pair<QString, int>>();
        };
        FForm = AddForm(QStringLiteral("OPS"), kLayout);
        Sql(QStringLiteral("insert into Klient (Klt_Navn, Klt_Domain) values ('*', '')"));
    }
    void TearDown() override
    {
        Printers() = FKeep;
        PrintJobTest::TearDown();
    }
    // Qt emits activated when a user chooses an entry, not when code calls setCurrentIndex, so the
    // signal is emitted by hand to reach the window's handlers. If the text is missing, ASSERT_GE
    // leaves this helper but not the calling test.
    static void Pick(QComboBox* combo, const QString& text)
    {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
    // Returns printer, bin name, bin id, copies and the stored blob, in that order. The blob is
    // read as hex so that it compares as plain text. The queries filter on the form alone, so they
    // suit tests with one setting for it.
    QVariantList Row()
    {
        return {Value(QStringLiteral("select FoU_SkriverNavn from FormularUtskrift where FoU_Fo_ID = :Fo"), {{QStringLiteral("Fo"), FForm}}),
                Value(QStringLiteral("select FoU_Skuff from FormularUtskrift where FoU_Fo_ID = :Fo"), {{QStringLiteral("Fo"), FForm}}),
                Value(QStringLiteral("select FoU_SkuffID from FormularUtskrift where FoU_Fo_ID = :Fo"), {{QStringLiteral("Fo"), FForm}}),
                Value(QStringLiteral("select FoU_AntEks from FormularUtskrift where FoU_Fo_ID = :Fo"), {{QStringLiteral("Fo"), FForm}}),
                Value(QStringLiteral("select encode(FoU_Skriverinstillinger, 'hex') from FormularUtskrift where FoU_Fo_ID = :Fo"),
                      {{QStringLiteral("Fo"), FForm}})};
    }
    int FForm = 0;

private:
    TPrinters FKeep;
};

TEST_F(FormularUtskriftTest, ASettingIsSavedWithTheChosenPrinterBinAndCopies)
{
    {
        // The inner block destroys this window before the rows are counted, so the count also
        // covers what closing it might have saved.
        TfrmFormularUtskrift window;
        EXPECT_TRUE(window.Execute(FForm, false));
        EXPECT_EQ(window.cbFormular->currentData().toInt(), FForm);
        EXPECT_EQ(window.cbSkuff->currentText(), QStringLiteral("<Ikke angitt>"));
    }
    // Prepared but not shown, the window leaves no trace.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from FormularUtskrift")).toInt(), 0);

    TfrmFormularUtskrift window;
    window.Execute(FForm, false);
    Pick(window.cbSkriver, QStringLiteral("Skriver B"));
    Pick(window.cbSkuff, QStringLiteral("Lower"));
    window.udAntall->setValue(3);
    window.btnLagre->click();
    // The bin id 2 is the number paired with "Lower" in the list of bins that SetUp supplies for
    // Skriver B.
    EXPECT_EQ(Row(), QVariantList({QStringLiteral("Skriver B"), QStringLiteral("Lower"), 2, 3, QStringLiteral("0103")}));

    // No bin and no copies.
    Pick(window.cbSkriver, QStringLiteral("Skriver A"));
    // Index -1 clears the choice of bin. It is saved as an empty name with id -1, and the existing
    // row is updated instead of a second one being added.
    window.cbSkuff->setCurrentIndex(-1);
    window.udAntall->setValue(0);
    window.btnLagre->click();
    EXPECT_EQ(Row(), QVariantList({QStringLiteral("Skriver A"), QString(), -1, 0, QStringLiteral("0000")}));

    // "Slett" asks first; No keeps the setting.
    (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrYes};
    // Takes the first answer, No, so the row survives; the second click takes Yes and removes it.
    // The same question must have been shown both times.
    window.btnSlett->click();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from FormularUtskrift")).toInt(), 1);
    window.btnSlett->click();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from FormularUtskrift")).toInt(), 0);
    EXPECT_EQ((*Boxes)->Texts().count(QStringLiteral("Vil du slette de valgte innstillingene ?")), 2);
}

// The blob here is four bytes long, where the window itself writes two, and it does not agree with
// the columns beside it. Printer, bin and copies must be shown from the columns.
TEST_F(FormularUtskriftTest, TheColumnsWinOverALongerStoredBlob)
{
    Sql(QStringLiteral("insert into FormularUtskrift (FoU_Fo_ID, FoU_Klt_Navn, FoU_Klt_Domain, FoU_SkriverNavn, FoU_Skuff, "
                       "FoU_SkuffID, FoU_AntEks, FoU_Skriverinstillinger) "
                       "values (:Fo, '*', '', 'Skriver B', 'Lower', 2, 5, '\\x00090909'::bytea)"),
        {{QStringLiteral("Fo"), FForm}});
    TfrmFormularUtskrift window;
    window.Execute(FForm, false);
    EXPECT_EQ(window.cbSkriver->currentText(), QStringLiteral("Skriver B"));
    EXPECT_EQ(window.cbSkuff->currentText(), QStringLiteral("Lower"));
    EXPECT_EQ(window.udAntall->value(), 5);
}

TEST_F(FormularUtskriftTest, MovingToAnotherWorkstationKeepsTheChangedSettingAndDropsUntouchedOnes)
{
    Sql(QStringLiteral("insert into Klient (Klt_Navn, Klt_Domain) values ('KASSE1', 'BUTIKK'), ('KASSE2', 'BUTIKK')"));
    TfrmFormularUtskrift window;
    window.Execute(FForm, false);
    // The change below applies to the workstation that is current, so '*' is selected first.
    ASSERT_TRUE(window.tblKlient->Locate(QStringLiteral("Klt_Navn"), QStringLiteral("*")));
    window.udAntall->setValue(4);
    // Leaving '*' is what saves its changed setting; no save button is pressed. KASSE1 is then
    // left without a change, so the move to KASSE2 must not store a row for it.
    ASSERT_TRUE(window.tblKlient->Locate(QStringLiteral("Klt_Navn"), QStringLiteral("KASSE1")));
    ASSERT_TRUE(window.tblKlient->Locate(QStringLiteral("Klt_Navn"), QStringLiteral("KASSE2")));
    // The query joins the rows of all workstations into one text, so an unwanted row for KASSE1 or
    // KASSE2 would show up beside the expected "*:4".
    EXPECT_EQ(Value(QStringLiteral("select string_agg(FoU_Klt_Navn || ':' || FoU_AntEks, ',') from FormularUtskrift")).toString(),
              QStringLiteral("*:4"));
}
