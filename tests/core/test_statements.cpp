/*
 * Tests declared SQL statements against a real test database: running them by handle or name,
 * binding parameters, checking declarations and reporting errors. A TStatement registers itself
 * under its name when constructed and leaves the register when destroyed, so tests that need a
 * faulty statement declare it locally. The suite shares one database and one table, TestBeloep,
 * which is emptied before each test. Much is read back as text made by the server, so the
 * comparisons show what really arrived there.
 */
#include "core/statements.h"

#include "core/currency.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/pgquery.h"
#include "core/transaction.h"
#include "../support/testdatabase.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// At namespace scope, as windows declare theirs: registered while the program starts.
const TStatement kLagreBeloep{{.Name = "TestStatements.LagreBeloep",
                               .SQL = "insert into TestBeloep (Tb_ID, Tb_Beloep) values (:Id, :Beloep)",
                               .Params = {{"Id", TParamType::Integer}, {"Beloep", TParamType::Decimal}}}};
// The cast to text makes the server write out the amount, so the tests see its stored decimals and
// not a client conversion.
const TStatement kBeloep{{.Name = "TestStatements.Beloep",
                          .SQL = "select Tb_Beloep::text from TestBeloep where Tb_ID = :Id",
                          .Params = {{"Id", TParamType::Integer}}}};
// The whole list travels as one array parameter, so the SQL is the same for any number of ids. The
// double colon is a cast and must not be taken for another parameter.
const TStatement kBeloepene{{.Name = "TestStatements.Beloepene",
                             .SQL = "select Tb_ID, Tb_Beloep from TestBeloep where Tb_ID = any(:Ider::int[]) order by Tb_ID",
                             .Params = {{"Ider", TParamType::IntegerArray}}}};

// The database is static and made once for the suite, since only the rows need to be fresh for
// each test.
class StatementTest : public ::testing::Test {
protected:
    static inline TTestDatabase* db = nullptr;
    static void SetUpTestSuite()
    {
        db = new TTestDatabase();
        // Opens the connection before the first Exec, which refers to it only by name.
        db->Connection(ostrel::db::kMainConnection);
        // The table is made in schema dbo, but the statements name it without a schema, so the
        // connection's search path has to include dbo. The column's scale of 4 is why an amount of
        // 1 is read back as 1.0000.
        TDataSet::Exec(ostrel::db::kMainConnection,
                       QStringLiteral("create table dbo.TestBeloep (Tb_ID int primary key, Tb_Beloep numeric(18,4))"));
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override { TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("delete from TestBeloep")); }
};

const TCurrency kAmount = TCurrency::Parse(QStringLiteral("1234567.8912"));

TEST_F(StatementTest, RunsByHandleAndByName)
{
    // Exec gives the number of rows affected, here the one inserted.
    EXPECT_EQ(kLagreBeloep.Exec({{"Id", 1}, {"Beloep", QVariant::fromValue(kAmount)}}), 1);
    // Names are looked up without regard to case; the same holds for parameters, as "id" for "Id"
    // shows a few lines down.
    EXPECT_EQ(TStatement::Named(QStringLiteral("teststatements.lagrebeloep"))
                  .Exec({{"Id", 2}, {"Beloep", QStringLiteral("-0.0001")}}), 1);
    EXPECT_EQ(kBeloep.Value({{"Id", 1}}).toString(), QStringLiteral("1234567.8912"));
    EXPECT_EQ(TStatement::Named(QStringLiteral("TestStatements.Beloep")).Value({{"id", 2}}).toString(), QStringLiteral("-0.0001"));
    EXPECT_TRUE(kBeloep.Value({{"Id", 3}}).isNull()); // no row

    // The ids are given as 2, 1, but the SQL sorts them, so the set stands on row 1. That is why
    // kAmount is expected and not the -0.0001 of row 2.
    const auto rows = kBeloepene.Open({{"Ider", QVariant::fromValue(QList<int>{2, 1})}});
    ASSERT_EQ(rows->RecordCount(), 2);
    EXPECT_EQ(rows->objectName(), QStringLiteral("TestStatements.Beloepene"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Tb_Beloep"))->AsCurrency(), kAmount);
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("Tb_Beloep"))->ReadOnly);

    // The register holds pointers to the statements themselves, so the handles can be found by
    // address.
    const QList<const TStatement*> all = TStatement::Registered();
    EXPECT_TRUE(all.contains(&kBeloep) && all.contains(&kLagreBeloep) && all.contains(&kBeloepene));
}

