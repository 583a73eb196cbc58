// The grid component over a dataset in memory: columns, sorting and filtering without
// regard to letter case, the footer's summaries, the focused row following the dataset,
// grouping, the value filter and the filter box, the preview line, the card view, layouts
// kept per user for marked views, and the standard popup commands of the bases.
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/rightsrows.h"
#include "core/ui/genericframe.h"
#include "core/currency.h"
#include "core/ui/grid.h"
#include "core/ui/gridcardview.h"
#include "core/ui/gridsupport.h"
#include "core/ui/keptheader.h"
#include "core/ui/gridview.h"
#include "core/ui/kitstyle.h"
#include "core/ui/windowsettings.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QBrush>
#include <QFont>
#include <functional>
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

// What a window changes in the columns as they are made reaches the header, and later
// changes still do.
TEST_F(GridTest, ColumnChangesAsTheColumnsAreMadeReachTheHeader)
{
    TGrid grid(nullptr, QStringLiteral("cxgrVare"));
    TGridView* view = grid.AddView(QStringLiteral("viewVare"));
    QObject::connect(view, &TGridView::ColumnsCreated, view, [view] {
        view->ColumnByFieldName(QStringLiteral("Va_ID"))->SetVisible(false);
        view->MoveColumn(view->ColumnByFieldName(QStringLiteral("Va_Antall")), 0);
    });
    view->SetDataSet(&ds);
    grid.resize(400, 300);
    grid.show();
    QHeaderView* h = view->horizontalHeader();
    EXPECT_TRUE(h->isSectionHidden(0));
    EXPECT_EQ(view->model()->headerData(h->logicalIndex(0), Qt::Horizontal).toString(), QStringLiteral("Va_Antall"));
    view->ColumnByFieldName(QStringLiteral("Va_ID"))->SetVisible(true);
    EXPECT_FALSE(h->isSectionHidden(0));
}

// The captions of the columns a view shows, in the order they show.
std::string Shown(TGridView* view)
{
    QStringList captions;
    const QHeaderView* h = view->horizontalHeader();
    for (int visual = 0; visual < h->count(); ++visual)
        if (!h->isSectionHidden(h->logicalIndex(visual)))
            captions << view->model()->headerData(h->logicalIndex(visual), Qt::Horizontal).toString();
    return captions.join(QStringLiteral(", ")).toStdString();
}

// A frame may bind its view to a dataset that is open already (one the program shares) before
// it makes the view's columns: its columns are then the ones it makes, not one for each field.
TEST_F(GridTest, TheColumnsAViewMakesTakeThePlaceOfThoseItShowedForEveryField)
{
    TGrid grid(nullptr, QStringLiteral("cxgrVare"));
    TGridView* view = grid.AddView(QStringLiteral("viewVare"));
    view->SetDataSet(&ds);
    ASSERT_EQ(view->Columns().size(), 3); // none of its own yet: every field
    view->AddColumns({{"Va_Navn", "Navn"}, {"Va_Antall", "Antall"}});
    grid.resize(400, 300);
    grid.show();
    EXPECT_EQ(view->Columns().size(), 2);
    EXPECT_EQ(Shown(view), "Navn, Antall");

    // Opened again, the dataset leaves the view's own columns as they are.
    ds.Close();
    ds.Open();
    EXPECT_EQ(view->Columns().size(), 2);
    EXPECT_EQ(Shown(view), "Navn, Antall");
}

// Columns made for the fields are shown as the fields are, also when a field is shown or hidden
// after the dataset opened, until the column itself is shown or hidden; a stored layout keeps
// both kinds as they are.
TEST_F(GridTest, ColumnsMadeForTheFieldsShowAndHideWithThemUntilChosenOtherwise)
{
    const auto show = [this](const char* field, bool visible) { ds.FieldByName(QString::fromLatin1(field))->Visible = visible; };
    TGrid grid(nullptr, QStringLiteral("cxgrVare"));
    TGridView* view = grid.AddView(QStringLiteral("viewVare"));
    view->SetDataSet(&ds);
    grid.show();
    EXPECT_EQ(Shown(view), "Va_ID, Va_Navn, Va_Antall");
    show("Va_ID", false);
    show("Va_Antall", false);
    ds.NotifyFieldsShown();
    EXPECT_EQ(Shown(view), "Va_Navn");
    show("Va_ID", true);
    ds.NotifyFieldsShown();
    EXPECT_EQ(Shown(view), "Va_ID, Va_Navn");
    view->ColumnByFieldName(QStringLiteral("Va_ID"))->SetVisible(false); // chosen
    ds.NotifyFieldsShown();
    EXPECT_EQ(Shown(view), "Va_Navn");

    // A stored layout keeps the chosen column hidden and the others following their fields,
    // also in a view made when a field was hidden.
    QSettings settings;
    view->StoreLayout(settings);
    TGrid again(nullptr, QStringLiteral("cxgrVare"));
    TGridView* restored = again.AddView(QStringLiteral("viewVare"));
    restored->SetDataSet(&ds);
    ASSERT_TRUE(restored->RestoreLayout(settings));
    again.show();
    EXPECT_EQ(Shown(restored), "Va_Navn");
    show("Va_Antall", true);
    ds.NotifyFieldsShown();
    EXPECT_EQ(Shown(restored), "Va_Navn, Va_Antall") << "the field's column follows it, the chosen one stays hidden";
    EXPECT_EQ(Shown(view), "Va_Navn, Va_Antall");
}

