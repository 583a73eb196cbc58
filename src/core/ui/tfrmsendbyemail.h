// "Send som e-post": the one e-mail dialog and sender of the system. Shown, the user completes
// recipients (typed, or ticked in the pick list of the customer's or supplier's known
// addresses), copy, subject, text and attachments, and may open the settings panel (server,
// sender, reply-to, the standard profile, the session's status). Not shown, it sends at once.
// Sender and reply-to default to the standard e-mail profile; a caller that mails by another
// profile hands it over (SendWithProfile).
//
// The REST service sends the mail (a queued job "Epost", apiservice/outboundmail.h): to the
// profile's own server, port and TLS mode, logged in with the profile's user name and the
// password only the service reads. The server field shows the profile's server and cannot be
// changed; the dialog never sees a password.
#pragma once

#include "core/outboundjob.h"
#include "core/ui/genericdlg.h"

#include <QStringList>

namespace ostrel::mail {
struct TMailMessage;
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
    // The profile the mail goes by (-1: none).
    int Profile() const { return FProfile; }

    // The standard profile: its server, and its sender and reply-to (each only where empty with
    // onlyEmpty). The button "Hent fra standard epost profil".
    void LoadStandardProfile(bool onlyEmpty);

    // Sends at once by the dialog's profile and sender, without showing anything. A failure is
    // logged and (unless Silent) warned of, never raised; MailSent tells. One recipient the
    // server refuses fails the whole send.
    void SendMail(const QString& subject, const QString& body, const QString& recipients, const QString& fileList);
    // The fields filled from e-mail profile eppId (sender, copy, reply-to, server) and the
    // arguments (the file list without double quotes); the dialog shown when showDialog and
    // not Silent, else sent at once to "Til" and "Kopi til". Raises "Kunne ikke sende e-post:
    // finner ikke e-postprofil N"; a profile whose server is "outlook" raises that Outlook is
    // not there.
    void SendWithProfile(int eppId, const QString& mailTo, const QString& subject, const QString& bodyText,
                         const QString& fileList, bool showDialog);

    // The attachments of a file list ("a.pdf; \"b.csv\""): names split at ";", without double
    // quotes, trimmed; a name that is no readable file goes into missing instead.
    static void ReadAttachments(const QString& fileList, ostrel::mail::TMailMessage& message, QStringList& missing);

protected:
    void FormShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    // "Send": asks, has the service send it and closes with OK once the server took the
    // message; a failure is logged and told in the status box, and the dialog stays.
    void SendClick();
    void ShowSettings(bool shown);
    void UpdateSendEnabled();
    void LoadAddressList();
    void MergeTicked();
    void AddAttachments();
    void ShowAttachments();
    void Status(const QString& line);
    void ClearStatus();
    ostrel::mail::TMailMessage Message(const QString& recipients, const QString& cc, const QString& fileList) const;
    // Has the service send the message by the dialog's profile (behind "frmUtsending", or
    // silently when Silent): its outcome, with the Norwegian reason when it failed.
    TOutboundOutcome Send(const ostrel::mail::TMailMessage& message, bool keepRefusedOut);
    [[noreturn]] void SendByOutlook() const;

    QString FOstrelContext;
    bool FMailSent = false;
    QString FLastError;
    int FProfile = -1;
    QStringList FListed;  // the pick list's addresses
    bool FShown = false;
};
