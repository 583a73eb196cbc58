// The synchronisation engine: keeps the ERP database (the target) and the tills' databases
// (the sources, one per till) in step. It owns the till list, one connection to the ERP
// database and one that is pointed at one till at a time, and drives the runs: the fetch run
// ExecuteOppgjor (the fetch of each till is the ITillFetchStep it is given), the send run
// ExecuteDTSToPos (the send run of sendrun.h over its till list), the stock-count fetch
// ExecuteVaretelling (stockcount.h), the health check and the nightly schedule of its timer.
//
// It works on the thread it lives on (a worker thread of its own: moveToThread, then start
// the runs with queued calls) and opens its connections there. Its log and progress reach
// windows through its signals, which a window connects queued. CancelRequest may be set from
// any thread; the run stops at its next check with the silent abort.
#pragma once

#include "avdeling.h"
#include "tillfetchstep.h"

#include "core/exception.h"
#include "core/pgconnection.h"

#include <QDateTime>
#include <QHash>
#include <QRecursiveMutex>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTime>
#include <atomic>
#include <functional>
#include <memory>

class QTimer;

namespace ostrel::possync {
class ISettlementPosting;
class TThreadList;
class TVareoppdatering;
struct TSendRunOptions;
struct TSendTill;
}

namespace ostrel::possync {

enum class TAuthMethod { amTrusted, amSQL };
enum class TTask { taHent, taSend };
enum class TVareOppdateringUtvalg { vopIngen, vopEndrede, vopAlle };

// A cancelled transfer: the silent abort.
class TCancelException : public EAbort {
public:
    TCancelException() : EAbort(QStringLiteral("Avbrutt av bruker")) {}
};

// The health of the tills' databases (CheckPosHealthStatus).
struct THealthStatusItem {
    int Ik_Ku_ID = 0;
    QString Kassenr;
    QString AvdNr;
    QString AvdNavn;
};
struct TFailedJob : THealthStatusItem {
    QString JobName;
};
struct TLastBackupDate : THealthStatusItem {
    QString DatabaseName;
    int DaysSinceLastBackup = -1; // -1: the database has no archived backup to tell
    QDateTime LastBackupDate;
};
struct THealthSummary {
    // A PostgreSQL till has no job agent: failed jobs are not available ("ikke tilgjengelig").
    QList<TFailedJob> FailedJobs;
    QList<TLastBackupDate> LastBackupDates;
};

// What the status frame is told of a till (TfraOppgjorStatus::SetStatus).
struct TTillStatus {
    int IkKuId = 0;
    QString AvdNr;
    QString AvdNavn;
    QString KasseNr;
    int DaysSinceBackup = -1;
    QTime TidBrukt;
    QString AppendMsg;
    TOKStatus Ok = TOKStatus::oksNull;
    TOppgjorStatusType Type = TOppgjorStatusType::ostDoNotSet;
};

// One log row for the status frame (a till's log item copied once).
struct TTillLogRow {
    int IkKuId = 0;
    QString KasseNr;
    int Severity = 0;
    int MsgNo = 0;
    QDateTime DateAndTime;
    QString Msg;
};

class TOstrelPos : public QObject {
    Q_OBJECT
public:
    explicit TOstrelPos(QObject* parent = nullptr);
    ~TOstrelPos() override;

    // Options (the defaults as after creation).
    bool IncludeVaretellingOnOppgjor = false;
    bool IncludeGiftVoucherOnOppgjor = false;
    bool IncludeCreditCouponOnOppgjor = false;
    bool IncludeDTS_OstrelPOS = false;
    QString VaretellingPeriode;
    int RetryCount = 2;
    int RetryWaitTime = 20; // seconds
    TVareOppdateringUtvalg VareOppdateringUtvalg = TVareOppdateringUtvalg::vopIngen;
    bool IncludeNummertype = false;
    bool FlagAsSentAfterUpdate = false;
    QString ReplacementVa_Id;
    bool AllowMultiThreading = false;
    bool IncludeExtraSaleProducts = true;
    bool ReverseProcessingOrder = false;
    bool UsePlukkPrioritet = false;
    bool ReceiveDataOnly = false;
    // What the current run does (Tasks: taHent, taSend); drives the status icons.
    struct TTasks {
        bool Hent = false;
        bool Send = false;
    } Tasks;
    bool DeleteItemsOnSendOption = false;
    QStringList DeleteItemsWeekDays; // weekday numbers as text, Monday = 1 .. Sunday = 7
    bool SendCustomerAndPrice = false;
    bool SynchonizedRun = false;
    QTime StartSendingTime;
    int DagerSidenEndring = 0;
    bool RunAsService = false;
    QString ReplacementForNonExistingItemNumber;
    QTime StartTime; // of the schedule; only hour and minute count
    // Where the engine's own fetch leaves its diagnosis files (the transfer log
    // "PosToOstrelLog.txt", "Oppgjor.<n>.txt" of each stamp, "Pluliste.<n>.txt" of each
    // posting); empty: the temporary folder. The files' names are the program's own.
    QString TraceFolder;
    // With AllowMultiThreading the log lines are collected here (under LogLock) instead of
    // LogLines/ErrorLines; the workers of the threaded send write it too.
    QStringList Logbuffer;
    // The workers of the threaded send (given by the window; the engine's own when none is).
    // The list, the engine and its connections outlive every worker.
    TThreadList* ThreadList = nullptr;
    // Guards the log (Logbuffer, the tills' log items) against the send's workers.
    QRecursiveMutex& LogLock() { return FLogLock; }

