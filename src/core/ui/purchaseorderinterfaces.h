// What the purchase-order window and the parts it makes by class name reach of one another
// (see core/ui/partinterfaces.h for the pattern): the window as its tools and dialogs read it,
// the goods-receipt frame on its page "Mottak", and the tools it runs on the order shown.
#pragma once

#include "core/ui/pricelabelinterfaces.h"

#include <QString>

#include <functional>

class TDataSet;

// The purchase-order window (TBestillingForm) as the tools and dialogs it opens use it.
class IPurchaseOrderHost : public IPurchaseOrderWindow {
public:
    // The line the user stands on (BL_ID); 0 when there is none.
    virtual int CurrentBl_ID() const = 0;
    // The lines of the order shown (dataset "Bestillingslinje").
    virtual TDataSet* BestillingslinjeDataSet() const = 0;
    // Le_Email of the order's supplier, trimmed; empty when the supplier is not found.
    virtual QString LeverandorEPost() const = 0;
    // Reads the order, its lines and totals again after a database function changed them.
    virtual void ReloadPurchaseOrder() = 0;
    // Shows another order of the window (after a copy, the copy); false when not found.
    virtual bool ShowPurchaseOrder(int beId) = 0;
};

// The goods-receipt frame (TfraMottaksregistrering) on the purchase-order window's page
// "Mottak". Receipts belong to the order shown: an edit of a receipt puts the order into edit
// mode, and the order's save posts the pending receipt edits.
class IPurchaseReceiptFrame {
public:
    virtual ~IPurchaseReceiptFrame() = default;
    // The window the frame belongs to; set once, before the first SetPurchaseOrder.
    virtual void SetHost(IPurchaseOrderHost* host) = 0;
    // Called when a receipt or receipt line starts an edit: the order goes into edit mode.
    virtual void SetOrderEditRequest(std::function<void()> request) = 0;
    // Shows the receipts of this order (0: none).
    virtual void SetPurchaseOrder(int beId) = 0;
    // The order's currency or receiving warehouse changed: a rate confirmed earlier is forgotten.
    virtual void CurrencyChanged() = 0;
    // Posts the pending edits of receipt and receipt line; runs after the order is saved.
    virtual void PostPending() = 0;
    // Abandons the pending edits; runs when the order's edits are cancelled.
    virtual void CancelPending() = 0;
    // The receipt the user stands on (Mk_ID); 0 when there is none.
    virtual int CurrentMk_ID() const = 0;
};

// A dialog or tool the purchase-order window runs on the order shown, made by class name:
// the report choice (TVelgBestillingsrapportForm), the line split (TfrmSplittBestillingslinje),
// the line history (TBestillingEndringForm), the outside numbers (TfrmBestillingAliasDlg).
// It reads what it needs through the window and calls ReloadPurchaseOrder when it changed
// the order.
class IPurchaseOrderTool {
public:
    virtual ~IPurchaseOrderTool() = default;
    virtual void Execute(IPurchaseOrderHost* window) = 0;
};
