#include "apitasks.h"
#include "apiroutes.h"
#include "core/logging.h"

#include <QRandomGenerator>

namespace {
constexpr int kMaxTasks = 10000;      // kept tasks, finished ones included
constexpr int kMaxTasksPerUser = 100; // so one user cannot take every place
}

void TApiTask::SetProgress(int percent)
{
    QMutexLocker lock(&FMutex);
    FProgress = std::clamp(percent, 0, 100);
}

void TApiTask::Log(const QString& message)
{
    auto entry = std::make_shared<TapiLongRunningTaskLogEntry>();
    entry->SetMessage(message);
    entry->SetTimestamp(QDateTime::currentDateTime());
    QMutexLocker lock(&FMutex);
    FLog.append(entry);
}

void TApiTask::SetResult(std::shared_ptr<IapiModel> result)
{
    QMutexLocker lock(&FMutex);
    FResult = std::move(result);
}

bool TApiTask::Completed() const
{
    QMutexLocker lock(&FMutex);
    return FCompleted;
}

std::shared_ptr<IapiLongRunningTaskStatusResponse> TApiTask::Status() const
{
    auto status = std::make_shared<TapiLongRunningTaskStatusResponse>();
    QMutexLocker lock(&FMutex);
    status->SetTaskId(FId);
    status->SetProgress(FCompleted ? 100 : FProgress);
    status->SetCompleted(FCompleted);
    status->SetSuccess(FSuccess);
    status->SetErrorMessage(FError);
    status->SetLog(FLog);
    return status;
}

std::shared_ptr<IapiModel> TApiTask::Result() const
{
    QMutexLocker lock(&FMutex);
    return FCompleted && FSuccess ? FResult : nullptr; // a cancelled or failed task has none
}

void TApiTask::SetFetched()
{
    QMutexLocker lock(&FMutex);
    FFetched = true;
}

bool TApiTask::Fetched() const
{
    QMutexLocker lock(&FMutex);
    return FFetched;
}

bool TApiTask::RequestCancel()
{
    QMutexLocker lock(&FMutex);
    if (FCompleted)
        return false;
    FCancel = true;
    return true;
}

void TApiTask::Finish(bool success, const QString& error)
{
    QMutexLocker lock(&FMutex);
    FCompleted = true;
    FSuccess = success;
    if (!error.isEmpty())
        FError = error;
    FFinishedAt = QDateTime::currentDateTimeUtc();
}

TApiTaskRegistry::TApiTaskRegistry(int threads)
{
    FPool.setMaxThreadCount(std::max(1, threads));
    FPool.setExpiryTimeout(-1); // threads keep their database connections
}

TApiTaskRegistry::~TApiTaskRegistry()
{
    {
        QMutexLocker lock(&FMutex);
        for (const auto& task : std::as_const(FTasks))
            task->RequestCancel();
    }
    FPool.waitForDone();
}

QString TApiTaskRegistry::Start(const QString& user, const QString& kind, Work work)
{
    PurgeOld();
    if (Count() >= kMaxTasks) {
        // Fetched results give way first.
        QMutexLocker lock(&FMutex);
        FTasks.removeIf([](const auto& entry) { return entry.value()->Fetched(); });
    }
    if (Count() >= kMaxTasks)
        throw EApiHttpError(503, QStringLiteral("Ostrel.Api har for mange oppgaver, prøv igjen senere"));
    {
        QMutexLocker lock(&FMutex);
        const auto mine = std::count_if(FTasks.cbegin(), FTasks.cend(), [&user](const std::shared_ptr<TApiTask>& t) {
            return t->User() == user && !t->Fetched();
        });
        if (mine >= kMaxTasksPerUser)
            throw EApiHttpError(503, QStringLiteral("Du har for mange oppgaver hos Ostrel.Api, prøv igjen senere"));
    }
    // 128 random bits: an id cannot be guessed.
    quint64 bits[2];
    QRandomGenerator::system()->fillRange(bits);
    const QString id = QStringLiteral("%1%2").arg(bits[0], 16, 16, QLatin1Char('0')).arg(bits[1], 16, 16, QLatin1Char('0'));
    auto task = std::make_shared<TApiTask>(id, user, kind);
    {
        QMutexLocker lock(&FMutex);
        FTasks.insert(id, task);
    }
    FPool.start([task, work = std::move(work)] {
        try {
            work(*task);
            if (task->Cancelled())
                task->Finish(false, QStringLiteral("Oppgaven ble avbrutt"));
            else
                task->Finish(true, QString());
        } catch (const std::exception& e) {
            Logger().LogError(e, QStringLiteral("Oppgave {TaskKind} {TaskId} feilet"), {task->Kind(), task->Id()});
            task->Finish(false, ExceptionMessage(e));
        }
    });
    return id;
}

std::shared_ptr<TApiTask> TApiTaskRegistry::Find(const QString& id, const QString& user, const QString& kind) const
{
    QMutexLocker lock(&FMutex);
    const auto task = FTasks.value(id);
    if (!task || task->User() != user || task->Kind() != kind)
        throw EApiHttpError(404, QStringLiteral("Finner ikke oppgaven %1").arg(id.left(64)));
    return task;
}

void TApiTaskRegistry::Remove(const QString& id)
{
    QMutexLocker lock(&FMutex);
    FTasks.remove(id);
}

int TApiTaskRegistry::Count() const
{
    QMutexLocker lock(&FMutex);
    return int(FTasks.size());
}

void TApiTaskRegistry::PurgeOld()
{
    const QDateTime limit = QDateTime::currentDateTimeUtc().addDays(-1);
    QMutexLocker lock(&FMutex);
    for (auto it = FTasks.begin(); it != FTasks.end();) {
        QMutexLocker taskLock(&it.value()->FMutex);
        const bool old = it.value()->FCompleted && it.value()->FFinishedAt < limit;
        taskLock.unlock();
        it = old ? FTasks.erase(it) : std::next(it);
    }
}
