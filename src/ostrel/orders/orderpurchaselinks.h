// The line popup's purchase and shelf commands of the order window: the open purchases of the
// line's article, the "Bestilling" submenu (a purchase made from the line, the tie of
// purchase lines to it removed), the pick-shelf status of the article, the check of its
// picking and bulk locations, and the shelves assigned to it. The purchase dialog and the
// shelf window belong to the purchasing and store areas; their commands show only where those
// windows are registered.
#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace ostrel::orders {

class TOrderModel;

class TOrderPurchaseLinks : public QObject {
    Q_OBJECT
public:
    TOrderPurchaseLinks(QWidget* window, TOrderModel* model, QMenu* linePopup);

    QMenu* IBestillingPopupMenu;       // "Bestillinger", the open purchases
    QMenu* pmiBestillingSub;           // "Bestilling"
    QAction* actiBestill;              // "Bestill..."
    QAction* actiFriKobleFraBestilling; // "Koble fra bestilling"
    QAction* Statusplukkreol1;         // "Status plukkreol..."
    QAction* actiStatusPlassering;     // "Status Plassering..." (Ctrl+U)
    QAction* pmiEndreReol;             // "Endre reol..."

    // The open purchases of the current line's article as menu items.
    void FillOpenPurchases();
    void UpdateSubmenu();
    void Bestill();
    // Asks, then clears the tie of every purchase line to the current line.
    void FriKobleFraBestilling();
    // The pick-shelf window for the current line's article in the order's from-warehouse.
    void StatusPlukkreol();
    // The picking and bulk locations of the current line's article, offering the shelf window
    // where one is missing.
    void StatusPlassering();
    void EndreReol();

private:
    int CurrentLine() const;
    QString CurrentArticle() const;
    QWidget* FWindow;
    TOrderModel* FModel;
};

} // namespace ostrel::orders
