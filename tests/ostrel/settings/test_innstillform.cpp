// The general settings window driven offscreen as its users drive it: an administrator saves
// every page of the settings row and its registers and reads them back (in the database and in
// a window opened again); passwords and keys are written and never shown; a plain user of
// r_OstrelUser sees the settings but cannot change them.
#include "ostrel/settings/registerwindows.h"
#include "ostrel/settings/settingsfields.h"
#include "ostrel/settings/tfrabetalingstilbyder.h"
#include "ostrel/settings/tfrakundegrupperabatt.h"
#include "ostrel/settings/tframenusettingsframe.h"
#include "ostrel/settings/tfraregnskapsenhet.h"
#include "ostrel/settings/tfrasertifisering.h"
#include "ostrel/settings/tfrasymbol.h"
#include "ostrel/settings/tinnstillform.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "../../support/plainuserwindowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QImage>
#include <QLocale>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using ostrel::settings::TSecretEdit;

namespace {

// Opens the settings window through the application context and reaches its widgets by component
// name. As it stands the fixture connects with the plain user's rights; AdminSettingsTest adds the
// administrator role before the login.
class SettingsWindowTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::settings::registerWindows();
    }
    // Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function
    // that has a result. A failed open comes back as null, so the tests check the pointer again
    // with ASSERT_TRUE before they use it.
    static TInnstillForm* Open()
    {
        auto* form = qobject_cast<TInnstillForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TInnstillForm")));
        EXPECT_TRUE(form);
        return form;
    }
    // Closes the windows in the ordinary way, so a pending change of the settings row is saved and
    // not dropped; one test below depends on that. Settle gives the closing its turn before the
    // test goes on to open a new window.
    static void CloseAll()
    {
        for (TfrmGenericMDIContainer* c : TApplicationContext::Instance().Containers())
            c->CloseWindow();
        Settle();
    }
    // Reads a column of the settings row as text whatever its type, so numbers are compared as
    // strings such as "1". The name is lowered before it is quoted because PostgreSQL folds
    // unquoted names to lower case but takes quoted ones literally: In_Telefon has to be asked for
    // as "in_telefon".
    QString Setting(const QString& column)
    {
        return Value(QStringLiteral("select %1::text from Innstillinger").arg(ostrel::db::QuoteIdent(column.toLower()))).toString();
    }
    // Clicks only when the state differs, so asking for the state the box already has is harmless.
    // The click lands 4 pixels from the left edge, on the indicator, because a box stretched wider
    // than its caption does not react in its middle. A failed ASSERT here leaves this helper, not
    // the test that called it.
    static void Tick(QCheckBox* box, bool on)
    {
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        ASSERT_EQ(box->isChecked(), on);
    }
};

// The settings window is administrators' work.
class AdminSettingsTest : public SettingsWindowTest {
protected:
    // The role is granted before the data module connects, so the session has the administrator's
    // rights from its start. FRole is an identifier in this statement and therefore quoted as one,
    // not passed as a parameter.
    void BeforeConnect() override { Sql(QStringLiteral("grant \"r_OstrelAdministrator\" to %1").arg(ostrel::db::QuoteIdent(FRole))); }
    // The register pages start empty: without the demo shop's bank settlement server and its
    // payment intermediaries.
    void WithoutDemoBankRegisters()
    {
        // What refers goes before what is referred to: the settings row lets go of its server
        // before the servers are deleted, and the department links go before the intermediaries
        // they belong to. In another order rows would point at something already gone.
        Sql(QStringLiteral("update Innstillinger set In_BankOppgjor_Eds_ID = null;"
                           "delete from EdiServer; delete from BetalingsformidlerInternkunde; delete from Betalingsformidler"));
    }
};

TEST_F(AdminSettingsTest, PagesStandInTheirOrderAndTheSettingsRowIsTheMainDatasetOfItsPages)
{
    TInnstillForm* form = Open();
    ASSERT_TRUE(form);
    // The title may carry the mark "* " in front. It is taken out so that the comparison holds
    // with or without it.
    EXPECT_EQ(form->windowTitle().remove(QStringLiteral("* ")), QStringLiteral("Generelle innstillinger"));
    // Index 48 is the highest one read below, so 49 pages are the least the test can work with.
    // Pages added at the end leave it passing; a page put in further forward shifts the indexes
    // and fails it.
    ASSERT_GE(form->pcMain->count(), 49);
    EXPECT_EQ(form->pcMain->tabText(0), QStringLiteral("Generelt"));
    EXPECT_EQ(form->pcMain->widget(48)->objectName(), QStringLiteral("tsRegnskapsenhet"));
    EXPECT_EQ(form->pcMain->tabText(47), QStringLiteral("POS Årsaker"));
    const QStringList children = {"Firma", "Butikkdata", "Regnskap", "Nummerserier", "Korrespondanse/dokument", "Edi",
                                  "Distribusjon", "Bestilling", "Annet", "E-post profil", "Betalingsformidler",
                                  "Cargonizer", "Frakt og gebyr", "Varer"};
    // Compares the first fourteen captions by position. For an index past the last tab, tabText
    // gives an empty string, so a missing tab shows up as a failed comparison and not as a crash.
    for (int i = 0; i < children.size(); ++i)
        EXPECT_EQ(form->pcMainChild->tabText(i), children[i]);

    struct Case {
        const char* page;
        TDataSet* main;
    };
    TdmDataModul* dm = dmDataModul;
    // The main dataset is what saving and appending act on, so this table tells where a change on
    // each page ends up. A page with a register of its own names that register even when it also
    // shows fields of the settings row: tsNumbers has edtIn_AutoP_ID_Lengde, yet its main dataset
    // is LedigID. The form must be open before the table is built, since some pointers are read
    // from it.
    const Case cases[] = {{"tsCompany", dm->Innstillinger},        {"tsStoreData", dm->KasseType},
                          {"tsAccounting", dm->tblFactoringProfil}, {"tsNumbers", dm->LedigID},
                          {"tsPaths", dm->Innstillinger},          {"tsEdiServere", form->tblEdiServer},
                          {"tsEdiProfiler", form->tblEdiProfil},   {"tsBestilling", dm->tblBestillingAvvik},
                          {"tsOther", dm->Innstillinger},          {"tsEpost", dm->tblEpostProfil},
                          {"tsBetalingsformidler", form->tblBetalingsformidler}};
    for (const Case& c : cases) {
        form->ShowPage(QString::fromLatin1(c.page));
        EXPECT_EQ(form->MainDataSet(), c.main) << c.page;
        EXPECT_TRUE(c.main->Active()) << c.page;
    }
}