// The captions' measure is kept for every grid of the program, yet each header's hint is what
// Qt measures for its own captions, font and hidden columns.
TEST_F(GridTest, EachHeaderHintIsQtsMeasureOfItsOwnCaptions)
{
    const auto hintsMatch = [this](const std::function<void(TGridView*)>& change) {
        TGrid grid(nullptr, QStringLiteral("cxgrVare"));
        TGridView* view = grid.AddView(QStringLiteral("viewVare"));
        view->SetDataSet(&ds);
        change(view);
        QHeaderView* h = view->horizontalHeader();
        return h->sizeHint() == h->QHeaderView::sizeHint();
    };
    EXPECT_TRUE(hintsMatch([](TGridView*) {}));
    EXPECT_TRUE(hintsMatch([](TGridView* v) {
        QFont f = v->horizontalHeader()->font();
        f.setPointSize(f.pointSize() * 3);
        v->horizontalHeader()->setFont(f);
    }));
    EXPECT_TRUE(hintsMatch([](TGridView* v) {
        v->FindColumn(QStringLiteral("viewVareVa_Navn"))->SetCaption(QStringLiteral("En svært lang overskrift over navnet"));
    }));
    EXPECT_TRUE(hintsMatch([](TGridView* v) { v->FindColumn(QStringLiteral("viewVareVa_ID"))->SetVisible(false); }));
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

// The window's style of a record reaches its cells as text colour and weight; its filter of
// records hides them beside the column filters, in the rows, the footer and the records shown.
TEST_F(GridTest, RecordStylesAndTheWindowsOwnFilterReachTheRows)
{
    TGrid grid(nullptr, QStringLiteral("cxgrVare"));
    TGridView* view = grid.AddView(QStringLiteral("viewVare"));
    view->SetDataSet(&ds);
    TGridColumn* antall = view->ColumnByFieldName(QStringLiteral("Va_Antall"));
    antall->SetSummary(TGridColumn::skCount);
    grid.show();
    view->OnGetRecordStyle = [](int record) {
        return TGridView::TRecordStyle{.Foreground = record == 1 ? QColor(Qt::red) : QColor(), .Bold = record == 2};
    };
    const QModelIndex b2 = view->RowsIndex(1, QStringLiteral("Va_Navn"));
    EXPECT_EQ(b2.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_FALSE(b2.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(view->RowsIndex(2, QStringLiteral("Va_ID")).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(view->RowsIndex(0, QStringLiteral("Va_ID")).data(Qt::ForegroundRole).isValid()) << "the view's own colour";

    int grense = 1000;
    view->OnFilterRecord = [&](int record) { return ds.CellValue(record, ds.FieldByName(QStringLiteral("Va_Antall"))->Index()).toInt() < grense; };
    view->RefilterRecords();
    EXPECT_EQ(view->VisibleRowCount(), 4);
    grense = 10;
    view->RefilterRecords();
    EXPECT_EQ(Column(view, 1), (QStringList{"banan", "Eple"}));
    EXPECT_EQ(view->SummaryText(antall), QStringLiteral("2"));
    EXPECT_EQ(view->ShownRecords(), (QList<int>{0, 3}));
    view->SetFilter(QStringLiteral("Va_Navn"), QStringLiteral("e"));
    EXPECT_EQ(Column(view, 1), (QStringList{"Eple"})) << "both filters hold";
}

// A cell editor marked read-only offers what it offers (a button) and writes nothing back.
TEST_F(GridTest, AReadOnlyEditorWritesNothingBack)
{
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly);
        TGrid grid(nullptr, QStringLiteral("cxgrVare"));
        TGridView* view = grid.AddView(QStringLiteral("viewVare"));
        view->SetDataSet(&ds);
        grid.show();
        view->ColumnByFieldName(QStringLiteral("Va_Navn"))->CreateEditor = [readOnly](QWidget* parent) {
            auto* e = new QLineEdit(parent);
            e->setProperty("readOnlyEditor", readOnly);
            return e;
        };
        const QModelIndex cell = view->model()->index(0, 1);
        view->setCurrentIndex(cell);
        view->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
        ASSERT_TRUE(editor);
        editor->setText(QStringLiteral("kiwi"));
        view->itemDelegate()->setModelData(editor, view->model(), cell); // what leaving the cell does
        EXPECT_EQ(ds.State() == TDataSetState::dsBrowse, readOnly);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("Va_Navn"))->AsString(), readOnly ? QStringLiteral("banan") : QStringLiteral("kiwi"));
        ds.Cancel();
    }
}

