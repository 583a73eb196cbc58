// Sends one e-mail over SMTP through libcurl. TLS is used whenever the server offers it
// (STARTTLS), or from the start on the implicit-TLS port; a user name and password travel only
// over TLS, so a server that offers none is refused before they are sent. The password never
// reaches a message or the log. Header values are encoded for their header (RFC 2047 for
// names and subject) and addresses that could carry a header of their own are refused. Every
// message carries a Message-ID of its own.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace ostrel::mail {

// The e-mail profile's server (Epp_Mailserver, Epp_Port, Epp_TLS, Epp_Brukernavn, password).
struct TSmtpServer {
    QString Host;
    int Port = 0;  // 0: 25; 25 with implicit TLS is 465
    int Tls = 0;   // 0 when offered, 1 implicit (from the start), 2 and 3 required (STARTTLS)
    QString UserName;
    QString Password;
    QString CaFile; // a site's own certificate authority beside the system's
    int TimeoutSeconds = 60;
};

struct TMailAttachment {
    QString FileName;
    QByteArray Content;
    QString MimeType = QStringLiteral("application/octet-stream");
};

struct TMailMessage {
    QString From;     // "Name <address>" or an address
    QStringList To;
    QStringList Cc;
    QString ReplyTo;
    QString Subject;
    QString Body;     // plain text
    QList<TMailAttachment> Attachments;
    QString MessageId; // "<...@...>"; made when the message is composed without one
};

// A recipient the server would not take.
struct TRefusedRecipient {
    QString Address;
    int Code = 0;
    QString Reply; // the server's own words, for the log
};

struct TSendOptions {
    // The message goes to the recipients the server takes; the others are told back. Without
    // it one refused recipient fails the whole send.
    bool KeepRefusedRecipientsOut = false;
    // Each step of the session as it happens ("Kobler til ...", "Logger inn", ...).
    std::function<void(const QString&)> OnStatus;
    // Gets the server's answer to the message itself ("250 OK: queued as 4F2A"), which names
    // it in the server's queue.
    QString* Answer = nullptr;
};

// The port a session goes to: 0 is 25, and 25 with implicit TLS (mode 1) is 465.
int SmtpPort(int port, int tls);
// A new Message-ID for a message from the address from: "<unique@domain of from>".
QString NewMessageId(const QString& from);

// The address of "Name <address>" or "address"; raises an Exception naming it when it is no
// single plain address (a line break, a second address, no "@").
QString MailAddress(const QString& text);

// The message as it goes over the wire (CRLF lines, dot-stuffing left to the transport).
QByteArray ComposeMessage(const TMailMessage& message, const QDateTime& date, const QByteArray& boundary);

// Sends the message; raises an Exception "Kunne ikke sende e-post: <reason>" when the server
// did not take it. Returns the recipients it refused (only with KeepRefusedRecipientsOut).
QList<TRefusedRecipient> SendMail(const TSmtpServer& server, const TMailMessage& message, const TSendOptions& options = {});

} // namespace ostrel::mail
