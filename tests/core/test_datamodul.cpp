// The login sequence of the data module, the facts it leaves behind and the settings row.
#include "test_datamodul_fixture.h"
#include "core/applicationpath.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/installationfacts.h"
#include "core/pgconnection.h"
#include "core/pgquery.h"
#include "core/rightsrows.h"
#include "core/utilities.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Asks over one of the module's own named connections, so the answer describes that session: its
// current user, its backend's process id or one of its settings.
QString SessionValue(const QString& connection, const QString& sql)
{
    return TDataSet::SelectValue(connection, sql).toString();
}

// Sets (or, with empty text, removes) the variables a remote session exports.
void SetRemoteSession(const QString& client, const QString& domain)
{
    // Removed whatever the arguments are, so that a test run started over SSH does not bring the
    // variables of its own session into the cases.
    qunsetenv("SSH_CONNECTION");
    // Empty text unsets the variable and does not set it to an empty value.
    client.isEmpty() ? qunsetenv("CLIENTNAME") : qputenv("CLIENTNAME", client.toUtf8());
    domain.isEmpty() ? qunsetenv("CLIENTDOMAIN") : qputenv("CLIENTDOMAIN", domain.toUtf8());
}

} // namespace

TEST_F(DataModulTest, LoginLeavesTheFactsOfTheLogin)
{
    QStringList panels;
    // Set before the login because the login itself writes the panels that are checked below.
    Module().StatusPanelWriter = [&](int panel, const QString& text) { panels << QStringLiteral("%1:%2").arg(panel).arg(text); };
    ConnectModuleAsOsUser();
    TdmDataModul& m = Module();

    const QString login = Value(QStringLiteral("select session_user")).toString();
    ASSERT_TRUE(m.Connected());
    EXPECT_TRUE(m.IsWindowsAuthenticated());
    EXPECT_EQ(m.sUserName(), login);
    EXPECT_EQ(m.CurrentUser(), login);
    EXPECT_TRUE(m.IsOstrelAdmin()); // the test runs as superuser
    EXPECT_TRUE(m.IsPersonelController()); // as is the superuser
    EXPECT_TRUE(panels.contains(QStringLiteral("1:Bruker: ") + login)) << panels.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(panels.contains(QStringLiteral("3:Database: ") + DatabaseName()));

    ASSERT_TRUE(m.Innstillinger->Active());
    EXPECT_EQ(m.Innstillinger->FieldByName(QStringLiteral("In_Firmanavn"))->AsString(), QStringLiteral("Ostrel Demo AS"));
    EXPECT_EQ(m.Hoved_La_Id, QStringLiteral("NO"));
    EXPECT_EQ(m.Hoved_Spr_Id, QStringLiteral("NO"));
    EXPECT_EQ(m.Hoved_Pro_Id, 1);
    EXPECT_EQ(m.Hoved_Vu_Id, QStringLiteral("NOK"));
    EXPECT_TRUE(m.qryStandardVerdi->Active());
    EXPECT_TRUE(TRightsRows::HasLoader());

    // Writes stop once the program is quitting.
    panels.clear();
    // Setting the server name would otherwise write to a status panel. The list was emptied just
    // before, so a single entry would show that the flag is not heeded.
    m.bIsQuitting = true;
    m.SetsServer(QStringLiteral("db1"));
    EXPECT_TRUE(panels.isEmpty());

    // Logging out undoes what the login set up: the settings dataset is closed and the loader of
    // the rights rows is taken away.
    m.Disconnect();
    EXPECT_FALSE(m.Connected());
    EXPECT_FALSE(m.Innstillinger->Active());
    EXPECT_FALSE(TRightsRows::HasLoader());
}