TEST_F(AdminSettingsTest, SettingsRowFieldsAreSavedAndShownAgain)
{
    // One line serves the whole round trip: the text typed into the editor is also what the column
    // must hold after saving and what the editor must show in the window opened later. Numbers are
    // therefore written just as the database prints them, without leading zeros.
    struct Case {
        const char* page;
        const char* editor;
        const char* typed;
        const char* column;
    };
    const Case texts[] = {
        {"tsCompany", "edtIn_Firmanavn", "Butikkjeden AS", "In_Firmanavn"},
        {"tsCompany", "edtIn_Postgiro", "0530 12 34567", "In_Postgiro"},
        {"tsAccounting", "edtIn_Nets_AvtaleID", "123456789", "In_Nets_AvtaleID"},
        {"tsNumbers", "edtIn_AutoP_ID_Lengde", "7", "In_AutoP_ID_Lengde"},
        {"tsPaths", "edtIn_DokumentmalSti", "/srv/maler/", "In_DokumentmalSti"},
        {"tsBestilling", "edtIn_VareAliasKolonneNavn", "Alias;Lev.nr", "In_VareAliasKolonneNavn"},
        {"tsOther", "edtIn_EanStamme", "704321", "In_EanStamme"},
        {"tsOther", "edtIn_Gavekort_Gyldig_Dager", "365", "In_Gavekort_Gyldig_Dager"},
        {"tsCargonizer", "edtIn_Cargonizer_SenderId", "4711", "In_Cargonizer_SenderId"},
    };
    const Case checks[] = {
        {"tsPaths", "chkIn_AutoPakkseddel", "1", "In_AutoPakkseddel"},
        {"tsBestilling", "chkIn_Bet_Id_Kreves", "1", "In_Bet_Id_Kreves"},
        {"tsOther", "chkIn_KanEndreFakturertOrdre", "1", "In_KanEndreFakturertOrdre"},
        {"tsVare", "chkIn_Vare_DpakMaalKreves", "1", "In_Vare_DpakMaalKreves"},
        {"tsDistribusjon", "chkIn_AutostorePause", "1", "In_AutostorePause"},
    };
    TInnstillForm* form = Open();
    ASSERT_TRUE(form);
    for (const Case& c : texts) {
        form->ShowPage(QString::fromLatin1(c.page));
        Type(Child<QLineEdit>(form, c.editor), QString::fromUtf8(c.typed));
    }
    // The boxes add to the same unsaved settings row as the texts above, although the pages
    // between them have other main datasets. A single Post at the end is expected to bring all of
    // it into the database.
    for (const Case& c : checks) {
        form->ShowPage(QString::fromLatin1(c.page));
        Tick(Child<QCheckBox>(form, c.editor), true);
    }
    form->ShowPage(QStringLiteral("tsCompany"));
    Choose(Child<QComboBox>(form, "cbIn_Defektlager_Ik_Ku_ID"), 1001);
    // This page is shown last on purpose. Its main dataset is the settings row, so the Post below
    // saves that row; from tsBestilling or tsNumbers the same call would go to the page's own
    // register.
    form->ShowPage(QStringLiteral("tsOther"));
    Choose(Child<QComboBox>(form, "cbIn_Kredittsalg_An_ID"), QStringLiteral("KN"));
    form->MainDataSet()->Post(); // "Lagre"
    // Message boxes are collected instead of shown. An empty list means the save ran through
    // without a message, and otherwise the texts are printed with the failure.
    ASSERT_TRUE((*Boxes)->Texts().isEmpty()) << (*Boxes)->Texts().join('|').toStdString();

    for (const Case& c : texts)
        EXPECT_EQ(Setting(QString::fromLatin1(c.column)), QString::fromUtf8(c.typed)) << c.column;
    for (const Case& c : checks)
        EXPECT_EQ(Setting(QString::fromLatin1(c.column)), QStringLiteral("1")) << c.column;
    // The columns hold the keys behind the chosen entries, not the captions shown in the lists.
    EXPECT_EQ(Setting("In_Defektlager_Ik_Ku_ID"), QStringLiteral("1001"));
    EXPECT_EQ(Setting("In_Kredittsalg_An_ID"), QStringLiteral("KN"));

    // Opened again on what the database holds.
    CloseAll();
    // The dataset belongs to the data module and outlives the window. Unless it is closed here,
    // the new window could show the rows still held in memory, and the checks below would say
    // nothing about what was stored.
    dmDataModul->Innstillinger->Close();
    form = Open();
    ASSERT_TRUE(form);
    // Each page's fields are made when the page is first shown.
    for (const Case& c : texts) {
        form->ShowPage(QString::fromLatin1(c.page));
        EXPECT_EQ(Child<QLineEdit>(form, c.editor)->text(), QString::fromUtf8(c.typed)) << c.editor;
    }
    for (const Case& c : checks) {
        form->ShowPage(QString::fromLatin1(c.page));
        EXPECT_TRUE(Child<QCheckBox>(form, c.editor)->isChecked()) << c.editor;
    }
    form->ShowPage(QStringLiteral("tsCompany"));
    EXPECT_EQ(Child<QComboBox>(form, "cbIn_Defektlager_Ik_Ku_ID")->currentData().toInt(), 1001);
}

TEST_F(AdminSettingsTest, BitSetsAreStoredAsOneNumber)
{
    // The number in a box's name is the value of its bit, not its position. The first column
    // starts with only bit 2 set, the second with none.
    Sql(QStringLiteral("update Innstillinger set In_Apos_Or_Status_Import = 2, In_DistribusjonModus = 0"));
    TInnstillForm* form = Open();
    ASSERT_TRUE(form);
    form->ShowPage(QStringLiteral("tsStoreData"));
    EXPECT_TRUE(Child<QCheckBox>(form, "gbIn_Apos_Or_Status_ImportBit2")->isChecked());
    // Bit 4 is ticked while bit 2 is still set, so the value goes from 2 to 6 and then, with bit 2
    // cleared, to 4. Storing just the last box clicked would not give that result. On the other
    // page 1 and 2 add up to 3.
    Tick(Child<QCheckBox>(form, "gbIn_Apos_Or_Status_ImportBit4"), true);
    Tick(Child<QCheckBox>(form, "gbIn_Apos_Or_Status_ImportBit2"), false);
    form->ShowPage(QStringLiteral("tsDistribusjon"));
    Tick(Child<QCheckBox>(form, "gbIn_DistribusjonModusBit1"), true);
    Tick(Child<QCheckBox>(form, "gbIn_DistribusjonModusBit2"), true);
    // Posted on the settings row itself and not through MainDataSet, because the register in front
    // depends on the page: on tsStoreData it would be KasseType.
    dmDataModul->Innstillinger->Post();
    EXPECT_EQ(Setting("In_Apos_Or_Status_Import"), QStringLiteral("4"));
    EXPECT_EQ(Setting("In_DistribusjonModus"), QStringLiteral("3"));
}