// Cells of numbers, dates and yes/no show Norwegian text and are typed the same way; text that
// is no value of the column is refused with the field's message and leaves the cell as it was.
TEST(GridTyping, CellsAreShownAndTypedInNorwegian)
{
    TDataSet ds(nullptr, QStringLiteral("memValuta"));
    ds.DeclareField(QStringLiteral("Vu_Kurs"), TFieldType::ftBCD)->DisplayLabel = QStringLiteral("Kurs");
    ds.DeclareField(QStringLiteral("Vu_Dato"), TFieldType::ftDateTime)->DisplayLabel = QStringLiteral("Dato");
    ds.DeclareField(QStringLiteral("Vu_Aktiv"), TFieldType::ftBoolean)->DisplayLabel = QStringLiteral("Aktiv");
    ds.Open();
    ds.Append();
    ds.FieldByName(QStringLiteral("Vu_Kurs"))->SetValue(QStringLiteral("10.5000"));
    ds.FieldByName(QStringLiteral("Vu_Dato"))->SetValue(QDateTime(QDate(2025, 2, 1), QTime(14, 30)));
    ds.FieldByName(QStringLiteral("Vu_Aktiv"))->SetValue(true);
    ds.Post();
    TGrid grid(nullptr, QStringLiteral("cxgrValuta"));
    TGridView* view = grid.AddView(QStringLiteral("viewValuta"));
    view->SetDataSet(&ds);
    grid.resize(500, 200);
    grid.show();
    const auto index = [view](const char* field) {
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (view->FindColumnOfIndex(view->model()->index(0, c))->FieldName() == QLatin1String(field))
                return view->model()->index(0, c);
        return QModelIndex();
    };
    EXPECT_EQ(index("Vu_Kurs").data().toString(), QStringLiteral("10,50"));
    EXPECT_EQ(index("Vu_Dato").data().toString(), QStringLiteral("01.02.2025 14:30"));
    EXPECT_EQ(index("Vu_Aktiv").data().toString(), QStringLiteral("Ja"));

    const struct {
        const char* field;
        const char* editing; // the editor's text when it opens
        const char* typed;
        QVariant stored;
        const char* box; // nullptr: taken
    } cases[] = {
        {"Vu_Kurs", "10,50", "98,75", QStringLiteral("98.75"), nullptr},
        {"Vu_Kurs", "98,75", "2a", QStringLiteral("98.75"),
         "Kurs: «2a» er ikke et tall. Skriv tall med desimalkomma, for eksempel 98,75."},
        {"Vu_Dato", "01.02.2025 14:30", "3.4.25", QDateTime(QDate(2025, 4, 3), QTime(0, 0)), nullptr},
        {"Vu_Aktiv", "Ja", "nei", false, nullptr},
    };
    for (const auto& c : cases) {
        TDialogRecorderScope boxes;
        const QModelIndex at = index(c.field);
        view->edit(at);
        auto* editor = view->viewport()->findChild<QLineEdit*>(view->FindColumnOfIndex(at)->objectName() + QStringLiteral("_Editor"));
        ASSERT_NE(editor, nullptr) << c.field;
        EXPECT_EQ(editor->text(), QString::fromUtf8(c.editing)) << c.typed;
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(); // the delegate commits from the event queue
        EXPECT_EQ(ds.FieldByName(QString::fromLatin1(c.field))->Value(), c.stored) << c.typed;
        EXPECT_EQ(boxes->Texts(), c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList()) << c.typed;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor goes
    }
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
    QStringList groups;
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
    for (TGridColumn* c : v->GroupColumns())
        s.groups << c->FieldName();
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
    v->GroupBy(v->ColumnByFieldName(QStringLiteral("Va_Navn")));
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
    EXPECT_EQ(kept.groups, QStringList{"Va_Navn"});
    const ViewState design = StateOf(again->notKept);
    EXPECT_EQ(design.order, (QStringList{"Va_ID", "Va_Navn", "Va_Antall"}));
    EXPECT_TRUE(design.navnVisible);
    EXPECT_EQ(design.summary, TGridColumn::skNone);
    EXPECT_TRUE(design.groups.isEmpty());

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


// Articles with a status, a whole number, an exact amount and a floating weight.
class GridGrowthTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TDataSet ds{nullptr, QStringLiteral("memVare")};
    TGrid grid{nullptr, QStringLiteral("cxgrVare")};
    TGridView* view = grid.AddView(QStringLiteral("viewVare"));
    TGridColumn *id = nullptr, *navn = nullptr, *status = nullptr, *antall = nullptr, *pris = nullptr, *vekt = nullptr;

    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        ds.DeclareField(QStringLiteral("Va_ID"), TFieldType::ftString);
        ds.DeclareField(QStringLiteral("Va_Navn"), TFieldType::ftString);
        ds.DeclareField(QStringLiteral("Va_Status"), TFieldType::ftString);
        ds.DeclareField(QStringLiteral("Va_Antall"), TFieldType::ftInteger);
        ds.DeclareField(QStringLiteral("Va_Pris"), TFieldType::ftBCD);
        ds.DeclareField(QStringLiteral("Va_Vekt"), TFieldType::ftFloat);
        ds.Open();
        const QList<QVariantList> rows = {
            {"A1", "banan", "Ny", 9, "0.10", 0.1},
            {"B2", "Appelsin", "Lukket", 10, "0.20", 0.2},
            {"C3", "ananas", "ny", 100, "0.70", 0.0},
            {"D4", "Eple", "Lukket", 2, "1234.5", 1.0},
            {"E5", "kiwi", QVariant(), 1, QVariant(), 2.5},
        };
        for (const QVariantList& r : rows) {
            ds.Append();
            for (int f = 0; f < r.size(); ++f)
                ds.Fields()[f]->SetValue(r[f]);
            ds.Post();
        }
        ds.First();
        view->SetDataSet(&ds);
        id = view->ColumnByFieldName(QStringLiteral("Va_ID"));
        navn = view->ColumnByFieldName(QStringLiteral("Va_Navn"));
        status = view->ColumnByFieldName(QStringLiteral("Va_Status"));
        antall = view->ColumnByFieldName(QStringLiteral("Va_Antall"));
        pris = view->ColumnByFieldName(QStringLiteral("Va_Pris"));
        vekt = view->ColumnByFieldName(QStringLiteral("Va_Vekt"));
        navn->SetCaption(QStringLiteral("Navn"));
        status->SetCaption(QStringLiteral("Status"));
        grid.resize(700, 400);
    }

    // The rows as shown: a group row's text, or a record's name.
    QStringList Rows() const
    {
        QStringList out;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            out << (view->IsGroupRow(r) ? QStringLiteral("# ") + view->GroupRowText(r)
                                        : view->model()->index(r, 1).data().toString());
        return out;
    }
};

TEST_F(GridGrowthTest, GroupRowsCollapseExpandAndLeaveTheRecordWhereItIs)
{
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    view->SortBy(navn, Qt::AscendingOrder);
    grid.show();
    view->SetGroupColumns({status});
    // Groups in the order of their values, empty first; letter case makes no other group.
    EXPECT_EQ(Rows(), (QStringList{"# Status: (tom) (1)", "# Status: Lukket (2)", "# Status: Ny (2)"}));
    EXPECT_TRUE(view->isColumnHidden(2)); // the grouped column shows in its group rows

    view->SetExpanded(1, true); // records under a group keep the view's sort
    EXPECT_EQ(Rows(), (QStringList{"# Status: (tom) (1)", "# Status: Lukket (2)", "Appelsin", "Eple", "# Status: Ny (2)"}));
    view->setCurrentIndex(view->model()->index(3, 1));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Va_Navn"))->AsString(), QStringLiteral("Eple"));
    view->setCurrentIndex(view->model()->index(4, 1)); // a group row moves no record
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Va_Navn"))->AsString(), QStringLiteral("Eple"));
    EXPECT_EQ(view->FocusedRecord(), -1);
    ds.SetRecNo(3); // ananas, in the collapsed group: its group row takes the focus
    EXPECT_EQ(view->currentIndex().row(), 4);

    // The keys and the mouse open and close a group row.
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(Rows().mid(4), (QStringList{"# Status: Ny (2)", "ananas", "banan"}));
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(Rows().size(), 5);
    int doubleClicks = 0;
    QObject::connect(view, &TGridView::RowDoubleClicked, [&] { ++doubleClicks; });
    const QRect first = view->visualRect(view->model()->index(0, 0));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_TRUE(view->IsExpanded(0));
    EXPECT_EQ(doubleClicks, 0);

    // Two levels: everything open, then only the first level.
    view->GroupBy(id);
    view->FullExpand();
    EXPECT_EQ(Rows().size(), 3 + 5 + 5);
    EXPECT_EQ(Rows().mid(0, 3), (QStringList{"# Status: (tom) (1)", "# Va_ID: E5 (1)", "kiwi"}));
    view->FullCollapse();
    EXPECT_EQ(Rows().size(), 3);
    EXPECT_EQ(view->ShownRecords(), (QList<int>{4, 1, 3, 0, 2})); // the grouped order, collapsed or not

    // A record that changes its group moves with it.
    view->FullExpand();
    ds.SetRecNo(5);
    ds.Edit();
    ds.FieldByName(QStringLiteral("Va_Status"))->SetValue(QStringLiteral("Lukket"));
    ds.Post();
    EXPECT_EQ(Rows().first(), QStringLiteral("# Status: Lukket (3)"));

    view->SetGroupColumns({});
    EXPECT_EQ(Rows(), (QStringList{"ananas", "Appelsin", "banan", "Eple", "kiwi"}));
    EXPECT_FALSE(view->isColumnHidden(2));
}

