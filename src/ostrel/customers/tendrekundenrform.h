// "Endring av kundenummer": merges one customer into another (the default) or gives a customer
// a new number. The database moves every row that refers to the old number in one
// transaction, after one question that says what will change, and logs the change.
#pragma once

#include "core/ui/genericform.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TEndreKundenrForm : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TEndreKundenrForm(QWidget* parent = nullptr);

    QRadioButton *rbFlytte, *rbNyttkundenr;
    QLineEdit *FraEdit, *TilEdit;
    QLabel *stFraKunde, *stTilKunde;
    QPushButton *btnOK, *btnCancel;

private:
    void NumberLeft(QLineEdit* edit, QLabel* text);
    void UpdateOk();
    void OkClick();
};
