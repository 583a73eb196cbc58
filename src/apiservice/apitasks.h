// Long-running tasks of the service (forecasts, order generation, till export): started by
// one request, followed by status, cancel and result requests that carry the task id.
//
// The tasks are rows of the ERP database's task queue (dbo.ApiOppgave), so every instance of
// the service answers the same for them, and a restart loses none. A start request queues a
// task of its user; the queue's workers, on threads of their own, claim tasks of the kinds
// they know with a lease that a heartbeat renews while they run. A worker runs a task's work
// in one transaction acting as the task's owner, and ends the task in the same transaction,
// only while it still holds the lease: a task whose worker died is claimed by another worker
// once the lease has run out, and its work is committed once. Progress and log lines are
// written as they come, on the worker's own connection.
//
// A task belongs to the user and the kind of task that started it; any other user (but an
// administrator) or kind is told it does not exist. A running task checks Cancelled() between
// its steps; what it finished before the cancel stays done. Finished tasks are kept until
// their result is fetched with RemoveTask or for a day; a user may have 100 tasks whose result
// has not been fetched.
//
//   TApiTaskQueue queue(database, options);
//   queue.AddKind("Forecast", [](TApiTask& task, const QString& connection) { ... task.SetResult(r); });
//   queue.Start();
//   QString id = TApiTaskQueue::Enqueue(requestConnection, "Forecast", *request); // then Wake()
#pragma once

#include "api/models/longrunningtaskmodels.h"
#include "core/dbconnection.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QStringList>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

struct TApiTaskQueueOptions {
    int Threads = 2;        // tasks run at once by this instance
    int LeaseMs = 30000;    // a task whose worker has not renewed its lease for this long is claimed again
    int PollMs = 2000;      // how often an idle worker looks for tasks queued by other instances
};

class TApiTaskQueue;

class TApiTask {
public:
    const QString& Id() const { return FId; }
    const QString& User() const { return FUser; }
    const QString& Kind() const { return FKind; }
    const QByteArray& Request() const { return FRequest; } // the request model as JSON
    const QString& WorkerId() const;

    // True once the task is asked to stop: cancelled by its user, or its worker is stopping or
    // has lost its lease.
    bool Cancelled() const { return FCancel.load() || FStopping.load() || FLost.load(); }
    void SetProgress(int percent);
    // A log line: the first of a run is written at once, the next at most every 200 ms in one
    // statement with those that came between, and what is left when the task ends.
    void Log(const QString& message);
    void SetResult(std::shared_ptr<IapiModel> result);
    void SetResultJson(QByteArray json); // a result that is no model of the routes (outbound jobs)
    // A file the task hands back (a fetched file, a label); it goes with the result.
    void SetResultFile(QByteArray data, QString name, QString type);

    // The worker's own connection: autocommit, as the service role, which alone reads the
    // peers' passwords. Outbound work (outboundwork.h) records its peer's answer on it.
    const QString& ServiceConnection() const { return FControl; }
    struct File {
        QString Name;
        QByteArray Data;
    };
    QList<File> Files() const; // the files queued with the task, in order

private:
    friend class TApiTaskQueue;
    TApiTask(TApiTaskQueue& queue, QString control, QString id, QString user, QString kind, QByteArray request);
    bool Report(const QVariant& percent, const QVariant& message);
    void FlushLog();

    TApiTaskQueue& FQueue;
    const QString FControl; // the worker's own connection
    const QString FId, FUser, FKind;
    const QByteArray FRequest;
    std::atomic<bool> FCancel{false}, FStopping{false}, FLost{false};
    QStringList FPendingLog;
    QElapsedTimer FLastLog;
    std::shared_ptr<IapiModel> FResult;
    QByteArray FResultJson;
    QByteArray FFile;
    QString FFileName, FFileType;
};

class TApiTaskQueue {
public:
    // Runs in the task's transaction on connection, acting as the task's owner; raises to fail
    // the task with the exception's message.
    using Work = std::function<void(TApiTask& task, const QString& connection)>;

    TApiTaskQueue(ostrel::db::ConnectionParams database, TApiTaskQueueOptions options);
    ~TApiTaskQueue(); // stops
    TApiTaskQueue(const TApiTaskQueue&) = delete;
    TApiTaskQueue& operator=(const TApiTaskQueue&) = delete;

    void AddKind(const QString& kind, Work work); // before Start
    void Start();
    // Running tasks stop between their steps, their work is rolled back and they are given
    // back to the queue for another worker.
    void Stop();
    // Lets idle workers look for tasks at once (after a task was queued and committed).
    void Wake();
    const QString& WorkerId() const { return FWorkerId; }

    // The request side: on the request's connection, in its transaction, as its user.
    // The new task's id; EApiHttpError 503 when the user has too many tasks.
    static QString Enqueue(const QString& connection, const QString& kind, const IapiModel& request);
    // EApiHttpError 404 when there is no such task of the user.
    static std::shared_ptr<IapiLongRunningTaskStatusResponse> Status(const QString& connection, const QString& id,
                                                                     const QString& kind);
    static bool Cancel(const QString& connection, const QString& id, const QString& kind); // false once ended
    // The result as JSON (empty when the task failed or was cancelled); 404 as above, 409 while
    // the task runs. Marks the result fetched, and removes the task when asked.
    static QByteArray Result(const QString& connection, const QString& id, const QString& kind, bool remove);

private:
    friend class TApiTask;
    struct Claimed;
    void WorkLoop(int number);
    void HeartbeatLoop();
    void ListenLoop();
    bool ClaimAndRun(const QString& control);
    void Run(const QString& control, const Claimed& claimed);
    void RenewLeases(const QString& control, const QStringList& ids);
    bool Stopping() const { return FStopping.load(); }
    void IdleWait(QMutex& mutex, QWaitCondition& condition, int ms);

    const ostrel::db::ConnectionParams FDatabase;
    const TApiTaskQueueOptions FOptions;
    const QString FWorkerId;
    QHash<QString, Work> FKinds;
    std::atomic<bool> FStopping{false};
    QMutex FMutex;                   // guards FRunning and the waits
    QWaitCondition FWake, FBeat;
    quint64 FWakeCount = 0;
    QHash<QString, TApiTask*> FRunning;
    QList<QThread*> FThreads;
};
