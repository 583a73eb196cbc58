// The goods receipts of a purchase order, on the purchase-order window's page "Mottak": the
// receipts at the left (newest first), the chosen receipt's status, data and deviations, and
// one line per purchase-order line with the quantity registered as received and the quantity
// counted at control. The status moves through the database (dbo.SettVaremottakStatus):
// "Kontrollert" puts the counted quantities into the order's delivered quantities and the
// stock, once, and freezes the receipt. The first counted quantity of a receipt confirms the
// order's exchange rate against the receiving department's currency; the rate goes to the
// order and every line of the receipt in one transaction (dbo.BekreftVaremottakKurs).
#pragma once

#include "core/currency.h"
#include "core/ui/genericframe.h"
#include "core/ui/purchaseorderinterfaces.h"

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDataSet;
class TField;
class TGridView;
namespace ostrel::purchasing {
class TVaremottakModel;
}

class TfraMottaksregistrering : public TfraGeneric, public IPurchaseReceiptFrame {
    Q_OBJECT
public:
    explicit TfraMottaksregistrering(QWidget* parent = nullptr);
    ~TfraMottaksregistrering() override;
    void FrameCreate() override;

    // IPurchaseReceiptFrame
    void SetHost(IPurchaseOrderHost* host) override;
    void SetOrderEditRequest(std::function<void()> request) override;
    void SetPurchaseOrder(int beId) override;
    void CurrencyChanged() override;
    void PostPending() override;
    void CancelPending() override;
    int CurrentMk_ID() const override;

    // Commands.
    void NyttMottak();
    void SlettMottak();
    void SettStatus(int status); // the status box's choice
    void KopierBestiltTilMottatt();
    void KopierMottattTilKontrollert();
    void ApneVare();
    void EndreEan();
    void VisFritekst2(bool on);
    void TilpassKolonner();

    // Whether the rate is confirmed for the receipt, and the rate confirmed last.
    bool RateConfirmed() const;
    TCurrency NewExchangeRate() const;
    int Status() const; // of the current receipt; -1 without one

    ostrel::purchasing::TVaremottakModel* const model;

    TDataSet* qryMottak;
    TDataSet* qryMottakslinje;
    TGridView* viewMottak;
    TGridView* viewMottakslinje;
    QPushButton* btnNyttMottak;
    QPushButton* btnSlettMottak;
    QComboBox* cbStatus;
    QLabel* lblKontrollert;
    QListWidget* lbAvvik;
    QTabWidget* pcMottak;
    QMenu* pmMottakslinje;
    QAction* actApneVare;
    QAction* actKopierBestilt;
    QAction* actKopierMottatt;
    QAction* actEan;
    QAction* actLagOrdre;
    QAction* pmiVisFritekst2;
    QAction* actTilpassKolonner;
    QAction* actHaandterminal;

private:
    void BuildLayout();
    void ShowReceipt();
    void AvvikChanged();
    void FillWhileWalkingDown(const QModelIndex& current, const QModelIndex& previous);
    void UpdateCommands();

    QList<int> FAvvikIds;
};
