// The rows a grid view shows when it is grouped: a group row for each value of the first
// group column, under it a group row for each value of the second within the first, and so
// on, with the records of the last level under its rows. Groups come in ascending order of
// their values (letter case aside, numbers as numbers); inside a group the records keep the
// order of the model below (the view's sort). A group row is collapsed until it is expanded;
// the state of each group is kept by its values while the rows are rebuilt. With group footers
// on, an expanded group ends in a footer row of its own, after its last row.
//
// Without group columns the model passes the rows below through one to one. A grouped
// model rebuilds itself whenever the rows below change in number or order; it holds every
// row of the model below, which therefore has to be fetched whole first.
#pragma once

#include <QAbstractProxyModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QSet>
#include <functional>
#include <vector>

class TGridGroupModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    // The text a group row shows (any column).
    static constexpr int GroupTextRole = Qt::UserRole + 20;
    // The level of a group row (0 = first group column); -1 for a record's row.
    static constexpr int GroupLevelRole = Qt::UserRole + 21;

    explicit TGridGroupModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;

    // Sections of the model below to group by, first level first; empty: no grouping.
    void SetGroupSections(const QList<int>& sections);
    const QList<int>& GroupSections() const { return FSections; }
    bool Grouped() const { return !FSections.isEmpty(); }
    // Compares two values of a section (for the order of the groups); 0 means the same group.
    std::function<int(int section, const QVariant& a, const QVariant& b)> Compare;
    // The text of a group row from its section, its value and its record count.
    std::function<QString(int section, const QVariant& value, int count)> GroupText;

    // A footer row under the rows of each expanded group (off by default).
    void SetGroupFooters(bool on);
    bool GroupFooters() const { return FFooters; }

    bool IsGroupRow(int row) const;
    bool IsGroupFooterRow(int row) const;
    int GroupLevel(int row) const; // -1 for a record's row
    int GroupRecordCount(int row) const;
    bool IsExpanded(int row) const;
    void SetExpanded(int row, bool expanded);
    void ExpandAll();
    void CollapseAll();
    // The row of a source row, or of the nearest group row shown above it when its group is
    // collapsed; -1 when the source row is unknown.
    int ShownRowOf(int sourceRow) const;
    // The source rows in the order the grouping puts them (collapsed groups included).
    QList<int> SourceRowsInOrder() const;
    // The source rows under a group row (or of the group a footer row closes), at every level
    // below it; empty for a record's row.
    std::vector<int> GroupSourceRows(int row) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A record row's roles in one call to the source.
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct TNode {
        int Level = 0;
        int Parent = -1;
        QVariant Value;
        QString Key; // the values of the node and its parents, for its expanded state
        std::vector<int> Children; // nodes of the next level
        std::vector<int> Rows;     // source rows (last level only)
        int Count = 0;
        bool Expanded = false;
    };
    struct TEntry {
        int Node = -1; // a group row, or the group a footer row closes
        int Row = -1;  // a record's source row
        bool Footer = false;
    };
    int NodeOfRow(int row) const; // the group of a group or footer row, else -1
    void Rebuild();   // nodes and rows from the source (grouped only)
    void Flatten();   // the rows shown from the nodes
    void AppendShown(int node, std::vector<TEntry>& out) const;
    void Reindex();
    int ShownDescendants(int row) const;
    void Connect();

    QList<int> FSections;
    std::vector<TNode> FNodes;
    std::vector<int> FTop;
    std::vector<TEntry> FShown;
    std::vector<int> FShownOfSource; // source row -> shown row, -1 when collapsed
    std::vector<int> FNodeOfSource;  // source row -> its last-level node
    std::vector<int> FShownOfNode;   // node -> shown row, -1 when collapsed away
    QSet<QString> FExpanded;
    QList<QMetaObject::Connection> FLinks;
    // Layout changes of an ungrouped model: the persistent rows by their source rows.
    QModelIndexList FLayoutProxy;
    QList<QPersistentModelIndex> FLayoutSource;
    bool FResetting = false;
    bool FFooters = false;
};
