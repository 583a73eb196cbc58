// The bank settlement window offscreen as a plain user: the download folder's files listed,
// imported, summarised and transferred to a Uni Micro file; the refused systems leaving the
// batch; and the unattended run from the ini beside the program.
#include "bankfixture.h"

#include "ostrel/bank/tfrmbankoppgjor.h"

#include "core/dataset.h"
#include "core/ui/shellservice.h"
#include "core/ui/windowsettings.h"

#include "../../support/windowfit.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

namespace {

// Answers the shell's save dialog for as long as the object lives, so a test can choose a file
// without a window. A path means the user chose that file, std::nullopt that the dialog was
// cancelled.
struct TSaveAs {
    // The handler in place is copied here, ahead of the constructor body that overwrites it; the
    // destructor could not bring it back otherwise.
    explicit TSaveAs(std::optional<QString> answer) : Saved(ostrel::ui::Shell().SaveFileName)
    {
        ostrel::ui::Shell().SaveFileName = [answer](QWidget*, const QString&, const QString&, const QString&) { return answer; };
    }
    ~TSaveAs() { ostrel::ui::Shell().SaveFileName = Saved; }
    decltype(ostrel::ui::TShellService::SaveFileName) Saved;
};

class BankWindowTest : public BankTest {
public:
    // The reader for the test format and a log in the test's own folder are set before any import
    // runs.
    std::unique_ptr<TfrmBankOppgjor> Open()
    {
        std::unique_ptr<TfrmBankOppgjor> w(CreateForm<TfrmBankOppgjor>());
        w->Leser = ReadTestSettlement;
        w->Log.FileName = File(QStringLiteral("Ostrel_Bankoppgjor.log"));
        return w;
    }
    void Import(TfrmBankOppgjor* w)
    {
        // The file tab comes first because an import ends on the summary tab. A file dropped while
        // the window is open must be in the list by the time selectAll runs.
        w->pcBankoppgjor->setCurrentWidget(w->tsSelectFiles);
        w->FileListBox->selectAll();
        w->btnImport->click();
        Settle();
    }
    // Voucher heads in the database. The count stays 0 after a Uni Micro transfer too, so it does
    // not tell whether one took place.
    int Vouchers() { return Value(QStringLiteral("select count(*) from Bilagshode2")).toInt(); }
};

TEST_F(BankWindowTest, ImportsTheChosenFilesSummarisesThemAndWritesTheUniMicroFile)
{
    Drop(QStringLiteral("a.csv"), kSettlementA);
    Drop(QStringLiteral("b.csv"), kSettlementB);
    auto w = Open();
    EXPECT_TRUE(ostrel::test::FitsBesideTheCatalogue(w.get()));
    EXPECT_EQ(w->lblPath->text(), QStringLiteral("Katalog: %1").arg(Download()));
    ASSERT_EQ(w->FileListBox->count(), 2);
    Import(w.get());
    EXPECT_EQ((*Boxes)->Texts(), (QStringList{QStringLiteral("Behandlet 2 av 2 filer."), QStringLiteral("Flytter filer til backupområdet.")}));
    EXPECT_EQ(w->pcBankoppgjor->currentWidget(), w->tsBankoppgjor);
    EXPECT_EQ(w->FileListBox->count(), 0);
    EXPECT_EQ(Entries(Backup()), (QStringList{QStringLiteral("a.csv"), QStringLiteral("b.csv")}));
    // Department 1000's Mastercard and Visa of the 1st, the web shop's Visa, 1000's Diners.
    ASSERT_EQ(w->qryBankOppgjor->RecordCount(), 4);
    // Rows of both files end up in one summary, ordered by department and then brand: the 300 from
    // b.csv stands between the 1000 and the 200 from a.csv.
    QStringList summary;
    for (w->qryBankOppgjor->First(); !w->qryBankOppgjor->Eof(); w->qryBankOppgjor->Next())
        summary << QStringLiteral("%1 %2 %3 %4").arg(w->qryBankOppgjor->FieldByName(QStringLiteral("AvdID"))->AsString(),
                                                     w->qryBankOppgjor->FieldByName(QStringLiteral("Tekst"))->AsString(),
                                                     w->qryBankOppgjor->FieldByName(QStringLiteral("Konto"))->AsString(),
                                                     w->qryBankOppgjor->FieldByName(QStringLiteral("Brutto"))->AsCurrency().ToPlainString());
    EXPECT_EQ(summary, (QStringList{QStringLiteral("1000 MC 1570 1000"), QStringLiteral("1000 VISA 1571 300"),
                                    QStringLiteral("1000 Diners 1575 200"), QStringLiteral("1001 VISA 1572 500.5")}));

    (*Boxes)->Shown.clear();
    // Index 3 is Uni Micro, which writes a file: the panel asks for a file name instead of a
    // client and hides the logon code.
    w->cbAccountingSystem->setCurrentIndex(3);
    EXPECT_EQ(w->lblClientOrFile->text(), QStringLiteral("Filnavn:"));
    EXPECT_FALSE(w->teBapi->isVisibleTo(w.get()));
    const QString target = File(QStringLiteral("uni.txt"));
    {
        // A name without extension gets the dialog's ".txt".
        TSaveAs answer(File(QStringLiteral("uni")));
        w->btnTransfer->click();
        Settle();
    }
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Filen %1 er oprettet og klar for importert i UniMicro").arg(target)});
    // Latin-1 turns the single byte of ø back into the letter, and skipping empty parts drops the
    // piece after the last line break.
    const QStringList lines = QString::fromLatin1(Read(target)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One line per account in a voucher: department 1000 on the 1st has Mastercard, Visa, fee and
    // bank (4), the web shop's voucher 3 and the Diners voucher of the 2nd 3, so 4 + 3 + 3 = 10.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("60,"))) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral(",011226,1570,1,,0,Bankoppgjør MC,-1000.00,"))) << lines.first().toStdString();
    EXPECT_EQ(Vouchers(), 0);
    EXPECT_EQ(w->edExportTo->text(), target);
    EXPECT_FALSE(w->bSettlementTableInitialized);
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".tmp")));
    // The summary is open again, and the batch ended: the next import starts a new one.
    EXPECT_TRUE(w->qryBankOppgjor->Active());
    EXPECT_TRUE(Value(QStringLiteral("select Bob_Bruker is null from BankoppgjorBunt")).toBool());
}