TEST_F(GridGrowthTest, TheUserGroupsFromTheHeaderAndUngroupsInTheGroupByBox)
{
    grid.show();
    view->SetGroupByBoxVisible(true);
    QWidget* box = view->GroupByBox();
    ASSERT_TRUE(box->isVisible());
    EXPECT_TRUE(box->findChild<QLabel*>()->isVisible()); // "Dra en kolonneoverskrift hit ..."

    QHeaderView* header = view->horizontalHeader();
    const QPoint onStatus(header->sectionViewportPosition(2) + 5, header->height() / 2);
    Q_EMIT header->customContextMenuRequested(onStatus);
    auto* menu = view->findChild<QMenu*>(QStringLiteral("viewVare_HeaderMenu"));
    ASSERT_TRUE(menu);
    QAction* group = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Grupper etter denne kolonnen"))
            group = a;
    ASSERT_TRUE(group);
    group->trigger();
    EXPECT_EQ(view->GroupColumns(), QList<TGridColumn*>{status});

    auto* chip = box->findChild<QToolButton*>(QStringLiteral("viewVare_GroupByBox_viewVareVa_Status"));
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->text(), QStringLiteral("Status"));
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_TRUE(view->GroupColumns().isEmpty());
    EXPECT_EQ(view->model()->rowCount(), 5);
}

TEST_F(GridGrowthTest, FooterSummariesOverTheFilteredRowsWithExactAmounts)
{
    struct Case {
        TGridColumn* column;
        TGridColumn::TSummaryKind kind;
        QString all, filtered; // all rows; only status "ny"
    };
    const QString nbsp = QString(QChar(0x00A0));
    const QList<Case> cases = {
        {id, TGridColumn::skCount, "5", "2"},
        {antall, TGridColumn::skSum, "122", "109"},
        {antall, TGridColumn::skMin, "1", "9"},
        {antall, TGridColumn::skMax, "100", "100"},
        {antall, TGridColumn::skAverage, "24,40", "54,50"},
        {pris, TGridColumn::skSum, "1" + nbsp + "235,50", "0,80"},
        {pris, TGridColumn::skAverage, "308,88", "0,40"}, // nulls are left out
        {pris, TGridColumn::skMax, "1" + nbsp + "234,50", "0,70"},
        {vekt, TGridColumn::skSum, "3,80", "0,10"},
        {navn, TGridColumn::skMin, "ananas", "ananas"},
        {navn, TGridColumn::skMax, "kiwi", "banan"},
        {navn, TGridColumn::skSum, "", ""}, // no sum of text
    };
    grid.show();
    for (const Case& c : cases) {
        view->ClearFilter();
        c.column->SetSummary(c.kind);
        EXPECT_EQ(view->SummaryText(c.column), c.all) << c.column->FieldName().toStdString() << " " << int(c.kind);
        view->SetValueFilter(QStringLiteral("Va_Status"), {QStringLiteral("ny")});
        EXPECT_EQ(view->SummaryText(c.column), c.filtered) << c.column->FieldName().toStdString() << " " << int(c.kind);
    }
    EXPECT_TRUE(view->Footer()->isVisible());
    // Amounts add up exactly (0.10 + 0.70 as decimals, not as binary fractions).
    view->SetValueFilter(QStringLiteral("Va_Status"), {QStringLiteral("ny")});
    pris->SetSummary(TGridColumn::skSum);
    EXPECT_EQ(view->SummaryValue(pris).value<TCurrency>(), TCurrency::Parse(QStringLiteral("0.8")));
    // A change of a record counts at once.
    ds.First();
    ds.Edit();
    ds.FieldByName(QStringLiteral("Va_Pris"))->SetValue(QStringLiteral("1.15"));
    ds.Post();
    EXPECT_EQ(view->SummaryText(pris), QStringLiteral("1,85"));

    // The footer's popup menu picks the summary of the column under it.
    view->ClearFilter();
    const int x = view->viewport()->x() + view->columnViewportPosition(3) + 5;
    Q_EMIT view->Footer()->customContextMenuRequested(QPoint(x, 3));
    auto* menu = view->findChild<QMenu*>(QStringLiteral("viewVare_FooterMenu"));
    ASSERT_TRUE(menu);
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Gjennomsnitt"))
            a->trigger();
    EXPECT_EQ(antall->Summary(), TGridColumn::skAverage);
    EXPECT_EQ(view->SummaryText(antall), QStringLiteral("24,40"));
}

