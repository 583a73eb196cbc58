// "Send e-post": one e-mail to a customer (context "ku" with the customer's id) over the
// SMTP server of the customer's e-mail profile, else of the standard profile. The user may
// change recipient, subject and text; "Send" sends, and the dialog closes with OK only when
// the server took the message. The profile's password is handed out to the sending alone.
#pragma once

#include "core/ui/genericdlg.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmSendByEMail : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmSendByEMail(QWidget* parent = nullptr);

    QLineEdit* ledTo;
    QLineEdit* ledSubject;
    QPlainTextEdit* Body;
    QLineEdit* ledAttachment; // a file; several separated by ";"
    QPushButton* btnSend;
    QPushButton* btnCancel;

    QString OstrelContext; // "ku": a customer
    int OstrelId = 0;      // the customer's id

    // Sends the dialog's message; raises "Kunne ikke sende e-post: ..." when it was not sent.
    void Send();
};
