// Database errors reach a plain user as Norwegian sentences; the server's text is the detail
// of the box and goes to the log.
#include "../../support/loglines.h"
#include "../../support/plainuserfixture.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dberror.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/ui/eventguard.h"

#include <QSqlError>

namespace {

// Makes statements fail on the main connection and compares the EDatabaseError that comes out with
// an expected state, sentence and piece of server text. The first test catches the error itself;
// the second lets RunGuarded catch it and reads the recorded box and the log lines. Both rest on
// the fixture's user lacking the right to read one view. The last test builds its QSqlError values
// by hand, so it uses neither the fixture nor a connection.
class DbErrorTest : public PlainUserTest {};

// Several cases hold more than one statement, so a temporary table and the insert that breaks its
// rule go in the same call. The text is read as UTF-8 because some statements carry Norwegian
// letters.
void RunSql(const char* sql)
{
    TDataSet::Exec(ostrel::db::kMainConnection, QString::fromUtf8(sql));
}

TEST_F(DbErrorTest, EachKindOfFailureGetsItsNorwegianSentenceAndKeepsTheServersText)
{
    // Rows that raise an errcode themselves provoke states such as a deadlock without a second
    // session. The states 23503 and 42501 occur twice: with the server's own English text they
    // give a general sentence, with a Norwegian message that message is the sentence. The state
    // alone therefore does not decide.
    const struct {
        const char* sql;
        const char* state;
        // The sentence may take a name from the error: "Feltet navn må fylles ut." holds the
        // column navn of the table n1.
        const char* sentence;
        const char* server; // part of the server's text, kept as the detail
    } cases[] = {
        {"select * from dbo.vDbRettighet", "42501", "Du har ikke tilgang til denne funksjonen.",
         "permission denied for view"},
        {"create temp table u1 (id int primary key); insert into u1 values (1), (1)", "23505",
         "Det finnes allerede en post med den samme verdien. Verdien må være unik.", "duplicate key"},
        {"create temp table p1 (id int primary key); create temp table c1 (p int references p1); "
         "insert into c1 values (1)",
         "23503",
         "Posten henger sammen med andre data: den viser til noe som ikke finnes, eller er i bruk andre steder.",
         "foreign key"},
        {"create temp table n1 (navn text not null); insert into n1 values (null)", "23502",
         "Feltet navn må fylles ut.", "not-null"},
        {"select '2a'::numeric", "22P02", "En verdi har feil form, for eksempel tekst der det skal stå et tall.",
         "invalid input syntax"},
        {"select 123456::numeric(5,2)", "22003", "Et tall er for stort eller har for mange desimaler.",
         "numeric field overflow"},
        {"do $$ begin raise exception using errcode = '40001', message = 'could not serialize'; end $$", "40001",
         "En annen bruker endret de samme dataene samtidig. Ingenting ble lagret; prøv igjen.", "could not serialize"},
        {"do $$ begin raise exception using errcode = '40P01', message = 'deadlock detected'; end $$", "40P01",
         "Endringen ble ikke lagret fordi andre brukere endret de samme dataene samtidig. Prøv igjen.",
         "deadlock detected"},
        {"do $$ begin raise exception using errcode = '57014', message = 'canceling statement'; end $$", "57014",
         "Spørringen ble avbrutt.", "canceling statement"},
        {"do $$ begin raise exception using errcode = '08006', message = 'connection failure'; end $$", "08006",
         "Forbindelsen til databasen ble brutt. Ingenting ble lagret; logg inn på nytt.", "connection failure"},
        {"select ukjent_kolonne from dbo.Vare", "42703", "Det oppstod en feil i en databasespørring.",
         "ukjent_kolonne"},
        // Our own functions speak Norwegian: their message passes as it is.
        {"do $$ begin raise exception 'Ordren er låst av Kari'; end $$", "P0001", "Ordren er låst av Kari",
         "Ordren er låst av Kari"},
        // So do the rules of integrity and access they check themselves.
        {"do $$ begin raise exception using errcode = '23503', message = 'Kunde 7 kan ikke slettes fordi den er brukt i ordrer (1)'; end $$",
         "23503", "Kunde 7 kan ikke slettes fordi den er brukt i ordrer (1)", "Kunde 7 kan ikke slettes"},
        {"do $$ begin raise exception using errcode = '42501', message = 'Du kan ikke endre status på ordren'; end $$",
         "42501", "Du kan ikke endre status på ordren", "Du kan ikke endre status"},
    };
    for (const auto& c : cases) {
        try {
            RunSql(c.sql);
            // Reached when the statement did not fail; the failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << c.sql;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.SqlState(), QLatin1String(c.state)) << c.sql;
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.sentence)) << c.sql;
            // A part is enough, since the server's text also holds names such as that of the
            // constraint.
            EXPECT_TRUE(e.Detail().contains(QString::fromUtf8(c.server))) << c.sql << ": " << e.Detail().toStdString();
        }
    }
}