TEST_F(AdminSettingsTest, FolderFileAndFontChoicesAreWrittenIntoTheirColumnAndCancelChangesNothing)
{
    QTemporaryDir dir;
    // The text is family, size and style letters, each ended by a semicolon. The size "x" is no
    // number, and the dialog is expected to open with 10 points instead; B and U stand for bold
    // and underlined.
    Sql(QStringLiteral("update Innstillinger set In_OCRFont = 'DejaVu Sans;x;BU;'"));
    TInnstillForm* form = Open();
    ASSERT_TRUE(form);
    form->ShowPage(QStringLiteral("tsOther"));
    // The handler has to be in place before the click, since the click does not return until the
    // modal dialog has been closed. Set up afterwards, it would never get its turn.
    WhenModal([&dir](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("dlgFolder"));
        dialog->setDirectory(dir.path());
        dialog->selectFile(dir.path());
        // QFileDialog declares accept as protected, so it is called by name through the
        // meta-object system.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::mouseClick(Child<QWidget>(form, "btnIn_BildeSti"), Qt::LeftButton);
    EXPECT_EQ(Child<QLineEdit>(form, "edtIn_BildeSti")->text(), dir.path());

    // The font dialog is preset from the text and writes its choice back in the same form.
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        ASSERT_TRUE(dialog);
        const QFont preset = dialog->currentFont();
        EXPECT_EQ(preset.family(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(preset.pointSize(), 10);
        EXPECT_TRUE(preset.bold());
        EXPECT_TRUE(preset.underline());
        EXPECT_FALSE(preset.italic());
        // Starts from the preset so that bold is carried over. Size 12, no underline and
        // strike-out on then give "DejaVu Sans;12;BS;", where S is the letter for strike-out.
        QFont chosen = preset;
        chosen.setPointSize(12);
        chosen.setUnderline(false);
        chosen.setStrikeOut(true);
        dialog->setCurrentFont(chosen);
        dialog->accept();
    });
    QTest::mouseClick(Child<QWidget>(form, "btnIn_OCRFont"), Qt::LeftButton);
    const QString font = Child<QLineEdit>(form, "edtIn_OCRFont")->text();
    EXPECT_EQ(font, QStringLiteral("DejaVu Sans;12;BS;"));

    // Cancelled: nothing changes.
    dmDataModul->Innstillinger->Cancel();
    WhenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    QTest::mouseClick(Child<QWidget>(form, "btnIn_SqlScriptSti"), Qt::LeftButton);
    EXPECT_EQ(dmDataModul->Innstillinger->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Child<QLineEdit>(form, "edtIn_OCRFont")->text(), QStringLiteral("DejaVu Sans;x;BU;"));
}

TEST_F(AdminSettingsTest, TheAccountingSystemDecidesBetweenClientAndExportFolder)
{
    TInnstillForm* form = Open();
    ASSERT_TRUE(form);
    form->ShowPage(QStringLiteral("tsAccounting"));
    auto* system = Child<QComboBox>(form, "cbItr_Rs_ID");
    // System 5 needs a client, so its name and Bapi fields are shown and the export folder is
    // hidden; system 2, chosen further down, turns this round. isVisible is true only when every
    // parent is shown too, so these checks need tsAccounting to be the current page.
    Choose(system, 5);
    EXPECT_TRUE(Child<QLineEdit>(form, "edtItr_Navn")->isVisible());
    EXPECT_TRUE(Child<QLineEdit>(form, "edtItr_Bapi")->isVisible());
    EXPECT_FALSE(Child<QLineEdit>(form, "edtItr_EksportKatalog")->isVisible());
    Type(Child<QLineEdit>(form, "edtItr_Navn"), QStringLiteral("Klient 7"));
    // The link to the accounting system is saved through its own dataset, because the main dataset
    // of this page is the factoring profile.
    form->qryInternkundeTilRegnskap->Post();
    // The test never sets the department, so finding the row under 1000 shows that the window
    // filled it in. Joining with || gives null as soon as one part is null, so a single comparison
    // covers both columns; the later checks of this form work the same way.
    EXPECT_EQ(Value(QStringLiteral("select Itr_Rs_ID || '/' || Itr_Navn from InternkundeTilRegnskap where Itr_Ik_ku_ID = 1000"))
                  .toString(),
              QStringLiteral("5/Klient 7"));
    // This second choice is not posted. It is made only to see the fields change places.
    Choose(system, 2);
    EXPECT_FALSE(Child<QLineEdit>(form, "edtItr_Navn")->isVisible());
    EXPECT_FALSE(Child<QLineEdit>(form, "edtItr_Bapi")->isVisible());
    EXPECT_TRUE(Child<QLineEdit>(form, "edtItr_EksportKatalog")->isVisible());
    EXPECT_EQ(Child<QLabel>(form, "lblItr_EksportKatalog")->text(), QStringLiteral("Eksportkatalog"));
}

TEST_F(AdminSettingsTest, AnUntouchedAccountingLinkIsNotSavedAndAnUnsavedSettingIsSavedOnClose)
{
    TInnstillForm* form = Open();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->qryInternkundeTilRegnskap->State(), TDataSetState::dsInsert); // ready for the page's fields
    // Needs no ShowPage, because the fields of this page are already there when the window has
    // opened.
    Type(Child<QLineEdit>(form, "edtIn_Telefon"), QStringLiteral("23 45 67 89"));
    // Two datasets have something open at this point: the settings row with the typed number, and
    // the accounting link waiting in insert with nothing entered. Closing must save the first and
    // drop the second, which is why the link table is still empty below.
    CloseAll();
    EXPECT_EQ(Setting("In_Telefon"), QStringLiteral("23 45 67 89"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from InternkundeTilRegnskap")).toInt(), 0);
}

TEST_F(AdminSettingsTest, OrderDeviationsAreReadAnewWhenTheirPageIsFirstShownInAWindow)
{
    TInnstillForm* form = Open();
    ASSERT_TRUE(form);
    form->ShowPage(QStringLiteral("tsBestilling"));
    // Showing the page also loads the shared list, so the next window starts with a list that is
    // already filled. The count is kept because the demo data may hold deviations of its own.
    const int before = Child<TGridView>(form, "viewBestillingAvvik")->model()->rowCount();
    CloseAll();
    // Another user adds one while no settings window is open; the shared list still holds the old rows.
    Sql(QStringLiteral("insert into BestillingAvvik (Bea_ID, Bea_Caption) values (91, 'Levert for sent')"));
    form = Open();
    ASSERT_TRUE(form);
    form->ShowPage(QStringLiteral("tsBestilling"));
    QAbstractItemModel* rows = Child<TGridView>(form, "viewBestillingAvvik")->model();
    ASSERT_EQ(rows->rowCount(), before + 1);
    // The captions are read as the grid displays them, from column 1. The row count alone would
    // not show that the additional row is the one inserted above.
    QStringList captions;
    for (int r = 0; r < rows->rowCount(); ++r)
        captions << rows->index(r, 1).data().toString();
    EXPECT_TRUE(captions.contains(QStringLiteral("Levert for sent"))) << captions.join(u',').toStdString();
}

TEST_F(AdminSettingsTest, RegistersOfTheGeneralPagesAreSavedAndReadBack)
{
    // The first step needs an empty server list, and the joined query near the end has no filter,
    // so it relies on finding a single intermediary.
    WithoutDemoBankRegisters();
    TInnstillForm* form = Open();
    ASSERT_TRUE(form);

    // EDI server: entering the empty list starts the first row with the focus on its id.
    form->ShowPage(QStringLiteral("tsEdiServere"));
    Child<QWidget>(form, "viewEdiServer")->setFocus();
    // The new row is started in answer to the focus; Settle lets that happen before the state is
    // read.
    Settle();
    ASSERT_EQ(form->tblEdiServer->State(), TDataSetState::dsInsert);
    Type(Child<QLineEdit>(form, "edtEds_ID"), QStringLiteral("BANK"));
    Type(Child<QLineEdit>(form, "edtEds_Servernavn"), QStringLiteral("sftp.bank.no"));
    Type(Child<QLineEdit>(form, "edtEds_Portnr"), QStringLiteral("2222"));
    Tick(Child<QCheckBox>(form, "chkEds_Passiv"), true);
    form->MainDataSet()->Post();

    form->ShowPage(QStringLiteral("tsEdiProfiler"));
    form->MainDataSet()->Append();
    Type(Child<QLineEdit>(form, "edtEdp_ID"), QStringLiteral("LEV1"));
    // Eighteen digits are more than a double can hold exactly (whole numbers up to about 9.0e15),
    // so reading back the last 1 shows that the number was not rounded on its way through the
    // editor.
    Type(Child<QLineEdit>(form, "edtEdp_NesteSSCCnr"), QStringLiteral("370700000000000001"));
    Tick(Child<QCheckBox>(form, "chkEdp_CRLF"), true);
    form->MainDataSet()->Post();

    // Number series: the grid edits the counter.
    form->ShowPage(QStringLiteral("tsNumbers"));
    auto* counters = Child<TGridView>(form, "viewLedigID");
    // Uses the counter when it exists and otherwise makes it. The part after || runs only when
    // Locate finds nothing, and the comma operator ends it with true so that the assertion holds
    // after the append.
    ASSERT_TRUE(dmDataModul->LedigID->Locate("LI_Attributt", QStringLiteral("Reg_ID")) ||
                (dmDataModul->LedigID->Append(), dmDataModul->LedigID->FieldByName("LI_Attributt")->SetValue("Reg_ID"),
                 dmDataModul->LedigID->Post(), true));
    // RecNo counts from 1 and model rows from 0, so the third record is row 2. Column 1 is the
    // counter, LI_NesteLedigeID.
    const QModelIndex cell = counters->model()->index(dmDataModul->LedigID->RecNo() - 1, 1);
    ASSERT_TRUE(counters->model()->setData(cell, 40));
    form->MainDataSet()->Post();

    // Order deviations, till types, e-mail profiles and payment intermediaries.
    form->ShowPage(QStringLiteral("tsBestilling"));
    form->MainDataSet()->Append();
    form->MainDataSet()->FieldByName("Bea_ID")->SetValue(7);
    form->MainDataSet()->FieldByName("Bea_Caption")->SetValue(QStringLiteral("Feil farge"));
    form->MainDataSet()->Post();
    form->ShowPage(QStringLiteral("tsStoreData"));
    form->MainDataSet()->Append();
    form->MainDataSet()->FieldByName("Kt_Id")->SetValue(3);
    form->MainDataSet()->FieldByName("Kt_Navn")->SetValue(QStringLiteral("OstrelPOS"));
    form->MainDataSet()->Post();
    form->ShowPage(QStringLiteral("tsEpost"));
    form->MainDataSet()->Append();
    Type(Child<QLineEdit>(form, "edtEpp_ID"), QStringLiteral("4"));
    Type(Child<QLineEdit>(form, "edtEpp_Navn"), QStringLiteral("Faktura"));
    Choose(Child<QComboBox>(form, "cbEpp_TLS"), 2);
    form->MainDataSet()->Post();
    form->ShowPage(QStringLiteral("tsBetalingsformidler"));
    form->MainDataSet()->Append();
    form->MainDataSet()->FieldByName("Bfm_Navn")->SetValue(QStringLiteral("Nets"));
    form->MainDataSet()->Post();
    // The intermediary is posted before its department link is started, because the link needs its
    // number. Bfi_Bfm_ID is not set here; the join below finds the pair only if it was filled in
    // from the current intermediary.
    form->tblBetalingsFormidlerInternkunde->Append();
    form->tblBetalingsFormidlerInternkunde->FieldByName("Bfi_Ik_Ku_ID")->SetValue(1000);
    form->tblBetalingsFormidlerInternkunde->FieldByName("Bfi_BrukerstedsID")->SetValue(QStringLiteral("554433"));
    form->tblBetalingsFormidlerInternkunde->Post();
    // One check covers the messages of all the saves above. It stops the test here, before the
    // queries, so that a refused save is reported with its own text.
    ASSERT_TRUE((*Boxes)->Texts().isEmpty()) << (*Boxes)->Texts().join('|').toStdString();

    EXPECT_EQ(Value(QStringLiteral("select Eds_Servernavn || '/' || Eds_Portnr || '/' || Eds_Passiv from EdiServer "
                                   "where Eds_ID = 'BANK'")).toString(),
              QStringLiteral("sftp.bank.no/2222/1"));
    EXPECT_EQ(Value(QStringLiteral("select Edp_NesteSSCCnr || '/' || Edp_CRLF from EdiProfil where Edp_ID = 'LEV1'")).toString(),
              QStringLiteral("370700000000000001/1"));
    EXPECT_EQ(Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'Reg_ID'")).toInt(), 40);
    EXPECT_EQ(Value(QStringLiteral("select Bea_Caption from BestillingAvvik where Bea_ID = 7")).toString(), QStringLiteral("Feil farge"));
    EXPECT_EQ(Value(QStringLiteral("select Kt_Navn from KasseType where Kt_Id = 3")).toString(), QStringLiteral("OstrelPOS"));
    EXPECT_EQ(Value(QStringLiteral("select Epp_Navn || '/' || Epp_TLS from EpostProfil where Epp_ID = 4")).toString(),
              QStringLiteral("Faktura/2"));
    EXPECT_EQ(Value(QStringLiteral("select Bfm_Navn || '/' || Bfi_Ik_Ku_ID || '/' || Bfi_BrukerstedsID from Betalingsformidler "
                                   "join BetalingsformidlerInternkunde on Bfi_Bfm_ID = Bfm_Id")).toString(),
              QStringLiteral("Nets/1000/554433"));

    // Opened again, the rows come back from the database.
    CloseAll();
    form = Open();
    ASSERT_TRUE(form);
    form->ShowPage(QStringLiteral("tsEdiServere"));
    // No Locate is needed: the list was emptied at the start, so BANK is the only server and the
    // one shown.
    EXPECT_EQ(Child<QLineEdit>(form, "edtEds_Servernavn")->text(), QStringLiteral("sftp.bank.no"));
    form->ShowPage(QStringLiteral("tsEdiProfiler"));
    EXPECT_EQ(Child<QLineEdit>(form, "edtEdp_ID")->text(), QStringLiteral("LEV1"));
}

TEST_F(AdminSettingsTest, PasswordsAndKeysAreWrittenButNeverShown)
{
    WithoutDemoBankRegisters();
    Sql(QStringLiteral("insert into EpostProfil (Epp_ID, Epp_Navn) values (1, 'Ordre')"));
    // Both rows are made without a password, so each secret field has a current row to belong to
    // and starts with nothing stored. FTP1 is the only server, as the demo's servers were removed.
    Sql(QStringLiteral("insert into EdiServer (Eds_ID) values ('FTP1')"));
    TInnstillForm* form = Open();
    ASSERT_TRUE(form);

    form->ShowPage(QStringLiteral("tsCargonizer"));
    auto* key = Child<TSecretEdit>(form, "edtIn_Cargonizer_Key");
    // The placeholder is the one sign of whether a key is stored. It reads kEmptyText now and must
    // read kStoredText after the save.
    EXPECT_EQ(key->placeholderText(), TSecretEdit::kEmptyText);
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    Type(key, QStringLiteral("nøkkel-123"));
    EXPECT_NE(dmDataModul->Innstillinger->State(), TDataSetState::dsBrowse); // a change to save
    form->MainDataSet()->Post();
    // The key is kept in a table of its own, not in Innstillinger, and is written along with the
    // Post of the settings row. The editor empties itself afterwards, so the typed text does not
    // stay in the window.
    EXPECT_EQ(Value(QStringLiteral("select In_Cargonizer_Key from InnstillingerHemmelig")).toString(), QStringLiteral("nøkkel-123"));
    EXPECT_TRUE(key->text().isEmpty());
    EXPECT_EQ(key->placeholderText(), TSecretEdit::kStoredText);

    // Cancelled: the typed key is forgotten.
    Type(key, QStringLiteral("annen"));
    form->MainDataSet()->Cancel();
    // Cancelling must reach the secret field too, although its value is no column of the row being
    // cancelled. A text left there would be written by the next save.
    EXPECT_TRUE(key->text().isEmpty());
    EXPECT_EQ(Value(QStringLiteral("select In_Cargonizer_Key from InnstillingerHemmelig")).toString(), QStringLiteral("nøkkel-123"));

    // FTP password of an EDI server.
    form->ShowPage(QStringLiteral("tsEdiServere"));
    auto* ftp = Child<TSecretEdit>(form, "edtEds_Passord");
    Type(ftp, QStringLiteral("hemmelig"));
    // The password follows the server that is current when the row is posted, here FTP1.
    form->MainDataSet()->Post();
    EXPECT_EQ(Value(QStringLiteral("select Eds_Passord from EdiServerHemmelig where Eds_ID = 'FTP1'")).toString(),
              QStringLiteral("hemmelig"));

    // SMTP password: counted once the confirmation agrees.
    form->ShowPage(QStringLiteral("tsEpost"));
    auto* smtp = Child<TSecretEdit>(form, "edtEpp_Passord");
    auto* confirm = Child<QLineEdit>(form, "edtEpp_PassordBekreft");
    // Typing a new password brings up the confirmation. It stays while the two differ, as with
    // "smtp-pas", which is one letter short, and goes away as soon as both read "smtp-pass".
    Type(smtp, QStringLiteral("smtp-pass"));
    EXPECT_TRUE(confirm->isVisible());
    EXPECT_TRUE(Child<QLabel>(form, "lblEpp_PassordBekreft")->isVisible());
    Type(confirm, QStringLiteral("smtp-pas"));
    EXPECT_TRUE(confirm->isVisible());
    Type(confirm, QStringLiteral("smtp-pass"));
    EXPECT_FALSE(confirm->isVisible());
    form->MainDataSet()->Post();
    EXPECT_EQ(Value(QStringLiteral("select Epp_Passord from EpostProfilHemmelig where Epp_ID = 1")).toString(),
              QStringLiteral("smtp-pass"));

    // Opened again: no stored value reaches a widget.
    CloseAll();
    form = Open();
    ASSERT_TRUE(form);
    for (auto [page, name] : {std::pair{"tsCargonizer", "edtIn_Cargonizer_Key"}, std::pair{"tsEdiServere", "edtEds_Passord"},
                              std::pair{"tsEpost", "edtEpp_Passord"}}) {
        // The datasets behind these pages differ, but the rule is the same: the window learns that
        // a secret exists and shows that in the placeholder, while the text stays empty.
        form->ShowPage(QString::fromLatin1(page));
        auto* s = Child<TSecretEdit>(form, name);
        EXPECT_TRUE(s->text().isEmpty()) << name;
        EXPECT_EQ(s->placeholderText(), TSecretEdit::kStoredText) << name;
    }
}

TEST_F(AdminSettingsTest, RegistersOnTheirOwnPagesAreSavedAndReadBack)
{
    // The region below is added without a number and must get 70 from this counter. The conflict
    // clause sets the same value whether or not the demo data already holds the counter.
    Sql(QStringLiteral("insert into LedigID (LI_Attributt, LI_NesteLedigeID) values ('Reg_ID', 70) "
                       "on conflict (LI_Attributt) do update set LI_NesteLedigeID = 70"));
    // A register is tested by one line of data: the page, the fields of a new row, a query and its
    // expected text. The query must return a single value that reads as text, so counts and
    // numbers are cast or joined to strings.
    struct Case {
        const char* page;
        QList<QPair<const char*, QVariant>> values; // set on a new row of the page's main dataset
        const char* check;                         // what the database holds afterwards
        const char* expected;
    };
    // Where the table numbers its rows itself, as for ButikkType and Befrakter, no key is given
    // and the row is looked up by its name. Later steps use some of these rows: shelf A1 and
    // document category 12 must stay in the list. Texts with Norwegian letters are compared as
    // UTF-8.
    const QList<Case> cases = {
        {"tsColors", {{"Fa_ID", "GR"}, {"Fa_Navn", "Grønn"}, {"Fa_NavnEngelsk", "Green"}},
         "select Fa_Navn || '/' || Fa_NavnEngelsk from Farge where Fa_ID = 'GR'", "Grønn/Green"},
        {"tsPostage", {{"Pt_Id", 9}, {"Pt_Takst", 49.5}}, "select Pt_Takst::text from Portotakst where Pt_Id = 9", "49.5"},
        {"tsZipcodes", {{"Po_ID", "9999"}, {"Po_La_ID", "NO"}, {"Po_Navn", "NORDPÅ"}, {"Po_Sperret", 1}},
         "select Po_Navn || '/' || Po_Sperret from Poststed where Po_ID = '9999'", "NORDPÅ/1"},
        {"tsConditions", {{"Bb_ID", 77}, {"Bb_Navn", "30 dager"}, {"Bb_DagerKreditt", 30}, {"Bb_Oppkrav", 1}},
         "select Bb_Navn || '/' || Bb_DagerKreditt || '/' || Bb_Oppkrav from Betalingsbetingelse where Bb_ID = 77", "30 dager/30/1"},
        {"tsDeliveranceConditions", {{"Lb_ID", 77}, {"Lb_Navn", "Fritt levert"}, {"Lb_Incoterm", "DAP"}},
         "select Lb_Navn || '/' || Lb_Incoterm from Leveringsbetingelse where Lb_ID = 77", "Fritt levert/DAP"},
        {"tsAccountPlan", {{"Kp_Id", "ku_type_1_salg_ekstra"}, {"Kp_Konto", "3000"}},
         "select Kp_Konto from Kontoplan where Kp_Id = 'ku_type_1_salg_ekstra'", "3000"},
        {"tsCustomerGroup", {{"Kg_Id", 40}, {"Kg_Navn", "Skoler"}}, "select Kg_Navn from Kundegruppe where Kg_Id = 40", "Skoler"},
        {"tsRegions", {{"Reg_Kode", "NORD"}, {"Reg_Navn", "Region nord"}, {"Reg_Ika_Id", 1}},
         "select Reg_ID || '/' || Reg_Navn from Region where Reg_Kode = 'NORD'", "70/Region nord"},
        {"tsMvakoder", {{"Mva_ID", 9}, {"Mva_Navn", "Fritatt"}, {"Mva_Sats", 0}, {"Mva_EksportID", "0"}},
         "select Mva_Navn || '/' || Mva_EksportID from Mvakode where Mva_ID = 9", "Fritatt/0"},
        {"tsPrisgruppe", {{"Pg_ID", 8}, {"Pg_Navn", "Kampanje"}}, "select Pg_Navn from Prisgruppe where Pg_ID = 8", "Kampanje"},
        {"tsDokumentkategori", {{"DK_Id", 12}, {"DK_Navn", "Datablad"}, {"DK_TilInternett", 1}},
         "select DK_Navn || '/' || DK_TilInternett from DokumentKategori where DK_Id = 12", "Datablad/1"},
        {"tsButikkType", {{"But_Navn", "Outlet"}}, "select count(*)::text from ButikkType where But_Navn = 'Outlet'", "1"},
        {"tsBefraktere", {{"Bfr_Navn", "Frakt AS"}, {"Bfr_OrgNr", "987654321"}},
         "select Bfr_OrgNr from Befrakter where Bfr_Navn = 'Frakt AS'", "987654321"},
        {"tsKlausuler", {{"Klu_ID", 5}, {"Klu_Navn", "Eiendomsforbehold"}, {"Klu_Tekst", "Varen tilhører selger."}},
         "select Klu_Tekst from Klausul where Klu_ID = 5", "Varen tilhører selger."},
        {"tsVirksomhet", {{"Vi_Id", 31}, {"Vi_Navn", "Sport"}}, "select Vi_Navn from Virksomhet where Vi_Id = 31", "Sport"},
        {"tsOrganisasjonsform", {{"Orgf_Id", 6}, {"Orgf_Navn", "ASA"}, {"Orgf_Aktiv", 1}},
         "select Orgf_Navn from Organisasjonsform where Orgf_Id = 6", "ASA"},
        {"tsShelf", {{"Ro_ID", "A1"}, {"Ro_Ik_Ku_ID", 1000}}, "select count(*)::text from Reoler where Ro_ID = 'A1'", "1"},
    };
    TInnstillForm* form = Open();
    ASSERT_TRUE(form);
    for (const Case& c : cases) {
        // Puts the page's name on each failure inside the loop, where the line number alone would
        // not tell which register it was.
        SCOPED_TRACE(c.page);
        form->ShowPage(QString::fromLatin1(c.page));
        EXPECT_TRUE(form->pcMain->isTabVisible(form->pcMain->currentIndex()));
        TDataSet* main = form->MainDataSet();
        // Ends the test at the first page without an open dataset, because the lines below would
        // use the null pointer. A wrong value in the database is only noted, and the loop goes on
        // with the next register.
        ASSERT_TRUE(main && main->Active());
        main->Append(); // "Ny"
        for (const auto& [field, value] : c.values)
            main->FieldByName(QString::fromLatin1(field))->SetValue(value);
        main->Post(); // "Lagre"
        EXPECT_EQ(Value(QString::fromLatin1(c.check)).toString(), QString::fromUtf8(c.expected));
    }
    // Checked here and not at the end, because the last step of this test shows a message on
    // purpose.
    EXPECT_TRUE((*Boxes)->Texts().isEmpty()) << (*Boxes)->Texts().join('|').toStdString();

    // A new shelf article belongs to the shelf shown.
    form->ShowPage(QStringLiteral("tsShelf"));
    // Only the article is set. That the row is found under shelf A1 and department 1000 shows that
    // both parts of the shelf's key were taken from the shelf added in the loop.
    dmDataModul->VareReol->Append();
    dmDataModul->VareReol->FieldByName("Vr_Va_ID")->SetValue(QStringLiteral("100001"));
    dmDataModul->VareReol->Post();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from VareReol where Vr_Ro_ID = 'A1' and Vr_Ro_Ik_Ku_Id = 1000 "
                                   "and Vr_Va_ID = '100001'")).toInt(),
              1);

    // The chosen document category is used for article pictures in reports.
    form->ShowPage(QStringLiteral("tsDokumentkategori"));
    ASSERT_TRUE(form->DokumentKategori->Locate("DK_Id", 12));
    // The button works on the current category, hence the Locate. It writes the choice to the
    // settings row at once: the next line reads 12 from the database without any Post in between.
    QTest::mouseClick(Child<QWidget>(form, "btnBrukKategoriTilBilder"), Qt::LeftButton);
    EXPECT_EQ(Setting("In_Rapport_Dk_Id"), QStringLiteral("12"));
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Oppdatert")));
}