TEST_F(DataModulTest, ProviderComesFromTheIniFileBesideTheProgram)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The ini file takes its folder and its name from this program path, so the module reads
    // Ostrel.ini in the temporary folder.
    ResetApplicationFolder(folder.filePath(QStringLiteral("Ostrel")));
    struct Case {
        const char* ini; // nullptr: no file
        TConnectionProvider before, after;
    };
    // A known name is taken in either case. An unknown name or a missing file leaves the provider
    // as it was, but a file without the key sets prAuto, so the before value differs from prAuto
    // where that must show.
    const Case cases[] = {
        {"[Connection]\nProvider=nativeclient\n", TConnectionProvider::prAuto, TConnectionProvider::prNativeClient},
        {"[Connection]\nProvider=Compact\n", TConnectionProvider::prAuto, TConnectionProvider::prCompact},
        {"[Connection]\nProvider=odbc\n", TConnectionProvider::prCompact, TConnectionProvider::prCompact},
        {"[Connection]\n", TConnectionProvider::prCompact, TConnectionProvider::prAuto}, // "Auto" is the default
        {nullptr, TConnectionProvider::prNativeClient, TConnectionProvider::prNativeClient},
    };
    for (const Case& c : cases) {
        QFile::remove(folder.filePath(QStringLiteral("Ostrel.ini")));
        if (c.ini) {
            QFile f(folder.filePath(QStringLiteral("Ostrel.ini")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.ini);
        }
        // Each case logs in with a new module, so the provider left by the previous case cannot
        // pass for the result of this one.
        TdmDataModul& m = NewModule();
        m.SetProvider(c.before);
        ConnectModuleAsOsUser(); // the socket login
        EXPECT_EQ(int(m.Provider()), int(c.after)) << (c.ini ? c.ini : "no file");
    }
    // The program path is shared by the process and points into a temporary folder that is about
    // to be removed.
    ResetApplicationFolder();
}

