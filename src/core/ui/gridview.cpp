/*
 * Shows a dataset in a table with sorting, filtering, grouping, summaries, previews and storable
 * layouts. Data passes from the dataset through FModel, the filtering and sorting FProxy and the
 * grouping FGroups to the view, so a row number means something else at each stage and has to be
 * mapped. The column objects hold the wanted state; ApplyColumns pushes it into the header, then
 * sorts, groups and fits widths, while FApplying keeps the header's signals from being taken for
 * the user's changes. FollowDataSet and currentChanged tie the current row to the dataset's record
 * in both directions.
 */
#include "core/ui/gridview.h"
#include "core/dataset.h"
#include "core/datasetmodel.h"
#include "core/dialogs.h"
#include "core/ui/eventguard.h"
#include "core/formatfloat.h"
#include "core/valuetext.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/grid.h"
#include "core/ui/griddelegate.h"
#include "core/ui/gridfilterbox.h"
#include "core/ui/gridfilterrow.h"
#include "core/ui/gridfooter.h"
#include "core/ui/gridgroupbybox.h"
#include "core/ui/gridgroups.h"
#include "core/ui/gridheader.h"
#include "core/ui/gridproxy.h"
#include "core/ui/gridrowheader.h"
#include "core/ui/gridvalues.h"

#include <utility>
#include <QCollator>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDrag>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>
#include <QPainter>
#include <QStyleOption>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSettings>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

using ostrel::ui::grid::caseBlindCollator;
using ostrel::ui::grid::compareValues;
using ostrel::ui::grid::kDragMime;

namespace {

const QString kRowsMime = QStringLiteral("application/x-ostrel-gridrows");

// The rows of a view in a drag inside this program: the view they come from.
class TGridRowsMimeData : public QMimeData {
public:
    // RowsSource reads the pointer and not the bytes set here. As a QPointer it turns null if the
    // source view is destroyed while the drag lasts.
    explicit TGridRowsMimeData(TGridView* source) : Source(source)
    {
        setData(kRowsMime, source->objectName().toUtf8());
    }
    QPointer<TGridView> Source;
};

} // namespace

// ---------------------------------------------------------------------------------------

TGridView::TGridView(TGrid* grid, const QString& name) : QTableView(grid), FGrid(grid)
{
    setObjectName(name);
    FProxy = new TGridProxy(this);
    FGroups = new TGridGroupModel(this);
    // FModel is looked up at each call, because SetDataSet replaces it while this function stays
    // in place. Without a model the values are compared by their own types.
    FGroups->Compare = [this](int section, const QVariant& a, const QVariant& b) {
        return compareValues(a, b, FModel ? FModel->FieldOfColumn(section) : nullptr);
    };
    // Builds the text of a group row: caption "Sted", value "Oslo" and count 3 give "Sted: Oslo
    // (3)". A null value reads "(tom)". The value goes through CellText, so the group is named as
    // its cells would show it.
    FGroups->GroupText = [this](int section, const QVariant& value, int count) {
        const TGridColumn* c = ColumnOfSection(section);
        const TField* f = FModel ? FModel->FieldOfColumn(section) : nullptr;
        const QString caption = FProxy->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        const QString text = value.isNull() ? QStringLiteral("(tom)") : CellText(c, f, value);
        return QStringLiteral("%1: %2 (%3)").arg(caption, text).arg(count);
    };
    // The view works on FGroups, which reads FProxy. FModel joins the chain later, in SetDataSet,
    // so until then there are no sections and the code below has to manage with FModel null.
    FGroups->setSourceModel(FProxy);
    FFooter = new TGridFooter(this);
    FFooter->hide();
    FGroupByBox = new TGridGroupByBox(this);
    FGroupByBox->hide();
    FFilterBox = new TGridFilterBox(this);
    FFilterBox->hide();
    // A view made by Designer gets its name after construction: its parts follow it.
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        FFooter->setObjectName(name + QStringLiteral("_Footer"));
        FGroupByBox->setObjectName(name + QStringLiteral("_GroupByBox"));
        FFilterBox->setObjectName(name + QStringLiteral("_FilterBox"));
    });
    setHorizontalHeader(new TGridHeader(this));
    setVerticalHeader(new TGridRowHeader(this));
    setModel(FGroups);
    setItemDelegate(new TGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view draws solid grid lines itself (PaintGridLines); the table keeps a line's room
    // and draws them only when given a line style.
    setGridStyle(Qt::NoPen);
    UpdateRowHeight();
    QHeaderView* h = horizontalHeader();
    h->setSectionsMovable(true);
    h->setResizeContentsPrecision(0); // best fit measures the rows in sight only
    h->setSortIndicator(-1, Qt::AscendingOrder);
    h->setSortIndicatorClearable(true);
    // Sorting a chunked model sorts every row, so all rows are fetched first.
    connect(h, &QHeaderView::sortIndicatorChanged, this, [this](int section, Qt::SortOrder order) {
        // ApplySort moves the indicator itself with FApplying set. Taken for a click, that would
        // clear the tie breakers that SortByColumns has just put in FThenSortColumns.
        if (FApplying)
            return;
        FetchAll();
        FSortColumn = ColumnOfSection(section);
        FSortOrder = order;
        FThenSortColumns.clear();
    });
    // Stands after the connection above on purpose: this call links the table's own sorting to the
    // same signal, and Qt runs slots in the order they were connected. The rows are therefore
    // fetched before the table sorts them.
    setSortingEnabled(true);
    connect(h, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (FApplying)
            return;
        // Hiding a section reports size 0. That must not replace the column's width, which is
        // needed when the column is shown again.
        if (TGridColumn* c = ColumnOfSection(section); c && size > 0)
            c->FWidth = size;
        FFooter->update();
        if (FFilterRow)
            FFilterRow->Place();
    });
    connect(h, &QHeaderView::sectionMoved, this, [this] {
        // A move made by the user is copied into the order of FColumns. Without this the next
        // ApplyColumns would push the former order back into the header.
        if (!FApplying)
            TakeHeaderState();
        FFooter->update();
        if (FFilterRow)
            FFilterRow->Place();
    });
    // The footer and the filter row lie outside the scrolled viewport but line up with its
    // columns, so both are told when the horizontal position changes.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, FFooter.data(), qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (FFilterRow)
            FFilterRow->Place();
    });
    h->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(h, &QHeaderView::customContextMenuRequested, this, ostrel::ui::Guarded([this](const QPoint& pos) { ShowHeaderMenu(pos); }));
    // A header dragged down-and-out or up-and-out of the header starts a drag onto the group-by box.
    h->viewport()->installEventFilter(this);
    connect(FGroups, &QAbstractItemModel::modelReset, this, [this] { ModelWasReset(); });
    // The cache is dropped before the footer is refreshed, because Summaries hands out the stored
    // values as long as they are marked valid. Changed data calls for a repaint only: whether the
    // footer shows at all depends on the columns' summary kinds, not on the rows.
    connect(FProxy, &QAbstractItemModel::rowsInserted, this, [this] { InvalidateSummaries(); UpdateFooter(); });
    connect(FProxy, &QAbstractItemModel::rowsRemoved, this, [this] { InvalidateSummaries(); UpdateFooter(); });
    connect(FProxy, &QAbstractItemModel::dataChanged, this, [this] { InvalidateSummaries(); FFooter->update(); });
    if (FGrid)
        FGrid->AdoptView(this);
}

// Takes any widget as parent. For one that is not a TGrid the cast gives null, so the main
// constructor runs without a grid and the view is put under the given parent here.
TGridView::TGridView(QWidget* parent) : TGridView(qobject_cast<TGrid*>(parent), QString())
{
    if (!FGrid && parent)
        setParent(parent); // a view outside a grid: shown where it was placed
}

TGridView::~TGridView()
{
    // Columns and links go after this object's members: they must not reach back into them.
    for (TGridColumn* c : FColumns)
        disconnect(c, nullptr, this, nullptr);
    for (const auto& link : FDataSetLinks)
        disconnect(link);
    disconnect(FGroups, nullptr, this, nullptr);
    disconnect(FProxy, nullptr, this, nullptr);
    // A part that has been given a parent is deleted by that parent. One that still has none
    // belongs to nobody else and is deleted here; a part already gone reads as null.
    for (QWidget* part : {FFooter.data(), FGroupByBox.data(), FFilterBox.data()})
        if (part && !part->parent())
            delete part;
}

QWidget* TGridView::Footer() const { return FFooter; }
QWidget* TGridView::GroupByBox() const { return FGroupByBox; }
QWidget* TGridView::FilterBox() const { return FFilterBox; }
QWidget* TGridView::FilterRow() const { return FFilterRow; }

// Gives 0 while the row is switched off or has not been made yet, so the result can be used as
// extra height without a test.
int TGridView::FilterRowHeight() const
{
    return FFilterRowVisible && FFilterRow ? FFilterRow->RowHeight() : 0;
}

// The row is made when it is first shown and afterwards just shown or hidden. The header is then
// asked for its new size, and updateGeometries lays out the table and places the row by it.
void TGridView::SetFilterRowVisible(bool visible)
{
    if (visible && !FFilterRow)
        FFilterRow = new TGridFilterRow(this, horizontalHeader());
    FFilterRowVisible = visible;
    if (FFilterRow)
        FFilterRow->setVisible(visible);
    horizontalHeader()->updateGeometry();
    updateGeometries();
}

void TGridView::SetFilterRowHint(const QString& hint)
{
    FFilterRowHint = hint;
    if (FFilterRow)
        FFilterRow->update();
}

// The filter row lies in the header's lower part, which the header keeps free of captions.
void TGridView::updateGeometries()
{
    // The base call comes first because it settles the header's height, by which the row is
    // placed: with a header 50 high and a row of 22 the row starts at y 28.
    QTableView::updateGeometries();
    if (FFilterRow && FFilterRowVisible) {
        const QHeaderView* h = horizontalHeader();
        const int height = FFilterRow->RowHeight();
        FFilterRow->setGeometry(0, h->height() - height, h->width(), height);
        FFilterRow->raise();
        FFilterRow->Place();
    }
}

void TGridView::SetDataSet(TDataSet* dataSet)
{
    // Setting the present dataset again is skipped, so the model, its fetched rows and the current
    // row stay. The test on FModel lets the call through if a dataset is set but has no model.
    if (dataSet == FDataSet && (FModel || !dataSet))
        return;
    // The links to the former dataset go first, otherwise its record changes would still move the
    // current row of this view.
    for (const auto& link : FDataSetLinks)
        disconnect(link);
    FDataSetLinks.clear();
    TDataSetModel* old = FModel;
    FModel = nullptr;
    FDataSet = dataSet;
    if (dataSet) {
        FModel = new TDataSetModel(dataSet, this);
        // Each move of the dataset's current record is followed in the view before
        // CurrentRecordChanged is sent, so a receiver finds the view already on the new record. A
        // destroyed dataset is handled as one set to null.
        FDataSetLinks << connect(dataSet, &TDataSet::currentChanged, this,
                                 [this] {
                                     FollowDataSet();
                                     Q_EMIT CurrentRecordChanged();
                                 })
                      << connect(dataSet, &QObject::destroyed, this, [this] { SetDataSet(nullptr); });
    }
    // The proxy is handed the new source before the former model is deleted, so it does not point
    // at a deleted object. The null model of a view without a dataset takes the same way.
    FProxy->setSourceModel(FModel);
    delete old;
    ModelWasReset();
    FollowDataSet();
}

