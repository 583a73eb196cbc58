#include "test_datamodul_fixture.h"
#include "core/dataset.h"
#include "core/dbupgrade.h"
#include "core/exception.h"
#include "../support/testdatabase.h"

#include <QRandomGenerator>
#include <unistd.h>

namespace {

const QString kTestConnection = QStringLiteral("datamodul_test");

// The demo database every test copies; made on first use, dropped at the end.
class DemoDatabase : public ::testing::Environment {
public:
    static const QString& Name()
    {
        if (!FDatabase) {
            FDatabase = new TTestDatabase(QStringLiteral("demo"));
            ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment())
                .Apply(FDatabase->Name(), QStringLiteral(":/db/demo"), QStringLiteral("demo"));
        }
        return FDatabase->Name();
    }
    void TearDown() override
    {
        delete FDatabase;
        FDatabase = nullptr;
    }

private:
    static inline TTestDatabase* FDatabase = nullptr;
};

[[maybe_unused]] ::testing::Environment* const gDemo = ::testing::AddGlobalTestEnvironment(new DemoDatabase);

int gCopies = 0;

void removeConnection(const QString& name)
{
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

} // namespace

void DataModulTest::SetUp()
{
    const QString demo = DemoDatabase::Name();
    FDbName = QStringLiteral("%1_%2_%3").arg(demo.left(40)).arg(getpid()).arg(++gCopies);
    ostrel::db::TDatabaseUpgrade admin(ostrel::db::FromEnvironment());
    admin.Drop(FDbName);
    admin.Create(FDbName, demo);
    FModule = std::make_unique<TdmDataModul>();
    ostrel::db::Open(kTestConnection, Params());
}

void DataModulTest::TearDown()
{
    FModule.reset();
    removeConnection(kTestConnection);
    ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Drop(FDbName);
    if (!FRoles.isEmpty()) {
        auto p = ostrel::db::FromEnvironment();
        p.database = QStringLiteral("postgres");
        ostrel::db::Open(QStringLiteral("datamodul_roles"), p);
        for (const QString& role : FRoles)
            TDataSet::Exec(QStringLiteral("datamodul_roles"),
                           QStringLiteral("drop role if exists ") + ostrel::db::QuoteIdent(role));
        removeConnection(QStringLiteral("datamodul_roles"));
    }
}

ostrel::db::ConnectionParams DataModulTest::Params() const
{
    auto p = ostrel::db::FromEnvironment();
    p.database = FDbName;
    return p;
}

void DataModulTest::ConnectModule()
{
    Module().WindowsAuthentication = true;
    Module().SetsDatabase(FDbName);
    Module().Connect();
}

TdmDataModul& DataModulTest::NewModule()
{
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
    const QString name = QStringLiteral("%1_%2_%3").arg(prefix).arg(getpid()).arg(FRoles.size() + 1);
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
