/*
 * Presents a flat source model as a flat list in which group rows, records and optional group
 * footers follow each other. Rebuild reads the grouping values, sorts the records and makes the
 * tree in FNodes; Flatten lists the open part of that tree in FShown, and Reindex makes the maps
 * back from source rows and nodes to shown rows. These tables must change together, between the
 * matching begin and end calls of the model. FExpanded holds the keys of the open groups and
 * outlives a rebuild. Ungrouped, the rows map one to one and the tables stay empty.
 */
#include "core/ui/gridgroups.h"

#include <algorithm>
#include <numeric>

TGridGroupModel::TGridGroupModel(QObject* parent) : QAbstractProxyModel(parent) {}

void TGridGroupModel::setSourceModel(QAbstractItemModel* source)
{
    beginResetModel();
    // Links to the former source must go first, or its signals would go on changing this model.
    for (const auto& link : FLinks)
        disconnect(link);
    FLinks.clear();
    QAbstractProxyModel::setSourceModel(source);
    Connect();
    Rebuild();
    endResetModel();
}

void TGridGroupModel::Connect()
{
    QAbstractItemModel* s = sourceModel();
    if (!s)
        return;
    // Anything that changes the shape of a grouped model rebuilds it; an ungrouped one passes
    // the change on as it is.
    const auto beginReset = [this] {
        // The flag pairs the calls: a second begin inside a running reset does nothing, and
        // neither does an end without a begin.
        if (!FResetting) {
            FResetting = true;
            beginResetModel();
        }
    };
    const auto endReset = [this] {
        if (FResetting) {
            // The tables must be right before endResetModel, since views read the model again as
            // soon as it signals.
            Rebuild();
            FResetting = false;
            endResetModel();
        }
    };
    FLinks << connect(s, &QAbstractItemModel::modelAboutToBeReset, this, beginReset)
           << connect(s, &QAbstractItemModel::modelReset, this, endReset)
           << connect(s, &QAbstractItemModel::columnsAboutToBeInserted, this, beginReset)
           << connect(s, &QAbstractItemModel::columnsInserted, this, endReset)
           << connect(s, &QAbstractItemModel::columnsAboutToBeRemoved, this, beginReset)
           << connect(s, &QAbstractItemModel::columnsRemoved, this, endReset)
           << connect(s, &QAbstractItemModel::rowsAboutToBeInserted, this,
                      [this, beginReset](const QModelIndex&, int first, int last) {
                          if (Grouped())
                              beginReset();
                          else
                              beginInsertRows({}, first, last);
                      })
           << connect(s, &QAbstractItemModel::rowsInserted, this, [this, endReset] {
                  if (Grouped())
                      endReset();
                  else
                      endInsertRows();
              })
           << connect(s, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                      [this, beginReset](const QModelIndex&, int first, int last) {
                          if (Grouped())
                              beginReset();
                          else
                              beginRemoveRows({}, first, last);
                      })
           << connect(s, &QAbstractItemModel::rowsRemoved, this, [this, endReset] {
                  if (Grouped())
                      endReset();
                  else
                      endRemoveRows();
              })
           << connect(s, &QAbstractItemModel::layoutAboutToBeChanged, this, [this, beginReset] {
                  if (Grouped()) {
                      beginReset();
                      return;
                  }
                  Q_EMIT layoutAboutToBeChanged();
                  // The source moves its own persistent indexes while it sorts. Each of this
                  // model's is therefore paired, by its place in the list, with a persistent
                  // source index, which layoutChanged below turns back into this model's new row.
                  FLayoutProxy = persistentIndexList();
                  FLayoutSource.clear();
                  for (const QModelIndex& i : std::as_const(FLayoutProxy))
                      FLayoutSource << QPersistentModelIndex(mapToSource(i));
              })
           << connect(s, &QAbstractItemModel::layoutChanged, this, [this, endReset] {
                  // The test is on the running reset, so the end matches what the begin above
                  // actually did.
                  if (FResetting) {
                      endReset();
                      return;
                  }
                  QModelIndexList now;
                  for (const QPersistentModelIndex& i : std::as_const(FLayoutSource))
                      now << mapFromSource(i);
                  changePersistentIndexList(FLayoutProxy, now);
                  FLayoutProxy.clear();
                  FLayoutSource.clear();
                  Q_EMIT layoutChanged();
              })
           << connect(s, &QAbstractItemModel::dataChanged, this,
                      [this, beginReset, endReset](const QModelIndex& tl, const QModelIndex& br, const QList<int>& roles) {
                          if (!Grouped()) {
                              Q_EMIT dataChanged(index(tl.row(), tl.column()), index(br.row(), br.column()), roles);
                              return;
                          }
                          // A change in a grouping column can move a record to another group or
                          // make and empty groups, so everything is rebuilt.
                          for (int section : std::as_const(FSections))
                              if (section >= tl.column() && section <= br.column()) { // a record changed groups
                                  beginReset();
                                  endReset();
                                  return;
                              }
                          // Neighbouring source rows may be far apart here, so each is announced
                          // alone: source rows 2 and 3 may show as 5 and 9. Records in collapsed
                          // groups have -1 and are skipped.
                          for (int r = tl.row(); r <= br.row(); ++r)
                              if (const int shown = r < int(FShownOfSource.size()) ? FShownOfSource[size_t(r)] : -1; shown >= 0)
                                  Q_EMIT dataChanged(index(shown, tl.column()), index(shown, br.column()), roles);
                      })
           << connect(s, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

void TGridGroupModel::SetGroupSections(const QList<int>& sections)
{
    if (sections == FSections)
        return;
    beginResetModel();
    FSections = sections;
    Rebuild();
    endResetModel();
}

void TGridGroupModel::SetGroupFooters(bool on)
{
    if (on == FFooters)
        return;
    beginResetModel();
    FFooters = on;
    // Footers change only the list of shown rows; the tree and its sorting stay valid, so no
    // Rebuild is needed.
    if (Grouped())
        Flatten();
    endResetModel();
}

void TGridGroupModel::Rebuild()
{
    // Cleared before the early return too, so that an ungrouped model keeps no rows or nodes from
    // an earlier grouping.
    FNodes.clear();
    FTop.clear();
    FShown.clear();
    FShownOfSource.clear();
    FNodeOfSource.clear();
    FShownOfNode.clear();
    QAbstractItemModel* s = sourceModel();
    if (!Grouped() || !s)
        return;
    const int n = s->rowCount();
    const int levels = int(FSections.size());
    // Each grouping value is read once, ahead of the sort, which compares it many times. Row r,
    // level l lies at r * levels + l: with two levels, row 3 at level 1 is element 7.
    std::vector<QVariant> values(size_t(n) * size_t(levels));
    for (int r = 0; r < n; ++r)
        for (int l = 0; l < levels; ++l)
            values[size_t(r) * size_t(levels) + size_t(l)] = s->index(r, FSections[l]).data(Qt::EditRole);
    // A negative result sorts a first and a positive one b; zero puts both values in the same
    // group. Compare must therefore order values consistently, or the sort below has no defined
    // result.
    const auto compare = [&](int l, const QVariant& a, const QVariant& b) {
        return Compare ? Compare(FSections[l], a, b) : QVariant::compare(a, b) == QPartialOrdering::Less ? -1 : a == b ? 0 : 1;
    };
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Stable, so records with equal grouping values keep the order the source gave them.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int l = 0; l < levels; ++l)
            if (const int c = compare(l, values[size_t(a) * size_t(levels) + size_t(l)], values[size_t(b) * size_t(levels) + size_t(l)]); c != 0)
                return c < 0;
        return false;
    });
    FNodeOfSource.assign(size_t(n), -1);
    // The node now open at each level; -1 until the first record has been placed.
    std::vector<int> current(size_t(levels), -1);
    for (int r : order) {
        // Finds the first level where the record leaves the open groups; nodes are made from there
        // down. With A/x open, A/y gives level 1 and one new node, while B/x gives level 0 and
        // two, even though x is the same value.
        int level = 0;
        while (level < levels && current[size_t(level)] >= 0
               && compare(level, FNodes[size_t(current[size_t(level)])].Value, values[size_t(r) * size_t(levels) + size_t(level)]) == 0)
            ++level;
        for (int l = level; l < levels; ++l) {
            TNode node;
            node.Level = l;
            node.Value = values[size_t(r) * size_t(levels) + size_t(l)];
            // The key is the path of lower-case values from the top, so x under A and x under B
            // open independently. Lower case keeps the key the same when the group's shown text
            // changes between "oslo" and "Oslo".
            const QString own = node.Value.toString().toLower();
            node.Key = l == 0 ? own : FNodes[size_t(current[size_t(l - 1)])].Key + QChar(0x1f) + own;
            node.Expanded = FExpanded.contains(node.Key);
            // Nodes refer to each other by index, since growing FNodes may move them in memory.
            node.Parent = l == 0 ? -1 : current[size_t(l - 1)];
            const int id = int(FNodes.size());
            FNodes.push_back(std::move(node));
            if (l == 0)
                FTop.push_back(id);
            else
                FNodes[size_t(current[size_t(l - 1)])].Children.push_back(id);
            current[size_t(l)] = id;
        }
        // The record counts at every level, so a group's Count includes the records of its
        // subgroups.
        for (int l = 0; l < levels; ++l) {
            TNode& node = FNodes[size_t(current[size_t(l)])];
            ++node.Count;
            // Texts that differ in letter case alone share a group; it shows the first of
            // them in plain text order, whatever the order of the rows.
            const QVariant& v = values[size_t(r) * size_t(levels) + size_t(l)];
            // Only groups that were open before this record are checked; a node just made already
            // has this record's value.
            if (l < level && v.typeId() == QMetaType::QString && node.Value.typeId() == QMetaType::QString
                && v.toString() < node.Value.toString())
                node.Value = v;
        }
        // Records hang on the deepest level alone, so a node has either children or rows, not
        // both.
        FNodes[size_t(current[size_t(levels - 1)])].Rows.push_back(r);
        FNodeOfSource[size_t(r)] = current[size_t(levels - 1)];
    }
    Flatten();
}

