// "OstrelPOS teknisk": the technical data of one till (memory, MAC address, line, serial
// number, BAX number, drivers, terminal, installation date, notes) and the department's
// merchant number. OK saves both, "Avbryt" leaves both as they were.
#pragma once

#include "core/ui/genericdlg.h"

class QPushButton;
class TDataSet;

class TfrmOstrelPosTeknisk : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmOstrelPosTeknisk(QWidget* parent = nullptr);

    TDataSet* tblKasse;
    TDataSet* qryBrukersted;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Shows the till Ikk_Kassenummer of department Ikk_Ik_Ku_ID in edit; true after OK.
    bool Execute(int Ikk_Ik_Ku_ID, const QString& Ikk_Kassenummer);

private:
    void Ok();
    void CancelEdits();
};
