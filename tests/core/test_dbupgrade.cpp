/*
 * Runs the database upgrade and the ostreldb tool against a live PostgreSQL server and reads the
 * outcome back with plain queries. The tests of Apply each make a database of their own and a
 * temporary folder of numbered SQL files, hand both to TDatabaseUpgrade by name and path, and
 * check the result over the test's own connection. Apply returns the names of the files it ran and
 * records them under a set name, here "t", which Applied takes too. The last test starts ostreldb
 * as a separate process, and its steps build on each other, so their order matters.
 */
#include "core/dbupgrade.h"
#include "core/exception.h"
#include "../support/testdatabase.h"
#include "../support/testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

// current_schemas(false) leaves out the schemas that are searched implicitly, so a list beginning
// with dbo means that an unqualified CREATE TABLE lands there. Other schemas may follow it. The
// comparison of 'ABC' with 'abc' shows that citext can be used without a schema name.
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

// A server that cannot be reached is a Norwegian message, and the failed connection is
// released (the sanitizers' leak check fails this test when it is not).
TEST(DatabaseUpgrade, AServerThatCannotBeReachedIsRefusedWithItsMessage)
{
    ostrel::db::ConnectionParams params = ostrel::db::FromEnvironment();
    params.host = QStringLiteral("127.0.0.1");
    params.port = 1; // nothing listens there
    // Keeps the test short on a machine where the attempt hangs instead of being refused at once.
    params.connectTimeout = 2;
    try {
        // The name plays no part: the connection fails before there is a server to look for the
        // database on.
        ostrel::db::TDatabaseUpgrade(params).Drop(QStringLiteral("finnes_ikke"));
        ADD_FAILURE() << "the drop came through without a server";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Kan ikke koble til databasen: "))) << e.Message().toStdString();
    }
}

TEST(DatabaseUpgrade, AppliesOnlyNewFilesAndRollsBackAFailingOne)
{
    TTestDatabase db(QStringLiteral("files"));
    QTemporaryDir dir;
    ostrel::db::TDatabaseUpgrade up(ostrel::db::FromEnvironment());
    WriteFile(dir.filePath(QStringLiteral("0001_a.sql")), "CREATE TABLE dbo.t_a (x int); INSERT INTO dbo.t_a VALUES (1);");
    // The function's body has semicolons between its $$ marks, so a file cannot be cut into
    // statements at each semicolon.
    WriteFile(dir.filePath(QStringLiteral("0002_b.sql")),
              "CREATE FUNCTION dbo.f_b() RETURNS int LANGUAGE plpgsql AS $$ BEGIN RETURN 2; END $$;");
    EXPECT_EQ(up.Apply(db.Name(), dir.path(), QStringLiteral("t")),
              QStringList({QStringLiteral("0001_a.sql"), QStringLiteral("0002_b.sql")}));
    // The second run must skip both files by their record; running 0001_a.sql again would fail on
    // the table that already exists.
    EXPECT_TRUE(up.Apply(db.Name(), dir.path(), QStringLiteral("t")).isEmpty());

    // The first statement is valid and the second fails, so whether t_c exists afterwards tells if
    // the whole file was undone.
    WriteFile(dir.filePath(QStringLiteral("0003_bad.sql")), "CREATE TABLE dbo.t_c (x int); SELECT * FROM dbo.nowhere;");
    try {
        up.Apply(db.Name(), dir.path(), QStringLiteral("t"));
        FAIL() << "the bad file was accepted";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("0003_bad.sql: "))) << e.Message().toStdString();
    }
    QSqlQuery q(db.Connection());
    // to_regclass gives null for a missing table instead of an error. The single row in t_a shows
    // that the first file ran once, and f_b that the files before the failing one were kept.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT to_regclass('dbo.t_c') IS NULL, (SELECT count(*) FROM dbo.t_a), dbo.f_b()")));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).toBool());
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 2);
    // The failed file is not recorded: two names, not three.
    EXPECT_EQ(up.Applied(db.Name(), QStringLiteral("t")).size(), 2);
}

