/*
 * Keeps a job that is run again from blindly repeating what it already sent to an outside peer,
 * and registers the kinds of outbound work. SendOnce records a step as "Sendes" before the send
 * and as "Sendt" with its answer afterwards, and a later run decides from that record whether to
 * return, check, refuse or send.
 */
#include "outboundwork.h"
#include "apihandlers.h"
#include "core/dataset.h"
#include "core/exception.h"

#include <QJsonDocument>

namespace ostrel::apiservice {

namespace {

// The key under which a run records the step it has begun, beside the steps' answers.
const QString kBegun = QStringLiteral("_begonnet");

// One record covers all steps of a job, and State tells only of the latest. With a booking done
// and its labels begun: State "Sendes", Answers {"booking": "...", "_begonnet": "etiketter"}.
struct SendRecord {
    QString State; // "", "Sendes" or "Sendt"
    QJsonObject Answers;
};

SendRecord ReadRecord(const TApiTask& task)
{
    SendRecord record;
    ForEachRow(task.ServiceConnection(), QStringLiteral("select Utsending, Referanse from dbo.ApiOppgaveUtsendt(:ID, :Arbeider)"),
               {{QStringLiteral("ID"), task.Id()}, {QStringLiteral("Arbeider"), task.WorkerId()}}, [&record](const TDataSet& q) {
                   record.State = q.FieldByName(QStringLiteral("Utsending"))->AsString();
                   record.Answers = QJsonDocument::fromJson(q.FieldByName(QStringLiteral("Referanse"))->AsString().toUtf8()).object();
               });
    return record;
}

// Callers pass the whole object, earlier answers included, and take false to mean that another
// worker has the job.
bool Record(const TApiTask& task, const QString& state, const QJsonObject& answers)
{
    return TDataSet::SelectValue(task.ServiceConnection(),
                                 QStringLiteral("select dbo.ApiOppgaveUtsending(:ID, :Arbeider, :Utsending, :Referanse)"),
                                 {{QStringLiteral("ID"), task.Id()},
                                  {QStringLiteral("Arbeider"), task.WorkerId()},
                                  {QStringLiteral("Utsending"), state},
                                  {QStringLiteral("Referanse"), QString::fromUtf8(QJsonDocument(answers).toJson(QJsonDocument::Compact))}})
        .toBool();
}

[[noreturn]] void Lost()
{
    throw Exception(QStringLiteral("Oppgaven er tatt over av en annen arbeider i Ostrel.Api"));
}

} // namespace

// Valid JSON that is not an object, such as [], is refused too.
QJsonObject JobRequest(const TApiTask& task)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(task.Request(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw Exception(QStringLiteral("Oppgaven har en ugyldig forespørsel"));
    return document.object();
}

QString SendOnce(TApiTask& task, const QString& step, const std::function<QString()>& send,
                 const std::function<std::optional<QString>()>& check, const QString& uncertain)
{
    SendRecord record = ReadRecord(task);
    // Comes before the cancel test, so a finished step gives its answer even in a cancelled job.
    if (record.Answers.contains(step))
        return record.Answers.value(step).toString();
    if (record.State == QLatin1String("Sendes") && record.Answers.value(kBegun).toString() == step) {
        if (!check)
            throw Exception(uncertain);
        // An empty optional falls through to a new send, which suits steps that replace what they
        // sent before.
        if (const std::optional<QString> found = check()) {
            record.Answers.remove(kBegun);
            record.Answers.insert(step, *found);
            if (!Record(task, QStringLiteral("Sendt"), record.Answers))
                Lost();
            return *found;
        }
    }
    if (task.Cancelled())
        throw Exception(QStringLiteral("Oppgaven ble avbrutt"));
    record.Answers.insert(kBegun, step);
    // Must be stored before the send: a run that dies in between then leaves a trace for the next
    // one.
    if (!Record(task, QStringLiteral("Sendes"), record.Answers))
        Lost();
    // An exception from send leaves the step marked as begun, so the next run goes through check
    // or fails with the uncertain text.
    const QString reference = send();
    record.Answers.remove(kBegun);
    record.Answers.insert(step, reference);
    // The peer has it: an answer that cannot be recorded leaves the step begun, and a later
    // run asks the peer again rather than sending twice.
    if (!Record(task, QStringLiteral("Sendt"), record.Answers))
        Lost();
    return reference;
}

void RegisterOutboundWork(TApiTaskQueue& queue)
{
    AddShippingWork(queue);
    AddDirectoryWork(queue);
    AddFtpWork(queue);
    AddMailWork(queue);
    AddWebShopWork(queue);
}

} // namespace ostrel::apiservice
