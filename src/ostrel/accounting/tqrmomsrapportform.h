// "Momsrapport": the VAT of the invoices of a period per invoicing country, customer country,
// customer type and VAT rate, with totals; invoices to departments are left out.
#pragma once

#include "core/report/genericqr.h"

class QDateEdit;
class QLabel;
class TDataSet;

class TQRMomsrapportForm : public TGenericQRForm {
    Q_OBJECT
public:
    explicit TQRMomsrapportForm(QWidget* parent = nullptr);
    void FormCreate() override;
    void OnValidateSelection(QObject* Sender) override;

    QDateEdit *dtpFraFakturadato, *dtpTilFakturadato;
    TDataSet* qryData;
    QString UtvalgLabel; // the selection as printed under the title
};