// Each group row carries the summaries of its own records, at every level, over the rows the
// filter lets through; a record's row has none.
TEST_F(GridGrowthTest, EachGroupRowSummarisesItsOwnRecordsAtEveryLevel)
{
    antall->SetSummary(TGridColumn::skSum);
    pris->SetSummary(TGridColumn::skSum);
    id->SetSummary(TGridColumn::skCount);
    grid.show();
    view->SetGroupColumns({status, id});
    view->FullExpand();
    const QString nbsp = QString(QChar(0x00A0));
    struct Case {
        int row;
        QString text, count, antall, pris;
    };
    const Case cases[] = {
        {3, "# Status: Lukket (2)", "2", "12", "1" + nbsp + "234,70"},
        {4, "# Va_ID: B2 (1)", "1", "10", "0,20"},
        {5, "Appelsin", "", "", ""},
        {8, "# Status: Ny (2)", "2", "109", "0,80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rows().value(c.row), c.text) << c.row;
        EXPECT_EQ(view->GroupSummaryText(c.row, id), c.count) << c.row;
        EXPECT_EQ(view->GroupSummaryText(c.row, antall), c.antall) << c.row;
        EXPECT_EQ(view->GroupSummaryText(c.row, pris), c.pris) << c.row;
    }
    EXPECT_EQ(view->GroupSummaryValue(8, pris).value<TCurrency>(), TCurrency::Parse(QStringLiteral("0.8")));
    view->SetFilter(QStringLiteral("Va_Navn"), QStringLiteral("ppe")); // Appelsin alone
    ASSERT_EQ(Rows().value(0), QStringLiteral("# Status: Lukket (1)"));
    EXPECT_EQ(view->GroupSummaryText(0, antall), QStringLiteral("10"));
    view->grab(); // the group rows paint their summaries
}

// Group footers close each expanded group with the group's own summaries, at every level; a
// collapsed group takes its footers (and those of its subgroups) with it, and a footer row
// neither moves the record nor counts as a row to open.
TEST_F(GridGrowthTest, GroupFootersCloseEachExpandedGroupWithItsSummaries)
{
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    antall->SetSummary(TGridColumn::skSum);
    id->SetSummary(TGridColumn::skCount);
    view->SortBy(navn, Qt::AscendingOrder);
    grid.show();
    view->SetGroupColumns({status});
    view->SetGroupFootersVisible(true);
    const auto rows = [this] {
        QStringList out;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            out << (view->IsGroupFooterRow(r) ? QStringLiteral("= ") + view->GroupSummaryText(r, antall)
                    : view->IsGroupRow(r)     ? QStringLiteral("# ") + view->GroupRowText(r)
                                              : view->model()->index(r, 1).data().toString());
        return out;
    };
    EXPECT_EQ(rows(), (QStringList{"# Status: (tom) (1)", "# Status: Lukket (2)", "# Status: Ny (2)"})) << "collapsed: no footers";
    view->SetExpanded(1, true);
    EXPECT_EQ(rows(), (QStringList{"# Status: (tom) (1)", "# Status: Lukket (2)", "Appelsin", "Eple", "= 12", "# Status: Ny (2)"}));
    EXPECT_EQ(view->GroupSummaryText(4, id), QStringLiteral("2"));
    EXPECT_FALSE(view->IsGroupRow(4));
    EXPECT_FALSE(view->model()->flags(view->model()->index(4, 1)) & Qt::ItemIsSelectable);

    view->setCurrentIndex(view->model()->index(3, 1));
    view->setCurrentIndex(view->model()->index(4, 1));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Va_Navn"))->AsString(), QStringLiteral("Eple")) << "a footer moves no record";
    int doubleClicks = 0;
    QObject::connect(view, &TGridView::RowDoubleClicked, [&] { ++doubleClicks; });
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(4, 1)).center());
    EXPECT_EQ(doubleClicks, 0);

    // Two levels: each subgroup has its footer inside its group's.
    view->GroupBy(id);
    view->FullExpand();
    const QStringList all = rows();
    EXPECT_EQ(all.size(), 3 + 5 + 5 + 3 + 5);
    EXPECT_EQ(all.mid(0, 5), (QStringList{"# Status: (tom) (1)", "# Va_ID: E5 (1)", "kiwi", "= 1", "= 1"}));
    EXPECT_EQ(all.mid(5, 9),
              (QStringList{"# Status: Lukket (2)", "# Va_ID: B2 (1)", "Appelsin", "= 10", "# Va_ID: D4 (1)", "Eple", "= 2", "= 12",
                           "# Status: Ny (2)"}));
    view->SetExpanded(5, false);
    EXPECT_EQ(rows().mid(5, 2), (QStringList{"# Status: Lukket (2)", "# Status: Ny (2)"}));
    view->SetExpanded(1, false); // a subgroup closed takes only its own footer
    EXPECT_EQ(rows().mid(0, 4), (QStringList{"# Status: (tom) (1)", "# Va_ID: E5 (1)", "= 1", "# Status: Lukket (2)"}));
    view->grab(); // the footer rows paint their summaries

    view->SetGroupFootersVisible(false);
    view->FullExpand();
    EXPECT_EQ(rows().size(), 3 + 5 + 5);
}

// Rows dragged out of a view reach the view that takes them: its handler is asked while they
// are over it and called on the drop, with the view they come from. Other drags, a view's own
// rows and a refusal are left alone.
TEST_F(GridGrowthTest, DraggedRowsReachTheViewThatTakesThem)
{
    TGrid target{nullptr, QStringLiteral("cxgrRegel")};
    TGridView* into = target.AddView(QStringLiteral("viewRegel"));
    QStringList calls;
    bool answer = true;
    into->SetDropHandler([&](TGridView* source, bool drop) {
        calls << source->objectName() + (drop ? QStringLiteral(" slipp") : QStringLiteral(" over"));
        return answer;
    });
    view->SetRowDragEnabled(true);
    into->SetRowDragEnabled(true);
    EXPECT_TRUE(view->dragEnabled());
    EXPECT_TRUE(into->viewport()->acceptDrops());
    const auto dragOver = [into](QMimeData* data) {
        std::unique_ptr<QMimeData> owned(data);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(into->viewport(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(into->viewport(), &drop);
        return true;
    };
    EXPECT_TRUE(dragOver(TGridView::RowsMimeData(view)));
    EXPECT_EQ(calls, (QStringList{"viewVare over", "viewVare slipp"}));
    calls.clear();
    auto* text = new QMimeData;
    text->setText(QStringLiteral("A1"));
    EXPECT_FALSE(dragOver(text));
    EXPECT_FALSE(dragOver(TGridView::RowsMimeData(into)));
    EXPECT_TRUE(calls.isEmpty());
    answer = false;
    EXPECT_FALSE(dragOver(TGridView::RowsMimeData(view)));
    EXPECT_EQ(calls, QStringList{"viewVare over"});
}

TEST_F(GridGrowthTest, ValueAndTextFiltersShowInTheFilterBoxUntilCleared)
{
    grid.show();
    EXPECT_EQ(view->ColumnValues(QStringLiteral("Va_Status")), (QStringList{"", "Lukket", "Ny"}));
    view->SetValueFilter(QStringLiteral("Va_Status"), {QStringLiteral("Ny")});
    EXPECT_EQ(view->VisibleRowCount(), 2);
    view->SetFilter(QStringLiteral("Va_Navn"), QStringLiteral("BAN"));
    EXPECT_EQ(view->VisibleRowCount(), 1);
    EXPECT_EQ(view->FilterText(), QStringLiteral("Navn inneholder «BAN» og Status er Ny"));
    // The other columns' filters narrow the values offered.
    EXPECT_EQ(view->ColumnValues(QStringLiteral("Va_Status")), QStringList{"Ny"});
    QWidget* box = view->FilterBox();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->findChild<QLabel*>()->text(), view->FilterText());
    view->SetFilterBoxMode(TGridView::fbNever);
    EXPECT_FALSE(box->isVisible());
    view->SetFilterBoxMode(TGridView::fbNonEmpty);
    QTest::mouseClick(box->findChild<QToolButton*>(QStringLiteral("viewVare_FilterBox_Clear")), Qt::LeftButton);
    EXPECT_FALSE(view->HasFilter());
    EXPECT_EQ(view->VisibleRowCount(), 5);
    EXPECT_FALSE(box->isVisible());

    // The value filter through the header: the user ticks "Lukket" in the list.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->objectName() == QStringLiteral("dlgGridValueFilter")) {
                auto* list = d->findChild<QListWidget*>(QStringLiteral("lbValues"));
                for (int i = 0; i < list->count(); ++i)
                    if (list->item(i)->text() == QStringLiteral("Lukket"))
                        list->item(i)->setCheckState(Qt::Checked);
                d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            }
    });
    QHeaderView* header = view->horizontalHeader();
    Q_EMIT header->customContextMenuRequested(QPoint(header->sectionViewportPosition(2) + 5, 5));
    auto* menu = view->findChild<QMenu*>(QStringLiteral("viewVare_HeaderMenu"));
    ASSERT_TRUE(menu);
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Filter på verdier..."))
            a->trigger();
    EXPECT_EQ(view->VisibleRowCount(), 2);
    EXPECT_EQ(view->FilterText(), QStringLiteral("Status er Lukket"));
}