// The list matters only when the session gives both a client and a domain and the login has rows
// in it. One row must then match on client or domain, with case and surrounding blanks ignored. A
// row with neither opens for everyone if it is the login's only row, but not beside another.
TEST_F(DataModulTest, ClientAccessList)
{
    const QString login = PlainUser().Name();
    // A null pointer is stored as a database null, which differs from an empty text.
    struct Row {
        const char* client;
        const char* domain;
    };
    struct Case {
        const char* name;
        QList<Row> rows;
        const char* sessionClient;
        const char* sessionDomain;
        bool allowed;
    };
    const QList<Case> cases = {
        {"no remote session", {{"ANNEN", "ANNET"}}, "", "", true},
        {"client without domain", {{"ANNEN", "ANNET"}}, "KLIENT7", "", true},
        {"login not listed", {}, "KLIENT7", "FIRMA", true},
        {"one row without client and domain", {{nullptr, nullptr}}, "KLIENT7", "FIRMA", true},
        {"client in other case with blanks", {{" klient7 ", nullptr}}, "KLIENT7", "FIRMA", true},
        {"domain matches", {{"ANNEN", " firma"}}, "KLIENT7", "FIRMA", true},
        {"second row matches", {{"ANNEN", nullptr}, {nullptr, "FIRMA"}}, "KLIENT7", "FIRMA", true},
        {"no row matches", {{"ANNEN", "ANNET"}}, "KLIENT7", "FIRMA", false},
        {"open row beside another", {{nullptr, nullptr}, {"ANNEN", nullptr}}, "KLIENT7", "FIRMA", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sql(QStringLiteral("delete from ClientAccessList"));
        for (const Row& r : c.rows)
            Sql(QStringLiteral("insert into ClientAccessList (LoginName, ClientName, DomainName) values (:L, :C, :D)"),
                {{QStringLiteral("L"), login},
                 {QStringLiteral("C"), r.client ? QVariant(QString::fromUtf8(r.client)) : QVariant()},
                 {QStringLiteral("D"), r.domain ? QVariant(QString::fromUtf8(r.domain)) : QVariant()}});
        // Set before the module connects, because the access check is part of the login and a
        // refused login must leave the module disconnected.
        SetRemoteSession(QString::fromUtf8(c.sessionClient), QString::fromUtf8(c.sessionDomain));
        TdmDataModul& m = NewModule();
        if (c.allowed) {
            EXPECT_NO_THROW(ConnectModule());
            EXPECT_TRUE(m.Connected());
        } else {
            try {
                ConnectModule();
                ADD_FAILURE() << "the login was allowed";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Du har ikke tilgang"));
            }
            EXPECT_FALSE(m.Connected());
        }
    }
    // The environment outlives the test, and a client and domain left in it would subject later
    // logins to the list.
    SetRemoteSession(QString(), QString());
}

// A libpq connection of its own (for COPY) logs in as the main connection did, and acts as
// the same role when the module runs as another user.
TEST_F(DataModulTest, AConnectionOfItsOwnLogsInAsTheMainConnection)
{
    ConnectModule();
    ostrel::db::TPgConnection own;
    // No login details are passed in, so the main connection has to be logged in first.
    own.OpenAsMainConnection(QStringLiteral("test"));
    EXPECT_EQ(own.Value(QStringLiteral("select session_user::text")).toString(), PlainUser().Name());
    EXPECT_TRUE(own.Login().Password.isEmpty()) << "the password is not kept";

    const QString role = CreateRole(QStringLiteral("dm_own"));
    Sql(QStringLiteral("grant \"r_OstrelUser\" to ") + ostrel::db::QuoteIdent(role));
    NewModule().RunAsUser = role;
    ConnectModuleAsOsUser(); // impersonating takes an administrator
    // The same object is opened again and now follows the new module's login. Two users have to be
    // told apart here: current_user is the role acted as, while session_user remains the account
    // that logged in.
    own.OpenAsMainConnection(QStringLiteral("test"));
    EXPECT_EQ(own.Value(QStringLiteral("select current_user::text")).toString(), role);
    EXPECT_EQ(own.Value(QStringLiteral("select session_user::text")).toString(),
              Value(QStringLiteral("select session_user")).toString());
}

TEST_F(DataModulTest, RunAsUserActsOnBothConnections)
{
    const QString role = CreateRole(QStringLiteral("dm_runas"));
    Sql(QStringLiteral("grant \"r_OstrelUser\" to ") + ostrel::db::QuoteIdent(role));
    Module().RunAsUser = role;
    ConnectModuleAsOsUser(); // impersonating takes an administrator
    TdmDataModul& m = Module();
    EXPECT_EQ(SessionValue(ostrel::db::kMainConnection, QStringLiteral("select current_user")), role);
    EXPECT_EQ(SessionValue(ostrel::db::kMainConnection, QStringLiteral("select dbo.GetCurrentUser()")), role);
    // The second connection is opened here, after the login, and must take on the role by itself.
    // Otherwise statements sent over it would run with the rights of the account that logged in.
    m.SecondConnection();
    EXPECT_EQ(SessionValue(ostrel::db::kSecondConnection, QStringLiteral("select current_user")), role);
    // The login itself stays the session user.
    EXPECT_EQ(m.sUserName(), Value(QStringLiteral("select session_user")).toString());

    // Personnel controller follows the impersonated user.
    EXPECT_FALSE(m.IsPersonelController());
    // Granted while the module is connected and seen by the next call, so the membership is not
    // kept from the login.
    Sql(QStringLiteral("grant \"r_OstrelPersonalController\" to ") + ostrel::db::QuoteIdent(role));
    EXPECT_TRUE(m.IsPersonelController());

    // The role name is a value: text that would end the statement is just an unknown role.
    for (const QString& bad : {QStringLiteral("finnes_ikke_%1").arg(role), QStringLiteral("x', false); drop table feillogg; --")}) {
        TdmDataModul& other = NewModule();
        other.RunAsUser = bad;
        EXPECT_THROW(ConnectModuleAsOsUser(), Exception);
        EXPECT_FALSE(other.Connected());
    }
    // to_regclass gives null for a table that does not exist, so this fails if the drop in the
    // role name above was ever run as a statement.
    EXPECT_TRUE(Value(QStringLiteral("select to_regclass('dbo.feillogg') is not null")).toBool());
}

// Administrator and personnel controller are separate rights: neither case that grants one gives
// the other. In the nested case the login is a member of a group role and only the group holds the
// administrator role, so indirect membership must count too.
TEST_F(DataModulTest, AdministratorAndPersonnelControllerAreRoleMembers)
{
    struct Case {
        const char* name;
        QStringList roles; // granted to the login besides r_OstrelUser
        bool nested;       // through a role of the run's own
        bool admin, controller;
    };
    const QList<Case> cases = {
        {"user", {}, false, false, false},
        {"administrator", {QStringLiteral("r_OstrelAdministrator")}, false, true, false},
        {"administrator through another role", {QStringLiteral("r_OstrelAdministrator")}, true, true, false},
        {"personnel controller", {QStringLiteral("r_OstrelPersonalController")}, false, false, true},
    };
    // The port has to be written into the server name, so the usual PostgreSQL port is filled in
    // when the test's parameters give none.
    const QString port = QString::number(Params().port > 0 ? Params().port : 5432);
    // Over TCP with a password; the port given in both forms a server name takes.
    const QStringList servers = {QStringLiteral("localhost,") + port, QStringLiteral("127.0.0.1:") + port};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString password;
        const QString login = CreateRole(QStringLiteral("dm_login"), true, &password);
        Sql(QStringLiteral("grant \"r_OstrelUser\" to ") + ostrel::db::QuoteIdent(login));
        QString holder = login;
        if (c.nested) {
            holder = CreateRole(QStringLiteral("dm_group"));
            Sql(QStringLiteral("grant %1 to %2").arg(ostrel::db::QuoteIdent(holder), ostrel::db::QuoteIdent(login)));
        }
        for (const QString& r : c.roles)
            Sql(QStringLiteral("grant %1 to %2").arg(ostrel::db::QuoteIdent(r), ostrel::db::QuoteIdent(holder)));

        TdmDataModul& m = NewModule();
        m.SetsServer(servers[n++ % servers.size()]);
        m.SetsDatabase(DatabaseName());
        m.SetsUserName(login);
        m.SetsPassword(password);
        m.Connect();
        // Logging in with a name and password of its own is what makes this false; the
        // operating-system login in the first test gives true.
        EXPECT_FALSE(m.IsWindowsAuthenticated());
        EXPECT_EQ(m.sUserName(), login);
        EXPECT_EQ(m.IsOstrelAdmin(), c.admin);
        EXPECT_EQ(m.IsPersonelController(), c.controller);
    }
}

