#include "core/searchrunner.h"

#include "core/dataset.h"
#include "core/exception.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QWaitCondition>
#include <atomic>
#include <cerrno>
#include <libpq-fe.h>
#include <poll.h>

namespace ostrel::search {

// Held shut while a search's first rows are read: the whole statement waits behind it, so
// that the first rows do not share the server's workers and disk with it. It opens when the
// first rows are in (or failed), when the search is superseded, or after a short while at
// most, so that a slow first statement never holds the whole result back for long.
class TFirstRowsGate {
public:
    void Open()
    {
        QMutexLocker lock(&FLock);
        FOpen = true;
        FOpened.wakeAll();
    }
    void Wait(int ms)
    {
        QDeadlineTimer deadline(ms);
        QMutexLocker lock(&FLock);
        while (!FOpen && FOpened.wait(&FLock, deadline)) {
        }
    }

private:
    QMutex FLock;
    QWaitCondition FOpened;
    bool FOpen = false;
};

namespace {
// Longer than the first rows of a search take on a busy server (a few to some 30 ms).
constexpr int kWholeWaitsForFirstRowsMs = 150;

// The statements of SQL text with named parameters, with their values bound in order.
QList<db::TPgStatement> Bound(const QString& sql, const QVariantHash& values)
{
    QStringList names;
    const QList<TSqlStatement> statements = TDataSet::SqlStatements(sql, &names);
    QList<db::TPgStatement> bound;
    for (const TSqlStatement& s : statements) {
        db::TPgStatement b{s.Text, {}};
        for (int p : s.Params)
            b.Values << values.value(names.value(p));
        bound << b;
    }
    return bound;
}

} // namespace

// Lives on the runner's thread; owns the connection there.
class TSearchWorker : public QObject {
    Q_OBJECT
public:
    TSearchWorker(QString source, QString own, QString settings = {})
        : FSource(std::move(source)), FOwn(std::move(own)), FSettings(std::move(settings))
    {
    }
    ~TSearchWorker() override
    {
        QMutexLocker lock(&FCancelLock);
        if (FCancel)
            PQfreeCancel(FCancel);
    }

    std::atomic<int> Newest{0};
    QMutex Lock;
    QWaitCondition Done;
    // Set under Lock by Run for a waiting caller.
    int DoneSearch = 0;
    std::shared_ptr<db::TPgResult> DoneResult;
    QString DoneError;

    // From any thread: cancels the statement running now, if any.
    void CancelRunning()
    {
        QMutexLocker lock(&FCancelLock);
        if (FCancel && FRunning) {
            char err[256];
            PQcancel(FCancel, err, sizeof err);
        }
    }

    void Close()
    {
        {
            QMutexLocker lock(&FCancelLock);
            if (FCancel)
                PQfreeCancel(FCancel);
            FCancel = nullptr;
        }
        if (QSqlDatabase::contains(FOwn)) {
            QSqlDatabase::database(FOwn, false).close();
            QSqlDatabase::removeDatabase(FOwn);
        }
    }

    // gate: the first rows the whole statement waits for, if any.
    void Run(int search, const QString& sql, const QVariantHash& values, const std::shared_ptr<TFirstRowsGate>& gate = {})
    {
        std::shared_ptr<db::TPgResult> result;
        QString error;
        if (search == Newest.load()) {
            try {
                QSqlDatabase connection = Connection();
                if (gate)
                    gate->Wait(kWholeWaitsForFirstRowsMs);
                result = Execute(connection, search, sql, values);
                if (!result)
                    return;
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
                if (error.isEmpty())
                    error = QStringLiteral("Søket feilet");
            }
        }
        if (search != Newest.load())
            return; // superseded: nobody waits for it
        {
            QMutexLocker lock(&Lock);
            DoneSearch = search;
            DoneResult = result;
            DoneError = error;
            Done.wakeAll();
        }
        Q_EMIT Answered(search, result, error);
    }

