#include "core/pgconnection.h"
#include "core/datamodul.h"
#include "core/dberror.h"
#include "core/exception.h"
#include "core/logging.h"

#include <libpq-fe.h>
#include <vector>

namespace ostrel::db {

namespace {

// Escapes one value for COPY's text format.
void appendCopyValue(QByteArray& line, const QVariant& value)
{
    if (IsNullValue(value)) {
        line += "\\N";
        return;
    }
    const QByteArray text = ParameterText(value);
    TPgConnection::AppendCopyText(line, text.constData(), text.size());
}

QString copyTarget(const QString& table, const QStringList& columns)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << QuoteIdent(c.toLower());
    return QStringLiteral("COPY %1 (%2) FROM STDIN").arg(QuoteTableName(table), quoted.join(QLatin1Char(',')));
}

} // namespace

QString QuoteTableName(const QString& table)
{
    QStringList parts;
    for (const QString& p : table.split(QLatin1Char('.')))
        parts << QuoteIdent(p.toLower());
    return parts.join(QLatin1Char('.'));
}

TPgLogin LoginOf(const ConnectionParams& params)
{
    TPgLogin login;
    login.Host = params.host;
    login.Port = params.port;
    login.Database = params.database;
    login.User = params.user;
    login.Password = params.password;
    login.ApplicationName = params.applicationName;
    if (params.connectTimeout > 0)
        login.ConnectTimeout = params.connectTimeout;
    return login;
}

TPgConnection::~TPgConnection() { Close(); }