TEST_F(BankWindowTest, RefusedSystemsPostNothingAndLeaveTheBatch)
{
    Drop(QStringLiteral("a.csv"), kSettlementA);
    auto w = Open();
    Import(w.get());
    const struct {
        int System;
        const char* Message;
    } cases[] = {{1, "Eksport til DI er ikke støttet i denne versjonen"},
                 {2, "Eksport til VismaBusiness er ikke støttet i denne versjonen"},
                 {-1, "Du må velge et regnskapssystem først"}};
    for (const auto& c : cases) {
        (*Boxes)->Shown.clear();
        w->cbAccountingSystem->setCurrentIndex(c.System);
        w->btnTransfer->click();
        Settle();
        EXPECT_EQ((*Boxes)->Texts(), QStringList{QString::fromUtf8(c.Message)}) << c.System;
        EXPECT_TRUE(w->btnTransfer->isVisibleTo(w.get()));
        EXPECT_TRUE(w->bSettlementTableInitialized) << c.System;
    }
    EXPECT_EQ(Vouchers(), 0);
    EXPECT_EQ(Staged(), 3);
    // The batch stayed open: the next import adds to it.
    Drop(QStringLiteral("b.csv"), kSettlementB);
    Import(w.get());
    // 3 rows from a.csv plus 1 from b.csv; had a new batch been started, the count would be 1.
    EXPECT_EQ(Staged(), 4);
    // A Uni Micro transfer cancelled in the file dialog leaves no file and the batch as it was.
    w->cbAccountingSystem->setCurrentIndex(3);
    {
        TSaveAs cancel(std::nullopt);
        w->btnTransfer->click();
        Settle();
    }
    EXPECT_EQ(Vouchers(), 0);
    // A null Bol_Bih_ID marks a row not yet tied to a voucher, so all 4 rows can still be
    // transferred.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from BankoppgjorLinje where Bol_Bih_ID is null")).toInt(), 4);
    EXPECT_TRUE(w->bSettlementTableInitialized);
}

