// "Send som e-post": the one e-mail dialog and sender of the system. Shown, the user completes
// recipients (typed, or ticked in the pick list of the customer's or supplier's known
// addresses), copy, subject, text and attachments, and may open the settings panel (server,
// sender, reply-to, the standard profile, the session's status). Not shown, it sends at once.
// Server, sender, reply-to, login and port default to the standard e-mail profile; a caller
// that mails by another profile hands it over (SendWithProfile).
//
// A profile's password never enters the dialog: it is handed out for one sending, and only
// when the mail goes to that profile's own server; to any other server the mail goes without
// a login.
#pragma once

#include "core/ui/genericdlg.h"

#include <QStringList>

namespace ostrel::mail {
struct TMailMessage;
struct TSmtpServer;
}

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TCheckPopup;

class TfrmSendByEMail : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmSendByEMail(QWidget* parent = nullptr);

    // Settings panel, hidden until "Innstillinger..." is pressed.
    QWidget* pnlSettings;
    QLineEdit *ledHost, *ledFrom, *ledReplyTo;
    QPushButton* btnStandardProfil; // "Hent fra standard epost profil"
    QPlainTextEdit* StatusMemo;
    // Message panel.
    QWidget* pnlMessage;
    TCheckPopup* ccbEmailList; // the known addresses of the context's customer or supplier
    QLineEdit *ledTo, *ledCC, *ledSubject;
    QLineEdit* ledAttachment; // file names separated by ";"
    QPushButton *btnAttachment, *btnShowAttachment; // "..." and "Vis vedlegg..."
    QPlainTextEdit* Body;
    QPushButton *btnSend, *btnCancel, *btnSettings;

    // No questions, no boxes, no dialog.
    bool Silent = false;
    // Leaves the fields unremembered when the dialog closes.
    bool IgnoreRegistry = false;
    // Whose addresses the pick list offers: "ku" (customer) or "le" (supplier), in any case, or
    // empty; anything else raises and keeps the previous context.
    void SetOstrelContext(const QString& context);
    QString OstrelContext() const { return FOstrelContext; }
    int OstrelId = -1; // the customer's or supplier's id
    // An SMTP send succeeded.
    bool MailSent() const { return FMailSent; }
    // Why the last send failed (empty after a success).
    QString LastError() const { return FLastError; }
    // The lines of the status box.
    QStringList GetMailLog() const;
    // A site's own certificate authority, beside the system's, for the SMTP servers.
    static inline QString CaFile;

    // Server, sender and reply-to from the standard profile (each only where empty with
    // onlyEmpty), and its login and port. The button "Hent fra standard epost profil".
    void LoadStandardProfile(bool onlyEmpty);

    // Port (0 is 25), TLS mode (above 3 is 0) and the login of the profile passwordOf (-1: none)
    // kept; then as the overload below.
    void SendMail(const QString& mailTo, const QString& mailFrom, const QString& mailCC, const QString& mailReplyTo,
                  const QString& mailServer, const QString& userName, int passwordOf, const QString& subject,
                  const QString& bodyText, const QString& fileList, int port, int useTls, bool showDialog);
    // The fields filled (the file list without double quotes); the dialog shown when showDialog
    // and not Silent, else sent at once to "Til" and "Kopi til". The server "outlook" sends
    // through Outlook instead.
    void SendMail(const QString& mailTo, const QString& mailFrom, const QString& mailCC, const QString& mailReplyTo,
                  const QString& mailServer, const QString& subject, const QString& bodyText, const QString& fileList,
                  bool showDialog);
    // Sends at once over the dialog's server and sender, without showing anything. A failure is
    // logged and (unless Silent) warned of, never raised; MailSent tells. One recipient the
    // server refuses fails the whole send.
    void SendMail(const QString& subject, const QString& body, const QString& recipients, const QString& fileList);
    // The full SendMail with the server, sender, copy, reply-to, login, port and TLS mode of
    // e-mail profile eppId; raises "Kunne ikke sende e-post: finner ikke e-postprofil N".
    void SendWithProfile(int eppId, const QString& mailTo, const QString& subject, const QString& bodyText,
                         const QString& fileList, bool showDialog);

    // The attachments of a file list ("a.pdf; \"b.csv\""): names split at ";", without double
    // quotes, trimmed; a name that is no readable file goes into missing instead.
    static void ReadAttachments(const QString& fileList, ostrel::mail::TMailMessage& message, QStringList& missing);

protected:
    void FormShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    // "Send": asks, sends over SMTP and closes with OK once the server took the message; a
    // failure is logged and told in the status box, and the dialog stays.
    void SendClick();
    void ShowSettings(bool shown);
    void UpdateSendEnabled();
    void LoadAddressList();
    void MergeTicked();
    void AddAttachments();
    void ShowAttachments();
    void Status(const QString& line);
    void ClearStatus();
    // The server of a send: host, port, TLS mode, and the login where it belongs.
    ostrel::mail::TSmtpServer Server() const;
    ostrel::mail::TMailMessage Message(const QString& recipients, const QString& cc, const QString& fileList) const;
    [[noreturn]] void SendByOutlook() const;

    QString FOstrelContext;
    bool FMailSent = false;
    QString FLastError;
    int FPort = 0;
    int FUseTls = 0;
    QString FUserName;
    int FPasswordOf = -1; // the profile whose password the login uses
    QStringList FListed;  // the pick list's addresses
    bool FShown = false;
};
