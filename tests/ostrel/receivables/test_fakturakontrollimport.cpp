// Supplier files read into invoice controls from the window as a plain user: an EDIFACT
// invoice against its order with the file logged and moved to the backup folder, a second
// message for the order accumulated, an approved control read again losing its approval, a
// refused file that stays and leaves nothing, an e2b invoice whose EAN names two articles
// (the picker, and its cancel leaving nothing), the fetch from the loopback FTP server (by the
// service's worker in-process) with the deletion and the backup moves, and the deviation list.
#include "fakturakontrollfixture.h"

#include "ostrel/receivables/tfrmfakturakontrollutskrift.h"
#include "ostrel/receivables/tfrmvelgvare.h"

#include "core/report/reportpreview.h"
#include "core/ui/gridview.h"

#include "../../fakes/fakeftpserver.h"
#include "../../support/inprocessoutbound.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fakturakontrolltest;

namespace {

// Gives each test its own inbox and backup folder and drives the real window against them.
// OpenWithServer inserts a server row pointing at those folders and picks it in the window's list;
// the tests then write a file, queue the answers to the message boxes, and trigger an import
// action. The answers have to be queued, and handlers for modal dialogs installed, before the
// action is triggered, because the whole import runs inside that call. What came of it is then
// read from the control, line and file log tables, from the boxes shown and from where the file
// ended up.
class FakturaImportTest : public FakturakontrollTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first; the folders are then made under Dir, which already exists
        // because it is a member built with the fixture object.
        FakturakontrollTest::SetUp();
        QDir().mkpath(Dir.filePath(QStringLiteral("inn")));
        QDir().mkpath(Dir.filePath(QStringLiteral("backup")));
    }
    // Builds the path and creates nothing, so a test can also name a file that does not exist.
    QString Inn(const char* name) const { return Dir.filePath(QStringLiteral("inn/") + QLatin1String(name)); }
    QString Backup(const char* name) const { return Dir.filePath(QStringLiteral("backup/") + QLatin1String(name)); }
    // A server row whose folders are the test's, and the window with it chosen in its list.
    TfrmFakturakontroll* OpenWithServer(const QString& host = QStringLiteral("127.0.0.1"), int port = 21)
    {
        // The row must be in place before the window opens and its list is searched for LEV.
        // Source folder /ut is the server's side, while the download and backup folders are the
        // ones SetUp made.
        Sql(QStringLiteral("insert into EdiServer (Eds_ID, Eds_Servernavn, Eds_Brukernavn, Eds_Portnr, Eds_Passiv, Eds_KildeKatalog, "
                           "Eds_NedlastKatalog, Eds_BackupKatalog) values ('LEV', :H, 'leverandor', :P, 1, '/ut', :N, :B)"),
            {{QStringLiteral("H"), host}, {QStringLiteral("P"), port}, {QStringLiteral("N"), Dir.filePath(QStringLiteral("inn"))},
             {QStringLiteral("B"), Dir.filePath(QStringLiteral("backup"))}});
        // The password lies in a table of its own, keyed by the same server id as the row above.
        Sql(QStringLiteral("insert into EdiServerHemmelig (Eds_ID, Eds_Passord) values ('LEV', 'hemmelig-lev')"));
        TfrmFakturakontroll* form = Open();
        // An ASSERT cannot be used in a function that returns a value, so a failed open is
        // recorded here and the null is passed on; each caller stops on it with its own
        // ASSERT_TRUE.
        EXPECT_TRUE(form);
        if (form)
            form->lcFtpServer->setCurrentIndex(form->lcFtpServer->findText(QStringLiteral("LEV")));
        return form;
    }
    void ReadFile(TfrmFakturakontroll* form, const QString& path)
    {
        // Stands in for the file dialog. The path is captured by value because the stub stays
        // installed after this function has returned, until the next one replaces it.
        ostrel::ui::Shell().OpenFileName = [path](QWidget*, const QString&, const QString&) { return std::optional<QString>(path); };
        // An action that is disabled ignores trigger(), so a test would then see no box and no
        // control.
        form->actiReadFromFile->trigger();
    }
    // Gives 0 when the order has no control, which the tests use both as "nothing was read" and as
    // the guard before they look at lines. With several controls the lowest id is returned.
    int ControlOf(int orId) { return Value(QStringLiteral("select coalesce(min(Fkh_Id), 0) from Fakturakontrollhode where Fkh_Or_ID = %1").arg(orId)).toInt(); }
    // Deleted with its contents when the fixture object goes; gtest builds a new object per test,
    // so no file is carried over to the next one.
    QTemporaryDir Dir;
};

} // namespace