void TPgConnection::Open(const TPgLogin& login)
{
    Close();
    FLogin = login;
    std::vector<QByteArray> keys, values;
    const auto add = [&](const char* key, const QString& value) {
        if (value.isEmpty())
            return;
        keys.emplace_back(key);
        values.push_back(value.toUtf8());
    };
    add("host", login.Host);
    if (login.Port > 0)
        add("port", QString::number(login.Port));
    add("dbname", login.Database);
    add("user", login.User);
    add("password", login.Password);
    add("application_name", login.ApplicationName);
    if (login.ConnectTimeout > 0)
        add("connect_timeout", QString::number(login.ConnectTimeout));
    if (login.VerifyServer) {
        add("sslmode", QStringLiteral("verify-full"));
        add("sslrootcert", login.RootCertificate);
    }
    add("client_encoding", QStringLiteral("UTF8"));
    add("options", QStringLiteral("-c search_path=dbo,public"));
    std::vector<const char*> k, v;
    for (size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    // expand_dbname 0: the database name is a name, never read as connection settings.
    FConn = PQconnectdbParams(k.data(), v.data(), 0);
    // The password served its one connection: it is not kept.
    FLogin.Password.clear();
    for (QByteArray& value : values)
        value.fill('\0');
    if (PQstatus(FConn) != CONNECTION_OK) {
        const QString serverText = QString::fromUtf8(PQerrorMessage(FConn)).trimmed();
        PQfinish(FConn);
        FConn = nullptr;
        const QString where = login.Host.isEmpty() ? login.Database : login.Database + QStringLiteral(" på ") + login.Host;
        Logger().LogWarning(QStringLiteral("Tilkobling til {Database} feilet: {Feilmelding}"), {where, serverText});
        throw EDatabaseError(QStringLiteral("Klarte ikke å koble til databasen %1.").arg(where), QStringLiteral("08001"),
                             serverText);
    }
}

void TPgConnection::OpenAsMainConnection(const QString& applicationName)
{
    if (!dmDataModul || !dmDataModul->Connected())
        throw Exception(QStringLiteral("Programmet er ikke koblet til databasen."));
    TPgLogin login = LoginOf(dmDataModul->MainConnectionParams());
    login.ApplicationName = applicationName;
    Open(login);
    if (!dmDataModul->RunAsUser.isEmpty())
        Exec(QStringLiteral("select set_config('role', $1, false)"), {dmDataModul->RunAsUser});
}

void TPgConnection::Close()
{
    if (FConn)
        PQfinish(FConn);
    FConn = nullptr;
}

bool TPgConnection::IsOpen() const { return FConn && PQstatus(FConn) == CONNECTION_OK; }

bool TPgConnection::IsAlive()
{
    if (!IsOpen())
        return false;
    try {
        Exec(QStringLiteral("select $1::integer"), {1}); // with a value: one statement, not a script
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void TPgConnection::RequireOpen() const
{
    if (!FConn)
        throw EDatabaseError(QStringLiteral("Forbindelsen til databasen er ikke åpen."), QStringLiteral("08003"));
}

void TPgConnection::Raise(const pg_result* result) const
{
    const TServerError error = ServerErrorOf(FConn, result);
    Logger().LogWarning(QStringLiteral("Databasefeil på {Database}: {Feilmelding}"), {FLogin.Database, error.ServerText});
    throw DatabaseError(error);
}

TPgResult TPgConnection::Exec(const QString& sql, const QVariantList& values)
{
    RequireOpen();
    try {
        return Execute(FConn, {{sql, values}});
    } catch (const EDatabaseError& e) {
        Logger().LogWarning(QStringLiteral("Databasefeil på {Database}: {Feilmelding}"), {FLogin.Database, e.Detail()});
        throw;
    }
}

QList<QVariantList> TPgConnection::Rows(const QString& sql, const QVariantList& values)
{
    const TPgResult r = Exec(sql, values);
    QList<QVariantList> rows;
    rows.reserve(r.RowCount());
    for (int i = 0; i < r.RowCount(); ++i) {
        QVariantList row;
        row.reserve(r.ColumnCount());
        for (int c = 0; c < r.ColumnCount(); ++c)
            row << r.Value(i, c);
        rows << row;
    }
    return rows;
}

QVariant TPgConnection::Value(const QString& sql, const QVariantList& values)
{
    const TPgResult r = Exec(sql, values);
    return r.RowCount() > 0 && r.ColumnCount() > 0 ? r.Value(0, 0) : QVariant();
}

int TPgConnection::Affected(const QString& sql, const QVariantList& values)
{
    return Exec(sql, values).RowsAffected();
}

void TPgConnection::Begin() { Exec(QStringLiteral("BEGIN")); }
void TPgConnection::Commit() { Exec(QStringLiteral("COMMIT")); }

void TPgConnection::Rollback() noexcept
{
    if (!FConn || PQtransactionStatus(FConn) == PQTRANS_IDLE || PQtransactionStatus(FConn) == PQTRANS_UNKNOWN)
        return;
    PGresult* r = PQexec(FConn, "ROLLBACK");
    PQclear(r);
}

bool TPgConnection::InTransaction() const
{
    if (!FConn)
        return false;
    const auto s = PQtransactionStatus(FConn);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

void TPgConnection::SetStatementTimeout(int milliseconds)
{
    Exec(QStringLiteral("select set_config('statement_timeout', $1, $2)"),
         {QString::number(qMax(0, milliseconds)), InTransaction()});
}

void TPgConnection::AppendCopyText(QByteArray& line, const char* value, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i) {
        const char c = value[i];
        switch (c) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += c;
        }
    }
}

QByteArray TPgConnection::CopyLine(const QVariantList& values)
{
    QByteArray line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += '\t';
        appendCopyValue(line, values[i]);
    }
    line += '\n';
    return line;
}

TCopyRow TPgConnection::ParseCopyLine(const QByteArray& line)
{
    TCopyRow row;
    QByteArray value;
    bool escaped = false, isNull = false;
    const auto finish = [&] {
        row << (isNull ? QVariant() : QVariant(QString::fromUtf8(value)));
        value.clear();
        isNull = false;
    };
    qsizetype end = line.size();
    if (end > 0 && line[end - 1] == '\n')
        --end;
    for (qsizetype i = 0; i < end; ++i) {
        const char c = line[i];
        if (escaped) {
            escaped = false;
            switch (c) {
            case 'N': isNull = value.isEmpty(); break;
            case 't': value += '\t'; break;
            case 'n': value += '\n'; break;
            case 'r': value += '\r'; break;
            case 'b': value += '\b'; break;
            case 'f': value += '\f'; break;
            case 'v': value += '\v'; break;
            default: value += c;
            }
        } else if (c == '\\') {
            escaped = true;
        } else if (c == '\t') {
            finish();
        } else {
            value += c;
        }
    }
    finish();
    return row;
}

qint64 TPgConnection::CopyInLines(const QString& table, const QStringList& columns, const std::function<QByteArray()>& next)
{
    RequireOpen();
    const QByteArray sql = copyTarget(table, columns).toUtf8();
    PGresult* start = PQexec(FConn, sql.constData());
    if (PQresultStatus(start) != PGRES_COPY_IN) {
        TPgResult keep(start); // freed when the exception leaves
        Raise(start);
    }
    PQclear(start);
    QByteArray buffer;
    bool sent = true;
    // A failure of the rows' source ends the COPY (the server throws its rows away), so the
    // connection stays usable, and is passed on after.
    std::exception_ptr failure;
    try {
        for (QByteArray line = next(); !line.isEmpty() && sent; line = next()) {
            buffer += line;
            if (buffer.size() >= 64 * 1024) {
                sent = PQputCopyData(FConn, buffer.constData(), int(buffer.size())) == 1;
                buffer.clear();
            }
        }
    } catch (...) {
        failure = std::current_exception();
        sent = false;
    }
    if (sent && !buffer.isEmpty())
        sent = PQputCopyData(FConn, buffer.constData(), int(buffer.size())) == 1;
    PQputCopyEnd(FConn, sent ? nullptr : "avbrutt");
    qint64 copied = 0;
    PGresult* failedResult = nullptr;
    while (PGresult* r = PQgetResult(FConn)) {
        if (PQresultStatus(r) == PGRES_COMMAND_OK)
            copied = QByteArray(PQcmdTuples(r)).toLongLong();
        else if (!failedResult) {
            failedResult = r;
            continue;
        }
        PQclear(r);
    }
    if (failure) {
        TPgResult keep(failedResult);
        std::rethrow_exception(failure);
    }
    if (failedResult || !sent) {
        TPgResult keep(failedResult);
        Raise(failedResult);
    }
    return copied;
}

qint64 TPgConnection::CopyIn(const QString& table, const QStringList& columns, const QList<QVariantList>& rows)
{
    qsizetype i = 0;
    return CopyInLines(table, columns, [&]() -> QByteArray {
        if (i >= rows.size())
            return {};
        if (rows[i].size() != columns.size())
            throw Exception(QStringLiteral("Rad %1 har %2 verdier, men %3 kolonner skal fylles.")
                                .arg(i + 1)
                                .arg(rows[i].size())
                                .arg(columns.size()));
        return CopyLine(rows[i++]);
    });
}

qint64 TPgConnection::CopyOutLines(const QString& query, const std::function<void(const QByteArray& line)>& each)
{
    RequireOpen();
    const QByteArray sql = QStringLiteral("COPY (%1) TO STDOUT").arg(query).toUtf8();
    PGresult* start = PQexec(FConn, sql.constData());
    if (PQresultStatus(start) != PGRES_COPY_OUT) {
        TPgResult keep(start);
        Raise(start);
    }
    PQclear(start);
    qint64 count = 0;
    char* data = nullptr;
    int length = 0;
    // The rows are read to the end even when each throws, so the connection stays usable.
    std::exception_ptr failure;
    while ((length = PQgetCopyData(FConn, &data, 0)) > 0) {
        if (!failure) {
            try {
                each(QByteArray::fromRawData(data, length));
                ++count;
            } catch (...) {
                failure = std::current_exception();
            }
        }
        PQfreemem(data);
    }
    PGresult* failedResult = nullptr;
    while (PGresult* r = PQgetResult(FConn)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK && !failedResult) {
            failedResult = r;
            continue;
        }
        PQclear(r);
    }
    if (failedResult || length == -2) {
        TPgResult keep(failedResult);
        Raise(failedResult);
    }
    if (failure)
        std::rethrow_exception(failure);
    return count;
}

QList<TCopyRow> TPgConnection::CopyOut(const QString& query)
{
    QList<TCopyRow> rows;
    CopyOutLines(query, [&rows](const QByteArray& line) { rows << ParseCopyLine(line); });
    return rows;
}

} // namespace ostrel::db