// An amount reaches the server with all four decimals whichever way it is sent: through a
// statement, a dataset's parameter, or straight to the connection as the search runner does.
TEST_F(StatementTest, AnAmountReachesTheServerExactEveryWay)
{
    const QVariant amount = QVariant::fromValue(kAmount);
    kLagreBeloep.Exec({{"Id", 1}, {"Beloep", amount}});

    TDataSet d(nullptr, QStringLiteral("qryBeloep"));
    d.SetConnectionName(ostrel::db::kMainConnection);
    d.SetSQL(QStringLiteral("insert into TestBeloep (Tb_ID, Tb_Beloep) values (2, :Beloep)"));
    // The second way: the dataset's own parameter, set with the same variant as the statement
    // above.
    d.ParamByName(QStringLiteral("Beloep")).SetValue(amount);
    d.ExecSQL();

    const QSqlDatabase connection = QSqlDatabase::database(ostrel::db::kMainConnection);
    // The third way skips the named parameters: the server's own $1 is used, and the values are
    // given in order.
    ostrel::db::Execute(connection, QStringLiteral("insert into TestBeloep (Tb_ID, Tb_Beloep) values (3, $1)"), {amount});
    // Echoes the amount without a table, so the column's numeric(18,4) cannot hide extra or
    // missing decimals.
    const ostrel::db::TPgResult echoed = ostrel::db::Execute(connection, QStringLiteral("select $1::text"), {amount});
    EXPECT_EQ(echoed.Value(0, 0).toString(), QStringLiteral("1234567.8912"));

    // The ids 1, 2 and 3 stand for the three ways, and the id in the failure text tells which one
    // went wrong.
    for (int id : {1, 2, 3})
        EXPECT_EQ(kBeloep.Value({{"Id", id}}).toString(), QStringLiteral("1234567.8912")) << id;
}

// Every declared type: what a caller gives and what the server reads back as text.
TEST_F(StatementTest, EachTypeBindsAsDeclared)
{
    struct Case {
        TParamType Type;
        const char* Expr; // text of :V
        QVariant Given;
        // A null QString means that SQL null is expected, which is different from an empty text.
        QString Text;
    };
    // The rows include values that a careless conversion would change: a bigint beyond what a
    // double holds exactly in general, a decimal text with nine places that must not be cut to
    // four, and bytes with a zero in the middle of the data path. A Boolean binds to both smallint
    // and boolean. The server drops trailing zeros, so 120 milliseconds come back as .12.
    const QList<Case> cases = {
        {TParamType::Integer, "(:V::int)::text", 42, QStringLiteral("42")},
        {TParamType::Integer, "(:V::int)::text", QStringLiteral(" 42 "), QStringLiteral("42")},
        {TParamType::LargeInteger, "(:V::bigint)::text", qint64(9'000'000'000'000'000'000), QStringLiteral("9000000000000000000")},
        {TParamType::Text, "(:V::text)::text", QStringLiteral("Blåbær 'sylte'"), QStringLiteral("Blåbær 'sylte'")},
        {TParamType::Decimal, "(:V::numeric)::text", QVariant::fromValue(kAmount), QStringLiteral("1234567.8912")},
        {TParamType::Decimal, "(:V::numeric)::text", QStringLiteral("0.123456789"), QStringLiteral("0.123456789")},
        {TParamType::Decimal, "(:V::numeric)::text", 7, QStringLiteral("7")},
        {TParamType::Float, "(:V::float8)::text", 0.25, QStringLiteral("0.25")},
        {TParamType::Date, "(:V::date)::text", QDate(2026, 2, 28), QStringLiteral("2026-02-28")},
        {TParamType::Timestamp, "(:V::timestamp)::text", QDateTime(QDate(2026, 2, 28), QTime(13, 45, 7, 120)),
         QStringLiteral("2026-02-28 13:45:07.12")},
        {TParamType::Boolean, "(:V::smallint)::text", true, QStringLiteral("1")},
        {TParamType::Boolean, "(:V::boolean)::text", false, QStringLiteral("false")},
        {TParamType::Bytes, "encode(:V::bytea, 'hex')", QByteArray("\x00\xff", 2), QStringLiteral("00ff")},
        {TParamType::IntegerArray, "(:V::int[])::text", QVariantList{3, 1, 2}, QStringLiteral("{3,1,2}")},
        {TParamType::Integer, "(:V::int)::text", QVariant(), QString()}, // null of any type
    };
    for (const Case& c : cases) {
        // Made anew on each turn, as the type and SQL differ. It is destroyed at the end of the
        // turn, which frees the name for the next one.
        const TStatement echo{{.Name = "TestStatements.Echo",
                               .SQL = QStringLiteral("select ") + QLatin1String(c.Expr),
                               .Params = {{"V", c.Type}}}};
        const QVariant read = echo.Value({{"V", c.Given}});
        EXPECT_EQ(read.toString(), c.Text) << c.Expr << " " << c.Given.toString().toStdString();
        // toString() gives an empty text for null as well, so the null state has to be compared
        // separately.
        EXPECT_EQ(read.isNull(), c.Text.isNull()) << c.Expr;
    }
}

