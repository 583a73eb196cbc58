// "Utgående varer på salg": the price changes the tills will see, per department that has the
// article in stock and per article group: the price before, the offer price and the change.
#pragma once

#include "core/report/genericqr.h"

class TDataSet;

class TQRUtgVarePaaSalgForm : public TGenericQRForm {
    Q_OBJECT
public:
    explicit TQRUtgVarePaaSalgForm(QWidget* parent = nullptr);
    void FormCreate() override;
    // The offer's lines with the price of piId as "Før pris".
    void Open(int prId, int piId);

    TDataSet* qryUtgVarer;
};
