// The article window's lower pages on the record-page host: the stock page following the shown
// article and the upper page, the actions on the shown page's list, the customers' rule page.
#include "articlesfixture.h"

#include "ostrel/articles/tfravarebeholdningframe.h"
#include "ostrel/articles/tfrmlagerjustering.h"
#include "ostrel/articles/tfrmlagerjusteringutvalgdlg.h"
#include "ostrel/articles/tvareform.h"
#include "core/ui/recordpagehost.h"
#include "ostrel/customers/registerwindows.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/gridview.h"
#include "core/ui/lagerframe.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>

namespace {

// The "Regler" page shows the customers area's rule frame: registered as the program does.
class VareFormPagesTest : public ArticlesTest {
protected:
    // SetUp runs before each test, so the registration is repeated for every window opened here.
    // The base fixture is set up first, and the rule frame is added on top of it.
    void SetUp() override
    {
        ArticlesTest::SetUp();
        ostrel::customers::registerWindows();
    }
};

// The width the user gives the purchase orders beside the stock is kept as the window closes,
// and the next window's change is kept again.
TEST_F(VareFormPagesTest, TheStockPageKeepsTheWidthOfItsPurchaseOrders)
{
    // The settings are opened anew on each call, so the value seen is the one written by the
    // window just closed. A missing key gives 0, which matches none of the widths tried.
    const auto stored = [] {
        return ostrel::ui::UserSettings()->value(QStringLiteral("Windows/TfraVarebeholdningFrame/tlBestillingWidth")).toInt();
    };
    // The second 150 asks for the width that is already stored, so closing without a real change
    // must leave it as it was. The 180 then has to replace it.
    for (const int width : {150, 150, 180}) {
        SCOPED_TRACE(width);
        TVareForm* form = LocateArticle(QStringLiteral("100001"));
        ASSERT_TRUE(form);
        Settle();
        auto* splitter = Child<QSplitter>(form, "splBeholdning");
        // The new sizes keep the old total, because QSplitter shares out the difference when the
        // sum does not fit its width. With sizes of 600 and 200 and a width of 150, the call gives
        // 650 and 150.
        const QList<int> sizes = splitter->sizes();
        splitter->setSizes({sizes[0] + sizes[1] - width, width});
        // Checked before the window closes, so that a pane held back by a minimum size shows up
        // here and not as a wrongly stored width.
        ASSERT_EQ(Child<QWidget>(form, "pnlBestilling")->width(), width);
        CloseWindows();
        EXPECT_EQ(stored(), width);
    }
}

// The figures come from one stock row made here. The same frame is then watched while the upper
// page changes: its query closes on the product side and opens again on the variant side, still on
// the same article.
TEST_F(VareFormPagesTest, TheStockPageFollowsTheArticleAndTheUpperPage)
{
    // An existing department is reused. Its sorting value of -2 is meant to bring it to the top of
    // the list, since the cells below are read from record 0.
    const int first = Value(QStringLiteral("select min(Ik_Ku_ID) from Internkunde")).toInt();
    Sql(QStringLiteral("update Internkunde set Ik_Butikknavn = 'Lager A', Ik_Sortering = -2 where Ik_Ku_ID = :K;"
                       "insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall, Bh_I_Ordre) values ('100001', :K, 8, 3)"
                       " on conflict (Bh_Va_Id, Bh_Ik_Ku_Id) do update set Bh_Antall = 8, Bh_I_Ordre = 3;"
                       "update Vare set Va_MinLager = 10 where Va_ID = '100001'"),
        {{QStringLiteral("K"), first}});
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    auto* bottom = Child<QTabWidget>(form, "BottomPageControl");
    EXPECT_EQ(bottom->tabText(0), QStringLiteral("Beholdning- og bestillinger"));
    auto* frame = Child<TfraVarebeholdningFrame>(form, "fraVarebeholdningFrame");
    TGridView* view = Child<TGridView>(frame, "viewBeholdning");
    ASSERT_TRUE(frame->qryBeholdning->Active());
    ASSERT_GE(view->RecordCount(), 1);
    // Columns are found by field name, so the checks do not depend on the order in which the grid
    // shows them.
    const auto cell = [view](const char* field) {
        return view->RecordValue(0, view->ColumnByFieldName(QString::fromLatin1(field)));
    };
    EXPECT_EQ(cell("Avdeling").toString(), QStringLiteral("Lager A"));
    EXPECT_EQ(cell("Beholdning").toDouble(), 8);
    // 8 in stock less 3 in order leaves 5 at hand. Both figures lie below the minimum of 10, so
    // the row counts as short whichever of them is compared.
    EXPECT_EQ(cell("DisponibelBeholdning").toDouble(), 5);
    EXPECT_EQ(cell("Short").toDouble(), 1) << "below the order point of 10";

    auto* top = Child<QTabWidget>(form, "cxpcVareTop");
    top->setCurrentWidget(Child<QWidget>(form, "tsProdukt"));
    EXPECT_FALSE(frame->qryBeholdning->Active()) << "the product side does not list the article's stock";
    top->setCurrentWidget(Child<QWidget>(form, "tsVariant"));
    EXPECT_TRUE(frame->qryBeholdning->Active());
    // The article must survive the query being closed and opened, or the list would come back for
    // the wrong article or for none.
    EXPECT_EQ(frame->VaId(), QStringLiteral("100001"));
}

// "&Ny", "&Slett", "&Første" and "&Siste" act on the component list while its page shows; the
// pages whose frames keep their rows with the article hide them, and the component frame freed
// on leaving takes them away.
TEST_F(VareFormPagesTest, TheDatasetActionsActOnTheListOfTheShownPage)
{
    Sql(QStringLiteral("insert into Vare (Va_ID, Va_Navn) values ('DAA', 'Sett'), ('DAB', 'Del B'), ('DAC', 'Del C');"
                       "insert into Delvare (Dv_Hoved_Va_ID, Dv_Delvare_Va_ID, Dv_Antall) values ('DAA', 'DAB', 1), ('DAA', 'DAC', 2)"));
    TVareForm* form = LocateArticle(QStringLiteral("DAA"));
    ASSERT_TRUE(form);
    auto* bottom = Child<QTabWidget>(form, "BottomPageControl");
    // The order matters, as the steps below pick the actions by index: 0 is new, 1 delete, 2 first
    // and 3 last.
    const QList<QAction*> actions{Child<QAction>(form, "actiNew"), Child<QAction>(form, "actiDelete"), Child<QAction>(form, "actiFirst"),
                                  Child<QAction>(form, "actiLast")};
    // Counting the visible actions catches a partial change as well: 0 means that all are hidden,
    // 4 that all are shown, and anything between fails.
    const auto shown = [&actions] {
        int n = 0;
        for (QAction* a : actions)
            n += a->isVisible() ? 1 : 0;
        return n;
    };
    const auto show = [bottom, this](const char* page) { bottom->setCurrentWidget(Child<QWidget>(bottom, page)); };
    // Counted in the table and not in the list, so a deletion or a new row must have reached the
    // database to be seen.
    const auto components = [this] { return Value(QStringLiteral("select count(*) from Delvare where Dv_Hoved_Va_ID = 'DAA'")).toInt(); };
    EXPECT_EQ(shown(), 0) << "the stock page gives no list";

    show("tsDelVare");
    EXPECT_EQ(shown(), 4);
    // The list belongs to the page's frame, so it is looked up after the page is shown. The
    // pointer must not be used once the page is left, because the frame is freed then.
    TDataSet* rows = form->BottomPages->Frame(QStringLiteral("tsDelVare"))->findChild<TDataSet*>(QStringLiteral("qryDelvare"));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->RecordCount(), 2);
    // Last comes before first, because a fresh list would already stand on record 1 and going to
    // the first record would prove nothing.
    actions[3]->trigger();
    EXPECT_EQ(rows->RecNo(), 2);
    actions[2]->trigger();
    EXPECT_EQ(rows->RecNo(), 1);
    // The refusal comes first, while both rows are there: No leaves 2, and Yes then leaves 1. In
    // the other order the refusal would be tried on a list already shortened.
    const struct {
        TModalResult answer;
        int left;
    } deletes[] = {{TModalResult::mrNo, 2}, {TModalResult::mrYes, 1}};
    for (const auto& c : deletes) {
        (*Boxes)->Answers = {c.answer};
        actions[1]->trigger();
        EXPECT_EQ(components(), c.left);
    }
    actions[0]->trigger();
    ASSERT_EQ(rows->State(), TDataSetState::dsInsert);
    // The test fills in the component and leaves the owning article alone. The count below selects
    // on 'DAA', so reaching 2 also shows that the new row was tied to the shown article.
    rows->FieldByName(QStringLiteral("Dv_Delvare_Va_ID"))->SetValue(QStringLiteral("DAB"));
    rows->Post();
    EXPECT_EQ(components(), 2);

