// Sorting, filtering, captions and display texts of a grid view's columns over the dataset
// model: the first model below the view's grouping.
#pragma once

#include <QSortFilterProxyModel>
#include <optional>

class TGridView;

class TGridProxy : public QSortFilterProxyModel {
public:
    explicit TGridProxy(TGridView* view);

    QVariant data(const QModelIndex& index, int role) const override;
    // A cell's roles in one call to the source (a cell is drawn from seven of them), with the
    // roles this proxy answers itself put in as data() gives them.
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void FilterChanged() { invalidateFilter(); }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // What this proxy answers itself for the role, if anything: the source's value otherwise.
    std::optional<QVariant> OwnData(const QModelIndex& index, int role) const;
    TGridView* FView;
};
