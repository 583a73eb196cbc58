// "Velg varer": the articles of the ticked article groups added to a price offer at a
// percentage off their ordinary price.
#pragma once

#include "core/ui/genericdlg.h"

class QListWidget;
class QPushButton;
class TCalcEdit;

class TfrmPristilbudProdukter : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmPristilbudProdukter(QWidget* parent = nullptr);
    // Shows the dialog for the offer; true when it closed with OK.
    bool Execute(int prId);

    QListWidget* clbVaregrupper;
    TCalcEdit* cxceProsent;
    QPushButton *btnOK, *btnCancel;

private:
    void OkClick();
    void UpdateList();
    int FPrId = -1;
};
