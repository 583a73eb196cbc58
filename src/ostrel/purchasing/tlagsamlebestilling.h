// "Lag samlebestillinger": after its question the database gathers the orders being registered
// of one supplier, receiving and ordering department and currency into one order each, and
// the orders that gathered others can be shown in the search catalogue.
#pragma once

#include "core/ui/genericdlg.h"
#include "core/ui/purchaseorderinterfaces.h"

#include <QList>

class TLagSamlebestilling : public TGenericDlgForm, public IPurchaseOrderTool {
    Q_OBJECT
public:
    explicit TLagSamlebestilling(QWidget* parent = nullptr);
    void Execute(IPurchaseOrderHost* window) override;
    // The orders the last run gathered others into.
    const QList<int>& Samlet() const { return FSamlet; }

private:
    QList<int> FSamlet;
};