// The settings table is meant to hold exactly one row. The dataset refuses a second row and the
// deletion of the one there is, tidies values when the row is posted, and lets a row be added when
// the table is empty.
TEST_F(DataModulTest, SettingsRowGuards)
{
    ConnectModuleAsOsUser(); // the settings row is the administrators'
    TDataSet* s = Module().Innstillinger;
    // Records the message boxes, so their texts can be compared and no one has to answer them.
    TDialogRecorderScope boxes;

    // The refusal shows its message and then aborts quietly with EAbort. The dataset must be back
    // in browse state afterwards, or the Delete and Edit below would start from a half-made row.
    EXPECT_THROW(s->Append(), EAbort);
    EXPECT_EQ(s->State(), TDataSetState::dsBrowse);
    EXPECT_THROW(s->Delete(), EAbort);
    EXPECT_EQ(boxes->Texts(), (QStringList{QStringLiteral("Du kan kun ha en registrering med innstillinger."),
                                           QStringLiteral("Du kan ikke slette innstillingene.")}));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Innstillinger")).toInt(), 1);

    // Post brings folders to one form: backslashes become slashes and a missing final slash is
    // added, so \\server\dok turns into //server/dok/ while /srv/sql/ is left alone. A folder that
    // was never filled in stays null, and the negative status -3 is stored as 0.
    s->Edit();
    s->FieldByName(QStringLiteral("In_BildeSti"))->SetValue(QStringLiteral("/srv/ostrel/bilder"));
    s->FieldByName(QStringLiteral("In_DokumentSti"))->SetValue(QStringLiteral("\\\\server\\dok"));
    s->FieldByName(QStringLiteral("In_SqlScriptSti"))->SetValue(QStringLiteral("/srv/sql/"));
    s->FieldByName(QStringLiteral("In_Apos_Or_Status_Import"))->SetValue(-3);
    s->Post();
    EXPECT_EQ(Value(QStringLiteral("select In_BildeSti from Innstillinger")).toString(), QStringLiteral("/srv/ostrel/bilder/"));
    EXPECT_EQ(Value(QStringLiteral("select In_DokumentSti from Innstillinger")).toString(), QStringLiteral("//server/dok/"));
    EXPECT_EQ(Value(QStringLiteral("select In_SqlScriptSti from Innstillinger")).toString(), QStringLiteral("/srv/sql/"));
    EXPECT_TRUE(Value(QStringLiteral("select In_DokumentmalSti from Innstillinger")).isNull());
    EXPECT_EQ(Value(QStringLiteral("select In_Apos_Or_Status_Import from Innstillinger")).toInt(), 0);

    // Without a row the first one can be made.
    Sql(QStringLiteral("delete from Innstillinger"));
    // The row was deleted behind the dataset's back, so it is closed and opened again to see the
    // empty table before Append.
    s->Close();
    s->Open();
    s->Append();
    s->FieldByName(QStringLiteral("In_ID"))->SetValue(1);
    s->Post();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Innstillinger")).toInt(), 1);
    // Still the two boxes from the refusals above: the permitted Append showed none.
    EXPECT_EQ(boxes->Shown.size(), 2);
}

