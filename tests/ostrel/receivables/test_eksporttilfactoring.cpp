// The factoring export window as a plain user: the list of factoring invoices, the question
// when only some are chosen, the Sparebank1 files written and the invoices journalled with
// the run recorded; the unattended run that journals nothing without AutoJournal and mails
// the files to a loopback SMTP server; and two sessions journalling the same invoices at
// once, each invoice raised once.
#include "receivablesfixture.h"

#include "ostrel/receivables/tfrmeksporttilfactoring.h"

#include "core/applicationpath.h"
#include "core/ui/applicationcontext.h"
#include "core/report/reportpreview.h"
#include "core/ui/gridview.h"
#include "../../fakes/fakesmtpserver.h"
#include "../../support/inprocessoutbound.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace receivablestest;

namespace {

// Fixture for the tests below. Each test gets its own instance, so the invoices, the output folder
// and the outbound host start fresh every time. The window is driven through its public widgets
// and fields, and results are read back from the database, the folder and the fake mail server.
class FactoringTest : public ReceivablesTest {
protected:
    void SetUp() override
    {
        // The base comes first because the outbound host on the next line is built from its
        // FParams, and the SQL needs the database it prepares.
        ReceivablesTest::SetUp();
        Outbound = std::make_unique<TInProcessOutbound>(FParams);
        // Three invoices on factoring terms (one a credit note) and one that is not.
        Sql(QStringLiteral("insert into Betalingsbetingelse (Bb_ID, Bb_Navn, Bb_Factoring) values (77, 'Factoring 30', 1);"
                           "update Kunde set Ku_Type = 1, Ku_OrgNr = '987654321', Ku_Telefon = '22334455', "
                           "Ku_Adresse1 = 'Storgata 1', Ku_Po_Id = '0155', Ku_La_ID = 'NO' where Ku_ID in (10002, 10003)"));
        // Amounts add up to 1300.00 for the three factoring invoices (1000 + 500 - 200). 5004
        // belongs to customer 10003, who also has 5002, so leaving it out proves the list goes by
        // the terms on the invoice and not by the customer.
        Invoice(5001, 10002, "1000.00", "50017");
        Invoice(5002, 10003, "500.00", "50025");
        Invoice(5003, 10002, "-200.00", "");
        Invoice(5004, 10003, "300.00", "50041");
        Sql(QStringLiteral("update Ordre set Or_Bb_ID = 77, Or_Vu_ID = 'NOK' where Or_Fakturanummer in (5001, 5002, 5003)"));
        // Inserted only if missing, so the fixture works whether or not the database already holds
        // this postal code.
        Sql(QStringLiteral("insert into Poststed (Po_ID, Po_La_ID, Po_Navn) select '0155', 'NO', 'OSLO' "
                           "where not exists (select 1 from Poststed where Po_ID = '0155' and Po_La_ID = 'NO')"));
    }
    static TfrmEksportTilFactoring* Open()
    {
        // The window is opened by class name, as the application does it. The cast gives null if
        // nothing or another class comes back, so callers assert on the result before using it.
        return qobject_cast<TfrmEksportTilFactoring*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmEksportTilFactoring")));
    }
    // Both output folders are pointed at FDir, which lets a test count files without meeting those
    // of other runs. A test of the default folder must not call this.
    void Prepare(TfrmEksportTilFactoring* form, int format, const char* client)
    {
        form->cbFormat->setCurrentIndex(format);
        form->teKlientNr->setText(QString::fromLatin1(client));
        form->SetCustomerFileOutputDirectory(FDir.path());
        form->SetInvoiceFileOutputDirectory(FDir.path());
    }
    // The one active factoring profile, SG Finans AS with client 4711, mailing through the
    // loopback SMTP server on port.
    void MailProfile(int port)
    {
        // Other profiles are deleted first, so the window has just this one to pick. The profile
        // reaches the mail settings through Fp_Epp_ID 31, and the port is bound as a parameter
        // because the fake server must already be listening when this is called.
        Sql(QStringLiteral("insert into EpostProfil (Epp_ID, Epp_Navn, Epp_EPost, Epp_Avsender, Epp_Mailserver, Epp_Port, Epp_Emne, Epp_Tekst)"
                           " values (31, 'Factoring', 'reskontro@example.no', 'Reskontro <reskontro@example.no>', '127.0.0.1', :P, "
                           "'Fakturajournal', 'Vedlagt filene.');"
                           "delete from FactoringProfil;"
                           "insert into FactoringProfil (Fp_ID, Fp_Navn, Fp_Epp_ID, Fp_Aktiv, Fp_Epost, Fp_Klientnr) "
                           "values (0, 'SG Finans AS', 31, 1, 'mottak@factoring.example', '4711')"),
            {{QStringLiteral("P"), port}});
    }
    // Gives one string such as "5001:8 5002:8 5003:8 5004:8", so a single comparison also shows
    // that the invoices outside the run were left alone.
    QString Statuses() { return Rows(QStringLiteral("select concat(Or_Fakturanummer, ':', Or_Status) from Ordre where Or_Fakturanummer between 5001 and 5004")); }
    // Sorted by name, so the faktura file comes before the kunde file and tests can index the
    // list.
    QStringList Files() { return QDir(FDir.path()).entryList(QDir::Files, QDir::Name); }
    void TearDown() override
    {
        // Torn down in the reverse order of SetUp: the outbound host goes before the base fixture
        // whose parameters it was built from.
        Outbound.reset();
        ReceivablesTest::TearDown();
    }
    QTemporaryDir FDir;
    std::unique_ptr<TInProcessOutbound> Outbound; // sends the mail
};

} // namespace

