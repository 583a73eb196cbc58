// The purchase-order window's tools of other areas offscreen as a plain user on the demo shop:
// the labels of the lines in the quantity chosen (the receipt's lines for the active receipt),
// the price-label order of the order shown, the statistics window that follows the current
// line and is dropped on close, and the shelf window opened for the current line's article.
#include "ostrel/articles/tfrmbestillingstatistikk.h"
#include "ostrel/articles/tfravarestatistikk.h"
#include "ostrel/documents/registerwindows.h"
#include "ostrel/purchasing/bestillingmodel.h"
#include "ostrel/purchasing/bestillingverktoy.h"
#include "ostrel/purchasing/registerwindows.h"
#include "ostrel/purchasing/tbestillingform.h"

#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/windowregistry.h"
#include "../../support/plainuserwindowtest.h"

#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <ostream>

// Texts in failures as text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace ostrel::purchasing;

namespace {

// The label window of the reports, as the purchase order hands it a grid.
struct TFakeLabels : QWidget, IArticleLabelsFromGrid {
    using QWidget::QWidget;
    // Records what the purchase order passed, as view name, article field, quantity field and
    // supplier joined by bars. A null view gives an empty first part, and an empty quantity shows
    // as two bars side by side.
    void PrintFromGrid(QObject* view, const QString& article, const QString& quantity, const QString& supplier) override
    {
        Calls << QStringList{view ? view->objectName() : QString(), article, quantity, supplier}.join(QLatin1Char('|'));
    }
    // Static, because the part registry makes the instance and the test holds no pointer to it.
    // SetUp must clear the list, or calls from an earlier test would remain.
    static inline QStringList Calls;
};

// The shelf window of the store area.
struct TFakeShelves : QWidget, IArticleInDepartment {
    using QWidget::QWidget;
    // Notes the article and the number as article@number, so one string comparison covers both
    // arguments.
    void ShowMe(const QString& vaId, int ikKuId) override { Calls << QStringLiteral("%1@%2").arg(vaId).arg(ikKuId); }
    static inline QStringList Calls;
};

// Opens real purchase-order windows on two prepared orders. The windows of other areas are
// replaced through the part registry where a test only needs to see what they were called with.
class BestillingVerktoyTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        // Must come before Locate, which finds the purchase-order window by its class name.
        ostrel::purchasing::registerWindows();
        TFakeLabels::Calls.clear();
        TFakeShelves::Calls.clear();
        // Order 880001 has two lines whose ordered quantities 4 and 3 differ from the delivered 0
        // and 1, so a mix-up of the two shows. Order 880002 has no lines and serves the empty
        // cases.
        Sql(QStringLiteral(R"(
            insert into Bestilling (Be_ID, Be_Le_ID, Be_Status, Be_Eier_Ik_Ku_ID, Be_Ik_Ku_ID, Be_Vu_ID, be_vu_kurs)
              values (880001, 4014, 0, 1000, 1000, 'NOK', 1), (880002, 4014, 0, 1000, 1000, 'NOK', 1);
            insert into Bestillingslinje (BL_ID, BL_Be_ID, BL_Va_ID, BL_Bestilt, Bl_Antall, BL_Levert, BL_Pris, BL_Status) values
              (880101, 880001, '100001', 4, 4, 0, 100, 0), (880102, 880001, '100010', 3, 3, 1, 50, 2);)"));
    }
    static TBestillingForm* Locate(int beId)
    {
        return qobject_cast<TBestillingForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TBestillingForm"), beId));
    }
};

