/*
 * Sends SQL to PostgreSQL through libpq on a Qt connection's handle and turns the answers into Qt
 * values. A single statement goes out alone; several go through one pipeline, as one unit or each
 * on its own. Work may also be sent ahead and read later: its state then waits in a per-thread
 * list, and getting the handle through NativeHandle reads that list first, because a connection
 * must be drained before it can take new work. Server errors are gathered per statement as
 * outcomes; Execute throws the first one, while ExecuteEach and TPendingEach leave them for the
 * caller to inspect.
 */
#include "core/pgquery.h"
#include "core/currency.h"
#include "core/pgnative.h"
#include "core/dberror.h"
#include "core/exception.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QUuid>
#include <cmath>
#include <libpq-fe.h>
#include <algorithm>
#include <utility>
#include <vector>

namespace ostrel::db {

namespace {

// Type oids of the server's built-in types.
enum : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kRegproc = 24, kXid = 28, kCid = 29,
    kFloat4 = 700, kFloat8 = 701, kAbstime = 702, kReltime = 703, kDate = 1082, kTime = 1083,
    kTimestamp = 1114, kTimestampTz = 1184, kTimeTz = 1266, kNumeric = 1700, kBit = 1560, kVarbit = 1562,
};
// A length modifier counts this header too: varchar(20) is reported as 24, and ColumnLength gives
// 20.
constexpr int kVarHeader = 4;

// Value picks its conversion by this type as well, so a new oid here needs a matching case there.
// An unlisted oid is read as text.
QMetaType metaTypeOf(Oid type)
{
    switch (type) {
    case kBool: return QMetaType::fromType<bool>();
    case kInt8: return QMetaType::fromType<qlonglong>();
    case kInt2: case kInt4: case kRegproc: case kXid: case kCid: return QMetaType::fromType<int>();
    case kNumeric: case kFloat4: case kFloat8: return QMetaType::fromType<double>();
    case kAbstime: case kReltime: case kDate: return QMetaType::fromType<QDate>();
    case kTime: case kTimeTz: return QMetaType::fromType<QTime>();
    case kTimestamp: case kTimestampTz: return QMetaType::fromType<QDateTime>();
    case kBytea: return QMetaType::fromType<QByteArray>();
    default: return QMetaType::fromType<QString>();
    }
}

// The connection's handle, with what this thread sent on it before read (NativeHandle).
PGconn* handleOf(const QSqlDatabase& connection)
{
    return ostrel::db::NativeHandle(connection);
}

// A parameter value in the server's text form: the one binding of every statement, whichever
// layer sends it. Amounts travel as exact decimal text; yes/no as 1/0, which smallint columns
// and boolean parameters both read.
QByteArray textOf(const QVariant& v)
{
    // Tested ahead of the switch because a type registered at run time has no constant id to use
    // as a case label.
    if (v.metaType() == QMetaType::fromType<TCurrency>())
        return v.value<TCurrency>().ToPlainString().toLatin1();
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString().toUtf8();
    case QMetaType::Bool: return v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::Int: case QMetaType::Short: case QMetaType::Long: case QMetaType::LongLong:
        return QByteArray::number(v.toLongLong());
    case QMetaType::UInt: case QMetaType::UShort: case QMetaType::ULong: case QMetaType::ULongLong:
        return QByteArray::number(v.toULongLong());
    case QMetaType::Double: case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::isnan(d))
            return QByteArrayLiteral("NaN");
        if (std::isinf(d))
            return d > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
        return v.toString().toLatin1(); // shortest text that reads back the same double
    }
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1();
    case QMetaType::QDateTime: // stored as local time without zone
        return v.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    // The server's hex form for bytea: the bytes 01 and FF become \x01ff.
    case QMetaType::QByteArray: return QByteArrayLiteral("\\x") + v.toByteArray().toHex();
    case QMetaType::QUuid: return v.toUuid().toByteArray(QUuid::WithoutBraces);
    default: return v.toString().toUtf8();
    }
}

// The server's "deadlock detected": two sessions waited for each other and this one's work
// was undone.
constexpr char kDeadlock[] = "40P01";

// Pass a null result when the call failed before the server answered; the error is then built from
// the connection alone.
[[noreturn]] void raise(PGconn* conn, const PGresult* result)
{
    throw DatabaseError(ServerErrorOf(conn, result));
}