// Appends what shows below a node, depth first, without the node's own row. An entry is {node, -1}
// for a group, {-1, row} for a record and {node, -1, true} for a footer. A collapsed group adds
// nothing, not even its footer; an open one with two records and footers on adds three entries.
void TGridGroupModel::AppendShown(int node, std::vector<TEntry>& out) const
{
    const TNode& n = FNodes[size_t(node)];
    if (!n.Expanded)
        return;
    for (int child : n.Children) {
        out.push_back({child, -1});
        AppendShown(child, out);
    }
    for (int row : n.Rows)
        out.push_back({-1, row});
    if (FFooters)
        out.push_back({node, -1, true});
}

// Top groups are listed whether open or not; AppendShown decides what follows each.
void TGridGroupModel::Flatten()
{
    FShown.clear();
    for (int top : FTop) {
        FShown.push_back({top, -1});
        AppendShown(top, FShown);
    }
    Reindex();
}

void TGridGroupModel::Reindex()
{
    FShownOfSource.assign(FNodeOfSource.size(), -1);
    FShownOfNode.assign(FNodes.size(), -1);
    for (size_t i = 0; i < FShown.size(); ++i) {
        // A footer carries its group's node too and comes after the group row; indexing it would
        // make FShownOfNode point at the footer.
        if (FShown[i].Footer)
            continue;
        if (FShown[i].Node >= 0)
            FShownOfNode[size_t(FShown[i].Node)] = int(i);
        else
            FShownOfSource[size_t(FShown[i].Row)] = int(i);
    }
}