TEST_F(AdminSettingsTest, AssortmentCategoriesShowAsATreeWhateverTheirOrder)
{
    // Children come before their parents in key order; one row points at a missing parent.
    Sql(QStringLiteral("insert into Varekategori (Vk_Id, Vk_Navn, Vk_Hoved_Vk_Id) values "
                       "(801, 'Sko', 809), (802, 'Joggesko', 801), (809, 'Sport', null), (805, 'Løs', 404)"));
    TInnstillForm* form = Open();
    ASSERT_TRUE(form);
    form->ShowPage(QStringLiteral("tsVareKategori"));
    QTreeWidget* tree = form->tvVareKategori;
    // Searches the whole tree by the id in column 0 and gives null when there is no match. Items
    // are looked up anew for each check instead of being kept, because filling the tree again may
    // replace them.
    const auto find = [tree](const char* id) { return tree->findItems(QString::fromLatin1(id), Qt::MatchExactly | Qt::MatchRecursive, 0).value(0); };
    ASSERT_TRUE(find("802") && find("801") && find("809") && find("805"));
    // The chain is 802 under 801 under 809, in spite of the order of the keys. Row 805 names the
    // missing parent 404 and must appear at the top, not disappear from the tree.
    EXPECT_EQ(find("802")->parent(), find("801"));
    EXPECT_EQ(find("801")->parent(), find("809"));
    EXPECT_EQ(find("809")->parent(), nullptr);
    EXPECT_EQ(find("805")->parent(), nullptr);

    // "Flytt kategori til rot nivå" clears the parent and leaves the row in editing.
    tree->setCurrentItem(find("801"));
    QTest::mouseClick(form->btnFlyttTilRot, Qt::LeftButton);
    EXPECT_EQ(dmDataModul->qryVareKategori->State(), TDataSetState::dsEdit);
    dmDataModul->qryVareKategori->Post();
    EXPECT_TRUE(Value(QStringLiteral("select Vk_Hoved_Vk_Id from Varekategori where Vk_Id = 801")).isNull());
    // Once posted, the tree shows the change: 801 stands at the top and 802 is still below it, so
    // a category moves together with its children.
    EXPECT_EQ(find("801")->parent(), nullptr);
    EXPECT_EQ(find("802")->parent(), find("801"));
}

