/*
 * Answers a grid's cell, caption and ordering requests over the dataset model, with the view's
 * settings and callbacks put before the source's values. data() and multiData() both take these
 * answers from OwnData(), where an empty optional leaves the role to the source. The view decides
 * which records pass, and lessThan() orders them by the sorted column and then by the view's
 * further sort columns. Callbacks about records get source rows, not rows of this proxy.
 */
#include "core/ui/gridproxy.h"

#include "core/dataset.h"
#include "core/datasetmodel.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridvalues.h"
#include "core/ui/gridview.h"

#include <QBrush>
#include <QFont>
#include <QStyle>

using ostrel::ui::grid::compareValues;

TGridProxy::TGridProxy(TGridView* view) : QSortFilterProxyModel(view), FView(view)
{
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
}

QVariant TGridProxy::data(const QModelIndex& index, int role) const
{
    if (std::optional<QVariant> own = OwnData(index, role))
        return *std::move(own);
    return QSortFilterProxyModel::data(index, role);
}

void TGridProxy::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    const QModelIndex source = mapToSource(index);
    if (!sourceModel() || (index.isValid() && !source.isValid())) {
        // A valid index with no source row has nothing to show; clearing keeps the caller's span
        // from holding old values.
        for (QModelRoleData& roleData : roleDataSpan)
            roleData.clearData();
        return;
    }
    sourceModel()->multiData(source, roleDataSpan);
    // Own answers go in after the source has filled the span, or its values would overwrite them.
    for (QModelRoleData& roleData : roleDataSpan)
        if (std::optional<QVariant> own = OwnData(index, roleData.role()))
            roleData.setData(*std::move(own));
}

std::optional<QVariant> TGridProxy::OwnData(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole) {
        // With the preview under the rows the cells' text keeps to the upper line.
        const Qt::Alignment vertical = FView->FPreviewVisible && FView->FPreviewColumn ? Qt::AlignTop : Qt::AlignVCenter;
        // Only the horizontal part of the column's alignment is used; the vertical part follows
        // the preview.
        if (const TGridColumn* c = FView->ColumnOfSection(index.column()); c && c->Alignment)
            return int((c->Alignment & Qt::AlignHorizontal_Mask) | vertical);
        if (vertical == Qt::AlignTop)
            return int(Qt::AlignLeft | Qt::AlignTop);
    }
    if (role == Qt::DisplayRole) {
        const TGridColumn* c = FView->ColumnOfSection(index.column());
        const TField* f = FView->FModel ? FView->FModel->FieldOfColumn(index.column()) : nullptr;
        if ((c && c->OnGetDisplayText) || (f && f->OnGetText))
            return FView->CellText(c, f, QSortFilterProxyModel::data(index, Qt::EditRole));
    }
    if ((role == Qt::ForegroundRole || role == Qt::FontRole) && FView->OnGetRecordStyle && index.isValid()) {
        const TGridView::TRecordStyle style = FView->OnGetRecordStyle(mapToSource(index).row());
        if (role == Qt::ForegroundRole && style.Foreground.isValid())
            return QBrush(style.Foreground);
        // A bold record returns here, so OnGetCellBold is asked only when the record style gave no
        // bold font.
        if (role == Qt::FontRole && style.Bold) {
            QFont font = FView->font();
            font.setBold(true);
            return font;
        }
    }
    if (role == Qt::FontRole && FView->OnGetCellBold && index.isValid())
        if (const TGridColumn* c = FView->ColumnOfSection(index.column()); c && FView->OnGetCellBold(mapToSource(index).row(), c)) {
            QFont font = FView->font();
            font.setBold(true);
            return font;
        }
    return std::nullopt;
}

QVariant TGridProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const TGridColumn* c = FView->ColumnOfSection(section);
        if (c && !c->Caption().isEmpty())
            return c->Caption();
    }
    if (orientation == Qt::Horizontal && role == Qt::DecorationRole) // a filtered column shows it
        if (const TGridColumn* c = FView->ColumnOfSection(section);
            c && FView->FFilters.contains(c->FieldName().toLower()))
            return FView->style()->standardIcon(QStyle::SP_FileDialogContentsView);
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool TGridProxy::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Stays false unless the guarded call gets as far as storing its result.
    bool done = false;
    ostrel::ui::RunGuarded([&] { done = QSortFilterProxyModel::setData(index, value, role); });
    return done;
}

bool TGridProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const { return FView->RecordVisible(sourceRow); }

bool TGridProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // The cast is unchecked: the source model has to be a TDataSetModel before anything is sorted.
    const auto* model = static_cast<const TDataSetModel*>(sourceModel());
    const int c = compareValues(left.data(Qt::EditRole), right.data(Qt::EditRole), model->FieldOfColumn(left.column()));
    if (c != 0)
        return c < 0;
    // Ties go to the further sort columns, always ascending (a descending sort asks the
    // other way round).
    for (const auto& then : FView->FThenSortColumns) {
        const int section = FView->SectionOf(then);
        if (section < 0)
            continue;
        const int t = compareValues(model->index(left.row(), section).data(Qt::EditRole),
                                    model->index(right.row(), section).data(Qt::EditRole), model->FieldOfColumn(section));
        // For a descending sort Qt calls this with the two rows swapped, so the sign is turned to
        // keep ties ascending: of tied rows with 3 and 5, left is 5 and right is 3, t > 0 gives
        // true, and 3 comes first.
        if (t != 0)
            return sortOrder() == Qt::AscendingOrder ? t < 0 : t > 0;
    }
    // Rows equal in every column compared are less neither way round, as a sort's comparison must
    // report.
    return false;
}