bool TGridGroupModel::IsGroupRow(int row) const
{
    // The footer test is needed because a footer entry also has a node.
    return Grouped() && row >= 0 && row < int(FShown.size()) && FShown[size_t(row)].Node >= 0 && !FShown[size_t(row)].Footer;
}

bool TGridGroupModel::IsGroupFooterRow(int row) const
{
    return Grouped() && row >= 0 && row < int(FShown.size()) && FShown[size_t(row)].Footer;
}

int TGridGroupModel::NodeOfRow(int row) const
{
    // Gives the group for a footer row as well, which lets GroupSourceRows serve both kinds of
    // row; a record gives -1.
    return Grouped() && row >= 0 && row < int(FShown.size()) ? FShown[size_t(row)].Node : -1;
}

int TGridGroupModel::GroupLevel(int row) const
{
    return IsGroupRow(row) ? FNodes[size_t(FShown[size_t(row)].Node)].Level : -1;
}

int TGridGroupModel::GroupRecordCount(int row) const
{
    return IsGroupRow(row) ? FNodes[size_t(FShown[size_t(row)].Node)].Count : 0;
}

bool TGridGroupModel::IsExpanded(int row) const
{
    return IsGroupRow(row) && FNodes[size_t(FShown[size_t(row)].Node)].Expanded;
}

// Expects a group row. Take the rows A, x, a record, x's footer, A's footer, B, with x a subgroup
// of A. For x the count is 2, as A's footer ends it; for A it is 4, as B does.
int TGridGroupModel::ShownDescendants(int row) const
{
    const int level = GroupLevel(row);
    // Up to the next group of the same level or above, or the footer of a group above; the
    // group's own footer and those of its subgroups belong to it.
    const auto ends = [&](const TEntry& e) {
        if (e.Node < 0)
            return false;
        const int l = FNodes[size_t(e.Node)].Level;
        return e.Footer ? l < level : l <= level;
    };
    int end = row + 1;
    while (end < int(FShown.size()) && !ends(FShown[size_t(end)]))
        ++end;
    return end - row - 1;
}

