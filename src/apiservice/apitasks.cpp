/*
 * Runs long tasks that are kept as rows in the database, and serves the requests that queue,
 * follow, cancel and fetch them. Each work thread claims one task at a time and runs it in a
 * transaction under its owner's role, while progress and log lines go over a separate autocommit
 * connection and so are visible before the work commits. One more thread renews the leases and
 * picks up cancels and lost tasks; another listens for new ones. FMutex guards the running tasks
 * and the wake count, and flags on each task tell its worker to stop or give up.
 */
#include "apitasks.h"
#include "apidatabase.h"
#include "apihandlers.h"
#include "apiroutes.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/transaction.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDriver>
#include <QSqlError>
#include <QTimer>
#include <QHostInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QThread>
#include <optional>
#include <unistd.h>

using ostrel::apiservice::ForEachRow;

namespace {

// The role in which workers claim, renew and end tasks; the work itself runs as the task's owner.
const QString kServiceRole = QStringLiteral("r_OstrelApiService");

QString Hex(int bytes)
{
    QByteArray bits(bytes, Qt::Uninitialized);
    // Filled in whole 32-bit words, so the byte count must be a multiple of 4. Hex(8) fills two
    // words and gives 16 digits.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bits.data()), bytes / 4);
    return QString::fromLatin1(bits.toHex());
}

// A worker's own connection, in autocommit, acting as the service role.
QString OpenControl(const QString& name, const ostrel::db::ConnectionParams& database)
{
    // The false keeps Qt from opening the connection by itself; for a name not yet known the
    // result is simply not open.
    if (QSqlDatabase::database(name, false).isOpen())
        return name;
    // Clears a closed connection left under this name before it is opened anew.
    QSqlDatabase::removeDatabase(name);
    {
        QSqlDatabase db = ostrel::db::Open(name, database);
        Q_UNUSED(db);
    }
    // Here the role is set for the whole session. In autocommit a setting local to the transaction
    // would be gone after this very statement.
    TDataSet::Exec(name, QStringLiteral("select set_config('role', :Role, false)"), {{QStringLiteral("Role"), kServiceRole}});
    return name;
}

// The name stays registered; the next OpenControl sees the connection closed and replaces it.
void CloseControl(const QString& name)
{
    QSqlDatabase::database(name, false).close();
}

// Gives PostgreSQL's text form of an array: a1 and b2 become "{a1,b2}". Nothing is quoted, so a
// comma within a value would split it in two.
QString ArrayLiteral(const QStringList& values) // values of letters and digits only
{
    return QLatin1Char('{') + values.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The id comes from the request and is repeated in error messages, hence the limit on its length.
QString TaskIdText(const QString& id) { return id.left(64); }

EApiHttpError Unknown(const QString& id)
{
    return EApiHttpError(404, QStringLiteral("Finner ikke oppgaven %1").arg(TaskIdText(id)));
}

} // namespace

// ---------------------------------------------------------------- the work side

TApiTask::TApiTask(TApiTaskQueue& queue, QString control, QString id, QString user, QString kind, QByteArray request)
    : FQueue(queue), FControl(std::move(control)), FId(std::move(id)), FUser(std::move(user)), FKind(std::move(kind)),
      FRequest(std::move(request))
{
}

// The database answers whether this worker still holds the task. A false sets FLost, after which
// Run neither commits the work nor touches the task's row.
bool TApiTask::Report(const QVariant& percent, const QVariant& message)
{
    const bool held = TDataSet::SelectValue(FControl, QStringLiteral("select dbo.ApiOppgaveFremdrift(:ID, :Arbeider, :Prosent, :Melding)"),
                                            {{QStringLiteral("ID"), FId},
                                             {QStringLiteral("Arbeider"), FQueue.WorkerId()},
                                             {QStringLiteral("Prosent"), percent},
                                             {QStringLiteral("Melding"), message}})
                          .toBool();
    if (!held)
        FLost = true;
    return held;
}

const QString& TApiTask::WorkerId() const { return FQueue.WorkerId(); }

void TApiTask::SetProgress(int percent)
{
    // Values out of range are clamped, 130 to 100, and the message goes as a null of type string.
    Report(std::clamp(percent, 0, 100), QVariant(QMetaType::fromType<QString>()));
}

// Lines are gathered so that a talkative task does not cost one statement a line. A line at 0 ms
// is written at once, those at 50 and 120 ms wait, and one at 230 ms sends all three. Run flushes
// what is left at the end.
void TApiTask::Log(const QString& message)
{
    FPendingLog << message;
    if (!FLastLog.isValid() || FLastLog.elapsed() >= 200)
        FlushLog();
}

void TApiTask::FlushLog()
{
    if (FPendingLog.isEmpty())
        return;
    const QString lines = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(FPendingLog)).toJson(QJsonDocument::Compact));
    // Emptied before the call, so lines whose call fails are not sent a second time.
    FPendingLog.clear();
    FLastLog.start();
    const bool held = TDataSet::SelectValue(FControl, QStringLiteral("select dbo.ApiOppgaveLoggLinjer(:ID, :Arbeider, :Linjer)"),
                                            {{QStringLiteral("ID"), FId},
                                             {QStringLiteral("Arbeider"), FQueue.WorkerId()},
                                             {QStringLiteral("Linjer"), lines}})
                          .toBool();
    if (!held)
        FLost = true;
}