// The main window's look, as the theme dialog sees it.
class TFakeMainServices : public IMainServices {
public:
    QString Style = QStringLiteral("Blue");
    QStringList Shown;
    void UpdateProgress(bool& cancel, double) override { cancel = false; }
    void VareSearch(QWidget*, const QString&) override {}
    void KundeSearch(QWidget*) override {}
    void OrdreSearch(QWidget*) override {}
    TLoginFacts LoginFacts() const override { return {}; }
    QStringList StyleNames() const override { return {QStringLiteral("Blue"), QStringLiteral("Black"), QStringLiteral("Silver")}; }
    QString CurrentStyle() const override { return Style; }
    // An empty name means the standard look: ShowStyle("") sets Style to "Blue". Shown keeps the
    // name as it was passed, so the call itself can still be told apart.
    void ShowStyle(const QString& name) override
    {
        Style = name.isEmpty() ? QStringLiteral("Blue") : name;
        Shown << name;
    }
};

TEST_F(AdminSettingsTest, EmployeesWithTheirThemeAndTheListOfInactiveOnes)
{
    // OLD is inactive and linked to menu set-up 3, so the one row serves both the filter check and
    // the display text of the menu column.
    Sql(QStringLiteral("insert into MenyInnstillinger (Min_Id, Min_Navn) values (3, 'Butikk');"
                       "insert into Ansatt (An_ID, An_Navn, An_Aktiv, An_Min_Id) values ('OLD', 'Sluttet', 0, 3)"));
    auto services = std::make_shared<TFakeMainServices>();
    // Set before the window is opened and taken away at the end, because the application context
    // is shared by the whole program and outlives this test. The test keeps its own pointer to
    // read what was recorded.
    TApplicationContext::Instance().SetMainServices(services);
    TInnstillForm* form = Open();
    ASSERT_TRUE(form);
    form->ShowPage(QStringLiteral("tsEmployees"));
    EXPECT_TRUE((*Boxes)->Texts().isEmpty()) << (*Boxes)->Texts().join('|').toStdString();
    TDataSet* ansatt = dmDataModul->Ansatt;
    EXPECT_EQ(form->MainDataSet(), ansatt);
    EXPECT_FALSE(ansatt->Locate("An_ID", QStringLiteral("OLD")));
    Tick(form->chkVisIkkeAktive, true);
    EXPECT_TRUE(ansatt->Locate("An_ID", QStringLiteral("OLD")));
    TGridColumn* menu = Child<TGridView>(form, "viewAnsatt")->ColumnByFieldName(QStringLiteral("An_Min_Id"));
    ASSERT_TRUE(menu && menu->OnGetDisplayText);
    // The row holds the number 3 and the column must show the name "Butikk". The check has to come
    // while inactive employees are listed, because it reads the value from OLD, the row just
    // located.
    EXPECT_EQ(menu->OnGetDisplayText(ansatt->FieldByName("An_Min_Id")->Value()), QStringLiteral("Butikk"));
    Tick(form->chkVisIkkeAktive, false);
    EXPECT_FALSE(ansatt->Locate("An_ID", QStringLiteral("OLD")));

    // Chosen and shown at once; on OK stored for the employee, the main window keeps its look.
    ASSERT_TRUE(ansatt->Locate("An_ID", QStringLiteral("KN")));
    // The list starts at the main window's present style, since KN has just been located and the
    // look is still "Blue". Choosing an entry shows that style straight away, before the dialog is
    // closed.
    WhenModal([](QWidget* modal) {
        auto* skins = modal->findChild<QComboBox*>(QStringLiteral("cbSkinName"));
        ASSERT_TRUE(skins);
        EXPECT_EQ(skins->currentText(), QStringLiteral("Blue"));
        skins->setCurrentIndex(skins->findText(QStringLiteral("Black")));
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    QTest::mouseClick(form->btnTemanavn, Qt::LeftButton);
    EXPECT_EQ(Value(QStringLiteral("select An_TemaNavn from Ansatt where An_ID = 'KN'")).toString(), QStringLiteral("Black"));
    // The first entry is the preview made by the choice, the second the main window's own look put
    // back when the dialog closed. The theme is already in the database, without a Post from the
    // test.
    EXPECT_EQ(services->Shown, (QStringList{QStringLiteral("Black"), QStringLiteral("Blue")}));
    EXPECT_EQ(services->Style, QStringLiteral("Blue"));

    // Cancelled: the employee keeps the theme, the main window its look.
    services->Shown.clear();
    WhenModal([](QWidget* modal) {
        auto* skins = modal->findChild<QComboBox*>(QStringLiteral("cbSkinName"));
        skins->setCurrentIndex(skins->findText(QStringLiteral("Silver")));
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    QTest::mouseClick(form->btnTemanavn, Qt::LeftButton);
    EXPECT_EQ(Value(QStringLiteral("select An_TemaNavn from Ansatt where An_ID = 'KN'")).toString(), QStringLiteral("Black"));
    EXPECT_EQ(services->Style, QStringLiteral("Blue"));
    EXPECT_EQ(services->Shown, (QStringList{QStringLiteral("Silver"), QStringLiteral("Blue")}));
    TApplicationContext::Instance().SetMainServices(nullptr);
}

// The main window's menu layout, as the menu set-ups see it.
class TLayoutServices : public TFakeMainServices {
public:
    QByteArray Current = "layout-1";
    QList<QByteArray> Applied;
    QByteArray SaveMenuLayout() const override { return Current; }
    // Accepts only data that begins with "layout". Anything else, such as "rubbish", gives false
    // and is not recorded, which lets the test tell a refused layout from an applied one.
    bool ApplyMenuLayout(const QByteArray& layout) override
    {
        if (!layout.startsWith("layout"))
            return false;
        Applied << layout;
        return true;
    }
};

TEST_F(AdminSettingsTest, MenuSetUpsAreSavedFromAndAppliedToTheMainWindow)
{
    auto services = std::make_shared<TLayoutServices>();
    TApplicationContext::Instance().SetMainServices(services);
    TInnstillForm* form = Open();
    ASSERT_TRUE(form);
    form->ShowPage(QStringLiteral("tsMenuConfiguration"));
    auto* frame = qobject_cast<TfraMenuSettingsFrame*>(form->Frame(QStringLiteral("tsMenuConfiguration"), QStringLiteral("fraMenuSettingsFrame")));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->objectName(), QStringLiteral("fraMenuSettingsFrame"));
    EXPECT_EQ(form->MainDataSet(), frame->qryMenyInnstillinger);
    EXPECT_FALSE(frame->btnLagre->isEnabled()); // no set-up yet

    // A name of blanks only is refused and nothing is written.
    form->MainDataSet()->Append();
    Type(Child<QLineEdit>(frame, "edtMin_Navn"), QStringLiteral("   "));
    // The refused row stays open in insert. The name typed next therefore corrects the same row,
    // and no second Append is needed.
    EXPECT_ANY_THROW(form->MainDataSet()->Post());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from MenyInnstillinger")).toInt(), 0);
    Type(Child<QLineEdit>(frame, "edtMin_Navn"), QStringLiteral("Lager"));
    form->MainDataSet()->Post();
    EXPECT_TRUE(frame->btnLagre->isEnabled());

    // Never saved: nothing to apply.
    QTest::mouseClick(frame->btnAktiver, Qt::LeftButton);
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Ingen menyinnstillinger finnes på denne posten.")));
    EXPECT_TRUE(services->Applied.isEmpty());

    // "No" to the question writes nothing; "Yes" stores the main window's layout.
    (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrYes};
    QTest::mouseClick(frame->btnLagre, Qt::LeftButton);
    EXPECT_TRUE(Value(QStringLiteral("select Min_Data from MenyInnstillinger where Min_Navn = 'Lager'")).isNull());
    QTest::mouseClick(frame->btnLagre, Qt::LeftButton);
    // Min_Data is a byte column; convert_from turns it into text for the comparison.
    EXPECT_EQ(Value(QStringLiteral("select convert_from(Min_Data, 'UTF8') from MenyInnstillinger where Min_Navn = 'Lager'")).toString(),
              QStringLiteral("layout-1"));
    QTest::mouseClick(frame->btnAktiver, Qt::LeftButton);
    EXPECT_EQ(services->Applied, QList<QByteArray>{"layout-1"});

    // A layout that cannot be read is reported; the menus stay as they were.
    (*Boxes)->Shown.clear();
    Sql(QStringLiteral("update MenyInnstillinger set Min_Data = 'rubbish'::bytea"));
    Sql(QStringLiteral("update Ansatt set An_Min_Id = (select Min_Id from MenyInnstillinger) where An_ID = 'KN'"));
    // The two statements above go past the frame's datasets. Both the set-up and its employees
    // must be read again, or the button would still apply the layout saved before and KN would not
    // be in the list.
    frame->Execute();
    frame->qryMenyInnstillinger->Refresh();
    QTest::mouseClick(frame->btnAktiver, Qt::LeftButton);
    // One message is shown, and Applied still holds just the one layout from the earlier click.
    EXPECT_EQ((*Boxes)->Shown.size(), 1);
    EXPECT_EQ(services->Applied.size(), 1);
    // The employees linked to the set-up are listed.
    EXPECT_TRUE(frame->qryMenyAnsatte->Locate("An_Id", QStringLiteral("KN")));
    TApplicationContext::Instance().SetMainServices(nullptr);
}

TEST_F(AdminSettingsTest, CustomerGroupDiscountsTakeTheBoxAndUpdateTheSelectedRows)
{
    // The box reads Norwegian numbers on a machine set up otherwise too.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Sql(QStringLiteral("insert into Kundegruppe (Kg_Id, Kg_Navn) values (50, 'Skoler'), (51, 'Lag')"));
    // Group 50 starts with two rows of 5, so their sum is 10 as long as nothing is changed. The
    // row of group 51 is there to show that an update does not reach beyond the group in focus.
    Sql(QStringLiteral("insert into KundegruppeVareRabatt values (50, '100001', 5), (50, '100010', 5), (51, '100001', 9)"));
    TInnstillForm* form = Open();
    ASSERT_TRUE(form);
    form->ShowPage(QStringLiteral("tsCustomerGroup"));
    ASSERT_TRUE(dmDataModul->KundeGruppe->Locate("Kg_Id", 50));
    TfraKundegruppeRabatt* frame = form->fraKundegruppeRabatt;
    ASSERT_TRUE(frame);
    TDataSet* rows = frame->qryKundegruppeVareRabatt;
    EXPECT_EQ(rows->RecordCount(), 2);
    EXPECT_FALSE(rows->FieldByName("va_navn")->AsString().isEmpty()); // the article's name beside its number

    // Not a discount from 0 to 100: refused, no row changes.
    for (const char* bad : {"101", "abc", "-1"}) {
        (*Boxes)->Shown.clear();
        Type(frame->edtRabatt, QString::fromLatin1(bad));
        frame->viewRabatt->selectAll();
        QTest::mouseClick(frame->btnOppdater, Qt::LeftButton);
        EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Du må oppgi en gyldig rabatt først")}) << bad;
    }
    EXPECT_EQ(Value(QStringLiteral("select sum(Kgvar_Rabatt) from KundegruppeVareRabatt where Kgvar_Kg_Id = 50")).toDouble(), 10);

    // 12,5 goes to every selected row of this group only.
    Type(frame->edtRabatt, QStringLiteral("12,5"));
    frame->viewRabatt->selectAll();
    QTest::mouseClick(frame->btnOppdater, Qt::LeftButton);
    // The rows are joined in article order to check both at once. PostgreSQL writes the decimal
    // point, hence 12.5 and not 12,5.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Kgvar_Rabatt::text, '/' order by Kgvar_Va_ID) from KundegruppeVareRabatt "
                                   "where Kgvar_Kg_Id = 50")).toString(),
              QStringLiteral("12.5/12.5"));
    EXPECT_EQ(Value(QStringLiteral("select Kgvar_Rabatt from KundegruppeVareRabatt where Kgvar_Kg_Id = 51")).toDouble(), 9);

    // A new row takes the group and the box's discount when it is a valid one.
    Type(frame->edtRabatt, QStringLiteral("150"));
    rows->Append();
    rows->FieldByName("Kgvar_Va_ID")->SetValue(QStringLiteral("100002"));
    rows->Post();
    EXPECT_TRUE(Value(QStringLiteral("select Kgvar_Rabatt from KundegruppeVareRabatt where Kgvar_Kg_Id = 50 and Kgvar_Va_ID = '100002'"))
                    .isNull());
    Type(frame->edtRabatt, QStringLiteral("7"));
    rows->Append();
    rows->FieldByName("Kgvar_Va_ID")->SetValue(QStringLiteral("100003"));
    // The group number is not set in either case; both rows are found under 50 because they take
    // it from the focused group.
    rows->Post();
    EXPECT_EQ(Value(QStringLiteral("select Kgvar_Rabatt from KundegruppeVareRabatt where Kgvar_Kg_Id = 50 and Kgvar_Va_ID = '100003'"))
                  .toDouble(),
              7);

    // Another group focused: its rows.
    ASSERT_TRUE(dmDataModul->KundeGruppe->Locate("Kg_Id", 51));
    EXPECT_EQ(rows->RecordCount(), 1);
    // The default locale holds for the whole process, so it is put back for the tests that run
    // afterwards.
    QLocale::setDefault(QLocale::c());
}

