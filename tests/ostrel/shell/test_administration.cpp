// The administrator tools' rules against the real server: logins, users and roles as
// PostgreSQL roles, the own password, the ad-hoc script runner, internal messages with their
// row-level security and the last step of the first-run setup. Plain users' work runs as a
// login of r_OstrelUser over TCP.
#include "shellfixture.h"
#include "../../support/testdatabase.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/utilities.h"
#include "ostrel/shell/brukerrollerrules.h"
#include "ostrel/shell/queryanalyzerrules.h"
#include "ostrel/shell/sendmessagedlgrules.h"

#include <QSqlDatabase>
#include <unistd.h>

using namespace ostrel::shell;

namespace {

// Fixture for rules that depend on who is logged in. Sql and Value keep working on the test's own
// connection, while ConnectAs opens further ones over TCP as the logins a test makes, so the
// server applies those logins' rights and not the test account's.
class AdminTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        NewDatabase();
    }
    void TearDown() override
    {
        // Closed before the base class restores the database and drops the roles, so that no
        // session of a test login is still open then.
        for (const QString& c : FConnections)
            RemoveConnection(c);
        ShellTest::TearDown();
        DropTestRoles(FExtraRoles); // after the database, which holds their grants
    }

    // A connection over TCP as a login with its password.
    QString ConnectAs(const QString& login, const QString& password)
    {
        const QString name = QStringLiteral("admin_%1").arg(FConnections.size());
        ostrel::db::ConnectionParams p;
        const QString server = TcpServer();
        p.host = server.section(QLatin1Char(':'), 0, 0);
        p.port = server.section(QLatin1Char(':'), 1).toInt();
        p.user = login;
        p.password = password;
        p.database = DatabaseName();
        ostrel::db::Open(name, p);
        // Listed only once Open has returned. A refused login therefore leaves its number to the
        // next connection, while a connection that CanLogIn has closed keeps its place and its
        // name is not used again.
        FConnections << name;
        return name;
    }

    // Any Exception counts as a refusal, whatever its cause. That is why the tests set a false
    // answer beside a true one for the same login: together they show that the password made the
    // difference.
    bool CanLogIn(const QString& login, const QString& password)
    {
        try {
            RemoveConnection(ConnectAs(login, password));
            return true;
        } catch (const Exception&) {
            return false;
        }
    }

    // A login that is an administrator of the database (no superuser).
    QString NewAdministrator(QString& password)
    {
        const QString name = CreateLogin(password);
        // Comes on top of r_OstrelUser, which CreateLogin has granted already.
        Sql(QStringLiteral("grant \"r_OstrelAdministrator\" to ") + ostrel::db::QuoteIdent(name));
        return name;
    }

    QStringList FConnections;
    // Roles made by the code under test, which CreateLogin has not put on the base class's own
    // list.
    QStringList FExtraRoles;
};

} // namespace

