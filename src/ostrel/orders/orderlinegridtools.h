// The line grid's handlers: entering it, how its lines are drawn, the lines the
// environmental-fee column hides, the price including VAT typed in its cell, the last pick
// from a line's location, articles dropped on it, grouping by origin and assortment
// category, the new-line row, the article search, and the line menu's ways to the article,
// the supplier, the order a collected line came from and the collective invoice.
#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QWidget;
class TDataSet;
class TGridColumn;
class TGridView;

namespace ostrel::orders {

class TOrderLineGrid;
class TOrderLinePicture;
class TOrderModel;

class TOrderLineGridTools : public QObject {
    Q_OBJECT
public:
    // uthevTomReol: "Uthev linjer med tomme plukk reoler"; miljogebyr: "Vis miljøgebyr som
    // egen kolonne". Both are the window's toggles, kept per user.
    TOrderLineGridTools(QWidget* window, TOrderModel* model, TOrderLineGrid* lines, TGridView* view, QAction* uthevTomReol,
                        QAction* miljogebyr);

    QAction* pmiGrupperOpprinnelsesland;   // "Gruppèr linjene på opprinnelsesland"
    QAction* pmiGrupperSortimentskategori; // "Gruppèr linjene på sortimentskategori"
    QAction* pmiAlltidvisnylinje;          // "Alltid vis ny linje"
    QAction* pmiAapneVare;                 // "Åpne vare"
    QAction* pmiAapneLeverandor;           // "Åpne leverandør"
    QAction* pmiSubOrder;                  // "Opprinnelig ordre"
    QAction* pmiGaaTilSamlefaktura;        // "Gå til samlefaktura for denne ordre..."
    QAction* actiSok;                      // "Søk": the article search drops into the grid
    TOrderLinePicture* Bilde;              // the article picture under the stock panel
    // An order being registered that could not be saved when the grid was entered: the
    // window puts the focus where the user starts (the customer).
    std::function<void()> OnEnterFailed;

    // Entering the grid: an order being registered is saved and stays in edit; an order
    // without lines gets a new one. Orders closed for lines are left alone.
    void EnterGrid();
    // The price-including-VAT dialog for the current line.
    void PrisInklMva();
    // "Siste plukk fra denne lokasjon ..." for the current line's article.
    void SistePlukk();
    // Articles dragged from another grid onto the lines; drop false only asks.
    bool Drop(TGridView* source, bool drop);
    // The lines shown again after the fee column was switched.
    void VisMiljogebyrKolonne(bool on);
    // With the booking module the bookings and the gift cards of the current line under the
    // grid ("Booking detaljer", "Gavekort detaljer"); without it nothing of them is made.
    void SetupBooking(bool installed);
    TDataSet* qryBooking = nullptr;
    TGridView* viewBooking = nullptr;
    TDataSet* qryBoo_Gavekort = nullptr;
    TGridView* viewBoo_Gavekort = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PopupShown();
    bool PrisInklMvaKolonne() const;
    void AapneVare();
    void GaaTilSamlefaktura();
    QWidget* FWindow;
    TOrderModel* FModel;
    TOrderLineGrid* FLines;
    TGridView* FView;
    // The view's viewport, compared by address only: its events also come while the view is
    // being destroyed, when the view can no longer be asked for it.
    QObject* FViewport = nullptr;
    QAction* FUthevTomReol;
    QAction* FMiljogebyr;
    bool FEntering = false;
};

} // namespace ostrel::orders