TEST_F(DataModulTest, ArticleNumberFieldsTakeTheMask)
{
    // Changed before the login, because the mask and the firm name are taken from the settings row
    // that the login reads.
    Sql(QStringLiteral("update Innstillinger set In_Va_Id_Mask = '000000;0;_', In_Firmanavn = 'Fennik Norge AS'"));
    ConnectModule();
    TdmDataModul& m = Module();
    const QString mask = QStringLiteral("000000;0;_");
    EXPECT_EQ(m.Innstillinger->FieldByName(QStringLiteral("In_Diverse_Va_ID"))->EditMask, mask);
    // This field holds the mask's own text and not an article number. With the mask put on it, the
    // setting could not be edited as text.
    EXPECT_TRUE(m.Innstillinger->FieldByName(QStringLiteral("In_Va_Id_Mask"))->EditMask.isEmpty());
    m.Vare->Open();
    EXPECT_EQ(m.Vare->FieldByName(QStringLiteral("Va_ID"))->EditMask, mask);
    EXPECT_TRUE(m.Vare->FieldByName(QStringLiteral("Va_Navn"))->EditMask.isEmpty());
    m.Ordre->Open();
    m.Ordrelinje->Open();
    EXPECT_EQ(m.Ordrelinje->FieldByName(QStringLiteral("Ol_Va_ID"))->EditMask, mask);
    EXPECT_EQ(InstallationFacts().VaIdMask, mask);
    EXPECT_TRUE(InstallationFacts().IsFennik);
}

// Both switches are in SpesialInnstillinger. The customs switch is deliberately asked first, so
// that the table has already been opened when SpecialReadOnly is called; that must not make it
// skip reading its own value.
TEST_F(DataModulTest, TheRemoteUpdateSettingIsReadAlsoWhenTheCustomsSwitchOpenedTheSettingsFirst)
{
    Sql(QStringLiteral("update SpesialInnstillinger set Sin_ReadOnly_On_RemoteUpdates = 1"));
    ConnectModule();
    EXPECT_FALSE(Module().UseIntegratedCustomsTariff());
    EXPECT_TRUE(Module().SpecialReadOnly());
}

TEST_F(DataModulTest, RunningAsAPlainRoleIsNoAdministratorAndAsAnAdministratorsRoleIs)
{
    // The operating-system account is a superuser here. Opened ahead, its connection reads
    // whether it is an administrator as itself, before the role is chosen.
    for (const bool ahead : {false, true})
        for (const bool admin : {false, true}) {
            const QString role = CreateRole(QStringLiteral("dm_runas"));
            Sql(QStringLiteral("grant \"r_OstrelUser\" to ") + ostrel::db::QuoteIdent(role));
            if (admin)
                Sql(QStringLiteral("grant \"r_OstrelAdministrator\" to ") + ostrel::db::QuoteIdent(role));
            TdmDataModul& m = NewModule();
            if (ahead) {
                // ConnectAhead uses the settings the module has at that moment, so the kind of
                // login and the database are set first. The role is given only afterwards, and the
                // login must still take this connection.
                m.WindowsAuthentication = true;
                m.SetsDatabase(DatabaseName());
                ASSERT_TRUE(m.ConnectAhead());
            }
            m.RunAsUser = role;
            ConnectModuleAsOsUser();
            EXPECT_EQ(m.OpenedAhead(), ahead);
            EXPECT_EQ(m.IsOstrelAdmin(), admin) << role.toStdString() << (ahead ? " opened ahead" : "");
        }
}

