// The stock matrix as a pivot: rows nested by the row fields (article groups, product, colour,
// department), one column per size and data field, and the totals "Totalt" as the last row and
// the last columns. Every row of a group sums its members.
//
// The open purchase quantity belongs to the article, not to the department: it repeats on every
// department row of the article, so a sum counts it once per article. "Tilgjengelig" is figured
// from the sums (stock + purchases - reserved) for the same reason.
#pragma once

#include "sortlist.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

namespace ostrel::exporting {
struct TExportTable;
}

struct TPivotRecord {
    QStringList RowKeys; // one per row field, outermost first
    QString Size;
    QString Sku;
    double Stock = 0;
    double CustomerOrder = 0;
    double VendorOrder = 0;
};

class TBeholdningPivotModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum TDataField { dfBeholdning, dfReservert, dfTilgjengelig, dfIBestilling, dfCount };
    struct TRowField {
        QString Caption;
        // Values ordered by the sort list under this category (empty: by their text).
        QString SortCategory;
    };

    explicit TBeholdningPivotModel(QObject* parent = nullptr);
    ~TBeholdningPivotModel() override;

    // Replaces the whole content; sizes are ordered by the sort list's "Size" entries.
    void SetData(const QList<TRowField>& rowFields, const std::vector<TPivotRecord>& records, const TSortList& sorts);

    const QStringList& Sizes() const { return FSizes; }
    int RowFieldCount() const { return FRowFields.size(); }
    // The column of a size's data field; an empty size names the totals.
    int ColumnOf(const QString& size, TDataField field) const;
    // The value of a cell as a number (the grand total row is the last top-level row).
    double Value(const QModelIndex& index) const;
    // Depth of a row: 0 for the outermost row field.
    int Level(const QModelIndex& index) const;
    static QString DataCaption(TDataField field);

    // Every row, depth first, as an export table: one column per row field, then the cells.
    ostrel::exporting::TExportTable ToExportTable(const QString& title) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct TCell {
        double Stock = 0;
        double Customer = 0;
        QHash<QString, double> VendorBySku;
        double Vendor() const;
        double Get(TDataField field) const;
    };
    struct TNode {
        QString Label;
        int Level = -1;
        TNode* Parent = nullptr;
        std::vector<std::unique_ptr<TNode>> Children;
        QHash<QString, TCell> Cells; // by size; "" holds the row's total
    };
    TNode* NodeOf(const QModelIndex& index) const;
    int RowOf(const TNode* node) const;
    void Sort(TNode* node, const TSortList& sorts);

    QList<TRowField> FRowFields;
    QStringList FSizes;
    std::unique_ptr<TNode> FRoot;
    std::unique_ptr<TNode> FTotal;
};
