// "Antall solgt pr. ansatt (selger)": the quantities of the offer's articles sold in its
// departments during the offer, per department, seller and article, from the tills' receipts.
#pragma once

#include "core/report/genericqr.h"

class TDataSet;

class TfrmPristilbudSalgPrAnsattQR : public TGenericQRForm {
    Q_OBJECT
public:
    explicit TfrmPristilbudSalgPrAnsattQR(QWidget* parent = nullptr);
    void FormCreate() override;
    // details: the article lines; undiscounted: only lines sold within 0.5 of the offer price.
    void Open(int prId, bool details, bool undiscounted);

    TDataSet* qrySalg;
};