void TGridGroupModel::SetExpanded(int row, bool expanded)
{
    if (!IsGroupRow(row) || IsExpanded(row) == expanded)
        return;
    const int id = FShown[size_t(row)].Node;
    TNode& node = FNodes[size_t(id)];
    if (expanded) {
        // Set before AppendShown, which returns nothing for a collapsed node.
        node.Expanded = true;
        FExpanded.insert(node.Key);
        std::vector<TEntry> added;
        AppendShown(id, added);
        if (added.empty())
            return;
        // The range is inclusive: three entries under row 4 become rows 5 to 7.
        beginInsertRows({}, row + 1, row + int(added.size()));
        FShown.insert(FShown.begin() + row + 1, added.begin(), added.end());
        Reindex();
        endInsertRows();
    } else {
        // Counted while the rows are still listed. Subgroups keep their own Expanded flags, so
        // opening the group again shows them as they were.
        const int gone = ShownDescendants(row);
        node.Expanded = false;
        FExpanded.remove(node.Key);
        if (gone == 0)
            return;
        beginRemoveRows({}, row + 1, row + gone);
        FShown.erase(FShown.begin() + row + 1, FShown.begin() + row + 1 + gone);
        Reindex();
        endRemoveRows();
    }
    // The group row stays in place, but its expanded state has changed, so views are told to draw
    // it again.
    Q_EMIT dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
}

void TGridGroupModel::ExpandAll()
{
    if (!Grouped())
        return;
    // One reset replaces a separate row insertion for every group.
    beginResetModel();
    for (TNode& n : FNodes) {
        n.Expanded = true;
        // The keys are stored as well, or the next Rebuild would collapse the groups again.
        FExpanded.insert(n.Key);
    }
    Flatten();
    endResetModel();
}

void TGridGroupModel::CollapseAll()
{
    if (!Grouped())
        return;
    beginResetModel();
    for (TNode& n : FNodes)
        n.Expanded = false;
    // Also forgets open groups that have no records at present, so they come back collapsed.
    FExpanded.clear();
    Flatten();
    endResetModel();
}

int TGridGroupModel::ShownRowOf(int sourceRow) const
{
    if (!Grouped())
        return sourceModel() && sourceRow < sourceModel()->rowCount() ? sourceRow : -1;
    if (sourceRow < 0 || sourceRow >= int(FShownOfSource.size()))
        return -1;
    if (FShownOfSource[size_t(sourceRow)] >= 0)
        return FShownOfSource[size_t(sourceRow)];
    // The outermost collapsed group above it is the row that shows.
    std::vector<int> chain;
    // The chain runs from the record's own group outwards and is read backwards below. If A and
    // its subgroup x are both collapsed, the answer is A's row, since x has no shown row.
    for (int node = FNodeOfSource[size_t(sourceRow)]; node >= 0; node = FNodes[size_t(node)].Parent)
        chain.push_back(node);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (!FNodes[size_t(*it)].Expanded)
            return FShownOfNode[size_t(*it)];
    return -1;
}

// Walks the tree and not FShown, so records in collapsed groups are included, in the order they
// would have with everything open.
QList<int> TGridGroupModel::SourceRowsInOrder() const
{
    QList<int> rows;
    if (!Grouped()) {
        const int n = sourceModel() ? sourceModel()->rowCount() : 0;
        rows.reserve(n);
        for (int r = 0; r < n; ++r)
            rows << r;
        return rows;
    }
    rows.reserve(int(FNodeOfSource.size()));
    std::function<void(int)> walk = [&](int id) {
        const TNode& n = FNodes[size_t(id)];
        for (int child : n.Children)
            walk(child);
        for (int row : n.Rows)
            rows << row;
    };
    for (int top : FTop)
        walk(top);
    return rows;
}

// Gives the records of all subgroups too, shown or not, for a group row or its footer; a record
// row or a row out of range gives an empty list.
std::vector<int> TGridGroupModel::GroupSourceRows(int row) const
{
    std::vector<int> rows;
    const int node = NodeOfRow(row);
    if (node < 0)
        return rows;
    std::function<void(int)> walk = [&](int id) {
        const TNode& n = FNodes[size_t(id)];
        for (int child : n.Children)
            walk(child);
        rows.insert(rows.end(), n.Rows.begin(), n.Rows.end());
    };
    walk(node);
    return rows;
}

