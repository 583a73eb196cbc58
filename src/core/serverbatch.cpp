/*
 * Start hands the statements to a fresh thread, where Run opens a connection, sends them one at a
 * time between BEGIN and COMMIT, and collects the server's notices as they come in. Cancel reaches
 * into a run through the shared state: a flag that Run looks at between statements, and a libpq
 * handle that interrupts the one being executed. Results travel back as queued calls, so a batch
 * counts as running until its outcome is delivered on the owner's thread, which needs an event
 * loop for it.
 */
#include "core/serverbatch.h"

#include "core/dberror.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/pgnative.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>
#include <libpq-fe.h>
#include <poll.h>

namespace ostrel::db {

// Shared by Cancel and the thread of Run. The handle is set only while Run has a connection, and
// the lock keeps it from being freed during a PQcancel.
struct TServerBatch::TState {
    QMutex Lock;
    PGcancel* CancelHandle = nullptr; // under Lock
    std::atomic<bool> CancelRequested{false};
};

namespace {

struct TResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using TResultPtr = std::unique_ptr<PGresult, TResultDeleter>;

struct TNoticeContext {
    TServerBatch* Batch;
    QStringList* Notices;
    int Step = 0;
    int Steps = 1;
    int LastPercent = -1;
};

// libpq calls this on the batch's thread while Run reads input, hence the queued call for
// Progress. Ordinary notices are kept for Finished.
void NoticeReceiver(void* arg, const PGresult* r)
{
    auto* ctx = static_cast<TNoticeContext*>(arg);
    const QString text = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)).trimmed();
    const double percent = TServerBatch::ProgressOf(text, ctx->Step, ctx->Steps);
    if (percent < 0) {
        *ctx->Notices << text;
        return;
    }
    // One signal per whole percent: 41.2 followed by 41.9 is reported once.
    if (int(percent) == ctx->LastPercent)
        return;
    ctx->LastPercent = int(percent);
    TServerBatch* batch = ctx->Batch;
    QMetaObject::invokeMethod(batch, [batch, percent] { Q_EMIT batch->Progress(percent); }, Qt::QueuedConnection);
}

// The Norwegian sentence for the user; the server's own text goes to the log.
QString ServerError(const PGresult* r, PGconn* conn)
{
    const EDatabaseError e = DatabaseError(ServerErrorOf(conn, r));
    Logger().LogWarning(e, QStringLiteral("Jobben på serveren feilet"));
    return e.Message();
}

} // namespace

TServerBatch::TServerBatch(QString sourceConnection, QObject* parent)
    : QObject(parent), FSource(std::move(sourceConnection)), FState(std::make_shared<TState>())
{
    qRegisterMetaType<TBatchOutcome>();
}

TServerBatch::~TServerBatch()
{
    // Run uses this object's members, so the thread must end before they go.
    if (FThread) {
        Cancel();
        FThread->wait();
        delete FThread;
    }
}

// Each statement gets an equal share: "Fremdrift: 3/4" in step 1 of 2 gives (1 + 0.75) * 100 / 2 =
// 87.5. A count past its total is held at the full share, and a total of 0 counts as done.
double TServerBatch::ProgressOf(const QString& notice, int step, int steps)
{
    static const QRegularExpression pattern(QStringLiteral("^Fremdrift: (\\d+)/(\\d+)$"));
    const QRegularExpressionMatch m = pattern.match(notice);
    if (!m.hasMatch() || steps <= 0)
        return -1;
    const double done = m.captured(1).toDouble();
    const double total = m.captured(2).toDouble();
    const double part = total > 0 ? std::min(done / total, 1.0) : 1.0;
    return (step + part) * 100.0 / steps;
}

void TServerBatch::Start(const QStringList& statements, int timeoutSeconds)
{
    if (FRunning.load())
        throw Exception(QStringLiteral("Jobben kjører allerede."));
    // The last run has reported, but its thread may still be winding down.
    if (FThread) {
        FThread->wait();
        delete FThread;
    }
    FState->CancelRequested = false;
    FRunning = true;
    FThread = QThread::create([this, statements, timeoutSeconds] { Run(statements, timeoutSeconds); });
    FThread->start();
}

void TServerBatch::Cancel()
{
    // Set before the server is asked, so Run knows the resulting error for a cancel; with no
    // handle yet, the flag alone stops it before its first statement.
    FState->CancelRequested = true;
    QMutexLocker lock(&FState->Lock);
    if (FState->CancelHandle) {
        char err[256];
        PQcancel(FState->CancelHandle, err, sizeof err);
    }
}

