// The libpq connection behind a Qt connection, for what Qt Sql does not offer: password
// verifiers computed in the program, scripts run with the simple query protocol and the
// server's notices.
#pragma once

#include <QSqlDatabase>

struct pg_conn;
typedef struct pg_conn PGconn;

namespace ostrel::db {

// The open connection's libpq handle; throws Exception when the connection is not an open
// PostgreSQL connection.
PGconn* NativeHandle(const QSqlDatabase& connection);

} // namespace ostrel::db