    show("tsVareKampanje");
    EXPECT_EQ(shown(), 0) << "the component frame is freed with its list";
    // Coming back must bring the four actions back too, so the page has to connect them to its new
    // list.
    show("tsDelVare");
    EXPECT_EQ(shown(), 4);
    show("StatistikkTabSheet");
    EXPECT_EQ(shown(), 0);
}

// On "Relasjon" the actions act on the list the user entered last: the upper list when the
// page opens, the lower one once it takes the focus, the upper one again after it.
TEST_F(VareFormPagesTest, TheDatasetActionsFollowTheRelationListEntered)
{
    // RFA points to two articles and is pointed to by three. The unequal counts tell the lists
    // apart: the last record is 2 in the upper list and 3 in the lower one.
    Sql(QStringLiteral("insert into Vare (Va_ID, Va_Navn) values ('RFA', 'Lampe'), ('RFB', 'Skjerm'), ('RFC', 'Pære'), ('RFD', 'Fot');"
                       "insert into VareRelasjonType (Vrt_ID, Vrt_Navn) values (71, 'Tilbehør') on conflict (Vrt_ID) do nothing;"
                       "insert into Varerelasjon (Vrl_Fra_Va_ID, Vrl_Til_Va_ID, Vrl_Vrt_ID, Vrl_Faktor) values"
                       " ('RFA', 'RFB', 71, 1), ('RFA', 'RFC', 71, 1), ('RFB', 'RFA', 71, 1), ('RFC', 'RFA', 71, 1), ('RFD', 'RFA', 71, 1)"));
    TVareForm* form = LocateArticle(QStringLiteral("RFA"));
    ASSERT_TRUE(form);
    auto* bottom = Child<QTabWidget>(form, "BottomPageControl");
    bottom->setCurrentWidget(Child<QWidget>(bottom, "tsRelasjon"));
    QWidget* frame = form->BottomPages->Frame(QStringLiteral("tsRelasjon"));
    ASSERT_TRUE(frame);
    auto* upper = frame->findChild<TDataSet*>(QStringLiteral("qryVareRelasjonFra"));
    auto* lower = frame->findChild<TDataSet*>(QStringLiteral("qryVareRelasjonTil"));
    ASSERT_TRUE(upper && lower);
    // Without three rows below, the record numbers checked later could not show which list an
    // action moved.
    ASSERT_EQ(lower->RecordCount(), 3);
    QAction* last = Child<QAction>(form, "actiLast");
    QAction* first = Child<QAction>(form, "actiFirst");
    ASSERT_TRUE(last->isVisible());
    // The focus event is sent straight to the grid, so the test does not depend on the window
    // being active. sendEvent delivers it before returning and does not take ownership, which is
    // why the event can live on the stack.
    const auto enter = [frame](const char* view) {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(frame->findChild<QWidget*>(QString::fromLatin1(view)), &in);
    };
    // After every action both lists are checked, so an action that moved the two together would
    // fail. The upper and lower record numbers go from 2 and 1 to 2 and 3, and end at 1 and 3.
    last->trigger();
    EXPECT_EQ(upper->RecNo(), 2) << "the upper list when the page opens";
    EXPECT_EQ(lower->RecNo(), 1);
    enter("viewTil");
    last->trigger();
    EXPECT_EQ(lower->RecNo(), 3);
    EXPECT_EQ(upper->RecNo(), 2);
    enter("viewFra");
    first->trigger();
    EXPECT_EQ(upper->RecNo(), 1);
    EXPECT_EQ(lower->RecNo(), 3);
}

