// "Legg til kunder i kampanje": the criteria for the customers to add to a campaign. Every
// criterion ticked with at least one item chosen narrows the selection; the insert is one
// statement in the database, so a failure adds nobody.
#pragma once

#include "core/ui/genericdlg.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;

class TKampanjeKundeForm : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TKampanjeKundeForm(QWidget* parent = nullptr);

    // Runs the dialog for the campaign; OK when customers were selected.
    TModalResult Execute(int Ka_ID);

    QCheckBox *cbKundegruppe, *cbVaregruppe, *cbPeriode, *cbLand, *cbEier, *cbPostnr;
    QCheckBox *cbPostordre, *cbFirma, *cbIkkeSperrede;
    QListWidget *clbKundegruppe, *clbVaregruppe, *clbLand, *clbEier; // item data: the key
    QDateEdit *deFra, *deTil;
    QLineEdit *edPostnrFra, *edPostnrTil;
    QPushButton *btnLeggTil, *btnAvbryt;
    int LagtTil = 0; // customers the last run added

    // Adds the selection to the campaign and closes with OK.
    void LeggTilClick();

private:
    void UpdateEnabled();
    int FKa_ID = -1;
};