TEST_F(BestillingVerktoyTest, TheLabelsOfTheLinesTakeTheQuantityChosen)
{
    TPartRegistry::Register(QStringLiteral("TfrmVareEtikett"), [](QWidget* owner) -> QWidget* { return new TFakeLabels(owner); });
    TBestillingForm* empty = Locate(880002);
    ASSERT_TRUE(empty);
    QAction* etiketter = Child<QAction>(empty, "miUtskriftEtiketter");
    ASSERT_TRUE(etiketter->isVisible());
    EXPECT_EQ(empty->mnuBestilling->actions().last(), etiketter) << "the last command of the menu";
    etiketter->trigger();
    // Without lines the command stops at this message. That no labels were asked for shows later,
    // where Calls holds just the four entries of the table.
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Du kan ikke skrive ut, fordi det er ingen varelinjer registrert")});

    TBestillingForm* form = Locate(880001);
    ASSERT_TRUE(form);
    // Each row pairs a choice in the dialog with the call it must cause. Ordered and delivered
    // differ only in the quantity field, the active receipt also switches to the receipt's own
    // grid, and manual entry passes no quantity field. The supplier part is empty in all four.
    const struct {
        const char* radio; // nullptr: the default
        const char* call;
    } cases[] = {{nullptr, "dbgBestillingslinjeDBTableView1|BL_Va_ID|BL_Bestilt|"},
                 {"rbLevert", "dbgBestillingslinjeDBTableView1|BL_Va_ID|BL_Levert|"},
                 {"rbMottak", "viewMottakslinje|Bl_Va_ID|Bld_MottattAntall|"},
                 {"rbManuelt", "dbgBestillingslinjeDBTableView1|BL_Va_ID||"}};
    QStringList captions;
    for (const auto& c : cases) {
        // The handler is set up before the command is triggered, because the trigger does not
        // return until the modal dialog is closed.
        WhenModalOf<TfrmEtikettAntallDlg>([&c, &captions](TfrmEtikettAntallDlg* dlg) {
            // Checked in each round, so a choice made in the round before must not carry over as
            // the new default.
            EXPECT_TRUE(dlg->rbBestilt->isChecked());
            // The list is started afresh in each round, so after the loop it holds the captions of
            // the last dialog only.
            captions = QStringList{dlg->findChild<QGroupBox*>(QStringLiteral("rgAntall"))->title()};
            for (QRadioButton* rb : {dlg->rbBestilt, dlg->rbLevert, dlg->rbMottak, dlg->rbManuelt})
                captions << rb->text();
            captions << dlg->btnCancel->text();
            if (c.radio)
                dlg->findChild<QRadioButton*>(QString::fromLatin1(c.radio))->setChecked(true);
            dlg->btnOK->click();
        });
        Child<QAction>(form, "miUtskriftEtiketter")->trigger();
    }
    // A cancelled dialog must add no call, which the exact comparison of the list below would
    // reveal.
    WhenModalOf<TfrmEtikettAntallDlg>([](TfrmEtikettAntallDlg* dlg) { dlg->btnCancel->click(); });
    Child<QAction>(form, "miUtskriftEtiketter")->trigger();
    QStringList expected;
    for (const auto& c : cases)
        expected << QString::fromLatin1(c.call);
    EXPECT_EQ(TFakeLabels::Calls, expected);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Oppgi hvilket antall du ønsker å skrive ut"), QStringLiteral("Bestilt antall"),
                                     QStringLiteral("Levert antall"), QStringLiteral("Levert antall på aktivt varemottak"),
                                     QStringLiteral("Oppgi manuelt før utskrift"), QStringLiteral("Avbryt")}));
}

// Takes the real price-label dialog through to the database and checks both the message and the
// rows written.
TEST_F(BestillingVerktoyTest, PriceLabelsAreOrderedForTheOrderShown)
{
    ostrel::documents::registerWindows();
    TBestillingForm* form = Locate(880001);
    ASSERT_TRUE(form);
    QAction* prislapper = Child<QAction>(form, "miBestillePrislapper");
    ASSERT_TRUE(prislapper->isVisible());
    EXPECT_EQ(form->mnuBestilling->actions().first(), prislapper) << "the first command of the menu";
    // The dialog is recognised by its class name at run time, since its header is not included
    // here. Its buttons are found by object name for the same reason.
    WhenModalMatching([](QWidget* w) { return QString::fromLatin1(w->metaObject()->className()) == QLatin1String("TPrislappFraBestillingDlg"); },
                      [](QWidget* dlg) {
                          dlg->findChild<QRadioButton*>(QStringLiteral("rbBestilt"))->setChecked(true);
                          dlg->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
                      });
    prislapper->trigger();
    // The total is the sum of the ordered quantities, 4 + 3 = 7.
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Du har bestilt 7 prislapper")});
    // The labels carry the order number in Pp_Or_Fakturanummer, with one row per article.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Pp_Va_Id || ':' || Pp_Antall, ' ' order by Pp_Va_Id) from Prislapp "
                                   "where Pp_Or_Fakturanummer = 880001"))
                  .toString(),
              QStringLiteral("100001:4 100010:3"));
}

