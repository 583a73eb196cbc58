// The order window's commands to outside systems: the automated warehouse (pick lists sent
// and cancelled, goods receipts announced, the pick status of the lines read after each
// export and whenever an order is shown), the SAP export of Sorvex installations, the order
// file for the customer, the goods receipt registered at a till taken into the lines, the EDI
// status, price labels of the lines and the deliverability check. Calls to the REST service
// wait behind its wait dialog; a refusal of the service is the user's error.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace ostrel::orders {

class TOrderModel;

class TOrderAutostoreCommands : public QObject {
    Q_OBJECT
public:
    TOrderAutostoreCommands(QWidget* window, TOrderModel* model, QMenu* ordreMenu);

    QMenu* mnuAutostore;                    // "Autostore"
    QAction* actiEwcsExportPickList;        // "Send til plukk i Autostore"
    QAction* actiEwcsAbortPicklist;         // "Avbryt plukk i Autostore"
    QAction* actiEwcsCreateGoodsReceival;   // "Registrer varemottak i Autostore"
    QAction* dxBtnSjekkPlukkeStatus;        // "Plukkestatus..."
    QAction* actiSorvexSendToSap;           // "Send til SAP", Sorvex installations
    QAction* dxBtnLagOrdreFil;              // "Lagre ordre til semikolonseparert fil"
    QAction* dxBtnVaremottakFraOstrelPOS;   // "Hent varemottak fra OstrelPOS..."
    QAction* btnEdiSent;                    // "Edi sendt"
    QAction* dxBtnEtiketter;                // "Utskrift av etiketter..."

    // What follows another order shown: the commands' states and the pick status.
    void OrderShown();
    void UpdateCommands();

    void ExportPickList();
    void AbortPickList();
    void CreateGoodsReceival();
    // Reads the automated warehouse's counts of the order's lines into the line columns.
    void LoadPickStatus();
    void SendToSap();
    // Writes the order file and returns its path.
    QString LagOrdreFil();
    void VaremottakFraOstrelPOS();
    void Etiketter();

private:
    int ShownOrder() const;
    bool AutostoreInstalled() const;
    void RefreshOrder();
    QWidget* FWindow;
    TOrderModel* FModel;
};

} // namespace ostrel::orders