QModelIndex TGridGroupModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    // The index carries only its row and column; what the row is gets looked up in FShown.
    return createIndex(row, column);
}

QModelIndex TGridGroupModel::parent(const QModelIndex&) const
{
    // Groups are rows of a flat list and not parents of their records, so the levels exist only in
    // FNodes.
    return {};
}

int TGridGroupModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return Grouped() ? int(FShown.size()) : sourceModel()->rowCount();
}

int TGridGroupModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

bool TGridGroupModel::hasChildren(const QModelIndex& parent) const
{
    // Only the root has children. Passing the question to the source would go wrong for a group
    // row, whose source index is invalid and so stands for the source's root.
    return !parent.isValid() && rowCount() > 0;
}

QModelIndex TGridGroupModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel() || proxyIndex.model() != this)
        return {};
    if (!Grouped())
        return sourceModel()->index(proxyIndex.row(), proxyIndex.column());
    const TEntry& e = FShown[size_t(proxyIndex.row())];
    // Group rows and footers have no source record and map to an invalid index, which callers must
    // expect.
    return e.Row >= 0 ? sourceModel()->index(e.Row, proxyIndex.column()) : QModelIndex();
}

QModelIndex TGridGroupModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    if (!Grouped())
        return index(sourceIndex.row(), sourceIndex.column());
    const int r = sourceIndex.row();
    const int shown = r < int(FShownOfSource.size()) ? FShownOfSource[size_t(r)] : -1;
    // A record in a collapsed group gives an invalid index; ShownRowOf gives the row of the group
    // that hides it.
    return shown >= 0 ? index(shown, sourceIndex.column()) : QModelIndex();
}

QVariant TGridGroupModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Group rows are answered here in full, as they have no source index to ask; roles other than
    // the two below give an empty value.
    if (IsGroupRow(index.row())) {
        const TNode& n = FNodes[size_t(FShown[size_t(index.row())].Node)];
        if (role == GroupLevelRole)
            return n.Level;
        if (role == GroupTextRole)
            return GroupText ? GroupText(FSections[n.Level], n.Value, n.Count) : n.Value.toString();
        return {};
    }
    // Tested before the footer, so records and footers both answer -1 and GroupLevelRole alone
    // tells a group row from the rest.
    if (role == GroupLevelRole)
        return -1;
    if (IsGroupFooterRow(index.row()))
        return {};
    return QAbstractProxyModel::data(index, role);
}

void TGridGroupModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    // True when this model must answer something itself: an index or row without a source record,
    // or one of its own roles among those asked for.
    bool own = !index.isValid() || !sourceModel() || IsGroupRow(index.row()) || IsGroupFooterRow(index.row());
    for (const QModelRoleData& roleData : roleDataSpan)
        own = own || roleData.role() == GroupLevelRole || roleData.role() == GroupTextRole;
    if (own) {
        QAbstractProxyModel::multiData(index, roleDataSpan); // role by role, through data()
        return;
    }
    // Otherwise the index is mapped once for all the roles, where data() would map it again for
    // each.
    sourceModel()->multiData(mapToSource(index), roleDataSpan);
}

QVariant TGridGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!sourceModel())
        return {};
    // Columns are the same as the source's, so the section goes over unmapped; mapping it through
    // row 0 would fail when that row is a group.
    if (orientation == Qt::Horizontal)
        return sourceModel()->headerData(section, orientation, role);
    // Vertical headers number the rows as shown, group rows and footers included, starting from 1.
    return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
}

Qt::ItemFlags TGridGroupModel::flags(const QModelIndex& index) const
{
    // Group rows can be selected but not edited; footers, below, cannot be selected either.
    if (IsGroupRow(index.row()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (IsGroupFooterRow(index.row()))
        return Qt::ItemIsEnabled;
    return QAbstractProxyModel::flags(index);
}

bool TGridGroupModel::canFetchMore(const QModelIndex& parent) const
{
    // A grouped model holds every row already.
    return !Grouped() && sourceModel() && sourceModel()->canFetchMore(parent);
}

void TGridGroupModel::fetchMore(const QModelIndex& parent)
{
    // Rows the source then inserts arrive through the rowsInserted links made in Connect.
    if (!Grouped() && sourceModel())
        sourceModel()->fetchMore(parent);
}
