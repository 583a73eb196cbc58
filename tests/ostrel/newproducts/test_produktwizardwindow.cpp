// The product wizard as a plain user drives it offscreen: started from the article window for
// a new product from the shown article, walked through its five pages by their widgets, the
// product found in the article search afterwards; its page checks stop the move with their
// message; and the article window's "Endre på produkt/attributter/varianter" adds a variant.
#include "ostrel/articles/registerwindows.h"
#include "ostrel/articles/tvareform.h"
#include "ostrel/newproducts/registerwindows.h"
#include "ostrel/newproducts/tfrmproduktwizard.h"
#include "ostrel/newproducts/tproduktwizardmodel.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "../../support/plainuserwindowtest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Operates the real windows through their widgets and compares the recorded message boxes, the
// grids and the tables with what a user should get. A modal window holds up the code that opens
// it, so a test first registers what to do in the window and only then triggers the command that
// shows it. Two tests go through the article window and look at it again afterwards; the other two
// create the wizard directly and use its model and widgets. Grid cells are addressed by position,
// which relies on values and variants being sorted as the seeded data lays down.
class ProduktWizardWindowTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        // Windows are located by class name, so both sets must be registered before a test asks
        // for TVareForm or its commands open the wizard.
        ostrel::articles::registerWindows();
        ostrel::newproducts::registerWindows();
        // MAL1 has supplier, currency, terms and country filled in. A wizard started from it
        // therefore gets past page one with just number, name and group, while the page check
        // test, which has no template, must choose them all.
        Sql(QStringLiteral(R"(
            insert into Attributt (A_Id, A_Navn) values (801, 'Farge'), (802, 'Str'), (803, 'Materiale');
            insert into AttributtVerdi (Av_Id, Av_A_Id, Av_Navn, Av_VarenrTekst, Av_Sortering) values
              (8011, 801, 'Rød', 'R', 1), (8012, 801, 'Blå', 'B', 2), (8021, 802, 'S', 'S', 1), (8022, 802, 'M', 'M', 2),
              (8031, 803, 'Bomull', null, 1);
            insert into AttributtGruppe (Agr_ID, Agr_Navn) values (800, 'Klær');
            insert into AttributtGruppeMedlem (Agm_Agr_Id, Agm_A_Id, Agm_Type, Agm_VarenrPrioritet, Agm_Varenavn,
                                               Agm_VarenavnPrioriet, Agm_Paakrevd) values
              (800, 801, 0, 1, 1, 1, 0), (800, 802, 1, 2, 1, 2, 0), (800, 803, 2, null, 0, null, 1);
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Vu_ID, Va_Le_ID, Va_Bb_ID, Va_Lb_ID, Va_La_Id, Va_PrisInn)
              values ('MAL1', 'Malvare', 11, 'NOK', 1, 3, 1, 'NO', 100);
            insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen) values ('MAL1', 1, 499.50), ('MAL1', 2, 250);
            update Innstillinger set In_EanStamme = '7070000', In_AutoP_ID = 0, In_Va_Id_Mask = '';)"));
        // The settings were changed directly in the table, so the open dataset has to read them
        // again.
        Module()->Innstillinger->Close();
        Module()->Innstillinger->Open();
    }
    // Changing the state of the item raises the grid's change signal, so the wizard reacts much as
    // it does to a click. The cell must already have an item.
    static void Check(QTableWidget* grid, int row, int column, bool on)
    {
        grid->item(row, column)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // Pages one to five of a new product JAKKE of group 800 with every value and Bomull.
    static void WalkNewJakke(QWidget* w)
    {
        Type(Child<QLineEdit>(w, "edtP_Id"), QStringLiteral("JAKKE"));
        Type(Child<QLineEdit>(w, "edtP_Navn"), QStringLiteral("Jakke"));
        Choose(Child<QComboBox>(w, "lcbVariantgruppe"), 800);
        Child<QPushButton>(w, "btnNeste")->click();
        Child<QPushButton>(w, "btnVelgAlle")->click();
        Child<QPushButton>(w, "btnNeste")->click();
        auto* matrix = Child<QTableWidget>(w, "grdVarer");
        EXPECT_EQ(matrix->rowCount(), 4);
        EXPECT_EQ(Child<QLabel>(w, "lblAntallVarianter")->text(), "4 varianter");
        // Column 3 marks the standard variant and row 1 is JAKKEBS, chosen so that the standard
        // differs from the first article, JAKKEBM.
        Check(matrix, 1, 3, true);
        Child<QPushButton>(w, "btnNeste")->click();
        // The boxes for descriptive values are made one for each attribute and numbered from 0;
        // Materiale is the only one in group 800.
        Choose(Child<QComboBox>(w, "cbInfoVerdi0"), 8031);
        Child<QPushButton>(w, "btnNeste")->click();
        // The same button leads forward and finishes: on the last page its text changes, and the
        // next click saves.
        EXPECT_EQ(Child<QPushButton>(w, "btnNeste")->text(), "&Fullfør");
        Child<QPushButton>(w, "btnNeste")->click();
    }
    static bool IsWizard(QWidget* w) { return qobject_cast<TfrmProduktWizard*>(w) != nullptr; }
};

