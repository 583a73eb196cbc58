#include "tilldatabase.h"
#include "testdatabase.h"
#include "core/dataset.h"
#include "core/exception.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// The program's password file (PGPASSFILE), made on first use in a folder of its own that
// goes with the program; libpq reads it for every connection without a password.
void AddToPasswordFile(const QString& database, const QString& user, const QString& password)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pgpass"));
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        throw Exception(QStringLiteral("Kan ikke skrive passordfilen %1").arg(path));
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString host;
    int port = 5432;
    ostrel::db::SplitServerText(TPlainUser::TcpServer(), host, port);
    const auto field = [](QString v) { return v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char(':'), QStringLiteral("\\:")); };
    file.write(QStringLiteral("%1:%2:%3:%4:%5\n").arg(field(host)).arg(port).arg(field(database), field(user), field(password)).toUtf8());
    file.close();
    qputenv("PGPASSFILE", path.toLocal8Bit());
}

} // namespace

TTillDatabase::TTillDatabase(const QString& erpConnection, int ikKuId, const QString& avdNr, const QString& kasseNr,
                             const TTillLogin& login, int dbVersion, TTillAuth auth)
    : FIkKuId(ikKuId), FKasseNr(kasseNr), FUser(login.Name()), FPassword(login.Password())
{
    const QString source = qEnvironmentVariable("OSTREL_TEST_TILL_TEMPLATE");
    if (source.isEmpty())
        throw Exception(QStringLiteral("OSTREL_TEST_TILL_TEMPLATE er ikke satt; kjør testene med ctest"));
    FName = CopyTestDatabase(source);
    try {
        ostrel::db::TPgConnection till;
        till.Open(AdminLogin());
        till.Exec(QStringLiteral("update Innstillinger set In_AvdNr = $1, In_KasseNr = $2, In_DbVersion = $3, "
                                 "In_Hoved_Ik_Ku_ID = $4"),
                  {avdNr, kasseNr, dbVersion, ikKuId});
        const QString server = TPlainUser::TcpServer();
        TDataSet::Exec(erpConnection, QStringLiteral(R"(
            insert into KasseType (Kt_Id, Kt_Navn)
            select coalesce(max(Kt_Id), 0) + 1, 'OstrelPOS' from KasseType
             having not exists (select 1 from KasseType where Kt_Navn like '%OstrelPOS%'))"));
        // The demo shop's own tills stay out of a test's copy: a test reaches only its own.
        TDataSet::Exec(erpConnection, QStringLiteral("update InternkundeKasse set Ikk_Aktiv = 0 "
                                                     "where Ikk_Database like left(:Demo, 40) || '\\_kasse%'"),
                       {{QStringLiteral("Demo"), qEnvironmentVariable("OSTREL_TEST_DEMO")}});
        const bool trusted = auth == TTillAuth::PasswordFile;
        const QVariantHash key{{QStringLiteral("Ku"), ikKuId}, {QStringLiteral("Kasse"), kasseNr}};
        QVariantHash row = key;
        row.insert({{QStringLiteral("Server"), server},
                    {QStringLiteral("Database"), FName},
                    {QStringLiteral("Bruker"), FUser},
                    {QStringLiteral("Auth"), trusted ? 1 : 0}});
        TDataSet::Exec(erpConnection, QStringLiteral(R"(
            insert into InternkundeKasse (Ikk_Ik_Ku_ID, Ikk_Kassenummer, Ikk_Aktiv, Ikk_Kt_Id, Ikk_Server,
                                          Ikk_Database, Ikk_Brukernavn, Ikk_AutentiseringType)
            values (:Ku, :Kasse, 1, (select min(Kt_Id) from KasseType where Kt_Navn like '%OstrelPOS%'),
                    :Server, :Database, :Bruker, :Auth)
            on conflict (Ikk_Ik_Ku_ID, Ikk_Kassenummer) do update
               set Ikk_Aktiv = 1, Ikk_Kt_Id = excluded.Ikk_Kt_Id, Ikk_Server = excluded.Ikk_Server,
                   Ikk_Database = excluded.Ikk_Database, Ikk_Brukernavn = excluded.Ikk_Brukernavn,
                   Ikk_AutentiseringType = excluded.Ikk_AutentiseringType)"),
                       row);
        TDataSet::Exec(erpConnection, QStringLiteral("delete from InternkundeKasseHemmelig "
                                                     "where Ikkh_Ik_Ku_ID = :Ku and Ikkh_Kassenummer = :Kasse"),
                       key);
        if (trusted) {
            AddToPasswordFile(FName, FUser, FPassword);
        } else {
            TDataSet::Exec(erpConnection, QStringLiteral("insert into InternkundeKasseHemmelig "
                                                         "(Ikkh_Ik_Ku_ID, Ikkh_Kassenummer, Ikk_Passord) "
                                                         "values (:Ku, :Kasse, :Passord)"),
                           {{QStringLiteral("Ku"), ikKuId}, {QStringLiteral("Kasse"), kasseNr},
                            {QStringLiteral("Passord"), FPassword}});
        }
    } catch (...) {
        DropTestDatabase(FName);
        throw;
    }
}

TTillDatabase::~TTillDatabase()
{
    try {
        DropTestDatabase(FName);
    } catch (...) {
    }
}

ostrel::db::TPgLogin TTillDatabase::AdminLogin() const
{
    ostrel::db::TPgLogin login = ostrel::db::LoginOf(ostrel::db::FromEnvironment());
    login.Database = FName;
    login.ApplicationName = QStringLiteral("ostrel_test");
    return login;
}

ostrel::db::TPgLogin TTillDatabase::TillLogin() const
{
    ostrel::db::TPgLogin login;
    ostrel::db::SplitServerText(TPlainUser::TcpServer(), login.Host, login.Port);
    login.Database = FName;
    login.User = FUser;
    login.Password = FPassword;
    login.ApplicationName = QStringLiteral("ostrel_test");
    return login;
}

void TTillDatabase::SetDbVersion(int version)
{
    ostrel::db::TPgConnection till;
    till.Open(AdminLogin());
    till.Exec(QStringLiteral("update Innstillinger set In_DbVersion = $1"), {version});
}

TTillLogin::TTillLogin()
{
    static int logins = 0;
    // Ikk_Brukernavn takes 20 characters: the role's tag (what the run's dropper knows the
    // program's roles by) with little around it.
    FName = QStringLiteral("k_%1_%2").arg(RoleTag()).arg(++logins);
    FPassword = QString::number(QRandomGenerator::system()->generate64(), 36).rightJustified(13, QLatin1Char('0')) +
                QString::number(QRandomGenerator::system()->generate(), 36).left(7).rightJustified(7, QLatin1Char('0'));
    CreateTestLogin(FName, FPassword, {QStringLiteral("r_OstrelKasse")});
}

TTillLogin::~TTillLogin()
{
    try {
        DropTestRoles({FName});
    } catch (...) {
    }
}
