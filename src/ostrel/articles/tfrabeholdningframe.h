// The stock matrix: stock, reserved, available and ordered quantities by article group,
// product, colour, department and size, for one product or for the whole assortment. Colours
// and sizes follow the order of their attribute values; negative cells show in red.
// The whole assortment is read on a worker, at most the panel's MaxRows rows, with "Avbryt";
// one product's matrix is read at once.
#pragma once

#include "beholdningpivot.h"
#include "sortlist.h"

#include "core/ui/genericframe.h"

class QMenu;
class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeView;
class TDataSet;
class TRegisterRead;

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
    // Shown while the whole assortment is read, and after it was cut or stopped; its MaxRows are
    // the rows read at most.
    TRegisterRead* pnlHenter;
    QLabel* lblHenter;
    QProgressBar* pbHenter;
    QPushButton* btnAvbryt;
    QPushButton* btnHentIgjen;

    // Loads the matrix of a product; an empty number shows every product with its groups.
    void Execute(const QString& pId);
    // Starts reading the whole assortment's matrix on a worker; the matrix shows when it is in.
    void ExecuteAssortment();
    bool Loading() const;
    // Waits until the read of the whole assortment has reported (for tests).
    void WaitForAssortment();
    // Empties the matrix (an article without a product).
    void Clear();
    // Writes the matrix to a file the user names, then opens it.
    void SaveResult();

private:
    void RebuildSortList();
    void Attach(bool allProducts);
    void Fill(bool allProducts);
};