TEST_F(AdminTest, AnAdministratorCreatesALoginThatIsAUserOfTheDatabaseWithItsPassword)
{
    QString adminPassword;
    const QString admin = NewAdministrator(adminPassword);
    TRoleAdmin roles(ConnectAs(admin, adminPassword));

    // A quote and Norwegian letters travel as they are, in the name and the password.
    const QString login = QStringLiteral("ny'bruker_%1").arg(RoleTag());
    // Noted before the call, so the role is dropped even when a later check ends the test early.
    FExtraRoles << login;
    roles.CreateLogin(login, QStringLiteral("Blåbær'pai 1"));
    EXPECT_TRUE(roles.Logins().contains(login));
    EXPECT_TRUE(roles.Users().contains(login));
    // Compared as a whole list: a new login gets this one role and no other.
    EXPECT_EQ(roles.RolesOfUser(login), QStringList{QStringLiteral("r_OstrelUser")});
    EXPECT_TRUE(CanLogIn(login, QStringLiteral("Blåbær'pai 1")));
    // Differs from the right password only in the case of its first letter.
    EXPECT_FALSE(CanLogIn(login, QStringLiteral("blåbær'pai 1")));
    // The server stored a SCRAM verifier, which is all that travelled.
    EXPECT_TRUE(Value(QStringLiteral("select rolpassword from pg_authid where rolname = :n"), {{QStringLiteral("n"), login}})
                    .toString()
                    .startsWith(QStringLiteral("SCRAM-SHA-256$")));

    // "<<" and ">>" on the users page move a role between the two lists.
    roles.AddRoleMember(QStringLiteral("r_OstrelPersonalController"), login);
    EXPECT_TRUE(roles.RolesOfUser(login).contains(QStringLiteral("r_OstrelPersonalController")));
    // Both lists are asked after each move, since a role must leave the one when it enters the
    // other.
    EXPECT_FALSE(roles.RolesNotOfUser(login).contains(QStringLiteral("r_OstrelPersonalController")));
    EXPECT_TRUE(roles.UsersOfRole(QStringLiteral("r_OstrelPersonalController")).contains(login));
    roles.DropRoleMember(QStringLiteral("r_OstrelPersonalController"), login);
    EXPECT_TRUE(roles.RolesNotOfUser(login).contains(QStringLiteral("r_OstrelPersonalController")));
    EXPECT_TRUE(roles.UsersNotInRole(QStringLiteral("r_OstrelPersonalController")).contains(login));

    // Access to the database goes and comes back; deleting removes the login.
    roles.RevokeDatabaseAccess(login);
    // Losing the database is not losing the login: the role is gone from Users() but stays in
    // Logins(), which is what lets GrantDatabaseAccess bring it back without a new password.
    EXPECT_FALSE(roles.Users().contains(login));
    EXPECT_TRUE(roles.Logins().contains(login));
    roles.GrantDatabaseAccess(login);
    EXPECT_TRUE(roles.RolesOfUser(login).contains(QStringLiteral("r_OstrelUser")));
    roles.DropLogin(login);
    EXPECT_FALSE(roles.Logins().contains(login));
}

TEST_F(AdminTest, PlainUsersAndPlainPasswordsAreRefusedByTheServer)
{
    QString password;
    const QString user = CreateLogin(password);
    const QString connection = ConnectAs(user, password);
    TRoleAdmin roles(connection);
    const QString login = QStringLiteral("nope_%1").arg(RoleTag());
    FExtraRoles << login;
    EXPECT_THROW(roles.CreateLogin(login, QStringLiteral("x")), Exception);
    // The user tries to raise itself to administrator, with nobody else's rights involved.
    EXPECT_THROW(roles.AddRoleMember(QStringLiteral("r_OstrelAdministrator"), user), Exception);
    // Asked over the test's own connection: the refused call must not have left a role behind.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from pg_roles where rolname = :n"), {{QStringLiteral("n"), login}}).toInt(), 0);

    // Even an administrator cannot send a password in the clear, nor touch a superuser.
    QString adminPassword;
    const QString admin = NewAdministrator(adminPassword);
    const QString adminConnection = ConnectAs(admin, adminPassword);
    try {
        // Calls the database function directly, past TRoleAdmin, which would have sent a verifier
        // in place of the password.
        TDataSet::Exec(adminConnection, QStringLiteral("select dbo.OpprettLogin(:n, 'hemmelig')"), {{QStringLiteral("n"), login}});
        ADD_FAILURE() << "a plain password was accepted";
    } catch (const Exception& e) {
        // The text is checked because an administrator may call the function: the refusal has to
        // be about the form of the password and not about a missing right.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("SCRAM"))) << e.Message().toStdString();
    }
    EXPECT_THROW(TRoleAdmin(adminConnection).RevokeDatabaseAccess(OsLogin()), Exception);
}