void TGridView::ModelWasReset()
{
    InvalidateSummaries();
    // A view without columns gets one for each field once the dataset is open. The flag marks them
    // as provisional: the first call of CreateColumn throws them away.
    if (FColumns.isEmpty() && FDataSet && FDataSet->Active() && FDataSet->FieldCount() > 0) {
        CreateColumnsFromFields();
        FColumnsFromFields = !FColumns.isEmpty();
    }
    // Without grid mode all rows are loaded at once. Grouping needs them in grid mode too, since
    // groups built from the first chunk alone would lack the records that come later.
    if (!FGridMode || FGroups->Grouped())
        FetchAll();
    ApplyColumns();
    Q_EMIT FProxy->headerDataChanged(Qt::Horizontal, 0, std::max(0, FProxy->columnCount() - 1));
}

// --- columns ---------------------------------------------------------------------------

TGridColumn* TGridView::CreateColumn(const QString& name, const QString& fieldName)
{
    // Columns made from the fields give way to the first one made explicitly. RemoveColumns clears
    // the flag as well, so the next calls add to the list instead of emptying it again.
    if (FColumnsFromFields)
        RemoveColumns();
    auto* c = new TGridColumn(this, name, fieldName);
    FColumns.append(c);
    // The pointer is compared and not followed here, as the column's own part is already gone when
    // destroyed is sent.
    connect(c, &QObject::destroyed, this, [this, c] { FColumns.removeAll(c); });
    ApplyColumns();
    return c;
}

// Names each column after the view and the field: view "tvSak" and field "Id" give "tvSakId".
// Stored layouts are matched by these names, so renaming a view or a field makes an earlier layout
// miss. Field names are read as Latin-1, captions as UTF-8.
QList<TGridColumn*> TGridView::AddColumns(const QList<std::pair<const char*, const char*>>& columns, bool editing)
{
    QList<TGridColumn*> made;
    for (const auto& [field, caption] : columns) {
        TGridColumn* c = CreateColumn(objectName() + QString::fromLatin1(field), QString::fromLatin1(field));
        c->SetCaption(QString::fromUtf8(caption));
        c->SetEditing(editing);
        made.append(c);
    }
    return made;
}

void TGridView::CreateColumnsFromFields()
{
    // Columns that exist already are left alone, and a closed dataset has no fields to go by, so
    // the call can be repeated without effect in both cases.
    if (!FColumns.isEmpty() || !FDataSet || !FDataSet->Active())
        return;
    // While FApplying is set ColumnChanged returns at once, so nothing is applied from a list that
    // is half built.
    FApplying = true;
    for (TField* f : FDataSet->Fields()) {
        auto* c = new TGridColumn(this, objectName() + f->FieldName(), f->FieldName());
        c->FVisible = f->Visible;
        c->FFollowsField = true;
        FColumns.append(c);
    }
    FApplying = false;
    // A layout restored before there were columns has waited for this moment. The columns' fresh
    // state is first kept as the design layout, the one a reset returns to. The waiting layout is
    // then applied if its column names, sorted, equal those just made; with one name more or less
    // it is dropped. Moving it out of the member makes this a single try.
    if (FPendingLayout) {
        const std::unique_ptr<TLayout> pending = std::move(FPendingLayout);
        FDesignLayout = std::make_unique<TLayout>(CurrentLayout());
        QStringList have, want;
        for (TGridColumn* c : FColumns)
            have << c->objectName();
        for (const TColumnState& s : pending->Columns)
            want << s.Name;
        have.sort();
        want.sort();
        if (have == want)
            ApplyLayout(*pending);
    }
    ApplyColumns();
    // What the window's handlers change in the new columns (shown or not, edited or not) is
    // applied to the header and the geometries once, not once for every change.
    BeginUpdate();
    // The scope guard closes the update also when a receiver of ColumnsCreated throws. Otherwise
    // the depth would stay above zero and ApplyColumns would go on postponing its work.
    const auto applied = qScopeGuard([this] { EndUpdate(); });
    Q_EMIT ColumnsCreated();
}

void TGridView::RemoveColumns()
{
    // The list is emptied before the columns are deleted, because a column's destroyed signal can
    // run a handler that changes FColumns. What else refers to the columns, such as the sort, the
    // groups, the layouts and the filters, is dropped before the deletion too.
    const QList<TGridColumn*> columns = std::exchange(FColumns, {});
    FColumnsFromFields = false;
    FSortColumn = nullptr;
    FThenSortColumns.clear();
    FGroupColumns.clear();
    FPreviewColumn = nullptr;
    FDesignLayout.reset();
    FPendingLayout.reset();
    FFilters.clear();
    qDeleteAll(columns);
    ApplyColumns();
    UpdateBoxes();
}