// Only remembered here; Run stores it in the transaction that commits the work. A model set this
// way wins over JSON from SetResultJson.
void TApiTask::SetResult(std::shared_ptr<IapiModel> result)
{
    FResult = std::move(result);
}

void TApiTask::SetResultJson(QByteArray json)
{
    FResultJson = std::move(json);
}

// The name decides: with an empty one Run stores no file, whatever the data.
void TApiTask::SetResultFile(QByteArray data, QString name, QString type)
{
    FFile = std::move(data);
    FFileName = std::move(name);
    FFileType = std::move(type);
}

// Reads over the control connection, thus in the service's role and outside the work's
// transaction.
QList<TApiTask::File> TApiTask::Files() const
{
    QList<File> files;
    ForEachRow(FControl, QStringLiteral("select Navn, Data from dbo.ApiOppgaveFiler(:ID, :Arbeider)"),
               {{QStringLiteral("ID"), FId}, {QStringLiteral("Arbeider"), FQueue.WorkerId()}}, [&files](const TDataSet& q) {
                   files << File{q.FieldByName(QStringLiteral("Navn"))->AsString(), q.FieldByName(QStringLiteral("Data"))->Value().toByteArray()};
               });
    return files;
}

// ---------------------------------------------------------------- the queue

struct TApiTaskQueue::Claimed {
    // User is the row's owner (Eier), whose role the work takes on.
    QString Id, Kind, User;
    QByteArray Request;
};

// The worker id marks which tasks are this queue's. Host and process id make it readable; the
// random part tells apart two queues in one process, or a later process given the same id.
TApiTaskQueue::TApiTaskQueue(ostrel::db::ConnectionParams database, TApiTaskQueueOptions options)
    : FDatabase(std::move(database)), FOptions(options),
      FWorkerId(QStringLiteral("%1/%2/%3").arg(QHostInfo::localHostName().left(60)).arg(::getpid()).arg(Hex(8)))
{
}

TApiTaskQueue::~TApiTaskQueue() { Stop(); }

// To be called before Start(), as the workers read the kinds without a lock. A kind added again
// replaces the earlier work.
void TApiTaskQueue::AddKind(const QString& kind, Work work)
{
    FKinds.insert(kind, std::move(work));
}

void TApiTaskQueue::Start()
{
    if (!FThreads.isEmpty())
        return;
    // Reset so that a stopped queue can be started again.
    FStopping = false;
    for (int i = 0; i < std::max(1, FOptions.Threads); ++i) {
        QThread* thread = QThread::create([this, i] { WorkLoop(i); });
        thread->setObjectName(QStringLiteral("ApiTask%1").arg(i));
        FThreads << thread;
    }
    QThread* heartbeat = QThread::create([this] { HeartbeatLoop(); });
    heartbeat->setObjectName(QStringLiteral("ApiTaskLease"));
    FThreads << heartbeat;
    QThread* listener = QThread::create([this] { ListenLoop(); });
    listener->setObjectName(QStringLiteral("ApiTaskListen"));
    FThreads << listener;
    for (QThread* thread : std::as_const(FThreads))
        thread->start();
}

// Returns once all threads have ended, so it takes as long as the running work needs to come to an
// end.
void TApiTaskQueue::Stop()
{
    if (FThreads.isEmpty())
        return;
    {
        // Flag and wake-up happen under the lock that the waiting threads hold while they check
        // the flag; none can slip into its wait in between and miss the call.
        QMutexLocker lock(&FMutex);
        FStopping = true;
        for (TApiTask* task : std::as_const(FRunning))
            task->FStopping = true;
        FWake.wakeAll();
        FBeat.wakeAll();
    }
    // Done after the lock is released, because the threads need FMutex to finish.
    for (QThread* thread : std::as_const(FThreads)) {
        thread->wait();
        delete thread;
    }
    FThreads.clear();
}

