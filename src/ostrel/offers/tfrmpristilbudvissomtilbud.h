// "Velg varer": the date from which the articles of a price offer in the ticked article groups
// are shown as on offer ("Vis som pristilbud fra dato"), set or cleared at once.
#pragma once

#include "core/ui/genericdlg.h"

class QAction;
class QDateEdit;
class QListWidget;
class QPushButton;

class TfrmPristilbudVisSomTilbud : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmPristilbudVisSomTilbud(QWidget* parent = nullptr);
    // Shows the dialog for the offer; true when it closed with OK.
    bool Execute(int prId);

    QListWidget* clbVaregrupper;
    QAction *pmiVelgAlle, *pmiVelgIngen; // the list's menu
    QDateEdit* edVa_VisSomTilbudFraDato;
    QPushButton *btnOK, *btnCancel;

private:
    void OkClick();
    int FPrId = -1;
};
