// "Endring av passord": any user changes the own login's password. The old password is
// checked by a test login; the new one leaves the program only as a SCRAM verifier. A failed
// change keeps the dialog open.
#pragma once

#include "core/ui/genericdlg.h"

class QLineEdit;
class QPushButton;

class TEndrePassordForm : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TEndrePassordForm(const QString& connectionName, QWidget* parent = nullptr);

    QLineEdit *GammeltPassord, *NyttPassord1, *NyttPassord2;
    QPushButton *btnOK, *btnCancel;

private:
    void OkClick();
    QString FConnection;
};
