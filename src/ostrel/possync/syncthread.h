// Worker threads of the synchronisation. A worker registers in a thread list, which owns it;
// it works on connections of its own (never the engine's) and collects its errors, which the
// thread that started it reads after the worker's end (OnThreadDone runs in that thread).
#pragma once

#include "sendrun.h"

#include "core/pgconnection.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace ostrel::possync {

class TOstrelPosThread;

// The workers of an engine (or a window), each with its id. Removing an item waits for its
// worker and frees it.
class TThreadList {
public:
    ~TThreadList();
    int Add(TOstrelPosThread* thread);
    int Count() const;
    TOstrelPosThread* Thread(int index) const;
    void Clear();

private:
    mutable QMutex FLock;
    std::vector<std::unique_ptr<TOstrelPosThread>> FItems;
    int FNextId = 1;
};

class TOstrelPosThread : public QThread {
    Q_OBJECT
public:
    // Registers the worker in list, which owns it from now on; lower priority than normal.
    explicit TOstrelPosThread(TThreadList& list);
    ~TOstrelPosThread() override;

    QString Description;
    int ID() const { return FId; }
    // The messages of the errors that ended work of this worker; read after it finished.
    QStringList ErrorList() const;
    // Starts the worker at lower priority than normal.
    void StartWorker() { start(QThread::LowPriority); }

protected:
    // A failure of the worker: its message into the error list; a cancel adds nothing.
    virtual void HandleException(const std::exception& e);

private:
    int FId = 0;
    mutable QMutex FLock;
    QStringList FErrors;
};

enum class TSyncAction { saNone, saSendGavekortOgTilgodelapper, saHentGavekort, saHentTilgodelapp, saSendGavekort,
                         saSendTilgodelapp };

// A worker with its own connection to one till and to the ERP database. Its own work: queueing
// a gift-card or credit-note command for the till in InternkundeKasseKommando.
class TSyncThread : public TOstrelPosThread {
    Q_OBJECT
public:
    explicit TSyncThread(TThreadList& list);

    ostrel::db::TPgLogin POSLogin;
    ostrel::db::TPgLogin BackOfficeLogin;
    // The role the ERP connection works as after login (empty: the login's own).
    QString BackOfficeRole;

    // Sets the command and empties its one parameter.
    void SetSyncAction(TSyncAction action);
    TSyncAction SyncAction() const { return FAction; }
    const QString& Command() const { return FCommand; }
    const QString& ParamName() const { return FParamName; }
    // The value of the command's parameter (text, or a date-time for the HENT_ commands).
    QVariant ParamValue;

protected:
    void run() override;

private:
    TSyncAction FAction = TSyncAction::saNone;
    QString FCommand;
    QString FParamName;
};

// Opens the worker's ERP connection: its login, then its role.
void OpenBackOffice(ostrel::db::TPgConnection& erp, const ostrel::db::TPgLogin& login, const QString& role);

// The tills each worker of a threaded send takes: half of them each (at least one), in order.
QList<int> ThreadShares(int tills);

// A worker of the threaded send: the real send to each of its tills, on its own ERP connection
// (BackOfficeLogin) and a connection of its own to each till (the host connects it).
class TVareoppdatering : public TSyncThread {
    Q_OBJECT
public:
    TVareoppdatering(TThreadList& list, ISendRunHost& host, QList<TSendTill> tills, TSendRunOptions options);
    const QList<TSendTill>& Tills() const { return FTills; }

protected:
    void run() override;

private:
    ISendRunHost& FHost;
    QList<TSendTill> FTills;
    TSendRunOptions FOptions;
};

// The threaded send: workers of ThreadShares, each started at once with its share of tills in
// order. onDone runs in the calling thread when a worker has finished. Returns the workers.
QList<TVareoppdatering*> ExecuteVareoppdatering(TThreadList& list, ISendRunHost& host, const QList<TSendTill>& tills,
                                                 const TSendRunOptions& options, const ostrel::db::TPgLogin& backOffice,
                                                 QObject* context = nullptr,
                                                 const std::function<void(TVareoppdatering*)>& onDone = {},
                                                 const QString& backOfficeRole = QString());

// A host shared by several workers: each call is made under one lock, but the pause and the
// cancel check, which wait, are not.
class TSerialisedSendHost : public ISendRunHost {
public:
    explicit TSerialisedSendHost(ISendRunHost& inner) : FInner(inner) {}
    void AddLog(const QString& message, bool isError) override;
    void ConnectTill(const TSendTill& till, ostrel::db::TPgConnection& erp, ostrel::db::TPgConnection& tillDb) override;
    void CheckCancel() override { FInner.CheckCancel(); }
    void WaitForRetry() override { FInner.WaitForRetry(); }
    void SetSendStatus(const TSendTill& till, bool ok, const QString& message, qint64 milliseconds) override;
    void TillDone(const TSendTill& till) override;

private:
    ISendRunHost& FInner;
    QMutex FLock;
};

} // namespace ostrel::possync
