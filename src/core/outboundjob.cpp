/*
 * Queues, polls, cancels and collects tasks through the dbo.ApiOppgave functions; the code here
 * binds parameters and turns the answers into structs or exceptions. The id that queueing returns
 * must be passed with its kind to each later call. When the state or result query gives no row for
 * that pair, or cancelling gives null, Unknown throws. Fetching the outcome starts by reading the
 * state, because that decides whether the fetch also asks for the task's removal.
 */
#include "outboundjob.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/transaction.h"

#include <QJsonDocument>
#include <memory>

namespace {

QVariantHash Ids(const QString& id, const QString& kind)
{
    return {{QStringLiteral("ID"), id}, {QStringLiteral("Art"), kind}};
}

// A statement of the job's, opened on connection with its id and kind.
std::unique_ptr<TDataSet> OpenForJob(const QString& connection, const QString& sql, const QString& id, const QString& kind,
                                     const QVariantHash& more = {})
{
    // The caller owns the dataset and has to check for an empty result itself.
    auto q = std::make_unique<TDataSet>();
    q->SetConnectionName(connection);
    q->SetSQL(sql);
    q->ParamByName(QStringLiteral("ID")).SetValue(id);
    q->ParamByName(QStringLiteral("Art")).SetValue(kind);
    // Each key must be a parameter in sql, as Fjern is in the result query.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        q->ParamByName(it.key()).SetValue(it.value());
    q->Open();
    return q;
}

[[noreturn]] void Unknown()
{
    throw Exception(QStringLiteral("Finner ikke oppgaven i køen til Ostrel.Api"));
}

} // namespace

QString QueueOutboundJob(const QString& connection, const TOutboundJob& job)
{
    TScopedTransaction tx(connection);
    const QVariant id = TDataSet::SelectValue(
        connection, QStringLiteral("select dbo.ApiOppgaveLegg(:Art, :Foresporsel)"),
        {{QStringLiteral("Art"), job.Kind},
         {QStringLiteral("Foresporsel"), QString::fromUtf8(QJsonDocument(job.Request).toJson(QJsonDocument::Compact))}});
    // A null instead of an id means the queue took no task, so this leaves before any file is
    // added and before Commit.
    if (id.isNull())
        throw Exception(QStringLiteral("Du har for mange oppgaver som venter hos Ostrel.Api. Prøv igjen om litt."));
    for (const TOutboundFile& file : job.Files)
        TDataSet::Exec(connection, QStringLiteral("select dbo.ApiOppgaveLeggFil(:ID, :Navn, :Data)"),
                       {{QStringLiteral("ID"), id}, {QStringLiteral("Navn"), file.Name}, {QStringLiteral("Data"), file.Data}});
    tx.Commit();
    return id.toString();
}

TOutboundJobState OutboundJobState(const QString& connection, const QString& id, const QString& kind)
{
    const auto q = OpenForJob(connection, QStringLiteral("select Status, Fremdrift, Feilmelding, Melding from dbo.ApiOppgaveTilstand(:ID, :Art)"),
                              id, kind);
    if (q->IsEmpty())
        Unknown();
    TOutboundJobState state;
    state.Status = q->FieldByName(QStringLiteral("Status"))->AsString();
    state.Progress = q->FieldByName(QStringLiteral("Fremdrift"))->AsInteger();
    // Ended is found by exclusion, so a status not known here counts as ended too. Kjører is not
    // compared through QLatin1String, which would read the two UTF-8 bytes of ø as two characters
    // and never match.
    state.Ended = state.Status != QLatin1String("Venter") && state.Status != QStringLiteral("Kjører");
    state.Error = q->FieldByName(QStringLiteral("Feilmelding"))->AsString();
    state.LastLog = q->FieldByName(QStringLiteral("Melding"))->AsString();
    return state;
}

bool CancelOutboundJob(const QString& connection, const QString& id, const QString& kind)
{
    const QVariant cancelled = TDataSet::SelectValue(connection, QStringLiteral("select dbo.ApiOppgaveAvbryt(:ID, :Art)"), Ids(id, kind));
    // Null means there is no such task, while false is an ordinary answer and goes back to the
    // caller.
    if (cancelled.isNull())
        Unknown();
    return cancelled.toBool();
}

TOutboundOutcome OutboundJobOutcome(const QString& connection, const QString& id, const QString& kind)
{
    const TOutboundJobState state = OutboundJobState(connection, id, kind);
    TOutboundOutcome outcome;
    {
        // The log is read to its end before the result query, which may remove the task. The block
        // also destroys this dataset before the transaction starts.
        const auto log = OpenForJob(connection, QStringLiteral("select Melding from dbo.ApiOppgaveLoggen(:ID, :Art)"), id, kind);
        for (log->First(); !log->Eof(); log->Next())
            outcome.Log << log->FieldByName(QStringLiteral("Melding"))->AsString();
    }
    TScopedTransaction tx(connection);
    const auto q = OpenForJob(connection,
                              QStringLiteral("select Ferdig, Resultat, Fil, Filnavn, Filtype from dbo.ApiOppgaveResultat(:ID, :Art, :Fjern)"),
                              id, kind, {{QStringLiteral("Fjern"), state.Ended}});
    if (q->IsEmpty())
        Unknown();
    // Throwing here skips Commit, so a fetch that comes too early completes nothing.
    if (!q->FieldByName(QStringLiteral("Ferdig"))->AsBoolean())
        throw Exception(QStringLiteral("Oppgaven er ikke ferdig hos Ostrel.Api"));
    outcome.Succeeded = state.Status == QLatin1String("Ferdig");
    outcome.Cancelled = state.Status == QLatin1String("Avbrutt");
    // Error is filled for cancelled tasks as well as failed ones, with a general text when the
    // database gives none.
    if (!outcome.Succeeded)
        outcome.Error = state.Error.isEmpty() ? QStringLiteral("Oppgaven feilet hos Ostrel.Api") : state.Error;
    // Empty or malformed JSON gives an empty object here, not an exception.
    outcome.Result = QJsonDocument::fromJson(q->FieldByName(QStringLiteral("Resultat"))->AsString().toUtf8()).object();
    outcome.File = q->FieldByName(QStringLiteral("Fil"))->Value().toByteArray();
    outcome.FileName = q->FieldByName(QStringLiteral("Filnavn"))->AsString();
    outcome.FileType = q->FieldByName(QStringLiteral("Filtype"))->AsString();
    q->Close();
    tx.Commit();
    return outcome;
}
