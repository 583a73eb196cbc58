// The libpq connection of its own (core/pgconnection.h) and the till databases it reaches.
#include "core/dataset.h"
#include "core/exception.h"
#include "core/pgconnection.h"
#include "../support/testdatabase.h"
#include "../support/tilldatabase.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using ostrel::db::TPgConnection;
using ostrel::db::TPgLogin;

namespace {

TPgLogin AdminLogin(const QString& database)
{
    TPgLogin login = ostrel::db::LoginOf(ostrel::db::FromEnvironment());
    login.Database = database;
    return login;
}

class PgConnection : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Db = new TTestDatabase(QStringLiteral("pgconn")); }
    static void TearDownTestSuite()
    {
        RemoveConnection(QStringLiteral("test"));
        delete Db;
        Db = nullptr;
    }
    void SetUp() override { Conn.Open(AdminLogin(Db->Name())); }

    static TTestDatabase* Db;
    TPgConnection Conn;
};
TTestDatabase* PgConnection::Db = nullptr;

// Values that COPY's text format must escape, and nulls, go in and come back as they were,
// both through COPY TO STDOUT and through a query.
TEST_F(PgConnection, CopyInAndOutKeepEveryValue)
{
    Conn.Exec(QStringLiteral("create temp table t (n integer, s text, d date, b boolean, a numeric(12,2))"));
    const QList<QVariantList> rows = {
        {1, QStringLiteral("tab\there"), QDate(2025, 1, 6), true, QStringLiteral("12.50")},
        {2, QStringLiteral("line\nbreak\r and \\ backslash"), QVariant(), false, QVariant()},
        {3, QStringLiteral("Blåbær \\N ikke null"), QDate(1999, 12, 31), QVariant(), QStringLiteral("-0.01")},
        {4, QString(), QVariant(), QVariant(), QVariant()},
        {5, QStringLiteral(""), QVariant(), QVariant(), QVariant()},
    };
    EXPECT_EQ(Conn.CopyIn(QStringLiteral("t"), {QStringLiteral("n"), QStringLiteral("s"), QStringLiteral("d"),
                                                QStringLiteral("b"), QStringLiteral("a")},
                          rows),
              5);
    const auto back = Conn.CopyOut(QStringLiteral("select n, s, d, b, a from t order by n"));
    ASSERT_EQ(back.size(), 5);
    EXPECT_EQ(back[0], (QVariantList{QStringLiteral("1"), QStringLiteral("tab\there"), QStringLiteral("2025-01-06"),
                                     QStringLiteral("t"), QStringLiteral("12.50")}));
    EXPECT_EQ(back[1][1].toString(), QStringLiteral("line\nbreak\r and \\ backslash"));
    EXPECT_TRUE(back[1][2].isNull());
    EXPECT_EQ(back[2][1].toString(), QStringLiteral("Blåbær \\N ikke null"));
    EXPECT_TRUE(back[3][1].isNull()) << "a null text is NULL";
    EXPECT_FALSE(back[4][1].isNull()) << "an empty text is not NULL";
    EXPECT_EQ(back[4][1].toString(), QString());
    EXPECT_EQ(Conn.Value(QStringLiteral("select count(*) from t where s is null")).toInt(), 1);
    EXPECT_EQ(Conn.Value(QStringLiteral("select s from t where n = $1"), {2}).toString(),
              QStringLiteral("line\nbreak\r and \\ backslash"));
}

// A row that does not fit its table fails the whole COPY, and the connection works on.
TEST_F(PgConnection, AFailedCopyLeavesNothingAndTheConnectionWorks)
{
    Conn.Exec(QStringLiteral("create temp table t (n integer primary key)"));
    EXPECT_THROW(Conn.CopyIn(QStringLiteral("t"), {QStringLiteral("n")}, {{1}, {QStringLiteral("x")}}), EDatabaseError);
    EXPECT_THROW(Conn.CopyIn(QStringLiteral("t"), {QStringLiteral("n")}, {{1}, {1}}), EDatabaseError);
    try {
        Conn.CopyIn(QStringLiteral("t"), {QStringLiteral("n")}, {{2}, {3, 4}});
        ADD_FAILURE() << "a row of two values went into one column";
    } catch (const EDatabaseError&) {
        ADD_FAILURE() << "the row's fault was not named";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Rad 2 har 2 verdier, men 1 kolonner skal fylles."));
    }
    EXPECT_EQ(Conn.Value(QStringLiteral("select count(*) from t")).toInt(), 0);
    EXPECT_EQ(Conn.CopyIn(QStringLiteral("t"), {QStringLiteral("n")}, {{7}}), 1);
}