void TApiTaskQueue::Wake()
{
    QMutexLocker lock(&FMutex);
    // The count lets a worker notice a wake that came while it was busy asking the database and
    // not yet waiting.
    ++FWakeCount;
    FWake.wakeAll();
}

// May return early, on a wake-up or for no reason at all, so callers check their condition again
// in a loop.
void TApiTaskQueue::IdleWait(QMutex& mutex, QWaitCondition& condition, int ms)
{
    QMutexLocker lock(&mutex);
    if (!Stopping())
        condition.wait(&mutex, QDeadlineTimer(std::max(1, ms)));
}

void TApiTaskQueue::WorkLoop(int number)
{
    // A Qt database connection belongs to the thread that opened it, so the name is made unique by
    // queue and worker.
    const QString control = QStringLiteral("apitask_%1_%2").arg(reinterpret_cast<quintptr>(this)).arg(number);
    int failures = 0; // in a row: a database that does not answer is asked less and less often
    while (!Stopping()) {
        quint64 wakes;
        {
            QMutexLocker lock(&FMutex);
            // Noted before the claim: a task queued after the query found nothing raises the
            // count, and the check below then skips the sleep.
            wakes = FWakeCount;
        }
        bool ran = false;
        try {
            ran = ClaimAndRun(OpenControl(control, FDatabase));
            failures = 0;
        } catch (const std::exception& e) {
            // Only the first failure in a row is logged, or a database that is down would fill the
            // log.
            if (failures++ == 0)
                Logger().LogError(e, QStringLiteral("Ostrel.Api fikk ikke tatt oppgaver fra køen"));
            CloseControl(control);
        }
        // After a task the next is claimed at once; the worker rests only when the queue had
        // nothing for it.
        if (ran)
            continue;
        // With a poll of 2000 ms, failures in a row wait 4000, 8000 and 16000 ms, and from the
        // fourth on 30000.
        const int wait = failures == 0 ? FOptions.PollMs : std::min(30000, FOptions.PollMs << std::min(failures, 5));
        QMutexLocker lock(&FMutex);
        // After a failure the worker waits even if a wake came meanwhile; otherwise new tasks
        // would undo the growing pause.
        if (!Stopping() && (wakes == FWakeCount || failures > 0))
            FWake.wait(&FMutex, QDeadlineTimer(std::max(1, wait)));
    }
    QSqlDatabase::removeDatabase(control);
}

void TApiTaskQueue::HeartbeatLoop()
{
    const QString control = QStringLiteral("apitask_%1_lease").arg(reinterpret_cast<quintptr>(this));
    while (!Stopping()) {
        QStringList ids;
        {
            QMutexLocker lock(&FMutex);
            // A copy, so the lock is not held during the database call.
            ids = FRunning.keys();
        }
        if (!ids.isEmpty()) {
            try {
                RenewLeases(OpenControl(control, FDatabase), ids);
            } catch (const std::exception& e) {
                // The tasks run on; the next round tries again over a fresh connection.
                Logger().LogError(e, QStringLiteral("Ostrel.Api fikk ikke fornyet leien av oppgavene sine"));
                CloseControl(control);
            }
        }
        // Often enough that a cancel reaches a running task within a second.
        IdleWait(FMutex, FBeat, std::min(1000, FOptions.LeaseMs / 3));
    }
    QSqlDatabase::removeDatabase(control);
}

