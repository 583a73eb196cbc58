#include "core/ui/gridview.h"
#include "core/dataset.h"
#include "core/datasetmodel.h"
#include "core/dialogs.h"
#include "core/ui/editmask.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"

#include <utility>
#include <QCollator>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QStyleOptionHeader>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

bool isNumeric(TFieldType t)
{
    switch (t) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftFloat:
    case TFieldType::ftBCD: return true;
    default: return false;
    }
}

const QCollator& caseBlindCollator()
{
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace

// Sorting, filtering, captions and display texts of the view's columns over the dataset model.
class TGridProxy : public QSortFilterProxyModel {
public:
    explicit TGridProxy(TGridView* view) : QSortFilterProxyModel(view), FView(view)
    {
        setSortCaseSensitivity(Qt::CaseInsensitive);
        setFilterCaseSensitivity(Qt::CaseInsensitive);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::TextAlignmentRole)
            if (const TGridColumn* c = FView->ColumnOfSection(index.column()); c && c->Alignment)
                return int(c->Alignment | Qt::AlignVCenter);
        if (role == Qt::DisplayRole) {
            const TGridColumn* c = FView->ColumnOfSection(index.column());
            const TField* f = FView->FModel ? FView->FModel->FieldOfColumn(index.column()) : nullptr;
            if ((c && c->OnGetDisplayText) || (f && f->OnGetText))
                return FView->CellText(c, f, QSortFilterProxyModel::data(index, Qt::EditRole));
        }
        return QSortFilterProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            const TGridColumn* c = FView->ColumnOfSection(section);
            if (c && !c->Caption().isEmpty())
                return c->Caption();
        }
        return QSortFilterProxyModel::headerData(section, orientation, role);
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        bool done = false;
        ostrel::ui::RunGuarded([&] { done = QSortFilterProxyModel::setData(index, value, role); });
        return done;
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override { return FView->RecordVisible(sourceRow); }

    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const QVariant a = sourceModel()->data(left, Qt::EditRole);
        const QVariant b = sourceModel()->data(right, Qt::EditRole);
        if (a.isNull() || b.isNull())
            return a.isNull() && !b.isNull();
        const auto* model = static_cast<const TDataSetModel*>(sourceModel());
        const TField* f = model->FieldOfColumn(left.column());
        if (f && isNumeric(f->DataType()))
            return a.toDouble() < b.toDouble();
        if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
            return caseBlindCollator().compare(a.toString(), b.toString()) < 0;
        return QVariant::compare(a, b) == QPartialOrdering::Less;
    }

private:
    TGridView* FView;
};

// The row of summaries under the columns.
class TGridFooter : public QWidget {
public:
    explicit TGridFooter(TGridView* view) : FView(view)
    {
        setObjectName(view->objectName() + QStringLiteral("_Footer"));
        setFixedHeight(fontMetrics().height() + 6);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const QHeaderView* h = FView->horizontalHeader();
        const int offset = FView->viewport()->x();
        for (TGridColumn* c : FView->Columns()) {
            const QString text = FView->SummaryText(c);
            const int section = FView->FModel ? FView->FModel->ColumnOfField(c->FieldName()) : -1;
            if (text.isEmpty() || section < 0 || h->isSectionHidden(section))
                continue;
            const QRect cell(offset + h->sectionViewportPosition(section), 0, h->sectionSize(section), height());
            p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignRight, text);
        }
    }

private:
    TGridView* FView;
};