TEST_F(StatementTest, AMismatchedParameterIsRaisedBeforeAnythingIsSent)
{
    // Runs a call that must throw and checks that the message names both the statement and the
    // given part, usually the parameter at fault. A call that returns normally is recorded as a
    // failure, and the test goes on to the next one.
    const auto raises = [](const std::function<void()>& run, const char* part) {
        try {
            run();
            ADD_FAILURE() << "no error for " << part;
        } catch (const std::logic_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("TestStatements.LagreBeloep"), std::string::npos) << what;
            EXPECT_NE(what.find(part), std::string::npos) << what;
        }
    };
    raises([] { kLagreBeloep.Exec({{"Id", 1}}); }, "Beloep");                                     // missing
    raises([] { kLagreBeloep.Exec({{"Id", 1}, {"Beloep", 1}, {"Antall", 2}}); }, "Antall");         // extra
    raises([] { kLagreBeloep.Exec({{"Id", QStringLiteral("en")}, {"Beloep", 1}}); }, "Id");         // no integer
    // A double is refused for a Decimal even though the value looks right, while the integer 1 is
    // accepted in the other calls.
    raises([] { kLagreBeloep.Exec({{"Id", 1}, {"Beloep", 1234567.8912}}); }, "Beloep");             // a double
    // Two to the power of 40 does not fit the 32 bits of an Integer parameter, and must be refused
    // rather than cut down.
    raises([] { kLagreBeloep.Exec({{"Id", qint64(1) << 40}, {"Beloep", 1}}); }, "Id");              // beyond int
    // Still no rows: each of the calls above was stopped before its insert ran.
    EXPECT_EQ(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select count(*) from TestBeloep")).toInt(), 0);

    // A declaration whose SQL and parameters disagree runs in no way, and the check of every
    // statement names it.
    const TStatement undeclared{{.Name = "TestStatements.Udeklarert", .SQL = "select :A, :B",
                                 .Params = {{"A", TParamType::Integer}}}};
    const TStatement unused{{.Name = "TestStatements.Ubrukt", .SQL = "select 1", .Params = {{"A", TParamType::Integer}}}};
    // The two parameters differ only in case and therefore count as the same name.
    const TStatement twice{{.Name = "TestStatements.ToGanger", .SQL = "select :A",
                            .Params = {{"A", TParamType::Integer}, {"a", TParamType::Integer}}}};
    // Each statement is tried twice, through both Value and Exec, so a fault found on the first
    // run must also stop the later ones.
    for (const TStatement* s : {&undeclared, &unused, &twice})
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_THROW(s->Value({{"A", 1}}), std::logic_error) << qPrintable(s->Name());
            EXPECT_THROW(s->Exec({{"A", 1}}), std::logic_error) << qPrintable(s->Name());
        }
    EXPECT_EQ(undeclared.ParameterFault(), QStringLiteral("SQL-en bruker parameteren 'B', som ikke er deklarert"));
    EXPECT_EQ(unused.ParameterFault(), QStringLiteral("parameteren 'A' er deklarert, men SQL-en bruker den ikke"));
    EXPECT_EQ(twice.ParameterFault(), QStringLiteral("parameteren 'a' er deklarert to ganger"));
    EXPECT_TRUE(kLagreBeloep.ParameterFault().isEmpty());
    // The three faulty statements are still alive here and therefore registered. Each must be
    // listed as its name, a colon and its fault.
    const QStringList faults = CheckRegisteredStatements();
    for (const TStatement* s : {&undeclared, &unused, &twice})
        EXPECT_TRUE(faults.contains(s->Name() + QStringLiteral(": ") + s->ParameterFault())) << faults.join(u'\n').toStdString();
    EXPECT_EQ(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select count(*) from TestBeloep")).toInt(), 0);
}

