/*
 * Runs the role and login administration as fixed SQL statements on one named connection. The list
 * methods all go through Names, and the changes call server functions with bound parameters. Where
 * a password is set, ScramVerifier first turns it into a verifier on the client and only that is
 * passed to the statement. ChangeOwnPassword also opens a short-lived second connection to test
 * the old password before it changes anything.
 */
#include "brukerrollerrules.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/pgnative.h"
#include "core/statements.h"

#include <QUuid>
#include <libpq-fe.h>
#include <memory>

namespace ostrel::shell {

namespace {

// The names in Params are the placeholders of the SQL, and the hashes passed by the methods below
// must use the same keys.
const TStatement kUsers{{.Name = "TRoleAdmin.Brukere", .SQL = "select name from dbo.vDatabaseBrukere order by name"}};
const TStatement kRoles{{.Name = "TRoleAdmin.Roller", .SQL = "select name from dbo.vDatabaseRoller order by name"}};
const TStatement kLogins{{.Name = "TRoleAdmin.Logins", .SQL = "select name from dbo.vLogins order by name"}};
const TStatement kRolesOfUser{{.Name = "TRoleAdmin.RollerTilBruker",
                               .SQL = "select Rolle from dbo.vRollemedlemmer where Bruker = :uid order by Rolle",
                               .Params = {{"uid", TParamType::Text}}}};
// With not in, a single null Rolle from the inner select would leave no rows at all, so the query
// relies on the view giving none.
const TStatement kRolesNotOfUser{{.Name = "TRoleAdmin.RollerIkkeTilBruker", .SQL = R"(select name from dbo.vDatabaseRoller
 where name not in (select Rolle from dbo.vRollemedlemmer where Bruker = :uid)
 order by name)",
                                  .Params = {{"uid", TParamType::Text}}}};
// Here :uid carries the name of a role, not of a user; the same holds for kUsersNotInRole.
const TStatement kUsersOfRole{{.Name = "TRoleAdmin.BrukereIRolle",
                               .SQL = "select Bruker from dbo.vRollemedlemmer where Rolle = :uid order by Bruker",
                               .Params = {{"uid", TParamType::Text}}}};
const TStatement kUsersNotInRole{{.Name = "TRoleAdmin.BrukereIkkeIRolle", .SQL = R"(select name from dbo.vDatabaseBrukere
 where name not in (select Bruker from dbo.vRollemedlemmer where Rolle = :uid)
 order by name)",
                                  .Params = {{"uid", TParamType::Text}}}};
const TStatement kAddRoleMember{{.Name = "TRoleAdmin.LeggTilRollemedlem", .SQL = "select dbo.LeggTilRollemedlem(:rolle, :bruker)",
                                 .Params = {{"rolle", TParamType::Text}, {"bruker", TParamType::Text}}}};
const TStatement kDropRoleMember{{.Name = "TRoleAdmin.FjernRollemedlem", .SQL = "select dbo.FjernRollemedlem(:rolle, :bruker)",
                                  .Params = {{"rolle", TParamType::Text}, {"bruker", TParamType::Text}}}};
const TStatement kCreateLogin{{.Name = "TRoleAdmin.OpprettLogin", .SQL = "select dbo.OpprettLogin(:navn, :verifier)",
                               .Params = {{"navn", TParamType::Text}, {"verifier", TParamType::Text}}}};
const TStatement kDropLogin{{.Name = "TRoleAdmin.SlettLogin", .SQL = "select dbo.SlettLogin(:navn)",
                             .Params = {{"navn", TParamType::Text}}}};
const TStatement kGrantDatabaseAccess{{.Name = "TRoleAdmin.GiDatabasetilgang", .SQL = "select dbo.GiDatabasetilgang(:navn)",
                                       .Params = {{"navn", TParamType::Text}}}};
const TStatement kRevokeDatabaseAccess{{.Name = "TRoleAdmin.FjernDatabasetilgang", .SQL = "select dbo.FjernDatabasetilgang(:navn)",
                                        .Params = {{"navn", TParamType::Text}}}};
// session_user is the login that opened the session and does not change with set role, unlike
// current_user.
const TStatement kSessionUser{{.Name = "TRoleAdmin.Innlogging", .SQL = "select session_user::text"}};
const TStatement kChangeOwnPassword{{.Name = "TRoleAdmin.EndreEgetPassord", .SQL = "select dbo.EndreEgetPassord(:verifier)",
                                     .Params = {{"verifier", TParamType::Text}}}};

} // namespace

