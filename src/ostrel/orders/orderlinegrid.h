// The order window's line grid as the window lays it out: its menu of line commands, the
// toolbar of line commands above it, the stock panel beside it, the season grouping and the
// columns that follow the order shown. The commands are the window's actions (rights and
// shortcuts find them there); the work is the order model's and its line rules'.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QBoxLayout;
class QMenu;
class QWidget;
class TGridView;
class TfraOrdrePlukkScanner;
namespace ostrel::orders {
class TfraOrdreTekstil2;
}

namespace ostrel::orders {

class TOrderModel;
class TOrderStockPanel;

// The grid grouped also by the column of the field (its group rows show it in its place), or
// no longer by it; nothing without such a column.
void GroupByField(TGridView* view, const QString& fieldName, bool on);

class TOrderLineGrid : public QObject {
    Q_OBJECT
public:
    // Before printing: a matrix with unsaved changes is saved while the order may change, else
    // the user is told the changes will not be kept.
    void SaveMatrixBeforePrint();
    // The toolbar goes above grid and the stock panel beside it, in layout.
    TOrderLineGrid(QWidget* window, TOrderModel* model, QBoxLayout* layout, QWidget* grid, TGridView* view);

    QMenu* pmOrdrelinje;
    QAction* OppdaterPriser;               // "Oppdater priser"
    QAction* pmiKopierRabattTilAlleLinjer; // "Kopier rabatt til alle linjer"
    QAction* actiOppgiPrisValuta;          // "Oppgi pris i valuta"
    QAction* dxBtnSettLevertLikBestilt;    // "Sett levert lik bestilt antall"
    QAction* dxWarningOnNegBeholdning;     // "Vis advarsel når varen ikke er på lager"
    QAction* pmiGrupperSesong;             // "Gruppèr linjene på sesong"
    QAction* pmiTilpassKolonner;           // "Tilpass kolonner...", administrators only
    // The toolbar: "Ny", "Slett", "Første", "Siste".
    QAction* actiNew;
    QAction* actiDelete;
    QAction* actiFirst;
    QAction* actiLast;
    TOrderStockPanel* StockPanel;
    // "Plukk med scanner": the scanner-picking frame in the grid's place while checked; made
    // on first use.
    QAction* actiPlukkMedScanner;
    TfraOrdrePlukkScanner* fraPlukkScanner = nullptr;
    // The scanner frame's click on a line with an empty picking location.
    std::function<void()> OnEmptyLocationClick;
    // "Matrise": the size and colour matrix in the grid's place while checked; made on first
    // use, its changes saved when it is left.
    QAction* actiMatrise;
    TfraOrdreTekstil2* FrameOrdreTekstil2 = nullptr;

    // The commands that need a saved order or a line.
    void UpdateCommands();
    // Makes the current line's article cell the grid's current cell, with the focus in the grid.
    void FocusArticleCell();
    // The main window's article search for the current line's article cell, started from a
    // text (none: an empty search); the chosen article goes into that cell.
    void SearchArticle(const QString& text);
    // The currency columns for the order; the currency price stands before its sum.
    void ShowCurrencyColumns();
    void ShowCommissionColumns();
    // The lines of the orders collected into this one, grouped by their order.
    void GroupByOrder(bool collected);
    // The lines grouped by their article's season; the season column shows in the group rows.
    void GroupBySeason(bool on);

private:
    void ShowScannerPicking(bool on);
    void ShowMatrix(bool on);
    bool MatrixShown() const;
    QWidget* FWindow;
    QWidget* FGrid;
    TOrderModel* FModel;
    TGridView* FView;
};

} // namespace ostrel::orders
