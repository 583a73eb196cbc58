// "Fakturakontroll avviksrapport": the deviation list of invoice controls, one group per
// control with its lines' received and invoiced quantities and ordered and invoiced prices
// and their differences.
#pragma once

#include "core/report/genericqr.h"

class TDataSet;

class TfrmFakturakontrollAvvikQR : public TGenericQRForm {
    Q_OBJECT
public:
    explicit TfrmFakturakontrollAvvikQR(QWidget* parent = nullptr);
    void FormCreate() override;
    // Lines whose quantities differ by more than 0.5 only (kunMedAvvik), of one control only
    // (fkhId > 0); opens the selection.
    void SetSelection(bool kunMedAvvik, int fkhId);

    TDataSet* qryAvvik;

private:
    bool FLaidOut = false;
};