// The filter row under the captions: the hint while no text filter is set, the text typed into
// a column's cell keeps the rows whose text contains it (after the pause, or at Enter), Escape
// puts back the filter the cell had, leaving the cell keeps what it holds, and the cells
// follow the columns.
TEST_F(GridGrowthTest, TheFilterRowFiltersAColumnByTheTextTypedInItsCell)
{
    view->SetFilterRowVisible(true);
    grid.show();
    QHeaderView* header = view->horizontalHeader();
    QWidget* row = view->FilterRow();
    ASSERT_TRUE(row && row->isVisible());
    EXPECT_EQ(row->objectName(), QStringLiteral("viewVare_FilterRow"));
    // It lies under the captions, which keep their own height above it.
    EXPECT_EQ(row->geometry().bottom(), header->height() - 1);
    EXPECT_EQ(row->width(), header->width());
    EXPECT_GE(header->height() - row->height(), header->fontMetrics().height());
    const QImage plain = row->grab().toImage();
    view->SetFilterRowHint(QStringLiteral("Klikk her for å definere filter"));
    const QImage hinted = row->grab().toImage();
    EXPECT_NE(plain, hinted) << "the hint is drawn";

    const auto click = [&](int section) {
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(section) + 5, row->height() / 2));
    };
    auto* editor = row->findChild<QLineEdit*>(QStringLiteral("viewVare_FilterRowEditor"));
    ASSERT_TRUE(editor);
    click(1);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->x(), header->sectionViewportPosition(1) + 1);
    QTest::keyClicks(editor, QStringLiteral("AN"));
    EXPECT_EQ(view->VisibleRowCount(), 5) << "not at every keystroke";
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->VisibleRowCount() == 2; }, 3000)); // banan, ananas
    EXPECT_EQ(view->FilterText(), QStringLiteral("Navn inneholder «AN»"));
    EXPECT_NE(row->grab().toImage(), hinted) << "the typed text replaces the hint";
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(view->VisibleRowCount(), 3) << "Enter filters at once";

    // Another column's cell: the first keeps its filter; Escape puts back the empty one.
    click(2);
    EXPECT_EQ(editor->x(), header->sectionViewportPosition(2) + 1);
    EXPECT_TRUE(editor->text().isEmpty());
    QTest::keyClicks(editor, QStringLiteral("ny"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(view->VisibleRowCount(), 2);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(view->VisibleRowCount(), 3);
    EXPECT_EQ(view->FilterText(), QStringLiteral("Navn inneholder «A»"));

    // The name column moved first: its cell moves with it and holds its filter.
    header->moveSection(header->visualIndex(1), 0);
    click(1);
    EXPECT_EQ(editor->x(), header->sectionViewportPosition(1) + 1);
    EXPECT_EQ(editor->text(), QStringLiteral("A"));
    editor->clear();
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(editor, &out);
    EXPECT_FALSE(view->HasFilter());
    EXPECT_EQ(view->VisibleRowCount(), 5);

    const int withRow = header->height();
    view->SetFilterRowVisible(false);
    EXPECT_FALSE(row->isVisible());
    EXPECT_EQ(header->height(), withRow - row->height());
}

// The grid draws the text of its cells itself where the text fits: the rows look exactly as
// the style draws them (texts left and right, a selected row, a text too long for its column,
// pairs a font may kern, a combining accent, words beside a number), in a font that is shaped
// and in one that prefers no shaping, as the program's; left to right and right to left.
TEST_F(GridGrowthTest, CellsLookAsTheStyleDrawsThem)
{
    ds.First();
    ds.Edit();
    ds.FieldByName(QStringLiteral("Va_Status"))->SetValue(QStringLiteral("Tøy AV «Wå» To"));
    ds.Post();
    ds.Next();
    ds.Next();
    ds.Edit();
    ds.FieldByName(QStringLiteral("Va_Status"))->SetValue(QStringLiteral("Cafe\u0301 1/2"));
    ds.Post();
    ds.Next();
    ds.Edit();
    ds.FieldByName(QStringLiteral("Va_Status"))->SetValue(QStringLiteral("Str 42"));
    ds.Post();
    status->SetWidth(160);
    grid.show();
    navn->SetWidth(40); // "Appelsin" does not fit
    view->setCurrentIndex(view->model()->index(1, 0));
    view->selectRow(1);
    for (const QFont::StyleStrategy strategy : {QFont::PreferDefault, QFont::PreferNoShaping}) {
        SCOPED_TRACE(int(strategy));
        QFont font = view->font();
        font.setStyleStrategy(strategy);
        view->setFont(font);
        QApplication::processEvents();
        const QImage own = view->viewport()->grab().toImage();
        QAbstractItemDelegate* ownDelegate = view->itemDelegate();
        QStyledItemDelegate styled;
        view->setItemDelegate(&styled);
        const QImage byStyle = view->viewport()->grab().toImage();
        view->setItemDelegate(ownDelegate);
        EXPECT_EQ(own, byStyle);
    }
}

// A cell's roles asked in one call (as a cell is drawn) are what they are one by one: a
// record's own colour and weight, a column's text of its own and its alignment, on the rows
// of records and on the group rows.
TEST_F(GridGrowthTest, ACellsRolesInOneCallAreWhatEachRoleGives)
{
    view->OnGetRecordStyle = [](int record) {
        return TGridView::TRecordStyle{.Foreground = record == 1 ? QColor(Qt::red) : QColor(), .Bold = record == 3};
    };
    status->OnGetDisplayText = [](const QVariant& v) { return QStringLiteral("«%1»").arg(v.toString()); };
    antall->Alignment = Qt::AlignRight;
    grid.show();
    const int roles[] = {Qt::FontRole,       Qt::TextAlignmentRole, Qt::ForegroundRole, Qt::CheckStateRole,
                         Qt::DecorationRole, Qt::DisplayRole,       Qt::BackgroundRole, Qt::EditRole};
    const auto compare = [&](const char* what) {
        const QAbstractItemModel* model = view->model();
        ASSERT_GT(model->rowCount(), 0);
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                std::vector<QModelRoleData> together;
                for (int role : roles)
                    together.emplace_back(role);
                model->multiData(index, together);
                for (size_t r = 0; r < together.size(); ++r)
                    EXPECT_EQ(together[r].data(), index.data(roles[r]))
                        << what << ": row " << row << ", column " << column << ", role " << roles[r];
            }
    };
    compare("records");
    EXPECT_EQ(view->RowsIndex(1, QStringLiteral("Va_Status")).data().toString(), QStringLiteral("«Lukket»"));
    view->GroupBy(status);
    compare("grouped");
}