TEST_F(FactoringTest, ChosenInvoicesAreWrittenJournalledAndTheRunRecorded)
{
    TfrmEksportTilFactoring* form = Open();
    ASSERT_TRUE(form);
    Prepare(form, 2, "123");
    // With no customer type ticked the refresh must answer with a message. Ticking the box again
    // finds the invoices, since SetUp gave both customers Ku_Type 1.
    form->cbFirmakunde->setChecked(false);
    form->btnRefresh->click();
    EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Ingen kundetype i utvalget."));
    form->cbFirmakunde->setChecked(true);
    form->btnRefresh->click();
    ASSERT_EQ(form->qryFaktura->RecordCount(), 3) << (*Boxes)->Texts().join(u'|').toStdString();
    // Cleared explicitly, so the disabled button is tested from a known empty selection whatever
    // the refresh left chosen.
    form->viewFaktura->clearSelection();
    EXPECT_FALSE(form->btnTransfer->isEnabled());

    // One of three chosen: asked first, and No writes nothing.
    form->viewFaktura->selectRow(0);
    EXPECT_TRUE(form->btnTransfer->isEnabled());
    (*Boxes)->Answers = {TModalResult::mrNo};
    // The answers have to be queued before the click, because the questions are asked and answered
    // inside it.
    form->btnTransfer->click();
    EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Du har markert 1 av totalt 3 linjer. Kun de markerte overføres. Er det dette du vil?"));
    EXPECT_TRUE(Files().isEmpty());

    // All chosen: the files, the journal printed first, journalled, no e-mail.
    form->viewFaktura->selectAll();
    QString printed;
    // Registered before the click, since the preview is modal and holds up the transfer until it
    // is closed. The handler collects the text of every page and then triggers the close action so
    // that the click can return.
    WhenModalOf<TfrmReportPreview>([&](TfrmReportPreview* preview) {
        for (int p = 0; p < preview->Document().PageCount(); ++p)
            printed += preview->Document().PageText(p) + u'\n';
        preview->findChild<QAction*>(QStringLiteral("actClose"))->trigger();
    });
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes, TModalResult::mrNo};
    // With all three rows chosen the question about a partial choice does not come, so three
    // answers are enough: print, journalled, e-mail. A partial choice needs one more in front.
    form->btnTransfer->click();
    // The total is 1 300,00, but it is checked in two pieces, "1" and "300,00", so the test does
    // not depend on which character separates the thousands.
    for (const QString& expected : {QStringLiteral("Fakturaer til factoring"), QStringLiteral("Kundenr. og navn"),
                                    QStringLiteral("5003"), QStringLiteral("Totalt:\n1"), QStringLiteral("300,00\nAntall poster:\n3\n")})
        EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n" << printed.toStdString();
    const QStringList files = Files();
    ASSERT_EQ(files.size(), 2) << (*Boxes)->Texts().join(u'|').toStdString();
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("faktura_spb1_")) && files[0].endsWith(QStringLiteral(".txt")));
    EXPECT_TRUE(files[1].startsWith(QStringLiteral("kunde_spb1_")));
    QFile invoices(QDir(FDir.path()).filePath(files[0]));
    ASSERT_TRUE(invoices.open(QIODevice::ReadOnly));
    // One CRLF-ended line for each invoice, the credit note included, and no heading line.
    EXPECT_EQ(invoices.readAll().count("\r\n"), 3);
    EXPECT_EQ(Statuses(), QStringLiteral("5001:24 5002:24 5003:24 5004:8"));
    // Reads the run as format, count and journalled invoice numbers. The inner select takes only
    // rows with Fff_Journalfort set, so an invoice that was exported but not journalled would be
    // missing from the last part.
    EXPECT_EQ(Value(QStringLiteral("select concat(f.Ff_Format, ':', f.Ff_Antall, ':', "
                                   "(select string_agg(x.Fff_Fakturanummer::text, ',' order by x.Fff_Fakturanummer) "
                                   "from FactoringFilFaktura x where x.Fff_Ff_ID = f.Ff_ID and x.Fff_Journalfort)) "
                                   "from FactoringFil f")).toString(),
              QStringLiteral("2:3:5001,5002,5003"));
    // Journalled invoices leave the default list.
    EXPECT_EQ(form->qryFaktura->RecordCount(), 0);
}