// "Regler" shows the department rules of the shown article for the chosen rule type, and the
// actions act on the rule list the frame names (the article list, or the group list when the
// user turns to it).
TEST_F(VareFormPagesTest, TheRulePageShowsTheArticlesRulesAndTakesTheActions)
{
    // RGA has two rules of type UT and one of type IN2, so the row count alone tells which type is
    // shown. RGB has no rules and serves as the article to change to.
    Sql(QStringLiteral("insert into Vare (Va_ID, Va_Navn, Va_Vg_ID) select 'RGA', 'Regelvare', min(Vg_ID) from Varegruppe;"
                       "insert into Vare (Va_ID, Va_Navn) values ('RGB', 'Uten regler');"
                       "insert into KundeVare (Kv_Kvt_ID, Kv_Va_ID, Kv_Ik_Ku_ID, Kv_Faktor) values"
                       " ('UT', 'RGA', 1000, 1), ('UT', 'RGA', 1001, 1), ('IN2', 'RGA', 1000, 2)"));
    TVareForm* form = LocateArticle(QStringLiteral("RGA"));
    ASSERT_TRUE(form);
    auto* bottom = Child<QTabWidget>(form, "BottomPageControl");
    QWidget* page = Child<QWidget>(bottom, "tsSesongvarer");
    EXPECT_EQ(bottom->tabText(bottom->indexOf(page)), QStringLiteral("Regler"));
    bottom->setCurrentWidget(page);
    QWidget* frame = form->BottomPages->Frame(QStringLiteral("tsSesongvarer"));
    ASSERT_TRUE(frame);
    auto* types = frame->findChild<TDataSet*>(QStringLiteral("qryKundeVareType"));
    auto* rules = frame->findChild<TDataSet*>(QStringLiteral("qryKundeVare"));
    ASSERT_TRUE(types && rules);
    const struct {
        const char* type;
        int rules;
    } cases[] = {{"UT", 2}, {"IN2", 1}};
    // Moving the cursor in the type list is all that is done here. The rule list has to follow by
    // itself, with 2 rows for UT and 1 for IN2.
    for (const auto& c : cases) {
        ASSERT_TRUE(types->Locate(QStringLiteral("Kvt_Id"), QString::fromLatin1(c.type)));
        EXPECT_EQ(rules->RecordCount(), c.rules) << c.type;
    }
    // Back to the type with two rules, since on IN2 with its single row the last record would also
    // be the first.
    ASSERT_TRUE(types->Locate(QStringLiteral("Kvt_Id"), QStringLiteral("UT")));
    QAction* last = Child<QAction>(form, "actiLast");
    ASSERT_TRUE(last->isVisible()) << "the rule list takes the record actions";
    last->trigger();
    EXPECT_EQ(rules->RecNo(), 2);

    auto* groups = frame->findChild<TDataSet*>(QStringLiteral("qryKundeVareGruppe"));
    auto* tabs = frame->findChild<QTabWidget*>(QStringLiteral("pcRegler"));
    ASSERT_TRUE(groups && tabs);
    // The actions must change lists when the inner tab changes, without the outer page being left.
    // A new row is the clearest sign, as it puts the group list itself into insert state.
    tabs->setCurrentWidget(frame->findChild<QWidget*>(QStringLiteral("tsVaregrupper")));
    Child<QAction>(form, "actiNew")->trigger();
    EXPECT_EQ(groups->State(), TDataSetState::dsInsert) << "the group list took the actions";
    // The started row is given up, so that no unfinished edit is open when the next article is
    // located.
    groups->Cancel();

    form = LocateArticle(QStringLiteral("RGB"));
    ASSERT_TRUE(form);
    // This is the list pointer taken while RGA was shown. The frame therefore has to stay alive
    // through the change of article and read its rules again.
    EXPECT_EQ(rules->RecordCount(), 0) << "another article's rules";
}

