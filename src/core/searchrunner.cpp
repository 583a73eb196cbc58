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
#include <libpq-fe.h>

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
    OpenGate();
    CancelFirstRows();
    DropFirstConnection(); // the worker closes it below
    for (TSearchWorker* w : {FWorker, FFirstWorker})
        if (w) {
            w->Newest.store(-1);
            w->CancelRunning();
            QMetaObject::invokeMethod(w, [w] { w->Close(); }, Qt::BlockingQueuedConnection);
        }
    for (QThread* t : {&FThread, &FFirstThread}) {
        t->quit();
        t->wait();
    }
    delete FWorker;
    delete FFirstWorker;
}

// The first rows are read on this thread, from a connection of its own in non-blocking mode,
// as its socket has them: between the search sent and its first rows drawn no other thread
// has to be woken. A worker thread only opens the connection (and closes it at the end), so
// that a slow server never holds this thread.
void TSearchRunner::StartFirstRows(int search, const QString& sql, const QVariantHash& values,
                                   const std::shared_ptr<TFirstRowsGate>& gate)
{
    Release(FFirstNext);
    FFirstNext = TFirstRows{search, Bound(sql, values), gate};
    if (FFirstOnWire) {
        CancelFirstOnWire(); // these are sent when the older ones' answer is in
        return;
    }
    if (!FFirstConn) {
        OpenFirstConnection();
        return;
    }
    SendFirstRows();
}