// A statement skipped in an aborted pipeline has a status of its own and is not counted here;
// readStatement handles it separately.
bool failed(const PGresult* result)
{
    const ExecStatusType s = PQresultStatus(result);
    return s == PGRES_BAD_RESPONSE || s == PGRES_NONFATAL_ERROR || s == PGRES_FATAL_ERROR;
}

} // namespace

// Makes no null check: a null string comes out as empty text. Test with IsNullValue first, as
// sendStatement does.
QByteArray ParameterText(const QVariant& value) { return textOf(value); }

// In Qt 6 a QVariant holding a null QString is not itself null, so the held value is examined too.
// QString() is thus sent as NULL, but an empty, non-null string as empty text; an invalid date or
// time is also NULL.
bool IsNullValue(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate: return !static_cast<const QDate*>(v.constData())->isValid();
    case QMetaType::QTime: return !static_cast<const QTime*>(v.constData())->isValid();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QUuid: return static_cast<const QUuid*>(v.constData())->isNull();
    default: return false;
    }
}

// Takes over the result, which may be null, and clears it in the destructor.
TPgResult::TPgResult(pg_result* result) : FResult(result) {}

TPgResult::~TPgResult()
{
    if (FResult)
        PQclear(FResult);
}

// The source is left empty and without a row limit, so the result is cleared only once.
TPgResult::TPgResult(TPgResult&& other) noexcept
    : FResult(std::exchange(other.FResult, nullptr)), FKept(std::exchange(other.FKept, -1))
{
}

TPgResult& TPgResult::operator=(TPgResult&& other) noexcept
{
    if (this != &other) {
        if (FResult)
            PQclear(FResult);
        FResult = std::exchange(other.FResult, nullptr);
        FKept = std::exchange(other.FKept, -1);
    }
    return *this;
}

// True for a query that found no rows as well; it tells a row-returning statement from a command.
bool TPgResult::HasRows() const { return FResult && PQresultStatus(FResult) == PGRES_TUPLES_OK; }
int TPgResult::RowCount() const
{
    // A negative FKept means no limit. With 3 rows fetched, KeepRows(5) still gives 3 and
    // KeepRows(2) gives 2.
    const int rows = FResult ? PQntuples(FResult) : 0;
    return FKept < 0 ? rows : std::min(rows, FKept);
}
// Only lowers what RowCount reports; no rows are freed. A negative argument becomes 0, since
// storing it would lift the limit instead.
void TPgResult::KeepRows(int rows) { FKept = std::max(rows, 0); }
int TPgResult::ColumnCount() const { return FResult ? PQnfields(FResult) : 0; }
QString TPgResult::ColumnName(int col) const { return QString::fromUtf8(PQfname(FResult, col)); }
unsigned TPgResult::ColumnType(int col) const { return PQftype(FResult, col); }
QMetaType TPgResult::ColumnMetaType(int col) const { return metaTypeOf(PQftype(FResult, col)); }

int TPgResult::ColumnLength(int col) const
{
    int length = PQfsize(FResult, col);
    const int modifier = PQfmod(FResult, col);
    switch (PQftype(FResult, col)) {
    // A numeric's modifier holds the precision in its upper 16 bits: numeric(10,2) is 655366, and
    // shifting by 16 gives 10. Without a declared precision the modifier is -1.
    case kNumeric: return modifier == -1 ? length : modifier >> 16;
    // Bit types carry their length with no header added: bit(8) has modifier 8.
    case kBit: case kVarbit: return modifier;
    case kTimestamp: case kTimestampTz: return length;
    default: return length == -1 && modifier >= kVarHeader ? modifier - kVarHeader : length;
    }
}

bool TPgResult::IsNull(int row, int col) const { return PQgetisnull(FResult, row, col); }

