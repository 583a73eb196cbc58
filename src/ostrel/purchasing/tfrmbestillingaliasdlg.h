// "Bestillingsnummer i eksterne systemer (alias)": the numbers a purchase order is known by in
// outside systems, read-only.
#pragma once

#include "core/ui/genericdlg.h"
#include "core/ui/purchaseorderinterfaces.h"

class QPushButton;
class TDataSet;
class TGridView;

class TfrmBestillingAliasDlg : public TGenericDlgForm, public IPurchaseOrderTool {
    Q_OBJECT
public:
    explicit TfrmBestillingAliasDlg(QWidget* parent = nullptr);
    void Execute(IPurchaseOrderHost* window) override;
    // Reads the aliases of the order without showing the dialog.
    void Load(int beId);

    TDataSet* qryAlias;
    TGridView* viewAlias;
    QPushButton* btnLukk;
};
