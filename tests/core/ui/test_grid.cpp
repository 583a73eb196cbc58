// The grid component over a dataset in memory: columns, sorting and filtering without
// regard to letter case, the footer count, the focused row following the dataset, layouts
// kept per user for marked views, and the standard popup commands of the bases.
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/rightsrows.h"
#include "core/ui/genericframe.h"
#include "core/ui/grid.h"
#include "core/ui/gridsupport.h"
#include "core/ui/gridview.h"
#include "core/ui/windowsettings.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

void Fill(TDataSet& ds, const QList<std::tuple<QString, QString, int>>& rows)
{
    for (const char* f : {"Va_ID", "Va_Navn", "Va_Antall"})
        ds.DeclareField(QString::fromLatin1(f));
    ds.Open();
    for (const auto& [id, navn, antall] : rows) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Va_ID"))->SetValue(id);
        ds.FieldByName(QStringLiteral("Va_Navn"))->SetValue(navn);
        ds.FieldByName(QStringLiteral("Va_Antall"))->SetValue(antall);
        ds.Post();
    }
    ds.First();
}

QStringList Column(TGridView* view, int section)
{
    QStringList out;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        out << view->model()->index(r, section).data().toString();
    return out;
}

class GridTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TDataSet ds{nullptr, QStringLiteral("memVare")};
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        Fill(ds, {{QStringLiteral("A1"), QStringLiteral("banan"), 9},
                  {QStringLiteral("B2"), QStringLiteral("Appelsin"), 10},
                  {QStringLiteral("C3"), QStringLiteral("ananas"), 100},
                  {QStringLiteral("D4"), QStringLiteral("Eple"), 2}});
    }
};

TEST_F(GridTest, ColumnsFromTheDataSetSortAndFilterWithoutLetterCaseAndCountInTheFooter)
{
    TGrid grid(nullptr, QStringLiteral("cxgrVare"));
    TGridView* view = grid.AddView(QStringLiteral("viewVare"));
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    view->SetDataSet(&ds);
    ASSERT_EQ(view->Columns().size(), 3);
    TGridColumn* navn = view->FindColumn(QStringLiteral("viewVareVa_Navn"));
    TGridColumn* antall = view->ColumnByFieldName(QStringLiteral("va_antall"));
    ASSERT_TRUE(navn && antall);

    view->SortBy(navn, Qt::AscendingOrder);
    EXPECT_EQ(Column(view, 1), (QStringList{"ananas", "Appelsin", "banan", "Eple"}));
    view->SortBy(antall, Qt::DescendingOrder); // numbers as numbers: 100 > 10 > 9
    EXPECT_EQ(Column(view, 2), (QStringList{"100", "10", "9", "2"}));

    antall->SetSummary(TGridColumn::skCount);
    grid.show();
    EXPECT_TRUE(view->Footer()->isVisible());
    EXPECT_EQ(view->SummaryText(antall), QStringLiteral("4"));
    view->SetFilter(QStringLiteral("Va_Navn"), QStringLiteral("AN"));
    EXPECT_EQ(Column(view, 1), (QStringList{"ananas", "banan"}));
    EXPECT_EQ(view->SummaryText(antall), QStringLiteral("2"));
    EXPECT_FALSE(view->RecordVisible(1)); // Appelsin
    view->SetColumnFiltering(false);
    EXPECT_EQ(view->VisibleRowCount(), 4);
}

TEST_F(GridTest, FocusedRowFollowsTheDataSetAndMovesIt)
{
    TGrid grid(nullptr, QStringLiteral("cxgrVare"));
    TGridView* view = grid.AddView(QStringLiteral("viewVare"));
    view->SetDataSet(&ds);
    view->SortBy(view->ColumnByFieldName(QStringLiteral("Va_Navn")), Qt::AscendingOrder);
    grid.resize(400, 300);
    grid.show();

    ds.SetRecNo(4); // Eple, the last row when sorted
    EXPECT_EQ(view->FocusedRecord(), 3);
    EXPECT_EQ(view->currentIndex().row(), 3);

    view->setCurrentIndex(view->model()->index(0, 1)); // ananas
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Va_Navn"))->AsString(), QStringLiteral("ananas"));

    // A dataset that refuses to leave its record (a failed post) keeps the view on it.
    ds.Edit();
    ds.FieldByName(QStringLiteral("Va_Navn"))->SetValue(QStringLiteral("ananas!"));
    ds.BeforePost = [](TDataSet&) { throw Exception(QStringLiteral("Navnet er ugyldig")); };
    TDialogRecorderScope boxes;
    view->setCurrentIndex(view->model()->index(2, 1));
    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("Navnet er ugyldig")});
    EXPECT_EQ(boxes->Shown.first().caption, QStringLiteral("Følgende er feil:"));
    EXPECT_EQ(view->FocusedRecord(), 2); // record 3: ananas
    EXPECT_EQ(ds.RecNo(), 3);
}