TEST_F(StatementTest, ANameIsTakenOnce)
{
    // Differs from kBeloep's name only in case, so the constructor throws.
    EXPECT_THROW(TStatement({.Name = "teststatements.BELOEP", .SQL = "select 1"}), std::logic_error);
    // Compares addresses: the refused duplicate must not have replaced or removed the first
    // statement in the register.
    EXPECT_EQ(&TStatement::Named(QStringLiteral("TestStatements.Beloep")), &kBeloep); // the first keeps it
    {
        const TStatement own{{.Name = "TestStatements.Kort", .SQL = "select 1"}};
        EXPECT_EQ(own.Value().toInt(), 1);
    }
    // The block above has ended and taken its statement out of the register. The lookup that
    // follows must give 2, from this statement, and not 1 from the old one.
    const TStatement again{{.Name = "TestStatements.Kort", .SQL = "select 2"}}; // free once the first went
    EXPECT_EQ(TStatement::Named(QStringLiteral("TestStatements.Kort")).Value().toInt(), 2);
}

TEST_F(StatementTest, AServerErrorIsTheNorwegianSentence)
{
    kLagreBeloep.Exec({{"Id", 1}, {"Beloep", 1}});
    try {
        // The same primary key a second time makes the server refuse the insert.
        kLagreBeloep.Exec({{"Id", 1}, {"Beloep", 2}});
        FAIL() << "duplicate key accepted";
    } catch (const EDatabaseError& e) {
        // 23505 is PostgreSQL's code for a unique violation. The message is the sentence for the
        // user, while the detail keeps the server's own words.
        EXPECT_EQ(e.SqlState(), QStringLiteral("23505"));
        EXPECT_EQ(e.Message(), QStringLiteral("Det finnes allerede en post med den samme verdien. Verdien må være unik."));
        EXPECT_TRUE(e.Detail().contains(QStringLiteral("duplicate key"))) << e.Detail().toStdString();
    }
}

// Statements sent ahead stand alone and are read when asked for; whatever else is sent on the
// connection meanwhile, by our statements or by a transaction of Qt's driver, reads them first
// and runs as if they had been read, and a failure among them is that statement's alone.
TEST_F(StatementTest, StatementsSentAheadAreKeptForWhoAsksWhateverIsSentMeanwhile)
{
    const QSqlDatabase main = QSqlDatabase::database(ostrel::db::kMainConnection);
    // Three statements are sent without reading their answers. The middle one divides by zero, so
    // the third shows whether a failure spills over to those after it.
    ostrel::db::TPendingEach ahead(main, {{QStringLiteral("select count(*) from TestBeloep"), {}},
                                          {QStringLiteral("select 1 / $1::int"), {0}},
                                          {QStringLiteral("select $1::int + 1"), {41}}});
    {
        // Begin and commit go through Qt's driver on the same connection, where the unread answers
        // must first be taken care of. The insert between them goes through our own statements, so
        // both routes are tried.
        TScopedTransaction tx(ostrel::db::kMainConnection);
        kLagreBeloep.Exec({{"Id", 1}, {"Beloep", 1}});
        tx.Commit();
    }
    EXPECT_EQ(kBeloep.Value({{"Id", 1}}).toString(), QStringLiteral("1.0000"));
    // Sent after the commit, so it counts 1 row where the first statement in ahead counted 0. It
    // also goes out while the outcomes of ahead have not yet been asked for.
    ostrel::db::TPendingEach late(main, {{QStringLiteral("select count(*) from TestBeloep"), {}}});
    // The outcomes stand in the order the statements were sent, one for each, failed ones
    // included.
    std::vector<ostrel::db::TPgOutcome>& outcomes = ahead.Outcomes();
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_TRUE(outcomes[0].Error.isEmpty());
    EXPECT_EQ(outcomes[0].Result.Value(0, 0).toInt(), 0); // sent before the insert
    // 22012 is PostgreSQL's code for division by zero.
    EXPECT_EQ(outcomes[1].State, QStringLiteral("22012"));
    EXPECT_FALSE(outcomes[1].Error.isEmpty());
    EXPECT_EQ(outcomes[2].Result.Value(0, 0).toInt(), 42);
    EXPECT_EQ(late.Outcomes().at(0).Result.Value(0, 0).toInt(), 1);
    EXPECT_EQ(ostrel::db::Execute(main, QStringLiteral("select 7")).Value(0, 0).toInt(), 7); // nothing left over
}

