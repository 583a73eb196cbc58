// "Innbetalingskontoer": the accounts customers pay into, added, changed and deleted in a grid.
#pragma once

#include "core/ui/genericdlg.h"

class QPushButton;
class TDataSet;
class TGridView;

class TfrmInnbetalingKonto : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmInnbetalingKonto(QWidget* parent = nullptr);
    void FormCreate() override;

    TDataSet* qryInnbetalingKonto;
    TGridView* viewKonto;
    QPushButton *btnNy, *btnSlett, *btnLukk;
};