// A later file's objects get exactly the rights it declares; an undeclared one gets none,
// even though the schema once granted everything on every new table by default. Rows may
// come before their table.
TEST(DatabaseUpgrade, ALaterFilesTablesHaveOnlyTheirDeclaredRights)
{
    TTestDatabase db(QStringLiteral("rights"));
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("0001_tables.sql")),
              "INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) "
              "VALUES ('t_med', 'r_OstrelUser', '{SELECT,INSERT}');");
    WriteFile(dir.filePath(QStringLiteral("0002_tables.sql")), "CREATE TABLE dbo.t_med (x int); CREATE TABLE dbo.t_uten (x int);");
    // Files that add no object still count when they change a declaration or a right.
    WriteFile(dir.filePath(QStringLiteral("0003_rows.sql")), "INSERT INTO dbo.t_med VALUES (1);");
    WriteFile(dir.filePath(QStringLiteral("0004_declaration.sql")),
              "UPDATE dbo.DbRettighet SET Dbr_Rettigheter = '{SELECT,INSERT,UPDATE}' WHERE Dbr_Objekt = 't_med';");
    // A right granted past the declaration. It must be gone when Apply returns, which is the last
    // false in the expected values.
    WriteFile(dir.filePath(QStringLiteral("0005_grant.sql")), "GRANT DELETE ON dbo.t_uten TO \"r_OstrelAdministrator\";");
    ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Apply(db.Name(), dir.path(), QStringLiteral("t"));
    QSqlQuery q(db.Connection());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT has_table_privilege('r_OstrelUser', 'dbo.t_med', 'SELECT'), "
        "has_table_privilege('r_OstrelUser', 'dbo.t_med', 'INSERT'), has_table_privilege('r_OstrelUser', 'dbo.t_med', 'UPDATE'), "
        "has_table_privilege('r_OstrelAdministrator', 'dbo.t_med', 'SELECT'), "
        "has_table_privilege('r_OstrelUser', 'dbo.t_uten', 'SELECT'), has_table_privilege('r_OstrelAdministrator', 'dbo.t_uten', 'DELETE')")));
    ASSERT_TRUE(q.next());
    // In order: SELECT and INSERT from the first file, UPDATE from the fourth, nothing for the
    // administrator role, which has no row for t_med, and nothing on t_uten, whose direct grant is
    // withdrawn.
    const bool expected[] = {true, true, true, false, false, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(q.value(i).toBool(), expected[i]) << i;

}

// A right declared on every column but some (an order's status) is granted column by column,
// and a column a later file adds is covered by the next file's rights pass.
TEST(DatabaseUpgrade, ARightOnSomeColumnsCoversAColumnAddedLater)
{
    TTestDatabase db(QStringLiteral("columns"));
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("0001_table.sql")),
              "CREATE TABLE dbo.t_kol (x int, status int); "
              "INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES ('t_kol', 'r_OstrelUser', '{SELECT,UPDATE}'); "
              "INSERT INTO dbo.DbKolonneUnntak (Dbk_Objekt, Dbk_Rettighet, Dbk_Kolonne) VALUES ('t_kol', 'UPDATE', 'status');");
    // PostgreSQL gives a new column no column rights of its own, so y can be updated only if the
    // rights are laid out again after this file.
    WriteFile(dir.filePath(QStringLiteral("0002_column.sql")), "ALTER TABLE dbo.t_kol ADD COLUMN y int;");
    ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Apply(db.Name(), dir.path(), QStringLiteral("t"));
    QSqlQuery q(db.Connection());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT has_table_privilege('r_OstrelUser', 'dbo.t_kol', 'SELECT'), has_table_privilege('r_OstrelUser', 'dbo.t_kol', 'UPDATE'), "
        "has_column_privilege('r_OstrelUser', 'dbo.t_kol', 'x', 'UPDATE'), has_column_privilege('r_OstrelUser', 'dbo.t_kol', 'status', 'UPDATE'), "
        "has_column_privilege('r_OstrelUser', 'dbo.t_kol', 'y', 'UPDATE')")));
    ASSERT_TRUE(q.next());
    // SELECT has no exception and is held on the table. UPDATE is false for the table although x
    // and y have it, because has_table_privilege does not count column grants; status alone is
    // kept back.
    const bool expected[] = {true, false, true, false, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(q.value(i).toBool(), expected[i]) << i;
}