TEST_F(AdminSettingsTest, CertificationPropertiesAreChosenOnceAndRemoved)
{
    // Exactly one certification is left, which the later insert relies on: it pairs every
    // certification with the chosen property and so adds a single row.
    Sql(QStringLiteral("delete from Sertifisering;" // the demo's own
                       "insert into Sertifisering (Ser_Navn) values ('Svanemerket');"
                       "insert into SertifiseringEgenskaper (Seg_Navn) values ('Resirkulerbar'), ('Vegansk')"));
    TInnstillForm* form = Open();
    ASSERT_TRUE(form);
    form->ShowPage(QStringLiteral("tsSertifisering"));
    auto* frame = qobject_cast<TfraSertifisering*>(form->Frame(QStringLiteral("tsSertifisering"), QStringLiteral("fraSertifisering")));
    ASSERT_TRUE(frame);
    EXPECT_EQ(form->MainDataSet(), frame->tblSertifisering);
    frame->pcSertifisering->setCurrentIndex(1);
    ASSERT_EQ(frame->qryIkkeValgteEgenskaper->RecordCount(), 2);
    ASSERT_TRUE(frame->qryIkkeValgteEgenskaper->Locate("Seg_Navn", QStringLiteral("Vegansk")));
    // The button moves the current row of the not-chosen list across and both lists are read
    // again, so the counts go from 2 and 0 to 1 and 1.
    frame->btnSelect->click();
    EXPECT_TRUE((*Boxes)->Texts().isEmpty()) << (*Boxes)->Texts().join('|').toStdString();
    EXPECT_EQ(frame->qryValgteEgenskaper->RecordCount(), 1);
    EXPECT_EQ(frame->qryIkkeValgteEgenskaper->RecordCount(), 1);
    // A property the certification got meanwhile (another window) is not added twice.
    ASSERT_TRUE(frame->qryIkkeValgteEgenskaper->Locate("Seg_Navn", QStringLiteral("Resirkulerbar")));
    // Written past the frame, whose list still offers Resirkulerbar as not chosen. The click must
    // then neither add a second link nor show an error, and it must bring both lists up to date: 2
    // chosen, none left.
    Sql(QStringLiteral("insert into SertifiseringSertifiseringEgenskaper select Ser_Id, Seg_Id from Sertifisering, "
                       "SertifiseringEgenskaper where Seg_Navn = 'Resirkulerbar'"));
    frame->btnSelect->click();
    EXPECT_TRUE((*Boxes)->Texts().isEmpty()) << (*Boxes)->Texts().join('|').toStdString();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from SertifiseringSertifiseringEgenskaper")).toInt(), 2);
    EXPECT_EQ(frame->qryValgteEgenskaper->RecordCount(), 2);
    EXPECT_EQ(frame->qryIkkeValgteEgenskaper->RecordCount(), 0);
    // The list has no current row now, and the click must pass without effect.
    frame->btnSelect->click(); // nothing left to add
    EXPECT_EQ(Value(QStringLiteral("select count(*) from SertifiseringSertifiseringEgenskaper")).toInt(), 2);
    ASSERT_TRUE(frame->qryValgteEgenskaper->Locate("Seg_Navn", QStringLiteral("Vegansk")));
    // Removes only the link of the current row; the other property stays chosen.
    frame->btnDeselect->click();
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Seg_Navn, ',') from SertifiseringSertifiseringEgenskaper "
                                   "join SertifiseringEgenskaper on Seg_Id = SerSeg_Seg_Id")).toString(),
              QStringLiteral("Resirkulerbar"));

    // Countries of the certification.
    frame->tblSertifiseringLand->Append();
    frame->tblSertifiseringLand->FieldByName("Serla_La_Id")->SetValue(QStringLiteral("NO"));
    frame->tblSertifiseringLand->Post();
    EXPECT_EQ(Value(QStringLiteral("select Serla_La_Id from SertifiseringLand")).toString(), QStringLiteral("NO"));
}