TEST_F(AdminTest, TheOwnPasswordChangesOnlyWithTheRightOldPassword)
{
    QString password;
    const QString user = CreateLogin(password);
    TRoleAdmin roles(ConnectAs(user, password));
    try {
        roles.ChangeOwnPassword(QStringLiteral("feil"), QStringLiteral("Nytt-1"));
        ADD_FAILURE() << "a wrong old password was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Det gamle passordet er feil."));
    }
    // The refused change must leave the old password working.
    EXPECT_TRUE(CanLogIn(user, password));

    // The new password holds a letter outside ASCII, so the verifier made for it has to agree with
    // what a later login computes from the same text.
    roles.ChangeOwnPassword(password, QStringLiteral("Nytt-æ-1"));
    EXPECT_TRUE(CanLogIn(user, QStringLiteral("Nytt-æ-1")));
    EXPECT_FALSE(CanLogIn(user, password));
}

TEST_F(AdminTest, APlainUsersScriptReadsButNeverWrites)
{
    QString password;
    const QString user = CreateLogin(password);
    TQueryRunner runner(ConnectAs(user, password));

    // An article number keeps its leading zeros; a decimal stays exact.
    TQueryResult r = runner.Run(QStringLiteral("select '000123'::text as va_id, 12.345::numeric as pris, 7 as antall"), {});
    ASSERT_TRUE(r.HasResultSet);
    EXPECT_EQ(r.Columns, (QStringList{QStringLiteral("va_id"), QStringLiteral("pris"), QStringLiteral("antall")}));
    // Read as a number the value would come back as 123.
    EXPECT_EQ(r.Rows.at(0).at(0).toString(), QStringLiteral("000123"));
    EXPECT_EQ(r.Rows.at(0).at(1).toString(), QStringLiteral("12.345"));
    EXPECT_EQ(r.Kinds.at(2), TQueryColumnKind::Integer);

    // Read before the attempts and compared after them, so a write that slipped through shows even
    // if its script also raised the right message.
    const QString before = Value(QStringLiteral("select ku_navn from kunde where ku_id = 1000")).toString();
    struct Case {
        const char* script;
        const char* message;
    };
    // Three ways to write: a plain update, a commit placed first to end a surrounding transaction
    // before the update, and an update inside a WITH whose outer statement is a select. The second
    // is stopped for holding two statements, the others for changing data.
    const Case cases[] = {
        {"update kunde set ku_navn = 'X' where ku_id = 1000",
         "Du kan kun utføre spørringer som returnerer data. Sletting av data o.l. er ikke lov."},
        {"commit; update kunde set ku_navn = 'X' where ku_id = 1000",
         "Et script som ikke kan endre data kan bare ha én spørring."},
        {"with x as (update kunde set ku_navn = 'X' where ku_id = 1000 returning 1) select * from x",
         "Du kan kun utføre spørringer som returnerer data. Sletting av data o.l. er ikke lov."},
    };
    for (const Case& c : cases) {
        try {
            runner.Run(QString::fromUtf8(c.script), {});
            ADD_FAILURE() << c.script;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message)) << c.script;
            // The text is kept in the runner as well as thrown, so it can still be shown once the
            // exception has been handled.
            EXPECT_TRUE(runner.LastMessages().contains(QString::fromUtf8(c.message)));
        }
    }
    EXPECT_EQ(Value(QStringLiteral("select ku_navn from kunde where ku_id = 1000")).toString(), before);

    // A word is no reason to refuse: a read of something named "update" runs.
    r = runner.Run(QStringLiteral("select 'UPDATE DELETE INSERT PROC' as tekst"), {});
    EXPECT_EQ(r.Rows.size(), 1u);
    // Only blanks and a line break: there is no statement to run, and that is an error rather than
    // an empty result.
    EXPECT_THROW(runner.Run(QStringLiteral("  \n "), {}), Exception);
}

