// "Dagsoppgjør summeringsrapport": per till settlement of a period the change money, the
// counted amounts per payment form, the cash for the night safe, the differences, the credit
// sales of the department that day and the total sales, with sums. Till 99 is left out.
#pragma once

#include "core/ui/genericframe.h"

class QDateEdit;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfraDagsoppgjorSumRapport : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraDagsoppgjorSumRapport(QWidget* parent = nullptr);
    // "Oppfrisk": the report of the frame's period.
    void btnRefreshClick();

    QDateEdit *deOppgjorFraDato, *deOppgjorTilDato;
    QPushButton* btnRefresh;
    TDataSet* qrySumRapport;
    TGrid* grSumRapport;
    TGridView* viewSumRapport;
};
