// "Rabatt gitt pr. ansatt": turnover and discount per employee of the receipts of a period
// (dbo.RabattPrAnsatt).
#pragma once

#include "genericgridreport.h"

class QDateEdit;

class TfrmReportPosRabatt : public TGenericGridReportForm {
    Q_OBJECT
public:
    explicit TfrmReportPosRabatt(QWidget* parent = nullptr);

    QDateEdit *deFra, *deTil;

    void SetParameters() override;
};