TEST_F(FactoringTest, UnattendedRunWithoutJournalMailsTheFiles)
{
    TFakeSmtpServer smtp;
    MailProfile(smtp.Port());
    TfrmEksportTilFactoring* form = Open();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->cbFormat->currentIndex(), 0) << "the active profile chooses the company";
    EXPECT_EQ(form->teKlientNr->text(), QStringLiteral("4711"));
    // Format and client repeat what the profile already filled in; the call is here to send the
    // files to FDir.
    Prepare(form, 0, "4711");
    QStringList log;
    form->AutoExport = true;
    form->AutoMail = true;
    // In an unattended run messages go to this list, and the handlers are then called directly,
    // with no answers queued for any question.
    form->AutoLog = &log;
    form->btnRefreshClick();
    form->btnTransferClick();
    const QString text = log.join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Henter factoring data"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Opprettet kundefil: ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Opprettet fakturafil til Factoring: faktura")));
    // Errors are logged with the prefix "E: ", so its absence means that both the export and the
    // mailing went through.
    EXPECT_FALSE(text.contains(QStringLiteral("E: "))) << text.toStdString();
    EXPECT_EQ(Statuses(), QStringLiteral("5001:8 5002:8 5003:8 5004:8")) << "nothing journalled without AutoJournal";
    EXPECT_EQ(Files().size(), 2);
    ASSERT_EQ(smtp.Mails().size(), 1);
    EXPECT_EQ(smtp.Mails().first().To, QStringList{QStringLiteral("<mottak@factoring.example>")});
    // The search is case-sensitive, so the subject "Fakturajournal" from the profile cannot
    // satisfy it.
    EXPECT_TRUE(smtp.Mails().first().Data.contains("faktura")) << "the invoice file is attached";
    EXPECT_TRUE(smtp.Mails().first().Data.contains("kunde"));
}

