#include "testdatabase.h"
#include "core/dbupgrade.h"
#include "core/dataset.h"
#include "core/exception.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRandomGenerator>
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

TPlainUser::TPlainUser(const QStringList& extraRoles)
{
    static int users = 0;
    FName = QStringLiteral("ostrel_plain_%1_%2").arg(getpid()).arg(++users);
    FPassword = QString::number(QRandomGenerator::system()->generate64(), 36) +
                QString::number(QRandomGenerator::system()->generate64(), 36);
    const QString connection = QStringLiteral("test_plain_user");
    auto p = ostrel::db::FromEnvironment();
    p.database = QStringLiteral("postgres");
    ostrel::db::Open(connection, p);
    try {
        // The statement is made by the server from bound values.
        TDataSet::Exec(connection,
                       TDataSet::SelectValue(connection,
                                             QStringLiteral("select format('create role %I login password %L', "
                                                            ":Navn::text, :Passord::text)"),
                                             {{QStringLiteral("Navn"), FName}, {QStringLiteral("Passord"), FPassword}})
                           .toString());
        for (const QString& role : QStringList{QStringLiteral("r_OstrelUser")} + extraRoles)
            TDataSet::Exec(connection, QStringLiteral("grant %1 to %2")
                                           .arg(ostrel::db::QuoteIdent(role), ostrel::db::QuoteIdent(FName)));
    } catch (...) {
        RemoveConnection(connection);
        DropTestRoles({FName});
        throw;
    }
    RemoveConnection(connection);
}

TPlainUser::~TPlainUser()
{
    try {
        DropTestRoles({FName});
    } catch (...) {
    }
}

ostrel::db::ConnectionParams TPlainUser::Params(const QString& database) const
{
    auto p = ostrel::db::FromEnvironment();
    p.host = QStringLiteral("127.0.0.1");
    p.port = p.port > 0 ? p.port : 5432;
    p.user = FName;
    p.password = FPassword;
    p.database = database;
    return p;
}

QString TPlainUser::TcpServer()
{
    const int port = ostrel::db::FromEnvironment().port;
    return QStringLiteral("127.0.0.1:%1").arg(port > 0 ? port : 5432);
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