// The column captions, with a row of band captions above them when columns have bands: a
// band spans its neighbouring visible columns of the same band; a column without a band
// shows its caption over both rows.
class TGridHeader : public QHeaderView {
public:
    explicit TGridHeader(TGridView* view) : QHeaderView(Qt::Horizontal, view), FView(view)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    int BandHeight() const
    {
        for (const TGridColumn* c : FView->FColumns)
            if (!c->Band().isEmpty())
                return fontMetrics().height() + 8;
        return 0;
    }
    // The view asks after every reset of its rows; measuring each caption's text is then most
    // of what a reload costs, so the measure is kept per set of captions and font (a reload
    // closes to no columns and opens to the same ones again).
    QSize sizeHint() const override
    {
        QString key = font().key();
        if (QAbstractItemModel* m = model())
            for (int i = 0, n = count(); i < n; ++i)
                key += QLatin1Char(isSectionHidden(i) ? '\r' : '\n') + m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        auto it = FHints.constFind(key);
        if (it == FHints.cend()) {
            if (FHints.size() > 16)
                FHints.clear();
            it = FHints.insert(key, QHeaderView::sizeHint());
        }
        QSize s = *it;
        s.rheight() += BandHeight();
        return s;
    }

protected:
    QString BandOf(int logical) const
    {
        const TGridColumn* c = FView->ColumnOfSection(logical);
        return c ? c->Band() : QString();
    }
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override
    {
        const int band = BandOf(logical).isEmpty() ? 0 : BandHeight();
        QHeaderView::paintSection(painter, rect.adjusted(0, band, 0, 0), logical);
    }
    void paintEvent(QPaintEvent* event) override
    {
        QHeaderView::paintEvent(event);
        const int height = BandHeight();
        if (height == 0)
            return;
        QPainter p(viewport());
        const int n = count();
        for (int v = 0; v < n;) {
            const int logical = logicalIndex(v);
            const QString band = BandOf(logical);
            if (isSectionHidden(logical) || band.isEmpty()) {
                ++v;
                continue;
            }
            const int left = sectionViewportPosition(logical);
            int right = left + sectionSize(logical);
            int w = v + 1;
            for (; w < n; ++w) {
                const int next = logicalIndex(w);
                if (isSectionHidden(next))
                    continue;
                if (BandOf(next) != band)
                    break;
                right = sectionViewportPosition(next) + sectionSize(next);
            }
            QStyleOptionHeader option;
            initStyleOption(&option);
            option.rect = QRect(left, 0, right - left, height);
            option.text = band;
            option.textAlignment = Qt::AlignCenter;
            option.position = QStyleOptionHeader::Middle;
            option.sortIndicator = QStyleOptionHeader::None;
            style()->drawControl(QStyle::CE_Header, &option, &p, this);
            v = w;
        }
    }

private:
    TGridView* FView;
    mutable QHash<QString, QSize> FHints;
};

namespace {
// Cell editors: the column's own, or the default with the column's input mask.
class TGridDelegate : public QStyledItemDelegate {
public:
    TGridDelegate(TGridView* view) : QStyledItemDelegate(view), FView(view) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TGridColumn* c = FView->FindColumnOfIndex(index);
        if (c && c->CreateEditor)
            return c->CreateEditor(parent);
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && c && !c->EditMask.isEmpty())
            line->setInputMask(ostrel::ui::EditMaskToInputMask(c->EditMask));
        return editor;
    }

private:
    TGridView* FView;
};
} // namespace

// ---------------------------------------------------------------------------------------

TGridView::TGridView(TGrid* grid, const QString& name) : QTableView(grid), FGrid(grid)
{
    setObjectName(name);
    FProxy = new TGridProxy(this);
    FFooter = new TGridFooter(this);
    FFooter->hide();
    // A view made by Designer gets its name after construction: the footer follows it.
    connect(this, &QObject::objectNameChanged, FFooter,
            [this](const QString& name) { FFooter->setObjectName(name + QStringLiteral("_Footer")); });
    setHorizontalHeader(new TGridHeader(this));
    setModel(FProxy);
    setItemDelegate(new TGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* h = horizontalHeader();
    h->setSectionsMovable(true);
    h->setResizeContentsPrecision(0); // best fit measures the rows in sight only
    h->setSortIndicator(-1, Qt::AscendingOrder);
    h->setSortIndicatorClearable(true);
    // Sorting a chunked model sorts every row, so all rows are fetched first.
    connect(h, &QHeaderView::sortIndicatorChanged, this, [this](int section, Qt::SortOrder order) {
        if (FApplying)
            return;
        FetchAll();
        FSortColumn = ColumnOfSection(section);
        FSortOrder = order;
    });
    setSortingEnabled(true);
    connect(h, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (FApplying)
            return;
        if (TGridColumn* c = ColumnOfSection(section); c && size > 0)
            c->FWidth = size;
        FFooter->update();
    });
    connect(h, &QHeaderView::sectionMoved, this, [this] {
        if (!FApplying)
            TakeHeaderState();
        FFooter->update();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, FFooter.data(), qOverload<>(&QWidget::update));
    h->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(h, &QHeaderView::customContextMenuRequested, this,
            ostrel::ui::Guarded([this](const QPoint& pos) { AskFilter(horizontalHeader()->logicalIndexAt(pos)); }));
    connect(FProxy, &QAbstractItemModel::modelReset, this, [this] { ModelWasReset(); });
    connect(FProxy, &QAbstractItemModel::rowsInserted, this, [this] { UpdateFooter(); });
    connect(FProxy, &QAbstractItemModel::rowsRemoved, this, [this] { UpdateFooter(); });
    if (FGrid)
        FGrid->AdoptView(this);
}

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
    if (FFooter && !FFooter->parent())
        delete FFooter;
}