    // The scheduling timer (30 s) runs while AutoCommunicate is set.
    bool AutoCommunicate() const { return FAutoCommunicate; }
    void SetAutoCommunicate(bool value);
    bool DeleteItemsThisDay() const;
    bool DeleteItemsOnSend() const { return DeleteItemsOnSendOption && DeleteItemsThisDay(); }

    std::atomic<bool> CancelRequest{false};
    bool Cancelled() const { return FCancelled; }
    // Closes the connection when it is open (a connection attempt given up).
    static void CancelConnectAttempt(ostrel::db::TPgConnection& connection);

    // The ERP database's login: by default the program's main connection's (with its role).
    void SetTargetLogin(const ostrel::db::TPgLogin& login, const QString& role = QString());
    ostrel::db::TPgConnection& TargetConnection() { return FTarget; }
    // Opens the connection to the ERP database when it is closed (with the engine's login).
    void EnsureTargetOpen()
    {
        if (!FTarget.IsOpen())
            OpenTarget();
    }
    ostrel::db::TPgConnection& SourceConnection() { return FSource; }
    TAvdeling& Avdeling() { return FAvdeling; }
    QString DbVersion() const { return FDbVersion; }
    // in_dbversjon of the ERP settings row, read on first use and kept; -1 until then.
    double TargetDBVersion();
    TAuthMethod SourceAuthMethod() const { return FSourceAuthMethod; }

    // A till login given instead of each till's own (the administration operations' login,
    // user and password kept in memory only): the till's stored password is then not handed out.
    bool OverrideSourceUserNameAndPassword = false;
    QString OverrideSourceUserName;
    QString OverrideSourcePassword;
    // The ERP login as fragments of a libpq connection string for programs started on it:
    // "host=<server> port=<port>", "user=<user>", "dbname=<database>" (values quoted as libpq
    // reads them; empty when the login leaves it to libpq's defaults). A password is never
    // written into a connection string: TargetPassword is always empty.
    QString TargetServerName() const;
    QString TargetUserName() const;
    QString TargetCatalog() const;
    QString TargetPassword() const { return QString(); }
    // Opens the till connection when it is closed. A PostgreSQL server always reports the
    // rows a statement touched, so there is no row-count switch to set.
    void SetNoCount(bool on);

    // The fetch of one till (not owned).
    void SetFetchStep(ITillFetchStep* step) { FFetchStep = step; }

    // What the engine waits and reads the time with; tests give their own (they never sleep).
    void SetSleep(std::function<void(int milliseconds)> sleep) { FSleep = std::move(sleep); }
    void SetClock(std::function<QDateTime()> now) { FNow = std::move(now); }

    // The one log routine; never throws.
    void AddLog(const QString& msg, bool isError = false, TKasseLogSeverity severity = TKasseLogSeverity::klsNone);
    const QStringList& LogLines() const { return FLogLines; }
    const QStringList& ErrorLines() const { return FErrorLines; }