QVariant TPgResult::Value(int row, int col) const
{
    const Oid type = PQftype(FResult, col);
    const QMetaType meta = metaTypeOf(type);
    // The null keeps the column's type, so a caller can still tell a missing date from a missing
    // number.
    if (PQgetisnull(FResult, row, col))
        return QVariant(meta, nullptr);
    const char* val = PQgetvalue(FResult, row, col);
    const int len = PQgetlength(FResult, row, col);
    switch (meta.id()) {
    case QMetaType::Bool: return val[0] == 't';
    case QMetaType::QString: return QString::fromUtf8(val, len);
    // fromRawData wraps the result's own bytes without copying; that holds because the number is
    // parsed before the result can be cleared.
    case QMetaType::LongLong: return QByteArray::fromRawData(val, len).toLongLong();
    case QMetaType::Int: return QByteArray::fromRawData(val, len).toInt();
    case QMetaType::Double: {
        // ColumnMetaType says double for numeric, yet the value is a string: 0.10 stays "0.10" and
        // loses nothing to binary rounding. Callers must not assume the two types agree.
        if (type == kNumeric)
            return QString::fromLatin1(val, len); // exact decimal text
        bool ok = false;
        const double d = QByteArray::fromRawData(val, len).toDouble(&ok);
        if (ok)
            return d;
        if (qstricmp(val, "NaN") == 0)
            return std::nan("");
        if (qstricmp(val, "Infinity") == 0)
            return HUGE_VAL;
        if (qstricmp(val, "-Infinity") == 0)
            return -HUGE_VAL;
        // Text that is neither a number nor one of the special values gives an invalid QVariant,
        // not a typed null.
        return {};
    }
    case QMetaType::QDate: return QDate::fromString(QString::fromLatin1(val, len), Qt::ISODate);
    case QMetaType::QTime: return QTime::fromString(QString::fromLatin1(val, len), Qt::ISODate);
    case QMetaType::QDateTime: {
        // "2024-02-29 23:05:06.078" in local time, or with the session's offset ("+02").
        QString text = QString::fromLatin1(val, len);
        // Qt is given the offset with minutes: "+02" becomes "+02:00", while "+05:30" has a colon
        // in that place and is left alone. The length test keeps out a bare date such as
        // "2024-02-29", whose third character from the end is also a minus.
        if (text.size() > 10 && (text.at(text.size() - 3) == QLatin1Char('+') || text.at(text.size() - 3) == QLatin1Char('-')))
            text += QStringLiteral(":00");
        return QDateTime::fromString(text, Qt::ISODate).toLocalTime();
    }
    case QMetaType::QByteArray: {
        size_t size = 0;
        // libpq allocates this buffer, so the bytes are copied into the QByteArray before
        // PQfreemem releases it.
        unsigned char* data = PQunescapeBytea(reinterpret_cast<const unsigned char*>(val), &size);
        QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
        PQfreemem(data);
        return bytes;
    }
    default: return {};
    }
}

int TPgResult::RowsAffected() const
{
    if (!FResult)
        return 0;
    // The text is empty for commands that count no rows, such as CREATE TABLE, and then converts
    // to 0.
    const char* tuples = PQcmdTuples(FResult);
    return QByteArray::fromRawData(tuples, qstrlen(tuples)).toInt();
}

namespace {

// Counted separately in each thread, so no lock is needed. It rises before the send: a failed send
// counts, and a statement resent after a deadlock counts twice.
thread_local quint64 tStatementsSent = 0;

// The simple protocol accepts a script of several statements but no parameters, and libpq refuses
// it in pipeline mode. Otherwise the text must be a single statement. Returns 1 when libpq took
// it, 0 when not.
int sendStatement(PGconn* conn, const TPgStatement& statement, bool simple)
{
    ++tStatementsSent;
    const QByteArray text = statement.Sql.toUtf8();
    if (simple)
        return PQsendQuery(conn, text.constData());
    const auto count = size_t(statement.Values.size());
    // These own the bytes that pointers refers to and must live until PQsendQueryParams returns. A
    // pointer left null is sent as NULL; an empty value has a non-null pointer and arrives as
    // empty text.
    std::vector<QByteArray> buffers(count);
    std::vector<const char*> pointers(count, nullptr);
    for (size_t i = 0; i < count; ++i) {
        const QVariant& v = statement.Values[qsizetype(i)];
        if (IsNullValue(v))
            continue;
        buffers[i] = textOf(v);
        pointers[i] = buffers[i].constData();
    }
    // Types are left to the server, which reads them from where each $n stands.
    return PQsendQueryParams(conn, text.constData(), int(count), nullptr, pointers.data(), nullptr, nullptr, 0);
}

} // namespace

// Only sends: the caller must read the results until PQgetResult gives null before using the
// connection for anything else.
bool SendStatement(PGconn* connection, const TPgStatement& statement)
{
    return sendStatement(connection, statement, false) == 1;
}