// The view draws the lines between its cells itself: in the places and colour the table
// draws them (given a line style of its own), over any painted region, a column hidden, the
// view scrolled or right to left.
TEST_F(GridGrowthTest, GridLinesLieWhereTheTableDrawsThem)
{
    vekt->SetWidth(300);
    grid.show();
    const auto drawn = [&](const QRegion& region) {
        QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        view->viewport()->render(&image, QPoint(), region, QWidget::DrawChildren);
        return image;
    };
    struct Case {
        const char* what;
        std::function<void()> set;
        QRegion region;
    };
    const QRegion whole(0, 0, 700, 400);
    const QRegion pieces = QRegion(3, 0, 120, 140) + QRegion(150, 12, 200, 170) + QRegion(0, 200, 700, 10);
    const Case cases[] = {
        {"whole", [] {}, whole},
        {"several rectangles", [] {}, pieces},
        {"a column hidden", [&] { status->SetVisible(false); }, pieces},
        {"scrolled", [&] { view->horizontalScrollBar()->setValue(37); }, whole},
        {"right to left", [&] { grid.setLayoutDirection(Qt::RightToLeft); }, pieces},
    };
    QStyleOptionViewItem option;
    option.initFrom(view);
    const QColor colour = QColor::fromRgba(static_cast<QRgb>(view->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, view)));
    for (const Case& c : cases) {
        c.set();
        QApplication::processEvents();
        ASSERT_EQ(view->gridStyle(), Qt::NoPen);
        const QImage own = drawn(c.region);
        view->setGridStyle(Qt::SolidLine);
        const QImage byTable = drawn(c.region);
        view->setGridStyle(Qt::NoPen);
        EXPECT_EQ(own, byTable) << c.what;
        // The lines are there: the wide column's cells end in a line of the grid's colour.
        const int section = view->model()->columnCount() - 1;
        const int y = view->rowViewportPosition(0) + view->rowHeight(0) - 1;
        const int x = view->columnViewportPosition(section) + view->columnWidth(section) / 2;
        if (c.region.contains(QPoint(x, y))) {
            EXPECT_EQ(QColor(own.pixel(x, y)), colour) << c.what;
        }
    }
}

TEST_F(GridGrowthTest, SortingByColumnsInTurnAndThePreviewUnderEachRow)
{
    view->SortByColumns({status, navn});
    QStringList names;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        names << view->model()->index(r, 1).data().toString();
    EXPECT_EQ(names, (QStringList{"kiwi", "Appelsin", "Eple", "ananas", "banan"}));

    grid.show();
    const int plain = view->rowHeight(0);
    view->SetPreviewColumn(navn);
    EXPECT_TRUE(view->isColumnHidden(1)); // shown under the row, not as a column
    EXPECT_EQ(view->rowHeight(0), plain);
    view->SetPreviewVisible(true);
    EXPECT_GE(view->rowHeight(0), plain + view->fontMetrics().height());
    EXPECT_EQ(view->model()->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignVertical_Mask, int(Qt::AlignTop));
    EXPECT_FALSE(view->grab().isNull());
    view->SetPreviewVisible(false);
    EXPECT_EQ(view->rowHeight(0), plain);
}

TEST_F(GridGrowthTest, TheCardViewShowsTheRowsOfItsTableAndFollowsTheRecord)
{
    TGridCardView* cards = grid.AddCardView(QStringLiteral("cardVare"), view);
    grid.SetLevelCaption(view, QStringLiteral("Liste"));
    grid.SetLevelCaption(cards, QStringLiteral("Kort"));
    grid.show();
    ASSERT_TRUE(grid.LevelTabs()->isVisible());
    EXPECT_EQ(grid.LevelTabs()->tabText(1), QStringLiteral("Kort"));
    grid.LevelTabs()->setCurrentIndex(1);
    EXPECT_EQ(grid.ActiveLevel(), cards);
    EXPECT_EQ(grid.ActiveView(), view);

    view->SortBy(navn, Qt::DescendingOrder);
    view->SetFilter(QStringLiteral("Va_Navn"), QStringLiteral("an"));
    id->SetVisible(false);
    ASSERT_EQ(cards->model()->rowCount(), 2); // banan and ananas
    EXPECT_EQ(cards->CardLines(0), (QStringList{"Navn: banan", "Status: Ny", "Va_Antall: 9", "Va_Pris: 0,10", "Va_Vekt: 0,10"}));
    cards->setCurrentIndex(cards->model()->index(1, 0));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Va_Navn"))->AsString(), QStringLiteral("ananas"));
    ds.SetRecNo(1); // banan
    EXPECT_EQ(cards->currentIndex().row(), 0);
    EXPECT_EQ(cards->FocusedRecord(), 0);
}