TEST_F(PgConnection, RollbackUndoesAndCommitKeeps)
{
    Conn.Exec(QStringLiteral("create temp table t (n integer)"));
    Conn.Begin();
    EXPECT_TRUE(Conn.InTransaction());
    Conn.Exec(QStringLiteral("insert into t values ($1)"), {1});
    Conn.CopyIn(QStringLiteral("t"), {QStringLiteral("n")}, {{2}});
    Conn.Rollback();
    EXPECT_FALSE(Conn.InTransaction());
    EXPECT_EQ(Conn.Value(QStringLiteral("select count(*) from t")).toInt(), 0);
    Conn.Begin();
    Conn.Exec(QStringLiteral("insert into t values ($1)"), {3});
    Conn.Commit();
    EXPECT_EQ(Conn.Value(QStringLiteral("select sum(n) from t")).toInt(), 3);
    Conn.Rollback(); // nothing open: nothing happens
}

// A working connection is alive, in a transaction too, which the probe leaves usable; one whose
// server session has ended is not, and the closed one neither.
TEST_F(PgConnection, AliveWhileTheServerSessionLives)
{
    EXPECT_TRUE(Conn.IsAlive());
    Conn.Begin();
    EXPECT_TRUE(Conn.IsAlive());
    EXPECT_EQ(Conn.Value(QStringLiteral("select $1::integer + 1"), {1}).toInt(), 2);
    Conn.Rollback();
    TPgConnection other;
    other.Open(AdminLogin(Db->Name()));
    other.Exec(QStringLiteral("select pg_terminate_backend($1)"), {Conn.Value(QStringLiteral("select pg_backend_pid()"))});
    EXPECT_FALSE(Conn.IsAlive());
    other.Close();
    EXPECT_FALSE(other.IsAlive());
}

// The statement time-out cancels a long statement with a Norwegian message; the server's
// text is only in the detail.
TEST_F(PgConnection, StatementTimeoutCancelsInNorwegian)
{
    Conn.SetStatementTimeout(50);
    try {
        Conn.Exec(QStringLiteral("select pg_sleep(2)"));
        ADD_FAILURE() << "the statement was not cancelled";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Spørringen ble avbrutt."));
        EXPECT_TRUE(e.Detail().contains(QStringLiteral("57014"))) << e.Detail().toStdString();
    }
    Conn.SetStatementTimeout(0);
    EXPECT_EQ(Conn.Value(QStringLiteral("select 1")).toInt(), 1);
}

// A refused login is a Norwegian sentence that names the database, never the password nor
// the server's text; a database name is a name, never read as connection settings.
TEST_F(PgConnection, RefusedLoginsAreNorwegianAndKeepThePassword)
{
    TTillLogin login;
    struct Case {
        QString Database, Password;
    };
    const Case cases[] = {
        {Db->Name(), QStringLiteral("feil-passord-123")},
        {QStringLiteral("dbname=postgres"), login.Password()},
        {QStringLiteral("finnes_ikke host=/tmp"), login.Password()},
    };
    for (const Case& c : cases) {
        TPgLogin l;
        ostrel::db::SplitServerText(TPlainUser::TcpServer(), l.Host, l.Port);
        l.Database = c.Database;
        l.User = login.Name();
        l.Password = c.Password;
        TPgConnection conn;
        try {
            conn.Open(l);
            ADD_FAILURE() << "connected to " << c.Database.toStdString();
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Klarte ikke å koble til databasen ") + c.Database))
                << e.Message().toStdString();
            EXPECT_FALSE(e.Message().contains(c.Password));
            EXPECT_FALSE(e.Detail().contains(c.Password));
            EXPECT_FALSE(e.Message().contains(QStringLiteral("FATAL")));
        }
        EXPECT_FALSE(conn.IsOpen());
    }
}

