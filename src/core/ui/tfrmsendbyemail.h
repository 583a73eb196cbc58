// "Send e-post": one e-mail to a customer (context "ku" with the customer's id) over the
// SMTP server of the customer's e-mail profile, else of the standard profile. The user may
// change recipient, subject and text; "Send" sends, and the dialog closes with OK only when
// the server took the message. The profile's password is handed out to the sending alone.
#pragma once

#include "core/ui/genericdlg.h"

#include <QStringList>

namespace ostrel::mail {
struct TMailMessage;
}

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
    int Epp_Id = -1;       // the profile to send with; -1: the customer's, else the standard
    // A site's own certificate authority, beside the system's, for the SMTP servers.
    static inline QString CaFile;

    // Sends the dialog's message; raises "Kunne ikke sende e-post: ..." when it was not sent.
    // A named attachment that is not there is told ("Finner ikke filen ...") and left out.
    void Send();

    // Sends without a window over the SMTP server of profile eppId, from its sender, with its
    // copy and reply-to addresses; the password is handed out to this sending alone. Raises
    // "Kunne ikke sende e-post: ..." when the server did not take it.
    static void SendWithProfile(int eppId, ostrel::mail::TMailMessage message);
    // The attachments of a file list ("a.pdf; \"b.csv\""): names split at ";", without double
    // quotes, trimmed; a name that is no readable file goes into missing instead.
    static void ReadAttachments(const QString& fileList, ostrel::mail::TMailMessage& message, QStringList& missing);
};
