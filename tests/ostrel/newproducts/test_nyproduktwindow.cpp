// The new-product window as a plain user drives it offscreen: started from the article window's
// "new product" choice, filled through its named widgets with a colour × size product, created,
// shown in the article window and found in the article search with right EAN-13 codes, prices
// per category and no stock rows; its checks stop the save with every fault; a page change
// without an attribute group is refused; "Avbryt" answered No keeps the window.
#include "ostrel/articles/registerwindows.h"
#include "ostrel/articles/tvareform.h"
#include "ostrel/newproducts/registerwindows.h"
#include "ostrel/newproducts/tnyproduktmodel.h"
#include "ostrel/newproducts/tnyproduktvareform.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/searchenginevare.h"
#include "../../core/ui/searchpaneltest.h"
#include "ean13.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/windowfit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

class NyProduktWindowTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::articles::registerWindows();
        ostrel::newproducts::registerWindows();
        Sql(QStringLiteral(R"(
            insert into Attributt (A_Id, A_Navn, A_TillatFlereVerdier) values (801, 'Farge', 0), (802, 'Str', 0);
            insert into AttributtVerdi (Av_Id, Av_A_Id, Av_Navn, Av_VarenrTekst, Av_Sortering) values
              (8011, 801, 'Rød', 'R', 1), (8012, 801, 'Blå', 'B', 2), (8021, 802, 'S', 'S', 1), (8022, 802, 'M', 'M', 2);
            insert into AttributtGruppe (Agr_ID, Agr_Navn) values (800, 'Klær');
            insert into AttributtGruppeMedlem (Agm_Agr_Id, Agm_A_Id, Agm_Type, Agm_Paakrevd) values (800, 801, 0, 0), (800, 802, 1, 0);
            insert into Varegruppe (Vg_ID, Vg_Navn, Vg_Mva_ID, Vg_Agr_Id, Vg_Varenavn) values (880, 'Jakker', 1, 800, 'Herre');
            update Priskategori set Pi_KostprisPaaslag = 2 where Pi_ID = 1;
            update Priskategori set Pi_KostprisPaaslag = 1.5 where Pi_ID = 2;
            insert into Symbol (Sym_Id, Sym_Navn) values (881, 'Vask 40');
            insert into Marked (Ma_ID, Ma_Navn) values (881, 'Tyskland');
            update Innstillinger set In_VeilPris_Pi_Id = 1, In_EanStamme = '7070000', In_AutoP_ID_Lengde = 4, In_Va_Id_Mask = '';)"));
        Module()->Innstillinger->Close();
        Module()->Innstillinger->Open();
    }
    static bool IsNyProdukt(QWidget* w) { return qobject_cast<TNyProduktVareForm*>(w) != nullptr; }
    static void Tick(QListWidget* list, const QString& text)
    {
        const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << text.toStdString();
        items.first()->setCheckState(Qt::Checked);
    }
    static void Pick(QComboBox* combo, const QString& text)
    {
        ASSERT_TRUE(combo) << text.toStdString();
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
    }
    static int Column(QTableWidget* grid, const QString& caption, int from = 0)
    {
        for (int c = from; c < grid->columnCount(); ++c)
            if (grid->horizontalHeaderItem(c) && grid->horizontalHeaderItem(c)->text() == caption)
                return c;
        return -1;
    }
    // The product page of JAKKE of group 880, bought for 100 from supplier 1.
    static void FillProduct(QWidget* w, bool withSymbol = true)
    {
        Type(Child<QLineEdit>(w, "edP_Id"), QStringLiteral("JAKKE"));
        Type(Child<QLineEdit>(w, "edP_navn"), QStringLiteral("Jakke"));
        Choose(Child<QComboBox>(w, "lcVg_Id"), 880);
        Choose(Child<QComboBox>(w, "lcP_Le_Id"), 1);
        Choose(Child<QComboBox>(w, "lcSortiment"), 1);
        Choose(Child<QComboBox>(w, "lcP_Pg_Id"), 1);
        Choose(Child<QComboBox>(w, "cbSesong"), 1);
        Choose(Child<QComboBox>(w, "cbStil"), 1);
        for (const auto& [name, text] : {std::pair{"edP_AntPrEnhet", "1"}, {"edP_MengdePrKartong", "10"}, {"edP_MinLager", "2"},
                                         {"edP_FullBehIButikk", "6"}, {"edP_Toll", "0"}, {"edP_PrisInn", "100"}})
            Type(Child<QLineEdit>(w, name), QString::fromLatin1(text));
        Tick(Child<QListWidget>(w, "ccmbSertifisering"), QStringLiteral("Svanemerket"));
        if (withSymbol)
            Tick(Child<QListWidget>(w, "lstSymboler"), QStringLiteral("Vask 40"));
        Child<QTableWidget>(w, "grTolltariff")->setItem(0, 0, new QTableWidgetItem(QStringLiteral("62019300")));
    }
    // Rows 0 to 3: Rød S, Rød M, Blå S, Blå M with their weights.
    static void FillVariants(QWidget* w)
    {
        Child<QTabWidget>(w, "pcMain")->setCurrentWidget(Child<QWidget>(w, "tsVare"));
        auto* grid = Child<QTableWidget>(w, "grVare");
        const int gross = Column(grid, QStringLiteral("Vekt"), Column(grid, QStringLiteral("Full hylle")));
        const int net = Column(grid, QStringLiteral("Vekt"));
        Child<QCheckBox>(w, "cbOverstyrStorrelse")->setChecked(true);
        int row = 0;
        for (const QString& colour : {QStringLiteral("Rød"), QStringLiteral("Blå")})
            for (const QString& size : {QStringLiteral("S"), QStringLiteral("M")}) {
                Pick(w->findChild<QComboBox*>(QStringLiteral("cbFarge%1").arg(row)), colour);
                grid->item(row, gross)->setText(QStringLiteral("900"));
                grid->item(row, net)->setText(QStringLiteral("800"));
                Pick(w->findChild<QComboBox*>(QStringLiteral("cbStorrelse%1").arg(row)), size);
                ++row;
            }
    }
};