// Tasks queued by any instance or program wake the idle workers at once (the queue's NOTIFY);
// the workers' poll stays for a listener that lost its connection.
void TApiTaskQueue::ListenLoop()
{
    const QString name = QStringLiteral("apitask_%1_listen").arg(reinterpret_cast<quintptr>(this));
    int failures = 0;
    while (!Stopping()) {
        try {
            QSqlDatabase db = ostrel::db::Open(name, FDatabase);
            QSqlDriver* driver = db.driver();
            // Notifications arrive through the thread's event loop, so this thread runs one
            // instead of waiting on a condition.
            QEventLoop loop;
            QObject::connect(driver, &QSqlDriver::notification, &loop, [this] { Wake(); });
            if (!driver->subscribeToNotification(QStringLiteral("ostrel_apioppgave")))
                throw Exception(db.lastError().text());
            failures = 0;
            // A stop is seen within a tenth of a second, a lost connection within five.
            QTimer check;
            int ticks = 0;
            // Every 50th tick of 100 ms, thus every five seconds, a small query tests the
            // connection, since a dead one may otherwise just stay silent.
            QObject::connect(&check, &QTimer::timeout, &loop, [&] {
                bool alive = true;
                if (++ticks % 50 == 0) {
                    try {
                        alive = TDataSet::SelectValue(name, QStringLiteral("select true")).toBool();
                    } catch (const std::exception&) {
                        alive = false; // no exception through the event loop
                    }
                }
                if (Stopping() || !alive)
                    loop.quit();
            });
            check.start(100);
            loop.exec();
        } catch (const std::exception& e) {
            if (failures++ == 0)
                Logger().LogError(e, QStringLiteral("Ostrel.Api lytter ikke etter nye oppgaver"));
        }
        QSqlDatabase::database(name, false).close();
        // The handle opened in the try block is gone by now, as Qt requires before a connection is
        // removed.
        QSqlDatabase::removeDatabase(name);
        // The pause is 500 ms after a lost connection, 1000 after one failed attempt, and doubles
        // up to 30000.
        if (!Stopping())
            IdleWait(FMutex, FBeat, std::min(30000, 500 << std::min(failures, 6)));
    }
}

// Renews the leases of the given tasks in one call. A row comes back for each task still held,
// with its cancel flag; an id without a row has been lost.
void TApiTaskQueue::RenewLeases(const QString& control, const QStringList& ids)
{
    QHash<QString, bool> held;
    ForEachRow(control,
               QStringLiteral("select ID, Avbryt from dbo.ApiOppgaveForny(:Arbeider, cast(:IDer as text[]), "
                              "make_interval(secs => :Ms / 1000.0))"),
               {{QStringLiteral("Arbeider"), FWorkerId}, {QStringLiteral("IDer"), ArrayLiteral(ids)},
                {QStringLiteral("Ms"), FOptions.LeaseMs}},
               [&held](const TDataSet& q) {
                   held.insert(q.FieldByName(QStringLiteral("ID"))->AsString(), q.FieldByName(QStringLiteral("Avbryt"))->AsBoolean());
               });
    // Taken only after the query. While it is held the pointers in FRunning stay valid, since Run
    // removes a task under the same lock before destroying it.
    QMutexLocker lock(&FMutex);
    for (const QString& id : std::as_const(ids)) {
        TApiTask* task = FRunning.value(id);
        if (!task)
            continue; // ended meanwhile
        const auto it = held.constFind(id);
        if (it == held.cend())
            task->FLost = true;
        else if (it.value())
            task->FCancel = true;
    }
}

// Claims a task of a kind registered here and runs it. True means that a row was taken, however
// its work ended, and tells WorkLoop to ask again without a pause.
bool TApiTaskQueue::ClaimAndRun(const QString& control)
{
    std::optional<Claimed> claimed;
    ForEachRow(control,
               QStringLiteral("select ID, Art, Eier, Foresporsel from dbo.ApiOppgaveTa(:Arbeider, cast(:Arter as text[]), "
                              "make_interval(secs => :Ms / 1000.0))"),
               {{QStringLiteral("Arbeider"), FWorkerId}, {QStringLiteral("Arter"), ArrayLiteral(FKinds.keys())},
                {QStringLiteral("Ms"), FOptions.LeaseMs}},
               [&claimed](const TDataSet& q) {
                   claimed = Claimed{q.FieldByName(QStringLiteral("ID"))->AsString(), q.FieldByName(QStringLiteral("Art"))->AsString(),
                                     q.FieldByName(QStringLiteral("Eier"))->AsString(),
                                     q.FieldByName(QStringLiteral("Foresporsel"))->AsString().toUtf8()};
               });
    if (!claimed)
        return false;
    Run(control, *claimed);
    return true;
}

