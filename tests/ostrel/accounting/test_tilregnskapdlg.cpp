// The transfer dialog as a user meets it, as a plain user: its first opening, the options it
// keeps, the refused formats, the VAT correction, and the unattended run from the ini file
// beside the program with its log.
#include "accountingfixture.h"

#include "ostrel/accounting/tfrmmoms.h"
#include "ostrel/accounting/tqrmomsrapportform.h"
#include "ostrel/accounting/ttilregnskapdlgform.h"

#include "core/applicationpath.h"
#include "core/exception.h"
#include "core/ui/genericform.h"
#include "core/ui/shellservice.h"

#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "../../support/windowfit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <memory>

namespace {

// The dialog reads its ini file and writes its log beside the program, so the program's path is
// moved into the test's own folder and put back before the base class's TearDown.
class TilRegnskapDlgTest : public AccountingTest {
protected:
    void SetUp() override
    {
        AccountingTest::SetUp();
        // The path of the program itself, not of its folder: the tests find Ostrel.ini and
        // Ostrel_Faktura.log next to it.
        ResetApplicationFolder(File(QStringLiteral("Ostrel")));
    }
    void TearDown() override
    {
        ResetApplicationFolder();
        AccountingTest::TearDown();
    }
    // For the tests that click as a user does; those of the unattended run create the form without
    // showing it and call Execute.
    std::unique_ptr<TTilRegnskapDlgForm> Open()
    {
        std::unique_ptr<TTilRegnskapDlgForm> dlg(CreateForm<TTilRegnskapDlgForm>());
        dlg->show();
        Settle();
        return dlg;
    }
    QByteArray Log() const { return Bytes(QStringLiteral("Ostrel_Faktura.log")); }
};

TEST_F(TilRegnskapDlgTest, FirstOpeningAndTheKeptCustomerChoice)
{
    {
        // The first dialog is closed and destroyed in this block, so what the second shows has
        // been stored and read back.
        auto dlg = Open();
        EXPECT_EQ(Child<QComboBox>(dlg.get(), "FilformatComboBox")->currentText(), QStringLiteral("ErgoSoft"));
        EXPECT_TRUE(Child<QRadioButton>(dlg.get(), "NyeKunder")->isChecked());
        EXPECT_TRUE(Child<QCheckBox>(dlg.get(), "cbVBKunderTilEgenFil")->isChecked());
        EXPECT_TRUE(Child<QLineEdit>(dlg.get(), "teInternFakturaBilagsart")->text().isEmpty());
        EXPECT_FALSE(Child<QWidget>(dlg.get(), "gbVismaBusiness")->isVisible());
        Child<QRadioButton>(dlg.get(), "IngenKunder")->click();
        // Index 3 is Visma Business, the same number the ini file gives as File/Filformat.
        Child<QComboBox>(dlg.get(), "FilformatComboBox")->setCurrentIndex(3);
        EXPECT_TRUE(Child<QWidget>(dlg.get(), "gbVismaBusiness")->isVisible());
        // Cancelling gives up the transfer but not the choices: the second opening still has them.
        Child<QPushButton>(dlg.get(), "CancelBtn")->click();
        dlg->close();
    }
    auto dlg = Open();
    EXPECT_TRUE(Child<QRadioButton>(dlg.get(), "IngenKunder")->isChecked());
    EXPECT_EQ(Child<QComboBox>(dlg.get(), "FilformatComboBox")->currentText(), QStringLiteral("Visma Business"));
    dlg->close();
}

TEST_F(TilRegnskapDlgTest, RetiredFormatsAreRefusedAndWriteNothing)
{
    const std::pair<int, const char*> cases[] = {{0, "ErgoSoft støttes ikke lenger"}, {1, "Tilleggsmodul. Kan leveres på bestilling"}};
    for (const auto& [format, text] : cases) {
        auto dlg = Open();
        (*Boxes)->Shown.clear();
        Child<QComboBox>(dlg.get(), "FilformatComboBox")->setCurrentIndex(format);
        Child<QPushButton>(dlg.get(), "OKBtn")->click();
        // The whole list is compared, so the refusal is the only box shown.
        EXPECT_EQ((*Boxes)->Texts(), QStringList{QString::fromUtf8(text)});
        EXPECT_TRUE(dlg->isVisible()) << "the dialog stays open";
        dlg->close();
    }
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Regnskapsfil")).toInt(), 0);
}

TEST_F(TilRegnskapDlgTest, TheVatCorrectionOfAnInvoice)
{
    MakeInvoices();
    Sql(QStringLiteral("update Ordrelinje set Ol_MvaSats = 15 where Ol_ID = 90012"));
    auto dlg = Open();
    Type(Child<QLineEdit>(dlg.get(), "edFakturanummer"), QStringLiteral("424242"));
    Child<QPushButton>(dlg.get(), "btnFixMva")->click();
    EXPECT_EQ((*Boxes)->Texts().value(0), QStringLiteral("Kunne ikke finne fakturanumer 424242"));
    Type(Child<QLineEdit>(dlg.get(), "edFakturanummer"), QString::number(FFirst));
    Child<QPushButton>(dlg.get(), "btnFixMva")->click();
    // The boxes add up through the test: the refusal of 424242 is number 0 and this one number 1.
    EXPECT_EQ((*Boxes)->Texts().value(1), QStringLiteral("Fakturanumer %1 er korrigert.").arg(FFirst));
    EXPECT_EQ(Value(QStringLiteral("select Ol_MvaSats from Ordrelinje where Ol_ID = 90012")).toInt(), 25);
    dlg->close();
}

TEST_F(TilRegnskapDlgTest, UnattendedRunsLogWhatTheyDo)
{
    {
        // No format: the unknown-format line in the log beside the program.
        std::unique_ptr<TTilRegnskapDlgForm> dlg(CreateForm<TTilRegnskapDlgForm>());
        // Run before any ini file is written, so the format is unknown; the run ends with a log
        // line instead of an exception or a box.
        dlg->Execute();
        EXPECT_EQ(dlg->LogFilename(), File(QStringLiteral("Ostrel_Faktura.log")));
        EXPECT_TRUE(Log().contains(" Conf: Ukjent Regnskapssystem. Tillat verdier (2-7)."));
        EXPECT_TRUE(Log().endsWith("\r\n"));
    }
    MakeInvoices();
    {
        // QSettings may hold its values until it is destroyed, so the block must end before the
        // dialog reads the file.
        QSettings ini(File(QStringLiteral("Ostrel.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("File/Filformat"), 3);
        // Takes the place of the save dialog: the run writes its file here, and the test reads it
        // from the same folder.
        ini.setValue(QStringLiteral("File/Path"), FDir.path());
        ini.setValue(QStringLiteral("VismaBusiness/SeparatKundefil"), 0);
        ini.setValue(QStringLiteral("VismaBusiness/VismaBusinessAlleEiereISammeFil"), 1);
    }
    std::unique_ptr<TTilRegnskapDlgForm> dlg(CreateForm<TTilRegnskapDlgForm>());
    dlg->Execute();
    const QString name = QStringLiteral("faktura%1.txt").arg(QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
    EXPECT_TRUE(Bytes(name).contains("@WaVo")) << name.toStdString();
    // The unattended run marks the three invoices without the question the dialog asks.
    EXPECT_EQ(Marked(), 3);
    EXPECT_TRUE(Log().contains(" Conf: 3 transaksjoner er eksportert. Importer " + name.toUtf8() + " i Visma Business"));
    EXPECT_TRUE((*Boxes)->Shown.isEmpty()) << "no box in an unattended run";
}

TEST_F(TilRegnskapDlgTest, UnattendedUniMicroIsRefused)
{
    {
        QSettings ini(File(QStringLiteral("Ostrel.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("File/Filformat"), 6);
    }
    std::unique_ptr<TTilRegnskapDlgForm> dlg(CreateForm<TTilRegnskapDlgForm>());
    // Unlike an unknown format, which is only logged, this one reaches the caller as an exception.
    try {
        dlg->Execute();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Uni Micro er ikke implemntert for atomatisk kjøring."));
    }
}

} // namespace

namespace {

// The VAT report over the invoices of the period, without internal customers, per country,
// customer type and rate.
TEST_F(TilRegnskapDlgTest, TheVatReportSumsThePeriodsInvoices)
{
    MakeInvoices();
    Sql(QStringLiteral("update Ordre set Or_Fakturadato = '2026-11-15' where Or_ID = 9002"));
    std::unique_ptr<TQRMomsrapportForm> report(CreateForm<TQRMomsrapportForm>());
    // Setting the first date moves the last: 1 November gives 31 December, a period of two months.
    report->dtpFraFakturadato->setDate(QDate(2026, 11, 1));
    EXPECT_EQ(report->dtpTilFakturadato->date(), QDate(2026, 12, 31));
    report->dtpFraFakturadato->setDate(QDate(2026, 12, 1));
    // Must come after the first date, which would otherwise move it to the end of a period again.
    report->dtpTilFakturadato->setDate(QDate(2026, 12, 1));
    // Called by hand with no sender; it makes the label from the dates and comes before the query
    // is opened.
    report->OnValidateSelection(nullptr);
    EXPECT_EQ(report->UtvalgLabel, QStringLiteral("Fakturadato 01.12.26 og 01.12.26"));
    report->qryData->Open();
    ASSERT_EQ(report->qryData->RecordCount(), 1) << "9002 is outside the day; only the 25 % rate of 9001 and 9003";
    EXPECT_EQ(report->qryData->FieldByName(QStringLiteral("ku_type_navn"))->AsString(), QStringLiteral("Ekstern"));
    EXPECT_EQ(report->qryData->FieldByName(QStringLiteral("mr_grunnlag"))->AsCurrency(), TCurrency::Parse(QStringLiteral("149.90")));
    // 25 % of 149.90 is 37.475, shown as 37.48.
    EXPECT_EQ(report->qryData->FieldByName(QStringLiteral("mr_mvasum"))->AsCurrency(), TCurrency::Parse(QStringLiteral("37.48")));
}

} // namespace

namespace {

// The overview of one day takes the invoices of any time of that day, grouped by EU
// membership and rate; an invoice to a department is left out.
TEST_F(TilRegnskapDlgTest, TheVatOverviewOfADay)
{
    MakeInvoices();
    // Tries the edges of the selection: 9002 falls half a minute before midnight and must be
    // included, while 9003 is given to customer 1000, whose type 0 makes it a department.
    Sql(QStringLiteral("update Ordre set Or_Fakturadato = '2026-12-01 23:59:30' where Or_ID = 9002; "
                       "update Ordre set Or_Ku_ID = 1000 where Or_ID = 9003; update Kunde set Ku_Type = 0 where Ku_ID = 1000"));
    std::unique_ptr<TfrmMoms> window(CreateForm<TfrmMoms>());
    // From 15:00 to 09:00 on one day is an empty span taken literally; the button widens it to
    // 00:00:00 to 23:59:59 before the query runs, which also takes in 9002 at 23:59:30.
    window->dtpFraFakturadato->setDateTime(QDateTime(QDate(2026, 12, 1), QTime(15, 0)));
    window->dtpTilFakturadato->setDateTime(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    Child<QPushButton>(window.get(), "btnCreateProposal")->click();
    EXPECT_EQ(window->dtpFraFakturadato->dateTime(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    EXPECT_EQ(window->dtpTilFakturadato->dateTime(), QDateTime(QDate(2026, 12, 1), QTime(23, 59, 59)));
    TDataSet* q = window->qryMoms;
    ASSERT_EQ(q->RecordCount(), 2) << "9001 at 25 % and 9002 at 0 %; the department's 9003 is left out";
    for (q->First(); !q->Eof(); q->Next())
        EXPECT_EQ(q->FieldByName(QStringLiteral("EU"))->AsString(), QStringLiteral("Ikke EU"));
    // The rows come by rising rate: 0 % first, then 25 %.
    q->First();
    EXPECT_EQ(q->FieldByName(QStringLiteral("vol_mvasats"))->AsCurrency(), TCurrency());
    EXPECT_EQ(q->FieldByName(QStringLiteral("vMvaGruppeGrunnlag"))->AsCurrency(), TCurrency::Parse(QStringLiteral("99.99")));
    q->Next();
    // The sum with VAT, unlike the base checked in the row before.
    EXPECT_EQ(q->FieldByName(QStringLiteral("vMvaGruppeInklMvaSum"))->AsCurrency(), TCurrency::Parse(QStringLiteral("299.88")));
}

} // namespace

namespace {

// The VAT code translation shows every code; only the export id is edited there, and only by
// an administrator, who keeps the VAT register.
TEST_F(TilRegnskapDlgTest, TheVatCodeTranslationShowsTheCodes)
{
    {
        // A plain user first; the administrator's part below opens a new dialog after ConnectAs,
        // so that it is built with the new rights.
        auto dlg = Open();
        EXPECT_FALSE(Child<TGridView>(dlg.get(), "viewMvakode")->ColumnByFieldName(QStringLiteral("Mva_EksportID"))->Editing());
        dlg->close();
    }
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    auto dlg = Open();
    auto* view = Child<TGridView>(dlg.get(), "viewMvakode");
    // An ASSERT, because the next line uses the data set and would crash on null.
    ASSERT_TRUE(view->DataSet());
    EXPECT_EQ(view->DataSet()->RecordCount(), Value(QStringLiteral("select count(*) from Mvakode")).toInt());
    EXPECT_TRUE(view->ColumnByFieldName(QStringLiteral("Mva_EksportID"))->Editing());
    // The rate stays closed even to an administrator, so what can be edited is decided per column
    // and not by the role alone.
    EXPECT_FALSE(view->ColumnByFieldName(QStringLiteral("Mva_Sats"))->Editing());
    dlg->close();
}

// The account set-up under the captions users know, not the chart's keys; a plain user sees
// the accounts without being able to type over them, an administrator keeps them.
TEST_F(TilRegnskapDlgTest, TheAccountSetUpShowsItsCaptionsAndOnlyAdministratorsKeepIt)
{
    {
        auto dlg = Open();
        QStringList labels;
        // findChildren goes through every level, so labels on panels not shown at the moment are
        // included too.
        for (const QLabel* l : dlg->findChildren<QLabel*>())
            labels << l->text();
        for (const char* caption : {"Standard avg.pliktig salgskonto:", "Standard avgiftsfri salgskonto:",
                                    "Samlekonto for kunder i hovedbok:", "Internt", "Franchise", "Internett",
                                    "Kontonummer utgående MVA:", "Varekjøpskonto", "Kontonummer for bank/post:",
                                    "Bilagsarter", "Posteringstype", "Leverandørfakturaer"})
            EXPECT_TRUE(labels.contains(QString::fromUtf8(caption))) << caption;
        // Chart keys such as ku_type_1_salg_pliktig have underscores, so none may show as a
        // caption. "Bilagsarter" passes, as it only begins with the word that no caption may end
        // with.
        for (const QString& l : labels)
            EXPECT_FALSE(l.contains(QLatin1Char('_')) || l.endsWith(QStringLiteral("Bilagsart"))) << l.toStdString();
        auto* ekstern = Child<QLineEdit>(dlg.get(), "edSalgPliktigEkstern");
        EXPECT_TRUE(ekstern->isReadOnly());
        dlg->close();
    }
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    auto dlg = Open();
    auto* ekstern = Child<QLineEdit>(dlg.get(), "edSalgPliktigEkstern");
    EXPECT_FALSE(ekstern->isReadOnly());
    // Typing and closing is enough: no button is pressed before the account is looked up in
    // Kontoplan.
    Type(ekstern, QStringLiteral("3001"));
    dlg->close();
    EXPECT_EQ(Value(QStringLiteral("select Kp_Konto from Kontoplan where Kp_Id = 'ku_type_1_salg_pliktig'")).toString(),
              QStringLiteral("3001"));
}

// The dialog shows whole on the screen the windows are drawn for with the options of every file
// format, the panels of invoices and payments sent again and of FTP shown as well.
TEST_F(TilRegnskapDlgTest, TheDialogFitsTheScreen)
{
    auto dlg = Open();
    // Set before the loop, so that each format is measured with the extra panels open.
    for (const char* again : {"OverPaaNytt", "rbInnbetalingerPaaNytt"})
        Child<QRadioButton>(dlg.get(), again)->setChecked(true);
    Child<QCheckBox>(dlg.get(), "cbFTP")->setChecked(true);
    auto* formats = Child<QComboBox>(dlg.get(), "FilformatComboBox");
    // Goes by the combo box's own count, so a format added there is measured without a change
    // here.
    for (int format = 0; format < formats->count(); ++format) {
        formats->setCurrentIndex(format);
        EXPECT_TRUE(ostrel::test::FitsTheScreen(dlg.get())) << formats->itemText(format).toStdString();
    }
    dlg->close();
}

} // namespace

namespace {

// "&Eksportèr" with Xledger as a user: the file name asked for, the marking question answered,
// the outcome shown; a cancelled file dialog ends without a word.
TEST_F(TilRegnskapDlgTest, ExportingFromTheDialog)
{
    MakeInvoices();
    auto& shell = ostrel::ui::Shell();
    // Shell() gives one shared object, so its function is kept here and put back after the last
    // click, or later tests would get this test's answers.
    const auto saved = shell.SaveFileName;
    std::optional<QString> answer;
    // Holds answer by reference: nullopt stands for a cancelled dialog, and a later assignment
    // changes the reply without a new function.
    shell.SaveFileName = [&answer](QWidget*, const QString&, const QString&, const QString&) { return answer; };
    auto dlg = Open();
    Child<QComboBox>(dlg.get(), "FilformatComboBox")->setCurrentIndex(7);
    dlg->TilDato->setDate(QDate(2026, 12, 1));
    (*Boxes)->Shown.clear();
    Child<QPushButton>(dlg.get(), "OKBtn")->click();
    EXPECT_TRUE((*Boxes)->Shown.isEmpty());
    EXPECT_EQ(Marked(), 0);

    // Given without an extension; the transfer adds .csv, as the checks of xl.csv and
    // XLedgerFilename show.
    answer = File(QStringLiteral("xl"));
    (*Boxes)->Answers = {TModalResult::mrYes};
    // The reply to the marking question is set before the click, since the box is answered while
    // the click runs.
    Child<QPushButton>(dlg.get(), "OKBtn")->click();
    shell.SaveFileName = saved;
    EXPECT_EQ((*Boxes)->Texts().value(1), QStringLiteral("3 transaksjoner er eksportert. Importer xl.csv i Xledger"));
    EXPECT_EQ((*Boxes)->Texts().value(0), QStringLiteral("Vil du oppdatere status til: Overført til regnskap ?"));
    EXPECT_EQ(Marked(), 3);
    EXPECT_FALSE(Bytes(QStringLiteral("xl.csv")).isEmpty());
    EXPECT_EQ(dlg->XLedgerFilename, File(QStringLiteral("xl.csv")));
    dlg->close();
}

} // namespace

namespace {

// Uni Micro into the installation's export folder without a question, Mamut and DI-Regnskap
// through the save dialog, each marking with its file; a cancelled DI file sends nothing.
TEST_F(TilRegnskapDlgTest, UniMicroMamutAndDIFromTheDialog)
{
    MakeInvoices();
    Sql(QStringLiteral("insert into Kontoplan (Kp_Id, Kp_Konto) values ('ku_type_1_salg_pliktig', '3000'), "
                       "('ku_type_1_salg_fritt', '3100'), ('porto', '3060'), ('porto_fritt', '3160')"));
    // The space after the path has to be trimmed, or the file would not land in FDir.
    Sql(QStringLiteral("update Innstillinger set In_RegnskapEksportSti = :Sti"), {{QStringLiteral("Sti"), FDir.path() + QStringLiteral(" ")}});
    auto& shell = ostrel::ui::Shell();
    const auto saved = shell.SaveFileName;
    QStringList asked;
    std::optional<QString> answer;
    shell.SaveFileName = [&](QWidget*, const QString& title, const QString& proposed, const QString&) {
        // Keeps title and proposed name of each question as "title|name", in the order asked.
        asked << title + QLatin1Char('|') + proposed;
        return answer;
    };
    auto dlg = Open();
    dlg->TilDato->setDate(QDate(2026, 12, 1));
    auto* format = Child<QComboBox>(dlg.get(), "FilformatComboBox");
    auto* ok = Child<QPushButton>(dlg.get(), "OKBtn");
    format->setCurrentIndex(6);
    (*Boxes)->Answers = {TModalResult::mrYes};
    ok->click();
    EXPECT_TRUE(asked.isEmpty()) << "the export folder takes the file";
    const QStringList written = QDir(FDir.path()).entryList({QStringLiteral("*.txt")});
    ASSERT_EQ(written.size(), 1);
    const int hoved = Value(QStringLiteral("select In_Hoved_Ik_Ku_ID from Innstillinger limit 1")).toInt();
    // The name starts with the number from In_Hoved_Ik_Ku_ID and a dash.
    EXPECT_TRUE(written.first().startsWith(QStringLiteral("%1-2").arg(hoved))) << written.first().toStdString();
    // The box gives the full path here, where the one for Xledger gives the file name alone.
    EXPECT_EQ((*Boxes)->Texts().value(1), QStringLiteral("Importer %1 i Uni Micro").arg(FDir.filePath(written.first())));
    EXPECT_EQ(Marked(), 3);

    // Mamut and DI ask for their file.
    Sql(QStringLiteral("update Ordre set Or_Status = Or_Status & 31 where Or_ID between 9001 and 9003; delete from RegnskapsfilOrdre"));
    format->setCurrentIndex(2);
    answer = File(QStringLiteral("mamut"));
    (*Boxes)->Answers = {TModalResult::mrYes};
    ok->click();
    EXPECT_EQ(asked.value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("Lagre importfil"));
    EXPECT_TRUE(QFile::exists(File(QStringLiteral("mamut.txt"))));
    EXPECT_EQ(Marked(), 3);

    // Makes the invoices ready to be sent again: "& 31" keeps the five lowest bits of the status
    // and clears those above, so 63 becomes 31. The rows tying orders to an earlier file go too,
    // and the export folder is emptied before DI-Regnskap is tried.
    Sql(QStringLiteral("update Ordre set Or_Status = Or_Status & 31 where Or_ID between 9001 and 9003; delete from RegnskapsfilOrdre; "
                       "update Innstillinger set In_RegnskapEksportSti = null"));
    format->setCurrentIndex(5);
    asked.clear();
    // No answer again, so the first question, for the customer file, is the cancelled one.
    answer.reset();
    ok->click();
    EXPECT_EQ(asked.size(), 1) << "a cancelled file ends the whole transfer";
    EXPECT_TRUE(asked.value(0).endsWith(QStringLiteral("-Kunder.xml"))) << asked.value(0).toStdString();
    EXPECT_EQ(Marked(), 0);
    // The transfer puts _1000 before the extension of the name given, so di.xml becomes
    // di_1000.xml.
    answer = File(QStringLiteral("di.xml"));
    (*Boxes)->Answers = {TModalResult::mrYes};
    ok->click();
    shell.SaveFileName = saved;
    EXPECT_TRUE(QFile::exists(File(QStringLiteral("di_1000.xml"))));
    EXPECT_EQ(Marked(), 3);
}

} // namespace