namespace {

void setError(TPgOutcome& outcome, const EDatabaseError& e)
{
    outcome.Error = e.Message();
    outcome.State = e.SqlState();
    outcome.Detail = e.Detail();
}

// Reads one statement's results up to the empty result that ends them: the first result
// and the first error.
void readStatement(PGconn* conn, TPgOutcome& outcome)
{
    PGresult* first = nullptr;
    // Runs to the null even after an error, since results left unread would be taken for the next
    // statement's or keep the connection busy.
    while (PGresult* r = PQgetResult(conn)) {
        // The error is taken from r here, before r may be cleared below.
        if (failed(r) && outcome.Error.isEmpty())
            setError(outcome, DatabaseError(ServerErrorOf(conn, r)));
        else if (PQresultStatus(r) == PGRES_PIPELINE_ABORTED && outcome.Error.isEmpty())
            outcome.Error = QStringLiteral("Setningen ble ikke kjørt fordi en tidligere setning feilet");
        if (!first && PQresultStatus(r) != PGRES_PIPELINE_ABORTED)
            first = r;
        else
            PQclear(r);
    }
    outcome.Result = TPgResult(first);
    // No result and no error noted means the connection itself failed, so the error comes from it.
    if (!first && outcome.Error.isEmpty())
        setError(outcome, DatabaseError(ServerErrorOf(conn, nullptr)));
}

// Sends statements in one pipeline: with syncEach every statement stands alone (its own
// implicit transaction); without, the first failure ends the rest and undoes what went before.
// Whether all went out; the connection stays in pipeline mode until readPipeline.
bool sendPipeline(PGconn* conn, const QList<TPgStatement>& statements, bool syncEach)
{
    if (!PQenterPipelineMode(conn))
        raise(conn, nullptr);
    // Once one send fails, the rest are skipped and not counted.
    bool sent = true;
    for (const TPgStatement& statement : statements) {
        sent = sent && sendStatement(conn, statement, false);
        if (syncEach)
            sent = sent && PQpipelineSync(conn);
    }
    if (!syncEach)
        sent = sent && PQpipelineSync(conn); // the sync flushes all to the server
    return sent;
}

void readPipeline(PGconn* conn, std::vector<TPgOutcome>& outcomes, bool sent, bool syncEach)
{
    // A sync arrives as one result with no null after it, unlike a statement's results, so a
    // single PQgetResult takes it.
    const auto readSync = [conn] {
        PGresult* r = PQgetResult(conn);
        const bool ok = r && PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        return ok;
    };
    bool reading = sent;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        // Sending failed or a sync did not arrive: the remaining outcomes get the connection's
        // error instead of waiting for answers.
        if (!reading) {
            setError(outcomes[i], DatabaseError(ServerErrorOf(conn, nullptr)));
            continue;
        }
        readStatement(conn, outcomes[i]);
        // The reads must mirror sendPipeline: a sync after each statement, or one after the last.
        // If the second of three fails without syncEach, the third is marked as not run and the
        // final sync is still read.
        if (syncEach || i + 1 == outcomes.size())
            reading = readSync();
    }
    PQexitPipelineMode(conn);
}

// Statements sent together and their results read after: one round trip.
std::vector<TPgOutcome> runPipeline(PGconn* conn, const QList<TPgStatement>& statements, bool syncEach,
                                    const std::function<void()>& whileWaiting = {})
{
    std::vector<TPgOutcome> outcomes(size_t(statements.size()));
    const bool sent = sendPipeline(conn, statements, syncEach);
    // The callback runs while the server works. The connection is in pipeline mode with unread
    // results, so the callback must not use it.
    if (sent && whileWaiting)
        whileWaiting();
    readPipeline(conn, outcomes, sent, syncEach);
    return outcomes;
}

} // namespace

TPgResult Execute(const QSqlDatabase& connection, const QList<TPgStatement>& statements)
{
    return Execute(handleOf(connection), statements);
}