QWidget* TGridView::Footer() const { return FFooter; }

void TGridView::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == FDataSet && (FModel || !dataSet))
        return;
    for (const auto& link : FDataSetLinks)
        disconnect(link);
    FDataSetLinks.clear();
    TDataSetModel* old = FModel;
    FModel = nullptr;
    FDataSet = dataSet;
    if (dataSet) {
        FModel = new TDataSetModel(dataSet, this);
        FDataSetLinks << connect(dataSet, &TDataSet::currentChanged, this, [this] { FollowDataSet(); })
                      << connect(dataSet, &QObject::destroyed, this, [this] { SetDataSet(nullptr); });
    }
    FProxy->setSourceModel(FModel);
    delete old;
    ModelWasReset();
    FollowDataSet();
}

void TGridView::ModelWasReset()
{
    if (FColumns.isEmpty() && FDataSet && FDataSet->Active() && FDataSet->FieldCount() > 0)
        CreateColumnsFromFields();
    if (!FGridMode)
        FetchAll();
    ApplyColumns();
    Q_EMIT FProxy->headerDataChanged(Qt::Horizontal, 0, std::max(0, FProxy->columnCount() - 1));
}

// --- columns ---------------------------------------------------------------------------

TGridColumn* TGridView::CreateColumn(const QString& name, const QString& fieldName)
{
    auto* c = new TGridColumn(this, name, fieldName);
    FColumns.append(c);
    connect(c, &QObject::destroyed, this, [this, c] { FColumns.removeAll(c); });
    ApplyColumns();
    return c;
}

void TGridView::CreateColumnsFromFields()
{
    if (!FColumns.isEmpty() || !FDataSet || !FDataSet->Active())
        return;
    FApplying = true;
    for (TField* f : FDataSet->Fields()) {
        auto* c = new TGridColumn(this, objectName() + f->FieldName(), f->FieldName());
        c->FVisible = f->Visible;
        FColumns.append(c);
    }
    FApplying = false;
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
    Q_EMIT ColumnsCreated();
}

void TGridView::RemoveColumns()
{
    const QList<TGridColumn*> columns = std::exchange(FColumns, {});
    FSortColumn = nullptr;
    FDesignLayout.reset();
    FPendingLayout.reset();
    FFilters.clear();
    qDeleteAll(columns);
    ApplyColumns();
}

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

int TGridView::SectionOf(const TGridColumn* column) const
{
    return FModel && column ? FModel->ColumnOfField(column->FieldName()) : -1;
}

TGridColumn* TGridView::ColumnOfSection(int section) const
{
    const TField* f = FModel ? FModel->FieldOfColumn(section) : nullptr;
    return f ? ColumnByFieldName(f->FieldName()) : nullptr;
}

TGridColumn* TGridView::FindColumnOfIndex(const QModelIndex& index) const
{
    return ColumnOfSection(index.column());
}

void TGridView::ColumnChanged(TGridColumn*)
{
    if (FApplying)
        return;
    ApplyColumns();
    if (FProxy->columnCount() > 0)
        Q_EMIT FProxy->headerDataChanged(Qt::Horizontal, 0, FProxy->columnCount() - 1);
    horizontalHeader()->updateGeometry();
    updateGeometries();
}

void TGridView::ApplyColumns()
{
    FApplying = true;
    QHeaderView* h = horizontalHeader();
    const int sections = FModel ? FModel->columnCount() : 0;
    for (int s = 0; s < sections; ++s) {
        const TGridColumn* c = ColumnOfSection(s);
        setColumnHidden(s, !c || !c->Visible());
        if (c && c->Width() > 0)
            h->resizeSection(s, c->Width());
    }
    int visual = 0;
    for (const TGridColumn* c : FColumns) {
        const int s = SectionOf(c);
        if (s < 0)
            continue;
        if (h->visualIndex(s) != visual)
            h->moveSection(h->visualIndex(s), visual);
        ++visual;
    }
    const int sortSection = SectionOf(FSortColumn);
    if (sortSection >= 0) {
        FetchAll();
        h->setSortIndicator(sortSection, FSortOrder);
    } else {
        h->setSortIndicator(-1, Qt::AscendingOrder);
    }
    FApplying = false;
    UpdateFooter();
}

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
    while (FModel && FModel->canFetchMore({}))
        FModel->fetchMore({});
}

