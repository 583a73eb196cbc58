/*
 * Keeps the recent servers in the settings and asks a server for its databases. The listing runs
 * on a worker thread while a local event loop serves the caller's window. The worker hands back
 * names or an error text through captured locals, which are read after wait() has returned.
 */
#include "serverlists.h"
#include "loginrules.h"

#include "core/exception.h"
#include "core/utilities.h"

#include <QEventLoop>
#include <QSettings>
#include <QSqlDatabase>
#include <QThread>
#include <QUuid>
#include <memory>

namespace ostrel::shell {

namespace {
const QString kRecentServers = QStringLiteral("/Servers/RecentServers");
}

QStringList RecentServers(QSettings& registry, const QString& windowKey)
{
    return registry.value(windowKey + kRecentServers).toStringList();
}

void RememberServer(QSettings& registry, const QString& windowKey, const QString& server)
{
    registry.setValue(windowKey + kRecentServers, RecentServersAfterLogin(RecentServers(registry, windowKey), server));
}

QStringList ListServerDatabases(ostrel::db::ConnectionParams params, bool OnlyErpDatabases, int TimeoutSeconds)
{
    params.database = QStringLiteral("postgres");
    params.connectTimeout = TimeoutSeconds;
    QStringList names;
    QString error;
    // A connection lives and dies in the thread that opened it.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        // A new UUID in the name keeps two listings from sharing an entry in Qt's connection
        // registry.
        const QString name = QStringLiteral("ostrel_databaselist_") + QUuid::createUuid().toString(QUuid::Id128);
        try {
            QSqlDatabase db = ostrel::db::Open(name, params);
            names = GetDatabaseList(db, OnlyErpDatabases);
            db.close();
        } catch (const Exception& e) {
            error = e.Message();
        }
        // Placed after the try block so that db is already destroyed: Qt warns when a connection
        // is removed while a QSqlDatabase still refers to it.
        QSqlDatabase::removeDatabase(name);
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // The quit reaches loop as a queued event, so a thread that ends between this test and exec
    // still stops the loop. User input is held back meanwhile, so no click can start a second
    // listing.
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    // An exception must not leave the thread's function, so its text is carried over and thrown
    // again in the caller's thread.
    if (!error.isEmpty())
        throw Exception(error);
    return names;
}

} // namespace ostrel::shell
