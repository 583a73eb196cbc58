/*
 * Keeps one named Qt connection per thread and database, and runs statements on it under a chosen
 * database role. ThreadConnection supplies the name that TicketUser and RunAsUser take. Both set
 * the role inside a transaction, so it ends with that transaction and the connection can serve
 * another user next.
 */
#include "apidatabase.h"
#include "core/dataset.h"
#include "core/transaction.h"

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <atomic>
#include <map>

namespace ostrel::apiservice {

namespace {

// Shared by all threads because Qt connection names are process-wide; the first name is
// apiservice_1.
std::atomic<int> gConnectionCounter{0};

QString Key(const ostrel::db::ConnectionParams& p)
{
    return QStringLiteral("%1\x1f%2\x1f%3\x1f%4").arg(p.host).arg(p.port).arg(p.database, p.user);
}

// The connections of one thread by database; removed when the thread ends.
struct ThreadConnections {
    std::map<QString, QString> names;
    ~ThreadConnections()
    {
        for (const auto& [key, name] : names)
            QSqlDatabase::removeDatabase(name);
    }
};

ThreadConnections& Mine()
{
    thread_local ThreadConnections connections;
    return connections;
}

} // namespace

QString ThreadConnection(const ostrel::db::ConnectionParams& params)
{
    auto& names = Mine().names;
    const QString key = Key(params);
    auto it = names.find(key);
    // Passing false stops Qt from opening a closed connection itself, so a closed one falls
    // through to the reopening below.
    if (it != names.end() && QSqlDatabase::database(it->second, false).isOpen())
        return it->second;
    const QString name = it != names.end() ? it->second
                                           : QStringLiteral("apiservice_%1").arg(++gConnectionCounter);
    if (it != names.end())
        QSqlDatabase::removeDatabase(name);
    // Recorded before Open, so if that raises, the next call finds the name and retries under it.
    names[key] = name;
    {
        QSqlDatabase db = ostrel::db::Open(name, params);
        Q_UNUSED(db);
    }
    return name;
}

void DropThreadConnection(const ostrel::db::ConnectionParams& params)
{
    auto& names = Mine().names;
    const auto it = names.find(Key(params));
    if (it == names.end())
        return;
    // The name stays in the map, which makes the next ThreadConnection call reopen under it.
    QSqlDatabase::database(it->second, false).close();
}

QString TicketUser(const QString& connection, const QString& ticket)
{
    // Only the ticket's hash reaches the database, so no statement holds a usable ticket.
    const QByteArray hash = QCryptographicHash::hash(ticket.toUtf8(), QCryptographicHash::Sha256).toHex();
    TScopedTransaction tx(connection);
    // The last argument, true, limits the role to this transaction.
    TDataSet::Exec(connection, QStringLiteral("select set_config('role', 'r_OstrelApiService', true)"));
    const QString user = TDataSet::SelectValue(connection,
                                               QStringLiteral("select dbo.SjekkLoginTicketHash(decode(:Hash, 'hex'))::text"),
                                               {{QStringLiteral("Hash"), QString::fromLatin1(hash)}})
                             .toString();
    tx.Commit();
    return user;
}

void RunAsUser(const QString& connection, const QString& user, const std::function<void()>& work)
{
    TScopedTransaction tx(connection);
    TDataSet::Exec(connection, QStringLiteral("select set_config('role', :Role, true)"), {{QStringLiteral("Role"), user}});
    // An exception from work skips the commit below.
    work();
    tx.Commit();
}

} // namespace ostrel::apiservice
