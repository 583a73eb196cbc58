// The item model grids show: one column per visible field of a TDataSet, one row per
// record. It follows the dataset's signals, exposes rows in chunks of 500 as the view
// scrolls (fetchMore), and edits go through the dataset (Edit, set value; Post happens
// when the current record changes, as in a grid).
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

class TDataSet;
class TField;

class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ChunkSize = 500;
    // Holds the field object of a column.
    static constexpr int FieldRole = Qt::UserRole + 1;

    explicit TDataSetModel(TDataSet* dataSet, QObject* parent = nullptr);

    TDataSet* DataSet() const { return FDataSet; }
    TField* FieldOfColumn(int column) const;
    int ColumnOfField(const QString& fieldName) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }

private:
    void Rebuild();
    QList<TField*> ShownFields() const; // a column each, in the dataset's order
    QPointer<TDataSet> FDataSet;
    QList<TField*> FColumns;
    int FExposed = 0;
    bool FChanging = false; // a row change the views were told of is under way
    bool FReadOnly = false;
};