// Case does not count. If two columns show the same field, the first in FColumns is found, so the
// order of the columns decides. The result is null when no column shows the field.
TGridColumn* TGridView::ColumnByFieldName(const QString& fieldName) const
{
    for (TGridColumn* c : FColumns)
        if (c->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

TGridColumn* TGridView::FindColumn(const QString& name) const
{
    for (TGridColumn* c : FColumns)
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

// Gives -1 without a model or a column. Callers take a negative section to mean that the column
// has no place in the header and skip it.
int TGridView::SectionOf(const TGridColumn* column) const
{
    return FModel && column ? FModel->ColumnOfField(column->FieldName()) : -1;
}

// The way back from a section goes by field name, so a section whose field has no column object
// gives null. ApplyColumns hides such sections.
TGridColumn* TGridView::ColumnOfSection(int section) const
{
    const TField* f = FModel ? FModel->FieldOfColumn(section) : nullptr;
    return f ? ColumnByFieldName(f->FieldName()) : nullptr;
}

TGridColumn* TGridView::FindColumnOfIndex(const QModelIndex& index) const
{
    return ColumnOfSection(index.column());
}

// The index counts in FColumns, hidden columns included, and is brought into range: 9 in a list of
// four moves the column to place 3. A column of another view is ignored.
void TGridView::MoveColumn(TGridColumn* column, int index)
{
    const int from = FColumns.indexOf(column);
    if (from < 0)
        return;
    FColumns.move(from, std::clamp(index, 0, int(FColumns.size()) - 1));
    ColumnChanged(nullptr);
}

// Applies a change made to a column, whichever column it was. While updates are held back
// ApplyColumns just notes that work is pending, and the header is left alone until EndUpdate calls
// here again.
void TGridView::ColumnChanged(TGridColumn*)
{
    if (FApplying)
        return;
    InvalidateSummaries();
    ApplyColumns();
    if (FUpdateDepth > 0)
        return;
    if (FProxy->columnCount() > 0)
        Q_EMIT FProxy->headerDataChanged(Qt::Horizontal, 0, FProxy->columnCount() - 1);
    horizontalHeader()->updateGeometry();
    updateGeometries();
}

void TGridView::EndUpdate()
{
    // Updates can be nested: the work is done when the outermost one ends, and then only if
    // ApplyColumns was held back meanwhile. A call with no update open is ignored, so the depth
    // does not go below zero.
    if (FUpdateDepth == 0 || --FUpdateDepth > 0 || !FColumnsPending)
        return;
    FColumnsPending = false;
    ColumnChanged(nullptr);
}

void TGridView::LayOutRowsNow()
{
    indexAt(QPoint()); // asking for an index carries out the pending layout and stops its timer
}

void TGridView::ApplyColumns()
{
    if (FUpdateDepth > 0) {
        FColumnsPending = true;
        return;
    }
    // Hiding, resizing and moving sections makes the header send signals. Without this flag their
    // handlers would write the half applied state back into the columns.
    FApplying = true;
    // A column made for a field is shown as the field is, as long as nobody chose otherwise.
    if (FDataSet)
        for (TGridColumn* c : FColumns)
            if (c->FFollowsField)
                if (const TField* f = FDataSet->FindField(c->FieldName()))
                    c->FVisible = f->Visible;
    QHeaderView* h = horizontalHeader();
    const int sections = FModel ? FModel->columnCount() : 0;
    const QList<TGridColumn*> grouped = GroupColumns();
    for (int s = 0; s < sections; ++s) {
        TGridColumn* c = ColumnOfSection(s);
        // A grouped column shows in its group rows, the preview column under the rows.
        setColumnHidden(s, !c || !c->Visible() || grouped.contains(c) || (c && c == FPreviewColumn));
        // A column without a width of its own keeps the size its section has now.
        if (c && c->Width() > 0)
            h->resizeSection(s, c->Width());
    }
    // Sections are moved into place from the left, so those before visual are settled and a later
    // move from further right does not disturb them. Hidden columns take a place like the others;
    // a column without a section is passed over and uses none.
    int visual = 0;
    for (const TGridColumn* c : FColumns) {
        const int s = SectionOf(c);
        if (s < 0)
            continue;
        if (h->visualIndex(s) != visual)
            h->moveSection(h->visualIndex(s), visual);
        ++visual;
    }
    // Cleared before the steps below, since FitColumnsToWidth does nothing while it is set. The
    // sort comes before the grouping, so the groups are built on rows already in order, and the
    // widths come last, when it is known which sections are shown.
    FApplying = false;
    ApplySort();
    ApplyGrouping();
    UpdateFooter();
    FitColumnsToWidth();
}

void TGridView::ApplySort()
{
    FApplying = true;
    QHeaderView* h = horizontalHeader();
    const int sortSection = SectionOf(FSortColumn);
    if (sortSection >= 0) {
        FetchAll();
        // The header signals a change of the indicator only, so with the same section and order
        // nobody would sort. The proxy is then sorted directly; otherwise the table's own sorting
        // follows from the signal.
        if (h->sortIndicatorSection() == sortSection && h->sortIndicatorOrder() == FSortOrder)
            FProxy->sort(sortSection, FSortOrder); // the tie breakers may have changed
        else
            h->setSortIndicator(sortSection, FSortOrder);
    } else {
        // Section -1 stands for no sorting. This is also the way taken when the sort column's
        // field is missing from the dataset.
        h->setSortIndicator(-1, Qt::AscendingOrder);
    }
    FApplying = false;
}

// Copies the header's visual order into FColumns, the opposite way of ApplyColumns. Columns
// without a section get INT_MAX and land last, and the stable sort keeps the order they had among
// themselves.
void TGridView::TakeHeaderState()
{
    const QHeaderView* h = horizontalHeader();
    std::stable_sort(FColumns.begin(), FColumns.end(), [this, h](const TGridColumn* a, const TGridColumn* b) {
        const int sa = SectionOf(a), sb = SectionOf(b);
        const int va = sa < 0 ? INT_MAX : h->visualIndex(sa);
        const int vb = sb < 0 ? INT_MAX : h->visualIndex(sb);
        return va < vb;
    });
}

// --- behaviour -------------------------------------------------------------------------

void TGridView::FetchAll()
{
    // The model hands out its rows in chunks, so it is asked until it has no more. Work that
    // depends on all rows, such as sorting, filtering and grouping, calls this first.
    while (FModel && FModel->canFetchMore({}))
        FModel->fetchMore({});
}

// In grid mode rows are fetched when they are needed. Switching it on gives back nothing that has
// been fetched; switching it off fetches the rest at once.
void TGridView::SetGridMode(bool on)
{
    FGridMode = on;
    if (!on)
        FetchAll();
}

// Switching the filtering off also lifts the filters in force, because the header menu's entry for
// removing them disappears with it.
void TGridView::SetColumnFiltering(bool on)
{
    FColumnFiltering = on;
    if (!on)
        ClearFilter();
}

void TGridView::SetFilter(const QString& fieldName, const QString& text)
{
    // Filters are kept under the field name in lower case, and each lookup has to lower the name
    // as well. The subscript makes an empty entry for a field that has none; it is removed again
    // when neither a text nor values remain, so that an empty FFilters means that nothing is
    // filtered.
    TColumnFilter& f = FFilters[fieldName.toLower()];
    f.Contains = text;
    if (f.Contains.isEmpty() && f.Values.isEmpty())
        FFilters.remove(fieldName.toLower());
    FiltersChanged();
}

// Values are kept in lower case, as PassesFilters compares them with the lowered cell text. An
// empty list lifts this condition, while a text condition on the same field stays.
void TGridView::SetValueFilter(const QString& fieldName, const QStringList& values)
{
    TColumnFilter& f = FFilters[fieldName.toLower()];
    f.Values.clear();
    for (const QString& v : values)
        f.Values << v.toLower();
    if (f.Contains.isEmpty() && f.Values.isEmpty())
        FFilters.remove(fieldName.toLower());
    FiltersChanged();
}

void TGridView::ClearFilter()
{
    if (FFilters.isEmpty())
        return;
    FFilters.clear();
    FiltersChanged();
}

void TGridView::FiltersChanged()
{
    FetchAll(); // the filter holds for every row, not only those fetched
    // The proxy has to refilter before the summaries are dropped and the boxes updated, so that
    // they show the new state. FollowDataSet comes last and brings the current row back to the
    // dataset's record if the filter still lets it through.
    FProxy->FilterChanged();
    if (FFilterRow)
        FFilterRow->update();
    InvalidateSummaries();
    UpdateFooter();
    UpdateBoxes();
    if (FProxy->columnCount() > 0)
        Q_EMIT FProxy->headerDataChanged(Qt::Horizontal, 0, FProxy->columnCount() - 1);
    FollowDataSet();
}

// Puts the filters into words in the order of the columns. With the values "oslo" and "bergen" on
// Sted and the text "an" on Navn it gives "Sted er Bergen eller Oslo og Navn inneholder «an»". A
// filter on a field without a column takes part in the filtering but not in this text.
QString TGridView::FilterText() const
{
    QStringList parts;
    for (const TGridColumn* c : FColumns) {
        const auto it = FFilters.constFind(c->FieldName().toLower());
        if (it == FFilters.cend())
            continue;
        const int section = SectionOf(c);
        const QString caption = section >= 0 ? FProxy->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString()
                                             : c->FieldName();
        if (!it->Contains.isEmpty())
            parts << QStringLiteral("%1 inneholder «%2»").arg(caption, it->Contains);
        if (!it->Values.isEmpty()) {
            // The values as the column shows them.
            QStringList shown;
            for (const QString& v : ColumnValues(c->FieldName()))
                if (it->Values.contains(v.toLower()))
                    shown << v;
            // ColumnValues is narrowed by the filters of the other columns, so a chosen value can
            // be absent from it. It is then added in the lower case it is stored in.
            for (const QString& v : it->Values)
                if (!std::any_of(shown.cbegin(), shown.cend(), [&](const QString& s) { return s.toLower() == v; }))
                    shown << v;
            parts << QStringLiteral("%1 er %2").arg(caption, shown.join(QStringLiteral(" eller ")));
        }
    }
    return parts.join(QStringLiteral(" og "));
}

// Lists the distinct texts of a column for the value filter. The column's own filter is left out
// of the test, so values not chosen now can still be picked, while the filters of other columns do
// narrow the list. A closed dataset or an unknown field gives an empty list.
QStringList TGridView::ColumnValues(const QString& fieldName) const
{
    const TField* f = FDataSet && FDataSet->Active() ? FDataSet->FindField(fieldName) : nullptr;
    if (!f)
        return {};
    const TGridColumn* c = ColumnByFieldName(fieldName);
    QHash<QString, QString> seen; // lower case -> as shown first
    for (int r = 0, n = RecordCount(); r < n; ++r) {
        if (!PassesFilters(r, fieldName.toLower()))
            continue;
        const QString text = CellText(c, f, FDataSet->CellValue(r, f->Index()));
        // Texts that differ in case only are one value, shown in the spelling met first: "Oslo"
        // followed by "OSLO" stays "Oslo".
        seen.insert(text.toLower(), seen.value(text.toLower(), text));
    }
    QStringList values = seen.values();
    std::sort(values.begin(), values.end(),
              [](const QString& a, const QString& b) { return caseBlindCollator().compare(a, b) < 0; });
    return values;
}

void TGridView::SetFilterBoxMode(TFilterBoxMode mode)
{
    FFilterBoxMode = mode;
    UpdateBoxes();
}

void TGridView::AskFilter(int section)
{
    const TGridColumn* c = ColumnOfSection(section);
    if (!FColumnFiltering || !c)
        return;
    const QString caption = FProxy->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    const auto text = Dialogs().Input(QStringLiteral("Filter"), QStringLiteral("Vis rader der %1 inneholder:").arg(caption),
                                      FFilters.value(c->FieldName().toLower()).Contains, false);
    // An emptied text lifts the text condition, whereas no answer leaves the filter as it was.
    // Spaces around the text are cut off, so a text of spaces counts as empty.
    if (text)
        SetFilter(c->FieldName(), text->trimmed());
}

void TGridView::AskValueFilter(int section)
{
    const TGridColumn* c = ColumnOfSection(section);
    if (!FColumnFiltering || !c)
        return;
    const QString caption = FProxy->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgGridValueFilter"));
    dialog.setWindowTitle(QStringLiteral("Filter - %1").arg(caption));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Vis rader der %1 er:").arg(caption), &dialog));
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lbValues"));
    // The chosen values are in lower case, which is why each listed value is lowered before the
    // comparison that ticks it.
    const QStringList chosen = FFilters.value(c->FieldName().toLower()).Values;
    for (const QString& v : ColumnValues(c->FieldName())) {
        auto* item = new QListWidgetItem(v.isEmpty() ? QStringLiteral("(tom)") : v, list);
        // The item's text may be "(tom)" in place of an empty value, so the real value is kept
        // beside it and read back after OK.
        item->setData(Qt::UserRole, v);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(chosen.contains(v.toLower()) ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(list);
    QPushButton *ok = nullptr, *cancel = nullptr;
    layout->addLayout(ostrel::ui::OkCancelButtons(&dialog, ok, cancel, true));
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // With nothing ticked the list stays empty, and SetValueFilter then lifts the condition
    // instead of hiding all the rows.
    QStringList values;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            values << list->item(i)->data(Qt::UserRole).toString();
    SetValueFilter(c->FieldName(), values);
}

// A null column removes the sorting. The tie breakers are cleared too, as they belonged to the
// former sort column.
void TGridView::SortBy(TGridColumn* column, Qt::SortOrder order)
{
    FSortColumn = column;
    FSortOrder = order;
    FThenSortColumns.clear();
    ApplyColumns();
}

// The first column leads and the others break ties in the order given, starting from ascending
// order. For an empty list value(0) gives null, which means no sorting.
void TGridView::SortByColumns(const QList<TGridColumn*>& columns)
{
    FSortColumn = columns.value(0);
    FSortOrder = Qt::AscendingOrder;
    FThenSortColumns.clear();
    for (int i = 1; i < columns.size(); ++i)
        FThenSortColumns << columns[i];
    ApplyColumns();
}

QList<TGridColumn*> TGridView::SortColumns() const
{
    QList<TGridColumn*> columns;
    if (FSortColumn)
        columns << FSortColumn;
    // An entry can be null, and such entries are skipped here and in CurrentLayout.
    for (const auto& c : FThenSortColumns)
        if (c)
            columns << c;
    return columns;
}

void TGridView::SetColumnAutoWidth(bool on)
{
    FColumnAutoWidth = on;
    // Fitted columns fill the viewport, so the horizontal scroll bar is switched off along with
    // the setting and comes back when the widths are free again.
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    FitColumnsToWidth();
}

void TGridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    FitColumnsToWidth();
}

void TGridView::FitColumnsToWidth()
{
    if (!FColumnAutoWidth || FApplying)
        return;
    QHeaderView* h = horizontalHeader();
    const int available = viewport()->width();
    QList<int> sections;
    qint64 total = 0;
    // The sections are gathered in visual order and without the hidden ones, so the last in the
    // list is the last one shown. It is the one that takes up the rounding below.
    for (int v = 0; v < h->count(); ++v)
        if (const int s = h->logicalIndex(v); !h->isSectionHidden(s)) {
            sections << s;
            total += h->sectionSize(s);
        }
    if (sections.isEmpty() || total <= 0 || available <= 0 || total == available)
        return;
    // The widths the columns were given (their own, or the layout's) stay as they are: only
    // what the header shows is scaled.
    FApplying = true;
    int used = 0;
    // Each section gets its share of the room, rounded down, and the last one takes what is left:
    // 100, 200 and 100 in a room of 602 become 150, 301 and 151. The sum used is taken from the
    // size the header really gave, since the minimum size can make a section wider than its share.
    for (int i = 0; i < sections.size(); ++i) {
        const int s = sections[i];
        const int width = i + 1 == sections.size() ? available - used
                                                   : int(qint64(h->sectionSize(s)) * available / total);
        h->resizeSection(s, std::max(width, h->minimumSectionSize()));
        used += h->sectionSize(s);
    }
    FApplying = false;
}

bool TGridView::CustomizeColumns()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgGridColumns"));
    dialog.setWindowTitle(QStringLiteral("Tilpass kolonner"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Kolonner som vises:"), &dialog));
    auto* row = new QHBoxLayout;
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lbColumns"));
    const QList<TGridColumn*> grouped = GroupColumns();
    for (TGridColumn* c : std::as_const(FColumns)) {
        // Grouped and preview columns are shown elsewhere than in a section of their own, and
        // columns hidden by rights are not the user's to show. They are left out of the list and
        // keep their places when the order is put together below.
        if (grouped.contains(c) || c == FPreviewColumn || c->RightsHidden())
            continue;
        const int s = SectionOf(c);
        const QString caption = s >= 0 ? FProxy->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString() : c->Caption();
        auto* item = new QListWidgetItem(caption.isEmpty() ? c->FieldName() : caption, list);
        item->setData(Qt::UserRole, c->objectName());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(c->Visible() ? Qt::Checked : Qt::Unchecked);
    }
    row->addWidget(list, 1);
    auto* moves = new QVBoxLayout;
    auto* up = new QPushButton(QStringLiteral("Flytt &opp"), &dialog);
    up->setObjectName(QStringLiteral("btnUp"));
    auto* down = new QPushButton(QStringLiteral("Flytt &ned"), &dialog);
    down->setObjectName(QStringLiteral("btnDown"));
    const auto move = [list](int by) {
        const int from = list->currentRow();
        const int to = from + by;
        if (from < 0 || to < 0 || to >= list->count())
            return;
        // The item is taken out before it is put back, so the target counts in the shortened list.
        // Moving B down in A, B, C takes B from 1 and inserts it at 2, which gives A, C, B.
        list->insertItem(to, list->takeItem(from));
        list->setCurrentRow(to);
    };
    connect(up, &QPushButton::clicked, &dialog, [move] { move(-1); });
    connect(down, &QPushButton::clicked, &dialog, [move] { move(1); });
    moves->addWidget(up);
    moves->addWidget(down);
    moves->addStretch();
    row->addLayout(moves);
    layout->addLayout(row);
    QPushButton *ok = nullptr, *cancel = nullptr;
    layout->addLayout(ostrel::ui::OkCancelButtons(&dialog, ok, cancel, true));
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The listed columns take the places they had among the others, in the chosen order.
    QList<TGridColumn*> listed;
    for (int i = 0; i < list->count(); ++i)
        if (TGridColumn* c = FindColumn(list->item(i)->data(Qt::UserRole).toString())) {
            // A tick is written only when it differs from the column's state, because writing it
            // ends the column's following of its field. An untouched tick leaves that link as it
            // was.
            if (const bool shown = list->item(i)->checkState() == Qt::Checked; shown != c->Visible()) {
                c->FVisible = shown;
                c->FFollowsField = false;
            }
            listed << c;
        }
    // Places held by unlisted columns are kept and the others are filled in the new order. With A,
    // B, C, D, where B is grouped, and the chosen order D, A, C the result is D, B, A, C. Each
    // place is tested before it is overwritten, so next stays within the listed columns.
    QList<TGridColumn*> ordered = FColumns;
    for (int i = 0, next = 0; i < ordered.size(); ++i)
        if (listed.contains(ordered[i]))
            ordered[i] = listed[next++];
    FColumns = ordered;
    ColumnChanged(nullptr);
    return true;
}

void TGridView::ApplyBestFit()
{
    resizeColumnsToContents();
    const QHeaderView* h = horizontalHeader();
    // A section that already had its best size sends no resize signal, so the widths are copied
    // here as well. Hidden sections have size 0 and are left out, which keeps the width their
    // columns had.
    for (TGridColumn* c : FColumns)
        if (const int s = SectionOf(c); s >= 0 && !h->isSectionHidden(s))
            c->FWidth = h->sectionSize(s);
}

// --- grouping --------------------------------------------------------------------------

void TGridView::SetGroupColumns(const QList<TGridColumn*>& columns)
{
    // The list is cleared before it is refilled, so the test against GroupColumns looks at the
    // columns accepted in this call. A null, a column of another view or a repeated column is
    // passed over, and an empty list removes the grouping.
    FGroupColumns.clear();
    for (TGridColumn* c : columns)
        if (c && FColumns.contains(c) && !GroupColumns().contains(c))
            FGroupColumns << c;
    ApplyColumns();
    Q_EMIT GroupingChanged();
}

QList<TGridColumn*> TGridView::GroupColumns() const
{
    QList<TGridColumn*> columns;
    for (const auto& c : FGroupColumns)
        if (c)
            columns << c;
    return columns;
}

// The column becomes the last, innermost level. One that is grouped already keeps its level, as
// SetGroupColumns skips the repeat.
void TGridView::GroupBy(TGridColumn* column)
{
    SetGroupColumns(GroupColumns() << column);
}

void TGridView::Ungroup(TGridColumn* column)
{
    QList<TGridColumn*> columns = GroupColumns();
    columns.removeAll(column);
    SetGroupColumns(columns);
}

void TGridView::ApplyGrouping()
{
    // The order of the sections is the order of the levels. A grouping column whose field is
    // missing from the dataset is skipped here but stays in FGroupColumns, so it counts again when
    // the field is back.
    QList<int> sections;
    for (TGridColumn* c : GroupColumns())
        if (const int s = SectionOf(c); s >= 0)
            sections << s;
    // ApplyColumns comes here after any change to a column, so the groups are left alone unless
    // their sections differ. For new groups all rows are fetched first, and afterwards the current
    // row is looked up again, since group rows shift the row numbers.
    if (sections != FGroups->GroupSections()) {
        if (!sections.isEmpty())
            FetchAll();
        FGroups->SetGroupSections(sections);
        FollowDataSet();
    }
    if (FGroupByBox)
        static_cast<TGridGroupByBox*>(FGroupByBox.data())->Refresh();
}

bool TGridView::IsGroupRow(int row) const { return FGroups->IsGroupRow(row); }
bool TGridView::IsGroupFooterRow(int row) const { return FGroups->IsGroupFooterRow(row); }
bool TGridView::GroupFootersVisible() const { return FGroups->GroupFooters(); }

void TGridView::SetGroupFootersVisible(bool visible)
{
    if (visible == FGroups->GroupFooters())
        return;
    FGroups->SetGroupFooters(visible);
    FollowDataSet();
    Q_EMIT GroupingChanged();
}
int TGridView::GroupLevel(int row) const { return FGroups->GroupLevel(row); }
bool TGridView::IsExpanded(int row) const { return FGroups->IsExpanded(row); }

QString TGridView::GroupRowText(int row) const
{
    return IsGroupRow(row) ? FGroups->index(row, 0).data(TGridGroupModel::GroupTextRole).toString() : QString();
}

void TGridView::SetExpanded(int row, bool expanded)
{
    FGroups->SetExpanded(row, expanded);
    Q_EMIT GroupingChanged();
}

void TGridView::FullExpand()
{
    FGroups->ExpandAll();
    Q_EMIT GroupingChanged();
}

void TGridView::FullCollapse()
{
    FGroups->CollapseAll();
    Q_EMIT GroupingChanged();
}

void TGridView::SetGroupByBoxVisible(bool visible)
{
    FGroupByBoxVisible = visible;
    UpdateBoxes();
}

int TGridView::GroupIndent() const
{
    return 16;
}

// --- preview ---------------------------------------------------------------------------

void TGridView::SetPreviewColumn(TGridColumn* column)
{
    FPreviewColumn = column;
    // Hides the column's own section, as its text moves to the strip under each row.
    // UpdateRowHeight then makes room for that strip if previews are switched on.
    ApplyColumns();
    UpdateRowHeight();
}

void TGridView::SetPreviewVisible(bool visible)
{
    FPreviewVisible = visible;
    UpdateRowHeight();
    viewport()->update();
    Q_EMIT GroupingChanged();
}

int TGridView::LineHeight() const
{
    return fontMetrics().height();
}

void TGridView::UpdateRowHeight()
{
    const bool preview = FPreviewVisible && FPreviewColumn;
    // The strip needs a second line. With a font 16 high a row is 22 without a preview and 40 with
    // one; paintEvent reckons with the same amounts when it places the strip, so the two have to
    // be changed together.
    verticalHeader()->setDefaultSectionSize(LineHeight() * (preview ? 2 : 1) + (preview ? 8 : 6));
}

void TGridView::UpdateBoxes()
{
    if (FFilterRow)
        FFilterRow->Place();
    if (FGroupByBox && FGroupByBox->parentWidget())
        FGroupByBox->setVisible(FGroupByBoxVisible);
    // The text is renewed also while the box is hidden, so it is right at once when the box
    // appears. In the mode fbNonEmpty the box shows as long as there is a filter.
    if (FFilterBox) {
        static_cast<TGridFilterBox*>(FFilterBox.data())->SetText(FilterText());
        if (FFilterBox->parentWidget())
            FFilterBox->setVisible(FFilterBoxMode == fbAlways || (FFilterBoxMode == fbNonEmpty && HasFilter()));
    }
}

// --- rows ------------------------------------------------------------------------------

QAbstractItemModel* TGridView::RowsModel() const
{
    return FProxy;
}

// The row counts in the proxy, after filtering and sorting, and not in the view, where group rows
// take numbers too. For a row of the view RecordOfIndex is the one to use.
int TGridView::RecordOfRow(int row) const
{
    return FProxy->mapToSource(FProxy->index(row, 0)).row();
}

// Gives -1 when the filter hides the record, as the proxy then returns an invalid index, and also
// when there is no model.
int TGridView::RowOfRecord(int record) const
{
    return FModel ? FProxy->mapFromSource(FModel->index(record, 0)).row() : -1;
}

QModelIndex TGridView::RowsIndex(int row, const QString& fieldName) const
{
    const int section = FModel ? FModel->ColumnOfField(fieldName) : -1;
    return section >= 0 ? FProxy->index(row, section) : QModelIndex();
}

int TGridView::RecordOfIndex(const QModelIndex& index) const
{
    // An index of another model is taken by its row and column as a place in the view. Rows that
    // stand for no record, such as group rows, have no source index and give -1, which callers
    // must expect.
    const QModelIndex proxy = FGroups->mapToSource(index.model() == FGroups ? index : FGroups->index(index.row(), index.column()));
    return proxy.isValid() ? FProxy->mapToSource(proxy).row() : -1;
}

QModelIndex TGridView::IndexOfRecord(int record, int column) const
{
    if (!FModel || record < 0)
        return {};
    const QModelIndex proxy = FProxy->mapFromSource(FModel->index(record, column));
    // No index is an ordinary answer here: the record may be filtered out, or have no row shown by
    // the group model. FollowDataSet then leaves the current row where it is.
    if (!proxy.isValid())
        return {};
    const int shown = FGroups->ShownRowOf(proxy.row());
    return shown >= 0 ? FGroups->index(shown, column) : QModelIndex();
}

// Counts the dataset's records before any filter and whether or not the model has fetched them. A
// closed dataset counts 0, so loops over the records simply do nothing.
int TGridView::RecordCount() const
{
    return FDataSet && FDataSet->Active() ? FDataSet->RecordCount() : 0;
}

// OnFilterRecord is asked only about records that pass the column filters, and without it those
// filters alone decide.
bool TGridView::RecordVisible(int record) const
{
    return PassesFilters(record) && (!OnFilterRecord || OnFilterRecord(record));
}

// To be called when the answers of OnFilterRecord may have changed, since the view has no sign of
// that itself. Summaries, boxes and the current row are brought up to date as after a change of
// the column filters.
void TGridView::RefilterRecords()
{
    FiltersChanged();
}

// The parameter except names a field whose filter is not applied, in lower case like the keys of
// FFilters. With no filters any record passes, even in a closed dataset; with filters set a closed
// dataset lets none through.
bool TGridView::PassesFilters(int record, const QString& except) const
{
    if (FFilters.isEmpty())
        return true;
    if (!FDataSet || !FDataSet->Active())
        return false;
    // The filters of all fields must hold, and within a field both the text and the values.
    // Contains "os" with the value "oslo" lets "Oslo" through and stops "Bergen". A filter on a
    // field the dataset does not have is ignored, so it hides nothing.
    for (auto it = FFilters.cbegin(); it != FFilters.cend(); ++it) {
        if (it.key() == except)
            continue;
        const TField* f = FDataSet->FindField(it.key());
        if (!f)
            continue;
        const QString text = CellText(ColumnByFieldName(it.key()), f, FDataSet->CellValue(record, f->Index()));
        if (!it->Contains.isEmpty() && !text.contains(it->Contains, Qt::CaseInsensitive))
            return false;
        if (!it->Values.isEmpty() && !it->Values.contains(text.toLower()))
            return false;
    }
    return true;
}

// Filters, value lists, group rows and previews take their text from here, so a filter matches
// what the column shows and not the raw value. A column's OnGetDisplayText goes before the field's
// own format.
QString TGridView::CellText(const TGridColumn* column, const TField* field, const QVariant& value) const
{
    if (column && column->OnGetDisplayText)
        return column->OnGetDisplayText(value);
    return field ? field->DisplayTextOf(value) : value.toString();
}

QVariant TGridView::RecordValue(int record, const TGridColumn* column) const
{
    const TField* f = FDataSet && column ? FDataSet->FindField(column->FieldName()) : nullptr;
    return f ? FDataSet->CellValue(record, f->Index()) : QVariant();
}

int TGridView::FocusedRecord() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? RecordOfIndex(current) : -1;
}

QList<int> TGridView::SelectedRecords() const
{
    QList<int> records;
    if (selectionModel()) {
        // Qt gives the selected rows in no promised order, so they are sorted to come as they
        // stand in the view. Group rows map to no record and fall out.
        QModelIndexList rows = selectionModel()->selectedRows();
        std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        for (const QModelIndex& row : rows)
            if (const int record = RecordOfIndex(row); record >= 0)
                records << record;
    }
    // With no record selected the focused one stands in, so a command on the selection has
    // something to work on. If a group row has the focus the list stays empty.
    if (records.isEmpty() && FocusedRecord() >= 0)
        records << FocusedRecord();
    return records;
}

QList<int> TGridView::ShownRecords() const
{
    // Rows not yet fetched are unknown to the proxy and would be missing from the result. The cast
    // is needed because fetching changes the model while this method is const.
    const_cast<TGridView*>(this)->FetchAll();
    QList<int> records;
    // The group model gives proxy rows in its own order; each is mapped one step further to the
    // dataset's record, because a caller works with records.
    for (int proxyRow : FGroups->SourceRowsInOrder())
        if (const QModelIndex source = FProxy->mapToSource(FProxy->index(proxyRow, 0)); source.isValid())
            records << source.row();
    return records;
}

int TGridView::VisibleRowCount() const
{
    // The count comes with the summaries, so the first call after a change walks the records and
    // later calls read the cache. Group rows and footers are not counted.
    return Summaries().Count;
}

void TGridView::InvalidateSummaries()
{
    FSummaries.Valid = false;
}

namespace {
// How a summary adds a field's values: as qint64, as TCurrency, as double, or not at all.
enum class TNumberKind { None, Whole, Exact, Floating };

TNumberKind numberKind(const TField* f)
{
    if (!f)
        return TNumberKind::None;
    switch (f->DataType()) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: return TNumberKind::Whole;
    case TFieldType::ftBCD: return TNumberKind::Exact;
    case TFieldType::ftFloat: return TNumberKind::Floating;
    default: return TNumberKind::None;
    }
}

// One column's running summary.
struct TAccumulator {
    TGridColumn::TSummaryKind Kind;
    TNumberKind Number;
    const TField* Field;
    // Counts the values that were not null and is the divisor of the average. The number of rows,
    // nulls included, reaches Result as a parameter.
    int Count = 0;
    qint64 WholeSum = 0;
    TCurrency ExactSum;
    double FloatSum = 0;
    QVariant Min, Max;

    void Add(const QVariant& v)
    {
        // Nulls touch neither the sum, the count of values nor the extremes. Of 10, null and 20
        // the sum is 30, the average 15 and the minimum 10, while a count over the same rows gives
        // 3.
        if (v.isNull())
            return;
        ++Count;
        switch (Number) {
        case TNumberKind::Whole: WholeSum += v.toLongLong(); break;
        case TNumberKind::Exact: ExactSum += TCurrency::FromVariant(v); break;
        case TNumberKind::Floating: FloatSum += v.toDouble(); break;
        case TNumberKind::None: break;
        }
        // A null Min or Max means that no value has been seen yet. The comparison is the one used
        // for sorting, so the minimum is the value that would come first among those that are not
        // null.
        if (Min.isNull() || compareValues(v, Min, Field) < 0)
            Min = v;
        if (Max.isNull() || compareValues(v, Max, Field) > 0)
            Max = v;
    }

    QVariant Result(int rows) const
    {
        // Brings Min and Max to the types the sums have. SummaryValueText picks the number format
        // by the type of the variant, and a plain int from the dataset would miss it.
        const auto number = [this](const QVariant& v) -> QVariant {
            if (v.isNull())
                return {};
            switch (Number) {
            case TNumberKind::Whole: return v.toLongLong();
            case TNumberKind::Exact: return QVariant::fromValue(TCurrency::FromVariant(v));
            case TNumberKind::Floating: return v.toDouble();
            case TNumberKind::None: return v;
            }
            return v;
        };
        switch (Kind) {
        case TGridColumn::skCount: return qint64(rows);
        case TGridColumn::skMin: return number(Min);
        case TGridColumn::skMax: return number(Max);
        case TGridColumn::skSum:
            switch (Number) {
            case TNumberKind::Whole: return WholeSum;
            case TNumberKind::Exact: return QVariant::fromValue(ExactSum);
            case TNumberKind::Floating: return FloatSum;
            case TNumberKind::None: return {};
            }
            return {};
        case TGridColumn::skAverage:
            // Without any value there is no average, and the result is null instead of a division
            // by zero.
            if (Count == 0 || Number == TNumberKind::None)
                return {};
            if (Number == TNumberKind::Floating)
                return FloatSum / Count;
            // Whole and exact numbers average exactly, to four decimals.
            return QVariant::fromValue((Number == TNumberKind::Whole ? TCurrency::FromScaled(WholeSum * TCurrency::Scale) : ExactSum)
                                       / TCurrency(Count));
        case TGridColumn::skNone: return {};
        }
        return {};
    }
};
} // namespace

const TGridView::TSummaries& TGridView::Summaries() const
{
    // Reckoned when first asked for and kept until InvalidateSummaries, so repainting the footer
    // does not walk the records again. What changes rows, columns or filters therefore has to
    // invalidate first.
    if (!FSummaries.Valid)
        FSummaries = SummariesOf(nullptr);
    return FSummaries;
}

// Reckons all summarised columns in one walk over the records. A null pointer means all records
// that pass the filters; a list is taken as it is, with no filter test, since GroupSummaryValue
// fills it from rows that have passed the proxy.
TGridView::TSummaries TGridView::SummariesOf(const std::vector<int>* records) const
{
    TSummaries result;
    std::vector<std::pair<const TGridColumn*, TAccumulator>> work;
    for (const TGridColumn* c : FColumns)
        if (c->Summary() != TGridColumn::skNone && c->Summary() != TGridColumn::skCount) {
            // A closed dataset or a missing field leaves the pointer null. The column is then
            // given no values below, and its result is null.
            const TField* f = FDataSet && FDataSet->Active() ? FDataSet->FindField(c->FieldName()) : nullptr;
            work.push_back({c, TAccumulator{c->Summary(), numberKind(f), f}});
        }
    const auto add = [&](int r) {
        ++result.Count;
        for (auto& [c, acc] : work)
            if (acc.Field)
                acc.Add(FDataSet->CellValue(r, acc.Field->Index()));
    };
    if (records) {
        for (int r : *records)
            add(r);
    } else {
        for (int r = 0, n = RecordCount(); r < n; ++r)
            if (RecordVisible(r))
                add(r);
    }
    // Count columns need no values, so they are kept out of the walk's work list and get the
    // number of rows here.
    for (const TGridColumn* c : FColumns)
        if (c->Summary() == TGridColumn::skCount)
            result.Values.insert(c, qint64(result.Count));
    for (const auto& [c, acc] : work)
        result.Values.insert(c, acc.Result(result.Count));
    result.Valid = true;
    return result;
}

QVariant TGridView::SummaryValue(const TGridColumn* column) const
{
    return column ? Summaries().Values.value(column) : QVariant();
}

QVariant TGridView::GroupSummaryValue(int row, const TGridColumn* column) const
{
    // Rows that are neither a group row nor a group footer have no summary of their own and give a
    // null value.
    if (!column || column->Summary() == TGridColumn::skNone || !(IsGroupRow(row) || IsGroupFooterRow(row)))
        return {};
    std::vector<int> records;
    // The group model names its rows by their number in the proxy, and SummariesOf wants records,
    // hence the mapping. The result is reckoned anew at each call and does not touch the cache for
    // the whole view.
    for (int sourceRow : FGroups->GroupSourceRows(row))
        records.push_back(RecordOfRow(sourceRow));
    return SummariesOf(&records).Values.value(column);
}

QString TGridView::GroupSummaryText(int row, const TGridColumn* column) const
{
    return SummaryValueText(column, GroupSummaryValue(row, column));
}

QString TGridView::SummaryText(const TGridColumn* column) const
{
    // A column's OnGetSummaryText replaces the text for the whole view. Group rows take theirs
    // from GroupSummaryText, which does not ask it.
    if (column && column->OnGetSummaryText && column->Summary() != TGridColumn::skNone)
        return column->OnGetSummaryText(this);
    return SummaryValueText(column, SummaryValue(column));
}

QString TGridView::SummaryValueText(const TGridColumn* column, const QVariant& v) const
{
    if (v.isNull() || !column)
        return {};
    // A count is a number of rows and not a value of the field, so it is shown plain, without the
    // field's display format.
    if (column->Summary() == TGridColumn::skCount)
        return QString::number(v.toLongLong());
    const TField* f = FDataSet && FDataSet->Active() ? FDataSet->FindField(column->FieldName()) : nullptr;
    const QString format = f && !f->DisplayFormat.isEmpty() ? f->DisplayFormat : QString();
    // The type set by the accumulator picks the standard format: two decimals for exact and
    // floating numbers, none for whole ones. A display format on the field goes before it. What is
    // no number, such as the least of some texts, is shown as a cell would show it.
    if (v.userType() == qMetaTypeId<TCurrency>())
        return ostrel::FormatFloat(format.isEmpty() ? QStringLiteral("#,##0.00") : format, v.value<TCurrency>());
    if (v.typeId() == QMetaType::Double)
        return ostrel::FormatFloat(format.isEmpty() ? QStringLiteral("#,##0.00") : format, v.toDouble());
    if (v.typeId() == QMetaType::LongLong)
        return ostrel::FormatFloat(format.isEmpty() ? QStringLiteral("#,##0") : format, v.toDouble());
    return CellText(column, f, v);
}

void TGridView::UpdateFooter()
{
    const bool any = std::any_of(FColumns.cbegin(), FColumns.cend(),
                                 [](const TGridColumn* c) { return c->Summary() != TGridColumn::skNone; });
    if (FFooter->parentWidget()) // placed by the grid; never a window of its own
        FFooter->setVisible(any);
    FFooter->update();
}

void TGridView::ShowFooterMenu(const QPoint& pos)
{
    const QHeaderView* h = horizontalHeader();
    const int x = pos.x() - viewport()->x(); // the header adds its own scroll offset
    TGridColumn* c = ColumnOfSection(h->logicalIndexAt(x));
    if (!c)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(objectName() + QStringLiteral("_FooterMenu"));
    // The menu is shown with popup, which returns at once, so it has to delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QList<QPair<TGridColumn::TSummaryKind, QString>> kinds = {
        {TGridColumn::skSum, QStringLiteral("Sum")},        {TGridColumn::skMin, QStringLiteral("Minimum")},
        {TGridColumn::skMax, QStringLiteral("Maksimum")},   {TGridColumn::skCount, QStringLiteral("Antall")},
        {TGridColumn::skAverage, QStringLiteral("Gjennomsnitt")}, {TGridColumn::skNone, QStringLiteral("Ingen")}};
    const bool numeric = FDataSet && FDataSet->Active() && numberKind(FDataSet->FindField(c->FieldName())) != TNumberKind::None;
    for (const auto& [kind, caption] : kinds) {
        QAction* a = menu->addAction(caption);
        a->setCheckable(true);
        a->setChecked(c->Summary() == kind);
        // Sum and average need a numeric field. Minimum, maximum and count work for any type and
        // stay available.
        a->setEnabled(numeric || (kind != TGridColumn::skSum && kind != TGridColumn::skAverage));
        connect(a, &QAction::triggered, this, [c, kind = kind] { c->SetSummary(kind); });
    }
    menu->popup(FFooter->mapToGlobal(pos));
}

void TGridView::FollowDataSet()
{
    if (!FDataSet || !FDataSet->Active() || !FModel)
        return;
    // RecNo counts from 1 and the records of the model from 0, so a number below zero means that
    // there is no record to follow.
    const int row = FDataSet->RecNo() - 1;
    if (row < 0)
        return;
    // In grid mode the record may lie beyond the fetched rows. With 100 rows there and row 250
    // wanted, chunks are fetched until the model has at least 251 rows or no more to give.
    while (row >= FModel->rowCount() && FModel->canFetchMore({}))
        FModel->fetchMore({});
    // The current column stays when another record becomes current (a click on a cell of
    // another row moves the record first); the first shown column only where there is none.
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0 || column >= FModel->columnCount() || isColumnHidden(column)) {
        column = 0;
        while (column < FModel->columnCount() && isColumnHidden(column))
            ++column;
    }
    const QModelIndex index = IndexOfRecord(row, std::min(column, FModel->columnCount() - 1));
    // The record has no row while it is filtered out, and nothing is done if the view stands on it
    // already.
    if (!index.isValid() || index == currentIndex())
        return;
    // Tells currentChanged that the move comes from the dataset, so that it is not sent back
    // there.
    FFollowing = true;
    setCurrentIndex(index);
    FFollowing = false;
}

void TGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // A move made by FollowDataSet ends here, after the base class has done its part. Moves by
    // mouse or keyboard go on and take the dataset along.
    if (FFollowing || !current.isValid() || !FDataSet || !FDataSet->Active())
        return;
    const int row = RecordOfIndex(current);
    if (row < 0 || row == FDataSet->RecNo() - 1) // a group row leaves the record where it is
        return;
    if (!ostrel::ui::RunGuarded([&] { FDataSet->SetRecNo(row + 1); }))
        FollowDataSet(); // the dataset refused to move (a failed post): show where it stands
}