    void Cancel();
    void CheckCancel();
    bool ConnectToTill();
    // Connects till to the till the till list stands on, with the retries; the password is
    // handed out on erp. Reads the till's database version.
    bool ConnectToTill(ostrel::db::TPgConnection& erp, ostrel::db::TPgConnection& till);
    void WaitForRetry();
    void WaitSeconds(int seconds);
    bool HasOpenTransactions();
    bool HasTemporarySettlements();
    void ReadTillDbVersion();
    void LoadVare();
    void LoadVareAlias();
    bool IsDailyJobDone();
    void SetDailyJobStep(int value);
    void EnsureTargetConnection(int ikKuId, const QString& kassenr);
    void SaveLogFiles();
    // The ERP article number for a till's article number (article-number replacement).
    void ResolveItemNumber(const QString& vaId, QString& result);

public slots:
    void ExecuteOppgjor();
    // The send run; with AllowMultiThreading the threaded send (ExecuteVareoppdatering),
    // waiting here for its workers, whose errors are logged here afterwards.
    void ExecuteDTSToPos();
    // The threaded send over the till list: workers of half the tills each (at least one),
    // each sending to its tills on connections of its own. Returns once they are started;
    // ThreadDone follows for each in this engine's thread.
    void ExecuteVareoppdatering();
    void ExecuteVaretelling();
    void DoOnTimer();
    THealthSummary CheckPosHealthStatus();

signals:
    void LogLine(const QString& line, bool isError);
    // RunAsService: warnings and errors (status 2 warning, 1 error, 4 other).
    void AddLogEvent(const QString& text, const QDateTime& stamp, int status);
    void Progress(int percent, const QString& message);
    void StatusCleared();
    void StatusSet(const ostrel::possync::TTillStatus& status);
    void SisteOppgjorUpdated(const QString& avdNr, const QString& kasseNr, const QDateTime& newest);
    void NonReconciledSalesUpdated(const QString& avdNr, const QString& kasseNr, int count);
    // The new log items of the tills, then the tasks the icons are figured from.
    void StatusRefreshed(const QList<ostrel::possync::TTillLogRow>& rows, bool fetching, bool sending);
    // A worker of the threaded send has ended (OnThreadDone): its id, description and the
    // messages of the errors that ended its work.
    void ThreadDone(int id, const QString& description, const QStringList& errors);
    void AutoStart();
    void AutoReceiveDataDone();
    void AutoStartDone();

private:
    friend class TTillStepContext;
    friend class TEngineRunHost;
    friend class TThreadedSendHost;
    ostrel::db::TPgLogin SetupSourceConnection(ostrel::db::TPgConnection& erp, ostrel::db::TPgConnection& till);
    // The till's login (its password handed out on erp for this one connection).
    ostrel::db::TPgLogin TillLogin(const TTillRow& row, ostrel::db::TPgConnection& erp);
    // Opens till for the row with RetryCount attempts, pausing with wait between them; the
    // till's database version into version. False when every attempt failed.
    bool ConnectRow(const TTillRow& row, ostrel::db::TPgConnection& erp, ostrel::db::TPgConnection& till,
                    QString& version, const std::function<void()>& wait);
    void AddLogFor(const TTillRow* row, const QString& msg, bool isError, TKasseLogSeverity severity);
    TSendRunOptions SendOptions();
    QList<TSendTill> SendTills() const;
    QList<TVareoppdatering*> StartWorkers(const std::function<void(TVareoppdatering*)>& onDone);
    void OpenTarget();
    void ReopenTillList();
    // The start of a run: a cancel asked for before it is forgotten and the ERP database
    // open; a run that resolves the tills' article numbers loads the ERP's first.
    void StartRun(bool loadArticles);
    void RefreshStatusFrame(bool onlyNew);
    void SetStatusOfRow(const TTillRow& row, int days, const QTime& used, const QString& msg, TOKStatus ok,
                        TOppgjorStatusType type);
    void RunSchedule(const QDateTime& now);
    // Waits, checking for a cancel every tenth of a second; SleepFor only sleeps.
    void Wait(int milliseconds);
    void SleepFor(int milliseconds);
    QDateTime Now() const { return FNow ? FNow() : QDateTime::currentDateTime(); }

    ostrel::db::TPgConnection FTarget;
    ostrel::db::TPgConnection FSource;
    ostrel::db::TPgLogin FTargetLogin;
    QString FTargetRole;
    bool FHasTargetLogin = false;
    TAvdeling FAvdeling;
    ITillFetchStep* FFetchStep = nullptr;
    // The fetch a run uses unless SetFetchStep names another: the settlement fetch with the
    // store-sales posting, resolving article numbers and logging through this engine.
    std::unique_ptr<ISettlementPosting> FPosting;
    std::unique_ptr<ITillFetchStep> FOwnFetchStep;
    std::function<void(int)> FSleep;
    std::function<QDateTime()> FNow;
    QTimer* FTimer = nullptr;
    bool FAutoCommunicate = false;
    bool FBusy = false;
    std::atomic<bool> FCancelled{false};
    bool FAddToLogItems = true;
    std::atomic<bool> FProviderLogged{false};
    QRecursiveMutex FLogLock;
    std::unique_ptr<TThreadList> FOwnThreads;
    std::unique_ptr<class TThreadedSendHost> FThreadedHost;
    QString FDbVersion;
    TAuthMethod FSourceAuthMethod = TAuthMethod::amSQL;
    QSet<QString> FVare;             // article numbers, lower case
    QHash<QString, QString> FAlias;  // alias number (lower case) -> article number
    QStringList FLogLines;
    QStringList FErrorLines;
    QDateTime FLastScheduled;
    double FTargetDbVersion = -1;
};

} // namespace ostrel::possync

Q_DECLARE_METATYPE(ostrel::possync::TTillStatus)
Q_DECLARE_METATYPE(ostrel::possync::TTillLogRow)
