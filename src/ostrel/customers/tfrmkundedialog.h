// "Kundedialog": the customers (not departments) who bought articles of the article filter in
// a period, narrowed by customer groups they are or are not members of, and an SMS to the
// chosen ones through the gateway.
#pragma once

#include "core/ui/genericmdiform.h"

class QDateEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TVareFilterControl;

class TfrmKundeDialog : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfrmKundeDialog();
    void FormCreate() override;

    QDateEdit *deFra, *deTil;
    QPushButton *btnDenneUke, *btnForrigeUke, *btnDenneMaaned, *btnForrigeMaaned;
    TVareFilterControl* fraVareFilter;
    TDataSet *qryVarer, *qryKunder;
    TGridView *viewVarer, *viewKunder;
    QListWidget *cbMedIKundegruppe, *cbIkkeMedIKundegruppe; // item data: kg_id
    QPushButton *btnOppfrisk, *btnSendSMS;
    QPlainTextEdit* txtSMS;
    QAction* actApneKunde;

    void Oppfrisk();
    void SendSMS();
    void OppdaterVarer();
    void UpdateSendButton();

private:
    void SetPeriode(int periode);
};
