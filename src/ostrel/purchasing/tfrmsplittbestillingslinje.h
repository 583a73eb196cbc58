// "Splitt bestillingslinje": new lines for the current purchase-order line's article take part
// of its ordered quantity with their own expected-arrival and shipping dates; the line keeps
// the rest. One database function makes the lines and lowers the source line.
#pragma once

#include "core/ui/genericdlg.h"
#include "core/ui/purchaseorderinterfaces.h"

#include "purchaseordertoolsrules.h"

class QLabel;
class QPushButton;
class TDataSet;
class TGridView;

class TfrmSplittBestillingslinje : public TGenericDlgForm, public IPurchaseOrderTool {
    Q_OBJECT
public:
    explicit TfrmSplittBestillingslinje(QWidget* parent = nullptr);
    // Splits the window's current line; the window's lines are read again after a split.
    void Execute(IPurchaseOrderHost* window) override;
    // Loads the source line without showing the dialog; false when the window has no line.
    bool Load(IPurchaseOrderHost* window);
    // "OK": the new lines posted, the question asked, the split made; false when it stopped.
    bool Lagre();
    ostrel::purchasing::TSplitTotals Totals() const;

    TDataSet* memNyeLinjer;
    TGridView* viewNyeLinjer;
    QLabel *lblBestilt, *lblAntallNye, *lblNyttAntall;
    QPushButton *btnOK, *btnCancel;

private:
    void UpdateTotals();
    IPurchaseOrderHost* FHost = nullptr;
    int FBl_ID = 0;
    QVariant FBestilt; // the source quantity as read, exact
    QDate FForventet, FSendes;
};