bool TGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (index.isValid() && IsGroupRow(index.row()))
        return false;
    const TGridColumn* c = ColumnOfSection(index.column());
    // Editing is allowed per column. A section without a column object cannot be edited, and group
    // rows are turned away before, whatever their column says.
    if (index.isValid() && (!c || !c->Editing()))
        return false;
    return QTableView::edit(index, trigger, event);
}

void TGridView::contextMenuEvent(QContextMenuEvent* event)
{
    // The view's own menu goes before the grid's; with neither, nothing is shown.
    QMenu* menu = FPopupMenu ? FPopupMenu.data() : FGrid ? FGrid->PopupMenu() : nullptr;
    if (!menu)
        return;
    // One menu can serve several views, so the view it is opened on is noted on the menu each time
    // before it is shown.
    menu->setProperty("popupComponent", QVariant::fromValue<QObject*>(this));
    menu->popup(event->globalPos());
}

void TGridView::ShowHeaderMenu(const QPoint& pos)
{
    const int section = horizontalHeader()->logicalIndexAt(pos);
    // Null when the click was beside the columns or on a section without a column object. The
    // entries for a single column are then left out, while those for the whole view remain.
    TGridColumn* c = ColumnOfSection(section);
    // A header menu stays as a child of the view after it closes. The former one is found by its
    // name and deleted here, so they do not pile up.
    delete findChild<QMenu*>(objectName() + QStringLiteral("_HeaderMenu"), Qt::FindDirectChildrenOnly);
    auto* menu = new QMenu(this);
    menu->setObjectName(objectName() + QStringLiteral("_HeaderMenu"));
    // A view whose rows keep their given order offers no sorting.
    if (isSortingEnabled()) {
        if (c) {
            connect(menu->addAction(QStringLiteral("Sorter stigende")), &QAction::triggered, this,
                    [this, c] { SortBy(c, Qt::AscendingOrder); });
            connect(menu->addAction(QStringLiteral("Sorter synkende")), &QAction::triggered, this,
                    [this, c] { SortBy(c, Qt::DescendingOrder); });
        }
        connect(menu->addAction(QStringLiteral("Fjern sortering")), &QAction::triggered, this,
                [this] { SortBy(nullptr, Qt::AscendingOrder); });
        menu->addSeparator();
    }
    if (c && !GroupColumns().contains(c))
        connect(menu->addAction(QStringLiteral("Grupper etter denne kolonnen")), &QAction::triggered, this, [this, c] { GroupBy(c); });
    if (!GroupColumns().isEmpty()) {
        connect(menu->addAction(QStringLiteral("Fjern gruppering")), &QAction::triggered, this, [this] { SetGroupColumns({}); });
        connect(menu->addAction(QStringLiteral("Vis alle nivåer")), &QAction::triggered, this, [this] { FullExpand(); });
        connect(menu->addAction(QStringLiteral("Vis første nivå")), &QAction::triggered, this, [this] { FullCollapse(); });
    }
    QAction* box = menu->addAction(QStringLiteral("Vis gruppe panel"));
    box->setCheckable(true);
    box->setChecked(FGroupByBoxVisible);
    connect(box, &QAction::toggled, this, [this](bool on) { SetGroupByBoxVisible(on); });
    if (FColumnFiltering) {
        menu->addSeparator();
        if (c) {
            connect(menu->addAction(QStringLiteral("Filter på verdier...")), &QAction::triggered, this,
                    ostrel::ui::Guarded([this, section] { AskValueFilter(section); }));
            connect(menu->addAction(QStringLiteral("Filter på tekst...")), &QAction::triggered, this,
                    ostrel::ui::Guarded([this, section] { AskFilter(section); }));
        }
        if (HasFilter())
            connect(menu->addAction(QStringLiteral("Fjern filter")), &QAction::triggered, this, [this] { ClearFilter(); });
    }
    menu->popup(horizontalHeader()->mapToGlobal(pos));
}

