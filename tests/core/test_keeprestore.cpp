// Tests that share one database copy rely on the restore after each test: a row it fails to put
// back, or one it puts back wrong, leaks into every later test of the program.
#include "core/dataset.h"
#include "../support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

const QString kConnection = QStringLiteral("keeprestore");

// The database is copied once for the suite and dropped after its last test, so the name is static
// and what one test changes is there for the next.
class KeepRestoreTest : public ::testing::Test {
protected:
    static inline QString name;
    static void SetUpTestSuite()
    {
        name = CopyTestDatabase(qEnvironmentVariable("OSTREL_TEST_TEMPLATE"));
        // Takes the connection settings from the environment and replaces only the database name,
        // so the tables below are created in the copy.
        auto p = ostrel::db::FromEnvironment();
        p.database = name;
        ostrel::db::Open(kConnection, p);
        // Each table makes a different demand on the restore. KOne has a generated column that
        // refuses written values, a unique column, microseconds, NaN, and empty bytes beside null
        // ones. KTwo has a key of two columns, KIdent an identity that normally refuses a given
        // Id, and KNoKey no key to find a row by.
        TDataSet::Exec(kConnection, QStringLiteral(R"(
            create table dbo.KOne (Id int primary key, Name text unique, Amount numeric(18,4), At timestamptz,
                                   Data bytea, F float8, Twice int generated always as (Id * 2) stored);
            insert into dbo.KOne (Id, Name, Amount, At, Data, F) values
              (1, 'a', 0.1, '2024-12-30 23:59:59.123456+01', '\x00ff', 0.1),
              (2, 'b', 12.3456, null, null, 'NaN'),
              (3, 'c', -1, '1899-02-28 12:00+00', '\x', 1e300);
            create table dbo.KTwo (A int, B text, N int, primary key (A, B));
            insert into dbo.KTwo values (1, 'x', 1), (1, 'y', 2), (2, 'x', 3);
            create table dbo.KIdent (Id int generated always as identity primary key, V text);
            insert into dbo.KIdent (V) values ('first');
            create table dbo.KNoKey (V text);
            insert into dbo.KNoKey values ('one'), ('two');)"));
        // Has to follow the script above: the tables must exist and hold their first rows, since
        // that is the state the test expects back.
        KeepTablesForRestore(kConnection);
    }
    static void TearDownTestSuite()
    {
        // The connection goes first, because PostgreSQL refuses to drop a database that still has
        // sessions.
        RemoveConnection(kConnection);
        DropTestDatabase(name);
    }
    static QString Contents()
    {
        // Turns all four tables and the identity's sequence into one string. The order by clauses
        // matter: a row deleted and inserted again may come back in another physical position,
        // which must not count as a difference. The sequence part starts as "1true", so a number
        // used up by an insert shows even when its row is gone.
        return TDataSet::SelectValue(kConnection, QStringLiteral(R"(
            select concat_ws(' | ',
              (select string_agg(t::text, ';' order by t.Id) from dbo.KOne t),
              (select string_agg(t::text, ';' order by t.A, t.B) from dbo.KTwo t),
              (select string_agg(t::text, ';' order by t.Id) from dbo.KIdent t),
              (select string_agg(t::text, ';' order by t.V) from dbo.KNoKey t),
              (select last_value::text || is_called::text from dbo.kident_id_seq)))")).toString();
    }
};

TEST_F(KeepRestoreTest, EveryKindOfChangeIsPutBackExactly)
{
    // Several cases trip a restore that works row by row. When key 3 becomes 20 and a new row
    // takes 3, the new row must go before the old one returns. After the swap, rows 1 and 2 hold
    // each other's Name, so putting one back while the other is unchanged breaks the unique
    // constraint. The upsert is an insert statement that changes an existing row.
    const struct {
        const char* name;
        const char* sql;
    } cases[] = {
        {"an update", "update dbo.KOne set Amount = Amount + 1, At = now(), Data = '\\x01', F = 2 where Id in (1, 2)"},
        {"an insert", "insert into dbo.KOne (Id, Name) values (10, 'new')"},
        {"a delete", "delete from dbo.KOne where Id = 2"},
        {"a deleted key inserted again", "delete from dbo.KOne where Id = 1; insert into dbo.KOne (Id, Name) values (1, 'again')"},
        {"a changed key whose old key is reused",
         "update dbo.KOne set Id = 20 where Id = 3; insert into dbo.KOne (Id, Name) values (3, 'reused')"},
        {"unique values swapped", "update dbo.KOne set Name = 'tmp' where Id = 1; update dbo.KOne set Name = 'a' where Id = 2;"
                                  "update dbo.KOne set Name = 'b' where Id = 1"},
        {"an insert that became an update",
         "insert into dbo.KOne (Id, Name) values (1, 'upsert') on conflict (Id) do update set Name = excluded.Name"},
        {"a composite key", "update dbo.KTwo set N = 5 where A = 1; delete from dbo.KTwo where A = 2"},
        {"a truncate, then rows of old keys", "truncate dbo.KTwo; insert into dbo.KTwo values (1, 'x', 99), (3, 'z', 0)"},
        {"an identity", "insert into dbo.KIdent (V) values ('second'); update dbo.KIdent set V = 'changed' where Id = 1"},
        {"a table without a key", "update dbo.KNoKey set V = 'z'; insert into dbo.KNoKey values ('three')"},
        {"several tables at once", "delete from dbo.KOne; delete from dbo.KTwo; delete from dbo.KNoKey"},
    };
    // Read once before the loop, so every case is compared with the first state and small errors
    // cannot add up from case to case.
    const QString before = Contents();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDataSet::Exec(kConnection, QString::fromUtf8(c.sql));
        // Proves that the statement changed something; otherwise the comparison after the restore
        // would pass without testing it.
        ASSERT_NE(Contents(), before);
        RestoreKeptTables(kConnection);
        EXPECT_EQ(Contents(), before);
    }
}

} // namespace
