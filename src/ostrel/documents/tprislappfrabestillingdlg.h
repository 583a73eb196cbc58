// "Bestille prislapper fra bestilling": queues price labels for the lines of the purchase order
// of the window that opens it, in the delivered or the ordered quantity, and tells how many
// labels are then queued under the purchase order's number.
#pragma once

#include "core/ui/genericdlg.h"
#include "core/ui/purchaseorderinterfaces.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

class TPrislappFraBestillingDlg : public TGenericDlgForm, public IPurchaseOrderTool {
    Q_OBJECT
public:
    explicit TPrislappFraBestillingDlg(QWidget* parent = nullptr);
    // Remembers the purchase-order window and shows the dialog modally.
    TModalResult Execute(IPurchaseOrderWindow* ABestillingForm);
    // IPurchaseOrderTool: run by class name from the purchase-order window.
    void Execute(IPurchaseOrderHost* window) override { Execute(static_cast<IPurchaseOrderWindow*>(window)); }

    QRadioButton* rbLevert;
    QRadioButton* rbBestilt;
    QCheckBox* cbKunPrislapp;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void btnOKClick();
    IPurchaseOrderWindow* CurrentBestillingForm = nullptr;
};