// A server said to have a certificate is reached encrypted and verified, or not at all: the
// test's cluster speaks no TLS, so the connection is refused rather than made in the clear.
TEST_F(PgConnection, AServerWithACertificateIsNeverReachedInTheClear)
{
    TPgLogin login = AdminLogin(Db->Name());
    ostrel::db::SplitServerText(TPlainUser::TcpServer(), login.Host, login.Port);
    login.VerifyServer = true;
    TPgConnection conn;
    EXPECT_THROW(conn.Open(login), EDatabaseError);
    EXPECT_FALSE(conn.IsOpen());
    login.VerifyServer = false;
    login.Host.clear(); // the socket, as the test's own login
    login.Port = ostrel::db::FromEnvironment().port;
    conn.Open(login);
    EXPECT_TRUE(conn.IsOpen());
}

// A till database copied from the run's till template: its settings row, the till's login,
// and the count of other sessions inside a transaction that keeps the fetch away.
class TillDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Erp = new TTestDatabase(QStringLiteral("tillerp"), "OSTREL_TEST_DEMO");
        Login = new TTillLogin;
    }
    static void TearDownTestSuite()
    {
        RemoveConnection(QStringLiteral("test"));
        delete Login;
        delete Erp;
    }
    static TTestDatabase* Erp;
    static TTillLogin* Login;
};
TTestDatabase* TillDatabase::Erp = nullptr;
TTillLogin* TillDatabase::Login = nullptr;

TEST_F(TillDatabase, TheCopyIsRegisteredAndTheTillLoginReachesIt)
{
    const QString erp = Erp->Connection().connectionName();
    TTillDatabase till(erp, 1000, QStringLiteral("1000"), QStringLiteral("11"), *Login, 187);
    const QVariantHash key{{QStringLiteral("Ku"), 1000}, {QStringLiteral("Kasse"), QStringLiteral("11")}};
    EXPECT_EQ(TDataSet::SelectValue(erp, QStringLiteral("select Ikk_Database from InternkundeKasse "
                                                        "where Ikk_Ik_Ku_ID = :Ku and Ikk_Kassenummer = :Kasse"),
                                    key)
                  .toString(),
              till.Name());
    TPgConnection conn;
    conn.Open(till.TillLogin());
    const auto row = conn.Rows(QStringLiteral("select In_DbVersion, In_AvdNr, In_KasseNr from innstillinger where in_id = 1"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0][0].toInt(), 187);
    EXPECT_EQ(row[0][1].toString(), QStringLiteral("1000"));
    EXPECT_EQ(row[0][2].toString(), QStringLiteral("11"));
    EXPECT_EQ(conn.Value(QStringLiteral("select current_schemas(false)::text")).toString().left(4), QStringLiteral("{dbo"));
    conn.Exec(QStringLiteral("insert into oppgjor (op_id, op_type) values ($1, $2)"), {1, QStringLiteral("MIDLERTIDIG")});
    EXPECT_EQ(conn.Value(QStringLiteral("select count(*) from oppgjor where op_type = 'midlertidig'")).toInt(), 1)
        << "texts compare without regard to case";
    till.SetDbVersion(110);
    EXPECT_EQ(conn.Value(QStringLiteral("select in_dbversion from innstillinger")).toInt(), 110);
}

TEST_F(TillDatabase, OpenTransactionsOfOtherSessionsAreCounted)
{
    TTillDatabase till(Erp->Connection().connectionName(), 1000, QStringLiteral("1000"), QStringLiteral("12"), *Login);
    TPgConnection engine, tillProgram;
    engine.Open(till.TillLogin());
    tillProgram.Open(till.TillLogin());
    const QString count = QStringLiteral("select dbo.AntallApneTransaksjoner()");
    EXPECT_EQ(engine.Value(count).toInt(), 0);
    tillProgram.Begin();
    EXPECT_EQ(engine.Value(count).toInt(), 1) << "idle in a transaction";
    tillProgram.Exec(QStringLiteral("insert into oppgjor (op_id) values (1)"));
    EXPECT_EQ(engine.Value(count).toInt(), 1) << "a transaction that has written";
    engine.Begin();
    EXPECT_EQ(engine.Value(count).toInt(), 1) << "the asking session does not count itself";
    engine.Rollback();
    tillProgram.Commit();
    EXPECT_EQ(engine.Value(count).toInt(), 0);
}