// A new component row given up, then the page left: the frame goes with its list and grid.
TEST_F(VareFormPagesTest, ANewComponentRowCancelledBeforeThePageIsLeftGoesWithTheFrame)
{
    // One component is enough here: the row count is 1 before the new row, after it is cancelled
    // and after the page is shown again.
    Sql(QStringLiteral("insert into Vare (Va_ID, Va_Navn) values ('DCA', 'Sett'), ('DCB', 'Del B');"
                       "insert into Delvare (Dv_Hoved_Va_ID, Dv_Delvare_Va_ID, Dv_Antall) values ('DCA', 'DCB', 1)"));
    TVareForm* form = LocateArticle(QStringLiteral("DCA"));
    ASSERT_TRUE(form);
    auto* bottom = Child<QTabWidget>(form, "BottomPageControl");
    const auto show = [bottom, this](const char* page) { bottom->setCurrentWidget(Child<QWidget>(bottom, page)); };
    show("tsDelVare");
    TDataSet* rows = form->BottomPages->Frame(QStringLiteral("tsDelVare"))->findChild<TDataSet*>(QStringLiteral("qryDelvare"));
    ASSERT_TRUE(rows);
    Child<QAction>(form, "actiNew")->trigger();
    // Makes sure that a new row was really begun, or the cancelling below would have nothing to
    // undo.
    ASSERT_EQ(rows->State(), TDataSetState::dsInsert);
    rows->Cancel();
    EXPECT_EQ(rows->RecordCount(), 1);
    // Leaving the page frees the frame and returning builds another, so the list is looked up
    // again and the earlier pointer is left unused.
    show("tsVareKampanje");
    show("tsDelVare");
    TDataSet* again = form->BottomPages->Frame(QStringLiteral("tsDelVare"))->findChild<TDataSet*>(QStringLiteral("qryDelvare"));
    ASSERT_TRUE(again);
    // The new frame reads its rows afresh. A count of 2 would mean that the cancelled row had been
    // stored after all.
    EXPECT_EQ(again->RecordCount(), 1);
}

