// "POS salg" on the customer card: the till receipts on which the customer was the end
// customer, with the lines of the receipt chosen.
#pragma once

#include "core/ui/genericframe.h"

class TDataSet;
class TGridView;

class TfraPosOrdreOversikt : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraPosOrdreOversikt(QWidget* parent = nullptr);

    TDataSet *qryPosOrdre, *qryPosOrdrelinje;
    TGridView *viewPosOrdre, *viewPosOrdrelinje;

    void Execute(int Ku_Id);
};
