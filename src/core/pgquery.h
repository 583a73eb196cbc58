// Statements on a Qt connection's own libpq handle, sent in one round trip: the extended
// protocol with the parameters as text ($1, $2, ... in the SQL), or the simple protocol
// when there are none (a script of several statements runs as it stands). A script of
// several statements with parameters goes as one pipeline, all or nothing. Qt's driver
// would send PREPARE, EXECUTE and DEALLOCATE and fetch row by row.
//
// Values read back are what Qt's PostgreSQL driver gives with high precision: numeric
// columns as exact decimal text, dates and times as QDate/QTime/QDateTime in local time,
// bytea as QByteArray, other types the server does not name here as text.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

struct pg_result;
struct pg_conn;
typedef struct pg_conn PGconn;

namespace ostrel::db {

class TPgResult {
public:
    TPgResult() = default;
    explicit TPgResult(pg_result* result);
    ~TPgResult();
    TPgResult(TPgResult&& other) noexcept;
    TPgResult& operator=(TPgResult&& other) noexcept;
    TPgResult(const TPgResult&) = delete;
    TPgResult& operator=(const TPgResult&) = delete;

    bool HasRows() const; // a result with columns (a SELECT or a RETURNING), maybe with no rows
    int RowCount() const;
    int ColumnCount() const;
    QString ColumnName(int col) const;
    unsigned ColumnType(int col) const;   // the server's type oid
    QMetaType ColumnMetaType(int col) const;
    int ColumnLength(int col) const;      // declared text width; -1 when unknown
    bool IsNull(int row, int col) const;
    QVariant Value(int row, int col) const;
    int RowsAffected() const;
    // Shows only the first rows of the result from now on (a read of one row beyond a limit
    // that tells whether there were more).
    void KeepRows(int rows);

private:
    pg_result* FResult = nullptr;
    int FKept = -1; // all
};

// Whether a parameter value is sent as null: an empty variant, or a null string, date, bytes...
bool IsNullValue(const QVariant& value);

struct TPgStatement {
    QString Sql;
    QVariantList Values; // for $1, $2, ... in order
};

// Runs the statements and returns the first one's result. Raises EDatabaseError (core/dberror.h:
// a Norwegian sentence, the server's text as detail) when any of them fails. A single statement
// outside a transaction that a deadlock undid is run once more before that.
TPgResult Execute(const QSqlDatabase& connection, const QList<TPgStatement>& statements);
inline TPgResult Execute(const QSqlDatabase& connection, const QString& sql, const QVariantList& values = {})
{
    return Execute(connection, {{sql, values}});
}
// The same on a libpq connection of the caller's own (core/pgconnection.h).
TPgResult Execute(PGconn* connection, const QList<TPgStatement>& statements);

// A value in the server's text form, as every statement binds it (amounts as exact decimal
// text, yes/no as 1/0, times as local time without zone).
QByteArray ParameterText(const QVariant& value);

// Sends one statement with its parameter values ($1, $2, ...) and returns at once, for a
// caller that reads its result itself (PQconsumeInput, PQisBusy, PQgetResult), also on a
// connection in non-blocking mode. False when it could not be sent.
bool SendStatement(PGconn* connection, const TPgStatement& statement);

struct TPgOutcome {
    TPgResult Result;
    QString Error;  // empty when the statement succeeded; else the Norwegian sentence
    QString State;  // the error's SQLSTATE
    QString Detail; // the server's text
};

// Runs statements that stand alone (each its own implicit transaction, as if sent one by
// one) in one round trip, and gives each one's result or error. A statement may not be a
// script of several. whileWaiting, if given, runs once all is sent, while the server works,
// before the results are read; it must neither use the connection nor throw.
std::vector<TPgOutcome> ExecuteEach(const QSqlDatabase& connection, const QList<TPgStatement>& statements,
                                    const std::function<void()>& whileWaiting = {});

// Statements that stand alone, sent in one round trip at once and read when their outcomes
// are first asked for: the server works on them while this thread goes on. Whatever this
// thread sends on the same connection in between (through this module, NativeHandle or a
// transaction of core/transaction.h) reads them first and keeps them, so nothing sent after
// is mixed up with them. If the sending fails, each outcome holds the error.
class TPendingEach {
public:
    TPendingEach(const QSqlDatabase& connection, const QList<TPgStatement>& statements);
    ~TPendingEach(); // reads what is still coming: the connection is left as it was
    TPendingEach(const TPendingEach&) = delete;
    TPendingEach& operator=(const TPendingEach&) = delete;

    // Each statement's result or error, in their order; waits for them when not read yet.
    std::vector<TPgOutcome>& Outcomes();

    struct TState;

private:
    std::unique_ptr<TState> FState;
};

// Reads the results of every TPendingEach of this thread still coming on the connection: for
// whoever sends on it otherwise (Qt's own driver). Nothing for a connection not of PostgreSQL.
void ReadPending(PGconn* connection);
void ReadPending(const QSqlDatabase& connection);

// How many statements this thread has sent so far, on any connection: who keeps a result read
// ahead can tell whether anything else went to the server before it is used.
quint64 StatementsSent();

} // namespace ostrel::db
