// The real program started offscreen against a copy of a database: it logs in by itself,
// shows its main window and ends, or fails its login three times and ends without one.
#include "shellfixture.h"
#include "../../support/testutil.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct TRun {
    int exitCode = -1;
    QStringList lines; // of the log file
    QByteArray output;
};

TRun RunOstrel(const QTemporaryDir& dir, const QStringList& arguments, const QMap<QString, QString>& env = {})
{
    const QString exe = dir.filePath(QStringLiteral("ostrel"));
    if (!QFile::exists(exe)) {
        QFile::copy(ProgramDir() + QStringLiteral("/ostrel"), exe);
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QProcess p;
    auto e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    e.insert(QStringLiteral("OSTREL_UNATTENDED"), QStringLiteral("1"));
    e.insert(QStringLiteral("OSTREL_AUTOLOGIN_WAIT_MS"), QStringLiteral("0"));
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    for (auto it = env.cbegin(); it != env.cend(); ++it)
        e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, arguments);
    TRun run;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.output = p.readAll();
    const QDate today = QDate::currentDate();
    const QString logFile = dir.filePath(QStringLiteral("Log/%1/%2/Ostrel_%3.log")
                                             .arg(today.year())
                                             .arg(today.month())
                                             .arg(today.toString(QStringLiteral("yyyyMMdd"))));
    for (const QString& line : QString::fromUtf8(ReadFile(logFile)).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        run.lines << line.trimmed();
    return run;
}

bool Has(const TRun& run, const QString& text)
{
    for (const QString& line : run.lines)
        if (line.contains(text))
            return true;
    return false;
}

} // namespace

TEST_F(ShellTest, OstrelLogsInShowsItsMainWindowAndEndsNormally)
{
    NewDatabase();
    TRun run = RunOstrel(dir, {QString(), DatabaseName(), QStringLiteral("AUTOLOGIN")});
    EXPECT_EQ(run.exitCode, 0) << run.output.constData();
    ASSERT_FALSE(run.lines.isEmpty()) << run.output.constData();
    EXPECT_TRUE(run.lines.first().contains(QStringLiteral("Started logging from")));
    // Only the shown main window asks this when it closes.
    EXPECT_TRUE(Has(run, QStringLiteral("Vil du avslutte programmet ?")));
    EXPECT_TRUE(run.lines.last().endsWith(QStringLiteral(" INF Ostrel finished normally"))) << run.lines.last().toStdString();
    EXPECT_FALSE(Has(run, QStringLiteral("ERR")));
    EXPECT_TRUE(run.output.contains("Hovedvinduet vises\n")) << run.output.constData(); // for start timings
}

TEST_F(ShellTest, OstrelEndsWithoutAMainWindowAfterThreeFailedLogins)
{
    NewDatabase();
    QString password;
    const QString login = CreateLogin(password);
    const QString secret = QStringLiteral("hemmelig-%1").arg(getpid());
    TRun run = RunOstrel(dir, {TcpServer(), DatabaseName(), login, secret,
                               QStringLiteral("AUTOLOGIN")});
    EXPECT_EQ(run.exitCode, 0) << run.output.constData();
    EXPECT_EQ(run.lines.filter(QStringLiteral("En feil oppstod ved pålogging")).size(), 3);
    EXPECT_FALSE(Has(run, QStringLiteral("Vil du avslutte programmet ?")));
    EXPECT_FALSE(Has(run, secret)) << "the password never reaches the log";
    ASSERT_FALSE(run.lines.isEmpty());
    EXPECT_TRUE(run.lines.last().endsWith(QStringLiteral(" INF Ostrel finished normally")));
}

TEST_F(ShellTest, OstrelTakesThePasswordFromTheEnvironmentAndEndsCleanlyOnADatabaseNotSetUp)
{
    // The password from PGPASSWORD instead of the command line.
    NewDatabase();
    QString password;
    const QString login = CreateLogin(password);
    TRun run = RunOstrel(dir, {TcpServer(), DatabaseName(), login, QStringLiteral("AUTOLOGIN")},
                         {{QStringLiteral("PGPASSWORD"), password}});
    EXPECT_EQ(run.exitCode, 0) << run.output.constData();
    EXPECT_TRUE(Has(run, QStringLiteral("Vil du avslutte programmet ?")));

    // A database without settings: the message, no main window, a clean end.
    NewDatabase(true);
    QTemporaryDir other;
    run = RunOstrel(other, {QString(), DatabaseName(), QStringLiteral("AUTOLOGIN")});
    EXPECT_EQ(run.exitCode, 0) << run.output.constData();
    EXPECT_TRUE(Has(run, QStringLiteral("er ikke satt opp ennå")));
    EXPECT_FALSE(Has(run, QStringLiteral("Vil du avslutte programmet ?")));
    ASSERT_FALSE(run.lines.isEmpty());
    EXPECT_TRUE(run.lines.last().endsWith(QStringLiteral(" INF Ostrel finished normally")));
}

TEST_F(ShellTest, OstrelEndsWithExitCodeOneWhenTheStartFails)
{
    OwnDemoDatabase(); // dropping a register with its dependants cannot be undone
    // One of the shared registers cannot be read: the start routine fails after the login.
    Sql(QStringLiteral("drop table Mvakode cascade"));
    TRun run = RunOstrel(dir, {QString(), DatabaseName(), QStringLiteral("AUTOLOGIN")});
    EXPECT_EQ(run.exitCode, 1) << run.output.constData();
    ASSERT_FALSE(run.lines.isEmpty()) << run.output.constData();
    EXPECT_TRUE(Has(run, QStringLiteral(" ERR Error in Ostrel (")));
    EXPECT_FALSE(Has(run, QStringLiteral("Ostrel finished normally")));
}

// The libraries of features few runs use are opened when a feature first needs them; a start
// that reaches its main window and ends opens none of them (the dynamic loader's own trace).
TEST_F(ShellTest, AStartOpensNoneOfTheLibrariesThatOnlyRarelyUsedFeaturesNeed)
{
    NewDatabase();
    const QString trace = dir.filePath(QStringLiteral("loader"));
    const TRun run = RunOstrel(dir, {QString(), DatabaseName(), QStringLiteral("AUTOLOGIN")},
                               {{QStringLiteral("LD_DEBUG"), QStringLiteral("files")}, {QStringLiteral("LD_DEBUG_OUTPUT"), trace}});
    EXPECT_EQ(run.exitCode, 0) << run.output.constData();
    QByteArray opened;
    for (const QString& file : QDir(dir.path()).entryList({QStringLiteral("loader.*")}, QDir::Files))
        opened += ReadFile(dir.filePath(file));
    ASSERT_TRUE(opened.contains("file=libQt6Widgets.so.6")) << "no trace of the loader";
    for (const char* library : {"libcurl", "libzint", "libxlsxwriter", "libzip", "libgmime", "libgsf", "libgobject",
                                "libQt6Charts", "libQt6OpenGL"})
        EXPECT_FALSE(opened.contains(QByteArray("file=") + library)) << library;
}
