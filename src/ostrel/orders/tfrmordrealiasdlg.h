// "Ordrenummer i eksterne systemer (alias)": the order's numbers in outside systems.
#pragma once

#include "core/ui/genericdlg.h"

class QPushButton;
class TDataSet;
class TGridView;

class TfrmOrdreAliasDlg : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmOrdreAliasDlg(QWidget* parent = nullptr);
    void Execute(int orId);
    void Les(int orId);

    TDataSet* qryOrdreAlias;
    TGridView* viewAlias;
    QPushButton* btnLukk;
};
