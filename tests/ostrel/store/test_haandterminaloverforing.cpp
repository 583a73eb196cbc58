// "Håndterminal" moving files by its other methods, as a plain user on the demo shop: the
// docked terminal as a temporary device folder (made to dock, removed to undock) and the
// loopback FTP server; the FTP password kept encrypted; "vare.txt" built from a price
// category with the alias kinds chosen, and sent by each method.
#include "ostrel/store/haandterminalfiler.h"
#include "ostrel/store/haandterminalregister.h"
#include "ostrel/store/registerwindows.h"
#include "ostrel/store/tfrmhaandterminal.h"
#include "ostrel/store/tfrmvelgpriskategori.h"

#include "core/datamodul.h"
#include "core/ui/applicationcontext.h"
#include "platform/activesync.h"
#include "../../fakes/fakeftpserver.h"
#include "../../support/plainuserwindowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::store;

namespace {

// Ends with the slash, so a setting's name is appended as it is: "TransferMethod" becomes
// "Windows/TfrmHaandTerminal/TransferMethod".
const QString kGroup = QStringLiteral("Windows/TfrmHaandTerminal/");

// A file that can't be opened gives "<missing>" and not an empty array, so a comparison tells an
// absent file from an empty one.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the parent folders first, and replaces what an existing file holds. The ASSERT leaves
// just this helper: a failed open is recorded as a failure, but the calling test runs on.
void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every test begins with the terminal's file folder removed, price category 90 in the database and
// a device folder that is named but does not exist. Creating that folder is what docks the
// terminal, and removing it undocks it.
class HaandTerminalOverforingTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::store::registerWindows();
        // Files left by an earlier test would count in this one: the docked test expects exactly
        // one backup below this folder.
        QDir(THaandTerminalFiler().Folder()).removeRecursively();
        // A price category of its own, first in the list: two articles priced, with a barcode,
        // a supplier's number, another kind and an alias without kind.
        Sql(QStringLiteral(
            "insert into Priskategori (Pi_ID, Pi_Navn, Pi_Vu_ID, Pi_InklMva, Pi_Sortering) values (90, 'Terminal', 'NOK', 1, -1);"
            "insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen) values ('100001', 90, 1234.5), ('100010', 90, 99);"
            "delete from Varealias where Vr_Va_ID in ('100001', '100010');"
            "insert into Varealias (Vr_ID, Vr_Va_ID, Vr_Navn) values ('5555000000011', '100001', 'EAN13'), "
            "('L-4711', '100001', 'LEVNR'), ('X-1', '100010', 'ANNET'), ('N-1', '100010', null)"));
        // A fatal failure in SetUp keeps the test body from running, so no test works on paths
        // below a temporary folder that was never made.
        ASSERT_TRUE(Device.isValid());
        DeviceFolder = Device.filePath(QStringLiteral("terminal"));
        QSettings& reg = dmDataModul->OstrelRegistry();
        QDir().mkpath(Device.filePath(QStringLiteral("exchange")));
        reg.setValue(kGroup + QStringLiteral("Path"), Device.filePath(QStringLiteral("exchange")));
        // The device folder is set as a path and not created here, unlike "exchange" above; a test
        // that needs a docked terminal makes it by writing a file into it.
        reg.setValue(ostrel::platform::DeviceFolderKey(), DeviceFolder);
    }
    void TearDown() override
    {
        // Stopped before the base class tears down and before the Device member deletes the
        // watched folder. It runs after every test here, also those that never call
        // InitiateActiveSync.
        ostrel::platform::StopActiveSync();
        TPlainUserWindowTest::TearDown();
    }
    // Stores the method before the window is opened, so that the window comes up with it already
    // chosen. Gives null when the window can't be opened or is of another class, hence the
    // ASSERT_TRUE after each call.
    TfrmHaandTerminal* Open(int method)
    {
        dmDataModul->OstrelRegistry().setValue(kGroup + QStringLiteral("TransferMethod"), method);
        auto* form = qobject_cast<TfrmHaandTerminal*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmHaandTerminal")));
        // Keeps the read without a terminal short. It is set once the window is open, so it has no
        // effect on what happens during opening.
        if (form)
            form->DeviceWaitMs = 200;
        return form;
    }
    // One text for the whole list, such as "5555000000011>100001 2|100010>100010 1.5": the number
    // as scanned, the article found for it, the quantity. QString::number drops needless decimals,
    // so 2.0 reads "2".
    static QString Rows(const TfrmHaandTerminal* form)
    {
        QStringList rows;
        for (const TTerminalLinje& l : form->Linjer())
            rows << QStringLiteral("%1>%2 %3").arg(l.Terminal_Va_Id, l.Va_Id, QString::number(l.Antall));
        return rows.join(QLatin1Char('|'));
    }
    // Answers "Oppsett før overføring" with the ticks given (barcode, supplier's, other kinds).
    static void SetUpSend(bool ean, bool lev, bool ovrige)
    {
        // Has to be called before the click that opens the dialog, since that click does not
        // return until the dialog is closed. The ticks are captured by value because this function
        // has returned by the time the handler runs.
        WhenModalOf<TfrmVelgPriskategori>([=](TfrmVelgPriskategori* dlg) {
            // Category 90 has Pi_Sortering -1, which puts it first and makes it the one chosen
            // when the dialog opens.
            EXPECT_EQ(dlg->cbPriskategori->currentText(), QStringLiteral("Terminal"));
            // The order must be that of the rows in clbVarenummer, as they are ticked by position.
            // All three are set either way, so the dialog's own defaults don't matter.
            const bool ticks[] = {ean, lev, ovrige};
            for (int i = 0; i < 3; ++i)
                dlg->clbVarenummer->item(i)->setCheckState(ticks[i] ? Qt::Checked : Qt::Unchecked);
            dlg->btnOK->click();
        });
    }
    QString Line(const char* nummer, const char* vaId, const QString& pris)
    {
        // The name comes from the database, so the expected line does not depend on what the demo
        // shop calls the article.
        const QString navn =
            Value(QStringLiteral("select Va_Navn::text from Vare where Va_ID = :V"), {{QStringLiteral("V"), QString::fromLatin1(vaId)}}).toString();
        // Fields of 15, 30 and 10 characters, 55 in all. Just the name is cut; a number or price
        // given here must already fit. "1 234,50" is 8 characters and gets two blanks in front.
        return QString::fromLatin1(nummer).leftJustified(15) + navn.left(30).leftJustified(30) + pris.rightJustified(10);
    }
    // Deletes itself with the fixture, and with it the exchange folder and the device folder below
    // it.
    QTemporaryDir Device;
    QString DeviceFolder;
};