void TSearchRunner::OpenFirstConnection()
{
    if (FFirstOpening)
        return;
    if (!FFirstWorker) {
        // A connection of its own: the whole statement's connection stands ready for it
        // when the first rows are in.
        FFirstWorker = new TSearchWorker(FSource, QStringLiteral("search_%1").arg(++gConnections),
                                         QString::fromLatin1(kFirstRowsSessionSettings));
        FFirstWorker->moveToThread(&FFirstThread);
        FFirstThread.setObjectName(QStringLiteral("search first rows"));
        FFirstThread.start();
    }
    FFirstOpening = true;
    const bool fresh = std::exchange(FFirstLost, false);
    QMetaObject::invokeMethod(
        FFirstWorker,
        [w = FFirstWorker, runner = this, fresh] {
            PGconn* const conn = w->Open(fresh);
            QMetaObject::invokeMethod(runner, [runner, conn] { runner->FirstConnectionOpened(conn); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void TSearchRunner::FirstConnectionOpened(PGconn* conn)
{
    FFirstOpening = false;
    if (!conn || PQsetnonblocking(conn, 1) != 0) {
        // No first rows then: the whole result comes as it would without them.
        FFirstLost = conn != nullptr;
        Release(FFirstNext);
        return;
    }
    FFirstConn = conn;
    FFirstCancel = PQgetCancel(conn);
    FFirstReadable = new QSocketNotifier(PQsocket(conn), QSocketNotifier::Read, this);
    connect(FFirstReadable, &QSocketNotifier::activated, this, [this] { ReadFirstRows(); });
    FFirstWritable = new QSocketNotifier(PQsocket(conn), QSocketNotifier::Write, this);
    FFirstWritable->setEnabled(false);
    connect(FFirstWritable, &QSocketNotifier::activated, this, [this] { FlushFirstRows(); });
    SendFirstRows();
}

void TSearchRunner::SendFirstRows()
{
    if (!FFirstNext || !FFirstConn || FFirstOnWire)
        return;
    TFirstRows next = std::move(*FFirstNext);
    FFirstNext.reset();
    // Only the newest search reads its first rows, and only while its whole result is not in.
    const bool wanted = next.Search == FPending && FFirstRowsOf != next.Search;
    if (!wanted || next.Statements.size() != 1 || !db::SendStatement(FFirstConn, next.Statements.first())) {
        if (next.Gate)
            next.Gate->Open();
        if (wanted && PQstatus(FFirstConn) != CONNECTION_OK)
            DropFirstConnection();
        return;
    }
    FFirstOnWire = std::move(next);
    FlushFirstRows();
}

void TSearchRunner::FlushFirstRows()
{
    if (!FFirstConn)
        return;
    const int flushed = PQflush(FFirstConn);
    if (flushed < 0) {
        DropFirstConnection();
        return;
    }
    FFirstWritable->setEnabled(flushed == 1); // the rest goes when the socket takes it
}

void TSearchRunner::ReadFirstRows()
{
    if (!FFirstConn)
        return;
    if (!PQconsumeInput(FFirstConn)) {
        DropFirstConnection();
        return;
    }
    while (FFirstOnWire && !PQisBusy(FFirstConn)) {
        PGresult* r = PQgetResult(FFirstConn);
        if (!r) {
            FirstRowsRead(); // may start a newer search: nothing of this one is used after
            return;
        }
        if (PQresultStatus(r) == PGRES_TUPLES_OK && !FFirstResult && FFirstState.isEmpty()) {
            FFirstResult = std::make_shared<db::TPgResult>(r);
        } else {
            if (PQresultStatus(r) != PGRES_TUPLES_OK && FFirstState.isEmpty()) {
                const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
                FFirstState = QString::fromLatin1(state ? state : "?");
            }
            PQclear(r);
        }
    }
}

void TSearchRunner::FirstRowsRead()
{
    TFirstRows done = std::move(*FFirstOnWire);
    FFirstOnWire.reset();
    std::shared_ptr<db::TPgResult> result = std::exchange(FFirstResult, nullptr);
    const QString state = std::exchange(FFirstState, QString());
    const bool wanted = done.Search == FPending && FFirstRowsOf != done.Search;
    if (wanted && state == QLatin1String("57014") && !done.Resent && !FFirstNext) {
        // The cancel meant for the search before landed on this one: sent once more.
        done.Resent = true;
        FFirstNext = std::move(done);
        SendFirstRows();
        return;
    }
    if (done.Gate)
        done.Gate->Open();
    SendFirstRows(); // a newer search's, held back while these were read
    // First rows that failed are left out (the whole result tells).
    if (!wanted || !result || !state.isEmpty())
        return;
    FFirstRowsOf = done.Search;
    Q_EMIT FirstRows(done.Search, std::move(result));
}

void TSearchRunner::Release(std::optional<TFirstRows>& rows)
{
    if (rows && rows->Gate)
        rows->Gate->Open();
    rows.reset();
}

void TSearchRunner::CancelFirstOnWire()
{
    if (FFirstOnWire && FFirstCancel) {
        char err[256];
        PQcancel(FFirstCancel, err, sizeof err);
    }
}

void TSearchRunner::DropFirstConnection()
{
    delete std::exchange(FFirstReadable, nullptr);
    delete std::exchange(FFirstWritable, nullptr);
    if (FFirstCancel)
        PQfreeCancel(std::exchange(FFirstCancel, nullptr));
    if (std::exchange(FFirstConn, nullptr))
        FFirstLost = true; // the worker opens it afresh for the next search
    Release(FFirstOnWire);
    FFirstResult.reset();
    FFirstState.clear();
}

int TSearchRunner::Start(const QString& sql, const QVariantHash& values, const QString& firstRowsSql,
                         const QVariantHash& firstRowsValues)
{
    const int search = ++FLast;
    FWorker->Newest.store(search);
    FWorker->CancelRunning();
    OpenGate(); // the older search's whole statement, if still waiting, gives way at once
    FPending = search;
    std::shared_ptr<TFirstRowsGate> gate;
    if (!firstRowsSql.isEmpty()) {
        gate = FGate = std::make_shared<TFirstRowsGate>();
        StartFirstRows(search, firstRowsSql, firstRowsValues, gate);
    } else {
        CancelFirstRows();
    }
    QMetaObject::invokeMethod(FWorker, [w = FWorker, search, sql, values, gate] { w->Run(search, sql, values, gate); },
                              Qt::QueuedConnection);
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
    OpenGate();
    CancelFirstRows();
    FPending = 0;
}

void TSearchRunner::CancelFirstRows()
{
    Release(FFirstNext);
    CancelFirstOnWire(); // what it gave is dropped when it comes
}

bool TSearchRunner::WaitForResult()
{
    if (!FPending)
        return false;
    // First rows not read yet would be read by this thread only after the wait, and are of
    // no use once the whole result is taken: the whole statement goes at once.
    CancelFirstRows();
    OpenGate();
    const int search = FPending;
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
    CancelFirstRows();
    FFirstRowsOf = search;
    if (error.isEmpty())
        Q_EMIT Finished(search, std::move(result));
    else
        Q_EMIT Failed(search, error);
}

} // namespace ostrel::search

#include "searchrunner.moc"