TEST_F(GridTest, ColumnsWithoutEditingRefuseTheEditor)
{
    TGrid grid(nullptr, QStringLiteral("cxgrVare"));
    TGridView* view = grid.AddView(QStringLiteral("viewVare"));
    view->SetDataSet(&ds);
    grid.show();
    view->ColumnByFieldName(QStringLiteral("Va_ID"))->SetEditing(false);
    const auto editors = [view] { return view->viewport()->findChildren<QLineEdit*>().size(); };
    view->edit(view->model()->index(0, 0));
    EXPECT_EQ(editors(), 0);
    view->edit(view->model()->index(0, 1));
    EXPECT_EQ(editors(), 1);
}

// A frame with a kept view (tag 1) and a view that is never kept.
class TfraGridTest : public TfraGeneric {
    Q_OBJECT
public:
    TGridView* kept = nullptr;
    TGridView* notKept = nullptr;
    explicit TfraGridTest(TDataSet* ds)
    {
        auto* layout = new QVBoxLayout(this);
        for (auto [grid, view] : {std::pair{"cxgrA", "viewA"}, std::pair{"cxgrB", "viewB"}}) {
            auto* g = new TGrid(this, QString::fromLatin1(grid));
            layout->addWidget(g);
            TGridView* v = g->AddView(QString::fromLatin1(view));
            v->CreateColumn(QString::fromLatin1(view) + QStringLiteral("Id"), QStringLiteral("Va_ID"));
            v->CreateColumn(QString::fromLatin1(view) + QStringLiteral("Navn"), QStringLiteral("Va_Navn"));
            v->CreateColumn(QString::fromLatin1(view) + QStringLiteral("Antall"), QStringLiteral("Va_Antall"));
            v->SetDataSet(ds);
            (kept ? notKept : kept) = v;
        }
        ostrel::ui::SetTag(kept, 1);
    }
};

struct ViewState {
    QStringList order;
    int idWidth;
    bool navnVisible;
    QString sortColumn;
    int summary;
    bool filtered;
};

ViewState StateOf(TGridView* v)
{
    ViewState s;
    for (TGridColumn* c : v->Columns())
        s.order << c->FieldName();
    s.idWidth = v->ColumnByFieldName(QStringLiteral("Va_ID"))->Width();
    s.navnVisible = v->ColumnByFieldName(QStringLiteral("Va_Navn"))->Visible();
    s.sortColumn = v->horizontalHeader()->sortIndicatorSection() >= 0
                       ? v->model()->headerData(v->horizontalHeader()->sortIndicatorSection(), Qt::Horizontal).toString()
                       : QString();
    s.summary = v->ColumnByFieldName(QStringLiteral("Va_Antall"))->Summary();
    s.filtered = v->HasFilter();
    return s;
}

void ChangeEverything(TGridView* v)
{
    v->horizontalHeader()->moveSection(2, 0); // Va_Antall first
    v->horizontalHeader()->resizeSection(0, 155);
    v->ColumnByFieldName(QStringLiteral("Va_Navn"))->SetVisible(false);
    v->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
    v->ColumnByFieldName(QStringLiteral("Va_Antall"))->SetSummary(TGridColumn::skCount);
    v->SetFilter(QStringLiteral("Va_ID"), QStringLiteral("A"));
}

