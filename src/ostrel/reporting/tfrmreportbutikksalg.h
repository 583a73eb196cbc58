// "Butikksalg": the store sales of a period per department, from the settlements the tills
// brought in (dbo.ButikksalgRapport): paid turnover apart from credit, credit turnover, DB, DG
// and the result after the department's cost per day.
#pragma once

#include "genericgridreport.h"

class QDateEdit;

class TfrmReportButikksalg : public TGenericGridReportForm {
    Q_OBJECT
public:
    explicit TfrmReportButikksalg(QWidget* parent = nullptr);

    QDateEdit *deFraDato, *deTilDato;

    void SetParameters() override;
};