// Three reads against one order build on each other: a first invoice creates the control, a second
// is added to it, and an order response then replaces the status of the approved control. The
// steps cannot be reordered, since each expects the sums left by the one before.
TEST_F(FakturaImportTest, AnEdifactInvoiceIsReadAgainstItsOrderLoggedAndMoved)
{
    TfrmFakturakontroll* form = OpenWithServer();
    ASSERT_TRUE(form);
    const QString file = WriteText(Inn("faktura1.edi"), EdiInvoice(123));
    (*Boxes)->Answers = {TModalResult::mrYes}; // move it to the backup folder
    ReadFile(form, file);
    const int id = ControlOf(kOrdre);
    ASSERT_NE(id, 0) << Boxes_().toStdString();
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Filen er lest inn. Vil du flytte den til \"Backup\" mappen?")));
    // The total follows from the lines: 9 at 50 is 450 and 5 at 21 is 105, together 555, and 25 %
    // VAT of that is 138.75, giving 693.75. concat_ws skips nulls, so a column left empty shortens
    // the string and fails the comparison.
    EXPECT_EQ(Value(QStringLiteral("select concat_ws(':', Fkh_Status, Fkh_Fakturanr, Fkh_ErBestilling, Fkh_Fakturatotal::numeric(18,2), "
                                   "Fkh_SumMva::numeric(18,2), Fkh_Mvasats::numeric(18,2), Fkh_ZOD, Fkh_An_ID, Fkh_Til_Ik_Ku_ID) "
                                   "from Fakturakontrollhode where Fkh_Id = %1").arg(id))
                  .toString(),
              QStringLiteral("2:123:f:693.75:138.75:25.00:0012345678:FKT:1000"));
    // FK001 found on the order through its EAN, FK002 by its number: ordered and received
    // from the order, invoiced from the file.
    EXPECT_EQ(Lines(id), QStringLiteral("FK001:%1:10.00:8.00:9.00:50.00:50.00:450.00 FK002:FK002:5.00:5.00:5.00:20.00:21.00:105.00")
                             .arg(QString::fromLatin1(kEan1)));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(Backup("faktura1.edi")));
    // The log names the file where it ended up, in the backup folder, and not where it was read
    // from. The path and the role go into one arg call, so a percent sign in the path is not taken
    // for a placeholder.
    EXPECT_EQ(Value(QStringLiteral("select concat_ws(':', Fkf_Fkh_Id, Fkf_FilNavn, Fkf_Fakturanummer, Fkf_InsBruker) from FakturakontrollFil")).toString(),
              QStringLiteral("%1:%2:123:%3").arg(id).arg(Backup("faktura1.edi"), FRole));
    // The window has moved to the control that was just read.
    EXPECT_EQ(form->CurrentFkhId(), id);

    // A second invoice for the order, accumulated: amounts and quantities added once.
    const QString second = WriteText(Inn("faktura2.edi"), EdiInvoice(124));
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrNo}; // accumulate; keep the file
    // The order is recognised as already having a control, so the accumulate question comes before
    // the one about moving the file; the answers are queued in that order.
    ReadFile(form, second);
    EXPECT_TRUE((*Boxes)->Texts().contains(
        QStringLiteral("Det er lest inn en faktura med fakturanr. 123 for ordrenr %1 tidligere. Denne filen har fakturanummer 124. "
                       "Skal beløp og antall akkumuleres?").arg(kOrdre)))
        << Boxes_().toStdString();
    // Twice 693.75.
    EXPECT_EQ(Value(QStringLiteral("select Fkh_Fakturatotal::numeric(18,2)::text from Fakturakontrollhode where Fkh_Id = %1").arg(id)).toString(),
              QStringLiteral("1387.50"));
    // Invoiced quantity and line sum double, 9 to 18 and 450 to 900, while ordered 10, received 8
    // and both prices stand, as they do not come from adding the invoices together.
    EXPECT_EQ(Lines(id), QStringLiteral("FK001:%1:10.00:8.00:18.00:50.00:50.00:900.00 FK002:FK002:5.00:5.00:10.00:20.00:21.00:210.00")
                             .arg(QString::fromLatin1(kEan1)));
    EXPECT_TRUE(QFile::exists(second));

    // Approved, then read again as an order response: the file's kind, not approved.
    Mine(QStringLiteral("select dbo.SettFakturakontrollStatus(%1, 2)").arg(id));
    // The same path is overwritten, now with the message type of an order response.
    WriteText(second, EdiInvoice(124, "ORDRSP"));
    (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrNo};
    ReadFile(form, second);
    // The approval had taken the control from 2 to 10. Reading the file sets 1, the unapproved
    // status of a confirmed order, so a control whose content may have changed has to be approved
    // anew.
    EXPECT_EQ(Value(QStringLiteral("select Fkh_Status from Fakturakontrollhode where Fkh_Id = %1").arg(id)).toInt(), 1);
}