TEST_F(GridTest, MarkedViewsKeepTheirLayoutButNotTheFilter)
{
    {
        std::unique_ptr<TfraGridTest> frame(CreateFrame<TfraGridTest>(&ds));
        ChangeEverything(frame->kept);
        ChangeEverything(frame->notKept);
    } // stored when the frame goes

    std::unique_ptr<TfraGridTest> again(CreateFrame<TfraGridTest>(&ds));
    const ViewState kept = StateOf(again->kept);
    EXPECT_EQ(kept.order, (QStringList{"Va_Antall", "Va_ID", "Va_Navn"}));
    EXPECT_EQ(kept.idWidth, 155);
    EXPECT_FALSE(kept.navnVisible);
    EXPECT_EQ(kept.sortColumn, QStringLiteral("Va_Antall"));
    EXPECT_EQ(kept.summary, TGridColumn::skCount);
    EXPECT_FALSE(kept.filtered);
    const ViewState design = StateOf(again->notKept);
    EXPECT_EQ(design.order, (QStringList{"Va_ID", "Va_Navn", "Va_Antall"}));
    EXPECT_TRUE(design.navnVisible);
    EXPECT_EQ(design.summary, TGridColumn::skNone);

    // A layout of another version of the grid is not forced onto this one.
    again.reset();
    QSettings s(QStringLiteral("Kalvani"), QStringLiteral("Ostrel"));
    s.setValue(QStringLiteral("Windows/TfraGridTest/cxgrA/viewA/Columns"), QStringList{"viewAId", "viewAGammel"});
    s.sync();
    std::unique_ptr<TfraGridTest> third(CreateFrame<TfraGridTest>(&ds));
    EXPECT_EQ(StateOf(third->kept).order, (QStringList{"Va_ID", "Va_Navn", "Va_Antall"}));
}

TEST_F(GridTest, AColumnTheRightsHideStaysHiddenOverTheStoredLayout)
{
    delete CreateFrame<TfraGridTest>(&ds); // stores a layout with every column shown

    // The frame applies its rights before it restores its layouts.
    TRightsRows::SetLoader([] { return QList<TRightsRow>{{"TfraGridTest", "viewANavn", 0, true, false}}; });
    const auto cleanup = qScopeGuard([] { TRightsRows::SetLoader({}); });
    std::unique_ptr<TfraGridTest> frame(CreateFrame<TfraGridTest>(&ds));
    TGridColumn* navn = frame->kept->ColumnByFieldName(QStringLiteral("Va_Navn"));
    EXPECT_FALSE(navn->Visible());
    frame->show();
    EXPECT_TRUE(frame->kept->isColumnHidden(1));

    // The layout keeps its own visibility: without the rights row the column shows again.
    frame.reset();
    TRightsRows::SetLoader({});
    frame.reset(CreateFrame<TfraGridTest>(&ds));
    EXPECT_TRUE(frame->kept->ColumnByFieldName(QStringLiteral("Va_Navn"))->Visible());
}

TEST_F(GridTest, PopupCommandsAreAddedOnceAndBestFitWidensColumns)
{
    auto frame = std::make_unique<TfraGridTest>(&ds);
    auto* sharedMenu = new QMenu(frame.get());
    frame->notKept->Grid()->SetPopupMenu(sharedMenu); // a grid's own menu is used by its views
    frame->FrameCreate();
    ostrel::ui::AddStandardGridCommands(frame.get()); // a second set-up adds nothing

    QMenu* menu = frame->kept->PopupMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), QStringLiteral("viewA_Popup"));
    ASSERT_EQ(menu->actions().size(), 2);
    QAction* save = menu->findChild<QAction*>(QStringLiteral("viewA_Popup_SaveGrid"));
    QAction* fit = menu->findChild<QAction*>(QStringLiteral("viewA_Popup_Bestfit"));
    ASSERT_TRUE(save && fit);
    EXPECT_EQ(save->text(), QStringLiteral("Lagre..."));
    EXPECT_TRUE(save->isVisible());
    EXPECT_EQ(fit->text(), QStringLiteral("Beste tilpassing av kolonnebredde"));
    EXPECT_EQ(sharedMenu->actions().size(), 2);

    ds.First();
    ds.Edit();
    ds.FieldByName(QStringLiteral("Va_Navn"))->SetValue(QStringLiteral("en svært lang varebetegnelse som trenger plass"));
    ds.Post();
    frame->resize(600, 400);
    frame->show();
    TGridColumn* navn = frame->kept->ColumnByFieldName(QStringLiteral("Va_Navn"));
    navn->SetWidth(20);
    menu->setProperty("popupComponent", QVariant::fromValue<QObject*>(frame->kept));
    fit->trigger();
    EXPECT_GT(navn->Width(), 150);
}

} // namespace

#include "test_grid.moc"