// A handler that fails on a right the user lacks: the box says so in Norwegian, the server's
// text is behind it and in the log.
TEST_F(DbErrorTest, TheGuardShowsTheSentenceWithTheServersTextAsDetailAndLogsBoth)
{
    // Shared ownership keeps the sink readable after the logger has let go of it.
    auto sink = std::make_shared<TLinesSink>();
    Logger().AddSink(sink);
    // False is the guard's answer for a handler that threw; the exception itself does not reach
    // the test.
    EXPECT_FALSE(ostrel::ui::RunGuarded([] {
        TDataSet d(nullptr, QStringLiteral("qryRettigheter"));
        d.SetConnectionName(ostrel::db::kMainConnection);
        d.SetSQL(QStringLiteral("select * from dbo.vDbRettighet"));
        d.Open();
    }));
    // Comes before the assertions, because a failing ASSERT leaves the test at once and the sink
    // would stay on the logger for later tests.
    Logger().ClearSinks();
    ASSERT_EQ(Boxes->Shown.size(), 1);
    EXPECT_EQ(Boxes->Shown[0].caption, QStringLiteral("Følgende er feil:"));
    EXPECT_EQ(Boxes->Shown[0].text, QStringLiteral("Du har ikke tilgang til denne funksjonen."));
    // The view's name is in small letters because PostgreSQL folds unquoted names: vDbRettighet
    // becomes vdbrettighet.
    EXPECT_TRUE(Boxes->Shown[0].detail.contains(QStringLiteral("permission denied for view vdbrettighet")))
        << Boxes->Shown[0].detail.toStdString();
    const QString logged = sink->Lines().join(QLatin1Char('\n'));
    EXPECT_TRUE(logged.contains(QStringLiteral("Du har ikke tilgang til denne funksjonen."))) << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("permission denied for view vdbrettighet"))) << logged.toStdString();
}

// Errors that Qt's driver reports (a transaction that cannot begin or commit) get the same.
TEST(DbErrorSentence, QtDriverErrorsAreMappedByTheirCode)
{
    // The first row has no native code, so its error type has to lead to the sentence. The second
    // is recognised by 40001, the same state as in the SQL cases, and XX000 falls through to the
    // general sentence.
    const struct {
        QSqlError error;
        const char* sentence;
    } cases[] = {
        {QSqlError(QStringLiteral("server closed the connection unexpectedly"), QString(), QSqlError::ConnectionError),
         "Forbindelsen til databasen ble brutt. Ingenting ble lagret; logg inn på nytt."},
        {QSqlError(QStringLiteral("could not serialize access"), QStringLiteral("Kan ikke lagre"),
                   QSqlError::TransactionError, QStringLiteral("40001")),
         "En annen bruker endret de samme dataene samtidig. Ingenting ble lagret; prøv igjen."},
        {QSqlError(QStringLiteral("something odd"), QString(), QSqlError::UnknownError, QStringLiteral("XX000")),
         "Det oppstod en feil i databasen."},
    };
    for (const auto& c : cases) {
        // The error is returned, not thrown, so the loop needs no try block.
        const EDatabaseError e = ostrel::db::DatabaseError(c.error);
        EXPECT_EQ(e.Message(), QString::fromUtf8(c.sentence));
        EXPECT_TRUE(e.Detail().contains(c.error.databaseText()));
    }
}

} // namespace
