// "Salgsrapport": the daily status report of the stores, per department from the day sums of
// the tills (payments that affect sales and credit sales, turnover incl. and ex VAT, margin,
// result after the department's daily cost), beside the period's budget, grouped per
// ownership and optionally per region.
#pragma once

#include "storereportform.h"

#include <QDate>

namespace ostrel::reporting {

enum class TButikkTypeFilter { btfAlle, btfFilial, btfFranchise };

class TQRSalgsrapportOstrelPOSForm : public TStoreReportForm {
    Q_OBJECT
public:
    explicit TQRSalgsrapportOstrelPOSForm(QWidget* parent = nullptr);
    void FormCreate() override;

    struct TValg {
        QDate FraDato, TilDato;
        double KostPrisPaaSlag = 0; // percent added to the cost price; 0: none
        bool IngenOmsetning = false; // departments with an active till and no sales get a row
        TButikkTypeFilter ButikkType = TButikkTypeFilter::btfAlle;
        bool VisBudsjett = false;
        bool BudsjettInklMva = false;
        bool PrRegion = false; // a group per region, each on a new page
    };
    // Parameters, title and bands for the choice.
    void Sett(const TValg& valg);

    TDataSet* qrySalg;
};

} // namespace ostrel::reporting

namespace ostrel::reporting {

// "Salgsrapport del 2": per department the turnover, the visitors (a people counter's days, or
// else the difference of the tills' customer counters), the paying customers, the conversion,
// the average sale and articles per customer and the average price; optionally each seller's
// figures under the department.
class TQRSalgsrapportOstrelPOS2Form : public TStoreReportForm {
    Q_OBJECT
public:
    explicit TQRSalgsrapportOstrelPOS2Form(QWidget* parent = nullptr);
    void FormCreate() override;

    void Sett(const QDate& fraDato, const QDate& tilDato, bool prSelger);
    bool PrSelger() const { return FPrSelger; }

    TDataSet* qrySalg;
    TDataSet* qrySelger;

protected:
    QList<TDataSet*> RunDataSets() const override;

private:
    bool FPrSelger = false;
};

} // namespace ostrel::reporting

namespace ostrel::reporting {

// "Ekstrasalg": per department the extra units sold against the receipts, beside the
// turnover and the average sale, in department order or by the share of extra sales.
class TQREkstrasalgOstrelPOSForm : public TStoreReportForm {
    Q_OBJECT
public:
    explicit TQREkstrasalgOstrelPOSForm(QWidget* parent = nullptr);
    void FormCreate() override;
    void Sett(const QDate& fraDato, const QDate& tilDato, bool visTotaler, bool sortertPaaEkstrasalg);

    TDataSet* qrySalg;
};

} // namespace ostrel::reporting

namespace ostrel::reporting {

// "Timesalg": one department's sales per weekday (Monday first) and hour of the day from the
// hourly sums of its settlements: the average number of sales per day, the sales, the average
// sale and the turnover.
class TQRTimesalgForm : public TStoreReportForm {
    Q_OBJECT
public:
    explicit TQRTimesalgForm(QWidget* parent = nullptr);
    void FormCreate() override;
    // The department by its number: the one with the lowest key when several have it.
    void Sett(const QDate& fraDato, const QDate& tilDato, int avdNr);

    TDataSet* qryTimesalg;
};

} // namespace ostrel::reporting
