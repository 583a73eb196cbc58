// The order's lines as a size and colour matrix: a header row per attribute group with its
// sizes, then one row per product and colour with the ordered quantity of each size. A product
// number typed into the last row adds the product's colour rows; the matrix is written to the
// order's lines by Save.
#pragma once

#include "ordrematrise.h"

#include "core/ui/genericframe.h"

#include <functional>

class QTableWidget;
class QTableWidgetItem;

namespace ostrel::orders {

class TfraOrdreTekstil2 : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraOrdreTekstil2(QWidget* parent = nullptr, const QString& connection = {});

    void LoadOrder(int orId);
    // Writes the matrix to the order; false when OnBeforeSave refused it.
    bool Save(bool reloadAfterSave);
    void SetEnableEdit(bool enable);
    // Removes the current product row after the question.
    void DeleteCurrentRow();
    bool Modified() const { return FMatrise.Modified; }

    std::function<bool()> OnBeforeSave;
    std::function<void()> OnChange;
    bool fWarningOnInsufficentStock = false;

    QTableWidget* viewData;

private:
    void Rebuild();
    void CellChanged(QTableWidgetItem* item);
    TOrdreMatrise FMatrise;
    QList<int> FRadAv; // per grid row: the matrix row, -1 for a header row, -2 for the new row
    bool bLoading = false;
    bool FEnableEdit = true;
};

} // namespace ostrel::orders
