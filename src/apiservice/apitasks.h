// Long-running tasks of the service (forecasts, order generation, till export): started by
// one request, followed by status, cancel and result requests that carry the task id.
//
// Ids are random and made here; a task belongs to the user and the kind of task that started
// it, and any other user or kind is told it does not exist. Work runs on the registry's own
// threads so requests are never kept waiting behind it. A running task checks Cancelled()
// between its steps; what it finished before the cancel stays done. Finished tasks are kept
// until their result is fetched with RemoveTask or for a day; a task whose result has been
// fetched no longer counts against its user's limit and gives way when the registry is full.
#pragma once

#include "api/models/longrunningtaskmodels.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

class TApiTask {
public:
    TApiTask(QString id, QString user, QString kind) : FId(std::move(id)), FUser(std::move(user)), FKind(std::move(kind)) {}

    const QString& Id() const { return FId; }
    const QString& User() const { return FUser; }
    const QString& Kind() const { return FKind; }

    // Work side.
    bool Cancelled() const { return FCancel.load(); }
    void SetProgress(int percent);
    void Log(const QString& message);
    void SetResult(std::shared_ptr<IapiModel> result);

    // Request side.
    bool Completed() const;
    std::shared_ptr<IapiLongRunningTaskStatusResponse> Status() const;
    std::shared_ptr<IapiModel> Result() const; // nullptr until completed
    // Marks the result as fetched: the task no longer counts against its user's limit.
    void SetFetched();
    bool Fetched() const;
    bool RequestCancel();                      // false once completed

private:
    friend class TApiTaskRegistry;
    void Finish(bool success, const QString& error);

    const QString FId, FUser, FKind;
    std::atomic<bool> FCancel{false};
    mutable QMutex FMutex;
    int FProgress = 0;
    bool FCompleted = false;
    bool FFetched = false;
    TNullable<bool> FSuccess;
    TNullable<QString> FError;
    QList<std::shared_ptr<IapiLongRunningTaskLogEntry>> FLog;
    std::shared_ptr<IapiModel> FResult;
    QDateTime FFinishedAt;
};

class TApiTaskRegistry {
public:
    using Work = std::function<void(TApiTask& task)>;

    explicit TApiTaskRegistry(int threads = 2);
    ~TApiTaskRegistry(); // cancels running tasks and waits for them

    // Starts work as a task of user; returns its id.
    QString Start(const QString& user, const QString& kind, Work work);
    // The task, or EApiHttpError 404 when there is none of that id, user and kind.
    std::shared_ptr<TApiTask> Find(const QString& id, const QString& user, const QString& kind) const;
    void Remove(const QString& id);
    int Count() const;

private:
    void PurgeOld();

    mutable QMutex FMutex;
    QHash<QString, std::shared_ptr<TApiTask>> FTasks;
    QThreadPool FPool;
};