TEST_F(AdminSettingsTest, PaymentProviderInstancesAccountingUnitsAndSymbolsAreSavedAndReadBack)
{
    // The demo shop may have these already.
    Sql(QStringLiteral("insert into Betalingstilbyder values (1, 'Vipps') on conflict do nothing;"
                       "insert into BetalingstilbyderProdukt values (11, 1, 'ePayment', null, 3) on conflict do nothing;"
                       "insert into LedigID (LI_Attributt, LI_NesteLedigeID) values ('Btf_Id', 20), ('Ren_ID', 4) "
                       "on conflict (LI_Attributt) do update set LI_NesteLedigeID = excluded.LI_NesteLedigeID"));
    TInnstillForm* form = Open();
    ASSERT_TRUE(form);

    // Accounting unit with its invoice recipient; the departments linked to it are listed.
    form->ShowPage(QStringLiteral("tsRegnskapsenhet"));
    auto* unit = qobject_cast<TfraRegnskapsenhet*>(form->Frame(QStringLiteral("tsRegnskapsenhet"), QStringLiteral("fraRegnskapsenhet")));
    ASSERT_TRUE(unit);
    form->MainDataSet()->Append();
    Type(Child<QLineEdit>(unit, "edtRen_Navn"), QStringLiteral("Norge AS"));
    Type(Child<QLineEdit>(unit, "edtRen_FakturaMottaker_Ku_Id"), QStringLiteral("1000"));
    // The unit gets its number from the Ren_ID counter on saving, so the row is looked up by its
    // name and 4 is part of what is checked.
    form->MainDataSet()->Post();
    EXPECT_EQ(Value(QStringLiteral("select Ren_ID || '/' || Ren_Navn || '/' || Ren_FakturaMottaker_Ku_Id from Regnskapsenhet "
                                   "where Ren_Navn = 'Norge AS'")).toString(),
              QStringLiteral("4/Norge AS/1000"));
    EXPECT_FALSE(unit->lblFakturamottaker->text().isEmpty());
    Sql(QStringLiteral("update Internkunde set Ik_Ren_Id = 4 where Ik_Ku_ID = 1000"));
    // The department was linked directly in the database, so the frame has to read its lists
    // again. Locate then makes unit 4 current, and the department list follows the current unit.
    unit->Execute();
    ASSERT_TRUE(unit->qryRegnskapsenhet->Locate("Ren_ID", 4));
    EXPECT_EQ(unit->qryAvdelinger->RecordCount(), 1);
    EXPECT_EQ(unit->qryAvdelinger->FieldByName("Ku_Id")->AsInteger(), 1000);

    // Payment provider products (account only) and an instance with its password.
    form->ShowPage(QStringLiteral("tsBetalingstilbyder"));
    auto* providers = qobject_cast<TfraBetalingstilbyder*>(form->Frame(QStringLiteral("tsBetalingstilbyder")));
    ASSERT_TRUE(providers);
    EXPECT_EQ(form->MainDataSet(), providers->qryProdukter);
    ASSERT_TRUE(providers->qryProdukter->Locate("Btp_Id", 11));
    providers->qryProdukter->Edit();
    providers->qryProdukter->FieldByName("Btp_Konto")->SetValue(QStringLiteral("1920"));
    providers->qryProdukter->Post();
    EXPECT_EQ(Value(QStringLiteral("select Btp_Konto from BetalingstilbyderProdukt where Btp_Id = 11")).toString(), QStringLiteral("1920"));
    // The inner tab decides the main dataset: products on the first, instances on the second.
    // Without the switch, the Append below would go to the products.
    providers->pcBetalingstilbyder->setCurrentIndex(1);
    EXPECT_EQ(form->MainDataSet(), providers->tblForekomst);
    form->MainDataSet()->Append();
    Type(Child<QLineEdit>(providers, "edtBtf_Navn"), QStringLiteral("Vipps nett"));
    Choose(Child<QComboBox>(providers, "cbBtf_Bt_Id"), 1);
    // The unit offered here is the one made in the first part of this test, so that part has to
    // come before this one.
    Choose(Child<QComboBox>(providers, "cbBtf_Ren_Id"), 4);
    Type(providers->edtBtf_Passord, QStringLiteral("klient-hemmelighet"));
    form->MainDataSet()->Post();
    EXPECT_EQ(Value(QStringLiteral("select Btf_Id || '/' || Btf_Navn || '/' || Btf_Bt_Id || '/' || Btf_Ren_Id "
                                   "from BetalingstilbyderForekomst where Btf_Navn = 'Vipps nett'")).toString(),
              QStringLiteral("20/Vipps nett/1/4"));
    // The password is stored under number 20, which the instance only got on saving, so the row
    // must have its number before the secret is written.
    EXPECT_EQ(Value(QStringLiteral("select Btf_Passord from BetalingstilbyderForekomstHemmelig where Btf_Id = 20")).toString(),
              QStringLiteral("klient-hemmelighet"));
    EXPECT_TRUE(providers->edtBtf_Passord->text().isEmpty());
    EXPECT_EQ(providers->edtBtf_Passord->placeholderText(), TSecretEdit::kStoredText);

    // A symbol with its category and a picture read into the database.
    form->ShowPage(QStringLiteral("tsSymbol"));
    auto* symbols = qobject_cast<TfraSymbol*>(form->Frame(QStringLiteral("tsSymbol"), QStringLiteral("fraSymbol")));
    ASSERT_TRUE(symbols);
    // The categories are on the second inner tab, the symbols on the first. The switch back below
    // is what makes the next Append start a symbol.
    symbols->pcSymbol->setCurrentIndex(1);
    EXPECT_EQ(form->MainDataSet(), symbols->tblSymbolkategori);
    form->MainDataSet()->Append();
    form->MainDataSet()->FieldByName("Syk_Navn")->SetValue(QStringLiteral("Miljø"));
    form->MainDataSet()->Post();
    symbols->pcSymbol->setCurrentIndex(0);
    form->MainDataSet()->Append();
    Type(Child<QLineEdit>(symbols, "edtSym_Navn"), QStringLiteral("Svane"));
    Type(Child<QLineEdit>(symbols, "edtSym_Filnavn"), QStringLiteral("svane.png"));
    // The picture is made during the test in a folder that is removed when the test ends, so no
    // image has to be kept beside the code.
    QTemporaryDir dir;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString file = dir.filePath(QStringLiteral("svane.png"));
    ASSERT_TRUE(picture.save(file));
    symbols->imgSym_Bilde->LoadFile(file);
    // A file that does not exist raises an exception, and the picture read before must survive it:
    // the row posted next still has to hold image data.
    EXPECT_ANY_THROW(symbols->imgSym_Bilde->LoadFile(dir.filePath(QStringLiteral("finnes-ikke.png"))));
    form->MainDataSet()->Post();
    // The last part compares the length of the stored bytes with zero, and PostgreSQL joins the
    // answer to the text as "true". The picture's format and exact size are left open.
    EXPECT_EQ(Value(QStringLiteral("select Sym_Navn || '/' || Sym_Filnavn || '/' || (length(Sym_Bilde) > 0) from Symbol")).toString(),
              QStringLiteral("Svane/svane.png/true"));
    EXPECT_FALSE(symbols->imgSym_Bilde->pixmap().isNull());
}

