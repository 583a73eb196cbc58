// "POS salg" on the customer card: the till receipts on which the customer was the end
// customer, with the lines of the receipt chosen.
#pragma once

#include "core/ui/genericframe.h"

class QAction;
class QMenu;
class TDataSet;
class TGridView;

class TfraPosOrdreOversikt : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraPosOrdreOversikt(QWidget* parent = nullptr);

    TDataSet *qryPosOrdre, *qryPosOrdrelinje;
    TGridView *viewPosOrdre, *viewPosOrdrelinje;
    QMenu* pmPosOrdre;
    QAction* actVisBilag;

    void Execute(int Ku_Id);
    // "Vis bilag": the current receipt in the receipt journal's preview.
    void VisBilag();
};
