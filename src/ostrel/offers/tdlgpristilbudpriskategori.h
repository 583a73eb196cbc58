// "Velg priskategori": the price category of one more offer of a price offer's group, among
// those that neither the offer nor another offer of its group uses.
#pragma once

#include "core/ui/genericdlg.h"

#include <QVariant>

class QPushButton;
class TDataSet;
class TGridView;

class TdlgPristilbudPriskategori : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TdlgPristilbudPriskategori(QWidget* parent = nullptr);

    // The offer; setting it lists the categories left for it.
    void SetPr_ID(int prId);
    int Pr_ID() const { return FPrId; }
    // The focused category's id; null when the list is empty.
    QVariant GetSelectedPi_Id() const;

    TDataSet* qryPriskategori;
    TGridView* viewPriskategori;
    QPushButton *btnOK, *btnCancel; // "Legg til" and "Avbryt"

private:
    int FPrId = -1;
};