// A plain user sees the settings but writes none of them, and never reaches the secrets.
class PlainSettingsTest : public SettingsWindowTest {};

TEST_F(PlainSettingsTest, APlainUserCannotChangeTheSettings)
{
    TInnstillForm* form = Open();
    ASSERT_TRUE(form);
    EXPECT_EQ(Child<QLineEdit>(form, "edtIn_Firmanavn")->text(), QStringLiteral("Ostrel Demo AS"));
    // The field lets the user type; the refusal comes when the row is posted. The database must
    // still hold the old name afterwards.
    Type(Child<QLineEdit>(form, "edtIn_Firmanavn"), QStringLiteral("Kapret AS"));
    EXPECT_ANY_THROW(form->MainDataSet()->Post());
    EXPECT_EQ(Setting("In_Firmanavn"), QStringLiteral("Ostrel Demo AS"));
    // Drops the refused edit before going on. Closing a window saves a pending change of the
    // settings row, so the same refusal would otherwise come up again.
    form->MainDataSet()->Cancel();

    form->ShowPage(QStringLiteral("tsCargonizer"));
    auto* key = Child<TSecretEdit>(form, "edtIn_Cargonizer_Key");
    // The field is disabled, and its placeholder has a text of its own for this user, which does
    // not tell whether a key is stored.
    EXPECT_FALSE(key->isEnabled());
    EXPECT_EQ(key->placeholderText(), TSecretEdit::kNotAllowedText);
    // Asks on the main connection, under the rights of the plain user's login. Even a count must
    // fail, so it is the database that refuses and not just the disabled field.
    EXPECT_ANY_THROW(TDataSet::SelectValue(ostrel::db::kMainConnection,
                                           QStringLiteral("select count(*) from EdiServerHemmelig")));
}

} // namespace