// The connection must be open, since libpq works on its native handle. The salt differs from call
// to call, so two verifiers of the same password cannot be compared as texts.
QString ScramVerifier(const QSqlDatabase& connection, const QString& userName, const QString& password)
{
    PGconn* conn = ostrel::db::NativeHandle(connection);
    const QByteArray user = userName.toUtf8();
    const QByteArray secret = password.toUtf8();
    // The algorithm is named outright; given null, libpq would ask the server for its
    // password_encryption setting. The result is allocated by libpq and must be released with
    // PQfreemem.
    std::unique_ptr<char, decltype(&PQfreemem)> verifier(
        PQencryptPasswordConn(conn, secret.constData(), user.constData(), "scram-sha-256"), &PQfreemem);
    // A null result means failure, and the reason is kept in the connection, so it is read before
    // any other call on it.
    if (!verifier)
        throw Exception(QStringLiteral("Klarte ikke å lage passordet: ") + QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    return QString::fromUtf8(verifier.get());
}

// Returns the first column of each row in the order the SQL gives; other columns would be ignored.
// No rows give an empty list.
QStringList TRoleAdmin::Names(const TStatement& statement, const QVariantHash& params) const
{
    const std::unique_ptr<TDataSet> q = statement.Open(params, FConnection);
    QStringList names;
    for (q->First(); !q->Eof(); q->Next())
        names << q->Fields().first()->AsString();
    return names;
}

QStringList TRoleAdmin::Users() const
{
    return Names(kUsers);
}

QStringList TRoleAdmin::Roles() const
{
    return Names(kRoles);
}

QStringList TRoleAdmin::Logins() const
{
    return Names(kLogins);
}

QStringList TRoleAdmin::RolesOfUser(const QString& user) const
{
    return Names(kRolesOfUser, {{QStringLiteral("uid"), user}});
}

QStringList TRoleAdmin::RolesNotOfUser(const QString& user) const
{
    return Names(kRolesNotOfUser, {{QStringLiteral("uid"), user}});
}

QStringList TRoleAdmin::UsersOfRole(const QString& role) const
{
    return Names(kUsersOfRole, {{QStringLiteral("uid"), role}});
}

QStringList TRoleAdmin::UsersNotInRole(const QString& role) const
{
    return Names(kUsersNotInRole, {{QStringLiteral("uid"), role}});
}

void TRoleAdmin::AddRoleMember(const QString& role, const QString& user)
{
    kAddRoleMember.Exec({{QStringLiteral("rolle"), role}, {QStringLiteral("bruker"), user}}, FConnection);
}

void TRoleAdmin::DropRoleMember(const QString& role, const QString& user)
{
    kDropRoleMember.Exec({{QStringLiteral("rolle"), role}, {QStringLiteral("bruker"), user}}, FConnection);
}

void TRoleAdmin::CreateLogin(const QString& name, const QString& password)
{
    // The false keeps Qt from opening a closed connection by itself. A failure here throws before
    // anything about the new login is sent.
    const QString verifier = ScramVerifier(QSqlDatabase::database(FConnection, false), name, password);
    kCreateLogin.Exec({{QStringLiteral("navn"), name}, {QStringLiteral("verifier"), verifier}}, FConnection);
}

void TRoleAdmin::DropLogin(const QString& name)
{
    kDropLogin.Exec({{QStringLiteral("navn"), name}}, FConnection);
}

void TRoleAdmin::GrantDatabaseAccess(const QString& name)
{
    kGrantDatabaseAccess.Exec({{QStringLiteral("navn"), name}}, FConnection);
}

void TRoleAdmin::RevokeDatabaseAccess(const QString& name)
{
    kRevokeDatabaseAccess.Exec({{QStringLiteral("navn"), name}}, FConnection);
}

// Works in the order test, verifier, change: each throw comes before the last statement, so the
// password is then left as it was.
void TRoleAdmin::ChangeOwnPassword(const QString& oldPassword, const QString& newPassword)
{
    const QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    // Asked of the server rather than taken from the connection settings, so the test and the
    // verifier concern the login the session really has.
    const QString login = kSessionUser.Value({}, FConnection).toString();

    // The old password must open a connection of its own to the same server and database.
    ostrel::db::ConnectionParams test;
    test.host = db.hostName();
    test.port = db.port();
    test.database = db.databaseName();
    test.user = login;
    test.password = oldPassword;
    test.applicationName = QStringLiteral("Ostrel passordkontroll");
    // Qt keeps connections in one registry for the whole program, and reusing a name there would
    // replace the earlier connection; the UUID gives each test its own.
    const QString testName = QStringLiteral("passwordcheck_") + QUuid::createUuid().toString(QUuid::Id128);
    bool usedPassword = false;
    try {
        QSqlDatabase probe = ostrel::db::Open(testName, test);
        // A server that lets the login in without a password accepts any text as the old one, so a
        // successful connection proves nothing alone. libpq reports 1 only when the server
        // demanded a password and one was used. It has to be asked before probe is closed.
        usedPassword = PQconnectionUsedPassword(ostrel::db::NativeHandle(probe)) == 1;
        probe.close();
    } catch (const Exception&) {
        throw Exception(QStringLiteral("Det gamle passordet er feil."));
    }
    // Placed after the try block because probe must be destroyed first; Qt warns when a connection
    // is removed while a QSqlDatabase still refers to it.
    QSqlDatabase::removeDatabase(testName);
    if (!usedPassword)
        throw Exception(QStringLiteral("Serveren spør ikke om passord for din innlogging her, så det gamle passordet "
                                       "kan ikke kontrolleres. Passordet er ikke endret."));

    // Made on the session's own connection, the one that also runs the change; the test connection
    // is gone by now.
    const QString verifier = ScramVerifier(db, login, newPassword);
    kChangeOwnPassword.Exec({{QStringLiteral("verifier"), verifier}}, FConnection);
}

} // namespace ostrel::shell
