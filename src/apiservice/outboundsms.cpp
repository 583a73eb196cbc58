/*
 * Sends one queued SMS through the gateway of the settings row and stores its answer as the job's
 * result. The request and the gateway's address are read first; SendOnce then wraps the single
 * step "sms", so a job run again after its answer was recorded returns that answer without
 * sending.
 */
#include "outboundmail.h"
#include "apihandlers.h"
#include "outboundwork.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/smsgateway.h"

#include <QJsonDocument>

namespace ostrel::apiservice {

namespace {

void SendSmsWork(TApiTask& task, const QString& connection)
{
    const QJsonObject request = JobRequest(task);
    const QString recipient = request.value(QStringLiteral("Til")).toString();
    const QString text = request.value(QStringLiteral("Tekst")).toString();
    // The gateway of the settings row as the job's owner reads it.
    ostrel::sms::TGatewayAccount account;
    ForEachRow(connection, QStringLiteral("select IN_SMSUrl, IN_SMSKundenr from Innstillinger limit 1"), {}, [&account](const TDataSet& q) {
        account.BaseUrl = q.FieldByName(QStringLiteral("IN_SMSUrl"))->AsString().trimmed();
        account.Account = q.FieldByName(QStringLiteral("IN_SMSKundenr"))->AsString().trimmed();
    });
    const QString uncertain = QStringLiteral("Det er usikkert om SMS-en til %1 ble sendt: sendingen ble avbrutt mens SMS-tjenesten "
                                             "tok imot den. Sjekk med mottakeren før du sender den på nytt.")
                                  .arg(ostrel::sms::Recipient(recipient));
    // The empty check means the gateway is not asked about an earlier attempt: a run that finds
    // "sms" begun but unanswered throws the uncertain text rather than risk a second message.
    const QString answer = SendOnce(
        task, QStringLiteral("sms"),
        [&] {
            // Fetched inside the step, on the service's own connection, so a run that finds the
            // answer recorded never reads the password.
            account.Password = TDataSet::SelectValue(task.ServiceConnection(),
                                                     QStringLiteral("select In_SMSPassord::text from dbo.InnstillingerHemmelig where Inh_ID = 1"))
                                   .toString();
            return ostrel::sms::Send(account, recipient, text, [&task](const QString& status) { task.Log(status); });
        },
        {}, uncertain);
    task.SetResultJson(QJsonDocument(QJsonObject{{QStringLiteral("Svar"), answer}}).toJson(QJsonDocument::Compact));
}

} // namespace

void AddSmsWork(TApiTaskQueue& queue)
{
    queue.AddKind(QStringLiteral("Sms"), &SendSmsWork);
}

} // namespace ostrel::apiservice