// "Tilpass kolonner": the user hides a column and moves another to the front (Avbryt changes
// nothing); with automatic width the shown columns share the view's width in proportion.
TEST_F(GridGrowthTest, TheUserChoosesTheColumnsAndTheyShareTheWidth)
{
    const auto answer = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->objectName() == QStringLiteral("dlgGridColumns")) {
                    auto* list = d->findChild<QListWidget*>(QStringLiteral("lbColumns"));
                    for (int i = 0; i < list->count(); ++i)
                        if (list->item(i)->text() == QStringLiteral("Status"))
                            list->item(i)->setCheckState(Qt::Unchecked);
                    for (int i = 0; i < list->count(); ++i)
                        if (list->item(i)->text() == QStringLiteral("Navn"))
                            list->setCurrentRow(i);
                    d->findChild<QPushButton*>(QStringLiteral("btnUp"))->click();
                    d->findChild<QPushButton*>(ok ? QStringLiteral("btnOK") : QStringLiteral("btnCancel"))->click();
                }
        });
    };
    QHeaderView* h = view->horizontalHeader();
    const auto shown = [&] {
        QStringList captions;
        for (int v = 0; v < h->count(); ++v)
            if (!h->isSectionHidden(h->logicalIndex(v)))
                captions << view->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
        return captions;
    };
    const QStringList before = shown();
    answer(false);
    EXPECT_FALSE(view->CustomizeColumns());
    EXPECT_EQ(shown(), before);
    answer(true);
    ASSERT_TRUE(view->CustomizeColumns());
    EXPECT_FALSE(status->Visible());
    EXPECT_EQ(view->Columns().first(), navn);
    QStringList expected = before;
    expected.removeAll(QStringLiteral("Status"));
    expected.move(expected.indexOf(QStringLiteral("Navn")), 0);
    EXPECT_EQ(shown(), expected);

    grid.show();
    id->SetWidth(50);
    navn->SetWidth(150);
    view->SetColumnAutoWidth(true);
    const auto total = [&] {
        int sum = 0;
        for (int s = 0; s < h->count(); ++s)
            if (!h->isSectionHidden(s))
                sum += h->sectionSize(s);
        return sum;
    };
    EXPECT_EQ(total(), view->viewport()->width());
    const double ratio = double(h->sectionSize(1)) / h->sectionSize(0); // Navn against Va_ID
    EXPECT_NEAR(ratio, 3.0, 0.1);
    grid.resize(1000, 400);
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    EXPECT_EQ(total(), view->viewport()->width());
    EXPECT_GT(view->viewport()->width(), 700);
}

// A grid's row numbers and column captions, each section kept as a picture, look exactly as
// the header draws them: plain, the selected rows' and columns', the current cell's and a
// sorted column's, in Fusion and in the kit's style, drawn at first and then, the selection
// moved, from the pictures or anew.
class TKeptProbe : public TKeptSectionsHeader {
public:
    using TKeptSectionsHeader::TKeptSectionsHeader;
    QImage Drawn(int logical, bool kept) const
    {
        const QRect rect(2, 1, orientation() == Qt::Vertical ? width() : sectionSize(logical),
                         orientation() == Qt::Vertical ? sectionSize(logical) : height());
        QImage image(rect.size() + QSize(4, 2), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        painter.setFont(font());
        painter.setLayoutDirection(layoutDirection()); // as a painter on the header itself
        if (kept)
            paintSection(&painter, rect, logical);
        else
            QHeaderView::paintSection(&painter, rect, logical);
        return image;
    }
};

TEST(GridHeaders, SectionsKeptAsPicturesLookAsTheHeaderDrawsThem)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ostrel::ui::TKitStyle kit;
    for (QStyle* style : {fusion.get(), static_cast<QStyle*>(&kit)}) {
        SCOPED_TRACE(style == &kit ? "kit" : "Fusion");
        QTableWidget table(12, 4);
        table.setHorizontalHeaderLabels({QStringLiteral("Varenr"), QStringLiteral("Navn"), QStringLiteral("Pris"),
                                         QStringLiteral("Antall på lager")});
        auto* numbers = new TKeptProbe(Qt::Vertical, &table);
        auto* captions = new TKeptProbe(Qt::Horizontal, &table);
        for (TKeptProbe* header : {numbers, captions}) {
            header->setSectionsClickable(true);
            header->setHighlightSections(true); // the selected rows' and columns' sections drawn bold
            header->setStyle(style);
        }
        table.setVerticalHeader(numbers);
        table.setHorizontalHeader(captions);
        captions->setSortIndicatorShown(true);
        captions->setSortIndicator(2, Qt::DescendingOrder);
        table.setStyle(style);
        table.resize(420, 420);
        table.show();
        // Each section in more than one state: the selection moves between the drawings.
        const std::function<void()> selections[] = {
            [&] {
                table.setCurrentCell(7, 1);
                table.setRangeSelected(QTableWidgetSelectionRange(9, 0, 10, 3), true);
            },
            [&] {
                table.clearSelection();
                table.setCurrentCell(9, 0);
                table.setRangeSelected(QTableWidgetSelectionRange(6, 0, 7, 3), true);
            },
            [&] { table.selectRow(4); }, // its neighbours as before, only its own state new
            [&] { table.selectColumn(2); },
        };
        for (int time = 0; time < 4; ++time) {
            selections[time]();
            QApplication::processEvents();
            for (TKeptProbe* header : {numbers, captions})
                for (int section = 0; section < header->count(); ++section) {
                    SCOPED_TRACE(testing::Message() << (header == numbers ? "row " : "column ") << section << ", time " << time);
                    EXPECT_EQ(header->Drawn(section, true), header->Drawn(section, false));
                }
        }
    }
}

} // namespace

#include "test_grid.moc"