    // Opens the connection (again, when fresh) and gives its handle, for the runner's thread
    // to use alone from then on; null when it cannot be opened.
    PGconn* Open(bool fresh)
    {
        try {
            if (fresh)
                Close();
            const QVariant v = Connection().driver()->handle();
            return *static_cast<PGconn* const*>(v.constData());
        } catch (const std::exception&) {
            return nullptr;
        }
    }

Q_SIGNALS:
    void Answered(int search, std::shared_ptr<ostrel::db::TPgResult> result, const QString& error);

private:
    // Runs one statement of the search; null when a newer search came before it was sent.
    std::shared_ptr<db::TPgResult> Execute(QSqlDatabase& connection, int search, const QString& sql, const QVariantHash& values)
    {
        const QList<db::TPgStatement> bound = Bound(sql, values);
        {
            // From here a newer search cancels this one on the server; one that came
            // while the connection opened supersedes it before it is sent.
            QMutexLocker lock(&FCancelLock);
            if (search != Newest.load())
                return nullptr;
            FRunning = true;
        }
        const auto done = qScopeGuard([this] {
            QMutexLocker lock(&FCancelLock);
            FRunning = false;
        });
        try {
            return std::make_shared<db::TPgResult>(db::Execute(connection, bound));
        } catch (const Exception& e) {
            // A cancel meant for the older search may land on this one.
            if (search != Newest.load() || !QString::fromUtf8(e.what()).contains(QStringLiteral("57014")))
                throw;
            return std::make_shared<db::TPgResult>(db::Execute(connection, bound));
        }
    }

    QSqlDatabase Connection()
    {
        if (QSqlDatabase::contains(FOwn)) {
            QSqlDatabase db = QSqlDatabase::database(FOwn, false);
            if (db.isOpen())
                return db;
        }
        QSqlDatabase db = QSqlDatabase::cloneDatabase(FSource, FOwn);
        if (!db.open())
            throw Exception(QStringLiteral("Klarte ikke å koble til databasen for søk: %1").arg(db.lastError().text()));
        const QVariant v = db.driver()->handle();
        PGconn* conn = *static_cast<PGconn* const*>(v.constData());
        db::Execute(db, QString::fromLatin1(kSearchSessionSettings));
        if (!FSettings.isEmpty())
            db::Execute(db, FSettings);
        QMutexLocker lock(&FCancelLock);
        if (FCancel)
            PQfreeCancel(FCancel);
        FCancel = PQgetCancel(conn);
        return db;
    }

