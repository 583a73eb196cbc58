// "Ordre rabatt": one discount percentage for every line of an order.
#pragma once

#include "core/currency.h"
#include "core/ui/genericdlg.h"

class QLineEdit;
class QPushButton;

class TfrmOrdreRabattDlg : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmOrdreRabattDlg(QWidget* parent = nullptr);
    // True when OK was accepted; the discount is then Rabatt.
    bool Execute();
    TCurrency Rabatt;
    QLineEdit* ceRabatt;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void OkClick();
};