TEST_F(ProduktWizardWindowTest, NewProductFromTheShownArticleThroughTheWizardIsShownAndFoundInTheSearch)
{
    auto* form = qobject_cast<TVareForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"), QStringLiteral("MAL1")));
    ASSERT_TRUE(form);
    // This dialog is recognised by the name of its class, while the wizard is matched by type.
    // Both handlers must be in place before NewMainRecord runs, since the two windows open one
    // after the other inside that call.
    WhenModalMatching([](QWidget* w) { return QString::fromLatin1(w->metaObject()->className()) == "TfrmNyVareEllerProdukt"; },
                      [](QWidget* w) { Child<QPushButton>(w, "btnNewProductBasedOnCurrentVare")->click(); });
    WhenModalMatching(IsWizard, [](QWidget* w) {
        // The first article's choices come from the shown article.
        EXPECT_EQ(Child<QComboBox>(w, "lcbLeverandor")->currentData().toInt(), 1);
        WalkNewJakke(w);
    });
    ostrel::ui::RunGuarded([form] { form->NewMainRecord(); }); // as the window's "Ny" command runs it
    Settle();
    EXPECT_TRUE((*Boxes)->Texts().contains("Produktet er lagret.")) << (*Boxes)->Texts().join(" | ").toStdString();
    // The article window must not be left in the middle of an insert; it ends up browsing the
    // article the wizard made.
    EXPECT_EQ(form->Vare->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(form->Vare->FieldByName("Va_ID")->AsString(), "JAKKEBM"); // the first of the matrix
    // The join takes price category 1 only, hence 499.50 once for each variant and not the 250 of
    // category 2.
    EXPECT_EQ(Value("select string_agg(v.Va_ID || ':' || p.Ps_Prisen, ' ' order by v.Va_ID) from Vare v "
                    "join Pris p on p.Ps_Va_ID = v.Va_ID and p.Ps_Pi_ID = 1 where v.Va_P_ID = 'JAKKE'")
                  .toString(),
              "JAKKEBM:499.50 JAKKEBS:499.50 JAKKERM:499.50 JAKKERS:499.50");
    // The ticked row became the standard, although the window shows the first article, JAKKEBM.
    EXPECT_EQ(Value("select P_Default_Va_Id from Produkt where P_Id = 'JAKKE'").toString(), "JAKKEBS");
    // Finishing the wizard also makes the EAN codes, one of thirteen digits for each of the four
    // variants.
    EXPECT_EQ(Value("select count(*) from Varealias where Vr_Navn = 'EAN13' and Vr_Va_ID like 'JAKKE%' and length(Vr_ID) = 13").toInt(), 4);
    // The article search finds the variants by the product's name.
    EXPECT_EQ(Value("select count(*) from Vare where Va_Navn like 'Jakke %' and Va_P_ID = 'JAKKE'").toInt(), 4);
}

TEST_F(ProduktWizardWindowTest, PageChecksStopTheMoveWithTheirMessage)
{
    std::unique_ptr<TfrmProduktWizard> w(CreateForm<TfrmProduktWizard>());
    // The cases build on each other and their order must be kept: each enter fills in what the
    // case before lacked and leaves the next requirement unmet. The number NY1 typed for the
    // missing name, for example, is still there when the group is missing.
    struct Case {
        const char* what;
        std::function<void(TfrmProduktWizard*)> enter;
        QString message;
        int page;
    } cases[] = {
        {"the proposal's hint left as it is", [](TfrmProduktWizard*) {}, "Du må gi produktet et nummer", 0},
        {"no number", [](TfrmProduktWizard* f) { f->edtP_Id->clear(); }, "Du må gi produktet et nummer", 0},
        {"no name", [](TfrmProduktWizard* f) { Type(f->edtP_Id, "NY1"); f->edtP_Navn->clear(); }, "Du må gi produktet et navn", 0},
        {"no group", [](TfrmProduktWizard* f) { Type(f->edtP_Navn, "Ny"); }, "Du må velge en variant gruppe", 0},
        {"no supplier", [](TfrmProduktWizard* f) {
             // Group, article group and currency are now given, so the supplier is the next choice
             // found missing.
             Choose(f->lcbVariantgruppe, 800);
             Choose(f->lcbVaregruppe, 11);
             Choose(f->lcbValuta, "NOK");
         },
         "Du må velge en leverandør", 0},
        {"no value of an attribute", [](TfrmProduktWizard* f) {
             Choose(f->lcbLeverandor, 1);
             Choose(f->lcbBetalingsbetingelse, 3);
             Choose(f->lcbLeveringsbetingelse, 1);
             Choose(f->lcOpprinnelseLand, "NO");
             // This click passes page one; the click in the loop is then the one that page two
             // must stop.
             f->btnNeste->click(); // to page two
             f->grdVerdier->item(0, 3)->setCheckState(Qt::Checked);
         },
         "Du må velge en eller flere verdier i attributtet Str", 1},
        {"no standard", [](TfrmProduktWizard* f) {
             // Rows 0 and 1 hold the colours and row 2 the first size, S. One colour and one size
             // give a matrix of a single row.
             f->grdVerdier->item(2, 3)->setCheckState(Qt::Checked);
             f->btnNeste->click(); // to the matrix
         },
         "Du må angi en standard variant", 2},
        {"a required descriptive value", [](TfrmProduktWizard* f) {
             f->grdVarer->item(0, 3)->setCheckState(Qt::Checked);
             f->btnNeste->click();
         },
         "Du må velge en verdi for hver attributt som er påkrevd", 3},
    };
    // With automatic numbers off, Open puts a hint where the number should be. It is copied to the
    // edit box as the wizard would show it, and the first case proves that the hint is not
    // accepted as a number.
    w->model->Open(QString());
    w->edtP_Id->setText(w->model->P_Id);
    for (const Case& c : cases) {
        (*Boxes)->Shown.clear();
        c.enter(w.get());
        w->btnNeste->click();
        // Pages count from 0, so 2 is the matrix and 3 the descriptive values; a refused move must
        // leave the index where it was.
        EXPECT_EQ(w->PageIndex(), c.page) << c.what;
        // Must be an ASSERT, because last() on an empty list is undefined.
        ASSERT_FALSE((*Boxes)->Shown.isEmpty()) << c.what;
        EXPECT_EQ((*Boxes)->Shown.last().text, c.message) << c.what;
    }
    EXPECT_EQ(Value("select count(*) from Produkt where P_Id = 'NY1'").toInt(), 0); // nothing written before the save
}

TEST_F(ProduktWizardWindowTest, TheMatrixRowCommandsKeepTheProductsOwnArticles)
{
    // SKJORTERS is the only stored variant, Rød and S, so choosing all values puts three new rows
    // beside it and it sorts last, in row 3.
    Sql(QStringLiteral(R"(
        insert into Produkt (P_Id, P_Navn, P_Agr_Id, P_Default_Va_Id) values ('SKJORTE', 'Skjorte', 800, 'SKJORTERS');
        insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_P_ID) values ('SKJORTERS', 'Skjorte Rød S', 11, 'SKJORTE');
        insert into VareAttributt (Vat_Va_Id, Vat_Av_ID) values ('SKJORTERS', 8011), ('SKJORTERS', 8021);)"));
    std::unique_ptr<TfrmProduktWizard> w(CreateForm<TfrmProduktWizard>());
    w->model->Open("SKJORTE");
    w->edtP_Id->setText("SKJORTE");
    w->edtP_Navn->setText("Skjorte");
    Choose(w->lcbVariantgruppe, 800);
    w->Next();
    w->btnVelgAlle->click();
    w->Next();
    auto* grid = w->grdVarer;
    ASSERT_EQ(grid->rowCount(), 4); // SKJORTEBM, SKJORTEBS, SKJORTERM, SKJORTERS
    // The product's own article: deletion and "Slett" refused.
    grid->setCurrentCell(3, 0);
    w->actSlettLinje->trigger();
    EXPECT_EQ((*Boxes)->Shown.last().text, "Denne kan ikke slettes, fordi den er koblet til produktet");
    // Column 5 is the "Slett" mark. The wizard answers with a message and takes the tick away
    // again, so the row cannot be removed later by the command for marked rows.
    grid->item(3, 5)->setCheckState(Qt::Checked);
    EXPECT_EQ((*Boxes)->Shown.last().text, "Denne varianten kan ikke slettes");
    EXPECT_EQ(grid->item(3, 5)->checkState(), Qt::Unchecked);
    // New rows marked "Slett" go when asked; a new row is deleted alone.
    grid->item(0, 5)->setCheckState(Qt::Checked);
    grid->item(1, 5)->setCheckState(Qt::Checked);
    // The question is answered with yes by the box recorder. Rows 0 and 1, SKJORTEBM and
    // SKJORTEBS, disappear and SKJORTERM moves up to row 0.
    w->actSlettMerkede->trigger();
    EXPECT_EQ((*Boxes)->Shown.last().text, "Vil du slette alle varianter som er merket for dette?");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), "SKJORTERM");
    // Changes the names in the matrix only; nothing is saved in this test.
    w->actVariantnavnLikProduktnavn->trigger();
    EXPECT_EQ((*Boxes)->Shown.last().text, "Vil du sette variantnavnet til Skjorte på alle varianter?");
    EXPECT_EQ(w->model->Matrix[0].Va_Navn, "Skjorte");
    grid->setCurrentCell(0, 0);
    w->actSlettLinje->trigger();
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(w->lblAntallVarianter->text(), "1 varianter");
}

