// The stock matrix: stock, reserved, available and ordered quantities by article group,
// product, colour, department and size, for one product or for the whole assortment. Colours
// and sizes follow the order of their attribute values; negative cells show in red.
// The whole assortment is read on a worker, at most MaxAssortmentRows rows, with "Avbryt";
// one product's matrix is read at once.
#pragma once

#include "beholdningpivot.h"
#include "sortlist.h"

#include "core/ui/genericframe.h"

#include <memory>

class QMenu;
class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeView;
class TDataSet;
namespace ostrel::db {
class TPgResult;
}
namespace ostrel::search {
class TSearchRunner;
}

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
    QWidget* pnlHenter;       // shown while the whole assortment is read, and after it was cut or stopped
    QLabel* lblHenter;
    QProgressBar* pbHenter;
    QPushButton* btnAvbryt;
    QPushButton* btnHentIgjen;

    // The rows of the whole assortment that are read at most.
    int MaxAssortmentRows = 100000;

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
    void AssortmentRead(std::shared_ptr<ostrel::db::TPgResult> result);
    void AssortmentStopped(const QString& text);
    void RebuildSortList();
    void Attach(bool allProducts);
    void Fill(bool allProducts);
    // The rows of the dataset that the matrix shows: the first MaxAssortmentRows of an
    // assortment that was cut.
    int RowsShown() const;
    std::unique_ptr<ostrel::search::TSearchRunner> FRunner;
    int FRowsShown = -1; // all
};
