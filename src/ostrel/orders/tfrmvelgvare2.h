// "Velg  vare:": a long scanned code matched several articles; the worker picks the right one.
#pragma once

#include "core/ui/genericdlg.h"

class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfrmVelgVare2 : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmVelgVare2(QWidget* parent = nullptr);

    // The articles of the rows (va_id, va_navn); the chosen article number, or nothing.
    std::optional<QString> Execute(TDataSet* varer);

    TGrid* grVarer;
    TGridView* viewVarer;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    TDataSet* FVarer = nullptr;
};