TEST_F(ProduktWizardWindowTest, EditProductFromTheArticleWindowAddsAVariantCopiedFromTheShownArticle)
{
    // BUKSERS already carries the material 8031, so the page of descriptive values can be passed
    // below without choosing anything.
    Sql(QStringLiteral(R"(
        insert into Produkt (P_Id, P_Navn, P_Agr_Id, P_Default_Va_Id) values ('BUKSE', 'Bukse', 800, 'BUKSERS');
        insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Vu_ID, Va_Le_ID, Va_Bb_ID, Va_Lb_ID, Va_La_Id, Va_PrisInn, Va_P_ID)
          values ('BUKSERS', 'Bukse Rød S', 11, 'NOK', 1, 3, 1, 'NO', 70, 'BUKSE');
        insert into VareAttributt (Vat_Va_Id, Vat_Av_ID) values ('BUKSERS', 8011), ('BUKSERS', 8021), ('BUKSERS', 8031);)"));
    auto* form =
        qobject_cast<TVareForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"), QStringLiteral("BUKSERS")));
    ASSERT_TRUE(form);
    WhenModalMatching(IsWizard, [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Endre produkt");
        EXPECT_FALSE(Child<QLineEdit>(w, "edtP_Id")->isEnabled());
        Child<QPushButton>(w, "btnNeste")->click();
        auto* values = Child<QTableWidget>(w, "grdVerdier");
        values->item(3, 3)->setCheckState(Qt::Checked); // size M
        Child<QPushButton>(w, "btnNeste")->click();
        auto* matrix = Child<QTableWidget>(w, "grdVarer");
        // Rød with S and with M. BUKSERM sorts before BUKSERS, so the new variant is row 0 and the
        // product's own article row 1.
        ASSERT_EQ(matrix->rowCount(), 2);
        // The product's own article: its cells cannot be edited, its "Slett" is refused.
        EXPECT_FALSE(matrix->item(1, 0)->flags() & Qt::ItemIsEditable);
        // The proposed name is overwritten by hand, and the saved article must have the typed one.
        matrix->item(0, 1)->setText("Bukse rød medium");
        // Three clicks from the matrix: to the descriptive values, to the last page, and then the
        // save.
        Child<QPushButton>(w, "btnNeste")->click();
        Child<QPushButton>(w, "btnNeste")->click();
        Child<QPushButton>(w, "btnNeste")->click();
    });
    // The button is on the product page: shown first, as the user does.
    Child<QTabWidget>(form, "cxpcVareTop")->setCurrentWidget(Child<QWidget>(form, "tsProdukt"));
    Child<QPushButton>(form, "btnEditProduct")->click();
    Settle();
    // The new variant has the purchase price 70 of BUKSERS, the article that was shown when the
    // wizard was opened.
    EXPECT_EQ(Value("select string_agg(Va_ID || '=' || Va_Navn || '/' || Va_PrisInn, ' ' order by Va_ID) from Vare "
                    "where Va_P_ID = 'BUKSE'")
                  .toString(),
              "BUKSERM=Bukse rød medium/70 BUKSERS=Bukse Rød S/70");
    // The window's own list of the product's variants must have been read again after the wizard
    // closed, or it would still hold one record.
    EXPECT_EQ(form->qryProduktVare->RecordCount(), 2);
}

} // namespace