void TGridView::SetGridMode(bool on)
{
    FGridMode = on;
    if (!on)
        FetchAll();
}

void TGridView::SetColumnFiltering(bool on)
{
    FColumnFiltering = on;
    if (!on)
        ClearFilter();
}

void TGridView::SetFilter(const QString& fieldName, const QString& text)
{
    if (text.isEmpty())
        FFilters.remove(fieldName.toLower());
    else
        FFilters.insert(fieldName.toLower(), text);
    FProxy->invalidate();
    UpdateFooter();
    FollowDataSet();
}

void TGridView::ClearFilter()
{
    if (FFilters.isEmpty())
        return;
    FFilters.clear();
    FProxy->invalidate();
    UpdateFooter();
}

void TGridView::AskFilter(int section)
{
    const TGridColumn* c = ColumnOfSection(section);
    if (!FColumnFiltering || !c)
        return;
    const QString caption = FProxy->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    const auto text = Dialogs().Input(QStringLiteral("Filter"), QStringLiteral("Vis rader der %1 inneholder:").arg(caption),
                                      FFilters.value(c->FieldName().toLower()), false);
    if (text)
        SetFilter(c->FieldName(), text->trimmed());
}

void TGridView::SortBy(TGridColumn* column, Qt::SortOrder order)
{
    FSortColumn = column;
    FSortOrder = order;
    ApplyColumns();
}

void TGridView::ApplyBestFit()
{
    resizeColumnsToContents();
    const QHeaderView* h = horizontalHeader();
    for (TGridColumn* c : FColumns)
        if (const int s = SectionOf(c); s >= 0 && !h->isSectionHidden(s))
            c->FWidth = h->sectionSize(s);
}

// --- rows ------------------------------------------------------------------------------

int TGridView::RecordCount() const
{
    return FDataSet && FDataSet->Active() ? FDataSet->RecordCount() : 0;
}

bool TGridView::RecordVisible(int record) const
{
    if (FFilters.isEmpty())
        return true;
    if (!FDataSet || !FDataSet->Active())
        return false;
    for (auto it = FFilters.cbegin(); it != FFilters.cend(); ++it) {
        const TField* f = FDataSet->FindField(it.key());
        if (!f)
            continue;
        QVariant v = FDataSet->CellValue(record, f->Index());
        const QString text = CellText(ColumnByFieldName(it.key()), f, v);
        if (!text.contains(it.value(), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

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
    return current.isValid() ? FProxy->mapToSource(current).row() : -1;
}

QList<int> TGridView::SelectedRecords() const
{
    QList<int> records;
    if (selectionModel()) {
        QModelIndexList rows = selectionModel()->selectedRows();
        std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        for (const QModelIndex& row : rows)
            records << FProxy->mapToSource(row).row();
    }
    if (records.isEmpty() && FocusedRecord() >= 0)
        records << FocusedRecord();
    return records;
}

int TGridView::VisibleRowCount() const
{
    int count = 0;
    for (int r = 0, n = RecordCount(); r < n; ++r)
        count += RecordVisible(r) ? 1 : 0;
    return count;
}

QString TGridView::SummaryText(const TGridColumn* column) const
{
    switch (column->Summary()) {
    case TGridColumn::skCount: return QString::number(VisibleRowCount());
    default: return {};
    }
}

void TGridView::UpdateFooter()
{
    const bool any = std::any_of(FColumns.cbegin(), FColumns.cend(),
                                 [](const TGridColumn* c) { return c->Summary() != TGridColumn::skNone; });
    if (FFooter->parentWidget()) // placed by the grid; never a window of its own
        FFooter->setVisible(any);
    FFooter->update();
}

void TGridView::FollowDataSet()
{
    if (!FDataSet || !FDataSet->Active() || !FModel)
        return;
    const int row = FDataSet->RecNo() - 1;
    if (row < 0)
        return;
    while (row >= FModel->rowCount() && FModel->canFetchMore({}))
        FModel->fetchMore({});
    int column = 0;
    while (column < FModel->columnCount() && isColumnHidden(column))
        ++column;
    const QModelIndex index = FProxy->mapFromSource(FModel->index(row, std::min(column, FModel->columnCount() - 1)));
    if (!index.isValid() || index == currentIndex())
        return;
    FFollowing = true;
    setCurrentIndex(index);
    FFollowing = false;
}

void TGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (FFollowing || !current.isValid() || !FDataSet || !FDataSet->Active())
        return;
    const int row = FProxy->mapToSource(current).row();
    if (row < 0 || row == FDataSet->RecNo() - 1)
        return;
    if (!ostrel::ui::RunGuarded([&] { FDataSet->SetRecNo(row + 1); }))
        FollowDataSet(); // the dataset refused to move (a failed post): show where it stands
}

bool TGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const TGridColumn* c = ColumnOfSection(index.column());
    if (index.isValid() && (!c || !c->Editing()))
        return false;
    return QTableView::edit(index, trigger, event);
}

void TGridView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = FPopupMenu ? FPopupMenu.data() : FGrid ? FGrid->PopupMenu() : nullptr;
    if (!menu)
        return;
    menu->setProperty("popupComponent", QVariant::fromValue<QObject*>(this));
    menu->popup(event->globalPos());
}

void TGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (indexAt(event->position().toPoint()).isValid())
        Q_EMIT RowDoubleClicked();
}

// --- layout ----------------------------------------------------------------------------

TGridView::TLayout TGridView::CurrentLayout() const
{
    TLayout l;
    for (const TGridColumn* c : FColumns)
        l.Columns.append({c->objectName(), c->Width(), c->FVisible, int(c->Summary())});
    l.SortColumn = FSortColumn ? FSortColumn->objectName() : QString();
    l.SortOrder = int(FSortOrder);
    return l;
}

void TGridView::ApplyLayout(const TLayout& layout)
{
    QList<TGridColumn*> ordered;
    for (const TColumnState& s : layout.Columns)
        if (TGridColumn* c = FindColumn(s.Name)) {
            c->FWidth = s.Width;
            c->FVisible = s.Visible;
            c->FSummary = TGridColumn::TSummaryKind(s.Summary);
            ordered << c;
        }
    for (TGridColumn* c : FColumns)
        if (!ordered.contains(c))
            ordered << c;
    FColumns = ordered;
    FSortColumn = FindColumn(layout.SortColumn);
    FSortOrder = Qt::SortOrder(layout.SortOrder);
    ApplyColumns();
}

void TGridView::StoreLayout(QSettings& settings) const
{
    const_cast<TGridView*>(this)->TakeHeaderState();
    const TLayout l = CurrentLayout();
    settings.remove(QString()); // the group's former layout
    QStringList names;
    for (const TColumnState& s : l.Columns) {
        names << s.Name;
        settings.setValue(s.Name + QStringLiteral("/Width"), s.Width);
        settings.setValue(s.Name + QStringLiteral("/Visible"), s.Visible);
        settings.setValue(s.Name + QStringLiteral("/Summary"), s.Summary);
    }
    settings.setValue(QStringLiteral("Columns"), names);
    settings.setValue(QStringLiteral("SortColumn"), l.SortColumn);
    settings.setValue(QStringLiteral("SortOrder"), l.SortOrder);
}

bool TGridView::RestoreLayout(QSettings& settings)
{
    if (!FDesignLayout && !FColumns.isEmpty())
        FDesignLayout = std::make_unique<TLayout>(CurrentLayout());
    if (!settings.contains(QStringLiteral("Columns"))) {
        ResetToDesignLayout();
        return false;
    }
    TLayout l;
    QStringList stored = settings.value(QStringLiteral("Columns")).toStringList();
    for (const QString& name : stored)
        l.Columns.append({name, settings.value(name + QStringLiteral("/Width")).toInt(),
                          settings.value(name + QStringLiteral("/Visible"), true).toBool(),
                          settings.value(name + QStringLiteral("/Summary")).toInt()});
    l.SortColumn = settings.value(QStringLiteral("SortColumn")).toString();
    l.SortOrder = settings.value(QStringLiteral("SortOrder")).toInt();
    if (FColumns.isEmpty()) {
        FPendingLayout = std::make_unique<TLayout>(l); // the columns come with the dataset
        return true;
    }
    QStringList have;
    for (const TGridColumn* c : FColumns)
        have << c->objectName();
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
    FPendingLayout.reset();
    if (FDesignLayout)
        ApplyLayout(*FDesignLayout);
}
