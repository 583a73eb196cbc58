// Creates and upgrades ERP databases: the numbered SQL files of db/erp are applied in name
// order, each in its own transaction, and recorded in public.ostreldb_applied, so running
// again applies only new files. Demo data (db/demo) is applied the same way on request, and
// the tills' databases are made from db/till alike.
// Works on libpq directly, since a file holds many statements and function bodies.
#pragma once

#include "core/dbconnection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace ostrel::db {

// A libpq connection string for params, to database ("postgres" when empty), values quoted.
QByteArray ConnInfo(const ConnectionParams& params, const QString& database, const QString& applicationName);

class TDatabaseUpgrade {
public:
    // params.database is the maintenance database used for CREATE/DROP (default "postgres").
    explicit TDatabaseUpgrade(ConnectionParams params);
    ~TDatabaseUpgrade();

    void SetProgress(std::function<void(const QString&)> progress) { FProgress = std::move(progress); }

    bool Exists(const QString& database);
    // Without a template the database is made from template0 with UTF-8 and Norwegian
    // collation and case rules, whatever locale the server was set up with.
    void Create(const QString& database, const QString& templateDatabase = QString());
    void Drop(const QString& database); // does nothing when it does not exist

    // Applies the files of folder (*.sql, name order) not yet recorded under kind in the
    // database. Returns the file names applied now. Throws Exception naming the file and the
    // server's message; the failing file leaves nothing behind. Two upgrades of one database
    // never run at once: the second waits for the first (reporting it through the progress
    // callback) and then applies only what is still missing. The declared database rights
    // (dbo.SettDbRettigheter) are applied after every file that changed an object of dbo, its
    // rights, the programs' roles or the declaration.
    QStringList Apply(const QString& database, const QString& folder, const QString& kind);

    QStringList Applied(const QString& database, const QString& kind);

    // Runs a script of several statements on the database; throws Exception with the server's
    // message.
    void Run(const QString& database, const QByteArray& script);

private:
    class Connection;
    std::unique_ptr<Connection> Connect(const QString& database);

    ConnectionParams FParams;
    std::function<void(const QString&)> FProgress;
};

} // namespace ostrel::db