void TApiTaskQueue::Run(const QString& control, const Claimed& claimed)
{
    // The kind is matched without regard to case in the database.
    Work work;
    // Replaced by the registered spelling when a kind matches, so the work sees the name it was
    // added under.
    QString kind = claimed.Kind;
    for (auto it = FKinds.cbegin(); it != FKinds.cend(); ++it)
        if (it.key().compare(claimed.Kind, Qt::CaseInsensitive) == 0) {
            work = it.value();
            kind = it.key();
        }
    TApiTask task(*this, control, claimed.Id, claimed.User, kind, claimed.Request);
    {
        QMutexLocker lock(&FMutex);
        // Read under the lock Stop() uses: either Stop() finds the task in FRunning and marks it,
        // or the flag is already seen here.
        task.FStopping = Stopping();
        FRunning.insert(task.Id(), &task);
    }
    // Declared after the task and so run before its destructor, on every way out; FRunning never
    // keeps a pointer to a task that is gone.
    const auto forget = qScopeGuard([&] {
        QMutexLocker lock(&FMutex);
        FRunning.remove(task.Id());
    });
    const QVariantHash ids{{QStringLiteral("ID"), task.Id()}, {QStringLiteral("Arbeider"), FWorkerId}};
    // Claimed while the instance stops (another worker gave it back a moment ago): back to the
    // queue at once, its work not begun, for a worker of an instance that goes on.
    if (task.FStopping) {
        TDataSet::Exec(control, QStringLiteral("select dbo.ApiOppgaveSlipp(:ID, :Arbeider)"), ids);
        return;
    }
    std::optional<QString> fault;
    try {
        // Outside the inner try: when no connection could be opened there is none to drop.
        const QString connection = ostrel::apiservice::ThreadConnection(FDatabase);
        try {
            TScopedTransaction tx(connection);
            TDataSet::Exec(connection, QStringLiteral("select set_config('role', :Role, true)"), {{QStringLiteral("Role"), task.User()}});
            work(task, connection);
            // Comes before the test below, because the flush may find out that the task is lost.
            task.FlushLog();
            // A task this worker stops or has lost is rolled back when the scope ends.
            if (!task.FStopping && !task.FLost) {
                // Back to the service's role for the closing call, in the same transaction: the
                // work's changes and the task's completion are committed together or not at all.
                TDataSet::Exec(connection, QStringLiteral("select set_config('role', :Role, true)"),
                               {{QStringLiteral("Role"), kServiceRole}});
                const QVariant none(QMetaType::fromType<QString>());
                QVariantHash end = ids;
                end.insert(QStringLiteral("Resultat"), task.FResult            ? QString::fromUtf8(task.FResult->Serialize())
                                                       : !task.FResultJson.isEmpty() ? QString::fromUtf8(task.FResultJson)
                                                                                     : none);
                end.insert(QStringLiteral("Fil"), task.FFileName.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>())
                                                                           : QVariant(task.FFile));
                end.insert(QStringLiteral("Filnavn"), task.FFileName.isEmpty() ? none : QVariant(task.FFileName));
                end.insert(QStringLiteral("Filtype"), task.FFileName.isEmpty() ? none : QVariant(task.FFileType));
                // A false means the task is no longer this worker's. The commit is then skipped
                // and the work rolled back, so that two workers cannot both complete it.
                if (TDataSet::SelectValue(connection,
                                          QStringLiteral("select dbo.ApiOppgaveFullfor(:ID, :Arbeider, :Resultat, :Fil, :Filnavn, :Filtype)"),
                                          end)
                        .toBool())
                    tx.Commit();
            }
        } catch (...) {
            ostrel::apiservice::DropThreadConnection(FDatabase);
            throw;
        }
    } catch (const std::exception& e) {
        // Work that was told to stop, or lost its task, may well end with an exception; that is
        // not logged as an error.
        if (!task.FStopping && !task.FLost)
            Logger().LogError(e, QStringLiteral("Oppgave {TaskKind} {TaskId} feilet"), {task.Kind(), task.Id()});
        fault = ExceptionMessage(e);
    }
    if (task.FLost)
        return; // another worker's now
    // Stopping takes precedence over a failure: the task goes back to the queue and is not marked
    // as failed.
    if (task.FStopping) // back to the queue, for another worker
        TDataSet::Exec(control, QStringLiteral("select dbo.ApiOppgaveSlipp(:ID, :Arbeider)"), ids);
    else if (fault) {
        // A failure to write the log must not keep the task's own failure from being stored below.
        try {
            task.FlushLog(); // the steps that led to the failure
        } catch (const std::exception&) {
        }
        QVariantHash failed = ids;
        failed.insert(QStringLiteral("Feil"), *fault);
        // Written over the control connection, as the work's transaction has been rolled back by
        // now.
        TDataSet::Exec(control, QStringLiteral("select dbo.ApiOppgaveFeil(:ID, :Arbeider, :Feil)"), failed);
    }
}

// ---------------------------------------------------------------- the request side

