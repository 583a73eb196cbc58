#include "brukerrollerrules.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/pgnative.h"

#include <QUuid>
#include <libpq-fe.h>
#include <memory>

namespace ostrel::shell {

QString ScramVerifier(const QSqlDatabase& connection, const QString& userName, const QString& password)
{
    PGconn* conn = ostrel::db::NativeHandle(connection);
    const QByteArray user = userName.toUtf8();
    const QByteArray secret = password.toUtf8();
    std::unique_ptr<char, decltype(&PQfreemem)> verifier(
        PQencryptPasswordConn(conn, secret.constData(), user.constData(), "scram-sha-256"), &PQfreemem);
    if (!verifier)
        throw Exception(QStringLiteral("Klarte ikke å lage passordet: ") + QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    return QString::fromUtf8(verifier.get());
}

QStringList TRoleAdmin::Names(const QString& sql, const QVariantHash& params) const
{
    TDataSet q(nullptr, QStringLiteral("qryNames"));
    q.SetConnectionName(FConnection);
    q.SetSQL(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
    q.Open();
    QStringList names;
    for (q.First(); !q.Eof(); q.Next())
        names << q.Fields().first()->AsString();
    return names;
}

QStringList TRoleAdmin::Users() const
{
    return Names(QStringLiteral("select name from dbo.vDatabaseBrukere order by name"));
}

QStringList TRoleAdmin::Roles() const
{
    return Names(QStringLiteral("select name from dbo.vDatabaseRoller order by name"));
}

QStringList TRoleAdmin::Logins() const
{
    return Names(QStringLiteral("select name from dbo.vLogins order by name"));
}

QStringList TRoleAdmin::RolesOfUser(const QString& user) const
{
    return Names(QStringLiteral("select Rolle from dbo.vRollemedlemmer where Bruker = :uid order by Rolle"),
                 {{QStringLiteral("uid"), user}});
}

QStringList TRoleAdmin::RolesNotOfUser(const QString& user) const
{
    return Names(QStringLiteral(R"(select name from dbo.vDatabaseRoller
 where name not in (select Rolle from dbo.vRollemedlemmer where Bruker = :uid)
 order by name)"),
                 {{QStringLiteral("uid"), user}});
}

QStringList TRoleAdmin::UsersOfRole(const QString& role) const
{
    return Names(QStringLiteral("select Bruker from dbo.vRollemedlemmer where Rolle = :uid order by Bruker"),
                 {{QStringLiteral("uid"), role}});
}

QStringList TRoleAdmin::UsersNotInRole(const QString& role) const
{
    return Names(QStringLiteral(R"(select name from dbo.vDatabaseBrukere
 where name not in (select Bruker from dbo.vRollemedlemmer where Rolle = :uid)
 order by name)"),
                 {{QStringLiteral("uid"), role}});
}

void TRoleAdmin::AddRoleMember(const QString& role, const QString& user)
{
    TDataSet::Exec(FConnection, QStringLiteral("select dbo.LeggTilRollemedlem(:rolle, :bruker)"),
                   {{QStringLiteral("rolle"), role}, {QStringLiteral("bruker"), user}});
}

void TRoleAdmin::DropRoleMember(const QString& role, const QString& user)
{
    TDataSet::Exec(FConnection, QStringLiteral("select dbo.FjernRollemedlem(:rolle, :bruker)"),
                   {{QStringLiteral("rolle"), role}, {QStringLiteral("bruker"), user}});
}

void TRoleAdmin::CreateLogin(const QString& name, const QString& password)
{
    const QString verifier = ScramVerifier(QSqlDatabase::database(FConnection, false), name, password);
    TDataSet::Exec(FConnection, QStringLiteral("select dbo.OpprettLogin(:navn, :verifier)"),
                   {{QStringLiteral("navn"), name}, {QStringLiteral("verifier"), verifier}});
}

void TRoleAdmin::DropLogin(const QString& name)
{
    TDataSet::Exec(FConnection, QStringLiteral("select dbo.SlettLogin(:navn)"), {{QStringLiteral("navn"), name}});
}

void TRoleAdmin::GrantDatabaseAccess(const QString& name)
{
    TDataSet::Exec(FConnection, QStringLiteral("select dbo.GiDatabasetilgang(:navn)"), {{QStringLiteral("navn"), name}});
}

void TRoleAdmin::RevokeDatabaseAccess(const QString& name)
{
    TDataSet::Exec(FConnection, QStringLiteral("select dbo.FjernDatabasetilgang(:navn)"), {{QStringLiteral("navn"), name}});
}

void TRoleAdmin::ChangeOwnPassword(const QString& oldPassword, const QString& newPassword)
{
    const QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    const QString login = TDataSet::SelectValue(FConnection, QStringLiteral("select session_user::text")).toString();

    // The old password must open a connection of its own to the same server and database.
    ostrel::db::ConnectionParams test;
    test.host = db.hostName();
    test.port = db.port();
    test.database = db.databaseName();
    test.user = login;
    test.password = oldPassword;
    test.applicationName = QStringLiteral("Ostrel passordkontroll");
    const QString testName = QStringLiteral("passwordcheck_") + QUuid::createUuid().toString(QUuid::Id128);
    bool usedPassword = false;
    try {
        QSqlDatabase probe = ostrel::db::Open(testName, test);
        usedPassword = PQconnectionUsedPassword(ostrel::db::NativeHandle(probe)) == 1;
        probe.close();
    } catch (const Exception&) {
        throw Exception(QStringLiteral("Det gamle passordet er feil."));
    }
    QSqlDatabase::removeDatabase(testName);
    if (!usedPassword)
        throw Exception(QStringLiteral("Serveren spør ikke om passord for din innlogging her, så det gamle passordet "
                                       "kan ikke kontrolleres. Passordet er ikke endret."));

    const QString verifier = ScramVerifier(db, login, newPassword);
    TDataSet::Exec(FConnection, QStringLiteral("select dbo.EndreEgetPassord(:verifier)"),
                   {{QStringLiteral("verifier"), verifier}});
}

} // namespace ostrel::shell
