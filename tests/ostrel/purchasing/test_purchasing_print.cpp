// "Velg bestillingsrapport" offscreen as a plain user on the demo shop, run on a purchase
// order by a stand-in of the purchase-order window: the standard report printed with prices
// hidden, its PDF and the lines' spreadsheet filed in the order's archive and mailed to the
// supplier by the chosen profile (sent by the service's workers in-process to a loopback SMTP
// server logged in with a password no dataset of the desktop holds), the order marked as sent;
// a preview alone writes nothing; the mail alone writes the PDF, files nothing and marks the
// order; no report to print; the rules of the choices as a table.
#include "ostrel/purchasing/registerwindows.h"
#include "ostrel/purchasing/tvelgbestillingsrapportform.h"
#include "ostrel/purchasing/tvelgbestillingsrapportformrules.h"

#include "apiservice/outboundmail.h"
#include "core/datamodul.h"
#include "core/exception.h"
#include "core/dataset.h"
#include "core/report/reportpreview.h"
#include "core/report/tfrmrapport.h"
#include "core/ui/tfrmsendbyemail.h"
#include "core/ui/windowregistry.h"
#include "core/ui/windowsettings.h"
#include "core/utilities.h"
#include "../../fakes/fakesmtpserver.h"
#include "../../support/inprocessoutbound.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"
#include "../../support/tlsfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::purchasing;