TEST_F(BankWindowTest, ThePostingAccountsAreSavedThroughTheDatabase)
{
    auto w = Open();
    // The window is shown so that its fields can take and lose focus. No button is pressed:
    // leaving the field has to be enough.
    w->show();
    w->pcBankoppgjor->setCurrentWidget(w->tsBankoppgjor);
    Settle();
    EXPECT_EQ(w->edPos_Kon_Bank->text(), QStringLiteral("1920"));
    Type(w->edPos_Kon_Bank, QStringLiteral("1921"));
    w->edPos_Kon_Commerce->setFocus();
    w->edPos_Kon_Commerce->selectAll();
    QTest::keyClick(w->edPos_Kon_Commerce, Qt::Key_Backspace);
    w->edPos_Kon_Commerce->clearFocus();
    // The emptied account needs coalesce, as joining null with || would make the whole text null.
    // Expected is bank changed, web shop cleared, Visa untouched.
    EXPECT_EQ(Value(QStringLiteral("select Pos_Kon_Bank || '/' || coalesce(Pos_Kon_Commerce::text, '-') || '/' || Pos_Kon_Visa "
                                   "from PosKontering where Pos_Kon_Pos_Bf_Id is null"))
                  .toString(),
              QStringLiteral("1921/-/1571"));
    // The plain user cannot write the accounts past the function.
    EXPECT_FALSE(RefusalOf([] { MainValue(QStringLiteral("update PosKontering set Pos_Kon_Bank = 1 returning 1")); }).isEmpty());
}

TEST_F(BankWindowTest, TheTransferSettingsAreKeptPerUserWithoutTheLogonCode)
{
    {
        // The block destroys the first window, so what the second one shows has to come from
        // stored settings.
        auto w = Open();
        w->cbAccountingSystem->setCurrentIndex(0);
        EXPECT_EQ(w->edExportTo->text(), QStringLiteral("OstrelDemoAS"));
        EXPECT_EQ(w->lblClientOrFile->text(), QStringLiteral("Klient:"));
        w->edExportTo->setText(QStringLiteral("F0002"));
        w->teBapi->setText(QStringLiteral("hemmelig-kode"));
        w->close();
        Settle();
    }
    auto w = Open();
    EXPECT_EQ(w->cbAccountingSystem->currentIndex(), 0);
    EXPECT_EQ(w->edExportTo->text(), QStringLiteral("F0002"));
    EXPECT_TRUE(w->teBapi->text().isEmpty());
    auto settings = ostrel::ui::UserSettings();
    // Goes through the values of all keys, so the code is found under whatever name it might have
    // been stored.
    for (const QString& key : settings->allKeys())
        EXPECT_NE(settings->value(key).toString(), QStringLiteral("hemmelig-kode")) << key.toStdString();
}

TEST_F(BankWindowTest, TheUnattendedRunImportsAndTransfersFromTheIni)
{
    Drop(QStringLiteral("a.csv"), kSettlementA);
    const QString ini = File(QStringLiteral("Ostrel.ini"));
    {
        // The block ends the QSettings object's life, which writes the ini to disk before the
        // window reads it.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("File/Filformat"), 6);
        s.setValue(QStringLiteral("File/Path"), FDir.path());
    }
    auto w = Open();
    w->IniFileName = ini;
    w->Execute();
    Settle();
    const QString file = QDir(FDir.path()).filePath(QStringLiteral("Bankoppgjør%1.txt").arg(QDate::currentDate().toString(QStringLiteral("ddMMyyyy"))));
    // a.csv alone gives three vouchers of three lines, gross, fee and bank: 3 x 3 = 9.
    EXPECT_EQ(QString::fromLatin1(Read(file)).count(QStringLiteral("\r\n")), 9);
    // Nobody is there to close a box, so the messages must go to the log instead.
    EXPECT_TRUE((*Boxes)->Shown.isEmpty()) << (*Boxes)->Texts().join(QLatin1Char('\n')).toStdString();
    const QString log = QString::fromLatin1(Read(File(QStringLiteral("Ostrel_Bankoppgjor.log"))));
    for (const char* line : {" Info: Starter overføring av bankoppgjør.", " Info: Leser fil: a.csv...",
                             " Info: Behandlet 1 av 1 filer.", " Info: Flytter filer til backupområdet.",
                             " Info: Overføring av bankoppgjør utført."})
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line << "\n" << log.toStdString();
    EXPECT_EQ(Vouchers(), 0);

    // Filformat 7 chooses no system: the run logs the refusal and posts nothing.
    Drop(QStringLiteral("b.csv"), kSettlementB);
    // The temporary is destroyed at the end of the statement, so the ini is written before the
    // second window opens.
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("File/Filformat"), 7);
    auto second = Open();
    second->IniFileName = ini;
    second->Execute();
    Settle();
    EXPECT_TRUE(QString::fromLatin1(Read(File(QStringLiteral("Ostrel_Bankoppgjor.log")))).contains(QStringLiteral(" Info: Du må velge et regnskapssystem først")));
    // The import came before the refusal, so the row of b.csv is staged; the rows of the first run
    // are gone with its finished batch, otherwise the count would be 4.
    EXPECT_EQ(Staged(), 1);
    EXPECT_EQ(Vouchers(), 0);
}

} // namespace