bool TGridView::eventFilter(QObject* watched, QEvent* event)
{
    // A column header dragged out of the header (down or up) can be dropped on the group-by box.
    if (watched == horizontalHeader()->viewport() && FGroupByBoxVisible) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* m = static_cast<QMouseEvent*>(event);
            // Remembers the section under the press for the moves that follow. Another button, or
            // a place without a section, gives -1, which switches off the test for a drag.
            FDragSection = m->button() == Qt::LeftButton ? horizontalHeader()->logicalIndexAt(m->position().toPoint()) : -1;
        } else if (event->type() == QEvent::MouseMove && FDragSection >= 0) {
            const auto* m = static_cast<QMouseEvent*>(event);
            const int y = m->position().toPoint().y();
            // Eight pixels of slack on both sides keep an ordinary sideways move from turning into
            // a drag. With a header 24 high the pointer has to go above -8 or below 32.
            if ((m->buttons() & Qt::LeftButton) && (y < -8 || y > horizontalHeader()->height() + 8)) {
                const TGridColumn* c = ColumnOfSection(FDragSection);
                // Cleared before anything else happens, so that further move events cannot start a
                // second drag for the same press.
                FDragSection = -1;
                if (c) {
                    // End the header's own move first.
                    QMouseEvent release(QEvent::MouseButtonRelease, m->position(), m->globalPosition(), Qt::LeftButton,
                                        Qt::NoButton, m->modifiers());
                    // The header saw the press and may be in the middle of moving a section. Once
                    // the drag runs it gets no release of its own, so this one lets it finish.
                    QCoreApplication::sendEvent(horizontalHeader()->viewport(), &release);
                    auto* drag = new QDrag(this);
                    auto* data = new QMimeData;
                    data->setData(kDragMime, c->objectName().toUtf8());
                    drag->setMimeData(data);
                    drag->exec(Qt::MoveAction);
                    // The drag has ended when exec returns. The move event is used up and must not
                    // reach the header, which has been told that the button is up.
                    return true;
                }
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            FDragSection = -1;
        }
    }
    return QTableView::eventFilter(watched, event);
}

