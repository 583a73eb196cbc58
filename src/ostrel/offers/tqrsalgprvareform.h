// "Butikksalg pr vare i en periode": till sales per department and article with turnover,
// quantity, margin, stock in the main department and the quantity on open purchase orders.
// The price offers fill its query with the offer's articles, departments and period.
#pragma once

#include "core/report/genericqr.h"

class TDataSet;

class TQRSalgPrVareForm : public TGenericQRForm {
    Q_OBJECT
public:
    explicit TQRSalgPrVareForm(QWidget* parent = nullptr);
    void FormCreate() override;

    enum class TSortering { Varenummer, AntallSolgt };
    // The offer's sales statistics; a permanent offer is refused.
    void OpenOffer(int prId, bool perDepartment, TSortering sort);

    TDataSet *Salg, *qryUtelatt;
};