// Uses the handle as given, without reading what was sent ahead on it; the overload above does
// that through handleOf.
TPgResult Execute(PGconn* conn, const QList<TPgStatement>& statements)
{
    if (statements.isEmpty())
        return TPgResult();
    if (statements.size() == 1) {
        const TPgStatement& statement = statements.first();
        const bool simple = statement.Values.isEmpty();
        // A deadlock undoes the statement. One that ran on its own, outside a transaction,
        // is sent once more: the other session has gone on meanwhile. A text without
        // parameters may be a script that commits part way, so only a single one is.
        QString text = statement.Sql.trimmed();
        // One closing semicolon does not make a script: "delete from t;" may be resent, "a; b" may
        // not.
        if (text.endsWith(QLatin1Char(';')))
            text.chop(1);
        bool resend = !simple || !text.contains(QLatin1Char(';'));
        for (;;) {
            if (!sendStatement(conn, statement, simple))
                raise(conn, nullptr);
            // The first result is kept; of a script, a later failure still counts.
            TPgOutcome outcome;
            readStatement(conn, outcome);
            if (outcome.Error.isEmpty())
                return std::move(outcome.Result);
            // An idle transaction status shows that no surrounding transaction lost earlier work.
            // Clearing resend limits this to one retry; a second deadlock is thrown.
            if (resend && outcome.State == QLatin1String(kDeadlock) && PQtransactionStatus(conn) == PQTRANS_IDLE) {
                resend = false;
                continue;
            }
            throw EDatabaseError(outcome.Error, outcome.State, outcome.Detail);
        }
    }
    std::vector<TPgOutcome> outcomes = runPipeline(conn, statements, false);
    for (const TPgOutcome& o : outcomes)
        if (!o.Error.isEmpty())
            throw EDatabaseError(o.Error, o.State, o.Detail);
    // Only the first statement's result is handed back; the others are released with outcomes.
    return std::move(outcomes.front().Result);
}

struct TPendingEach::TState {
    PGconn* Conn = nullptr;
    bool Sent = false;
    bool Read = false;
    std::vector<TPgOutcome> Outcomes;

    void ReadNow()
    {
        if (Read)
            return;
        // Set before reading, so these results cannot be read twice.
        Read = true;
        readPipeline(Conn, Outcomes, Sent, true);
    }
};

namespace {
// What this thread has sent and not read yet, in the order sent.
thread_local std::vector<TPendingEach::TState*> tPending;
} // namespace

void ReadPending(PGconn* connection)
{
    for (TPendingEach::TState* state : tPending) // a copy is not needed: reading adds none
        if (state->Conn == connection)
            state->ReadNow();
    // Dropped once read; tPending holds plain pointers and must not keep one past its owner.
    std::erase_if(tPending, [connection](const TPendingEach::TState* s) { return s->Conn == connection; });
}

void ReadPending(const QSqlDatabase& connection)
{
    if (tPending.empty() || !connection.isOpen())
        return;
    try {
        NativeHandle(connection); // reads them
    } catch (const Exception&) {
        // not a connection of PostgreSQL: nothing was sent ahead on it
    }
}

TPendingEach::TPendingEach(const QSqlDatabase& connection, const QList<TPgStatement>& statements)
    : FState(std::make_unique<TState>())
{
    FState->Outcomes.resize(size_t(statements.size()));
    // Must come before sendPipeline: pipeline mode can only be entered when the connection has
    // nothing left to read.
    FState->Conn = handleOf(connection); // reads what came before
    if (statements.isEmpty()) {
        FState->Read = true;
        return;
    }
    FState->Sent = sendPipeline(FState->Conn, statements, true);
    // Listed even when sending failed, because reading is also what fills in the errors and leaves
    // pipeline mode.
    tPending.push_back(FState.get());
}

TPendingEach::~TPendingEach()
{
    // Reads whatever is still waiting, which frees the connection and takes the state off tPending
    // before it is destroyed. Errors not fetched by then are not reported.
    Outcomes();
}

// The first call may block while the server finishes. Failures are stored in the outcomes, not
// thrown, and the reference is valid only as long as this object.
std::vector<TPgOutcome>& TPendingEach::Outcomes()
{
    if (!FState->Read)
        ReadPending(FState->Conn); // those sent before it first
    return FState->Outcomes;
}

quint64 StatementsSent()
{
    return tStatementsSent;
}

std::vector<TPgOutcome> ExecuteEach(const QSqlDatabase& connection, const QList<TPgStatement>& statements,
                                    const std::function<void()>& whileWaiting)
{
    // Fetched before the empty check, so a closed connection throws and pending results are read
    // even with nothing to send.
    PGconn* conn = handleOf(connection);
    if (statements.isEmpty())
        return {};
    return runPipeline(conn, statements, true, whileWaiting);
}

} // namespace ostrel::db