// Takes one window through undocked, docked and undocked again by creating and removing the device
// folder. The listener reports through the event loop, so after each change the test pumps events
// until the window shows it.
TEST_F(HaandTerminalOverforingTest, TheDockedTerminalIsReadFromAndSentTo)
{
    // Undocked: the listener tells the window, which keeps reading and sending off.
    ostrel::platform::InitiateActiveSync(QCoreApplication::instance(), DeviceFolder);
    TfrmHaandTerminal* form = Open(TfrmHaandTerminal::tmActiveSync);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->cbActiveSyncActive->isChecked());
    EXPECT_FALSE(form->cbActiveSyncActive->isHidden());
    EXPECT_EQ(form->lblTilkobling->text(), QStringLiteral("Ikke tilkoblet"));
    EXPECT_FALSE(form->btnReadFromTerminal->isEnabled());
    EXPECT_FALSE(form->btnSendToTerminal->isEnabled());
    // A read without the terminal gives up and says so.
    (*Boxes)->Shown.clear();
    // The window has turned the button off, and click() does nothing on a disabled button. Turning
    // it on by hand is what lets the read run without a terminal.
    form->btnReadFromTerminal->setEnabled(true);
    form->btnReadFromTerminal->click();
    EXPECT_EQ(form->Statustekst(), QStringLiteral("Klarte ikke koble til terminalen"));
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Klarte ikke å koble til terminalen")});

    // Docked: "data.txt" in the terminal's own folder, found whatever its case.
    Write(DeviceFolder + QStringLiteral("/My Documents/DATA.TXT"), "5555000000011,2\r\n100010,1.5\r\n");
    QElapsedTimer t;
    t.start();
    // Stops as soon as the label changes, or after five seconds; on a timeout the expectation
    // below fails instead of the test hanging.
    while (form->lblTilkobling->text() == QStringLiteral("Ikke tilkoblet") && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(form->lblTilkobling->text(), QStringLiteral("Koblet til %1").arg(QDir::toNativeSeparators(DeviceFolder)));
    EXPECT_TRUE(form->btnSendToTerminal->isEnabled());
    form->btnReadFromTerminal->click();
    // The barcode 5555000000011 is found in Varealias and becomes article 100001, while 100010 is
    // an article number already and stands for itself.
    EXPECT_EQ(Rows(form), QStringLiteral("5555000000011>100001 2|100010>100010 1.5"));
    EXPECT_EQ(form->Statustekst(), QStringLiteral("Data hentet fra terminalen (2 linjer)"));
    EXPECT_FALSE(QFile::exists(DeviceFolder + QStringLiteral("/My Documents/DATA.TXT")));
    // The file taken from the terminal leaves one copy here. QDir's name filter ignores case by
    // default, so the pattern matches whichever case the backup's name has.
    EXPECT_EQ(QDir(form->Filer.Folder() + QStringLiteral("TerminalBackup")).entryList({QStringLiteral("*_data.txt")}).size(), 1);

    // The register goes to "\My Documents\vare.txt" with barcodes only.
    (*Boxes)->Answers = {TModalResult::mrYes};
    SetUpSend(true, false, false);
    form->btnSendToTerminal->click();
    EXPECT_EQ(form->Statustekst(), QStringLiteral("Vareregisteret er kopiert til terminalen..."));
    // Sorted by number, with a line for each article's own number and one for the barcode; L-4711,
    // N-1 and X-1 are left out as their kinds are unticked. Each character must be one byte, also
    // the no-break space in the price, hence toLatin1.
    EXPECT_EQ(Read(DeviceFolder + QStringLiteral("/My Documents/vare.txt")),
              (Line("100001", "100001", QStringLiteral("1\u00a0234,50")) + QStringLiteral("\r\n") +
               Line("100010", "100010", QStringLiteral("99,00")) + QStringLiteral("\r\n") +
               Line("5555000000011", "100001", QStringLiteral("1\u00a0234,50")) + QStringLiteral("\r\n"))
                  .toLatin1());

    // Undocked again: the state follows.
    QDir(DeviceFolder).removeRecursively();
    t.restart();
    // Waits for the button this time and checks the label afterwards, so both have to follow the
    // terminal.
    while (form->btnSendToTerminal->isEnabled() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(form->lblTilkobling->text(), QStringLiteral("Ikke tilkoblet"));
}

// The same read and send against a loopback server, then two reads that must fail: one with a
// wrong password and one without a server name.
TEST_F(HaandTerminalOverforingTest, TheFtpMethodFetchesDeletesAndSendsWithTheStoredPassword)
{
    TFakeFtpServer ftp(QStringLiteral("terminal"), QStringLiteral("s3cret-pw"));
    QDir().mkpath(ftp.Root() + QStringLiteral("/butikk"));
    Write(ftp.Root() + QStringLiteral("/butikk/data.txt"), "100001,3\n");
    QSettings& reg = dmDataModul->OstrelRegistry();
    reg.setValue(kGroup + QStringLiteral("FtpServer"), ftp.Server());
    reg.setValue(kGroup + QStringLiteral("FtpDirectory"), QStringLiteral("butikk"));
    reg.setValue(kGroup + QStringLiteral("FtpUserName"), QStringLiteral("terminal"));
    // A password saved in clear before is taken and saved again encrypted at once.
    reg.setValue(kGroup + QStringLiteral("FtpPassword"), QStringLiteral("s3cret-pw"));
    TfrmHaandTerminal* form = Open(TfrmHaandTerminal::tmFtp);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->cbActiveSyncActive->isHidden());
    EXPECT_TRUE(form->btnReadFromTerminal->isEnabled());
    // Read after the window has opened and before any transfer, which shows that opening alone
    // replaces the clear text.
    const QString stored = reg.value(kGroup + QStringLiteral("FtpPassword")).toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("enc1:"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("s3cret")));

    form->btnReadFromTerminal->click();
    EXPECT_EQ(Rows(form), QStringLiteral("100001>100001 3"));
    EXPECT_FALSE(QFile::exists(ftp.Root() + QStringLiteral("/butikk/data.txt")));

    (*Boxes)->Answers = {TModalResult::mrYes};
    // With no kind ticked the register still holds the articles' own numbers, so two lines are
    // expected.
    SetUpSend(false, false, false);
    form->btnSendToTerminal->click();
    EXPECT_EQ(form->Statustekst(), QStringLiteral("Vareregister kopiert til %1").arg(ftp.Server()));
    EXPECT_EQ(Read(ftp.Root() + QStringLiteral("/butikk/vare.txt")),
              (Line("100001", "100001", QStringLiteral("1\u00a0234,50")) + QStringLiteral("\r\n") +
               Line("100010", "100010", QStringLiteral("99,00")) + QStringLiteral("\r\n"))
                  .toLatin1());
    // Checked after both a read and a send, so the log covers the commands of both.
    EXPECT_FALSE(ftp.CommandLog().contains("s3cret"));

    // A wrong password: the read says why it failed, the list stays.
    form->edtFtpPassword->setText(QStringLiteral("feil"));
    Write(ftp.Root() + QStringLiteral("/butikk/data.txt"), "100010,1\n");
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->btnReadFromTerminal->click();
    EXPECT_EQ(form->Statustekst(),
              QStringLiteral("Klarte ikke å hente data fra terminalen (Klarte ikke å koble til FTP serveren %1)").arg(ftp.Server()));
    // Still the row from the first read. The waiting file holds 100010, so a list that was emptied
    // or refilled would show here.
    EXPECT_EQ(Rows(form), QStringLiteral("100001>100001 3"));
    // A file that was not fetched must stay on the server, or its scanned lines would be lost.
    EXPECT_TRUE(QFile::exists(ftp.Root() + QStringLiteral("/butikk/data.txt")));
    // No server named: refused before anything is tried.
    form->edtFtpServer->clear();
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->btnReadFromTerminal->click();
    // The last text is the one compared, as the question answered with mrYes may come before the
    // refusal.
    EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Du må oppgi FTP server navn"));
}

