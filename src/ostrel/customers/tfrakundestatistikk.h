// Customer sales statistics: turnover, contribution margin and quantity per month of a year,
// summed over the groupings the user checks and orders, with a chart of the months. Shown by
// the customer card for one customer and usable for all customers.
#pragma once

#include "tfrakundestatistikkrules.h"

#include "core/ui/statistikkgrid.h"

namespace ostrel::ui {
class TBarChart;
}
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

class TfraKundeStatistikk : public TfraStatistikkGrid {
    Q_OBJECT
public:
    explicit TfraKundeStatistikk(QWidget* parent = nullptr);

    void Init() override;
    void btnStartClick() override;

    QLabel* lblKu_Id;
    QLineEdit* edKu_Id;
    QCheckBox* cbFirma;
    QCheckBox* cbPostordre;
    QCheckBox* cbIntern;
    QCheckBox* cbVisOmsetning;
    QCheckBox* cbVisDekningsbidrag;
    QCheckBox* cbVisAntall;
    QListWidget* lbGroup;
    QPushButton* btnOpp;
    QPushButton* btnNed;
    QToolButton* btnVisKolonnefilter;
    QPushButton* btnFilter;
    ostrel::ui::TBarChart* chvMaaned;
    TDataSet* qryKundeFilter; // the customer query the filter dialog offers

    QString szFraPostnr, szTilPostnr;
    ostrel::customers::TKundeFilter szKundeFilter;

    void MoveGroup(int direction); // -1 up, +1 down
    // The choices as they stand, for the statement.
    ostrel::customers::TKundeStatistikkValg Valg() const;

private:
    void GroupChanged(QListWidgetItem* item);
    void ApplyColumnVisibility();
    void ApplyGroupLevels();
    void UpdateChart();
    void ShowFilterDialog();
    bool FUpdatingList = false;
};
