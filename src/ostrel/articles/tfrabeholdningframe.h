// The stock matrix: stock, reserved, available and ordered quantities by article group,
// product, colour, department and size, for one product or for the whole assortment. Colours
// and sizes follow the order of their attribute values; negative cells show in red.
#pragma once

#include "beholdningpivot.h"
#include "sortlist.h"

#include "core/ui/genericframe.h"

class QMenu;
class QAction;
class QTreeView;
class TDataSet;

class TfraBeholdningFrame : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraBeholdningFrame(QWidget* parent = nullptr);
    ~TfraBeholdningFrame() override;

    TDataSet* qryBeholdning;
    QTreeView* pgBeholdning;
    TBeholdningPivotModel* Pivot;
    TSortList SortList;
    QMenu* pmPivot;
    QAction* pmiLagreResultat;

    // Loads the matrix of a product; an empty number shows every product with its groups.
    void Execute(const QString& pId);
    // Empties the matrix (an article without a product).
    void Clear();
    // Writes the matrix to a file the user names, then opens it.
    void SaveResult();

private:
    void RebuildSortList();
    void Attach(bool allProducts);
    void Fill(bool allProducts);
};
