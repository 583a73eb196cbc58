// "Fakturaer til factoring": the journal of the invoices chosen in the factoring export, in
// the order they are chosen, with the company and its organisation number in the header and
// the total and count at the end.
#pragma once

#include "core/report/genericqr.h"

class TDataSet;

class TfrmFactoringQR : public TGenericQRForm {
    Q_OBJECT
public:
    explicit TfrmFactoringQR(QWidget* parent = nullptr);
    void FormCreate() override;
    // Reads the invoices of these numbers, in this order, for the report.
    void SetInvoices(const QList<int>& invoiceNumbers);

    TDataSet* qryFaktura;

private:
    bool FLaidOut = false;
};
