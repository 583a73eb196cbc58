// The purchase-order window's copy: after its question the database copies the order shown
// with its lines, and the window shows the copy.
#pragma once

#include "core/ui/genericdlg.h"
#include "core/ui/purchaseorderinterfaces.h"

class TKopierBestilling : public TGenericDlgForm, public IPurchaseOrderTool {
    Q_OBJECT
public:
    explicit TKopierBestilling(QWidget* parent = nullptr);
    void Execute(IPurchaseOrderHost* window) override;
    // The copy's number after a copy; 0 when nothing was copied.
    int CopyId() const { return FCopy; }

private:
    int FCopy = 0;
};
