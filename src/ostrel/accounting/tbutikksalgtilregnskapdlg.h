// "Eksport av butikksalg til regnskap": the cost of the store sales of the listed departments
// and a date range posted to Visma Global as one batch, and those sales marked as transferred
// in the transaction that selected them.
#pragma once

#include "core/ui/genericdlg.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDataSet;
class TGrid;
class TGridView;

class TButikksalgTilRegnskapDlg : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TButikksalgTilRegnskapDlg(QWidget* parent = nullptr);
    ~TButikksalgTilRegnskapDlg() override;

    void OKBtnClick();
    void rbAlleClick();

    QDateEdit *dtpFra, *dtpTil;
    QLineEdit *edVismaKlient, *teBapi, *teProsjekt, *teBilagsart, *tePosteringstype;
    QRadioButton *rbAlle, *rbEgne, *rbFranchise;
    TGrid* grAvd;
    TGridView* viewAvd;
    QLabel *EksporterKundeLabel, *EksportererKunde2Label;
    QPushButton *OKBtn, *CancelBtn;
    TDataSet* Internkunde;

protected:
    void FormClose() override;
};