    QString FSource;
    QString FOwn;
    QString FSettings; // besides the search settings
    QMutex FCancelLock;
    PGcancel* FCancel = nullptr;
    bool FRunning = false;
};

namespace {
std::atomic<int> gConnections{0};
}

TSearchRunner::TSearchRunner(const QString& sourceConnection, QObject* parent)
    : QObject(parent), FSource(sourceConnection)
{
    FWorker = new TSearchWorker(sourceConnection, QStringLiteral("search_%1").arg(++gConnections));
    FWorker->moveToThread(&FThread);
    connect(FWorker, &TSearchWorker::Answered, this,
            [this](int search, std::shared_ptr<db::TPgResult> result, const QString& error) {
                Deliver(search, std::move(result), error);
            });
    FThread.setObjectName(QStringLiteral("search"));
    FThread.start();
}

TSearchRunner::~TSearchRunner()
{
    FPending = 0; // nothing is handed to the worker from here
    OpenGate();
    CancelOwn();
    DropOwnConnection(); // the worker closes it below
    for (TSearchWorker* w : {FWorker, FOwnWorker})
        if (w) {
            w->Newest.store(-1);
            w->CancelRunning();
            QMetaObject::invokeMethod(w, [w] { w->Close(); }, Qt::BlockingQueuedConnection);
        }
    for (QThread* t : {&FThread, &FOwnThread}) {
        t->quit();
        t->wait();
    }
    delete FWorker;
    delete FOwnWorker;
}

void TSearchRunner::RunOnWorker(const std::shared_ptr<TFirstRowsGate>& gate)
{
    QMetaObject::invokeMethod(
        FWorker, [w = FWorker, search = FPending, sql = FPendingSql, values = FPendingValues, gate] { w->Run(search, sql, values, gate); },
        Qt::QueuedConnection);
}

// The runner's own connection is read on this thread, in non-blocking mode, as its socket
// has the rows: between the search sent and its rows drawn no other thread has to be woken.
// A worker thread only opens the connection (and closes it at the end), so that a slow
// server never holds this thread.
void TSearchRunner::StartOwn(TOwnStatement statement)
{
    GiveUp(FOwnNext);
    FOwnNext = std::move(statement);
    if (FOwnOnWire) {
        CancelOwnOnWire(); // this one is sent when the older one's answer is in
        return;
    }
    if (!FOwnConn) {
        OpenOwnConnection();
        return;
    }
    SendOwn();
}

void TSearchRunner::OpenOwnConnection()
{
    if (FOwnOpening)
        return;
    if (!FOwnWorker) {
        FOwnWorker = new TSearchWorker(FSource, QStringLiteral("search_%1").arg(++gConnections));
        FOwnWorker->moveToThread(&FOwnThread);
        FOwnThread.setObjectName(QStringLiteral("search connection"));
        FOwnThread.start();
    }
    FOwnOpening = true;
    const bool fresh = std::exchange(FOwnLost, false);
    QMetaObject::invokeMethod(
        FOwnWorker,
        [w = FOwnWorker, runner = this, fresh] {
            PGconn* const conn = w->Open(fresh);
            QMetaObject::invokeMethod(runner, [runner, conn] { runner->OwnConnectionOpened(conn); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void TSearchRunner::OwnConnectionOpened(PGconn* conn)
{
    FOwnOpening = false;
    if (!conn || PQsetnonblocking(conn, 1) != 0) {
        // No first rows then, and a whole result comes from the worker.
        FOwnLost = conn != nullptr;
        GiveUp(FOwnNext);
        return;
    }
    FOwnConn = conn;
    FOwnCancel = PQgetCancel(conn);
    FOwnFirstRowsSettings = false; // opened with the search settings alone
    FOwnReadable = new QSocketNotifier(PQsocket(conn), QSocketNotifier::Read, this);
    connect(FOwnReadable, &QSocketNotifier::activated, this, [this] { ReadOwn(); });
    FOwnWritable = new QSocketNotifier(PQsocket(conn), QSocketNotifier::Write, this);
    FOwnWritable->setEnabled(false);
    connect(FOwnWritable, &QSocketNotifier::activated, this, [this] { FlushOwn(); });
    SendOwn();
}

void TSearchRunner::SendOwn()
{
    if (!FOwnNext || !FOwnConn || FOwnOnWire || FOwnSetting)
        return;
    if (!Wanted(FOwnNext->Search) || FOwnNext->Statements.size() != 1) {
        GiveUp(FOwnNext);
        return;
    }
    if (FOwnNext->Whole == FOwnFirstRowsSettings) {
        // First rows and a whole result want the planner set otherwise: the settings go
        // first, in a round trip of their own, when the kind of statement changes.
        const QByteArray settings = FOwnFirstRowsSettings
                                        ? QByteArray(kFirstRowsSettingsUndone) + "; " + kSearchSessionSettings
                                        : QByteArray(kFirstRowsSessionSettings);
        if (!PQsendQuery(FOwnConn, settings.constData())) {
            DropOwnConnection();
            return;
        }
        FOwnSetting = true;
        FOwnSettingFailed = false;
        FlushOwn();
        return;
    }
    if (!db::SendStatement(FOwnConn, FOwnNext->Statements.first())) {
        GiveUp(FOwnNext);
        if (PQstatus(FOwnConn) != CONNECTION_OK)
            DropOwnConnection();
        return;
    }
    FOwnOnWire = std::exchange(FOwnNext, std::nullopt);
    FlushOwn();
}

void TSearchRunner::FlushOwn()
{
    if (!FOwnConn)
        return;
    const int flushed = PQflush(FOwnConn);
    if (flushed < 0) {
        DropOwnConnection();
        return;
    }
    FOwnWritable->setEnabled(flushed == 1); // the rest goes when the socket takes it
}

void TSearchRunner::ReadOwn()
{
    if (!FOwnConn)
        return;
    if (!PQconsumeInput(FOwnConn)) {
        DropOwnConnection();
        return;
    }
    while ((FOwnOnWire || FOwnSetting) && !PQisBusy(FOwnConn)) {
        PGresult* r = PQgetResult(FOwnConn);
        if (!r) {
            if (FOwnSetting) {
                SettingsSet();
                return;
            }
            OwnRead(); // may start a newer search: nothing of this one is used after
            return;
        }
        const ExecStatusType status = PQresultStatus(r);
        if (FOwnSetting) {
            FOwnSettingFailed = FOwnSettingFailed || status != PGRES_COMMAND_OK;
            PQclear(r);
            continue;
        }
        // Of first rows only rows count; a whole result may be a statement's answer of none.
        const bool failed = status != PGRES_TUPLES_OK && (!FOwnOnWire->Whole || status != PGRES_COMMAND_OK);
        if (!failed && !FOwnResult && !FOwnFailure) {
            FOwnResult = std::make_shared<db::TPgResult>(r);
            continue;
        }
        if (failed && !FOwnFailure)
            FOwnFailure = db::ServerErrorOf(FOwnConn, r);
        PQclear(r);
    }
}

void TSearchRunner::SettingsSet()
{
    FOwnSetting = false;
    if (FOwnSettingFailed) {
        DropOwnConnection(); // opened afresh, with the search settings, for the next search
        return;
    }
    FOwnFirstRowsSettings = !FOwnFirstRowsSettings;
    SendOwn();
}

void TSearchRunner::OwnRead()
{
    TOwnStatement done = std::move(*FOwnOnWire);
    FOwnOnWire.reset();
    std::shared_ptr<db::TPgResult> result = std::exchange(FOwnResult, nullptr);
    const std::optional<db::TServerError> failure = std::exchange(FOwnFailure, std::nullopt);
    const bool wanted = Wanted(done.Search);
    // A cancel meant for the statement before may land on this one, and a deadlock undoes a
    // statement that ran on its own: either is sent once more.
    const QString state = failure ? failure->SqlState : QString();
    if (wanted && (state == QLatin1String("57014") || state == QLatin1String("40P01")) && !done.Resent && !FOwnNext) {
        done.Resent = true;
        FOwnNext = std::move(done);
        SendOwn();
        return;
    }
    if (done.Gate)
        done.Gate->Open();
    SendOwn(); // a newer search's, held back while this one was read
    if (!wanted)
        return;
    if (done.Whole) {
        if (failure)
            Deliver(done.Search, nullptr, db::DatabaseErrorSentence(*failure));
        else if (result)
            Deliver(done.Search, std::move(result), QString());
        else
            Deliver(done.Search, nullptr, QStringLiteral("Søket feilet"));
        return;
    }
    // First rows that failed are left out (the whole result tells).
    if (!result || failure)
        return;
    FFirstRowsOf = done.Search;
    Q_EMIT FirstRows(done.Search, std::move(result));
}

void TSearchRunner::GiveUp(std::optional<TOwnStatement>& statement)
{
    if (!statement)
        return;
    TOwnStatement s = std::move(*statement);
    statement.reset();
    if (s.Gate)
        s.Gate->Open();
    if (s.Whole && s.Search == FPending)
        RunOnWorker();
}

void TSearchRunner::CancelOwnOnWire()
{
    if (FOwnOnWire && FOwnCancel) {
        char err[256];
        PQcancel(FOwnCancel, err, sizeof err);
    }
}

void TSearchRunner::DropOwnConnection()
{
    delete std::exchange(FOwnReadable, nullptr);
    delete std::exchange(FOwnWritable, nullptr);
    if (FOwnCancel)
        PQfreeCancel(std::exchange(FOwnCancel, nullptr));
    if (std::exchange(FOwnConn, nullptr))
        FOwnLost = true; // the worker opens it afresh
    FOwnSetting = false;
    FOwnResult.reset();
    FOwnFailure.reset();
    GiveUp(FOwnOnWire);
    GiveUp(FOwnNext);
}

int TSearchRunner::Start(const QString& sql, const QVariantHash& values, const QString& firstRowsSql,
                         const QVariantHash& firstRowsValues)
{
    const int search = ++FLast;
    FWorker->Newest.store(search);
    FWorker->CancelRunning();
    OpenGate(); // the older search's whole statement, if still waiting, gives way at once
    FPending = search;
    FPendingSql = sql;
    FPendingValues = values;
    if (!firstRowsSql.isEmpty()) {
        auto gate = FGate = std::make_shared<TFirstRowsGate>();
        StartOwn(TOwnStatement{search, false, Bound(firstRowsSql, firstRowsValues), gate});
        RunOnWorker(gate);
        return search;
    }
    QList<db::TPgStatement> statements = Bound(sql, values);
    if (statements.size() == 1) {
        StartOwn(TOwnStatement{search, true, std::move(statements)});
        return search;
    }
    CancelOwn();
    RunOnWorker();
    return search;
}

void TSearchRunner::OpenGate()
{
    if (FGate)
        std::exchange(FGate, nullptr)->Open();
}

void TSearchRunner::Cancel()
{
    FWorker->Newest.store(++FLast);
    FWorker->CancelRunning();
    FPending = 0;
    OpenGate();
    CancelOwn();
}

void TSearchRunner::CancelOwn()
{
    GiveUp(FOwnNext);
    CancelOwnOnWire(); // what it gave is dropped when it comes
}

void TSearchRunner::ReadOwnUntilIn(int search)
{
    while (FOwnConn && FPending == search && FOwnOnWire && FOwnOnWire->Search == search) {
        const int flushed = PQflush(FOwnConn);
        if (flushed < 0) {
            DropOwnConnection();
            return;
        }
        pollfd socket{PQsocket(FOwnConn), short(POLLIN | (flushed == 1 ? POLLOUT : 0)), 0};
        if (poll(&socket, 1, -1) < 0 && errno != EINTR) {
            DropOwnConnection();
            return;
        }
        ReadOwn();
    }
}

bool TSearchRunner::WaitForResult()
{
    if (!FPending)
        return false;
    const int search = FPending;
    if (FOwnOnWire && FOwnOnWire->Whole && FOwnOnWire->Search == search) {
        ReadOwnUntilIn(search);
        if (FPending != search)
            return true;
        // The connection failed under it: the worker runs it (given up to it on the way).
    }
    // First rows not read yet would be read by this thread only after the wait, and are of
    // no use once the whole result is taken: the whole statement goes at once. A whole
    // result not sent here yet (the connection still opens, or an older answer is awaited)
    // is given up to the worker, which this thread can wait for.
    CancelOwn();
    OpenGate();
    std::shared_ptr<db::TPgResult> result;
    QString error;
    {
        QMutexLocker lock(&FWorker->Lock);
        while (FWorker->DoneSearch < search)
            FWorker->Done.wait(&FWorker->Lock);
        if (FWorker->DoneSearch != search)
            return false;
        result = FWorker->DoneResult;
        error = FWorker->DoneError;
    }
    Deliver(search, result, error);
    return true;
}

void TSearchRunner::Deliver(int search, std::shared_ptr<db::TPgResult> result, const QString& error)
{
    // Only the newest search reports, and only once (the queued answer of a search that a
    // waiting caller took already arrives later and is dropped here).
    if (search != FPending)
        return;
    FPending = 0;
    // First rows not read yet are of no use any more; those still queued are dropped.
    CancelOwn();
    FFirstRowsOf = search;
    if (error.isEmpty())
        Q_EMIT Finished(search, std::move(result));
    else
        Q_EMIT Failed(search, error);
}

} // namespace ostrel::search

#include "searchrunner.moc"
