// A MySQL server of the test's own: MariaDB in a temporary folder on a free loopback port,
// with one database and one user who may use it. Stands in for a web shop's database.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class TFakeMariaDb {
public:
    // Raises when the server cannot be made or does not start.
    TFakeMariaDb(const QString& database, const QString& user, const QString& password);
    ~TFakeMariaDb();
    TFakeMariaDb(const TFakeMariaDb&) = delete;
    TFakeMariaDb& operator=(const TFakeMariaDb&) = delete;

    QString Server() const { return QStringLiteral("127.0.0.1:%1").arg(FPort); }
    // Runs SQL as the server's administrator in the database; the output of a query as tab-
    // separated lines. Raises on an error.
    QString Sql(const QString& sql) const;
    void Stop(); // the server goes away (a shop that does not answer)

private:
    QString Client(const QStringList& args, const QString& input) const;
    QTemporaryDir FDir;
    QProcess FServer;
    QString FDatabase;
    int FPort = 0;
};