TEST_F(AdminTest, AnAdministratorsScriptChangesDataAndALongScriptIsCutByTheTimeOut)
{
    QString password;
    const QString admin = NewAdministrator(password);
    TQueryRunner runner(ConnectAs(admin, password));
    TQueryOptions options;
    options.AllowChanges = true;
    // With UpdateOnly the answer is the server's command tags and no result set, as the next
    // checks show.
    options.UpdateOnly = true;
    const TQueryResult r = runner.Run(QStringLiteral("update kunde set ku_navn = 'Ny' where ku_id = 1000;\n"
                                                     "update kunde set ku_adresse2 = 'B' where ku_id = 1000"),
                                      options);
    EXPECT_FALSE(r.HasResultSet);
    // One tag per statement, in script order; each update meets the single row with ku_id 1000,
    // hence "UPDATE 1" twice.
    EXPECT_EQ(r.Messages, (QStringList{QStringLiteral("UPDATE 1"), QStringLiteral("UPDATE 1")}));
    // Read over another connection, so the changes have been committed and not just made: 'Ny' and
    // 'B' give "NyB".
    EXPECT_EQ(Value(QStringLiteral("select ku_navn || ku_adresse2 from kunde where ku_id = 1000")).toString(),
              QStringLiteral("NyB"));

    TQueryOptions slow;
    // One second against a sleep of thirty, so only the time-out can end the script this early.
    slow.TimeoutSeconds = 1;
    try {
        runner.Run(QStringLiteral("select pg_sleep(30)"), slow);
        ADD_FAILURE() << "the time-out did not cut the script";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Spørringen ble avbrutt"))) << e.Message().toStdString();
    }
    // The connection is usable again afterwards.
    EXPECT_EQ(runner.Run(QStringLiteral("select 1"), {}).Rows.size(), 1u);
}

TEST_F(AdminTest, TheSuggestedFileNameComesFromTheFirstLine)
{
    EXPECT_EQ(TQueryRunner::SuggestedFileName(QStringLiteral("-- filename=salg.xlsx\nselect 1")), QStringLiteral("salg.xlsx"));
    // Here the name stands on the second line, and the suggestion is empty.
    EXPECT_EQ(TQueryRunner::SuggestedFileName(QStringLiteral("select 1\n-- FILENAME=x")), QString());
}

TEST_F(AdminTest, OnlySenderAndRecipientReadAMessageAndNobodySendsInAnothersName)
{
    QString pa, pb, pc;
    const QString a = CreateLogin(pa), b = CreateLogin(pb), c = CreateLogin(pc);
    // Anne, Bjørn and Carl are tied to real logins through an_bruker_id. Dina's 'ingen' is no
    // login made here, so she can be a recipient without ever being online.
    Sql(QStringLiteral("insert into ansatt (an_id, an_navn, an_bruker_id, an_aktiv) values "
                       "('AAA', 'Anne', :a, 1), ('BBB', 'Bjørn', :b, 1), ('CCC', 'Carl', :c, 1), ('DDD', 'Dina', 'ingen', 1)"),
        {{QStringLiteral("a"), a}, {QStringLiteral("b"), b}, {QStringLiteral("c"), c}});
    // Opening the connections is what makes the three count as logged in.
    const QString ca = ConnectAs(a, pa), cb = ConnectAs(b, pb), cc = ConnectAs(c, pc);

    TMessageRules rules(ca);
    // Logged in now: the three sessions above; Dina has no session.
    QStringList online;
    for (const TAnsatt& e : rules.Recipients(true))
        online << e.An_Id;
    EXPECT_TRUE(online.contains(QStringLiteral("BBB")));
    EXPECT_FALSE(online.contains(QStringLiteral("DDD")));
    QStringList all;
    for (const TAnsatt& e : rules.Recipients(false))
        all << e.An_Id;
    EXPECT_TRUE(all.contains(QStringLiteral("DDD")));

    // Three entries but two different recipients: the repeated BBB must give one message, which
    // makes two rows in all.
    rules.Send(QStringLiteral("AAA"), {QStringLiteral("BBB"), QStringLiteral("BBB"), QStringLiteral("DDD")},
               QStringLiteral("Møte kl. 14 ✓"));
    // The same count on each connection gives different answers, because row-level security hides
    // the rows a login neither sent nor received.
    const auto count = [](const QString& connection) {
        return TDataSet::SelectValue(connection, QStringLiteral("select count(*) from melding")).toInt();
    };
    EXPECT_EQ(count(ca), 2); // once per recipient
    EXPECT_EQ(count(cb), 1);
    EXPECT_EQ(count(cc), 0);
    const QByteArray stored =
        TDataSet::SelectValue(cb, QStringLiteral("select me_tekst from melding")).toByteArray();
    // The stored bytes do not show the text as it was written; it takes UnscrambleText with the
    // message key to get it back.
    EXPECT_FALSE(stored.contains("kl. 14"));
    EXPECT_EQ(UnscrambleText(stored, MessageScrambleKey), QStringLiteral("Møte kl. 14 ✓"));

    // Carl's session gives Anne's code as the sender. The server refuses, and Bjørn's count of one
    // shows that nothing was stored.
    EXPECT_THROW(TMessageRules(cc).Send(QStringLiteral("AAA"), {QStringLiteral("BBB")}, QStringLiteral("falsk")), Exception);
    EXPECT_EQ(count(cb), 1);
    // A message to nobody and a message of blanks are both errors, not silent successes.
    EXPECT_THROW(rules.Send(QStringLiteral("AAA"), {}, QStringLiteral("x")), Exception);
    EXPECT_THROW(rules.Send(QStringLiteral("AAA"), {QStringLiteral("BBB")}, QStringLiteral("  ")), Exception);
}

