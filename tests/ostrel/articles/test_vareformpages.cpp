// The article window's lower pages: frames made on the first visit of their page and loaded on
// every visit, and the stock page following the shown article and the upper page.
#include "articlesfixture.h"

#include "ostrel/articles/tfravarebeholdningframe.h"
#include "ostrel/articles/tvareform.h"
#include "ostrel/articles/vareformpages.h"

#include "core/dataset.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

using ostrel::articles::TVarePage;
using ostrel::articles::TVarePageHost;

namespace {

class VareFormPagesTest : public ArticlesTest {};

TEST_F(VareFormPagesTest, FramesAreMadeOnTheFirstVisitOfTheirPage)
{
    QTabWidget pages;
    QHash<QString, int> made, loaded, left;
    QStringList loadedFor;
    auto row = [&](const char* page, bool atCreation) {
        const QString name = QString::fromLatin1(page);
        return TVarePage{.Page = name,
                         .Caption = name,
                         .FrameName = QStringLiteral("fra") + name,
                         .MadeAtCreation = atCreation,
                         .Create = [&made, name](QWidget* parent) { ++made[name]; return new QLabel(parent); },
                         .Execute = [&loaded, &loadedFor, name](QWidget*, const QString& vaId) { ++loaded[name]; loadedFor << vaId; },
                         .Leave = [&left, name](QWidget*) { ++left[name]; }};
    };
    TVarePageHost host(&pages, {row("tsA", true), row("tsB", false), row("tsC", false)});
    ASSERT_EQ(pages.count(), 3);
    EXPECT_EQ(made.value("tsA"), 1) << "made with the window";
    EXPECT_FALSE(host.Frame(QStringLiteral("tsB")));

    host.Load(QStringLiteral("100001"));
    EXPECT_EQ(loaded.value("tsA"), 1);
    pages.setCurrentIndex(1); // first visit of B
    EXPECT_EQ(made.value("tsB"), 1);
    EXPECT_EQ(host.Frame(QStringLiteral("tsB"))->objectName(), QStringLiteral("fratsB"));
    EXPECT_EQ(left.value("tsA"), 1) << "the page left closes its lists";
    pages.setCurrentIndex(0);
    pages.setCurrentIndex(1); // second visit of B: loaded again, not made again
    EXPECT_EQ(made.value("tsB"), 1);
    EXPECT_EQ(loaded.value("tsB"), 2);
    host.Load(QStringLiteral("100002")); // another article while B shows
    EXPECT_EQ(loaded.value("tsB"), 3);
    EXPECT_EQ(loadedFor.last(), QStringLiteral("100002"));
    EXPECT_EQ(made.value("tsC"), 0) << "a page never shown has no frame";
    EXPECT_EQ(loaded.value("tsC"), 0);
}

TEST_F(VareFormPagesTest, TheStockPageFollowsTheArticleAndTheUpperPage)
{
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
    const auto cell = [view](const char* field) {
        return view->RecordValue(0, view->ColumnByFieldName(QString::fromLatin1(field)));
    };
    EXPECT_EQ(cell("Avdeling").toString(), QStringLiteral("Lager A"));
    EXPECT_EQ(cell("Beholdning").toDouble(), 8);
    EXPECT_EQ(cell("DisponibelBeholdning").toDouble(), 5);
    EXPECT_EQ(cell("Short").toDouble(), 1) << "below the order point of 10";

    auto* top = Child<QTabWidget>(form, "cxpcVareTop");
    top->setCurrentWidget(Child<QWidget>(form, "tsProdukt"));
    EXPECT_FALSE(frame->qryBeholdning->Active()) << "the product side does not list the article's stock";
    top->setCurrentWidget(Child<QWidget>(form, "tsVariant"));
    EXPECT_TRUE(frame->qryBeholdning->Active());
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
    const QList<QAction*> actions{Child<QAction>(form, "actiNew"), Child<QAction>(form, "actiDelete"), Child<QAction>(form, "actiFirst"),
                                  Child<QAction>(form, "actiLast")};
    const auto shown = [&actions] {
        int n = 0;
        for (QAction* a : actions)
            n += a->isVisible() ? 1 : 0;
        return n;
    };
    const auto show = [bottom, this](const char* page) { bottom->setCurrentWidget(Child<QWidget>(bottom, page)); };
    const auto components = [this] { return Value(QStringLiteral("select count(*) from Delvare where Dv_Hoved_Va_ID = 'DAA'")).toInt(); };
    EXPECT_EQ(shown(), 0) << "the stock page gives no list";

    show("tsDelVare");
    EXPECT_EQ(shown(), 4);
    TDataSet* rows = form->BottomPages->Frame(QStringLiteral("tsDelVare"))->findChild<TDataSet*>(QStringLiteral("qryDelvare"));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->RecordCount(), 2);
    actions[3]->trigger();
    EXPECT_EQ(rows->RecNo(), 2);
    actions[2]->trigger();
    EXPECT_EQ(rows->RecNo(), 1);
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
    rows->FieldByName(QStringLiteral("Dv_Delvare_Va_ID"))->SetValue(QStringLiteral("DAB"));
    rows->Post();
    EXPECT_EQ(components(), 2);

