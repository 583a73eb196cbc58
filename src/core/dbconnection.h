// Opening PostgreSQL connections. Every connection has schema dbo first on its search path.
// Empty host, port, user or database fall back to libpq's own defaults (PGHOST, PGPORT,
// PGUSER, PGDATABASE, the local socket); passwords come from the caller, PGPASSWORD or
// the password file, never from the command line of a tool.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace ostrel::db {

// Qt connection names of the data module's two connections (user-interface thread).
inline const QString kMainConnection = QStringLiteral("msConnOstrel");
inline const QString kSecondConnection = QStringLiteral("adoConnOstrel");

struct ConnectionParams {
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString database;
    QString applicationName;
    int connectTimeout = 0; // seconds to wait for the server; 0: libpq's default (no limit)
    bool operator==(const ConnectionParams&) const = default;
};

// The parameters libpq would use from the environment, for messages and for copies.
ConnectionParams FromEnvironment();

// Adds and opens a QPSQL connection under connectionName in the calling thread.
// Throws Exception with the server's text when it cannot be opened.
QSqlDatabase Open(const QString& connectionName, const ConnectionParams& params);

// A server as users write it: a name or address, maybe followed by its port after "," (the
// classic form) or ":"; an IPv6 address takes ":" only inside brackets ("[::1]:5433"). Gives
// the host without brackets and the port (left as it was when the text names none). "." and
// "(local)" are this machine's local socket: an empty host.
void SplitServerText(const QString& text, QString& host, int& port);

// Quotes an identifier for splicing into SQL text ("a""b").
QString QuoteIdent(const QString& identifier);

} // namespace ostrel::db
