/*
 * Presents a dataset as a Qt table whose rows are handed to views in portions. FColumns holds the
 * visible fields as of the last Rebuild, and FExposed is the number of rows views have been told
 * of, which may be less than the record count. Dataset signals and fetchMore move FExposed only
 * between Qt's begin and end calls, so rowCount stays in step with what views expect.
 */
#include "core/datasetmodel.h"
#include "core/dataset.h"

#include <utility>

TDataSetModel::TDataSetModel(TDataSet* dataSet, QObject* parent) : QAbstractTableModel(parent), FDataSet(dataSet)
{
    connect(dataSet, &TDataSet::dataReset, this, &TDataSetModel::Rebuild);
    // A column for each field shown: fields shown or hidden after the dataset opened change them.
    connect(dataSet, &TDataSet::fieldsShownChanged, this, [this] {
        // The signal may come without any change to the visible list; comparing first spares views
        // a reset, which would cost them their selection and current cell.
        if (ShownFields() != FColumns)
            Rebuild();
    });
    connect(dataSet, &TDataSet::recordChanged, this, [this](int row) {
        if (row >= 0 && row < FExposed)
            Q_EMIT dataChanged(index(row, 0), index(row, std::max(0, int(FColumns.size()) - 1)));
    });
    // Rows beyond the exposed part are not the views' business; the rest are bracketed by the
    // dataset's signals, so that views and proxies see the rows as they were until the change.
    connect(dataSet, &TDataSet::rowAboutToBeInserted, this, [this](int row) {
        // Inserting right at the end of the exposed part counts as exposed: with 500 rows exposed,
        // row 500 is announced and FExposed becomes 501. Row 501 is passed over and reaches views
        // later through fetchMore.
        FChanging = row <= FExposed;
        if (FChanging)
            beginInsertRows({}, row, row);
    });
    connect(dataSet, &TDataSet::rowInserted, this, [this] {
        // Clears the flag and tells whether the matching about-to signal began an insert. Without
        // it, endInsertRows would run with no begin before it for a row beyond the exposed part.
        if (!std::exchange(FChanging, false))
            return;
        ++FExposed;
        endInsertRows();
    });
    connect(dataSet, &TDataSet::rowAboutToBeRemoved, this, [this](int row) {
        // Strictly less, unlike for inserts: with 500 rows exposed, row 499 is the last that views
        // know and can lose.
        FChanging = row < FExposed;
        if (FChanging)
            beginRemoveRows({}, row, row);
    });
    connect(dataSet, &TDataSet::rowRemoved, this, [this] {
        if (!std::exchange(FChanging, false))
            return;
        --FExposed;
        endRemoveRows();
    });
    Rebuild();
}

void TDataSetModel::Rebuild()
{
    beginResetModel();
    FColumns = ShownFields();
    // Starts over with at most one chunk; an inactive or destroyed dataset gives no rows, and
    // ShownFields gives no columns.
    FExposed = FDataSet && FDataSet->Active() ? std::min(FDataSet->RecordCount(), ChunkSize) : 0;
    endResetModel();
}

QList<TField*> TDataSetModel::ShownFields() const
{
    QList<TField*> shown;
    if (FDataSet && FDataSet->Active())
        for (TField* f : FDataSet->Fields())
            if (f->Visible)
                shown << f;
    return shown;
}

TField* TDataSetModel::FieldOfColumn(int column) const { return FColumns.value(column, nullptr); }

int TDataSetModel::ColumnOfField(const QString& fieldName) const
{
    for (int c = 0; c < FColumns.size(); ++c)
        if (FColumns[c]->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int TDataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FExposed; }
int TDataSetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(FColumns.size()); }

QVariant TDataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !FDataSet || index.row() >= FExposed)
        return {};
    TField* f = FColumns.value(index.column());
    if (!f)
        return {};
    if (role == FieldRole)
        return QVariant::fromValue(static_cast<void*>(f));
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // The cell is addressed by the field's own index, not by the view's column, because hidden
    // fields take no column and the two numbers then differ.
    const QVariant v = FDataSet->CellValue(index.row(), f->Index());
    // Shown as the field shows it: Norwegian numbers, dates and yes/no whatever the locale.
    if (role == Qt::DisplayRole)
        return f->DisplayTextOf(v);
    return v;
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    TField* f = FColumns.value(section);
    if (!f)
        return {};
    return f->DisplayLabel.isEmpty() ? f->FieldName() : f->DisplayLabel;
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return fl;
    fl |= Qt::ItemIsDragEnabled; // only views that allow dragging start one
    TField* f = FColumns.value(index.column());
    // Both switches must allow editing: the model's own read-only flag and the field's.
    if (!FReadOnly && f && !f->ReadOnly)
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !FDataSet)
        return false;
    TField* f = FColumns.value(index.column());
    if (!f)
        return false;
    FDataSet->SetCellValue(index.row(), f->Index(), value);
    return true;
}

bool TDataSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && FDataSet && FExposed < FDataSet->RecordCount();
}

void TDataSetModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // The last chunk may be short. With 1200 records and 1000 exposed, 200 are added as rows 1000
    // to 1199; canFetchMore above ensures at least one, so the range is never reversed.
    const int more = std::min(ChunkSize, FDataSet->RecordCount() - FExposed);
    beginInsertRows({}, FExposed, FExposed + more - 1);
    FExposed += more;
    endInsertRows();
}