    show("tsVareKampanje");
    EXPECT_EQ(shown(), 0) << "the component frame is freed with its list";
    show("tsDelVare");
    EXPECT_EQ(shown(), 4);
    show("StatistikkTabSheet");
    EXPECT_EQ(shown(), 0);
}

// F12 in the stock list opens the adjustment on the focused department and the article; the
// confirmed adjustment changes the stock and the list shows it.
TEST_F(VareFormPagesTest, AdjustingTheStockFromTheStockPage)
{
    const int first = Value(QStringLiteral("select min(Ik_Ku_ID) from Internkunde")).toInt();
    Sql(QStringLiteral("update Internkunde set Ik_Sortering = -2 where Ik_Ku_ID = :K;"
                       "insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('100001', :K, 8)"
                       " on conflict (Bh_Va_Id, Bh_Ik_Ku_Id) do update set Bh_Antall = 8"),
        {{QStringLiteral("K"), first}});
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    auto* frame = Child<TfraVarebeholdningFrame>(form, "fraVarebeholdningFrame");
    TGridView* view = Child<TGridView>(frame, "viewBeholdning");
    ASSERT_EQ(frame->qryBeholdning->FieldByName(QStringLiteral("Bh_Ik_Ku_Id"))->AsInteger(), first);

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
        WhenModal([&c, first](QWidget* modal) {
            EXPECT_EQ(modal->windowTitle(), QStringLiteral("Lagerjustering"));
            TGridView* lines = Child<TGridView>(modal, "viewLinjer");
            TDataSet* mem = lines->DataSet();
            EXPECT_EQ(mem->FieldByName(QStringLiteral("Ik_ku_ID"))->AsInteger(), first);
            EXPECT_EQ(mem->FieldByName(QStringLiteral("Va_ID"))->AsString(), QStringLiteral("100001"));
            EXPECT_GT(mem->FieldByName(QStringLiteral("FraAntall"))->AsFloat(), 0) << "the current stock is read";
            mem->FieldByName(QStringLiteral("TilAntall"))->SetValue(QString::fromLatin1(c.typed));
            Child<QPushButton>(modal, "OKBtn")->click();
        });
        emit frame->findChild<QShortcut*>(QStringLiteral("scEndreBeholdning"))->activated();
        EXPECT_EQ(Value(QStringLiteral("select Bh_Antall from Beholdning where Bh_Va_Id = '100001' and Bh_Ik_Ku_Id = :K"),
                        {{QStringLiteral("K"), first}})
                      .toDouble(),
                  c.expectedStock);
        ASSERT_FALSE((*Boxes)->Texts().isEmpty());
        EXPECT_EQ((*Boxes)->Texts().first(), QStringLiteral("Vil du  oppdatere beholdningene i henhold til disse \r\njusteringene?"));
        if (c.box)
            EXPECT_TRUE((*Boxes)->Texts().contains(QString::fromUtf8(c.box))) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(view->RecordValue(0, view->ColumnByFieldName(QStringLiteral("Beholdning"))).toDouble(), c.expectedStock)
            << "the list is read again";
    }
}

} // namespace
