#include "core/pgnative.h"

#include "core/exception.h"
#include "core/pgquery.h"

#include <QSqlDriver>
#include <QVariant>
#include <libpq-fe.h>

namespace ostrel::db {

PGconn* NativeHandle(const QSqlDatabase& connection)
{
    if (!connection.isOpen() || !connection.driver())
        throw Exception(QStringLiteral("Databaseforbindelsen %1 er ikke åpen").arg(connection.connectionName()));
    const QVariant handle = connection.driver()->handle();
    // The driver names the type by its typedef or by the struct behind it.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        throw Exception(QStringLiteral("Databaseforbindelsen %1 er ikke en PostgreSQL-forbindelse").arg(connection.connectionName()));
    PGconn* conn = *static_cast<PGconn* const*>(handle.constData());
    if (!conn)
        throw Exception(QStringLiteral("Databaseforbindelsen %1 er ikke åpen").arg(connection.connectionName()));
    // Whoever uses the handle sends after what was sent ahead on it: those results come first.
    ReadPending(conn);
    return conn;
}

} // namespace ostrel::db
