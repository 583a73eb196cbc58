/*
 * Opens named PostgreSQL connections through Qt, and reads server names and quotes identifiers for
 * code that connects or builds SQL.
 */
#include "core/dbconnection.h"
#include "core/exception.h"

#include <QProcessEnvironment>
#include <QSqlError>

namespace ostrel::db {

ConnectionParams FromEnvironment()
{
    const auto env = QProcessEnvironment::systemEnvironment();
    ConnectionParams p;
    p.host = env.value(QStringLiteral("PGHOST"));
    // A missing or non-numeric PGPORT gives 0, which Open treats as no port set.
    p.port = env.value(QStringLiteral("PGPORT")).toInt();
    p.user = env.value(QStringLiteral("PGUSER"));
    p.database = env.value(QStringLiteral("PGDATABASE"));
    return p;
}

QSqlDatabase Open(const QString& connectionName, const ConnectionParams& params)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    if (!params.host.isEmpty())
        db.setHostName(params.host);
    if (params.port > 0)
        db.setPort(params.port);
    if (!params.user.isEmpty())
        db.setUserName(params.user);
    if (!params.password.isEmpty())
        db.setPassword(params.password);
    if (!params.database.isEmpty())
        db.setDatabaseName(params.database);
    QString options = QStringLiteral("options='-c search_path=dbo,public'");
    // The name stands between single quotes in the option text, so quotes inside it are removed:
    // a'b is sent as ab.
    if (!params.applicationName.isEmpty())
        options += QStringLiteral(";application_name='%1'").arg(QString(params.applicationName).remove(QLatin1Char('\'')));
    if (params.connectTimeout > 0)
        options += QStringLiteral(";connect_timeout=%1").arg(params.connectTimeout);
    db.setConnectOptions(options);
    if (!db.open()) {
        // The error text is read before the handle is dropped, and the handle is dropped before
        // removeDatabase, since Qt warns about a connection still in use. Afterwards the name is
        // free for another attempt.
        const QString text = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw Exception(QStringLiteral("Kan ikke koble til databasen: ") + text);
    }
    return db;
}

void SplitServerText(const QString& text, QString& host, int& port)
{
    host = text.trimmed();
    qsizetype sep = host.lastIndexOf(QLatin1Char(','));
    // A lone colon or a leading bracket allows a port after ":". The bare address "::1" has two
    // colons and no bracket, so it stays whole.
    if (sep < 0 && (host.count(QLatin1Char(':')) == 1 || host.startsWith(QLatin1Char('['))))
        sep = host.lastIndexOf(QLatin1Char(':'));
    // A closing bracket after the separator means the colon belongs to the address: "[::1]" keeps
    // its last colon, while "[::1]:5433" gives port 5433. Text after the separator that is no
    // positive number leaves host and port as they were.
    if (sep > 0 && host.indexOf(QLatin1Char(']'), sep) < 0) {
        bool ok = false;
        const int number = host.mid(sep + 1).toInt(&ok);
        if (ok && number > 0) {
            port = number;
            host = host.left(sep).trimmed();
        }
    }
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    if (host == QStringLiteral(".") || host.compare(QStringLiteral("(local)"), Qt::CaseInsensitive) == 0)
        host.clear();
}

QString QuoteIdent(const QString& identifier)
{
    // Quoting makes PostgreSQL keep the case, so the identifier must be spelt exactly as stored.
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace ostrel::db