QString TApiTaskQueue::Enqueue(const QString& connection, const QString& kind, const IapiModel& request)
{
    // Runs on the caller's connection: the task belongs to the request's transaction and reaches
    // the workers only when that commits. The caller wakes them afterwards.
    const QVariant id = TDataSet::SelectValue(connection, QStringLiteral("select dbo.ApiOppgaveLegg(:Art, :Foresporsel)"),
                                              {{QStringLiteral("Art"), kind},
                                               {QStringLiteral("Foresporsel"), QString::fromUtf8(request.Serialize())}});
    // A null id is the database's way of saying that the user has too many tasks.
    if (id.isNull())
        throw EApiHttpError(503, QStringLiteral("Du har for mange oppgaver hos Ostrel.Api, prøv igjen senere"));
    return id.toString();
}

std::shared_ptr<IapiLongRunningTaskStatusResponse> TApiTaskQueue::Status(const QString& connection, const QString& id,
                                                                         const QString& kind)
{
    const QVariantHash params{{QStringLiteral("ID"), id}, {QStringLiteral("Art"), kind}};
    // Stays null when the query gives no row, which is answered with 404.
    std::shared_ptr<TapiLongRunningTaskStatusResponse> status;
    ForEachRow(connection, QStringLiteral("select Fremdrift, Ferdig, Vellykket, Feilmelding from dbo.ApiOppgaveStatus(:ID, :Art)"),
               params, [&](const TDataSet& q) {
                   status = std::make_shared<TapiLongRunningTaskStatusResponse>();
                   status->SetTaskId(id);
                   status->SetProgress(q.FieldByName(QStringLiteral("Fremdrift"))->AsInteger());
                   status->SetCompleted(q.FieldByName(QStringLiteral("Ferdig"))->AsBoolean());
                   // Outcome and error message are set only when the database has them, so a
                   // running task does not look like a failed one.
                   if (!q.FieldByName(QStringLiteral("Vellykket"))->IsNull())
                       status->SetSuccess(q.FieldByName(QStringLiteral("Vellykket"))->AsBoolean());
                   if (!q.FieldByName(QStringLiteral("Feilmelding"))->IsNull())
                       status->SetErrorMessage(q.FieldByName(QStringLiteral("Feilmelding"))->AsString());
               });
    if (!status)
        throw Unknown(id);
    QList<std::shared_ptr<IapiLongRunningTaskLogEntry>> log;
    ForEachRow(connection, QStringLiteral("select Tid, Melding from dbo.ApiOppgaveLoggen(:ID, :Art)"), params,
               [&log](const TDataSet& q) {
                   auto entry = std::make_shared<TapiLongRunningTaskLogEntry>();
                   entry->SetMessage(q.FieldByName(QStringLiteral("Melding"))->AsString());
                   entry->SetTimestamp(q.FieldByName(QStringLiteral("Tid"))->AsDateTime());
                   log << entry;
               });
    status->SetLog(log);
    return status;
}

// Marks the task in the database; its worker learns of it when the lease is next renewed. A null
// answer means no such task and gives 404, otherwise the database's yes or no is passed on.
bool TApiTaskQueue::Cancel(const QString& connection, const QString& id, const QString& kind)
{
    const QVariant cancelled = TDataSet::SelectValue(connection, QStringLiteral("select dbo.ApiOppgaveAvbryt(:ID, :Art)"),
                                                     {{QStringLiteral("ID"), id}, {QStringLiteral("Art"), kind}});
    if (cancelled.isNull())
        throw Unknown(id);
    return cancelled.toBool();
}

QByteArray TApiTaskQueue::Result(const QString& connection, const QString& id, const QString& kind, bool remove)
{
    // Tells three cases apart: no value for an unknown task (404), false for one still unfinished
    // (409), and true when the result can be returned.
    std::optional<bool> completed;
    QByteArray result;
    ForEachRow(connection, QStringLiteral("select Ferdig, Resultat from dbo.ApiOppgaveResultat(:ID, :Art, :Fjern)"),
               {{QStringLiteral("ID"), id}, {QStringLiteral("Art"), kind}, {QStringLiteral("Fjern"), remove}},
               [&](const TDataSet& q) {
                   completed = q.FieldByName(QStringLiteral("Ferdig"))->AsBoolean();
                   result = q.FieldByName(QStringLiteral("Resultat"))->AsString().toUtf8();
               });
    if (!completed)
        throw Unknown(id);
    if (!*completed)
        throw EApiHttpError(409, QStringLiteral("Oppgaven %1 er ikke ferdig").arg(TaskIdText(id)));
    return result;
}
