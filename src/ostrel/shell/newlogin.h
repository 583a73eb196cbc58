// "Ny sql bruker": a new login with its password, made a user of this database and a member
// of r_OstrelUser in one step. A refusal keeps the dialog open with what was typed.
#pragma once

#include "core/ui/genericdlg.h"

class QLineEdit;
class QPushButton;

class TfrmNewLogin : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmNewLogin(const QString& connectionName, QWidget* parent = nullptr);

    QLineEdit *teUserName, *tePassword, *tePassword2;
    QPushButton *btnOK, *btnCancel;

private:
    void UpdateOk();
    QString FConnection;
};