// The chosen rows are read where they lie: neither the files nor the journal's print move the
// list (each move used to rebuild the choice, row by row), and the user's focus stays put.
TEST_F(FactoringTest, TheChosenRowsAreReadWithoutMovingTheList)
{
    TfrmEksportTilFactoring* form = Open();
    ASSERT_TRUE(form);
    Prepare(form, 2, "123");
    form->btnRefresh->click();
    ASSERT_EQ(form->qryFaktura->RecordCount(), 3);
    // Puts the current record on a row of its own, apart from the choice made below, so that any
    // move by the transfer is noticed.
    form->qryFaktura->SetRecNo(2);
    form->viewFaktura->clearSelection();
    // Selecting through the selection model leaves the current index where it is, while selectRow
    // would move it and replace the earlier choice. Rows 0 and 2 are chosen with a gap, so reading
    // a continuous range would wrongly take in 5002.
    form->viewFaktura->selectionModel()->select(form->viewFaktura->model()->index(0, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    form->viewFaktura->selectionModel()->select(form->viewFaktura->model()->index(2, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The first dataReset freezes the number of moves seen so far, because moves caused by
    // re-reading the list after the run are allowed. The start value -1 makes the check for 0 fail
    // too if no reset ever comes. The signals are connected after the setup, so its own moves are
    // not counted.
    int moves = 0, movesBeforeReread = -1;
    QObject::connect(form->qryFaktura, &TDataSet::currentChanged, form, [&moves] { ++moves; });
    QObject::connect(form->qryFaktura, &TDataSet::dataReset, form, [&] {
        if (movesBeforeReread < 0)
            movesBeforeReread = moves;
    });
    QString printed;
    WhenModalOf<TfrmReportPreview>([&](TfrmReportPreview* preview) {
        for (int p = 0; p < preview->Document().PageCount(); ++p)
            printed += preview->Document().PageText(p) + u'\n';
        preview->findChild<QAction*>(QStringLiteral("actClose"))->trigger();
    });
    // Two of three: Yes; the journal printed first: Yes; journalled: No; no e-mail.
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrNo};
    form->btnTransfer->click();
    EXPECT_EQ(movesBeforeReread, 0) << (*Boxes)->Texts().join(u'|').toStdString();
    // The run is recorded with the invoices its files carry, none journalled.
    EXPECT_EQ(form->FOrdersToFactoring, (QList<int>{5001, 5003}));
    // Each invoice is followed by its journalled flag as PostgreSQL writes a boolean, so "5001/f"
    // means exported but not journalled. Answering No to journalling still leaves the run
    // recorded.
    EXPECT_EQ(Value(QStringLiteral("select concat(f.Ff_Antall, ':', (select string_agg(concat(x.Fff_Fakturanummer, '/', x.Fff_Journalfort), ',' "
                                   "order by x.Fff_Fakturanummer) from FactoringFilFaktura x where x.Fff_Ff_ID = f.Ff_ID)) from FactoringFil f"))
                  .toString(),
              QStringLiteral("2:5001/f,5003/f"));
    EXPECT_EQ(Statuses(), QStringLiteral("5001:8 5002:8 5003:8 5004:8"));
    EXPECT_TRUE(printed.contains(QStringLiteral("5001")) && printed.contains(QStringLiteral("5003")) && !printed.contains(QStringLiteral("5002")))
        << printed.toStdString();
    const QStringList files = Files().filter(QStringLiteral("faktura_"));
    ASSERT_EQ(files.size(), 1);
    QFile invoices(QDir(FDir.path()).filePath(files[0]));
    ASSERT_TRUE(invoices.open(QIODevice::ReadOnly));
    const QByteArray text = invoices.readAll();
    // Two chosen invoices give two lines, and the next check makes sure they are the right two.
    EXPECT_EQ(text.count("\r\n"), 2);
    EXPECT_TRUE(text.contains("5001") && text.contains("5003") && !text.contains("5002")) << text.toStdString();
}

// The Factoring folder beside the program is made when the first files go there, not when the
// window opens.
TEST_F(FactoringTest, TheFactoringFolderIsMadeWhenFilesAreWritten)
{
    QTemporaryDir program;
    // The path stands for the program itself, so the folder expected beside it is Factoring
    // directly under the temporary directory.
    ResetApplicationFolder(program.filePath(QStringLiteral("Ostrel")));
    // Restores the real folder even when an ASSERT returns early. Being declared after the
    // temporary directory, the guard runs before that directory is removed.
    const auto restore = qScopeGuard([] { ResetApplicationFolder(); });
    const QString folder = program.filePath(QStringLiteral("Factoring"));
    TfrmEksportTilFactoring* form = Open();
    ASSERT_TRUE(form);
    EXPECT_FALSE(QFileInfo::exists(folder)) << "made by opening the window";
    // The fields are set by hand because Prepare would redirect the output and the default folder
    // would never be used.
    form->cbFormat->setCurrentIndex(2);
    form->teKlientNr->setText(QStringLiteral("123"));
    form->btnRefresh->click();
    ASSERT_EQ(form->qryFaktura->RecordCount(), 3);
    form->viewFaktura->selectAll();
    // No journal print, not journalled, no e-mail.
    (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrNo, TModalResult::mrNo};
    form->btnTransfer->click();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2) << (*Boxes)->Texts().join(u'|').toStdString();
    // Closes the window while the temporary program folder is still in force.
    CloseWindows();
}

TEST_F(FactoringTest, AMailWithoutOneOfItsFilesIsNotSent)
{
    TFakeSmtpServer smtp;
    MailProfile(smtp.Port());
    // Only the customer file is created; the invoice file is just a name. One missing attachment
    // must stop the whole mail, even though the other file could be sent.
    const QString kept = QDir(FDir.path()).filePath(QStringLiteral("kunde_sg_1.txt"));
    const QString gone = QDir(FDir.path()).filePath(QStringLiteral("faktura_sg_1.txt"));
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("K\r\n");
    file.close();
    const QString refusal = QStringLiteral("Filene ble ikke sendt pr. e-post. Finner ikke filen %1").arg(gone);
    // The same refusal is tried both ways: attended it is shown in a message box, unattended it
    // goes to the log.
    for (const bool unattended : {false, true}) {
        SCOPED_TRACE(unattended ? "unattended" : "attended");
        TfrmEksportTilFactoring* form = Open();
        ASSERT_TRUE(form);
        QStringList log;
        form->AutoExport = unattended;
        form->AutoLog = &log;
        // The file names are planted directly, so SendFiles can be tested without running an
        // export first.
        form->FKundeFilNavn = kept;
        form->FInvoiceFilnameList = {gone};
        // The box texts pile up through the test, so each pass compares against the count from
        // just before its own call.
        const qsizetype shown = (*Boxes)->Texts().size();
        form->SendFiles();
        EXPECT_TRUE(smtp.Mails().isEmpty()) << "sent without the invoice file";
        if (unattended) {
            ASSERT_EQ(log.size(), 1);
            EXPECT_TRUE(log[0].startsWith(QStringLiteral("E: ")) && log[0].endsWith(refusal)) << log[0].toStdString();
            EXPECT_EQ((*Boxes)->Texts().size(), shown) << "nothing asked in an unattended run";
        } else {
            ASSERT_EQ((*Boxes)->Texts().size(), shown + 1);
            EXPECT_EQ((*Boxes)->Texts().last(), refusal);
        }
        // Closed before the log it points to goes out of scope, and so that the next pass gets a
        // window with its own flags.
        CloseWindows();
        Settle();
    }
}

TEST_F(FactoringTest, TwoSessionsJournallingTheSameInvoicesRaiseEachOnce)
{
    // The sessions make the same call at the same time, and each returns how many invoices it
    // raised itself.
    const auto results = AtOnce(QStringLiteral("select dbo.FactoringRegistrerFiler(0, 'k', 'f', array[5001, 5002, 5003], true)"), {});
    int marked = 0;
    for (const auto& r : results) {
        EXPECT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
        marked += r.Value.toInt();
    }
    // The sum is what matters, not how it is split: 3 and 0 is as good as 2 and 1, while 6 would
    // mean that both sessions raised every invoice.
    EXPECT_EQ(marked, 3);
    EXPECT_EQ(Statuses(), QStringLiteral("5001:24 5002:24 5003:24 5004:8"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from FactoringFil")).toInt(), 2) << "both runs are recorded";
    // A plain user cannot raise the status by hand.
    EXPECT_FALSE(Refusal([] { TDataSet::Exec(Main(), QStringLiteral("update Ordre set Or_Status = 24 where Or_Fakturanummer = 5004")); }).isEmpty());
}

TEST_F(FactoringTest, JournalledInvoicesExportedAgainKeepTheirStatusAndSettingsAreRemembered)
{
    // 5001 is made to look journalled by an earlier run, which would keep it out of the default
    // list.
    Sql(QStringLiteral("update Ordre set Or_Status = 24 where Or_Fakturanummer = 5001"));
    TfrmEksportTilFactoring* form = Open();
    ASSERT_TRUE(form);
    Prepare(form, 0, "4711");
    // Brings journalled invoices into the list as well; without it the refresh would find 5002 and
    // 5003 only.
    form->cbJournalForte->setChecked(true);
    form->btnRefresh->click();
    ASSERT_EQ(form->qryFaktura->RecordCount(), 3);
    form->viewFaktura->selectAll();
    // No journal print, journal Yes, no e-mail.
    (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrYes, TModalResult::mrNo};
    form->btnTransfer->click();
    EXPECT_EQ(Files().size(), 2) << (*Boxes)->Texts().join(u'|').toStdString();
    EXPECT_EQ(Statuses(), QStringLiteral("5001:24 5002:24 5003:24 5004:8")) << "5001 is not raised again";

    // The values are changed after the export, from 4711 and format 0 to 9876 and format 1, so
    // finding them later shows that the last state of the window was remembered and not the one
    // used for the export.
    form->cbRememberExportSettings->setChecked(true);
    form->teKlientNr->setText(QStringLiteral("9876"));
    form->cbFormat->setCurrentIndex(1);
    // QPointer turns null when the window is destroyed, so the old window can be compared with the
    // new one without touching a deleted object.
    const QPointer<TfrmEksportTilFactoring> closed(form);
    CloseWindows();
    Settle();
    TfrmEksportTilFactoring* again = Open();
    ASSERT_TRUE(again);
    ASSERT_TRUE(closed.isNull() || closed.data() != again) << "a new window reads the settings";
    EXPECT_EQ(again->teKlientNr->text(), QStringLiteral("9876"));
    EXPECT_EQ(again->cbFormat->currentIndex(), 1);
}