// --- dragging rows ----------------------------------------------------------------------

void TGridView::SetRowDragEnabled(bool on)
{
    setDragEnabled(on);
    // The mode follows from two settings, dragging out and having a drop handler, and gives four
    // cases. SetDropHandler calls here with the present drag setting, so either can be changed
    // first.
    setDragDropMode(on ? (FDropHandler ? DragDrop : DragOnly) : (FDropHandler ? DropOnly : NoDragDrop));
}

QMimeData* TGridView::RowsMimeData(TGridView* source)
{
    return new TGridRowsMimeData(source);
}

// Gives null for data that did not come from RowsMimeData, such as a drag from another program,
// and for a source view destroyed meanwhile. The drop events then leave the matter to the table.
TGridView* TGridView::RowsSource(const QMimeData* data)
{
    const auto* rows = dynamic_cast<const TGridRowsMimeData*>(data);
    return rows ? rows->Source.data() : nullptr;
}

void TGridView::SetDropHandler(TDropHandler handler)
{
    FDropHandler = std::move(handler);
    setAcceptDrops(bool(FDropHandler));
    viewport()->setAcceptDrops(bool(FDropHandler));
    SetRowDragEnabled(dragEnabled());
}

void TGridView::startDrag(Qt::DropActions)
{
    // Nothing is dragged from a group row when no records are selected.
    if (FocusedRecord() < 0 && SelectedRecords().isEmpty())
        return;
    auto* drag = new QDrag(this);
    // The drag carries the view and not its rows, so the receiver asks the source for its records.
    // It is offered as a copy: the drag itself takes nothing out of the source.
    drag->setMimeData(RowsMimeData(this));
    drag->exec(Qt::CopyAction);
}