// Covers the life of the statistics window: made on the first click, reused on the second,
// forgotten when closed and made anew on the next click.
TEST_F(BestillingVerktoyTest, TheStatisticsWindowFollowsTheCurrentLineUntilItIsClosed)
{
    TPartRegistry::Register<TfrmBestillingStatistikk>();
    TBestillingForm* form = Locate(880001);
    ASSERT_TRUE(form);
    QToolButton* vis = Child<QToolButton>(form, "dxBtnVisStatistikk");
    ASSERT_TRUE(vis->isVisibleTo(form));
    EXPECT_EQ(vis->text(), QStringLiteral("Vis statistikk"));
    TDataSet* lines = form->model->Bestillingslinje;
    // Puts the dataset on a known line before the click, as the window takes its article from the
    // current line.
    ASSERT_TRUE(lines->Locate(QStringLiteral("BL_ID"), 880101));
    vis->click();
    auto* window = qobject_cast<TfrmBestillingStatistikk*>(form->Verktoy->Statistikk());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isWindow()) << "a window of its own";
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->findChild<QGroupBox*>(QStringLiteral("gbVareStatistikk"))->isVisible()) << "without its top panel";
    EXPECT_EQ(window->fraVareStatistikk->CurrentVa_ID(), QStringLiteral("100001"));
    // Only the dataset moves here. The open window has to pick up the new article without another
    // click.
    ASSERT_TRUE(lines->Locate(QStringLiteral("BL_ID"), 880102));
    EXPECT_EQ(window->fraVareStatistikk->CurrentVa_ID(), QStringLiteral("100010")) << "follows the line";
    vis->click();
    // Comparing pointers shows that the second click reused the window and did not make another.
    EXPECT_EQ(form->Verktoy->Statistikk(), window) << "once per purchase-order window";

    window->close();
    // Closing may leave the deletion to the event loop, so pending events are run before the
    // pointer is checked.
    Settle();
    EXPECT_EQ(form->Verktoy->Statistikk(), nullptr);
    // Moving the line after the close would reach a destroyed window if the link to it were still
    // held.
    ASSERT_TRUE(lines->Locate(QStringLiteral("BL_ID"), 880101)) << "no window to follow any more";
    vis->click();
    ASSERT_TRUE(form->Verktoy->Statistikk());
    EXPECT_NE(form->Verktoy->Statistikk(), nullptr);
    form->Verktoy->Statistikk()->close();
}

// The button must pass on the article of the line that is current when it is clicked.
TEST_F(BestillingVerktoyTest, ChangingTheLocationOpensTheShelvesOfTheCurrentLinesArticle)
{
    TPartRegistry::Register(QStringLiteral("TVelgReolForm"), [](QWidget* owner) -> QWidget* { return new TFakeShelves(owner); });
    TBestillingForm* form = Locate(880001);
    ASSERT_TRUE(form);
    QPushButton* endre = Child<QPushButton>(form, "btnEndreLokasjon");
    ASSERT_TRUE(endre->isVisibleTo(form));
    EXPECT_EQ(endre->text(), QStringLiteral("Endre lokasjon"));
    // The second line is chosen on purpose: its article 100010 differs from that of the first, so
    // passing the first line's article would fail.
    ASSERT_TRUE(form->model->Bestillingslinje->Locate(QStringLiteral("BL_ID"), 880102));
    endre->click();
    // The part after @ is the number given to ShowMe. It is 255 here, not the 1000 the order was
    // inserted with.
    EXPECT_EQ(TFakeShelves::Calls, QStringList{QStringLiteral("100010@255")});
    TBestillingForm* empty = Locate(880002);
    ASSERT_TRUE(empty);
    Child<QPushButton>(empty, "btnEndreLokasjon")->click();
    // The earlier call is still in the list, so a count of 1 means the click on the empty order
    // added nothing.
    EXPECT_EQ(TFakeShelves::Calls.size(), 1) << "an order without lines has no article";
}

} // namespace
