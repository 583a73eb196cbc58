// The article window's page "Produsent": the producers, suppliers and purchase orders used for
// the article, newest order first. The list's commands open the supplier or purchase-order
// window on the row (shown while those windows are part of the program).
#pragma once

#include "core/ui/genericframe.h"

class QAction;
class TDataSet;
class TGridView;

class TfraProdusent : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraProdusent(QWidget* parent = nullptr);

    void Execute(const QString& Va_ID);
    const QString& CurrentVa_ID() const { return FVaId; }

    TDataSet* qryProdusent;
    TGridView* viewProdusent;
    QAction* actiSePaaProdusent;
    QAction* actiSePaaLeverandor;
    QAction* actiSePaaBestilling;

private:
    QString FVaId;
};