void TGridView::dragEnterEvent(QDragEnterEvent* event)
{
    TGridView* source = RowsSource(event->mimeData());
    if (!source || !FDropHandler) {
        QTableView::dragEnterEvent(event);
        return;
    }
    bool accept = false;
    // The handler's second argument is false when it is only asked and true for the drop itself,
    // so it must not change anything here. If it fails, accept stays false and the rows are
    // refused. A view does not take its own rows.
    ostrel::ui::RunGuarded([&] { accept = source != this && FDropHandler(source, false); });
    if (accept)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TGridView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!RowsSource(event->mimeData()) || !FDropHandler) {
        QTableView::dragMoveEvent(event);
        return;
    }
    event->acceptProposedAction(); // asked once when the rows came over the view
}

void TGridView::dropEvent(QDropEvent* event)
{
    TGridView* source = RowsSource(event->mimeData());
    if (!source || !FDropHandler) {
        QTableView::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    ostrel::ui::RunGuarded([&] { FDropHandler(source, true); });
}

void TGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && IsGroupRow(index.row())) {
        // A double click opens or closes the group. It sends no RowDoubleClicked, so receivers of
        // that signal need not reckon with group rows.
        SetExpanded(index.row(), !IsExpanded(index.row()));
        return;
    }
    if (index.isValid() && IsGroupFooterRow(index.row()))
        return; // a footer stands for no record
    QTableView::mouseDoubleClickEvent(event);
    if (index.isValid())
        Q_EMIT RowDoubleClicked();
}

// A press near the left edge of a group row works its expand button, and one further right just
// selects the row. With an indent of 16 the button's zone ends at x 20 on level 0 and at 36 on
// level 1, which covers the branch mark that paintEvent draws there.
void TGridView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mousePressEvent(event);
    // The expand button in front of a group row's text.
    if (index.isValid() && IsGroupRow(index.row()) && event->button() == Qt::LeftButton
        && event->position().x() < GroupIndent() * (GroupLevel(index.row()) + 1) + 4)
        SetExpanded(index.row(), !IsExpanded(index.row()));
}

void TGridView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && IsGroupRow(current.row())) {
        // The keys set the state and do not toggle it, so Right on an open group leaves it open.
        // Keys not named here go on to the table.
        switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Plus: SetExpanded(current.row(), true); return;
        case Qt::Key_Left:
        case Qt::Key_Minus: SetExpanded(current.row(), false); return;
        default: break;
        }
    }
    // Down on the last row appends a record if FAppendPastLastRow is on. That row must really be
    // the dataset's last, hence the demand that all rows are fetched and none are grouped. An
    // empty dataset has no current row, so there the key appends at once.
    if (FAppendPastLastRow && event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && FDataSet &&
        FDataSet->Active() && !FGroups->Grouped() && (!FModel || !FModel->canFetchMore({})) &&
        (FDataSet->IsEmpty() || (current.isValid() && current.row() == model()->rowCount() - 1))) {
        ostrel::ui::RunGuarded([this] {
            // A new record that nobody has touched is not followed by another, so holding the key
            // down does not pile up empty records.
            if (FDataSet->State() == TDataSetState::dsInsert && !FDataSet->Modified())
                return;
            FDataSet->CheckBrowseMode();
            FDataSet->Append();
        });
        // The key is used up even when nothing was appended, because the table would have no row
        // below to go to.
        return;
    }
    QTableView::keyPressEvent(event);
}

// The lines the table draws between its cells, in its places and colour, as filled
// rectangles. The table drew them as lines a column tall, which Qt 6.4's raster engine draws
// a row at a time, and where the painted region is more than one rectangle hands to its
// thread pool and waits for: up to a quarter of a new result's first paint. Each rectangle
// is cut to the part of the region it lies in, which Qt fills at once.
void TGridView::PaintGridLines(const QRegion& region)
{
    const QHeaderView* rows = verticalHeader();
    const QHeaderView* columns = horizontalHeader();
    // A pen style of NoPen is the sign that the table leaves its lines out. With another style it
    // draws them itself, and painting here as well would do the work twice.
    if (!showGrid() || gridStyle() != Qt::NoPen || !model() || columns->count() == 0 || rows->count() == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor colour = QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const bool rightToLeft = isRightToLeft();
    // The ends of the last column and the last row in viewport coordinates, with the scroll offset
    // taken off. Each dirty rectangle is cut at them, so no line runs on into the empty area.
    const int lastX = columns->length() - columns->offset() - (rightToLeft ? 0 : 1);
    const int lastY = rows->length() - rows->offset() - 1;
    const bool leftTop = style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this);
    QPainter painter(viewport());
    for (QRect dirty : region) {
        const auto fill = [&](const QRect& line) {
            const QRect part = line & dirty;
            if (!part.isEmpty())
                painter.fillRect(part, colour);
        };
        dirty.setBottom(qMin(dirty.bottom(), lastY));
        if (rightToLeft)
            dirty.setLeft(qMax(dirty.left(), viewport()->width() - lastX));
        else
            dirty.setRight(qMin(dirty.right(), lastX));
        if (!dirty.isValid())
            continue;
        int left = columns->visualIndexAt(dirty.left());
        int right = columns->visualIndexAt(dirty.right());
        if (rightToLeft)
            std::swap(left, right);
        // A position outside the sections gives -1. The first or last section is then taken, so
        // the loops cover what is there.
        if (left == -1)
            left = 0;
        if (right == -1)
            right = columns->count() - 1;
        int bottom = rows->visualIndexAt(dirty.bottom());
        if (bottom == -1)
            bottom = rows->count() - 1;
        const int top = rows->visualIndexAt(dirty.top());
        if (top == -1 || top > bottom)
            continue;
        // Starts from the last row that is shown; hidden rows have no height and get no line.
        while (bottom > top && rows->isSectionHidden(rows->logicalIndex(bottom)))
            --bottom;
        for (int visual = top; visual <= bottom; ++visual) {
            const int row = rows->logicalIndex(visual);
            // The line takes the last pixel of its row: a row at y 44 that is 22 high gets it at
            // 65. The rectangles paintEvent fills for group rows end one pixel earlier and leave
            // it visible.
            if (!rows->isSectionHidden(row))
                fill(QRect(dirty.left(), rowViewportPosition(row) + rowHeight(row) - 1, dirty.width(), 1));
        }
        for (int visual = left; visual <= right; ++visual) {
            const int column = columns->logicalIndex(visual);
            if (columns->isSectionHidden(column))
                continue;
            // A column's line lies at its right edge, or at the left one in a layout from right to
            // left, where the columns follow each other leftwards.
            const int x = columnViewportPosition(column) + (rightToLeft ? 0 : columnWidth(column) - 1);
            fill(QRect(x, dirty.top(), 1, dirty.height()));
        }
        // Some styles want a line at the top and at the left where the header is hidden. It is
        // drawn only if the first row, or column, begins exactly at the edge of the dirty part;
        // otherwise that edge lies inside a cell.
        if (leftTop && columns->isHidden()) {
            const int row = rows->logicalIndex(top);
            if (!rows->isSectionHidden(row) && rowViewportPosition(row) == dirty.top())
                fill(QRect(dirty.left(), dirty.top(), dirty.width(), 1));
        }
        if (leftTop && rows->isHidden()) {
            const int column = columns->logicalIndex(left);
            if (!columns->isSectionHidden(column)) {
                const int x = columnViewportPosition(column) + (rightToLeft ? columnWidth(column) - 1 : 0);
                if (x == (rightToLeft ? dirty.right() : dirty.left()))
                    fill(QRect(x, dirty.top(), 1, dirty.height()));
            }
        }
    }
}

