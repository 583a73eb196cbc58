/*
 * Sends a script over libpq on the named connection and turns the answers into typed rows, column
 * names and messages. Run checks its preconditions, sets up a guard that restores the connection
 * on every way out, opens a transaction and sends the text without blocking. It then alternates
 * between short waits, the Idle callback and reading results until libpq has none left. Events
 * handled inside Idle may set the cancel flag, which the wait loop passes on to the server.
 * Notices, command tags and the first error gather in FMessages, which is still readable after a
 * failed run.
 */
#include "queryanalyzerrules.h"

#include "core/exception.h"
#include "core/pgnative.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <libpq-fe.h>
#include <poll.h>

namespace ostrel::shell {

namespace {

// Type oids of the server's built-in types.
TQueryColumnKind KindOf(Oid type)
{
    switch (type) {
    case 20: case 21: case 23: case 26:
        return TQueryColumnKind::Integer;
    case 1700:
        return TQueryColumnKind::Decimal;
    case 700: case 701:
        return TQueryColumnKind::Float;
    case 16:
        return TQueryColumnKind::Boolean;
    case 1082: case 1114: case 1184:
        return TQueryColumnKind::DateTime;
    default:
        return TQueryColumnKind::Text;
    }
}

QVariant ValueOf(const PGresult* r, int row, int col, TQueryColumnKind kind)
{
    // PQgetvalue gives an empty string for NULL too, so NULL is told apart first and becomes an
    // invalid QVariant.
    if (PQgetisnull(r, row, col))
        return {};
    const QString text = QString::fromUtf8(PQgetvalue(r, row, col), PQgetlength(r, row, col));
    switch (kind) {
    case TQueryColumnKind::Integer:
        return text.toLongLong();
    case TQueryColumnKind::Float:
        return text.toDouble();
    case TQueryColumnKind::Boolean:
        return text == QLatin1String("t");
    default:
        return text; // decimals stay exact text
    }
}

struct TResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using TResultPtr = std::unique_ptr<PGresult, TResultDeleter>;

void NoticeReceiver(void* arg, const PGresult* r)
{
    // libpq frees r after this call, so the text is copied out here.
    auto* messages = static_cast<QStringList*>(arg);
    *messages << QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
}

// Runs a statement of the runner's own (begin, set, rollback) synchronously.
void Control(PGconn* conn, const char* sql)
{
    // When PQexec returns no result at all, PQresultStatus reports a fatal error for it, so that
    // case throws as well.
    TResultPtr r(PQexec(conn, sql));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        throw Exception(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
}

QString ErrorText(const PGresult* r, bool allowChanges, bool cancelled, int timeoutSeconds)
{
    const QString state = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
    if (!allowChanges && state == QLatin1String("25006"))
        return QStringLiteral("Du kan kun utføre spørringer som returnerer data. Sletting av data o.l. er ikke lov.");
    // 42601 stands for syntax errors in general. The wording picks out the one about several
    // statements; the rest fall through to the server's own text.
    if (!allowChanges && state == QLatin1String("42601") &&
        QString::fromUtf8(PQresultErrorMessage(r)).contains(QLatin1String("multiple commands")))
        return QStringLiteral("Et script som ikke kan endre data kan bare ha én spørring.");
    // The server reports a time-out and a cancel under the same state, so the cancelled flag
    // decides which text the user sees.
    if (state == QLatin1String("57014"))
        return cancelled ? QStringLiteral("Spørringen ble avbrutt av brukeren.")
                         : QStringLiteral("Spørringen ble avbrutt fordi den tok mer enn %1 sekunder.").arg(timeoutSeconds);
    return QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
}

} // namespace

TQueryResult TQueryRunner::Run(const QString& script, const TQueryOptions& options)
{
    if (script.trimmed().isEmpty())
        throw Exception(QStringLiteral("Du må først skrive et script"));
    // Idle handles events, so a second Run can arrive while the first one waits. It is refused
    // before FMessages is cleared, which leaves the running script's messages whole.
    if (FRunning)
        throw Exception(QStringLiteral("Et script kjører allerede."));
    PGconn* conn = ostrel::db::NativeHandle(QSqlDatabase::database(FConnection, false));
    // A transaction already open here would be drawn into this run and ended with it.
    if (PQtransactionStatus(conn) != PQTRANS_IDLE)
        throw Exception(QStringLiteral("Forbindelsen er opptatt med en annen transaksjon."));

    FMessages.clear();
    FCancelRequested = false;
    FRunning = true;
    const PQnoticeReceiver previous = PQsetNoticeReceiver(conn, &NoticeReceiver, &FMessages);
    struct Restore {
        TQueryRunner* runner;
        PGconn* conn;
        PQnoticeReceiver previous;
        ~Restore()
        {
            // Whatever happened, the connection leaves without an open transaction, and without
            // the session's advisory locks, which outlive a rollback: a script could otherwise
            // keep an order locked for as long as the window is open.
            if (PQtransactionStatus(conn) != PQTRANS_IDLE)
                PQclear(PQexec(conn, "ROLLBACK"));
            // Comes after the rollback, because a failed transaction refuses this SELECT. Control
            // cannot be used for it, as it throws on a statement that returns rows.
            if (PQstatus(conn) == CONNECTION_OK)
                PQclear(PQexec(conn, "SELECT pg_catalog.pg_advisory_unlock_all()"));
            PQsetNoticeReceiver(conn, previous, nullptr);
            runner->FRunning = false;
        }
    } restore{this, conn, previous};

    const bool changes = options.AllowChanges;
    Control(conn, changes ? "BEGIN" : "BEGIN READ ONLY");
    // The server reads the number as milliseconds: 900 becomes 900000. Zero would switch the
    // time-out off, so anything below one second counts as one. SET LOCAL lapses with the
    // transaction.
    const QByteArray timeout = QByteArrayLiteral("SET LOCAL statement_timeout = ") +
                               QByteArray::number(qMax(1, options.TimeoutSeconds) * 1000);
    Control(conn, timeout.constData());

    const QByteArray text = script.toUtf8();
    // Without changes the extended protocol takes exactly one statement, so a script cannot
    // end the read-only transaction and go on outside it.
    const int sent = changes ? PQsendQuery(conn, text.constData())
                             : PQsendQueryParams(conn, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (!sent)
        throw Exception(QString::fromUtf8(PQerrorMessage(conn)).trimmed());

    TQueryResult result;
    QString error;
    QElapsedTimer sinceCancel;
    for (;;) {
        // PQgetResult blocks while the connection is busy, which would freeze the window, so it
        // waits until PQisBusy says no.
        while (PQisBusy(conn)) {
            // A cancel that reaches the server before the statement has started is dropped
            // there: it is asked for again while the statement still runs.
            if (FCancelRequested && (!sinceCancel.isValid() || sinceCancel.hasExpired(1000))) {
                if (PGcancel* cancel = PQgetCancel(conn)) {
                    char buf[256];
                    PQcancel(cancel, buf, sizeof buf);
                    PQfreeCancel(cancel);
                }
                sinceCancel.start();
            }
            pollfd fd{PQsocket(conn), POLLIN, 0};
            // Waits at most 50 ms for data, so Idle runs and a cancel is noticed even while the
            // server is silent.
            poll(&fd, 1, 50);
            if (!PQconsumeInput(conn))
                throw Exception(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
            if (Idle)
                Idle();
        }
        TResultPtr r(PQgetResult(conn));
        if (!r)
            break;
        switch (PQresultStatus(r.get())) {
        case PGRES_TUPLES_OK: {
            // Each result set replaces the one before, so a script with several queries shows its
            // last. With UpdateOnly the rows are not copied, but the command tag is still noted.
            if (!options.UpdateOnly) {
                result = TQueryResult{};
                result.HasResultSet = true;
                for (int c = 0; c < PQnfields(r.get()); ++c) {
                    result.Columns << QString::fromUtf8(PQfname(r.get(), c));
                    result.Kinds << KindOf(PQftype(r.get(), c));
                }
                result.Columns = UniqueColumnNames(result.Columns);
                result.Rows.reserve(PQntuples(r.get()));
                for (int row = 0; row < PQntuples(r.get()); ++row) {
                    QVector<QVariant> values(result.Columns.size());
                    for (int c = 0; c < values.size(); ++c)
                        values[c] = ValueOf(r.get(), row, c, result.Kinds[c]);
                    result.Rows.push_back(std::move(values));
                }
            }
            FMessages << QString::fromUtf8(PQcmdStatus(r.get()));
            break;
        }
        case PGRES_COMMAND_OK:
            FMessages << QString::fromUtf8(PQcmdStatus(r.get()));
            break;
        case PGRES_EMPTY_QUERY:
            break;
        default:
            // The first error is kept and reading goes on, since the results must be drained
            // before the connection takes another command.
            if (error.isEmpty())
                error = ErrorText(r.get(), changes, FCancelRequested, qMax(1, options.TimeoutSeconds));
            break;
        }
    }
    if (!error.isEmpty()) {
        FMessages << error;
        throw Exception(error);
    }
    Control(conn, changes ? "COMMIT" : "ROLLBACK");
    // Taken after the transaction has ended, so notices raised by the COMMIT are included.
    result.Messages = FMessages;
    return result;
}

QStringList TQueryRunner::UniqueColumnNames(const QStringList& names)
{
    // Fields are found by name without regard to case, so "a" and "A" are one name too.
    QSet<QString> taken;
    // All names are collected first, so that a suffix cannot take the name of a later column: "a",
    // "a_1", "A" become "a", "a_1", "A_2", because "A_1" would clash.
    for (const QString& name : names)
        taken.insert(name.toLower());
    QSet<QString> used;
    QStringList unique;
    for (const QString& name : names) {
        QString candidate = name;
        for (int n = 1; used.contains(candidate.toLower()); ++n) {
            candidate = QStringLiteral("%1_%2").arg(name).arg(n);
            if (taken.contains(candidate.toLower()))
                candidate = name; // a later column has that name: try the next number
        }
        used.insert(candidate.toLower());
        unique << candidate;
    }
    return unique;
}

QString TQueryRunner::SuggestedFileName(const QString& script)
{
    const QString first = script.section(QLatin1Char('\n'), 0, 0);
    // In "-- filename=ordre.csv" the match is at 3; skipping the nine characters of the marker
    // leaves "ordre.csv".
    const int at = first.indexOf(QLatin1String("FILENAME="), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    return first.mid(at + 9).trimmed().left(512);
}

} // namespace ostrel::shell