TEST_F(DataModulTest, SettingsAndInstallationFacts)
{
    // The installation's name is compared without regard to case and surrounding blanks, so "
    // glodvik " is enough for IsGlodvik.
    Sql(QStringLiteral("update Innstillinger set In_InstallasjonNavn = '  glodvik '"));
    ConnectModule();
    TdmDataModul& m = Module();
    EXPECT_TRUE(m.IsGlodvik());
    EXPECT_FALSE(m.IsSorvex());
    EXPECT_FALSE(m.IsFennik());

    // Read once per run, unlike the customs tariff switch.
    EXPECT_FALSE(m.SpecialReadOnly());
    EXPECT_FALSE(m.UseIntegratedCustomsTariff());
    Sql(QStringLiteral("update SpesialInnstillinger set Sin_ReadOnly_On_RemoteUpdates = 1, Sin_IntegratedCustomsTariff = 1"));
    EXPECT_FALSE(m.SpecialReadOnly());
    EXPECT_TRUE(m.UseIntegratedCustomsTariff());

    // The column does not exist yet, which counts as not installed and is not an error. The answer
    // is not kept either: once the column is there and holds 1, the same module says true.
    EXPECT_FALSE(m.IsBookingInstalled());
    Undo(QStringLiteral("alter table Innstillinger drop column In_BookingManager"));
    Sql(QStringLiteral("alter table Innstillinger add column In_BookingManager smallint; update Innstillinger set In_BookingManager = 1"));
    EXPECT_TRUE(m.IsBookingInstalled());

    // PostgreSQL gives its version as one number with the major version times 10000, so 150004 /
    // 10000 is 15. The test therefore expects a server of major version 15.
    EXPECT_EQ(m.GetSQLServerVersion() / 10000, 15);
    EXPECT_EQ(m.GetSQLServerCompatabilityLevel(), 15);
    EXPECT_FALSE(m.Ostrel5UserExists());
}

TEST_F(DataModulTest, EmployeeAndMainCountry)
{
    const QString login = PlainUser().Name();
    // The login finds its employee through An_Bruker_ID. The theme name is stored with blanks at
    // the end, which SettBrukerID has to trim.
    Sql(QStringLiteral("update Ansatt set An_Bruker_ID = :L, An_TemaNavn = 'Lys  ' where An_ID = 'KN'"), {{QStringLiteral("L"), login}});
    // With no country on the profile, Hoved_La_Id stays empty after the login, while
    // GetMainCountryCode still answers NO.
    Sql(QStringLiteral("update Profil set Pro_La_Id = null"));
    ConnectModule();
    TdmDataModul& m = Module();
    int department = 0;
    m.SettBrukerID(department);
    EXPECT_EQ(m.Bruker_ID, QStringLiteral("KN"));
    EXPECT_EQ(m.Bruker_TemaNavn, QStringLiteral("Lys"));
    EXPECT_EQ(department, 1000);

    EXPECT_TRUE(m.Hoved_La_Id.isEmpty());
    EXPECT_EQ(m.GetMainCountryCode(), QStringLiteral("NO"));

    Sql(QStringLiteral("update Ansatt set An_Bruker_ID = null"));
    // No employee has this login any longer. The call must clear the values of the previous one,
    // and the department becomes -1 instead of keeping its 1000.
    m.SettBrukerID(department);
    EXPECT_TRUE(m.Bruker_ID.isEmpty());
    EXPECT_EQ(department, -1);
}

TEST_F(DataModulTest, ShopAddressFromTheRegistryElseTheSetting)
{
    QStandardPaths::setTestModeEnabled(true); // the registry of the test, not the user's
    TdmDataModul& m = NewModule();
    QStringList opened;
    // Stands in for the system's way of opening an address: it notes the target and reports
    // success, so no browser starts.
    SetShellOpenHandler([&](const QString& target) {
        opened << target;
        return true;
    });
    m.OstrelRegistry().remove(QStringLiteral("ECommerce"));
    // Three calls lead to two addresses. With neither source set nothing is opened, then the
    // default is used, and at last the registry's address goes before the default.
    m.OpenShopUrl(); // neither: nothing to open
    m.DefaultShopUrl = QStringLiteral("https://butikk.example.no");
    m.OpenShopUrl();
    m.OstrelRegistry().setValue(QStringLiteral("ECommerce/Shop1URL"), QStringLiteral("https://egen.example.no"));
    m.OpenShopUrl();
    m.OstrelRegistry().remove(QStringLiteral("ECommerce"));
    // The handler refers to the local list of targets, so it has to be taken away before the test
    // returns.
    SetShellOpenHandler({});
    QStandardPaths::setTestModeEnabled(false);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("https://butikk.example.no"), QStringLiteral("https://egen.example.no")}));
}