// The demo shop's tills have databases of their own on the shop's server, reached as their
// rows say with the trusted login.
TEST_F(TillDatabase, TheDemoShopsTillsAreReachedAsTheirRowsSay)
{
    TTestDatabase demo(QStringLiteral("demotills"), "OSTREL_TEST_DEMO");
    const auto rows = TDataSet::SelectValue(demo.Connection(QStringLiteral("demotills")).connectionName(), QStringLiteral(
        "select string_agg(Ikk_Kassenummer || ' ' || Ikk_Server || ' ' || Ikk_Database || ' ' || Ikk_AutentiseringType, ',' "
        "order by Ikk_Kassenummer) from InternkundeKasse where Ikk_Ik_Ku_ID = 1000 and Ikk_Kassenummer in ('11', '12')"));
    const QStringList tills = rows.toString().split(QLatin1Char(','));
    ASSERT_EQ(tills.size(), 2) << rows.toString().toStdString();
    for (const QString& till : tills) {
        const QStringList f = till.split(QLatin1Char(' '));
        ASSERT_EQ(f.size(), 4);
        EXPECT_EQ(f[3], QStringLiteral("1"));
        TPgLogin login;
        ostrel::db::SplitServerText(f[1], login.Host, login.Port);
        login.Database = f[2];
        TPgConnection conn;
        conn.Open(login);
        EXPECT_EQ(conn.Value(QStringLiteral("select In_AvdNr || '/' || In_KasseNr from Innstillinger")).toString(),
                  QStringLiteral("1/") + f[0]);
    }
    RemoveConnection(QStringLiteral("demotills"));
}

// The till's password is handed to an administrator (or the REST service) for one
// connection, and each hand-out is recorded without it; a plain user is refused it, and no
// role reads it with a SELECT.
TEST_F(TillDatabase, ThePasswordIsHandedOutOnlyToAdministratorsAndRecorded)
{
    const QString erp = Erp->Connection().connectionName();
    TTillDatabase till(erp, 1001, QStringLiteral("1001"), QStringLiteral("11"), *Login, 225, TTillAuth::StoredPassword);
    const QString handOut = QStringLiteral("select dbo.KassePassord($1, $2)");
    TPlainUser admin({QStringLiteral("r_OstrelAdministrator")});
    TPlainUser user;
    TPgConnection adminConn, userConn;
    adminConn.Open(ostrel::db::LoginOf(admin.Params(Erp->Name())));
    userConn.Open(ostrel::db::LoginOf(user.Params(Erp->Name())));
    EXPECT_EQ(adminConn.Value(handOut, {1001, QStringLiteral("11 ")}).toString(), Login->Password());
    for (TPgConnection* c : {&adminConn, &userConn})
        EXPECT_THROW(c->Exec(QStringLiteral("select Ikk_Passord from InternkundeKasseHemmelig")), EDatabaseError);
    try {
        userConn.Value(handOut, {1001, QStringLiteral("11")});
        ADD_FAILURE() << "a plain user was handed the password";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.IsPermissionDenied()) << e.Detail().toStdString();
    }
    EXPECT_THROW(adminConn.Value(handOut, {1001, QStringLiteral("99")}), EDatabaseError);
    const auto logged = TDataSet::SelectValue(erp, QStringLiteral(
        "select string_agg(Kpu_Bruker || '/' || Kpu_Ik_Ku_ID || '/' || Kpu_Kassenummer, ',') "
        "from KassePassordUtlevering where Kpu_Ik_Ku_ID = 1001"));
    EXPECT_EQ(logged.toString(), admin.Name() + QStringLiteral("/1001/11"));
}

// A till with the trusted login is reached without a password from the program: the
// password file has it.
TEST_F(TillDatabase, TheTrustedLoginNeedsNoPasswordFromTheProgram)
{
    TTillDatabase till(Erp->Connection().connectionName(), 1001, QStringLiteral("1001"), QStringLiteral("12"), *Login);
    EXPECT_EQ(TDataSet::SelectValue(Erp->Connection().connectionName(),
                                    QStringLiteral("select Ikk_AutentiseringType from InternkundeKasse "
                                                   "where Ikk_Ik_Ku_ID = 1001 and Ikk_Kassenummer = '12'"))
                  .toInt(),
              1);
    TPgLogin login = till.TillLogin();
    login.Password.clear();
    TPgConnection conn;
    conn.Open(login);
    EXPECT_EQ(conn.Value(QStringLiteral("select current_user::text")).toString(), Login->Name());
}

} // namespace