// While another run upgrades the database, a second one waits, says so, and then applies
// only what is left.
TEST(DatabaseUpgrade, ASecondUpgradeWaitsForTheFirst)
{
    TTestDatabase db(QStringLiteral("lock"));
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("0001_a.sql")), "CREATE TABLE dbo.t_a (x int);");
    QSqlQuery other(db.Connection()); // holds the upgrade lock as a first run would
    // A session lock belongs to this connection and stays until the same connection gives it up.
    // Advisory locks are kept apart by database, so it has to be taken in the one being upgraded.
    ASSERT_TRUE(other.exec(QStringLiteral("SELECT pg_advisory_lock(hashtext('ostreldb'))")));

    // Written by the second thread and read by this one while both run. The list of applied files
    // needs no such care, as it is read only after the join.
    std::atomic<bool> waiting{false};
    QStringList applied;
    std::thread second([&] {
        // Made inside the thread, since a Qt database connection may be used only by the thread
        // that created it.
        ostrel::db::TDatabaseUpgrade up(ostrel::db::FromEnvironment());
        up.SetProgress([&](const QString& text) {
            if (text.startsWith(QStringLiteral("Venter på at en annen oppgradering")))
                waiting = true;
        });
        applied = up.Apply(db.Name(), dir.path(), QStringLiteral("t"));
    });
    // The table is looked for only after the waiting message has been seen; earlier, its absence
    // could just mean that the thread had not got going.
    const bool sawWait = WaitFor([&] { return waiting.load(); });
    ASSERT_TRUE(other.exec(QStringLiteral("SELECT to_regclass('dbo.t_a') IS NULL")));
    ASSERT_TRUE(other.next());
    const bool notYet = other.value(0).toBool();
    // The lock must go before the join: the second run is waiting for it, and the join would never
    // return.
    ASSERT_TRUE(other.exec(QStringLiteral("SELECT pg_advisory_unlock(hashtext('ostreldb'))")));
    second.join();
    EXPECT_TRUE(sawWait);
    EXPECT_TRUE(notYet) << "the second run did not wait";
    EXPECT_EQ(applied, QStringList{QStringLiteral("0001_a.sql")});
}

