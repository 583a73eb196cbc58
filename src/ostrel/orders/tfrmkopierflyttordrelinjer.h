// "Kopier eller flytt ordrelinjer": the chosen lines of the current order copied or moved to
// another open order of the same customer, or to a new copy of the order, optionally as a
// share of the quantities. The rules are kopierflyttrules.h's.
#pragma once

#include "core/ui/genericdlg.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDataSet;
class TGrid;
class TGridView;

class TfrmKopierFlyttOrdrelinjer : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmKopierFlyttOrdrelinjer(QWidget* parent = nullptr);
    ~TfrmKopierFlyttOrdrelinjer() override;

    // The order the lines come from; clears FNewOrderID.
    void SetCurrentOrderID(int orId);
    // Reads the order's lines and the customer's other open orders, all lines chosen.
    void PrepareLines(int kuId);

    int FCurrentOrderID = 0;
    int FNewOrderID = 0; // the order to show afterwards; 0: none
    int fOrdreTypeEx = 0;
    int fSelectedOrderStatus = 0;

    TDataSet* memOrdreLinjer;
    TDataSet* qryOrdrerForKunder;
    TGrid* gridOrdreLinjer;
    TGridView* gridViewOrdreLinjer;
    TGrid* gridOrdrerForKunde;
    TGridView* gridViewOrdrerForKunde;
    QCheckBox* chPercentage;
    QSpinBox* spnedPercent;
    QCheckBox* chDeduct;
    QCheckBox* cbAggregateExisting;
    QCheckBox* cbMoveToNew;
    QLineEdit* tePartiNr;
    QLabel* lblValgt;
    QPushButton* btnCopy;
    QPushButton* btnMove;
    QPushButton* btnNewAndCopy;
    QPushButton* btnNewAndMove;
    QPushButton* btnCancel;

    void UpdateButtons();

private:
    QList<int> ValgteLinjer() const;
    int ValgtOrdre() const;
    bool InnkjopsordreBekreftet() const;
    void Kopier(int til, bool ny);
    void Flytt(int til, bool ny);
    void LesLinjer();
    void LesInnstillinger();
    void LagreInnstillinger() const;
};
