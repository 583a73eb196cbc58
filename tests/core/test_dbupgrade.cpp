#include "core/dbupgrade.h"
#include "core/exception.h"
#include "../support/testdatabase.h"
#include "../support/testutil.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(DatabaseUpgrade, TemplateCopyHasDboSchemaCitextAndSearchPath)
{
    TTestDatabase db;
    QSqlQuery q(db.Connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT current_schemas(false)::text, "
                                      "(SELECT count(*) FROM pg_extension WHERE extname = 'citext'), "
                                      "'ABC'::citext = 'abc'::citext")));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).toString().startsWith(QStringLiteral("{dbo")));
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_TRUE(q.value(2).toBool());
}

TEST(DatabaseUpgrade, AppliesOnlyNewFilesAndRollsBackAFailingOne)
{
    TTestDatabase db(QStringLiteral("files"));
    QTemporaryDir dir;
    ostrel::db::TDatabaseUpgrade up(ostrel::db::FromEnvironment());
    WriteFile(dir.filePath(QStringLiteral("0001_a.sql")), "CREATE TABLE dbo.t_a (x int); INSERT INTO dbo.t_a VALUES (1);");
    WriteFile(dir.filePath(QStringLiteral("0002_b.sql")),
              "CREATE FUNCTION dbo.f_b() RETURNS int LANGUAGE plpgsql AS $$ BEGIN RETURN 2; END $$;");
    EXPECT_EQ(up.Apply(db.Name(), dir.path(), QStringLiteral("t")),
              QStringList({QStringLiteral("0001_a.sql"), QStringLiteral("0002_b.sql")}));
    EXPECT_TRUE(up.Apply(db.Name(), dir.path(), QStringLiteral("t")).isEmpty());

    WriteFile(dir.filePath(QStringLiteral("0003_bad.sql")), "CREATE TABLE dbo.t_c (x int); SELECT * FROM dbo.nowhere;");
    try {
        up.Apply(db.Name(), dir.path(), QStringLiteral("t"));
        FAIL() << "the bad file was accepted";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("0003_bad.sql: "))) << e.Message().toStdString();
    }
    QSqlQuery q(db.Connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT to_regclass('dbo.t_c') IS NULL, (SELECT count(*) FROM dbo.t_a), dbo.f_b()")));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).toBool());
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 2);
    EXPECT_EQ(up.Applied(db.Name(), QStringLiteral("t")).size(), 2);
}

} // namespace
