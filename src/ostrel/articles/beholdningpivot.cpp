/*
 * Builds a tree of summed rows from flat stock records and serves it as a Qt item model. SetData
 * makes the tree, sorts it and appends the grand total; the nodes then stay as they are until the
 * next SetData. An index carries a pointer to its row's node, and its column number gives size and
 * data field by division, so ColumnOf, Value, data and headerData must agree on one layout. Cells
 * are looked up by size in the node, with empty text as the key of the row's total.
 */
#include "beholdningpivot.h"

#include "core/export/exporttable.h"

#include <QBrush>
#include <QColor>
#include <QSet>
#include <functional>
#include <algorithm>

namespace {

const QString kTotalt = QStringLiteral("Totalt");

} // namespace

double TBeholdningPivotModel::TCell::Vendor() const
{
    double sum = 0;
    for (double v : VendorBySku)
        sum += v;
    return sum;
}

double TBeholdningPivotModel::TCell::Get(TDataField field) const
{
    switch (field) {
    case dfBeholdning:
        return Stock;
    case dfReservert:
        return Customer;
    case dfTilgjengelig:
        // With 5 in stock, 10 on purchase and 8 reserved this gives 7; it turns negative when more
        // is reserved than stock and purchases cover.
        return Stock + Vendor() - Customer;
    case dfIBestilling:
        return Vendor();
    case dfCount:
        break;
    }
    return 0;
}

TBeholdningPivotModel::TBeholdningPivotModel(QObject* parent)
    : QAbstractItemModel(parent), FRoot(std::make_unique<TNode>())
{
}

TBeholdningPivotModel::~TBeholdningPivotModel() = default;

QString TBeholdningPivotModel::DataCaption(TDataField field)
{
    switch (field) {
    case dfBeholdning:
        return QStringLiteral("Beholdning");
    case dfReservert:
        return QStringLiteral("Reservert");
    case dfTilgjengelig:
        return QStringLiteral("Tilgjengelig");
    case dfIBestilling:
        return QStringLiteral("I bestilling");
    case dfCount:
        break;
    }
    return {};
}

void TBeholdningPivotModel::SetData(const QList<TRowField>& rowFields, const std::vector<TPivotRecord>& records,
                                    const TSortList& sorts)
{
    // The reset must enclose the whole rebuild: replacing the root frees the old nodes, and
    // indexes handed out earlier point at them.
    beginResetModel();
    FRowFields = rowFields;
    FRoot = std::make_unique<TNode>();
    FSizes.clear();
    auto total = std::make_unique<TNode>();
    total->Label = kTotalt;
    total->Level = 0;
    total->Parent = FRoot.get();
    // Finds a node's child by label while the tree is built, without searching Children. The plain
    // pointers hold because each node is allocated on its own and does not move when the vector
    // grows.
    QHash<TNode*, QHash<QString, TNode*>> childByLabel;
    QSet<QString> sizes;
    const auto add = [](TNode* node, const TPivotRecord& r) {
        for (const QString& key : {r.Size, QString()}) {
            TCell& cell = node->Cells[key];
            cell.Stock += r.Stock;
            cell.Customer += r.CustomerOrder;
            // insert replaces the value of an article already there. An article with 10 on
            // purchase that comes with two departments counts 10 in their common group, not 20.
            cell.VendorBySku.insert(r.Sku, r.VendorOrder); // the article's, once
        }
    };
    for (const TPivotRecord& r : records) {
        if (!r.Size.isEmpty())
            sizes.insert(r.Size);
        TNode* node = FRoot.get();
        for (int level = 0; level < FRowFields.size(); ++level) {
            // A record with fewer keys than row fields gets an empty label at the missing levels.
            const QString label = r.RowKeys.value(level);
            // A reference into the hash: a new entry starts as null, and setting child below also
            // registers the new node.
            TNode*& child = childByLabel[node][label];
            if (!child) {
                auto made = std::make_unique<TNode>();
                made->Label = label;
                made->Level = level;
                made->Parent = node;
                child = made.get();
                node->Children.push_back(std::move(made));
            }
            node = child;
            add(node, r);
        }
        add(total.get(), r);
    }
    // Sorted before the total row is appended, so the total stays last whatever its label would
    // sort as.
    Sort(FRoot.get(), sorts);
    FSizes = QStringList(sizes.begin(), sizes.end());
    std::sort(FSizes.begin(), FSizes.end(), [&sorts](const QString& a, const QString& b) {
        const int sa = sorts.FindSortValue(QStringLiteral("Size"), a), sb = sorts.FindSortValue(QStringLiteral("Size"), b);
        return sa != sb ? sa < sb : a.localeAwareCompare(b) < 0;
    });
    // Without records there is no total row either, and the model has no rows.
    if (!records.empty())
        FRoot->Children.push_back(std::move(total));
    endResetModel();
}

void TBeholdningPivotModel::Sort(TNode* node, const TSortList& sorts)
{
    if (node->Children.empty())
        return;
    // The children of one node share a level, so the first one tells which row field, and thereby
    // which sort category, applies.
    const int level = node->Children.front()->Level;
    const QString category = FRowFields.value(level).SortCategory;
    std::stable_sort(node->Children.begin(), node->Children.end(),
                     [&](const std::unique_ptr<TNode>& a, const std::unique_ptr<TNode>& b) {
                         if (!category.isEmpty()) {
                             const int sa = sorts.FindSortValue(category, a->Label);
                             const int sb = sorts.FindSortValue(category, b->Label);
                             if (sa != sb)
                                 return sa < sb; // values without an entry (-1) first
                         }
                         return a->Label.localeAwareCompare(b->Label) < 0;
                     });
    for (auto& child : node->Children)
        Sort(child.get(), sorts);
}