TEST_F(NyProduktWindowTest, AColourAndSizeProductMadeInTheWindowIsShownAndFoundInTheArticleSearch)
{
    auto* form = qobject_cast<TVareForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"), QStringLiteral("100001")));
    ASSERT_TRUE(form);
    WhenModalMatching([](QWidget* w) { return QString::fromLatin1(w->metaObject()->className()) == "TfrmNyVareEllerProdukt"; },
                      [](QWidget* w) { Child<QPushButton>(w, "btnNewProductNewMethod")->click(); });
    WhenModalMatching(IsNyProdukt, [this](QWidget* w) {
        EXPECT_EQ(QString::fromLatin1(w->metaObject()->className()), "TNyProduktVareForm"); // no integrated catalogue
        EXPECT_EQ(Child<QLineEdit>(w, "edP_Id")->text(), "0001");                         // a held free number
        FillProduct(w);
        EXPECT_EQ(qobject_cast<TNyProduktVareForm*>(w)->model->Product("P_Agr_Id").toInt(), 800)
            << (*Boxes)->Texts().join(" | ").toStdString();
        FillVariants(w);
        auto* grid = Child<QTableWidget>(w, "grVare");
        const int number = Column(grid, QStringLiteral("Varenummer"));
        EXPECT_EQ(grid->item(0, number)->text(), "JAKKESR");
        EXPECT_EQ(grid->item(0, Column(grid, QStringLiteral("Navn")))->text(), QStringLiteral("Jakke Herre S rød"));
        EXPECT_EQ(grid->item(3, Column(grid, QStringLiteral("Engros")))->text(), "150,00");
        // The dimensions page: the carton's measures give its volume; kilograms become grams.
        auto* pages = Child<QTabWidget>(w, "pcMain");
        pages->setCurrentWidget(Child<QWidget>(w, "tsVaredimensjoner"));
        for (const auto& [name, text] : {std::pair{"edVd_h_kartong", "10"}, {"edVd_b_kartong", "20"}, {"edVd_l_kartong", "30"}})
            Child<QLineEdit>(w, name)->setText(QString::fromLatin1(text));
        EXPECT_EQ(Child<QLabel>(w, "lblKartongDm3")->text(), "6,00");
        EXPECT_EQ(Child<QLabel>(w, "lblKartongM3")->text(), "0,0060");
        auto* kg = Child<QLineEdit>(w, "edBruttoVektKg");
        kg->setText(QStringLiteral("1,5"));
        emit kg->textEdited(kg->text());
        EXPECT_EQ(Child<QLineEdit>(w, "edVd_bruttovekt")->text(), "1500");
        // The markets page: Tyskland is kept out.
        pages->setCurrentWidget(Child<QWidget>(w, "tsVaremarked"));
        auto* available = Child<QListWidget>(w, "qryIkkeValgteMarked");
        available->setCurrentItem(available->findItems(QStringLiteral("Tyskland"), Qt::MatchExactly).value(0));
        Child<QPushButton>(w, "btnVelgMarked")->click();
        EXPECT_EQ(Child<QListWidget>(w, "qryValgteMarked")->count(), 1);
        Child<QPushButton>(w, "btnSaveData")->click();
        // A window a failed save kept open is closed, so that the test goes on to say what failed.
        if (qobject_cast<TNyProduktVareForm*>(w)->ModalResult() != TModalResult::mrOk)
            qobject_cast<TNyProduktVareForm*>(w)->SetModalResult(TModalResult::mrCancel);
    });
    ostrel::ui::RunGuarded([form] { form->NewMainRecord(); });
    Settle();
    ASSERT_TRUE((*Boxes)->Texts().contains("Produktet er opprettet")) << (*Boxes)->Texts().join(" | ").toStdString();
    EXPECT_EQ(form->Vare->FieldByName("Va_ID")->AsString(), "JAKKESR"); // the first variant row
    EXPECT_EQ(Value("select string_agg(v.Va_ID || ':' || p.Ps_Pi_ID || '=' || p.Ps_Prisen, ' ' order by v.Va_ID, p.Ps_Pi_ID) "
                    "from Vare v join Pris p on p.Ps_Va_ID = v.Va_ID where v.Va_P_ID = 'JAKKE'")
                  .toString()
                  .toStdString(),
              "JAKKEMB:2=150 JAKKEMB:3=0 JAKKEMR:2=150 JAKKEMR:3=0 JAKKESB:2=150 JAKKESB:3=0 JAKKESR:2=150 JAKKESR:3=0");
    EXPECT_EQ(Value("select count(*) from Beholdning where Bh_Va_Id like 'JAKKE%'").toInt(), 0);
    // The rows' own weights, the carton of the dimensions page; the market kept out of.
    EXPECT_EQ(Value("select string_agg(Vd_Va_ID || ':' || Vd_bruttovekt || '/' || Vd_h_kartong || 'x' || Vd_b_kartong || 'x' "
                    "|| Vd_l_kartong, ' ' order by Vd_Va_ID) from VareDimensjoner where Vd_Va_ID like 'JAKKES%'")
                  .toString()
                  .toStdString(),
              "JAKKESB:900/10x20x30 JAKKESR:900/10x20x30");
    EXPECT_EQ(Value("select count(*) from VareMarked where Vm_Ma_Id = 881 and Vm_Va_ID like 'JAKKE%'").toInt(), 4);
    EXPECT_EQ(Value("select count(*) from Produkt where P_Id = '0001'").toInt(), 0);

    // The article search finds the four variants by their name, each with a valid EAN-13.
    std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>());
    QStringList found = SearchKeys(*panel, QStringLiteral("Jakke Herre"), panel->VareNavnRB, QStringLiteral("va_id"));
    found.sort();
    EXPECT_EQ(found, (QStringList{"JAKKEMB", "JAKKEMR", "JAKKESB", "JAKKESR"}));
    const QStringList codes = Value("select string_agg(Vr_ID, ' ' order by Vr_ID) from Varealias "
                                    "where Vr_Navn = 'EAN13' and Vr_Va_ID like 'JAKKE%'")
                                  .toString()
                                  .split(' ');
    ASSERT_EQ(codes.size(), 4);
    for (const QString& code : codes)
        EXPECT_TRUE(IsValidEan13(code)) << code.toStdString();
}