// The right is asked for by role name, so no login is needed for each role. Being a user or a
// personnel controller does not give the right to read the table.
TEST_F(DataModulTest, OnlyAdministratorsReachTheServicePasswords)
{
    const QString sql = QStringLiteral("select has_table_privilege(:Rolle, 'dbo.InnstillingerHemmelig', 'SELECT')");
    EXPECT_FALSE(Value(sql, {{QStringLiteral("Rolle"), QStringLiteral("r_OstrelUser")}}).toBool());
    EXPECT_FALSE(Value(sql, {{QStringLiteral("Rolle"), QStringLiteral("r_OstrelPersonalController")}}).toBool());
    EXPECT_TRUE(Value(sql, {{QStringLiteral("Rolle"), QStringLiteral("r_OstrelAdministrator")}}).toBool());
}

TEST_F(DataModulTest, AConnectionOpenedAheadIsTheOneTheLoginTakesWhenItsSettingsAreTheSame)
{
    TdmDataModul& m = Module();
    SetPlainUserLogin(m);
    m.ConnectAhead();
    EXPECT_FALSE(m.Connected()) << "not before Connect takes it";
    // The connection is opened in the background, so the server is polled until the login's one
    // backend appears. Only then can its process id be read.
    ASSERT_TRUE(WaitForPlainUserBackends(1));
    const int pid = Value(QStringLiteral("select pid from pg_stat_activity where datname = :Db and usename = :Login"),
                          {{QStringLiteral("Db"), DatabaseName()}, {QStringLiteral("Login"), PlainUser().Name()}})
                        .toInt();

    // Disconnect must not drop the connection that is waiting. The same settings are then given
    // again, and it is these that Connect compares before it takes that connection.
    m.Disconnect(); // as the login window does before it applies its fields
    SetPlainUserLogin(m);
    m.Connect();
    ASSERT_TRUE(m.Connected());
    EXPECT_TRUE(m.OpenedAhead());
    // The same process id as before, and still a single backend, shows that the waiting connection
    // was taken and that no second one was opened beside it.
    EXPECT_EQ(SessionValue(ostrel::db::kMainConnection, QStringLiteral("select pg_backend_pid()")).toInt(), pid);
    EXPECT_EQ(PlainUserBackends(), 1);
    // The login's sequence ran on it as on any.
    EXPECT_EQ(m.sUserName(), PlainUser().Name());
    EXPECT_EQ(m.Innstillinger->FieldByName(QStringLiteral("In_Firmanavn"))->AsString(), QStringLiteral("Ostrel Demo AS"));
    EXPECT_TRUE(m.qryStandardVerdi->Active());
    EXPECT_TRUE(TRightsRows::HasLoader());

    // A login after a logout opens its own.
    m.Disconnect();
    // The connection opened ahead serves one login. After the logout it is gone, so this login
    // must get a new backend with another process id.
    m.Connect();
    EXPECT_FALSE(m.OpenedAhead());
    EXPECT_NE(SessionValue(ostrel::db::kMainConnection, QStringLiteral("select pg_backend_pid()")).toInt(), pid);
}