TEST_F(StatementTest, TheCheckPreparesWithoutRunningAndNamesATypo)
{
    EXPECT_TRUE(CheckStatement(kLagreBeloep).isEmpty()) << CheckStatement(kLagreBeloep).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(kBeloep.Value({{"Id", 1}}), QVariant()); // prepared, not run

    const TStatement typo{{.Name = "TestStatements.Skrivefeil", .SQL = "select Tb_Beloepp from TestBeloep where Tb_ID = :Id",
                           .Params = {{"Id", TParamType::Integer}}}};
    const QStringList faults = CheckStatement(typo);
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults.first().startsWith(QStringLiteral("TestStatements.Skrivefeil: "))) << faults.first().toStdString();
    // The server folds unquoted names to lower case, so its message has the misspelt column in
    // small letters.
    EXPECT_TRUE(faults.first().contains(QStringLiteral("tb_beloepp"))) << faults.first().toStdString();
    // Checking the whole register must give the very same text as checking the statement alone.
    EXPECT_TRUE(CheckRegisteredStatements().contains(faults.first()));
}

// The server prepares no utility statement: the check runs those that make or empty a temporary
// table, the making ones first whatever their names, so that the statements on the table
// prepare (and a typo in one is still named); the table is gone afterwards.
TEST_F(StatementTest, TheCheckMakesTheTemporaryTablesThatStatementsUse)
{
    // The names are chosen so that A_ sorts before B_: in order of name, this insert would be
    // prepared before its table was made.
    const TStatement use{{.Name = "TestStatements.A_BrukTemp", .SQL = "insert into TestTemp (Tt_ID) values (:Id)",
                          .Params = {{"Id", TParamType::Integer}}}};
    const TStatement typo{{.Name = "TestStatements.A_BrukTempFeil", .SQL = "select Tt_Idd from TestTemp"}};
    const TStatement empty{{.Name = "TestStatements.A_TomTemp", .SQL = "truncate pg_temp.TestTemp"}};
    const TStatement make{{.Name = "TestStatements.B_LagTemp", .SQL = "create temp table if not exists TestTemp (Tt_ID int)"}};
    const QStringList faults = CheckRegisteredStatements();
    // Keeps only the statements of this test file, so that faults in others registered in the
    // program do not disturb the count.
    const QStringList ours = faults.filter(QRegularExpression(QStringLiteral("^TestStatements\\.")));
    // Only the misspelt column remains: the insert, the truncate and the create pass.
    ASSERT_EQ(ours.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ours.first().startsWith(QStringLiteral("TestStatements.A_BrukTempFeil: "))) << ours.first().toStdString();
    // to_regclass gives null for a name it does not find instead of raising an error, so true
    // means the temporary table is gone.
    const TStatement gone{{.Name = "TestStatements.TempBorte", .SQL = "select to_regclass('pg_temp.testtemp') is null"}};
    EXPECT_TRUE(gone.Value().toBool());
}

} // namespace