// Guards two things that are easy to lose: lines of the same article must not be merged when their
// prices differ, and a credit note must come out with negative quantities and amounts while its
// prices remain positive.
TEST_F(FakturaImportTest, TwoLinesOfOneArticleStayTwoLinesAndACreditNoteReadsNegative)
{
    TfrmFakturakontroll* form = OpenWithServer();
    ASSERT_TRUE(form);
    // FK001 twice, by its EAN: 4 at 50 and 5 at 48.
    QByteArray edi = EdiInvoice(125);
    // Turns the second line into FK001 by its EAN at 48. The PIA segment that carried the article
    // number goes out with it, which makes the message one segment shorter. A replace that finds
    // nothing changes nothing and gives no error, so the searched text has to match what
    // EdiInvoice writes to the byte.
    edi.replace("LIN+2++FK002:VP'\r\nPIA+5+FK002:BP'\r\nQTY+47:5'\r\nPRI+AAA:21'",
                "LIN+2++" + QByteArray(kEan1) + ":EN'\r\nQTY+47:5'\r\nPRI+AAA:48'");
    // Keeps the message consistent with the edited lines: 4 at 50 and 5 at 48 is 200 + 240 = 440,
    // and the segment count in UNT falls from 19 to 18 for the PIA removed above.
    edi.replace("QTY+47:9'", "QTY+47:4'").replace("MOA+79:555'", "MOA+79:440'").replace("UNT+19+M1'", "UNT+18+M1'");
    (*Boxes)->Answers = {TModalResult::mrNo};
    ReadFile(form, WriteText(Inn("to.edi"), edi));
    const int id = ControlOf(kOrdre);
    ASSERT_NE(id, 0) << Boxes_().toStdString();
    // Both lines are matched with the same order line, so each shows ordered 10, received 8 and
    // order price 50; they differ in invoiced quantity, invoiced price and sum.
    EXPECT_EQ(Lines(id), QStringLiteral("FK001:%1:10.00:8.00:4.00:50.00:50.00:200.00 FK001:%1:10.00:8.00:5.00:50.00:48.00:240.00")
                             .arg(QString::fromLatin1(kEan1)));

    // An e2b credit note of the purchase order: the amounts as they stand in the books.
    const QByteArray credit = E2bInvoice(557, {kEan1})
                                  .replace("<InvoiceNumber>557</InvoiceNumber>",
                                           "<InvoiceType>381</InvoiceType><InvoiceNumber>557</InvoiceNumber>"
                                           "<InvoiceDate>2026-11-09</InvoiceDate><Payment><ZodNumber>5570001</ZodNumber></Payment>")
                                  .replace("</Invoice>", "<InvoiceSummary><InvoiceTotals><LineItemTotalsAmount>240.00</LineItemTotalsAmount>"
                                                         "<VatTotalsAmount>60.00</VatTotalsAmount><NetAmount>300.00</NetAmount>"
                                                         "</InvoiceTotals></InvoiceSummary></Invoice>")
                                  .replace("<LineItemNum>1</LineItemNum>", "<LineItemNum>1</LineItemNum><LineItemAmount>240.00</LineItemAmount>");
    (*Boxes)->Answers = {TModalResult::mrNo};
    ReadFile(form, WriteText(Inn("kreditnota.xml"), credit));
    const int kid = ControlOf(kBestilling);
    ASSERT_NE(kid, 0) << Boxes_().toStdString();
    // The file states 300.00 without a sign; invoice type 381 is what turns it into -300.00. The
    // rate is worked out from the amounts, 60 of 240 being 25 %, and keeps its positive sign.
    EXPECT_EQ(Value(QStringLiteral("select concat_ws(':', Fkh_Fakturanr, Fkh_Fakturatotal::numeric(18,2), Fkh_Fakturadato::date, Fkh_ZOD, "
                                   "Fkh_Mvasats::numeric(18,2)) from Fakturakontrollhode where Fkh_Id = %1").arg(kid))
                  .toString(),
              QStringLiteral("557:-300.00:2026-11-09:5570001:25.00"));
    // Quantity -6 at price 40 gives -240, so quantity times price still equals the line sum.
    EXPECT_EQ(Lines(kid), QStringLiteral("FK001:%1:10.00:0.00:-6.00:40.00:40.00:-240.00").arg(QString::fromLatin1(kEan1)));
}

