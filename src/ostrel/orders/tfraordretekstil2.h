// The order's lines as a size and colour matrix: a header row per attribute group with its
// sizes, then one row per product and colour with, per size, the ordered and delivered
// quantity, the stock, discount, price and currency price of the article (each kind shown or
// hidden from the grid's menu), and a sum row. A product number typed into the last row adds
// the product's colour rows; the focused cell's values are also edited in the panel beside the
// grid; the matrix is written to the order's lines by Save.
#pragma once

#include "ordrematrise.h"

#include "core/export/exporttable.h"
#include "core/ui/genericframe.h"

#include <functional>

class QAction;
class QGroupBox;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

namespace ostrel::orders {

class TfraOrdreTekstil2 : public TfraGeneric {
    Q_OBJECT
public:
    // The values of a size, one column each, in this order.
    enum TKind { Bestilt, Levert, Beholdning, Rabatt, Pris, ValutaPris, KindCount };

    explicit TfraOrdreTekstil2(QWidget* parent = nullptr, const QString& connection = {});

    void LoadOrder(int orId);
    // Writes the matrix to the order; false when OnBeforeSave refused it.
    bool Save(bool reloadAfterSave);
    void SetEnableEdit(bool enable);
    // Removes the current product row after the question.
    void DeleteCurrentRow();
    bool Modified() const { return FMatrise.Modified; }
    // The order loaded, -1 before any.
    int OrId() const { return FMatrise.OrId(); }
    // The row where a product number is typed, above the sums.
    int NewRow() const;
    // The grid column of a size position (0-based) and kind.
    static int Column(int position, TKind kind);
    // The focused cell's article, empty when the focus is on no article's cell.
    QString CurrentVa_Id() const;
    // "Lagre/vise resultat i f.eks. Excel...": the shown columns and rows as an export table.
    ostrel::exporting::TExportTable ExportTable(bool withTotals) const;

    std::function<bool()> OnBeforeSave;
    std::function<void()> OnChange;
    // The focused cell's article (empty when none), as the window shows its information.
    std::function<void(const QString& vaId)> OnVa_IdChange;
    bool fWarningOnInsufficentStock = false;

    QTableWidget* viewData;
    QAction* actVis[KindCount];
    QAction* actAapneVariant;
    QAction* actEksport;
    QGroupBox* cxGroupBox1;
    QLineEdit *ceBestilt, *ceLevert, *cePris, *ceRabatt, *ceValutaPris, *ceOl_Navn;

private:
    void Rebuild();
    void ShowSums();
    void CellChanged(QTableWidgetItem* item);
    void CurrentCellChanged(int row, int column);
    void DetailChanged(QLineEdit* editor);
    // The cell of a grid position, nullptr on header, sum and new rows and outside the sizes.
    TMatriseCelle* CellAt(int row, int column);
    const TMatriseCelle* CellAt(int row, int column) const;
    // Sets one value of a cell from text; throws a Norwegian message for a text that is no number.
    void SetValue(TMatriseCelle& cell, TKind kind, const QString& text);
    void ShowCell(int row, int position);
    void OpenVariant();
    TOrdreMatrise FMatrise;
    QList<int> FRadAv; // per grid row: the matrix row, -1 for a header row, -2 for the new row, -3 for the sums
    bool bLoading = false;
    bool FEnableEdit = true;
    bool FAutoLevert = false;
    int FDetailRow = -1, FDetailPosition = -1;
};

} // namespace ostrel::orders