TEST_F(DataModulTest, TheLoginTakesTheRowsReadWhereItsConnectionWasOpenedAhead)
{
    TdmDataModul& m = Module();
    // StatementsSent is a running total, so the difference across Connect is what the login itself
    // sent. What ConnectAhead has already sent is not part of it.
    const auto connectCounted = [&] {
        const quint64 before = ostrel::db::StatementsSent();
        m.Connect();
        return ostrel::db::StatementsSent() - before;
    };
    SetPlainUserLogin(m);
    const quint64 plain = connectCounted();
    const QString country = m.GetMainCountryCode();
    m.Disconnect();

    SetPlainUserLogin(m);
    m.ConnectAhead();
    // Once it has read the login's rows it waits idle; another session then renames the firm.
    const auto readAndIdle = [&] {
        return Value(QStringLiteral("select count(*) from pg_stat_activity where datname = :Db and usename = :Login "
                                    "and state = 'idle' and query like 'reset default_transaction_read_only%'"),
                     {{QStringLiteral("Db"), DatabaseName()}, {QStringLiteral("Login"), PlainUser().Name()}})
                   .toInt() == 1;
    };
    // At most 500 rounds of 20 ms, about ten seconds. The rename below must not come before the
    // rows are read, or the old name could not be expected.
    for (int i = 0; i < 500 && !readAndIdle(); ++i)
        QThread::msleep(20);
    ASSERT_TRUE(readAndIdle());
    // Makes the two sources differ: the old name can now only come from the rows read ahead, and
    // the new one only from asking the database again.
    Sql(QStringLiteral("update Innstillinger set In_Firmanavn = 'Omdøpt AS'"));

    const quint64 ahead = connectCounted();
    ASSERT_TRUE(m.OpenedAhead());
    EXPECT_EQ(m.Innstillinger->FieldByName(QStringLiteral("In_Firmanavn"))->AsString(), QStringLiteral("Ostrel Demo AS"))
        << "as read when the connection was opened";
    // At least six statements fewer than the plain login: if that sent 20, this may send 14 at
    // most. The counts are unsigned, so six is added on the left, where subtracting it on the
    // right could wrap around.
    EXPECT_LE(ahead + 6, plain) << "the user, the settings row, the standard values, the country and the "
                                   "administrator's right are not asked again";
    // The login knows what a plain one knows.
    EXPECT_EQ(m.sUserName(), PlainUser().Name());
    EXPECT_TRUE(m.qryStandardVerdi->Active());
    EXPECT_EQ(m.GetMainCountryCode(), country);
    EXPECT_FALSE(m.IsOstrelAdmin());
    // The session writes as any: the rows were read in a read-only setting of their own.
    EXPECT_EQ(SessionValue(ostrel::db::kMainConnection, QStringLiteral("show default_transaction_read_only")),
              QStringLiteral("off"));

    // Rows read ahead go with their session: the next login reads its own.
    m.Disconnect();
    m.Connect();
    EXPECT_EQ(m.Innstillinger->FieldByName(QStringLiteral("In_Firmanavn"))->AsString(), QStringLiteral("Omdøpt AS"));
}

TEST_F(DataModulTest, AConnectionOpenedAheadWithOtherSettingsIsClosedAndOneWithTheseIsOpened)
{
    TdmDataModul& m = Module();
    SetPlainUserLogin(m);
    m.ConnectAhead();
    // The user changes the login before it goes: the operating-system account.
    m.Disconnect();
    // Emptying server, user and password selects the operating-system account, which no longer
    // matches what the waiting connection was opened with.
    m.SetsServer(QString());
    m.SetsUserName(QString());
    m.SetsPassword(QString());
    m.Connect();
    ASSERT_TRUE(m.Connected());
    EXPECT_FALSE(m.OpenedAhead());
    EXPECT_EQ(m.sUserName(), Value(QStringLiteral("select session_user")).toString());
    // The server may take a moment to end a closed session, so the count is waited for and not
    // read once.
    EXPECT_TRUE(WaitForPlainUserBackends(0)) << "the one opened ahead is closed";
}

TEST_F(DataModulTest, AConnectionThatFailedAheadFailsTheLoginWithTheMessageOfAPlainOne)
{
    TdmDataModul& m = Module();
    // Gives the message of a failed login, or an empty text when it went through, so that the two
    // ways of logging in can be compared as text.
    const auto login = [&](const QString& password, bool ahead) -> QString {
        SetPlainUserLogin(m);
        m.SetsPassword(password);
        if (ahead)
            m.ConnectAhead();
        try {
            m.Connect();
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    };
    // ConnectAhead reports nothing itself; the failure comes out of Connect, where the user is
    // waiting for the answer. Its message has to equal that of a plain login with the same wrong
    // password.
    const QString failedAhead = login(QStringLiteral("feil"), true);
    EXPECT_FALSE(m.Connected());
    const QString failed = login(QStringLiteral("feil"), false);
    EXPECT_TRUE(failed.startsWith(QStringLiteral("Kan ikke koble til databasen: "))) << failed.toStdString();
    EXPECT_EQ(failedAhead, failed);
    // The next attempt with the right password goes as a plain one does.
    EXPECT_EQ(login(PlainUser().Password(), false), QString());
    EXPECT_TRUE(m.Connected());
}

TEST_F(DataModulTest, AModuleGoneWhileItsConnectionIsOpenedAheadLeavesNoConnection)
{
    TdmDataModul& m = Module();
    SetPlainUserLogin(m);
    m.ConnectAhead();
    // Replaces the module without a Connect or Disconnect, so its going away is what must end the
    // opening and close the connection. The reference m is not to be used after this line.
    NewModule(); // while it may still be opening
    EXPECT_TRUE(WaitForPlainUserBackends(0));
}
