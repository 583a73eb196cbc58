// The bonus reports of the customer-agreement window: the sums of every agreement (a top page),
// and for the agreement shown its bonus by customer, by owning department and by customer and
// article, and the orders placed on it (bottom pages). Each report has its own period; the
// sums are read from the database's bonus functions.
#pragma once

#include <QDate>
#include <QObject>

class QDateEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TDataSet;
class TGridView;

namespace ostrel::customers {

// A report's period: "F.o.m. fakturadato:", "T.o.m. fakturadato:" and "Oppfrisk" on one row.
class TRapportPeriode {
public:
    TRapportPeriode(QWidget* page, const QString& suffix);

    QDateEdit *deFra, *deTil;
    QPushButton* btnOppfrisk;

    // Takes the period shown as the one to use; a period that may not run is refused with
    // its message.
    void Take();
    bool Taken() const { return FFra.isValid(); }
    // Opens the report over the period last taken, from its first day at 00:00:00 to its
    // last at 23:59:59; the dataset's other parameters are the caller's.
    void Open(TDataSet* report) const;

private:
    QDate FFra, FTil;
};

class TKundeavtaleRapporter : public QObject {
    Q_OBJECT
public:
    // The pages go onto top and bottom; the datasets are owner's, the agreement the current
    // row of agreements.
    TKundeavtaleRapporter(QWidget* owner, QTabWidget* top, QTabWidget* bottom, TDataSet* agreements);
    ~TKundeavtaleRapporter() override;

    TDataSet *qryBonusAlle, *qryBonusKunde, *qryBonusAvdeling, *qryBonusKundeVare, *qryAvtaleOrdre;
    TGridView *viewBonusAlle, *viewBonusKunde, *viewBonusAvdeling, *viewBonusKundeVare, *viewAvtaleOrdre;
    QWidget *tsBonusrapportAlle, *tsBonusrapport, *tsAvtaleOrdre;
    QTabWidget* pcBonusNivaa;
    TRapportPeriode *PeriodeAlle, *PeriodeAvtale, *PeriodeOrdre;

    void OppfriskAlle();
    void OppfriskAvtale();
    void OppfriskOrdre();
    // A report page of the agreement shown, or another agreement current while it is: read
    // again with the dates last used (nothing before the first run).
    void Vist(QWidget* page);
    bool IsReportPage(const QWidget* page) const { return page == tsBonusrapport || page == tsAvtaleOrdre; }

private:
    void OpenAvtale();
    void OpenShownLevel(); // the report of the level shown, unless it is read already
    void OpenOrdre();

    TDataSet* FAvtaler;
};

} // namespace ostrel::customers