TEST_F(NyProduktWindowTest, TheChecksStopTheSaveWithEveryFaultAndAPageNeedsTheAttributeGroup)
{
    std::unique_ptr<TNyProduktVareForm> w(CreateForm<TNyProduktVareForm>());
    WhenModal([&](QWidget*) {
        // Without an attribute group the variants page refuses.
        w->pcMain->setCurrentWidget(w->tsVare);
        EXPECT_EQ(w->pcMain->currentWidget(), w->tsProduct);
        FillProduct(w.get(), false);
        FillVariants(w.get());
        auto* grid = w->grVare;
        // Rød M without gross weight (a net measure would rewrite its size and leave it incomplete).
        grid->item(1, Column(grid, QStringLiteral("Vekt"), Column(grid, QStringLiteral("Full hylle"))))->setText(QString());
        w->btnSaveData->click();
        (*Boxes)->Answers.append(TModalResult::mrNo);
        w->btnAvbryt->click();
        EXPECT_TRUE(w->isVisible());
        (*Boxes)->Answers.append(TModalResult::mrYes);
        w->btnAvbryt->click();
    });
    EXPECT_FALSE(w->Execute());
    const QString shown = (*Boxes)->Texts().join(" | ");
    EXPECT_TRUE(shown.contains(QStringLiteral("Du må velge attributtgruppe før du kan gå videre"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Du må oppgi bruttovekt for varenr. JAKKEMR\nDu må velge minst et symbol")))
        << shown.toStdString();
    EXPECT_EQ(Value("select count(*) from Produkt where P_Id = 'JAKKE'").toInt(), 0);
    // The held number was let go.
    EXPECT_EQ(Value("select count(*) from ProduktnummerReservasjon").toInt(), 0);
}

// With the integrated customs tariff on, the article window opens the second version: the
// tariff page holds the catalogue frame and the prices have their own page.
TEST_F(NyProduktWindowTest, TheIntegratedCustomsTariffOpensTheSecondVersion)
{
    Sql(QStringLiteral("update SpesialInnstillinger set Sin_IntegratedCustomsTariff = 1"));
    auto* form = qobject_cast<TVareForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"), QStringLiteral("100001")));
    ASSERT_TRUE(form);
    WhenModalMatching([](QWidget* w) { return QString::fromLatin1(w->metaObject()->className()) == "TfrmNyVareEllerProdukt"; },
                      [](QWidget* w) { Child<QPushButton>(w, "btnNewProductNewMethod")->click(); });
    QString shownClass;
    QStringList pages;
    bool catalogue = false;
    WhenModalMatching(IsNyProdukt, [&](QWidget* w) {
        shownClass = QString::fromLatin1(w->metaObject()->className());
        auto* tabs = Child<QTabWidget>(w, "pcMain");
        for (int i = 0; i < tabs->count(); ++i)
            pages << tabs->tabText(i);
        catalogue = w->findChild<QWidget*>(QStringLiteral("fraTolltariffNummer1")) != nullptr;
        EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("tsPrices"))->findChild<QLineEdit*>(QStringLiteral("edP_Toll")));
        (*Boxes)->Answers.append(TModalResult::mrYes);
        Child<QPushButton>(w, "btnAvbryt")->click();
    });
    ostrel::ui::RunGuarded([form] { form->NewMainRecord(); });
    Settle();
    EXPECT_EQ(shownClass, "TNyProduktVareForm2");
    EXPECT_EQ(pages, (QStringList{QStringLiteral("Produkt detaljer (F2)"), QStringLiteral("Tolltariff"), QStringLiteral("Priser"),
                                  QStringLiteral("Varianter (F3)"), QStringLiteral("Symboler (F4)"), QStringLiteral("Dimensjoner"),
                                  QStringLiteral("Marked")}));
    EXPECT_TRUE(catalogue);
    EXPECT_EQ(Value("select count(*) from ProduktnummerReservasjon").toInt(), 0); // cancelled: the number is free again
}

// The window closed with Esc or with its close button, not through "Avbryt", lets its drawn
// number go as well.
TEST_F(NyProduktWindowTest, ClosingWithEscOrTheCloseButtonLetsTheDrawnNumberGo)
{
    for (const bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "the close button");
        std::unique_ptr<TNyProduktVareForm> w(CreateForm<TNyProduktVareForm>());
        int held = -1;
        WhenModal([&](QWidget* shown) {
            held = Value("select count(*) from ProduktnummerReservasjon").toInt();
            if (esc)
                QTest::keyClick(shown, Qt::Key_Escape);
            else
                shown->close();
        });
        EXPECT_FALSE(w->Execute());
        EXPECT_EQ(held, 1);
        EXPECT_EQ(Value("select count(*) from ProduktnummerReservasjon").toInt(), 0);
    }
}

// Both versions of the window fit the screen the windows are drawn for on each of their pages,
// "Lagre" and "Avbryt" in sight below them.
TEST_F(NyProduktWindowTest, TheWindowFitsTheScreenOnEveryPage)
{
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "TNyProduktVareForm2" : "TNyProduktVareForm");
        std::unique_ptr<TNyProduktVareForm> w(second ? CreateForm<TNyProduktVareForm2>() : CreateForm<TNyProduktVareForm>());
        w->show();
        Settle();
        Choose(Child<QComboBox>(w.get(), "lcVg_Id"), 880); // the group's attributes open the variants page
        auto* pages = Child<QTabWidget>(w.get(), "pcMain");
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            Settle();
            EXPECT_TRUE(ostrel::test::FitsTheScreen(w.get())) << pages->tabText(page).toStdString();
        }
        for (const char* button : {"btnSaveData", "btnAvbryt"})
            EXPECT_TRUE(Child<QPushButton>(w.get(), button)->isVisible()) << button;
        (*Boxes)->Answers.append(TModalResult::mrYes);
        Child<QPushButton>(w.get(), "btnAvbryt")->click();
        w->close();
    }
}

} // namespace
