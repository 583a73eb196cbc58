/*
 * Gives each test its own copy of the demo database, its own role and a data module connected as
 * that role. A second connection, opened with the environment's parameters, creates the role and
 * runs the SQL of the helpers. The role and its grant must be in place before the module connects,
 * and both connections are closed before the database and then the role are dropped.
 */
#include "archivefixture.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "../support/testdatabase.h"
#include "../support/testutil.h"

#include <QDir>
#include <unistd.h>

namespace {
const QString kSuperConnection = QStringLiteral("archive_test");
int gRoleNo = 0;
} // namespace

void ArchiveTest::SetUp()
{
    FDbName = CopyTestDatabase(TDemoDatabase::Name());
    auto p = ostrel::db::FromEnvironment();
    p.database = FDbName;
    ostrel::db::Open(kSuperConnection, p);
    // PostgreSQL roles belong to the whole server, not to one database, so process id and counter
    // keep them apart: "archive_user_4711_2" is the second in process 4711.
    FRole = QStringLiteral("archive_user_%1_%2").arg(getpid()).arg(++gRoleNo);
    Sql(QStringLiteral("create role %1 nologin").arg(ostrel::db::QuoteIdent(FRole)));
    Sql(QStringLiteral("grant \"r_OstrelUser\" to %1").arg(ostrel::db::QuoteIdent(FRole)));
    Sql(QStringLiteral("update Innstillinger set In_DokumentSti = :Sti"), {{QStringLiteral("Sti"), FFolder.path()}});

    FModule = std::make_unique<TdmDataModul>();
    FModule->WindowsAuthentication = true;
    FModule->RunAsUser = FRole;
    FModule->SetsDatabase(FDbName);
    FModule->Connect();
}

void ArchiveTest::TearDown()
{
    // Goes first, because PostgreSQL refuses to drop a database that still has sessions.
    FModule.reset();
    RemoveConnection(kSuperConnection);
    DropTestDatabase(FDbName);
    DropTestRoles({FRole});
}

void ArchiveTest::Sql(const QString& sql, const QVariantHash& params)
{
    TDataSet::Exec(kSuperConnection, sql, params);
}

QVariant ArchiveTest::Value(const QString& sql, const QVariantHash& params)
{
    return TDataSet::SelectValue(kSuperConnection, sql, params);
}

QString ArchiveTest::SourceFile(const QString& name, const QByteArray& content)
{
    // Joined without a separator, so SourceDir() must end with a slash.
    const QString path = SourceDir() + name;
    WriteFile(path, content);
    return path;
}
