// The order window's commands that open its small dialogs: the "Pakkenummer" menu with the
// package dialog and the package search, "EDI status...", a double-click on the package and
// pallet counts (their dialog) and on the internal information of the information box (its
// dialog, also after invoicing), and a click on a stock figure of the stock panel (the
// article's stock in every department). What the dialogs change is read again into the order.
#pragma once

#include <QObject>
#include <functional>

namespace Ui {
class TOrdreForm;
}
class QAction;
class QMenu;
class QWidget;

namespace ostrel::orders {

class TOrderModel;
class TOrderStockPanel;

class TOrderDialogCommands : public QObject {
    Q_OBJECT
public:
    // findOrder shows another order in the window.
    TOrderDialogCommands(QWidget* window, Ui::TOrdreForm& ui, TOrderModel* model, QMenu* ordreMenu,
                         TOrderStockPanel* stockPanel, std::function<void(int orId)> findOrder);

    QMenu* Oppgivispakkenummer1;     // "Pakkenummer"
    QAction* Visoppgipakkenummer1;   // "Vis/oppgi pakkenummer..."
    QAction* SokPakkeNrItem;         // "Søk på pakkenummer..."
    QAction* dxBtnEdiBehandling;     // "EDI status..."

    void VisPakkenummer();
    void SokPakkenummer();
    void EdiStatus();
    void EndreAntKolli();
    void EndreInternInfo();
    void VisBeholdninger();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The order shown, saved; nothing while none is shown.
    int ShownOrder() const;
    void UpdateCommands();
    QWidget* FWindow;
    Ui::TOrdreForm& FUi;
    TOrderModel* FModel;
    TOrderStockPanel* FStockPanel;
    std::function<void(int)> FFindOrder;
};

} // namespace ostrel::orders
