/*
 * Turns a queued mail job into one SMTP message and hands back what the mail server answered. The
 * job's JSON names a mail profile by id; host, port, TLS mode and user name come from that row on
 * the job's connection, while the password is read on the service's own connection. Checks on the
 * profile and the building of the message come first, and only the delivery itself runs inside
 * SendOnce. The text SendOnce returns is already the job's result, so it is stored unchanged.
 */
#include "outboundmail.h"
#include "apihandlers.h"
#include "outboundwork.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/smtpsender.h"
#include "core/sendbyemailrules.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ostrel::apiservice {

namespace {

// Found tells a missing row from a row whose host is empty; the other fields mean nothing while it
// is false.
struct TProfile {
    bool Found = false;
    QString Host, UserName;
    int Port = 0, Tls = 0;
};

// The profile's server as the job's owner reads it.
TProfile ReadProfile(const QString& connection, int id)
{
    TProfile p;
    ForEachRow(connection,
               QStringLiteral("select Epp_Mailserver, Epp_Port, Epp_TLS, Epp_Brukernavn from EpostProfil where Epp_ID = :ID"),
               {{QStringLiteral("ID"), id}}, [&p](const TDataSet& q) {
                   p.Found = true;
                   p.Host = q.FieldByName(QStringLiteral("Epp_Mailserver"))->AsString().trimmed();
                   p.Port = q.FieldByName(QStringLiteral("Epp_Port"))->AsInteger();
                   p.Tls = q.FieldByName(QStringLiteral("Epp_TLS"))->AsInteger();
                   p.UserName = q.FieldByName(QStringLiteral("Epp_Brukernavn"))->AsString().trimmed();
               });
    return p;
}

// Reads a JSON array of texts, trimmed and without blanks. A value that is missing or no array
// gives an empty list, and elements that are not strings drop out: [" a ", "", 7] gives just "a".
QStringList Strings(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& v : value.toArray())
        if (!v.toString().trimmed().isEmpty())
            list << v.toString().trimmed();
    return list;
}

void SendMailWork(TApiTask& task, const QString& connection)
{
    const QJsonObject request = JobRequest(task);
    // A missing or non-integer id becomes -1, so it goes through the same lookup and the error
    // text shows it.
    const int profileId = request.value(QStringLiteral("Profil")).toInt(-1);
    const TProfile profile = ReadProfile(connection, profileId);
    if (!profile.Found)
        throw Exception(QStringLiteral("Kunne ikke sende e-post: finner ikke e-postprofil %1").arg(profileId));
    if (ostrel::mail::IsOutlook(profile.Host))
        throw Exception(QStringLiteral("E-post kan ikke sendes gjennom Outlook fra denne maskinen. Velg en utgående e-postserver (SMTP) "
                                       "i e-postprofilen."));

    ostrel::mail::TMailMessage message;
    message.From = request.value(QStringLiteral("Fra")).toString().trimmed();
    message.To = Strings(request.value(QStringLiteral("Til")));
    message.Cc = Strings(request.value(QStringLiteral("Kopi")));
    message.ReplyTo = request.value(QStringLiteral("SvarTil")).toString().trimmed();
    message.Subject = request.value(QStringLiteral("Emne")).toString();
    message.Body = request.value(QStringLiteral("Tekst")).toString();
    // Settled before the send, because the message and the stored result must carry the same id.
    message.MessageId = request.value(QStringLiteral("MessageId")).toString();
    if (message.MessageId.isEmpty())
        message.MessageId = ostrel::mail::NewMessageId(message.From);
    const QJsonArray kinds = request.value(QStringLiteral("Vedlegg")).toArray();
    const QList<TApiTask::File> files = task.Files();
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Types pair with files by position, so both lists must keep the same order. With two
        // files and one entry in Vedlegg, at(1) yields an undefined value, the type is empty and
        // the second file goes as application/octet-stream.
        const QString type = kinds.at(i).toObject().value(QStringLiteral("Type")).toString();
        message.Attachments.append({.FileName = files[i].Name, .Content = files[i].Data,
                                    .MimeType = type.isEmpty() ? QStringLiteral("application/octet-stream") : type});
    }

    const QString uncertain = QStringLiteral("Det er usikkert om e-posten til %1 ble sendt: sendingen ble avbrutt mens "
                                             "e-postserveren tok imot den. Sjekk med mottakeren før du sender den på nytt.")
                                  .arg(message.To.join(QStringLiteral(", ")));
    // The empty argument after the send stands where the FTP jobs pass a check of the server:
    // there is no lookup here that could tell whether an interrupted mail arrived, so the
    // uncertain text asks the user to check with the recipient.
    const QString reference = SendOnce(
        task, QStringLiteral("smtp"),
        [&] {
            ostrel::mail::TSmtpServer server{.Host = profile.Host, .Port = profile.Port, .Tls = ostrel::mail::TlsMode(profile.Tls),
                                             .CaFile = SmtpCaFile};
            // Without a user name no credentials are set and the password is not read at all.
            if (!profile.UserName.isEmpty()) {
                // The password of this profile alone, read on the service's own connection.
                server.UserName = profile.UserName;
                server.Password = TDataSet::SelectValue(task.ServiceConnection(),
                                                        QStringLiteral("select Epp_Passord::text from dbo.EpostProfilHemmelig where Epp_ID = :ID"),
                                                        {{QStringLiteral("ID"), profileId}})
                                      .toString();
            }
            QString answer;
            ostrel::mail::TSendOptions options{.KeepRefusedRecipientsOut = request.value(QStringLiteral("AvvisteUtenfor")).toBool(),
                                               .OnStatus = [&task](const QString& text) { task.Log(text); },
                                               .Answer = &answer};
            // Recipients that SendMail returns as refused do not fail the job; they are listed
            // under Avviste. The answer is put into the JSON only after this loop, since SendMail
            // fills it through the pointer in options.
            QJsonArray refused;
            for (const ostrel::mail::TRefusedRecipient& r : ostrel::mail::SendMail(server, message, options))
                refused.append(QJsonObject{{QStringLiteral("Adresse"), r.Address}, {QStringLiteral("Kode"), r.Code},
                                           {QStringLiteral("Svar"), r.Reply}});
            // The server's queue answer and our Message-ID name the mail where it went.
            return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("Svar"), answer},
                                                               {QStringLiteral("MessageId"), message.MessageId},
                                                               {QStringLiteral("Avviste"), refused}})
                                         .toJson(QJsonDocument::Compact));
        },
        {}, uncertain);
    task.SetResultJson(reference.toUtf8());
}

} // namespace

void AddMailWork(TApiTaskQueue& queue)
{
    queue.AddKind(QStringLiteral("Epost"), &SendMailWork);
    // The SMS kinds are registered along with mail, so a caller of this function must not add them
    // again.
    AddSmsWork(queue);
}

} // namespace ostrel::apiservice
