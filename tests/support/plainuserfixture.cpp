/*
 * Gives each test a role of its own and a data module acting as it, on a database copy shared by
 * the suite. A separate superuser connection prepares the role and settings before the module
 * connects, and restores the tables once the module is gone.
 */
#include "plainuserfixture.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "testdatabase.h"
#include "testutil.h"

#include <QDir>
#include <unistd.h>

namespace {
const QString kSuperConnection = QStringLiteral("plain_user_test");
int gRoleNo = 0;
} // namespace

void PlainUserTest::SetUpTestSuite()
{
    FDbName = CopySharedTestDatabase(TDemoDatabase::Name());
}

void PlainUserTest::TearDownTestSuite()
{
    DropTestDatabase(FDbName);
    FDbName.clear();
}

void PlainUserTest::SetUp()
{
    auto p = ostrel::db::FromEnvironment();
    p.database = FDbName;
    ostrel::db::Open(kSuperConnection, p);
    // Roles belong to the whole database server, not to one database, so the name carries a tag
    // and a running number.
    FRole = QStringLiteral("plain_user_%1_%2").arg(RoleTag()).arg(++gRoleNo);
    Sql(QStringLiteral("create role %1 nologin").arg(ostrel::db::QuoteIdent(FRole)));
    Sql(QStringLiteral("grant \"r_OstrelUser\" to %1").arg(ostrel::db::QuoteIdent(FRole)));
    Sql(QStringLiteral("update Innstillinger set In_DokumentSti = :Sti"), {{QStringLiteral("Sti"), FFolder.path()}});

    FModule = std::make_unique<TdmDataModul>();
    FModule->WindowsAuthentication = true;
    FModule->RunAsUser = FRole;
    FModule->SetsDatabase(FDbName);
    FModule->Connect();
}

void PlainUserTest::TearDown()
{
    // The module goes first, so it neither works on tables being restored nor acts as a dropped
    // role.
    FModule.reset();
    RestoreKeptTables(kSuperConnection);
    RemoveConnection(kSuperConnection);
    DropTestRoles({FRole});
}

void PlainUserTest::Sql(const QString& sql, const QVariantHash& params)
{
    TDataSet::Exec(kSuperConnection, sql, params);
}

QVariant PlainUserTest::Value(const QString& sql, const QVariantHash& params)
{
    return TDataSet::SelectValue(kSuperConnection, sql, params);
}

QString PlainUserTest::SourceFile(const QString& name, const QByteArray& content)
{
    const QString path = SourceDir() + name;
    WriteFile(path, content);
    return path;
}
