#include "core/searchrunner.h"

#include "core/dataset.h"
#include "core/exception.h"

#include <QCoreApplication>
#include <QMutex>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QWaitCondition>
#include <atomic>
#include <libpq-fe.h>

namespace ostrel::search {

// Lives on the runner's thread; owns the connection there.
class TSearchWorker : public QObject {
    Q_OBJECT
public:
    TSearchWorker(QString source, QString own) : FSource(std::move(source)), FOwn(std::move(own)) {}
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

    void Run(int search, const QString& sql, const QVariantHash& values, const QString& firstRowsSql,
             const QVariantHash& firstRowsValues)
    {
        std::shared_ptr<db::TPgResult> result;
        QString error;
        if (search == Newest.load()) {
            try {
                QSqlDatabase connection = Connection();
                if (!firstRowsSql.isEmpty()) {
                    // The first rows are a foretaste: the whole result stands in for them
                    // when they fail.
                    std::shared_ptr<db::TPgResult> first;
                    try {
                        first = Execute(connection, search, firstRowsSql, firstRowsValues);
                    } catch (const std::exception&) {
                    }
                    if (search != Newest.load())
                        return;
                    if (first)
                        Q_EMIT FirstRowsAnswered(search, first);
                }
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

Q_SIGNALS:
    void FirstRowsAnswered(int search, std::shared_ptr<ostrel::db::TPgResult> result);
    void Answered(int search, std::shared_ptr<ostrel::db::TPgResult> result, const QString& error);

private:
    // Runs one statement of the search; null when a newer search came before it was sent.
    std::shared_ptr<db::TPgResult> Execute(QSqlDatabase& connection, int search, const QString& sql, const QVariantHash& values)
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
        QMutexLocker lock(&FCancelLock);
        if (FCancel)
            PQfreeCancel(FCancel);
        FCancel = PQgetCancel(conn);
        return db;
    }

    QString FSource;
    QString FOwn;
    QMutex FCancelLock;
    PGcancel* FCancel = nullptr;
    bool FRunning = false;
};

TSearchRunner::TSearchRunner(const QString& sourceConnection, QObject* parent)
    : QObject(parent)
{
    static std::atomic<int> counter{0};
    FWorker = new TSearchWorker(sourceConnection, QStringLiteral("search_%1").arg(++counter));
    FWorker->moveToThread(&FThread);
    connect(FWorker, &TSearchWorker::FirstRowsAnswered, this, [this](int search, std::shared_ptr<db::TPgResult> result) {
        // Only the newest search shows its first rows, and never after its whole result.
        if (search != FPending || FFirstRowsOf == search)
            return;
        FFirstRowsOf = search;
        Q_EMIT FirstRows(search, std::move(result));
    });
    connect(FWorker, &TSearchWorker::Answered, this,
            [this](int search, std::shared_ptr<db::TPgResult> result, const QString& error) {
                Deliver(search, std::move(result), error);
            });
    FThread.setObjectName(QStringLiteral("search"));
    FThread.start();
}

TSearchRunner::~TSearchRunner()
{
    FWorker->Newest.store(-1);
    FWorker->CancelRunning();
    QMetaObject::invokeMethod(FWorker, [w = FWorker] { w->Close(); }, Qt::BlockingQueuedConnection);
    FThread.quit();
    FThread.wait();
    delete FWorker;
}

int TSearchRunner::Start(const QString& sql, const QVariantHash& values, const QString& firstRowsSql,
                         const QVariantHash& firstRowsValues)
{
    const int search = ++FLast;
    FWorker->Newest.store(search);
    FWorker->CancelRunning();
    FPending = search;
    QMetaObject::invokeMethod(
        FWorker,
        [w = FWorker, search, sql, values, firstRowsSql, firstRowsValues] {
            w->Run(search, sql, values, firstRowsSql, firstRowsValues);
        },
        Qt::QueuedConnection);
    return search;
}

void TSearchRunner::Cancel()
{
    FWorker->Newest.store(++FLast);
    FWorker->CancelRunning();
    FPending = 0;
}

bool TSearchRunner::WaitForResult()
{
    if (!FPending)
        return false;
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
    // A waiting caller took the whole result: first rows still queued for it are dropped.
    FFirstRowsOf = search;
    if (error.isEmpty())
        Q_EMIT Finished(search, std::move(result));
    else
        Q_EMIT Failed(search, error);
}

} // namespace ostrel::search

#include "searchrunner.moc"