TEST_F(AdminTest, FinishingTheSetupFillsTheMainDepartmentAndMakesTheFirstEmployeeOnce)
{
    Sql(QStringLiteral("update innstillinger set in_firmanavn = 'Kjøpmann Hansen og Sønner Handel AS', "
                       "in_firmaadresse1 = 'Storgata 1', in_firmaadresse2 = 'Postboks 2', in_kontonummer = '12345678903', "
                       "in_mvasats = 15"));
    // Clears the way: the first call below has to make the KH row itself.
    Sql(QStringLiteral("delete from standardverdi where sv_an_id = 'KH'"));
    Sql(QStringLiteral("select dbo.FullforOppsett('KH', 'Kari Hansen')"));
    // The company name has 35 characters and ik_kassebong1 keeps the first 22, "Kjøpmann Hansen og
    // Søn"; the customer row checked next holds it whole.
    EXPECT_EQ(Value(QStringLiteral("select ik_kassebong1 || '|' || ik_kassebong2 || '|' || ik_kontonummer || '|' || ik_mvasats::text "
                                   "from internkunde join innstillinger on ik_ku_id = in_hoved_ik_ku_id"))
                  .toString(),
              QStringLiteral("Kjøpmann Hansen og Søn|Storgata 1|12345678903|15"));
    EXPECT_EQ(Value(QStringLiteral("select ku_navn from kunde join innstillinger on ku_id = in_hoved_ik_ku_id")).toString(),
              QStringLiteral("Kjøpmann Hansen og Sønner Handel AS"));
    // The new employee is tied to the account that ran the function, followed by 1 for the
    // suggested customer type and 1 for an_avtalebok.
    EXPECT_EQ(Value(QStringLiteral("select an_bruker_id || an_forslag_kundetype || an_avtalebok from ansatt where an_id = 'KH'"))
                  .toString(),
              OsLogin() + QStringLiteral("11"));
    EXPECT_EQ(Value(QStringLiteral("select sv_kundetype from standardverdi where sv_an_id = 'KH'")).toInt(), 1);

    // Moves the value off its default of 1, so the second run would give itself away if it wrote
    // the row again.
    Sql(QStringLiteral("update standardverdi set sv_kundetype = 2 where sv_an_id = 'KH'"));
    Sql(QStringLiteral("select dbo.FullforOppsett('KH', 'Annen Navn')"));
    // Neither the name nor the customer type follows the second call: 'Kari Hansen' and 2 are
    // still there, joined to "Kari Hansen2".
    EXPECT_EQ(Value(QStringLiteral("select an_navn || sv_kundetype from ansatt join standardverdi on sv_an_id = an_id "
                                   "where an_id = 'KH'"))
                  .toString(),
              QStringLiteral("Kari Hansen2"));
    // Only a name, or only initials: no employee.
    Sql(QStringLiteral("select dbo.FullforOppsett('', 'Bare Navn')"));
    // A name without initials has no key to be stored under, so no employee is made.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from ansatt where an_navn = 'Bare Navn'")).toInt(), 0);
}