// The first column holds the labels, then comes a block of dfCount columns per size and last the
// totals' block. With sizes S and M, M's dfReservert is 1 + 1 * 4 + 1 = 6, and the totals start at
// 1 + 2 * 4 = 9. An unknown size gives -1.
int TBeholdningPivotModel::ColumnOf(const QString& size, TDataField field) const
{
    const int block = size.isEmpty() ? FSizes.size() : FSizes.indexOf(size);
    if (block < 0)
        return -1;
    return 1 + block * dfCount + field;
}

TBeholdningPivotModel::TNode* TBeholdningPivotModel::NodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TNode*>(index.internalPointer()) : FRoot.get();
}

// The node must have a parent, so the root may not be passed. The search is linear among the
// siblings.
int TBeholdningPivotModel::RowOf(const TNode* node) const
{
    const auto& siblings = node->Parent->Children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == node)
            return int(i);
    return -1;
}

QModelIndex TBeholdningPivotModel::index(int row, int column, const QModelIndex& parent) const
{
    const TNode* p = NodeOf(parent);
    if (row < 0 || row >= int(p->Children.size()) || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, p->Children[size_t(row)].get());
}

QModelIndex TBeholdningPivotModel::parent(const QModelIndex& child) const
{
    const TNode* node = NodeOf(child);
    if (!child.isValid() || node->Parent == FRoot.get())
        return {};
    // The parent index is given in column 0, the one column where rowCount reports children.
    return createIndex(RowOf(node->Parent), 0, node->Parent);
}

int TBeholdningPivotModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(NodeOf(parent)->Children.size());
}

int TBeholdningPivotModel::columnCount(const QModelIndex&) const
{
    return 1 + (FSizes.size() + 1) * dfCount;
}

int TBeholdningPivotModel::Level(const QModelIndex& index) const
{
    return index.isValid() ? NodeOf(index)->Level : -1;
}

double TBeholdningPivotModel::Value(const QModelIndex& index) const
{
    if (!index.isValid() || index.column() == 0)
        return 0;
    // The reverse of ColumnOf: with two sizes column 6 gives block 5 / 4 = 1 and field 5 % 4 = 1.
    // The block after the last size is the totals', found under the empty key.
    const int block = (index.column() - 1) / dfCount;
    const auto field = TDataField((index.column() - 1) % dfCount);
    const QString size = block < FSizes.size() ? FSizes[block] : QString();
    const TNode* node = NodeOf(index);
    const auto it = node->Cells.constFind(size);
    return it == node->Cells.constEnd() ? 0 : it->Get(field);
}

QVariant TBeholdningPivotModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const TNode* node = NodeOf(index);
    if (index.column() == 0)
        return role == Qt::DisplayRole ? QVariant(node->Label) : QVariant();
    const int block = (index.column() - 1) / dfCount;
    const QString size = block < FSizes.size() ? FSizes[block] : QString();
    const bool present = node->Cells.contains(size);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A size the row has no records for shows blank, while a sum that comes to 0 shows 0;
        // Value returns 0 for both.
        return present ? QVariant(Value(index)) : QVariant();
    case Qt::ForegroundRole:
        return present && Value(index) < 0 ? QVariant(QBrush(QColor(Qt::red))) : QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TBeholdningPivotModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == 0) {
        QStringList captions;
        for (const TRowField& f : FRowFields)
            captions << f.Caption;
        return captions.join(QStringLiteral(" / "));
    }
    const int block = (section - 1) / dfCount;
    const auto field = TDataField((section - 1) % dfCount);
    const QString size = block < FSizes.size() ? FSizes[block] : kTotalt;
    return size + QLatin1Char('\n') + DataCaption(field);
}

ostrel::exporting::TExportTable TBeholdningPivotModel::ToExportTable(const QString& title) const
{
    ostrel::exporting::TExportTable table;
    table.Title = title;
    for (const TRowField& f : FRowFields)
        table.Columns.append({f.Caption, {}, 0});
    for (int c = 1; c < columnCount(); ++c)
        table.Columns.append({headerData(c, Qt::Horizontal).toString().replace(QLatin1Char('\n'), QLatin1Char(' ')),
                              QStringLiteral("#,##0.##"), 0});
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int r = 0; r < rowCount(parent); ++r) {
            const QModelIndex first = index(r, 0, parent);
            QVector<QVariant> row(table.Columns.size());
            // The label goes into the column of its own depth and the other label columns stay
            // empty. The total row has level 0 and lands in the first.
            row[qMax(0, Level(first))] = data(first);
            // Model column 1 follows right after the label columns: with three row fields it
            // becomes export column 3 + 1 - 1 = 3, counted from 0.
            for (int c = 1; c < columnCount(); ++c)
                row[FRowFields.size() + c - 1] = data(index(r, c, parent));
            table.Rows.push_back(row);
            walk(first);
        }
    };
    walk({});
    return table;
}