namespace {

// The number also shows up in derived values: the files are named 990001.pdf and 990001.xls, and
// the order's lines are 9900011 to 9900014.
constexpr int kBe = 990001;

// The purchase-order window as the dialog reads it: the order, its lines, the supplier's address.
class TFakeOrderWindow : public QWidget, public IPurchaseOrderHost {
public:
    // The dataset is a child of the window and is named Bestillingslinje, which is the name a
    // report layout uses to find it. The query does not filter on status, so a cancelled line is
    // among the rows. The rows are read once, here.
    explicit TFakeOrderWindow(int beId) : FBeId(beId)
    {
        FLines = new TDataSet(this, QStringLiteral("Bestillingslinje"));
        FLines->SetConnectionName(ostrel::db::kMainConnection);
        FLines->SetSQL(QStringLiteral("select BL_ID, BL_Va_ID::text as BL_Va_ID, BL_Bestilt from Bestillingslinje where BL_Be_ID = :Be"));
        FLines->ParamByName(QStringLiteral("Be")).SetValue(beId);
        FLines->Open();
    }
    int Be_ID() const override { return FBeId; }
    int CurrentBl_ID() const override { return 0; }
    TDataSet* BestillingslinjeDataSet() const override { return FLines; }
    // The dialog must offer this address as recipient, and the tests follow it to the mail dialog
    // and on to the SMTP server.
    QString LeverandorEPost() const override { return QStringLiteral("ordre4001@leverandor.eksempel.no"); }
    // Only counts, so a test can tell that the dialog asked for a reload exactly once or not at
    // all.
    void ReloadPurchaseOrder() override { ++Reloads; }
    bool ShowPurchaseOrder(int) override { return false; }
    int Reloads = 0;

private:
    int FBeId;
    TDataSet* FLines;
};

// Runs the external program pdftotext with "-" as output, which sends the text to standard output.
// If the program is not installed the text is empty, and the checks for words that must be present
// fail.
QString PdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A choice hides the items that belong to it by name, whatever the case of the letters. Each
// choice leaves the other's items alone, and an item without a name stays visible even with both
// choices on.
TEST(PurchasePrintRules, ChoicesHideItemsByTheirNames)
{
    const struct {
        const char* name;
        bool pris, sendesDato, hidden;
    } cases[] = {
        {"qrdbPris", true, false, true},     {"qrlPrisBelop", true, false, true},
        {"QRDBPRIS", true, false, true},     {"qrdbPris", false, true, false},
        {"qrdbSendesDato", false, true, true}, {"qrlsendesdato", false, true, true},
        {"qrdbSendesDato", true, false, false}, {"qrdbAntall", true, true, false},
        {"", true, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HiddenByChoice(QString::fromLatin1(c.name), c.pris, c.sendesDato), c.hidden) << c.name;
    // An empty file name is skipped and leaves no stray semicolon, so three entries with an empty
    // one in the middle give two names.
    EXPECT_EQ(AttachmentList({QStringLiteral("/d/1.pdf"), QString(), QStringLiteral("/d/1.xls")}), QStringLiteral("/d/1.pdf;/d/1.xls"));
    EXPECT_EQ(AttachmentList({QStringLiteral("/d/1.xls")}), QStringLiteral("/d/1.xls"));
    // The folder comes with its closing slash; number and extension are simply appended.
    EXPECT_EQ(OrderFileName(QStringLiteral("/d/"), 12, QStringLiteral(".pdf")), QStringLiteral("/d/12.pdf"));
}

// Gives each test an order, a mail profile, an archive folder, a loopback SMTP server and a
// printer that writes to a file. The real dialog works against these, and the tests look at the
// tables, files and mails it leaves behind.
class PurchasePrintTest : public TPlainUserWindowTest {
protected:
    PurchasePrintTest() : Smtp(Certificates.Server(), Certificates.ServerKey(), QStringLiteral("innkjop"), QStringLiteral("hemmelig")) {}
    // The registration is done once for the whole suite. MakeDialog depends on it, since it
    // creates the dialog by class name.
    static void SetUpTestSuite()
    {
        TPlainUserWindowTest::SetUpTestSuite();
        registerWindows();
    }
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        // Lets the mail code verify the loopback server's certificate, which the test's own
        // authority has issued. TearDown clears this process-wide setting again.
        ostrel::apiservice::SmtpCaFile = Certificates.CaFile();
        // The workers that send queued mail run inside the test process, so no separate service
        // has to be started.
        Outbound = std::make_unique<TInProcessOutbound>(FParams);
        // The other profiles lose their default mark, which leaves 61 as the only default. The
        // password goes into a table of its own, apart from the profile the desktop reads. The
        // server's port is known only at run time and is therefore a parameter, as is the
        // temporary archive folder.
        Sql(QStringLiteral("update EpostProfil set Epp_Standard = 0;"
                           "insert into EpostProfil (Epp_ID, Epp_Navn, Epp_EPost, Epp_Avsender, Epp_Mailserver, Epp_Port,"
                           " Epp_Brukernavn, Epp_Emne, Epp_Tekst, Epp_Standard)"
                           " values (61, 'Innkjøp', 'innkjop@example.no', 'Innkjøp <innkjop@example.no>', '127.0.0.1', :P,"
                           " 'innkjop', 'Bestilling fra Ostrel Demo', 'Vedlagt er vår bestilling.', 1);"
                           "insert into EpostProfilHemmelig (Epp_ID, Epp_Passord) values (61, 'hemmelig');"
                           "update Innstillinger set In_DokumentSti = :Arkiv"),
            {{QStringLiteral("P"), Smtp.Port()}, {QStringLiteral("Arkiv"), FArchive.path()}});
        // An order being registered for supplier 4001: two lines of one product, one article of
        // its own, and a cancelled line.
        Sql(QStringLiteral("insert into Bestilling (Be_ID, Be_Le_ID, Be_Ik_Ku_ID, Be_Status, Be_ViaAgent) values (:Be, 4001, 1000, 0, 1);"
                           "insert into Bestillingslinje (BL_ID, BL_Be_ID, BL_Va_ID, BL_Bestilt, BL_Antall, BL_Levert, BL_Pris, Bl_RabattSats, BL_Status) values"
                           " (:Be * 10 + 1, :Be, '100101', 10, 10, 0, 100, 0, 0), (:Be * 10 + 2, :Be, '100102', 5, 5, 0, 100, 10, 0),"
                           " (:Be * 10 + 3, :Be, '100001', 2, 2, 0, 50, 0, 0), (:Be * 10 + 4, :Be, '100002', 7, 7, 0, 30, 0, 0);"
                           "update Bestillingslinje set BL_Status = 4 where BL_ID = :Be * 10 + 4"),
            {{QStringLiteral("Be"), kBe}});
        // The files of the order in the user's documents folder are the run's own.
        QFile::remove(DocumentsFile(".pdf"));
        // The documents folder outlives a single test. A file left there would break the check
        // that a preview writes nothing, and could hide that a later test wrote none.
        QFile::remove(DocumentsFile(".xls"));
        // The printer setup is shared by the whole process, so the present one is kept for
        // TearDown to put back.
        FPrinter = ostrel::report::DefaultPrinter();
        // Stands in for the printer dialog: output goes to a PDF in a temporary folder, and
        // returning true lets the printing go on. Printed counts how often a printer was asked
        // for.
        ostrel::report::DefaultPrinter() = [this](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(FOut.filePath(QStringLiteral("skriver.pdf")));
            ++Printed;
            return true;
        };
    }
    void TearDown() override
    {
        // The replacement captures this fixture, so it must be gone before the fixture is
        // destroyed.
        ostrel::report::DefaultPrinter() = FPrinter;
        // The workers are ended before the certificate path they use is cleared and before the
        // base class takes down its part.
        Outbound.reset();
        ostrel::apiservice::SmtpCaFile.clear();
        TPlainUserWindowTest::TearDown();
    }
    // The dialog as the window makes it, by class name.
    static std::unique_ptr<QWidget> MakeDialog()
    {
        // Created without a parent, so the unique_ptr is the only owner. If the registry gives
        // null, the cast gives null too and the check fails here.
        std::unique_ptr<QWidget> made(TPartRegistry::Create(QStringLiteral("TVelgBestillingsrapportForm"), nullptr));
        EXPECT_TRUE(dynamic_cast<IPurchaseOrderTool*>(made.get()));
        return made;
    }
    int Status() { return Value(QStringLiteral("select Be_Status from Bestilling where Be_ID = :Be"), {{QStringLiteral("Be"), kBe}}).toInt(); }
    // Joins the statuses in line order, for example 1,1,1,4, so one comparison covers the changed
    // lines and the one that must stay.
    QString LineStatuses()
    {
        return Value(QStringLiteral("select string_agg(BL_Status::text, ',' order by BL_ID) from Bestillingslinje where BL_Be_ID = :Be"),
                     {{QStringLiteral("Be"), kBe}})
            .toString();
    }
    // Counts the document links of this order only. The join on the object name is needed because
    // other kinds of objects may use the same number.
    int Archived()
    {
        return Value(QStringLiteral("select count(*) from DokumentEier e join Objekt o on o.Ob_ID = e.De_Ob_ID "
                                    "where o.Ob_Navn = 'Bestilling' and e.De_Id = :Be"),
                     {{QStringLiteral("Be"), kBe}})
            .toInt();
    }
    // Builds the path the dialog is expected to use. The folder is joined without a separator, so
    // it has to end with one.
    static QString DocumentsFile(const char* extension)
    {
        return GetDocumentsFolder() + QString::number(kBe) + QString::fromLatin1(extension);
    }
    // Must stay declared before Smtp. Members are built in the order of declaration, and the
    // server takes its certificate and key from this one.
    TTestCertificates Certificates;
    TFakeSmtpServer Smtp;
    std::unique_ptr<TInProcessOutbound> Outbound;
    // Both folders are removed with their contents when the fixture is destroyed.
    QTemporaryDir FArchive, FOut;
    ostrel::report::TPrinterSetup FPrinter;
    int Printed = 0;
};

// The full run with all outputs chosen. It follows one order from the dialog through files,
// archive, status and mail to the setting remembered for next time.
TEST_F(PurchasePrintTest, PdfAndSpreadsheetAreFiledAndMailedToTheSupplierAndTheOrderIsSent)
{
    {
        // A remembered report that is gone leaves the first one chosen.
        const auto settings = ostrel::ui::UserSettings();
        // The stored name matches no report. The block drops the settings before the dialog is
        // made and reads them.
        settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TVelgBestillingsrapportForm")) + QStringLiteral("/Settings"));
        settings->setValue(QStringLiteral("DefaultReport"), QStringLiteral("Borte"));
    }
    // A second report in the same category gives the dialog a real choice, so picking the first
    // one is not just picking the only one.
    Sql(QStringLiteral("insert into Rapport (Ra_Navn, Ra_Kategori, Ra_Rapport) select 'Bestilling svensk', Ra_Kategori, Ra_Rapport "
                       "from Rapport where Ra_Navn = 'Bestilling norsk'"));
    TFakeOrderWindow window(kBe);
    auto made = MakeDialog();
    auto* dialog = qobject_cast<TVelgBestillingsrapportForm*>(made.get());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Velg bestillingsrapport"));
    EXPECT_EQ(dialog->frmRapport->CurrentReportName(), QStringLiteral("Bestilling norsk"));
    // Per product and the address field start out disabled. The handler below reads
    // perProductEnabled after the spreadsheet and mail boxes are ticked, when it must have
    // changed.
    EXPECT_FALSE(dialog->cbPrProdukt->isEnabled());
    EXPECT_FALSE(dialog->edtEpost->isEnabled());

    QString recipient, mailTo;
    bool perProductEnabled = false;
    // Set up before Execute, which shows the dialog modally and returns only when it is closed.
    // The results are copied to local variables, because the handler runs while Execute is still
    // waiting.
    WhenModalOf<TVelgBestillingsrapportForm>([&](TVelgBestillingsrapportForm* d) {
        recipient = d->edtEpost->text();
        d->cbPreview->setChecked(false);
        d->cbIkkeVisPris->setChecked(true);
        d->cbLagrePdf->setChecked(true);
        d->cbLagreExcel->setChecked(true);
        d->cbSendEpost->setChecked(true);
        perProductEnabled = d->cbPrProdukt->isEnabled();
        Choose(d->cbEpostProfil, 61);
        // Nested, because the mail dialog opens while the click on btnSkrivUt is still running.
        // The handler has to be in place before that click.
        WhenModalOf<TfrmSendByEMail>([&](TfrmSendByEMail* mail) {
            mailTo = mail->ledTo->text();
            (*Boxes)->Answers = {TModalResult::mrYes};
            mail->btnSend->click();
        });
        d->btnSkrivUt->click();
    });
    // The tool is reached through its interface, the way a window that knows only the class name
    // would use it.
    dynamic_cast<IPurchaseOrderTool*>(made.get())->Execute(&window);
    Settle();
    EXPECT_TRUE(dialog->Result()) << (*Boxes)->Texts().join('|').toStdString();
    EXPECT_EQ(recipient, QStringLiteral("ordre4001@leverandor.eksempel.no"));
    EXPECT_EQ(mailTo, recipient);
    EXPECT_TRUE(perProductEnabled);
    // With the preview switched off the report goes to the printer, once, even though PDF,
    // spreadsheet and mail are asked for as well.
    EXPECT_EQ(Printed, 1);

    // The PDF is the standard report of the order, its prices left out; cancelled lines are not on it.
    const QString pdf = DocumentsFile(".pdf"), xls = DocumentsFile(".xls");
    // The PDF comes before the spreadsheet in the list.
    EXPECT_EQ(dialog->Files(), (QStringList{pdf, xls}));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Olsen Import AS"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("grønn 40x40"))) << text.toStdString(); // "fl" may come as one glyph
    EXPECT_TRUE(text.contains(QStringLiteral("Sendes")));
    EXPECT_FALSE(text.contains(QStringLiteral("Pute lin blå"))) << "the cancelled line";
    // The word for the total belongs to the price items, so it must vanish together with the
    // amounts.
    EXPECT_FALSE(text.contains(QStringLiteral("Totalt:"))) << "prices hidden";
    EXPECT_FALSE(text.contains(QStringLiteral("Beløp")));
    EXPECT_TRUE(QFile(xls).size() > 0);

    // Both files are documents of the order, copied into the archive's folder.
    EXPECT_EQ(Archived(), 2);
    // The archive folder was empty at the start, so the exact listing also shows that no other
    // file was put there.
    EXPECT_EQ(QDir(FArchive.path()).entryList(QDir::Files, QDir::Name).join(','), QStringLiteral("990001.pdf,990001.xls"))
        << QDir(FArchive.path()).entryList(QDir::AllEntries).join(',').toStdString();

    // Sent: the date, status 1, the lines following but the cancelled one; the window reads it again.
    EXPECT_EQ(Status(), 1);
    // The order was inserted without a date, so a value here must come from marking it as sent.
    EXPECT_FALSE(Value(QStringLiteral("select Be_Dato from Bestilling where Be_ID = :Be"), {{QStringLiteral("Be"), kBe}}).isNull());
    // The three open lines go from 0 to 1, while the cancelled one keeps its 4.
    EXPECT_EQ(LineStatuses(), QStringLiteral("1,1,1,4"));
    EXPECT_EQ(window.Reloads, 1);

    // The mail reached the supplier with both files, by the profile's server and login.
    ASSERT_EQ(Smtp.Mails().size(), 1) << (*Boxes)->Texts().join('|').toStdString();
    const TFakeSmtpServer::Mail got = Smtp.Mails().first();
    EXPECT_EQ(got.To, QStringList{"<ordre4001@leverandor.eksempel.no>"});
    EXPECT_EQ(got.User, QStringLiteral("innkjop"));
    EXPECT_TRUE(got.Data.contains("filename=\"990001.pdf\"")) << got.Data.left(1200).toStdString();
    EXPECT_TRUE(got.Data.contains("filename=\"990001.xls\""));
    EXPECT_TRUE(got.Data.contains("Bestilling fra Ostrel Demo"));

    // No dataset of the desktop held the password.
    QList<TDataSet*> sets = Module()->findChildren<TDataSet*>();
    for (QWidget* w : QApplication::allWidgets())
        sets += w->findChildren<TDataSet*>(QString(), Qt::FindDirectChildrenOnly);
    for (TDataSet* set : sets) {
        // A closed dataset has no rows to look through.
        if (!set->Active())
            continue;
        // The field names are checked apart from the values, so a password column is found even in
        // a dataset without rows.
        for (TField* f : set->Fields())
            EXPECT_FALSE(f->FieldName().contains(QLatin1String("passord"), Qt::CaseInsensitive)) << set->objectName().toStdString();
        // Walks through every row and compares each value with the password given to the profile
        // in SetUp.
        for (set->First(); !set->Eof(); set->Next())
            for (TField* f : set->Fields())
                EXPECT_NE(f->AsString(), QStringLiteral("hemmelig")) << set->objectName().toStdString();
    }

    // The report printed is remembered for the next time.
    const auto settings = ostrel::ui::UserSettings();
    // The same group and key as at the start. The name that matched no report must now be replaced
    // by that of the report used.
    settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TVelgBestillingsrapportForm")) + QStringLiteral("/Settings"));
    EXPECT_EQ(settings->value(QStringLiteral("DefaultReport")).toString(), QStringLiteral("Bestilling norsk"));
}

// Two runs on the same order and window. The first must leave the order untouched, so that the
// status and the reload seen after the second can come only from the second.
TEST_F(PurchasePrintTest, APreviewAloneWritesNothingAndTheMailAloneWritesThePdfButFilesNothing)
{
    TFakeOrderWindow window(kBe);
    {
        auto made = MakeDialog();
        bool previewed = false, overTheDialog = false;
        WhenModalOf<TVelgBestillingsrapportForm>([&](TVelgBestillingsrapportForm* d) {
            // The pointer d is captured by value, as the inner handler is stored and called later,
            // during the click. The results are captured by reference and live until Execute has
            // returned.
            WhenModalOf<TfrmReportPreview>([&, d](TfrmReportPreview* preview) {
                previewed = true;
                // The preview has to belong to the dialog, so that it opens above it and not
                // behind it.
                overTheDialog = preview->parentWidget() == d;
                preview->SetModalResult(TModalResult::mrCancel);
            });
            d->btnSkrivUt->click();
        });
        dynamic_cast<IPurchaseOrderTool*>(made.get())->Execute(&window);
        EXPECT_TRUE(previewed);
        EXPECT_TRUE(overTheDialog);
        EXPECT_FALSE(QFile::exists(DocumentsFile(".pdf")));
        EXPECT_EQ(Status(), 0);
        EXPECT_EQ(window.Reloads, 0);
    }
    // The mail alone, without a profile: the e-mail dialog comes filled, and is cancelled here.
    auto made = MakeDialog();
    QString to, attachments;
    WhenModalOf<TVelgBestillingsrapportForm>([&](TVelgBestillingsrapportForm* d) {
        d->cbPreview->setChecked(false);
        d->cbSendEpost->setChecked(true);
        // Per product is ticked without asking for a saved spreadsheet. The attachments below must
        // still name the .xls after the .pdf.
        d->cbPrProdukt->setChecked(true);
        WhenModalOf<TfrmSendByEMail>([&](TfrmSendByEMail* mail) {
            to = mail->ledTo->text();
            attachments = mail->ledAttachment->text();
            mail->btnCancel->click();
        });
        d->btnSkrivUt->click();
    });
    dynamic_cast<IPurchaseOrderTool*>(made.get())->Execute(&window);
    EXPECT_EQ(to, QStringLiteral("ordre4001@leverandor.eksempel.no"));
    EXPECT_EQ(attachments, DocumentsFile(".pdf") + QStringLiteral(";") + DocumentsFile(".xls"));
    EXPECT_TRUE(QFile::exists(DocumentsFile(".pdf")));
    // The files stay in the documents folder but are not linked to the order, since this run did
    // not tick the boxes for saving.
    EXPECT_EQ(Archived(), 0);
    // The order counts as sent and is reloaded once although the mail dialog was cancelled, while
    // the server has received nothing.
    EXPECT_EQ(Status(), 1);
    EXPECT_EQ(window.Reloads, 1);
    EXPECT_TRUE(Smtp.Mails().isEmpty());
}

TEST_F(PurchasePrintTest, AReportMayReadTheWindowsOwnDatasets)
{
    // The window is the reports' database owner: a layout names its line dataset.
    Sql(QStringLiteral("insert into Rapport (Ra_Navn, Ra_Kategori, Ra_Rapport) values ('Linjer i vinduet', 'BESTILLING', :L)"),
        {{QStringLiteral("L"), QStringLiteral("ostrel-rapport 1\nreport title=\"Linjer i vinduet\"\n"
                                               "band kind=detail name=Linje dataset=Bestillingslinje height=6\n"
                                               "  field x=0 y=0 w=50 h=5 field=Bestillingslinje.BL_Va_ID\nend\n")}});
    // The dataset is made and named in the constructor, before the report looks it up as
    // Bestillingslinje.
    TFakeOrderWindow window(kBe);
    auto made = MakeDialog();
    WhenModalOf<TVelgBestillingsrapportForm>([&](TVelgBestillingsrapportForm* d) {
        // The assertion leaves only the handler when it fails, not the test itself.
        ASSERT_TRUE(d->frmRapport->LocateReport(QStringLiteral("Linjer i vinduet")));
        d->cbPreview->setChecked(false);
        d->cbLagrePdf->setChecked(true);
        d->btnSkrivUt->click();
    });
    dynamic_cast<IPurchaseOrderTool*>(made.get())->Execute(&window);
    const QString text = PdfText(DocumentsFile(".pdf"));
    // Cancelled article 100002 is expected too, because the layout prints the window's own rows,
    // and these are not filtered by status.
    for (const char* article : {"100101", "100102", "100001", "100002"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(article))) << article << ": " << text.toStdString();
    // Only the PDF was asked for, so one document is filed.
    EXPECT_EQ(Archived(), 1);
}

// Both users call the database function at the same time, each on a connection of its own. The
// order must be changed by one of them only, and both must be told the resulting status.
TEST_F(PurchasePrintTest, TwoUsersMarkingOneOrderAsSentAtOnceChangeItOnce)
{
    // Each user writes only to the slot of its own index. The start value -1 shows a call that
    // never came back.
    int status[2] = {-1, -1};
    const auto failed = RunAsTwoPlainUsers(FDbName, QStringLiteral("bestsendt"), [&](const QString& conn, int i) {
        status[i] = TDataSet::SelectValue(conn, QStringLiteral("select dbo.BestillingMerkSendt(:Be)"), {{QStringLiteral("Be"), kBe}}).toInt();
    });
    EXPECT_TRUE(failed[0].isEmpty() && failed[1].isEmpty()) << failed[0].toStdString() << " / " << failed[1].toStdString();
    EXPECT_EQ(status[0], 1);
    EXPECT_EQ(status[1], 1);
    EXPECT_EQ(LineStatuses(), QStringLiteral("1,1,1,4"));
    // One logged change for the status and one for the date make 2. A second write of either field
    // would raise the count.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from BestillingEndring where Bee_Be_Id = :Be and Bee_Feltnavn in ('Be_Status', 'Be_Dato')"),
                    {{QStringLiteral("Be"), kBe}})
                  .toInt(),
              2)
        << "the date and the status written once";
    // A sent order keeps its date and status; an order that does not exist is told of.
    Sql(QStringLiteral("update Bestilling set Be_Status = 2, Be_Dato = '2025-01-02' where Be_ID = :Be"), {{QStringLiteral("Be"), kBe}});
    // The order already has status 2, and the function returns that 2 and does not set it back to
    // 1.
    EXPECT_EQ(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select dbo.BestillingMerkSendt(:Be)"),
                                    {{QStringLiteral("Be"), kBe}})
                  .toInt(),
              2);
    EXPECT_EQ(Value(QStringLiteral("select Be_Dato::date::text from Bestilling where Be_ID = :Be"), {{QStringLiteral("Be"), kBe}}).toString(),
              QStringLiteral("2025-01-02"));
    try {
        TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select dbo.BestillingMerkSendt(1)"));
        // Reached only when no exception is thrown, which makes the missing error a failure.
        ADD_FAILURE() << "no such order";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Finner ikke bestilling nummer 1"))) << e.Message().toStdString();
    }
}

// With no report in the category the print command must stop at a message, before any status is
// changed or a printer asked for.
TEST_F(PurchasePrintTest, WithoutAReportNothingIsPrinted)
{
    Sql(QStringLiteral("delete from Rapport where Ra_Kategori = 'BESTILLING'"));
    TFakeOrderWindow window(kBe);
    auto made = MakeDialog();
    WhenModalOf<TVelgBestillingsrapportForm>([&](TVelgBestillingsrapportForm* d) {
        d->cbLagrePdf->setChecked(true);
        d->btnSkrivUt->click();
        // The refused print leaves the dialog open, so it has to be cancelled here for Execute to
        // return.
        d->btnAvbryt->click();
    });
    dynamic_cast<IPurchaseOrderTool*>(made.get())->Execute(&window);
    EXPECT_TRUE((*Boxes)->Texts().join('|').contains(QStringLiteral("Du må velge en rapport først"))) << (*Boxes)->Texts().join('|').toStdString();
    EXPECT_EQ(Status(), 0);
    EXPECT_EQ(Printed, 0);
}

} // namespace
