// "Send melding": a short message to chosen colleagues, one row per recipient in melding.
#pragma once

#include "core/ui/genericdlg.h"

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TfrmSendMessageDlg : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmSendMessageDlg(QWidget* parent = nullptr);
    void FormCreate() override;

    QListWidget* cbReceipients; // each item holds the employee id (Qt::UserRole)
    QCheckBox* cbPaalogget;
    QPlainTextEdit* meMessage;
    QPushButton *btnOK, *btnCancel;

    void FillRecipients();

private:
    void Send();
};
