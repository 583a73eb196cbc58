// Database errors as the user reads them: one Norwegian sentence per kind of failure, chosen by
// the server's SQLSTATE code, with the server's own text kept as the detail. Messages of our
// own functions (RAISE EXCEPTION, SQLSTATE P0001) are Norwegian already and pass as they are.
#pragma once

#include "core/exception.h"

#include <QString>

class QSqlError;
struct pg_conn;
struct pg_result;

namespace ostrel::db {

// What the server said about one failure.
struct TServerError {
    QString SqlState;   // "42501"; empty when the connection itself failed
    QString Primary;    // the primary message, without severity
    QString Column;     // the column a constraint is about, when the server names it
    QString ServerText; // the whole text as the server sent it (severity, detail, context)
    bool Raised = false; // raised by a RAISE of one of our own functions, not by the server itself
};

// What a failed result says; without a result, what the connection says (a lost connection).
TServerError ServerErrorOf(pg_conn* conn, const pg_result* result);

// The Norwegian sentence for a failure.
QString DatabaseErrorSentence(const TServerError& error);

// The exception for a failure: the sentence as its message, the server's text as detail.
EDatabaseError DatabaseError(const TServerError& error);

// The same for an error Qt's driver reports (its native code is the SQLSTATE).
EDatabaseError DatabaseError(const QSqlError& error);

} // namespace ostrel::db
