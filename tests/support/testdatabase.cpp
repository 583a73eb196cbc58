#include "testdatabase.h"
#include "core/dbupgrade.h"
#include "core/dataset.h"
#include "core/exception.h"

#include <gtest/gtest.h>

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

namespace {

class TDemoEnvironment : public ::testing::Environment {
public:
    static inline TTestDatabase* Database = nullptr;
    void TearDown() override
    {
        delete Database;
        Database = nullptr;
    }
};

} // namespace

QString TDemoDatabase::Name(const std::function<void(const QString&)>& prepare)
{
    if (!TDemoEnvironment::Database) {
        ::testing::AddGlobalTestEnvironment(new TDemoEnvironment);
        TDemoEnvironment::Database = new TTestDatabase(QStringLiteral("demo"));
        const QString name = TDemoEnvironment::Database->Name();
        ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment())
            .Apply(name, QStringLiteral(OSTREL_DEMO_DIR), QStringLiteral("demo"));
        if (prepare) {
            const QString connection = QStringLiteral("demo_prepare");
            TDemoEnvironment::Database->Connection(connection);
            prepare(connection);
            RemoveConnection(connection);
        }
    }
    return TDemoEnvironment::Database->Name();
}

QString CopyTestDatabase(const QString& source)
{
    static int copies = 0;
    const QString name = QStringLiteral("%1_%2_%3").arg(source.left(40)).arg(getpid()).arg(++copies);
    ostrel::db::TDatabaseUpgrade admin(ostrel::db::FromEnvironment());
    admin.Drop(name);
    admin.Create(name, source);
    return name;
}

void DropTestDatabase(const QString& name)
{
    try {
        ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Drop(name);
    } catch (...) {
    }
}

void DropTestRoles(const QStringList& roles)
{
    if (roles.isEmpty())
        return;
    const QString connection = QStringLiteral("test_roles");
    auto p = ostrel::db::FromEnvironment();
    p.database = QStringLiteral("postgres");
    ostrel::db::Open(connection, p);
    for (const QString& role : roles)
        TDataSet::Exec(connection, QStringLiteral("drop role if exists ") + ostrel::db::QuoteIdent(role));
    RemoveConnection(connection);
}

void RemoveConnection(const QString& name)
{
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}