void TServerBatch::Run(const QStringList& statements, int timeoutSeconds)
{
    // Qt finds connections by name, so each run needs a name of its own.
    static std::atomic<int> counter{0};
    const QString own = QStringLiteral("ServerBatch%1").arg(++counter);
    TBatchOutcome outcome = TBatchOutcome::Done;
    QString error;
    QStringList notices;
    TState& state = *FState;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(FSource, own);
        PGconn* conn = nullptr;
        if (db.open()) {
            try {
                conn = NativeHandle(db);
            } catch (const std::exception&) {
                db.close();
            }
        }
        if (!conn) {
            outcome = TBatchOutcome::Failed;
            error = QStringLiteral("Klarte ikke å koble til databasen: %1").arg(db.lastError().text());
        } else {
            {
                QMutexLocker lock(&state.Lock);
                state.CancelHandle = PQgetCancel(conn);
            }
            TNoticeContext ctx{this, &notices, 0, int(statements.size())};
            const PQnoticeReceiver previous = PQsetNoticeReceiver(conn, &NoticeReceiver, &ctx);
            const auto control = [conn](const QByteArray& sql) {
                TResultPtr r(PQexec(conn, sql.constData()));
                if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
                    return ServerError(r.get(), conn);
                return QString();
            };
            error = control("BEGIN");
            // The limit holds for each statement, not the whole batch, and ends with the
            // transaction. It is at least one second, since 0 would switch it off.
            if (error.isEmpty())
                error = control("SET LOCAL statement_timeout = " + QByteArray::number(std::max(1, timeoutSeconds) * 1000));
            for (int i = 0; i < statements.size() && error.isEmpty(); ++i) {
                if (state.CancelRequested)
                    break;
                ctx.Step = i;
                if (!PQsendQuery(conn, statements[i].toUtf8().constData())) {
                    error = ServerError(nullptr, conn);
                    break;
                }
                // Reads until PQgetResult returns null, which libpq requires before the next send;
                // one text may hold several commands, and the first error is kept.
                for (;;) {
                    while (PQisBusy(conn)) {
                        pollfd fd{PQsocket(conn), POLLIN, 0};
                        poll(&fd, 1, 100);
                        if (!PQconsumeInput(conn)) {
                            error = ServerError(nullptr, conn);
                            break;
                        }
                    }
                    TResultPtr r(PQgetResult(conn));
                    if (!r)
                        break;
                    const ExecStatusType status = PQresultStatus(r.get());
                    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY
                        && error.isEmpty()) {
                        // 57014 is the server's code for both a time-out and a cancel; the flag
                        // tells them apart.
                        const QString sqlState = QString::fromLatin1(PQresultErrorField(r.get(), PG_DIAG_SQLSTATE));
                        error = sqlState == QLatin1String("57014") && !state.CancelRequested
                                    ? QStringLiteral("Jobben brukte mer enn %1 sekunder og ble stoppet.").arg(timeoutSeconds)
                                    : ServerError(r.get(), conn);
                    }
                    if (PQstatus(conn) == CONNECTION_BAD)
                        break;
                }
            }
            // A cancel that comes before the commit undoes everything, whatever got done.
            if (state.CancelRequested)
                outcome = TBatchOutcome::Cancelled;
            else if (!error.isEmpty())
                outcome = TBatchOutcome::Failed;
            // COMMIT can itself fail, for instance on a deferred constraint.
            if (outcome == TBatchOutcome::Done) {
                error = control("COMMIT");
                if (!error.isEmpty())
                    outcome = TBatchOutcome::Failed;
            } else if (PQstatus(conn) == CONNECTION_OK && PQtransactionStatus(conn) != PQTRANS_IDLE) {
                PQclear(PQexec(conn, "ROLLBACK"));
            }
            if (outcome == TBatchOutcome::Cancelled)
                error.clear();
            // ctx is about to go out of scope, so the connection must let go of it.
            PQsetNoticeReceiver(conn, previous, nullptr);
            QMutexLocker lock(&state.Lock);
            PQfreeCancel(state.CancelHandle);
            state.CancelHandle = nullptr;
        }
        db.close();
    }
    // Placed after the block because Qt wants no copy of the connection left when it is removed.
    QSqlDatabase::removeDatabase(own);
    // Posted after the Progress calls, so it arrives last; FRunning falls first, which lets a slot
    // of Finished call Start.
    QMetaObject::invokeMethod(
        this,
        [this, outcome, error, notices] {
            FRunning = false;
            Q_EMIT Finished(outcome, error, notices);
        },
        Qt::QueuedConnection);
}

} // namespace ostrel::db