// Each case breaks at a different stage, and after each the three tables must be empty and the
// file untouched.
TEST_F(FakturaImportTest, ARefusedFileStaysAndLeavesNothing)
{
    TfrmFakturakontroll* form = OpenWithServer();
    ASSERT_TRUE(form);
    // The first file is cut off in the middle of a tag, the second has a letter in its invoice
    // number, and the third declares three lines while it holds one.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"kort.xml", "<Interchange><Invoice"},
        {"tall.edi", EdiInvoice(123).replace("BGM+380+123+9'", "BGM+380+12x+9'")},
        {"linjer.xml", E2bInvoice(555, {"7000000000011"}).replace("<NumberOfLines>1<", "<NumberOfLines>3<")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = WriteText(Inn(c.name), c.bytes);
        // Boxes from earlier cases stay in the list, so the count before the read is what shows
        // that this file brought up a new one.
        const int before = (*Boxes)->Shown.size();
        ReadFile(form, file);
        // Fatal on purpose: last() below must not be called on an empty list, nor pick up the
        // message of the previous case.
        ASSERT_GT((*Boxes)->Shown.size(), before);
        const QString shown = (*Boxes)->Shown.last().text;
        EXPECT_TRUE(shown.contains(QStringLiteral("Filen %1 ble ikke lest inn").arg(file))) << shown.toStdString();
        EXPECT_TRUE(QFile::exists(file));
        // Counts the whole table and not just this file's rows, which works because none of the
        // cases may leave anything behind.
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Fakturakontrollhode")).toInt(), 0);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from FakturaKontrollLinje")).toInt(), 0);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from FakturakontrollFil")).toInt(), 0);
    }
    // A missing file is named and nothing more happens.
    ReadFile(form, Inn("borte.edi"));
    EXPECT_EQ((*Boxes)->Shown.last().text, QStringLiteral("Filen %1 finnes ikke.").arg(Inn("borte.edi")));
}

// The file's first EAN is unambiguous and its second fits two articles, so the question comes when
// one line has already been resolved. Cancelling must therefore undo the whole file and not just
// skip the line.
TEST_F(FakturaImportTest, AnE2bEanOfTwoArticlesAsksWhichAndCancelKeepsNothing)
{
    TfrmFakturakontroll* form = OpenWithServer();
    ASSERT_TRUE(form);
    const QString file = WriteText(Inn("e2b.xml"), E2bInvoice(555, {kEan1, kDobbel}));
    // Cancel: the whole file is left out.
    WhenModalOf<TfrmVelgVare>([](TfrmVelgVare* picker) { picker->btnAvbryt->click(); });
    (*Boxes)->Answers = {TModalResult::mrNo};
    ReadFile(form, file);
    // No head exists although the first line, FK001, could have been read by itself.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Fakturakontrollhode")).toInt(), 0);
    EXPECT_TRUE(QFile::exists(file));

    // Choosing FK003 (the second row).
    WhenModalOf<TfrmVelgVare>([](TfrmVelgVare* picker) {
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("Velg  vare:"));
        // OK takes the row the dataset stands on, so moving the cursor is how the test makes its
        // choice.
        picker->viewVarer->DataSet()->Locate(QStringLiteral("Va_ID"), QStringLiteral("FK003"));
        picker->btnOK->click();
    });
    (*Boxes)->Answers = {TModalResult::mrNo};
    // The same file can be read again because the cancelled attempt left it in the inbox.
    ReadFile(form, file);
    const int id = ControlOf(kBestilling);
    ASSERT_NE(id, 0) << Boxes_().toStdString();
    EXPECT_EQ(Value(QStringLiteral("select concat_ws(':', Fkh_Status, Fkh_ErBestilling, Fkh_Fakturanr) from Fakturakontrollhode where Fkh_Id = %1").arg(id))
                  .toString(),
              QStringLiteral("2:t:555"));
    // The control belongs to a purchase order, and the button's text follows the kind of the
    // control shown.
    EXPECT_EQ(form->btnOppdater->text(), QStringLiteral("Oppdater fra bestilling"));
    // FK001 checked against the purchase order's line; FK003 is not on it.
    EXPECT_EQ(Lines(id), QStringLiteral("FK001:%1:10.00:0.00:6.00:40.00:40.00:240.00 FK003:%2:-:-:6.00:-:40.00:240.00")
                             .arg(QString::fromLatin1(kEan1), QString::fromLatin1(kDobbel)));
}

