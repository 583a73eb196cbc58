// The customer box of the order window's header: the customer number, taken when the user
// leaves the edit or drops a customer dragged from a grid (a search result, a list) on it; the
// customer-list mode, where a drop-down of the customers replaces the number edit; and the
// customer's popup ("Åpne kunde", "Vis kundeliste", "Skjul ordredetaljer").
#pragma once

#include <QObject>
#include <functional>

namespace Ui {
class TOrdreForm;
}
class QAction;
class QMenu;
class TField;
class TGridView;

namespace ostrel::orders {

class TOrderModel;

class TOrderCustomerBox : public QObject {
    Q_OBJECT
public:
    // entered: the order took the number; hideDetails goes on the popup.
    TOrderCustomerBox(QWidget* window, Ui::TOrdreForm& ui, TOrderModel* model, QAction* hideDetails,
                      std::function<void()> entered);

    QMenu* pmKunde;
    QAction* miApneKunde;      // "Åpne kunde"
    QAction* pmiVisKundeListe; // "Vis kundeliste", kept per user

    // The number typed or chosen.
    void KundeNrEntered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ViserKundeliste(bool on);
    // The customer number of the dragged grid's current row; nullptr when the grid holds no
    // customers or the order cannot take one.
    const TField* KundeIDragning(const TGridView* kilde) const;

    Ui::TOrdreForm& FUi;
    TOrderModel* FModel;
    std::function<void()> FEntered;
};

} // namespace ostrel::orders
