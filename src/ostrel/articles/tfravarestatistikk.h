// The article window's page "Statistikk": the monthly turnover, contribution ("DB"),
// contribution ratio ("DG") and quantity of the article, or of every article of its product,
// for a chosen year and the four years before it, per store concept when the chain has
// concepts, with a bar chart of the quantities (varestatistikk.h holds the rules).
#pragma once

#include "varestatistikk.h"

#include "core/ui/genericframe.h"

class QAction;
namespace ostrel::ui {
class TBarChart;
}
class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TDataSet;
class TGrid;
class TGridView;

class TfraVareStatistikk : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraVareStatistikk(QWidget* parent = nullptr);

    // Shows the statistics of the article; DoFocus moves the focus into the grid.
    void Execute(const QString& vaId, bool DoFocus);
    void CleanUp();
    bool ProduktMode = false;
    bool KunButikksalg = false; // kept for the hosts that set it; the statistics are not limited by it
    const QString& CurrentVa_ID() const { return FVaId; }
    bool KonsepterIBruk() const { return FKonsepter; }

    TDataSet* qryStatistikk;
    TDataSet* memStatistikk;
    QSpinBox* seAar;
    QCheckBox* cbOmsetning;
    QCheckBox* cbDekningsbidrag;
    QCheckBox* cbAntall;
    QCheckBox* cbDekningsgrad;
    QPushButton* btnOppfrisk;
    QTabWidget* pcStatistikk;
    TGrid* grStatistikk;
    TGridView* viewStatistikk;
    QComboBox* cbButikkonsept;
    ostrel::ui::TBarChart* chvStatistikk;
    QAction* actiLagre;

private:
    void ApplyColumns();
    void Fill(const QList<ostrel::articles::TStatistikkRad>& rows);
    void UpdateChart();
    void PageChanged();
    QList<ostrel::articles::TStatistikkRad> FSkjelett;
    QString FVaId;
    bool FKonsepter = false;
};