// Runs the full round: list and download from the server, read each file, delete on the server,
// move to backup. A second fetch then meets the folder the first one emptied.
TEST_F(FakturaImportTest, FilesFetchedByFtpAreReadDeletedAndMoved)
{
    TFakeFtpServer ftp(QStringLiteral("leverandor"), QStringLiteral("hemmelig-lev"));
    // Does the outbound work within the test process and has to exist before the download is
    // triggered.
    TInProcessOutbound outbound(FParams);
    // The same /ut that OpenWithServer writes as the server's source folder.
    QDir().mkpath(ftp.Root() + QStringLiteral("/ut"));
    WriteText(ftp.Root() + QStringLiteral("/ut/a.edi"), EdiInvoice(123));
    WriteText(ftp.Root() + QStringLiteral("/ut/b.xml"), E2bInvoice(556, {kEan1}));
    const QString server = ftp.Server();
    // Server() gives host and port joined by a colon: section 0 is the host, and everything from
    // section 1 on is the port.
    TfrmFakturakontroll* form = OpenWithServer(server.section(QLatin1Char(':'), 0, 0), server.section(QLatin1Char(':'), 1).toInt());
    ASSERT_TRUE(form);
    // A disabled action would make trigger() do nothing, and the checks below would fail without
    // showing why.
    ASSERT_TRUE(form->actiDownloadEdi->isEnabled());
    // Fetch: yes; keep each file where it is; delete from the server: yes.
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrNo, TModalResult::mrYes};
    form->actiDownloadEdi->trigger();
    const QStringList texts = (*Boxes)->Texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Vil du laste ned filer fra FTP serveren: LEV"))) << Boxes_().toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Følgende filer er lastet ned:\na.edi\nb.xml"))) << Boxes_().toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Behandlet 2 av 2 filer."))) << Boxes_().toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Følgende filer er fjernet fra FTP serveren:\na.edi\nb.xml"))) << Boxes_().toStdString();
    EXPECT_FALSE(QFile::exists(ftp.Root() + QStringLiteral("/ut/a.edi")));
    EXPECT_FALSE(QFile::exists(ftp.Root() + QStringLiteral("/ut/b.xml")));
    // Read, then moved to the backup folder at the end.
    EXPECT_NE(ControlOf(kOrdre), 0);
    EXPECT_NE(ControlOf(kBestilling), 0);
    // The files are here although the question about each one was answered no: that answer
    // concerns moving during the reading, whereas a downloaded file is moved when the round ends.
    EXPECT_TRUE(QFile::exists(Backup("a.edi")));
    EXPECT_TRUE(QFile::exists(Backup("b.xml")));
    EXPECT_FALSE(QFile::exists(Inn("a.edi")));
    // The password went to the server only.
    EXPECT_FALSE(ftp.CommandLog().contains("hemmelig-lev"));

    // An empty folder: the summary with nothing, and no more questions.
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->actiDownloadEdi->trigger();
    // Compares the complete list instead of looking for single texts, so one more question or
    // message fails the test.
    EXPECT_EQ((*Boxes)->Texts(), QStringList({QStringLiteral("Vil du laste ned filer fra FTP serveren: LEV"),
                                              QStringLiteral("Behandlet 0 av 0 filer.")}));
}

