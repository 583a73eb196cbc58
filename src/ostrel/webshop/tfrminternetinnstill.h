// The web-shop settings of one department: where its shop's database and file folder are and
// whether it takes part, in the department's row of InternetInnstillinger (made when missing).
// The two passwords are written to the administrators' table and never shown: a field left
// empty keeps the password there is. OK saves, "Avbryt" leaves everything as it was.
#pragma once

#include "core/ui/genericdlg.h"
#include "core/ui/partinterfaces.h"

class QLineEdit;
class QPushButton;
class TDataSet;

class TfrmInternetInnstill : public TGenericDlgForm, public IExecuteByKey {
    Q_OBJECT
public:
    explicit TfrmInternetInnstill(QWidget* parent = nullptr);

    TDataSet* tblInternetInnstillinger;
    QLineEdit* edtHttpPassord;
    QLineEdit* edtFtpPassord;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The settings of department Ik_Ku_ID, shown modally; true after OK.
    bool ExecuteFor(int Ik_Ku_ID);
    void Execute(const QVariant& key) override { ExecuteFor(key.toInt()); }

private:
    void Ok();
    int FKuId = 0;
};