// F12 in the stock list opens the adjustment on the focused department and the article; the
// confirmed adjustment changes the stock and the list shows it.
TEST_F(VareFormPagesTest, AdjustingTheStockFromTheStockPage)
{
    // The insert overwrites a stock row that is already there, so the test starts from 8 whatever
    // the database held for this pair.
    const int first = Value(QStringLiteral("select min(Ik_Ku_ID) from Internkunde")).toInt();
    Sql(QStringLiteral("update Internkunde set Ik_Sortering = -2 where Ik_Ku_ID = :K;"
                       "insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('100001', :K, 8)"
                       " on conflict (Bh_Va_Id, Bh_Ik_Ku_Id) do update set Bh_Antall = 8"),
        {{QStringLiteral("K"), first}});
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    auto* frame = Child<TfraVarebeholdningFrame>(form, "fraVarebeholdningFrame");
    TGridView* view = Child<TGridView>(frame, "viewBeholdning");
    // The adjustment starts from the focused row. If another department stood there, the checks
    // inside the dialog would fail for a reason that has nothing to do with the adjustment.
    ASSERT_EQ(frame->qryBeholdning->FieldByName(QStringLiteral("Bh_Ik_Ku_Id"))->AsInteger(), first);

    // The cases build on each other. The first takes the stock from 8 to 5. The second types a bar
    // code as the quantity, which is refused, so the 5 from the first case must remain.
    const struct {
        const char* typed;
        int expectedStock;
        const char* box;
    } cases[] = {
        {"5", 5, nullptr},
        {"7012345000001", 5, "Justert antall for varenr 100001 er for stort, du har scannet feil strekkode! 7012345000001, justeringen avbrytes!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrAbort};
        // The handler has to be in place before the shortcut fires, because the dialog is modal
        // and holds up the test until it is closed. It checks the proposed line, types the new
        // quantity and presses OK.
        WhenModal([&c, first](QWidget* modal) {
            EXPECT_EQ(modal->windowTitle(), QStringLiteral("Lagerjustering"));
            TGridView* lines = Child<TGridView>(modal, "viewLinjer");
            TDataSet* mem = lines->DataSet();
            EXPECT_EQ(mem->FieldByName(QStringLiteral("Ik_ku_ID"))->AsInteger(), first);
            EXPECT_EQ(mem->FieldByName(QStringLiteral("Va_ID"))->AsString(), QStringLiteral("100001"));
            EXPECT_GT(mem->FieldByName(QStringLiteral("FraAntall"))->AsFloat(), 0) << "the current stock is read";
            // The quantity is set as text, as a user or a scanner would enter it, so the long code
            // goes through the same conversion as the 5.
            mem->FieldByName(QStringLiteral("TilAntall"))->SetValue(QString::fromLatin1(c.typed));
            Child<QPushButton>(modal, "OKBtn")->click();
        });
        // The shortcut's signal is emitted directly, so neither a key press nor the keyboard focus
        // is needed.
        emit frame->findChild<QShortcut*>(QStringLiteral("scEndreBeholdning"))->activated();
        // The database is read first and the grid afterwards, which separates an adjustment that
        // was not stored from a list that was not refreshed.
        EXPECT_EQ(Value(QStringLiteral("select Bh_Antall from Beholdning where Bh_Va_Id = '100001' and Bh_Ik_Ku_Id = :K"),
                        {{QStringLiteral("K"), first}})
                      .toDouble(),
                  c.expectedStock);
        ASSERT_FALSE((*Boxes)->Texts().isEmpty());
        // The question comes first in both cases, so the refusal of the large quantity is met
        // after the user has agreed to the update.
        EXPECT_EQ((*Boxes)->Texts().first(), QStringLiteral("Vil du  oppdatere beholdningene i henhold til disse \r\njusteringene?"));
        if (c.box) {
            EXPECT_TRUE((*Boxes)->Texts().contains(QString::fromUtf8(c.box))) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(view->RecordValue(0, view->ColumnByFieldName(QStringLiteral("Beholdning"))).toDouble(), c.expectedStock)
            << "the list is read again";
    }
}

// The stock list's rows below their order point show light green and offer prices of offers with
// a status below 2 light yellow; minimum and maximum stock are written into the department's
// distribution rule; the list is grouped by at most one of region, store type and concept.
TEST_F(VareFormPagesTest, TheStockListColoursRulesAndGroups)
{
    // The department is kept as a bound parameter, so the setup, the lookups and the rule query
    // all speak of the same one.
    const QVariantHash k{{QStringLiteral("K"), Value(QStringLiteral("select min(Ik_Ku_ID) from Internkunde"))}};
    // The offer runs from yesterday to tomorrow and so is valid whenever the test runs. The order
    // line has 6 ordered and 1 delivered, and its order has two shipments with different arrival
    // dates. The old distribution rules are removed so that the edits below start from none.
    Sql(QStringLiteral(R"(
        update Internkunde set Ik_Sortering = -2, Ik_Reg_ID = 99001 where Ik_Ku_ID = :K;
        insert into Region (Reg_ID, Reg_Navn) values (99001, 'Region Vest');
        insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('100001', :K, 8)
          on conflict (Bh_Va_Id, Bh_Ik_Ku_Id) do update set Bh_Antall = 8;
        update Vare set Va_MinLager = 10 where Va_ID = '100001';
        delete from Distribusjonsregel where Dr_Va_Id = '100001';
        insert into Pristilbud (Pr_Id, Pr_FraDato, Pr_TilDato, Pr_Type, Pr_Pst_ID)
          values (99001, localtimestamp - interval '1 day', localtimestamp + interval '1 day', 1, 1);
        insert into Pristilbudlinje (Pl_Pr_Id, Pl_Va_Id, Pl_Pris) values (99001, '100001', 79.9);
        insert into PristilbudInternkunde (Pb_Pr_ID, Pb_Ik_Ku_ID) values (99001, :K);
        insert into Bestilling (Be_ID, Be_Status, Be_Ik_Ku_Id, Be_Eier_Ik_Ku_Id) values (99001, 1, :K, :K);
        insert into Sending (Se_ID, Se_ETA, Se_Be_ID) values (99001, '2027-01-10', 99001), (99002, '2027-01-11', 99001);
        insert into Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_Bestilt, Bl_Levert, Bl_Status, Bl_ForventetInnDato)
          values (99001, 99001, '100001', 6, 1, 1, '2027-01-12');)"),
        k);
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    auto* frame = Child<TfraVarebeholdningFrame>(form, "fraVarebeholdningFrame");
    TGridView* view = Child<TGridView>(frame, "viewBeholdning");
    ASSERT_TRUE(frame->qryBeholdning->Locate(QStringLiteral("Bh_Ik_Ku_Id"), k.value(QStringLiteral("K"))));
    // A record number is not a row number in the grid, as group rows can stand between, so it is
    // translated first. The colour comes back as text in the form #rrggbb.
    const auto background = [view](int record, const char* field) {
        return view->CellBackground(view->RowsIndex(view->RowOfRecord(record), QString::fromLatin1(field))).name();
    };
    // The dataset counts its records from 1 and the grid from 0.
    const int rec = frame->qryBeholdning->RecNo() - 1;
    EXPECT_EQ(background(rec, "Avdeling"), QStringLiteral("#c3f5af")) << "below the order point of 10";
    EXPECT_EQ(background(rec, "Tilbudspris"), QStringLiteral("#ffffcc")) << "an offer of status 1";
    EXPECT_DOUBLE_EQ(frame->qryBeholdning->FieldByName(QStringLiteral("Tilbudspris"))->AsFloat(), 79.9);
    // An invalid QColor stands for a cell without a colour of its own. A shortfall that cannot be
    // read as a number must give that too, and not count as short.
    const struct {
        QVariant shortfall;
        QColor expected;
        const char* why;
    } colours[] = {
        {QVariant(1.0), QColor(0xC3, 0xF5, 0xAF), "short"},
        {QVariant(0.0), QColor(), "not short"},
        {QVariant(QStringLiteral("x")), QColor(), "unreadable"},
    };
    for (const auto& c : colours)
        EXPECT_EQ(TfraVarebeholdningFrame::CellFarge(c.shortfall, {}, false), c.expected) << c.why;
    // Both calls have a shortfall of 0, so a green row cannot hide the result. The first has the
    // offer price with too high a status, the second a low status in another column.
    EXPECT_EQ(TfraVarebeholdningFrame::CellFarge(0.0, 2, true), QColor()) << "status 2 is not marked";
    EXPECT_EQ(TfraVarebeholdningFrame::CellFarge(0.0, 1, false), QColor()) << "only the offer price is marked";

    // The purchase-order lines beside the list, in their groups, with the shipments of the order.
    TGridView* orders = Child<TGridView>(frame, "viewBestilling");
    ASSERT_TRUE(frame->qryBestilling->Active());
    EXPECT_EQ(orders->GroupColumns().size(), 2);
    EXPECT_TRUE(orders->IsGroupRow(0));
    // 6 ordered less 1 delivered leaves 5 still to come.
    EXPECT_EQ(frame->qryBestilling->FieldByName(QStringLiteral("I bestilling"))->AsFloat(), 5);
    EXPECT_EQ(orders->OnGetCellBackground(0, orders->ColumnByFieldName(QStringLiteral("Forventet inn"))), QColor(0xFF, 0xFF, 0xD7))
        << "two ETAs";
    EXPECT_EQ(Child<TGridView>(frame, "viewSending")->VisibleRowCount(), 2);
    EXPECT_EQ(TfraVarebeholdningFrame::ForventetFarge(true), QColor());
    EXPECT_EQ(TfraVarebeholdningFrame::ForventetFarge(QVariant()), QColor()) << "unreadable";

    // Minimum and maximum typed into the list.
    const auto rule = [this, &k] {
        // The aggregates give one row even when there is no rule, and PostgreSQL's format writes a
        // null as nothing. A rule with a minimum of 4 and no maximum reads "1/4/", and no rule at
        // all reads "0//".
        return Value(QStringLiteral("select format('%s/%s/%s', count(*), min(Dr_MinLager), min(Dr_MaksLager)) "
                                    "from Distribusjonsregel where Dr_Va_Id = '100001' and Dr_Ik_Ku_Id = :K"),
                     k)
            .toString();
    };
    // The first edit creates the rule and the second changes it, with the count still 1. Clearing
    // both values removes the rule, so no empty one is left behind.
    const struct {
        QVariant minLager, maksLager;
        const char* expected;
    } edits[] = {{4, {}, "1/4/"}, {4, 12, "1/4/12"}, {{}, {}, "0//"}};
    for (const auto& e : edits) {
        TDataSet* q = frame->qryBeholdning;
        // The row is found again in every round, so the edit does not rely on where the last Post
        // left the cursor.
        ASSERT_TRUE(q->Locate(QStringLiteral("Bh_Ik_Ku_Id"), k.value(QStringLiteral("K"))));
        q->Edit();
        q->FieldByName(QStringLiteral("Dr_MinLager"))->SetValue(e.minLager);
        q->FieldByName(QStringLiteral("Dr_MaksLager"))->SetValue(e.maksLager);
        q->Post();
        EXPECT_EQ(rule(), QString::fromLatin1(e.expected));
    }
    EXPECT_THROW(frame->qryBeholdning->Append(), EAbort) << "no rows are added";

    // Grouping: region, then region again.
    QAction* region = frame->actiGrupperRegion;
    QAction* type = frame->actiGrupperButikktype;
    // Store type is chosen first so that region has something to replace: its mark must go, and
    // the number of group columns must stay at 1.
    type->trigger();
    ASSERT_EQ(view->GroupColumns().size(), 1);
    EXPECT_EQ(view->GroupColumns().first()->FieldName(), QStringLiteral("But_Navn"));
    region->trigger();
    EXPECT_FALSE(type->isChecked());
    ASSERT_EQ(view->GroupColumns().size(), 1);
    EXPECT_EQ(view->GroupColumns().first()->FieldName(), QStringLiteral("Reg_Navn"));
    EXPECT_TRUE(view->IsGroupRow(0));
    EXPECT_EQ(view->GroupRowText(0).contains(QStringLiteral("Region Vest")), true) << view->GroupRowText(0).toStdString();
    region->trigger();
    EXPECT_TRUE(view->GroupColumns().isEmpty()) << "the second click clears its mark";
    // The region column must not stay behind as an ordinary column once the grouping is gone.
    EXPECT_FALSE(view->ColumnByFieldName(QStringLiteral("Reg_Navn"))->Visible());

    // The showroom order of a department that has none.
    (*Boxes)->Shown.clear();
    // The action works from the current row, and the edits and the grouping above may have moved
    // it.
    ASSERT_TRUE(frame->qryBeholdning->Locate(QStringLiteral("Bh_Ik_Ku_Id"), k.value(QStringLiteral("K"))));
    frame->actiVisUtstillingsordre->trigger();
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Det er ikke opprettet noen ordre for utstillingsvarer for denne avdelingen")))
        << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
}

// "Legg til fra utvalg...": every chosen article in every checked department becomes a line,
// marked with the dialog's text, unless the pair is listed already; the dialog refuses an empty
// choice and asks about a missing mark.
TEST_F(VareFormPagesTest, AdjustmentLinesFromASelection)
{
    Sql(QStringLiteral("insert into Kunde (Ku_ID, Ku_Adresse1) values (99101, 'Lager Test');"
                       "insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer) values (99101, 9101)"));
    // The form is owned here and is destroyed on an early return as well. The line list belongs to
    // it and must not be used after it.
    std::unique_ptr<TfrmLagerjustering> form(CreateForm<TfrmLagerjustering>());
    TDataSet* lines = form->memLagerjusteringLinje;
    QList<int> departments;
    // The department list is captured by reference and filled while the dialog is open, since the
    // dialog may be gone when the click on the form returns.
    WhenModal([this, &departments](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmLagerjusteringUtvalgDlg*>(modal);
        ASSERT_TRUE(dialog);
        bool chosen = false;
        // A failed ASSERT returns from this handler alone and would leave the modal dialog open,
        // so that the test hangs. The guard cancels the dialog in that case and does nothing once
        // the choice is complete.
        const auto closeOnFailure = qScopeGuard([dialog, &chosen] {
            if (!chosen)
                dialog->SetModalResult(TModalResult::mrCancel);
        });
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Velg varer som skal lagerjusteres"));
        QListWidget* list = Child<QListWidget>(dialog, "clbLager");
        ASSERT_GE(list->count(), 3);
        auto* ok = Child<QPushButton>(dialog, "OKBtn");
        // The steps add up: each supplies what the previous OK complained of, so the next OK gets
        // one check further, from departments to articles to the description. The last box is a
        // question, and the answer No keeps the dialog open.
        const struct {
            std::function<void()> step;
            const char* box; // what the OK that follows shows; the dialog stays open
        } steps[] = {
            {[] {}, "Du må velge minst 1 avdeling"},
            {[list] {
                 for (int i = 0; i < 3; ++i)
                     list->item(i)->setCheckState(Qt::Checked);
             },
             "Du må velge minst 1 vare"},
            {[dialog] {
                 dialog->AddVarer({{QStringLiteral("100002"), QStringLiteral("To")},
                                   {QStringLiteral("100001"), QStringLiteral("En")},
                                   {QStringLiteral("100002"), QStringLiteral("To igjen")}});
             },
             "Vil du fortsette selv om du ikke har oppgitt noen beskrivelse for lagerjusteringen?"},
        };
        for (const auto& st : steps) {
            SCOPED_TRACE(st.box);
            (*Boxes)->Shown.clear();
            (*Boxes)->Answers = {TModalResult::mrNo};
            st.step();
            ok->click();
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ((*Boxes)->Texts(), QStringList{QString::fromUtf8(st.box)});
        }
        // 100002 is added twice but listed once, in the place it first had. That leaves 2
        // articles, which with 3 departments make 6 pairs.
        EXPECT_EQ(dialog->Varer(), (QStringList{QStringLiteral("100002"), QStringLiteral("100001")})) << "listed once";
        // The apostrophes are there on purpose: the text must reach the database unchanged, quotes
        // included.
        Type(Child<QLineEdit>(dialog, "teLjl_Beskrivelse"), QStringLiteral("Telling 'vår'"));
        departments = dialog->fraLager->SelectedDepartmentIds();
        // Set before the click, as this OK closes the dialog and the guard must not turn the
        // result into a cancel.
        chosen = true;
        ok->click();
    });
    // One of the pairs is there already.
    const int first = Value(QStringLiteral("select i.Ik_Ku_ID from Internkunde i join Kunde k on k.Ku_ID = i.Ik_Ku_ID "
                                           "order by i.Ik_Avdelingsnummer, i.Ik_Ku_ID limit 1"))
                          .toInt();
    // This line takes one of the 6 pairs in advance and has no description, which sets it apart
    // from the added lines. The query above picks the department, and a later check confirms that
    // it is the first of those chosen.
    lines->Append();
    lines->FieldByName(QStringLiteral("Ik_ku_ID"))->SetValue(first);
    lines->FieldByName(QStringLiteral("Va_ID"))->SetValue(QStringLiteral("100001"));
    lines->FieldByName(QStringLiteral("TilAntall"))->SetValue(4);
    lines->Post();
    lines->Append(); // the empty line being edited is dropped
    form->btnLeggTilFraUtvalg->click();
    // The size is checked before first and last are used, as both need a list that is not empty.
    ASSERT_EQ(departments.size(), 3);
    ASSERT_EQ(departments.first(), first);
    ASSERT_EQ(lines->RecordCount(), 6) << "five pairs added to the one there";
    EXPECT_EQ(form->btnLeggTilFraUtvalg->text(), QStringLiteral("Legg til fra utvalg..."));
    EXPECT_EQ(lines->RecNo(), 1);
    const QString mark = QStringLiteral("Telling 'vår'");
    int marked = 0;
    // The line entered by hand lacks the mark and is skipped, so the quantity of 0 is required of
    // the added lines and not of the one set to 4.
    for (lines->First(); !lines->Eof(); lines->Next()) {
        if (lines->FieldByName(QStringLiteral("Beskrivelse"))->AsString() != mark)
            continue;
        ++marked;
        EXPECT_EQ(lines->FieldByName(QStringLiteral("TilAntall"))->Value().toDouble(), 0.0);
        EXPECT_FALSE(lines->FieldByName(QStringLiteral("FraAntall"))->IsNull()) << "the current stock is read";
    }
    EXPECT_EQ(marked, 5);

    // Confirmed, the comment arrives as typed and the stock is set to 0.
    (*Boxes)->Answers = {TModalResult::mrYes};
    EXPECT_TRUE(form->Confirm());
    // The text is passed as a parameter, so its quotes need no escaping. The count is 5 and not 6
    // because the line entered by hand has no comment.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from LagerjusteringLinje where Ljl_Kommentar = :M"), {{QStringLiteral("M"), mark}})
                  .toInt(),
              5);
    EXPECT_EQ(Value(QStringLiteral("select Bh_Antall from Beholdning where Bh_Va_Id = '100002' and Bh_Ik_Ku_Id = :K"),
                    {{QStringLiteral("K"), departments.last()}})
                  .toDouble(),
              0.0);
}

} // namespace
