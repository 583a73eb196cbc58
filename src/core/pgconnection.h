// A libpq connection of its own, for work that Qt's driver cannot do: bulk rows with COPY,
// and connections to other databases than the ERP's (the tills' databases). It belongs to the
// thread that opened it, like a Qt connection.
//
// The login is passed to libpq as separate keywords (never as one connection string, so no
// value can add a keyword of its own); the password is one of them and is never logged.
// Errors are EDatabaseError with a Norwegian sentence; the server's text goes to the log and
// the exception's detail, never to the message.
#pragma once

#include "core/dbconnection.h"
#include "core/pgquery.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

struct pg_conn;
typedef struct pg_conn PGconn;

namespace ostrel::db {

struct TPgLogin {
    QString Host;     // name, address or socket folder; empty: libpq's default (PGHOST, the socket)
    int Port = 0;     // 0: libpq's default (PGPORT, 5432)
    QString Database;
    QString User;     // empty: libpq's default (PGUSER, the operating-system account)
    QString Password; // empty: none is sent (peer, GSSAPI or the password file decide)
    // The server has a certificate: the connection is encrypted and the certificate checked
    // against the trusted roots (sslmode verify-full; the roots are libpq's, ~/.postgresql/root.crt
    // or PGSSLROOTCERT, unless RootCertificate names a file).
    bool VerifyServer = false;
    QString RootCertificate;
    QString ApplicationName;
    int ConnectTimeout = 10; // seconds; 0: wait as long as the network does
};

// The login of a Qt connection's parameters (dbconnection.h).
TPgLogin LoginOf(const ConnectionParams& params);

// One row read back by COPY TO STDOUT: each value as text, or a null QVariant for NULL.
using TCopyRow = QVariantList;

class TPgConnection {
public:
    TPgConnection() = default;
    ~TPgConnection();
    TPgConnection(const TPgConnection&) = delete;
    TPgConnection& operator=(const TPgConnection&) = delete;

    // Opens the connection (closing an open one first). Schema dbo comes first on the search
    // path and the client encoding is UTF-8; the password is not kept (Login() has none). Throws
    // EDatabaseError("Klarte ikke å koble til databasen ...") when it cannot be opened.
    void Open(const TPgLogin& login);
    // Opens a connection with the same login as the data module's main connection (and acting
    // as the same role when it runs as another user).
    void OpenAsMainConnection(const QString& applicationName);
    void Close();
    bool IsOpen() const;
    // The server answers a trivial statement; false (without throwing) when it does not.
    bool IsAlive();
    const TPgLogin& Login() const { return FLogin; }
    PGconn* Handle() const { return FConn; }

    // Runs one statement with its values bound to $1, $2, ... (a text without values may be
    // a script of several statements). Throws EDatabaseError.
    TPgResult Exec(const QString& sql, const QVariantList& values = {});
    // The rows of a query, each value as TPgResult::Value gives it.
    QList<QVariantList> Rows(const QString& sql, const QVariantList& values = {});
    // The first value of the first row; an invalid QVariant when there is no row.
    QVariant Value(const QString& sql, const QVariantList& values = {});
    // Rows affected by a statement.
    int Affected(const QString& sql, const QVariantList& values = {});

    // A transaction: Begin, then Commit or Rollback. Rollback never throws and does nothing
    // when no transaction is open (or the connection is gone).
    void Begin();
    void Commit();
    void Rollback() noexcept;
    bool InTransaction() const;

    // Time a statement may run before the server cancels it (milliseconds; 0: no limit).
    // Inside a transaction it holds until the transaction ends.
    void SetStatementTimeout(int milliseconds);

    // COPY table (columns) FROM STDIN in text format: each row's values in column order, each
    // bound as a parameter would be (ParameterText), with backslash, tab, newline and carriage
    // return escaped and null values as \N. Returns the number of rows copied. The table and
    // column names are quoted as identifiers; a table may be given as schema.table.
    qint64 CopyIn(const QString& table, const QStringList& columns, const QList<QVariantList>& rows);
    // The same with rows already in COPY's text format (one line each, ending in a newline),
    // handed over by next until it gives an empty array.
    qint64 CopyInLines(const QString& table, const QStringList& columns, const std::function<QByteArray()>& next);
    // COPY (query) TO STDOUT in text format: every row to each (a line with its newline).
    // The query's $n values are not available to COPY: it takes no values.
    qint64 CopyOutLines(const QString& query, const std::function<void(const QByteArray& line)>& each);
    // The same, read back as rows of text values (null for NULL).
    QList<TCopyRow> CopyOut(const QString& query);

    // A row of values in COPY's text format, and a line of it read back.
    static QByteArray CopyLine(const QVariantList& values);
    // Appends length bytes of value to line escaped for COPY's text format (backslash, tab,
    // newline, carriage return); no null marker.
    static void AppendCopyText(QByteArray& line, const char* value, qsizetype length);
    static TCopyRow ParseCopyLine(const QByteArray& line);

private:
    [[noreturn]] void Raise(const struct pg_result* result) const;
    void RequireOpen() const;

    PGconn* FConn = nullptr;
    TPgLogin FLogin;
};

// A table name quoted for SQL text: each part of schema.table as an identifier.
QString QuoteTableName(const QString& table);

} // namespace ostrel::db