// Two controls with three lines, of which two deviate, are printed under four combinations of
// control and deviation filter, and each page is checked for the articles it must show and those
// it must not.
TEST_F(FakturaImportTest, TheDeviationListByControlAndDeviation)
{
    const int a = Control(2, kOrdre);
    ControlLine(a, "FK001", kEan1, "12", "50", "10", "50"); // invoiced 2 more than received
    // Quantity and price agree on both sides, so this line drops out when the list is limited to
    // deviations.
    ControlLine(a, "FK002", kEan2, "5", "20", "5", "20");
    const int b = Control(2, kOrdre + 1);
    // Differs in both quantity, 1 against 4, and price, 9 against 10, and belongs to another
    // control, which tells the two filters apart.
    ControlLine(b, "FK003", nullptr, "1", "9", "4", "10");
    TfrmFakturakontroll* form = Open();
    // Brings up control a; the cases with a text in the id field expect the lines of this control
    // alone.
    ASSERT_TRUE(form->FindByPK(a, 0));
    const struct {
        const char* id;
        bool onlyDeviations;
        QStringList articles;
    } cases[] = {
        {"", false, {QStringLiteral("FK001"), QStringLiteral("FK002"), QStringLiteral("FK003")}},
        {"", true, {QStringLiteral("FK001"), QStringLiteral("FK003")}},
        {"x", true, {QStringLiteral("FK001")}},
        {"x", false, {QStringLiteral("FK001"), QStringLiteral("FK002")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.onlyDeviations ? " avvik" : " alle"));
        // New for each case, so text from an earlier print cannot satisfy the check.
        QString page;
        WhenModalOf<TfrmFakturakontrollUtskrift>([&c](TfrmFakturakontrollUtskrift* dlg) {
            dlg->edFkhId->setText(QString::fromLatin1(c.id));
            dlg->cbKunMedAvvik->setChecked(c.onlyDeviations);
            WhenModalOf<TfrmReportPreview>([](TfrmReportPreview* preview) { preview->SetModalResult(TModalResult::mrOk); });
            dlg->btnSkrivUt->click();
            // Printing leaves the dialog open; without this Print() would not return.
            dlg->SetModalResult(TModalResult::mrCancel);
        });
        WhenModalOf<TfrmReportPreview>([&page](TfrmReportPreview* preview) {
            page = preview->Document().PageText(0);
            preview->SetModalResult(TModalResult::mrOk);
        });
        form->Print();
        // Comparing the two truth values catches an article that is missing as well as one that
        // should have been left out.
        for (const char* va : {"FK001", "FK002", "FK003"})
            EXPECT_EQ(page.contains(QLatin1String(va)), c.articles.contains(QLatin1String(va))) << va << "\n" << page.toStdString();
    }
}

// Both files are read, but a name already taken in the backup folder must not be overwritten:
// b.xml is then left in the inbox without a question.
TEST_F(FakturaImportTest, EveryFileOfAFolderIsReadAndOneAlreadyInTheBackupStays)
{
    TfrmFakturakontroll* form = OpenWithServer();
    ASSERT_TRUE(form);
    WriteText(Inn("a.edi"), EdiInvoice(123));
    WriteText(Inn("b.xml"), E2bInvoice(556, {kEan1}));
    WriteText(Backup("b.xml"), "tidligere"); // a file of that name was read before
    const QString folder = Dir.filePath(QStringLiteral("inn"));
    ostrel::ui::Shell().ExistingFolder = [folder](QWidget*, const QString&) { return std::optional<QString>(folder); };
    (*Boxes)->Answers = {TModalResult::mrYes}; // a.edi to the backup folder; b.xml is not asked about
    form->actiReadFromFilesWithValidOstrelRef->trigger();
    EXPECT_NE(ControlOf(kOrdre), 0) << Boxes_().toStdString();
    EXPECT_NE(ControlOf(kBestilling), 0) << Boxes_().toStdString();
    // Two files were read, yet the question came once, for a.edi.
    EXPECT_EQ((*Boxes)->Texts().count(QStringLiteral("Filen er lest inn. Vil du flytte den til \"Backup\" mappen?")), 1);
    EXPECT_TRUE(QFile::exists(Backup("a.edi")));
    EXPECT_TRUE(QFile::exists(Inn("b.xml")));
    // Each file is logged at its final place. The paths share the temporary folder, so "backup"
    // sorts before "inn" and a.edi comes first.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Fkf_FilNavn, ' ' order by Fkf_FilNavn) from FakturakontrollFil")).toString(),
              Backup("a.edi") + QLatin1Char(' ') + Inn("b.xml"));

    // Cancelling the folder dialog ends silently.
    ostrel::ui::Shell().ExistingFolder = [](QWidget*, const QString&) { return std::optional<QString>(); };
    // An empty optional is how the stub reports a cancelled dialog; an unchanged count shows that
    // neither an error nor a summary followed.
    const int shown = (*Boxes)->Shown.size();
    form->actiReadFromFilesWithValidOstrelRef->trigger();
    EXPECT_EQ((*Boxes)->Shown.size(), shown);
}
