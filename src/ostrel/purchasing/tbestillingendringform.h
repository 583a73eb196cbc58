// "Endringer på denne bestillingen": every change made to the lines of a purchase order, newest
// change of a line first, the values that differ from the row above in bold; read-only.
#pragma once

#include "core/ui/genericdlg.h"
#include "core/ui/purchaseorderinterfaces.h"

#include <QHash>
#include <QSet>

class QCheckBox;
class QPushButton;
class TDataSet;
class TGridView;

class TBestillingEndringForm : public TGenericDlgForm, public IPurchaseOrderTool {
    Q_OBJECT
public:
    explicit TBestillingEndringForm(QWidget* parent = nullptr);
    // Shows the history of the window's order, with its current line for the check box.
    void Execute(IPurchaseOrderHost* window) override;
    // Reads the history of the order without showing the dialog.
    void Load(int beId, int blId);
    // Whether a record's value under the field is drawn bold.
    bool CellBold(int record, const QString& fieldName) const;

    TDataSet* qryHist;
    TGridView* viewHist;
    QCheckBox* chkAktivLinje;
    QPushButton* btnOK;

private:
    void MarkChanges();
    int FBl_ID = 0;
    QHash<int, QSet<int>> FBold; // record -> field indexes
};