TEST_F(HaandTerminalOverforingTest, TheRegisterHoldsTheAliasKindsTickedAndOfferPrices)
{
    // The flags are barcode, supplier's number and other kinds. N-1, which has no kind, comes
    // along just when all three are ticked; with other kinds alone, X-1 is the one alias added.
    const struct {
        TAliasValg Alias;
        const char* Numbers;
    } cases[] = {{{false, false, false}, "100001 100010"},
                 {{true, true, true}, "100001 100010 5555000000011 L-4711 N-1 X-1"},
                 {{true, false, false}, "100001 100010 5555000000011"},
                 {{false, true, false}, "100001 100010 L-4711"},
                 // Other kinds ticked: every kind but the unticked named ones, none without kind.
                 {{false, false, true}, "100001 100010 X-1"},
                 {{true, false, true}, "100001 100010 5555000000011 X-1"}};
    for (const auto& c : cases) {
        QStringList numbers;
        for (const TVareRegisterRad& r : HentVareRegister(90, c.Alias, false))
            numbers << r.Nummer;
        // Compares the order too: the rows must come sorted by number, articles and aliases mixed.
        EXPECT_EQ(numbers.join(QLatin1Char(' ')), QString::fromLatin1(c.Numbers)) << c.Numbers;
    }
    // The lowest current offer price of the category for the main department, else the price.
    Sql(QStringLiteral(
        "insert into Pristilbud (Pr_Id, Pr_Navn, Pr_FraDato, Pr_TilDato, Pr_Pi_ID) values "
        "(9001, 'Nå', localtimestamp - interval '1 day', localtimestamp + interval '1 day', 90), "
        "(9002, 'Nå billigere', localtimestamp - interval '1 day', localtimestamp + interval '1 day', 90), "
        "(9003, 'Over', localtimestamp - interval '9 day', localtimestamp - interval '1 day', 90), "
        "(9004, 'Annen kategori', localtimestamp - interval '1 day', localtimestamp + interval '1 day', 1);"
        "insert into PristilbudInternkunde (Pb_Pr_ID, Pb_Ik_Ku_ID) select p, In_Hoved_Ik_Ku_ID "
        "from Innstillinger, unnest(array[9001, 9002, 9003, 9004]) p order by In_ID limit 4;"
        "insert into Pristilbudlinje (Pl_Pr_Id, Pl_Va_Id, Pl_Pris) values (9001, '100001', 1000), (9002, '100001', 900), "
        "(9003, '100001', 10), (9004, '100001', 5), (9003, '100010', 1)"));
    QStringList priced;
    // For 100001 the current offers in category 90 are 1000 and 900, so 900 wins; 10 has expired
    // and 5 belongs to category 1. The one offer on 100010 has expired, so its price stays 99.
    for (const TVareRegisterRad& r : HentVareRegister(90, {false, false, false}, true))
        priced << QStringLiteral("%1=%2").arg(r.Nummer).arg(r.Pris);
    EXPECT_EQ(priced.join(QLatin1Char(' ')), QStringLiteral("100001=900 100010=99"));

    // "Avbryt" in "Oppsett før overføring" sends nothing.
    TfrmHaandTerminal* form = Open(TfrmHaandTerminal::tmFolder);
    ASSERT_TRUE(form);
    (*Boxes)->Answers = {TModalResult::mrYes};
    // The question before the dialog is answered yes, so it is the cancelled dialog alone that
    // keeps the file from being written.
    WhenModalOf<TfrmVelgPriskategori>([](TfrmVelgPriskategori* dlg) { dlg->btnAvbryt->click(); });
    form->btnSendToTerminal->click();
    const QString target = THaandTerminalFiler::InDir(form->Katalog()) + QStringLiteral("vare.txt");
    EXPECT_FALSE(QFile::exists(target));
    // The folder method writes it beside where "data.txt" is read.
    (*Boxes)->Answers = {TModalResult::mrYes};
    SetUpSend(false, false, false);
    form->btnSendToTerminal->click();
    EXPECT_EQ(form->Statustekst(), QStringLiteral("Vareregister kopiert til %1").arg(QDir::toNativeSeparators(target)));
    // Two articles, each with 55 characters and CR LF, make 114 bytes.
    EXPECT_EQ(Read(target).size(), 2 * 57);
}

} // namespace
