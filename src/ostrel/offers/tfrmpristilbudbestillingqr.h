// "Bestilling av varer på tilbud": the purchase list of an offer's articles with the campaign
// price and cost, the normal prices, the suggested quantity and the supplier: the article's
// own when it is on external stock, else the chosen supplying department.
#pragma once

#include "core/report/genericqr.h"

#include <QVariant>

class TDataSet;

class TfrmPristilbudBestillingQR : public TGenericQRForm {
    Q_OBJECT
public:
    explicit TfrmPristilbudBestillingQR(QWidget* parent = nullptr);
    void FormCreate() override;
    // Raises "Du må velge en priskategori" without a cost category and "Du må velge en
    // leverandør for varer som ikke er på utelager." without a supplying department.
    void Open(int prId, const QVariant& kostPiId, const QVariant& leverandorKuId, bool perSupplier);

    TDataSet* qryBestilling;
};
