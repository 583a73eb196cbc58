#include "testdatabase.h"
#include "core/dbupgrade.h"
#include "core/exception.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <unistd.h>

TTestDatabase::TTestDatabase(const QString& suffix)
{
    const QString tmpl = QProcessEnvironment::systemEnvironment().value(QStringLiteral("OSTREL_TEST_TEMPLATE"));
    if (tmpl.isEmpty())
        throw Exception(QStringLiteral("OSTREL_TEST_TEMPLATE er ikke satt; kjør testene med ctest"));
    QString base = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!suffix.isEmpty())
        base += QLatin1Char('_') + suffix;
    FName = (tmpl + QLatin1Char('_') + base + QLatin1Char('_') + QString::number(getpid())).toLower();
    FName.replace(QLatin1Char('-'), QLatin1Char('_'));
    ostrel::db::TDatabaseUpgrade admin(ostrel::db::FromEnvironment());
    admin.Drop(FName);
    admin.Create(FName, tmpl);
}

TTestDatabase::~TTestDatabase()
{
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (QSqlDatabase::database(name, false).databaseName() == FName)
            QSqlDatabase::removeDatabase(name);
    }
    try {
        ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Drop(FName);
    } catch (...) {
    }
}

ostrel::db::ConnectionParams TTestDatabase::Params() const
{
    auto p = ostrel::db::FromEnvironment();
    p.database = FName;
    return p;
}

QSqlDatabase TTestDatabase::Connection(const QString& connectionName)
{
    if (QSqlDatabase::contains(connectionName))
        return QSqlDatabase::database(connectionName);
    return ostrel::db::Open(connectionName, Params());
}