// The article generator of ostreldb: articles with products, prices, EAN numbers, stock and
// price-in history, all or nothing, only on top of the demo data.
TEST(DatabaseUpgrade, OstreldbGeneratesArticlesOnTopOfTheDemoData)
{
    TTestDatabase db(QStringLiteral("generate"));
    const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/ostreldb"));
    QProcess run;
    run.start(tool, {QStringLiteral("--articles"), QStringLiteral("400"), db.Name()});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 2) << "without --demo";
    // The generator takes no lock per product (a million articles filled the server's lock
    // table): a session holding the lock of a new product's number holds nothing up.
    QSqlQuery holder(db.Connection(QStringLiteral("holder")));
    // The lock has two keys, one for the kind of number and one for the number itself, here the
    // lower-case form of P0000001, which the run is going to generate.
    const QString key = QStringLiteral("hashtext('dbo.StartNyttProdukt'), hashtext('p0000001')");
    ASSERT_TRUE(holder.exec(QStringLiteral("select pg_advisory_lock(%1)").arg(key)));
    run.start(tool, {QStringLiteral("--demo"), QStringLiteral("--articles"), QStringLiteral("400"), db.Name()});
    bool waited = false;
    // waitForFinished returns false both when the time runs out and when the process has already
    // ended, so the state is asked as well; without it the loop could go on after the end.
    while (!run.waitForFinished(100) && run.state() != QProcess::NotRunning) {
        // pg_locks shows the whole server, so the query keeps to this database; a wait in another
        // one would otherwise count.
        ASSERT_TRUE(holder.exec(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and not granted "
                                        "and database = (select oid from pg_database where datname = current_database())")));
        if (holder.next() && holder.value(0).toInt() > 0) {
            waited = true;
            break;
        }
    }
    // Released before the result is judged, so that a run that did wait can still finish.
    ASSERT_TRUE(holder.exec(QStringLiteral("select pg_advisory_unlock(%1)").arg(key)));
    EXPECT_FALSE(waited) << "a generated product waited for a lock of its number";
    ASSERT_TRUE(run.state() == QProcess::NotRunning || run.waitForFinished(120000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().constData();

    QSqlQuery q(db.Connection());
    // Gives the first column of the first row, or -1 when there is none, which no expected count
    // can equal. With returning 1, an update gives 1 only if it hit a row.
    const auto value = [&q](const char* sql) {
        EXPECT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
        return q.next() ? q.value(0).toLongLong() : -1;
    };
    // Generated articles have numbers of exactly seven digits, which keeps other rows such as X1
    // out of the counts.
    const char* generated = "va_id ~ '^[0-9]{7}$'";
    EXPECT_EQ(value(qPrintable(QStringLiteral("select count(*) from vare where %1").arg(generated))), 400);
    // 400 articles share 100 products, four to a product on average, and the next check wants each
    // product's default article to be one of its own.
    EXPECT_EQ(value("select count(distinct va_p_id) from vare where va_id ~ '^[0-9]{7}$'"), 100);
    EXPECT_EQ(value("select count(*) from produkt p join vare v on v.va_id = p.p_default_va_id "
                    "where v.va_p_id = p.p_id and v.va_id ~ '^[0-9]{7}$'"), 100);
    // Three prices to an article: 3 × 400 = 1200.
    EXPECT_EQ(value("select count(*) from pris where ps_va_id ~ '^[0-9]{7}$'"), 1200);
    EXPECT_EQ(value("select count(*) from varealias where vr_va_id ~ '^[0-9]{7}$' "
                    "and vr_id = substr(vr_id, 1, 12) || GetEAN13CheckDigit(substr(vr_id, 1, 12))"), 400)
        << "every EAN with its check digit";
    // 133 is 400 / 3 rounded down, so there are 133 stock rows beyond one for each article.
    EXPECT_EQ(value("select count(*) from beholdning where bh_va_id ~ '^[0-9]{7}$'"), 400 + 133);
    EXPECT_EQ(value("select count(*) from prisinnendring where pie_va_id ~ '^[0-9]{7}$'"), 400);
    EXPECT_EQ(value("select count(*) from vare where va_id ~ '^[0-9]{7}$' and va_vg_id not in (select vg_id from varegruppe)"), 0);
    // The price-in history follows new articles again after the run.
    EXPECT_EQ(value("insert into vare (va_id, va_navn, va_prisinn) values ('X1', 'Etter', 10) returning 1"), 1);
    EXPECT_EQ(value("select count(*) from prisinnendring where pie_va_id = 'X1'"), 1);
    // Generated rows leave no change log and no stock history; ordinary changes afterwards do.
    EXPECT_EQ(value("select count(*) from audit where pk ~ '^(Va_Id=[0-9]{7}|P_Id=P[0-9]{7})(;|$)'"), 0);
    // Must come before the changes below: with no history at this point, the single row found
    // later for 0000001 can only stem from the stock update.
    EXPECT_EQ(value("select count(*) from beholdningshistorikk where bhh_va_id ~ '^[0-9]{7}$'"), 0);
    EXPECT_EQ(value("update vare set va_navn = 'Endret' where va_id = '0000001' returning 1"), 1);
    EXPECT_EQ(value("update produkt set p_navn = 'Endret' where p_id = 'P0000001' returning 1"), 1);
    EXPECT_EQ(value("update pris set ps_prisen = ps_prisen + 1 where ps_va_id = '0000001' and ps_pi_id = 1 returning 1"), 1);
    EXPECT_EQ(value("update beholdning set bh_antall = bh_antall + 1 where bh_va_id = '0000001' returning 1"), 1);
    EXPECT_EQ(value("select count(*) from audit where pk = 'Va_Id=0000001' and fieldname = 'va_navn'"), 1);
    EXPECT_EQ(value("select count(*) from audit where pk = 'P_Id=P0000001' and fieldname = 'p_navn'"), 1);
    // A row with a key of two columns is logged with both parts, joined by a semicolon.
    EXPECT_EQ(value("select count(*) from audit where pk = 'Va_Id=0000001;Pi_Id=1' and fieldname = 'ps_prisen'"), 1);
    EXPECT_EQ(value("select count(*) from audit where pk = 'Va_Id=X1' and type = 'I'"), 1);
    EXPECT_EQ(value("select count(*) from beholdningshistorikk where bhh_va_id = '0000001'"), 1);
    // A second run finds its numbers taken and adds nothing.
    run.start(tool, {QStringLiteral("--demo"), QStringLiteral("--articles"), QStringLiteral("400"), db.Name()});
    ASSERT_TRUE(run.waitForFinished(120000));
    // The count that follows shows that the refused run left nothing behind: still 400, not a part
    // of a second batch.
    EXPECT_NE(run.exitCode(), 0);
    EXPECT_EQ(value(qPrintable(QStringLiteral("select count(*) from vare where %1").arg(generated))), 400);
}

} // namespace
