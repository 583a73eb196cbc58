/*
 * Gives each test its own settings folder, dialog recorder and log capture, and a database to work
 * on. SetUp makes no database: a test asks for one with NewDatabase or OwnDemoDatabase, and both
 * end in UseDatabase, which notes the name and opens the test's connection. Sql, Value and
 * CreateLogin work on that connection, so they need it first, and LoginAsOsUser logs in to the
 * same name. TearDown frees the program, then restores the suite's shared copy or drops the test's
 * own ones; the shared copy is held in a static and goes when the suite ends.
 */
#include "shellfixture.h"
#include "../../support/testdatabase.h"

#include "core/applicationpath.h"
#include "core/dataset.h"
#include "core/dbupgrade.h"
#include "core/ui/applicationcontext.h"
#include "ostrel/shell/mainform.h"
#include "ostrel/shell/splash.h"
#include "ostrel/shell/startup.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QSettings>
#include <pwd.h>
#include <unistd.h>

namespace {

const QString kTestConnection = QStringLiteral("shell_test");

QString ShellTestOsLogin()
{
    // The effective user, as it is the one the process runs as; an account without a passwd entry
    // gives an empty name.
    const passwd* pw = getpwuid(geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

// The demo shop, with an employee row for the operating-system account the tests log in as.
QString DemoDatabaseName()
{
    return TDemoDatabase::Name([](const QString& connection) {
        TDataSet::Exec(connection,
                       QStringLiteral("insert into Ansatt (An_ID, An_Navn, An_Bruker_ID, An_Ik_Ku_ID, An_Aktiv, "
                                      "An_Avtalebok) values ('TST', 'Test Testesen', :Bruker, 1000, 1, 1);"
                                      "insert into Standardverdi (Sv_An_ID, Sv_Kundetype, Sv_Ort_ID) "
                                      "values ('TST', 2, 3)"),
                       {{QStringLiteral("Bruker"), ShellTestOsLogin()}});
    });
}

} // namespace

void TCaptureSink::Write(const ILogEntryPtr& Entry)
{
    std::lock_guard lock(FLock);
    FLines << Entry->FormatTemplate();
}

QStringList TCaptureSink::Lines() const
{
    std::lock_guard lock(FLock);
    return FLines;
}

bool TCaptureSink::Contains(const QString& text) const
{
    // Lines() takes the lock and hands out a copy. Holding FLock here as well would deadlock,
    // since std::mutex is not recursive.
    for (const QString& line : Lines())
        if (line.contains(text))
            return true;
    return false;
}

void ShellTest::SetUp()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
    ResetApplicationFolder(dir.filePath(QStringLiteral("ostrel")));
    boxes = std::make_unique<TDialogRecorderScope>();
    log = std::make_shared<TCaptureSink>();
    Logger().AddSink(log);
}

void ShellTest::TearDownTestSuite()
{
    if (!FShared.isEmpty())
        DropTestDatabase(FShared);
    // The static outlives the suite, so an emptied name makes the next suite copy the demo
    // database anew.
    FShared.clear();
}

void ShellTest::TearDown()
{
    ostrel::shell::FreeMainProgram();
    // Outside a running event loop processEvents leaves deleteLater objects alone, so their
    // deletion is sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    if (FUsedShared)
        RestoreShared();
    FUsedShared = false;
    // PostgreSQL refuses a plain drop of a database that still has sessions.
    RemoveConnection(kTestConnection);
    // A test may make several databases: none of them is left behind.
    for (const QString& name : std::as_const(FDbNames))
        DropTestDatabase(name);
    FDbNames.clear();
    FDbName.clear();
    DropTestRoles(FRoles);
    Logger().ClearSinks();
    boxes.reset();
    ResetApplicationFolder();
}

QString ShellTest::NewDatabase(bool fresh)
{
    // The first-run checks need a database without the demo shop's settings row.
    if (fresh)
        return UseDatabase(CopyTestDatabase(qEnvironmentVariable("OSTREL_TEST_TEMPLATE")), true);
    if (FShared.isEmpty())
        FShared = CopySharedTestDatabase(DemoDatabaseName());
    else if (FUsedShared)
        RestoreShared();
    FUsedShared = true;
    return UseDatabase(FShared, false);
}

QString ShellTest::OwnDemoDatabase()
{
    return UseDatabase(CopyTestDatabase(DemoDatabaseName()), true);
}

QString ShellTest::UseDatabase(const QString& name, bool own)
{
    FDbName = name;
    // The shared copy stays off the list, or TearDown would drop it under the suite's next test.
    if (own)
        FDbNames << name;
    auto p = ostrel::db::FromEnvironment();
    p.database = name;
    RemoveConnection(kTestConnection);
    ostrel::db::Open(kTestConnection, p);
    return name;
}

void ShellTest::RestoreShared()
{
    auto p = ostrel::db::FromEnvironment();
    p.database = FShared;
    // A connection of its own, since the test's one may have moved on to another database by now.
    const QString connection = QStringLiteral("shell_test_restore");
    ostrel::db::Open(connection, p);
    // Undo() prepends, so the latest change is undone first: Undo(A), Undo(B) runs B, then A.
    for (const QString& sql : std::as_const(FUndo))
        TDataSet::Exec(connection, sql);
    FUndo.clear();
    RestoreKeptTables(connection);
    RemoveConnection(connection);
}

void ShellTest::Sql(const QString& sql, const QVariantHash& params)
{
    TDataSet::Exec(kTestConnection, sql, params);
}

QVariant ShellTest::Value(const QString& sql, const QVariantHash& params)
{
    return TDataSet::SelectValue(kTestConnection, sql, params);
}

QString ShellTest::CreateLogin(QString& password)
{
    const QString name = QStringLiteral("shell_login_%1_%2").arg(RoleTag()).arg(FRoles.size() + 1);
    FRoles << name;
    password = QString::number(QRandomGenerator::system()->generate64(), 36);
    // CREATE ROLE takes no bound parameters, so the server itself quotes the name and the password
    // into the statement.
    Sql(Value(QStringLiteral("select format('create role %I login password %L', :Navn::text, :Passord::text)"),
              {{QStringLiteral("Navn"), name}, {QStringLiteral("Passord"), password}})
            .toString());
    Sql(QStringLiteral("grant \"r_OstrelUser\" to ") + ostrel::db::QuoteIdent(name));
    return name;
}

QString ShellTest::TcpServer()
{
    const int port = ostrel::db::FromEnvironment().port;
    return QStringLiteral("127.0.0.1:%1").arg(port > 0 ? port : 5432);
}

QString ShellTest::OsLogin()
{
    return ShellTestOsLogin();
}

bool ShellTest::LoginAsOsUser()
{
    // Nobody watches the login window here: no second's wait before the automatic login.
    return ostrel::shell::LoginToDatabase({QString(), FDbName, QStringLiteral("AUTOLOGIN")}, false, 0);
}

void ShellTest::StartAndShowMainWindow()
{
    ASSERT_TRUE(LoginAsOsUser());
    ostrel::shell::StartMainProgram();
    MainForm->resize(1200, 800);
    MainForm->show();
    QApplication::setActiveWindow(MainForm);
}