void TGridView::paintEvent(QPaintEvent* event)
{
    // The base class paints the cells first. Group rows, group footers and previews are then
    // painted over them, across the whole width.
    QTableView::paintEvent(event);
    PaintGridLines(event->region());
    const bool grouped = FGroups->Grouped();
    const bool preview = FPreviewVisible && FPreviewColumn && FDataSet && FDataSet->Active();
    if (!grouped && !preview)
        return;
    const int rows = FGroups->rowCount();
    // Only the rows in sight are gone through. No row at the top means an empty view; no row at
    // the lower edge means that the rows end before it, and the last row is taken.
    int first = rowAt(0);
    if (first < 0)
        return;
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = rows - 1;
    QPainter p(viewport());
    const TField* previewField = preview ? FDataSet->FindField(FPreviewColumn->FieldName()) : nullptr;
    const int line = LineHeight();
    const int width = viewport()->width();
    for (int row = first; row <= last; ++row) {
        const int top = rowViewportPosition(row);
        const int height = rowHeight(row);
        const bool selected = selectionModel() && selectionModel()->isRowSelected(row, {});
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        if (IsGroupRow(row)) {
            const QRect rect(0, top, width, height - 1);
            p.fillRect(rect, selected ? palette().brush(group, QPalette::Highlight) : palette().brush(QPalette::Button));
            const int indent = GroupIndent() * GroupLevel(row);
            QStyleOption branch;
            branch.rect = QRect(indent + 2, top, GroupIndent(), std::min(height, line + 6));
            branch.palette = palette();
            branch.state = QStyle::State_Children | QStyle::State_Item | (IsExpanded(row) ? QStyle::State_Open : QStyle::State_None);
            style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, &p, this);
            p.setPen(palette().color(group, selected ? QPalette::HighlightedText : QPalette::ButtonText));
            // The group's summaries under their columns; the group's text ends where they begin
            // (a summary too far left to leave room for the text is not shown in the row).
            const int textLeft = indent + GroupIndent() + 6;
            int textEnd = width - 4;
            for (const TGridColumn* c : FColumns) {
                const int section = SectionOf(c);
                if (c->Summary() == TGridColumn::skNone || section < 0 || isColumnHidden(section))
                    continue;
                const QRect cell(columnViewportPosition(section) + 2, top, columnWidth(section) - 6, std::min(height, line + 6));
                // At least 120 pixels are kept for the group's text. On level 0 the text starts at
                // 22, so a summary whose cell starts left of 142 is left out of the row, as is one
                // beyond the right edge.
                if (cell.left() < textLeft + 120 || cell.left() > width)
                    continue;
                // The leftmost summary drawn decides where the group's text has to end, whatever
                // order the columns come in.
                textEnd = std::min(textEnd, cell.left() - 4);
                p.drawText(cell, Qt::AlignVCenter | Qt::AlignRight, GroupSummaryText(row, c));
            }
            QFont bold = font();
            bold.setBold(true);
            p.setFont(bold);
            const int textWidth = std::max(textEnd - textLeft, 0);
            p.drawText(QRect(textLeft, top, textWidth, std::min(height, line + 6)), Qt::AlignVCenter | Qt::AlignLeft,
                       QFontMetrics(bold).elidedText(GroupRowText(row), Qt::ElideRight, textWidth));
            // The bold font is for the group's text alone; the summaries of the next group row are
            // drawn with the view's font again.
            p.setFont(font());
        } else if (IsGroupFooterRow(row)) {
            // The group's summaries again, under their columns, closing the group.
            const QRect rect(0, top, width, height - 1);
            p.fillRect(rect, palette().brush(QPalette::AlternateBase));
            p.setPen(palette().color(group, QPalette::Mid));
            p.drawLine(rect.topLeft(), rect.topRight());
            p.setPen(palette().color(group, QPalette::Text));
            for (const TGridColumn* c : FColumns) {
                const int section = SectionOf(c);
                if (c->Summary() == TGridColumn::skNone || section < 0 || isColumnHidden(section))
                    continue;
                const QRect cell(columnViewportPosition(section) + 2, top, columnWidth(section) - 6, std::min(height, line + 6));
                p.drawText(cell, Qt::AlignVCenter | Qt::AlignRight, GroupSummaryText(row, c));
            }
        } else if (previewField) {
            const int record = RecordOfIndex(FGroups->index(row, 0));
            // A row without a record has no preview text.
            if (record < 0)
                continue;
            // The strip lies under the first text line and leaves the row's last pixel to the grid
            // line. With a line of 16 and a row of 40 it starts 19 below the row's top and is 20
            // high.
            const QRect strip(0, top + line + 3, width, height - line - 4);
            p.fillRect(strip, selected ? palette().brush(group, QPalette::Highlight) : palette().brush(QPalette::Base));
            p.setPen(palette().color(group, selected ? QPalette::HighlightedText : QPalette::Link));
            const QString text = CellText(FPreviewColumn, previewField, FDataSet->CellValue(record, previewField->Index()));
            // Line breaks and runs of spaces in the text become single spaces, so a long note fits
            // on one line and is cut with an ellipsis.
            p.drawText(strip.adjusted(GroupIndent(), 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       fontMetrics().elidedText(text.simplified(), Qt::ElideRight, strip.width() - GroupIndent() - 4));
        }
    }
}

// --- layout ----------------------------------------------------------------------------

TGridView::TLayout TGridView::CurrentLayout() const
{
    TLayout l;
    for (const TGridColumn* c : FColumns)
        l.Columns.append({c->objectName(), c->Width(), c->FVisible, int(c->Summary()), c->FFollowsField});
    l.SortColumn = FSortColumn ? FSortColumn->objectName() : QString();
    l.SortOrder = int(FSortOrder);
    for (const auto& c : FThenSortColumns)
        if (c)
            l.SortColumns << c->objectName();
    for (const TGridColumn* c : GroupColumns())
        l.GroupColumns << c->objectName();
    return l;
}

void TGridView::ApplyLayout(const TLayout& layout)
{
    // The values are written straight into the columns and applied together by ApplyColumns at the
    // end, not one change at a time. Names in the layout that match no column are skipped.
    QList<TGridColumn*> ordered;
    for (const TColumnState& s : layout.Columns)
        if (TGridColumn* c = FindColumn(s.Name)) {
            c->FWidth = s.Width;
            // A column that follows its field keeps doing so; one shown or hidden by choice
            // keeps the choice.
            if (!s.Follows || !c->FFollowsField) {
                // Reached when the layout holds a choice or the column has already left its field.
                // In both cases the layout's value is set and the link to the field ends. When
                // both follow, the value stored is ignored and the field decides.
                c->FVisible = s.Visible;
                c->FFollowsField = false;
            }
            c->FSummary = TGridColumn::TSummaryKind(s.Summary);
            ordered << c;
        }
    // Columns the layout does not name are put after the named ones in their former order, so none
    // is lost from the view.
    for (TGridColumn* c : FColumns)
        if (!ordered.contains(c))
            ordered << c;
    FColumns = ordered;
    // A name that matches no column gives null, which means no sorting. Tie breakers and groups
    // that are not found are dropped in the same way.
    FSortColumn = FindColumn(layout.SortColumn);
    FSortOrder = Qt::SortOrder(layout.SortOrder);
    FThenSortColumns.clear();
    for (const QString& name : layout.SortColumns)
        if (TGridColumn* c = FindColumn(name))
            FThenSortColumns << c;
    FGroupColumns.clear();
    for (const QString& name : layout.GroupColumns)
        if (TGridColumn* c = FindColumn(name))
            FGroupColumns << c;
    InvalidateSummaries();
    ApplyColumns();
}

void TGridView::StoreLayout(QSettings& settings) const
{
    // FColumns is brought into the header's order first, so that the order stored is the one on
    // the screen. LayoutFingerprint does the same, otherwise equal layouts could compare as
    // different.
    const_cast<TGridView*>(this)->TakeHeaderState();
    const TLayout l = CurrentLayout();
    // Acts on the settings group the caller has begun, so a view's own group must be open here.
    // Clearing it also removes the keys of columns that no longer exist.
    settings.remove(QString()); // the group's former layout
    QStringList names;
    for (const TColumnState& s : l.Columns) {
        names << s.Name;
        settings.setValue(s.Name + QStringLiteral("/Width"), s.Width);
        settings.setValue(s.Name + QStringLiteral("/Visible"), s.Visible);
        settings.setValue(s.Name + QStringLiteral("/Summary"), s.Summary);
        // Left out when it is off. RestoreLayout and StoredFingerprint both read a missing key as
        // false, so the three have to agree.
        if (s.Follows)
            settings.setValue(s.Name + QStringLiteral("/Follows"), true);
    }
    // This list gives the order of the columns and also marks the group as holding a layout: both
    // readers look for it before anything else.
    settings.setValue(QStringLiteral("Columns"), names);
    settings.setValue(QStringLiteral("SortColumn"), l.SortColumn);
    settings.setValue(QStringLiteral("SortOrder"), l.SortOrder);
    settings.setValue(QStringLiteral("SortColumns"), l.SortColumns);
    settings.setValue(QStringLiteral("GroupColumns"), l.GroupColumns);
    settings.setValue(QStringLiteral("GroupByBox"), FGroupByBoxVisible);
}

// Puts the layout into one text that StoreGridViews compares with the text of StoredFingerprint. A
// new property of the layout has to go into StoreLayout, RestoreLayout and both fingerprints; left
// out of these texts, a change to it alone would not be stored.
QByteArray TGridView::LayoutFingerprint() const
{
    const_cast<TGridView*>(this)->TakeHeaderState();
    const TLayout l = CurrentLayout();
    QStringList parts;
    for (const TColumnState& s : l.Columns)
        parts << QStringLiteral("%1/%2/%3/%4/%5").arg(s.Name).arg(s.Width).arg(int(s.Visible)).arg(s.Summary).arg(int(s.Follows));
    parts << l.SortColumn << QString::number(l.SortOrder) << l.SortColumns.join(QLatin1Char(','))
          << l.GroupColumns.join(QLatin1Char(',')) << QString::number(int(FGroupByBoxVisible));
    return parts.join(QLatin1Char('\n')).toUtf8();
}

bool TGridView::RestoreLayout(QSettings& settings)
{
    // The state the columns have before the first layout is kept as the one to return to. Later
    // calls leave it as it is, so it does not turn into a user's layout. Without columns it is
    // taken in CreateColumnsFromFields instead.
    if (!FDesignLayout && !FColumns.isEmpty())
        FDesignLayout = std::make_unique<TLayout>(CurrentLayout());
    if (!settings.contains(QStringLiteral("Columns"))) {
        ResetToDesignLayout();
        return false;
    }
    TLayout l;
    QStringList stored = settings.value(QStringLiteral("Columns")).toStringList();
    // A missing key gives a default, so a group with few keys can be read too: no width, visible,
    // summary 0 and not following the field.
    for (const QString& name : stored)
        l.Columns.append({name, settings.value(name + QStringLiteral("/Width")).toInt(),
                          settings.value(name + QStringLiteral("/Visible"), true).toBool(),
                          settings.value(name + QStringLiteral("/Summary")).toInt(),
                          settings.value(name + QStringLiteral("/Follows"), false).toBool()});
    l.SortColumn = settings.value(QStringLiteral("SortColumn")).toString();
    l.SortOrder = settings.value(QStringLiteral("SortOrder")).toInt();
    l.SortColumns = settings.value(QStringLiteral("SortColumns")).toStringList();
    l.GroupColumns = settings.value(QStringLiteral("GroupColumns")).toStringList();
    SetGroupByBoxVisible(settings.value(QStringLiteral("GroupByBox"), FGroupByBoxVisible).toBool());
    // With no columns to apply it to, the layout waits in FPendingLayout until
    // CreateColumnsFromFields makes them. The answer is true although it may still be dropped
    // there if the names do not match.
    if (FColumns.isEmpty()) {
        FPendingLayout = std::make_unique<TLayout>(l); // the columns come with the dataset
        return true;
    }
    QStringList have;
    for (const TGridColumn* c : FColumns)
        have << c->objectName();
    // Both lists are sorted, so the order of the columns does not matter and only the set of names
    // is compared. The order itself is kept in l.Columns, which was filled before.
    have.sort();
    stored.sort();
    if (have != stored) { // a layout of another version of the grid
        ResetToDesignLayout();
        return false;
    }
    ApplyLayout(l);
    return true;
}

void TGridView::ResetToDesignLayout()
{
    // A layout still waiting is given up too, or it would be applied when the columns come.
    // Without a design layout the columns stay as they are.
    FPendingLayout.reset();
    if (FDesignLayout)
        ApplyLayout(*FDesignLayout);
}

QColor TGridView::CellBackground(const QModelIndex& index) const
{
    // An invalid colour means that the cell has no background of its own. Group rows have no
    // record, so OnGetCellBackground is not asked about them.
    if (!OnGetCellBackground || !index.isValid())
        return {};
    const int record = RecordOfIndex(index);
    const TGridColumn* column = FindColumnOfIndex(index);
    return record >= 0 && column ? OnGetCellBackground(record, column) : QColor();
}
