// "Velg  vare:": the article picker of an incoming invoice line whose identification matches
// several articles. The candidates' rows (va_id, va_navn, vr_id, vr_navn) in a read-only grid;
// OK leaves the chosen article as the dataset's current row.
#pragma once

#include "core/ui/genericdlg.h"

class QPushButton;
class TDataSet;
class TGridView;

class TfrmVelgVare : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmVelgVare(QWidget* parent = nullptr);
    // Opens the dataset when it is closed; true for "OK", false for "Avbryt".
    bool Execute(TDataSet* aDataset);

    TGridView* viewVarer;
    QPushButton *btnOK, *btnAvbryt;
};
