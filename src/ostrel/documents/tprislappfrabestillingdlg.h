// "Bestille prislapper fra bestilling": queues price labels for the lines of the purchase order
// of the window that opens it, in the delivered or the ordered quantity, and tells how many
// labels are then queued under the purchase order's number.
#pragma once

#include "core/ui/genericdlg.h"

class IPurchaseOrderWindow;
class QCheckBox;
class QPushButton;
class QRadioButton;

class TPrislappFraBestillingDlg : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TPrislappFraBestillingDlg(QWidget* parent = nullptr);
    // Remembers the purchase-order window and shows the dialog modally.
    TModalResult Execute(IPurchaseOrderWindow* ABestillingForm);

    QRadioButton* rbLevert;
    QRadioButton* rbBestilt;
    QCheckBox* cbKunPrislapp;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void btnOKClick();
    IPurchaseOrderWindow* CurrentBestillingForm = nullptr;
};
