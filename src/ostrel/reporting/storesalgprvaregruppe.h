// "Butikksalg pr varegruppe i en periode": the stores' sales per article group from the sums
// per department, day and article, optionally grouped per region and per department, with each
// group's share of its department's (or of the whole selection's) turnover. Groups marked to
// be left out of reports are left out, and the report names them.
#pragma once

#include "storereportform.h"

#include <QDate>

namespace ostrel::reporting {

class TQRSalgPrVaregruppeForm : public TStoreReportForm {
    Q_OBJECT
public:
    explicit TQRSalgPrVaregruppeForm(QWidget* parent = nullptr);
    void FormCreate() override;

    struct TValg {
        QDate FraDato, TilDato; // the whole to-day counts
        int FraVaregruppe = 0, TilVaregruppe = 9999;
        QString FraAvd, TilAvd; // department numbers, compared as text
        double KostPrisPaaSlag = 0;
        bool PrAvdeling = false;
        bool PrRegion = false;
    };
    void Sett(const TValg& valg);

    TDataSet* qrySalg;
    TDataSet* qryUtelatt;
};

} // namespace ostrel::reporting
