/*
 * Gives each data module test its database, module and helpers. The suite copies the shared demo
 * database once; every test then gets a new module and, beside it, a connection named by
 * kTestConnection that Sql() and Value() run on. FDbName must be filled before Params() or a login
 * setting reads it. Roles and undo statements gather in lists until TearDown() works them off.
 */
#include "test_datamodul_fixture.h"
#include "core/dataset.h"
#include "core/dbupgrade.h"
#include "core/exception.h"
#include "../support/testdatabase.h"

#include <QRandomGenerator>
#include <QThread>
#include <unistd.h>

namespace {

const QString kTestConnection = QStringLiteral("datamodul_test");

} // namespace

void DataModulTest::SetUpTestSuite()
{
    FDbName = CopySharedTestDatabase(TDemoDatabase::Name());
}

void DataModulTest::TearDownTestSuite()
{
    DropTestDatabase(FDbName);
    FDbName.clear();
}

void DataModulTest::SetUp()
{
    FModule = std::make_unique<TdmDataModul>();
    ostrel::db::Open(kTestConnection, Params());
}

void DataModulTest::TearDown()
{
    // The module goes first; the undo statements need the test's own connection and so run before
    // it is removed. Undo() prepends, so the latest schema change is undone first.
    FModule.reset();
    for (const QString& sql : FUndo)
        Sql(sql);
    RestoreKeptTables(kTestConnection);
    RemoveConnection(kTestConnection);
    DropTestRoles(FRoles);
    FPlainUser.reset();
}

ostrel::db::ConnectionParams DataModulTest::Params() const
{
    auto p = ostrel::db::FromEnvironment();
    p.database = FDbName;
    return p;
}

const TPlainUser& DataModulTest::PlainUser()
{
    if (!FPlainUser)
        FPlainUser = std::make_unique<TPlainUser>();
    return *FPlainUser;
}

int DataModulTest::PlainUserBackends()
{
    return Value(QStringLiteral("select count(*) from pg_stat_activity where datname = :Db and usename = :Login"),
                 {{QStringLiteral("Db"), FDbName}, {QStringLiteral("Login"), PlainUser().Name()}})
        .toInt();
}

bool DataModulTest::WaitForPlainUserBackends(int count)
{
    // 500 tries 20 ms apart give up after about ten seconds.
    for (int i = 0; i < 500; ++i) {
        if (PlainUserBackends() == count)
            return true;
        QThread::msleep(20);
    }
    return false;
}

void DataModulTest::SetPlainUserLogin(TdmDataModul& module)
{
    module.SetsServer(TPlainUser::TcpServer());
    module.SetsDatabase(FDbName);
    module.SetsUserName(PlainUser().Name());
    module.SetsPassword(PlainUser().Password());
}

void DataModulTest::ConnectModule()
{
    SetPlainUserLogin(Module());
    Module().Connect();
}

void DataModulTest::ConnectModuleAsOsUser()
{
    Module().WindowsAuthentication = true;
    Module().SetsDatabase(FDbName);
    Module().Connect();
}

TdmDataModul& DataModulTest::NewModule()
{
    // Assignment alone would make the new module while the old one still lived. References taken
    // from Module() earlier dangle after this.
    FModule.reset();
    FModule = std::make_unique<TdmDataModul>();
    return *FModule;
}

void DataModulTest::Sql(const QString& sql, const QVariantHash& params)
{
    TDataSet::Exec(kTestConnection, sql, params);
}

QVariant DataModulTest::Value(const QString& sql, const QVariantHash& params)
{
    return TDataSet::SelectValue(kTestConnection, sql, params);
}

QString DataModulTest::CreateRole(const QString& prefix, bool login, QString* password)
{
    // The first role ends in _1. Its name is listed before the statement runs, so it is due for
    // dropping even after a failure.
    const QString name = QStringLiteral("%1_%2_%3").arg(prefix).arg(RoleTag()).arg(FRoles.size() + 1);
    FRoles << name;
    if (login) {
        const QString secret = QString::number(QRandomGenerator::system()->generate64(), 36);
        if (password)
            *password = secret;
        // The statement is made by the server from bound values.
        Sql(Value(QStringLiteral("select format('create role %I login password %L', :Navn::text, :Passord::text)"),
                  {{QStringLiteral("Navn"), name}, {QStringLiteral("Passord"), secret}})
                .toString());
    } else {
        Sql(QStringLiteral("create role ") + ostrel::db::QuoteIdent(name) + QStringLiteral(" nologin"));
    }
    return name;
}
