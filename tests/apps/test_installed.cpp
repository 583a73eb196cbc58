// The build installed into a folder of its own (cmake --install --prefix), laid out as a
// package lays it out: each program answers --version and --help from there without a
// window system or a database, what the programs open at run time lies where they look for
// it, the menu entries are valid and name programs and icons that are installed, and the
// service's unit starts the installed program.
#include "core/applicationpath.h"
#include "core/ui/barchart.h"
#include "../support/testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The install is done once for a whole suite and kept in static members, since it is slow and the
// tests only read from it. GoogleTest runs the suite hooks for each suite separately, so the
// parameterized suite derived from this class makes and removes an install of its own.
class InstalledTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Prefix = std::make_unique<QTemporaryDir>();
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(OSTREL_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(OSTREL_BUILD_DIR), QStringLiteral("--prefix"), Prefix->path()});
        // False when cmake could not be started, ran for more than two minutes, crashed or
        // returned an error. The exit status is tested before the exit code, because the code
        // means nothing after a crash.
        Installed = install.waitForFinished(120000) && install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
        // Kept beyond the local process object so that SetUp can show why the install failed.
        InstallOutput = install.readAll();
    }
    // Destroying the QTemporaryDir deletes the installed tree. Left to static destruction, it
    // would stay on disk until the test program ends.
    static void TearDownTestSuite() { Prefix.reset(); }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so one broken install is
    // reported with cmake's output and not as a row of missing files.
    void SetUp() override { ASSERT_TRUE(Installed) << InstallOutput.constData(); }

    // With "bin" as the program folder, "bin/ostrel" becomes "<prefix>/bin/ostrel". The argument
    // has to be relative: QDir::filePath returns an absolute path unchanged, which would lead out
    // of the temporary install.
    static QString Path(const QString& relative) { return QDir(Prefix->path()).filePath(relative); }

    static std::unique_ptr<QTemporaryDir> Prefix;
    static bool Installed;
    static QByteArray InstallOutput;
};

std::unique_ptr<QTemporaryDir> InstalledTest::Prefix;
bool InstalledTest::Installed = false;
QByteArray InstalledTest::InstallOutput;

struct TAnswer {
    // Stays -1 when the program does not start, times out or crashes, so a comparison with 0 fails
    // in those cases too.
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

// No display and the xcb platform: a program that made its application object before it
// answered would fail to reach the window system; no database server at the address either.
TAnswer RunProgram(const QString& program, const QStringList& arguments)
{
    // A changed copy for the child process; the test program's own environment is left as it is.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // libpq takes a host that begins with a slash as the folder of a Unix socket, so a connection
    // attempt fails at once, without a name lookup or a network timeout.
    env.insert(QStringLiteral("PGHOST"), QStringLiteral("/nonexistent"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    TAnswer answer;
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit)
        answer.ExitCode = p.exitCode();
    answer.Out = p.readAllStandardOutput();
    answer.Err = p.readAllStandardError();
    return answer;
}

// The value of a key of a desktop entry or unit file.
QString Value(const QByteArray& file, const QString& key)
{
    // MultilineOption lets ^ and $ match at each line, so "Exec" finds "Exec=ostrel" but not
    // "TryExec=ostrel". The first match wins, and a key that is missing gives an empty string. The
    // key goes into the pattern unescaped and must not hold regular expression characters.
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(file)).captured(1).trimmed();
}

struct TProgramCase {
    const char* Program;
    const char* InHelp; // something of its own that its help names
};

class InstalledProgramTest : public InstalledTest, public ::testing::WithParamInterface<TProgramCase> {};

TEST_P(InstalledProgramTest, AnswersVersionAndHelpWithoutWindowOrDatabase)
{
    const QString program = QString::fromLatin1(GetParam().Program);
    const QString file = Path(QStringLiteral(OSTREL_INSTALL_BINDIR "/") + program);

    const TAnswer version = RunProgram(file, {QStringLiteral("--version")});
    EXPECT_EQ(version.ExitCode, 0) << version.Err.constData();
    // Compared whole, line break included, so a warning or an extra line on standard output fails
    // the test.
    EXPECT_EQ(QString::fromUtf8(version.Out), QStringLiteral("%1 versjon %2\n").arg(program, QStringLiteral(OSTREL_VERSION_STRING)));

    const TAnswer help = RunProgram(file, {QStringLiteral("--help")});
    EXPECT_EQ(help.ExitCode, 0) << help.Err.constData();
    // The space after the name makes the match exact: "Bruk: ostrelpossync " does not pass for
    // "ostrel".
    EXPECT_TRUE(help.Out.startsWith("Bruk: " + program.toUtf8() + " ")) << help.Out.constData();
    EXPECT_TRUE(help.Out.contains("--version")) << help.Out.constData();
    EXPECT_TRUE(help.Out.contains(GetParam().InHelp)) << help.Out.constData();
}

INSTANTIATE_TEST_SUITE_P(Programs, InstalledProgramTest,
                         ::testing::Values(TProgramCase{"ostrel", "AUTOLOGIN"}, TProgramCase{"trinnel", "Trinnel"},
                                           TProgramCase{"ostrelpossync", "OstrelPosSync"},
                                           TProgramCase{"ostrel-api", "--config <fil>"},
                                           TProgramCase{"ostreldb", "--demo"}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "ostrel-api" becomes "ostrel_api".
                             std::string n = info.param.Program;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

TEST_F(InstalledTest, WhatTheProgramsOpenAtRunTimeLiesWhereTheInstalledProgramsLook)
{
    ResetApplicationFolder(Path(QStringLiteral(OSTREL_INSTALL_BINDIR "/ostrel")));
    // The folder set above outlasts this test. The guard puts it back on every way out, also when
    // the ASSERT below returns early.
    const auto reset = qScopeGuard([] { ResetApplicationFolder(); });

    // QLibrary adds the platform's prefix and suffix to the bare name. resolve() loads the library
    // first, so a null result covers both a module that cannot be loaded and one without the
    // factory function.
    QLibrary chart(QDir(GetInstalledModuleFolder()).filePath(QStringLiteral("ostrel_barchartview")));
    EXPECT_NE(chart.resolve(ostrel::ui::kBarChartViewFactory), nullptr) << chart.errorString().toStdString();

    const QStringList built = QDir(ProgramDir() + QStringLiteral("/Formular")).entryList(QDir::Files);
    // Two empty lists would compare equal, and the check below would then pass with nothing
    // installed.
    ASSERT_FALSE(built.isEmpty());
    // entryList sorts by name, so the lists can be compared directly. A file left out of the
    // install and one too many both fail; the contents are not compared.
    EXPECT_EQ(QDir(GetProgramFilesFolder(QStringLiteral("Formular"))).entryList(QDir::Files), built);
}

TEST_F(InstalledTest, DesktopEntriesAreValidAndNameInstalledProgramsAndIcons)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate (desktop-file-utils) is installed by scripts/install-deps.sh";
    for (const char* program : {"ostrel", "trinnel", "ostrelpossync"}) {
        const QString entry = Path(QStringLiteral(OSTREL_INSTALL_DATADIR "/applications/%1.desktop").arg(QLatin1String(program)));
        ASSERT_TRUE(QFileInfo::exists(entry)) << entry.toStdString();
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {entry});
        ASSERT_TRUE(validate.waitForFinished(60000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().constData();

        const QByteArray text = ReadFile(entry);
        // Only the first word is the program: "ostrel %f" gives "ostrel". It is looked up in the
        // install's program folder, so the entry must give a bare name and not a full path.
        const QString exec = Value(text, QStringLiteral("Exec")).section(u' ', 0, 0);
        EXPECT_TRUE(QFileInfo(Path(QStringLiteral(OSTREL_INSTALL_BINDIR "/") + exec)).isExecutable()) << exec.toStdString();
        const QString icon = Value(text, QStringLiteral("Icon"));
        // The entry names the icon without folder or suffix, as icon themes want it: "ostrel" is
        // looked for as "ostrel.svg" among the scalable icons.
        EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral(OSTREL_INSTALL_DATADIR "/icons/hicolor/scalable/apps/%1.svg").arg(icon))))
            << icon.toStdString();
    }
}

TEST_F(InstalledTest, ServiceUnitStartsTheInstalledProgramWithItsConfig)
{
    const QByteArray unit = ReadFile(Path(QStringLiteral("lib/systemd/system/ostrel-api.service")));
    // Split at every single space, so the line must be exactly program, option and file. A doubled
    // space would give an empty fourth part and fail the size check, which also guards the
    // indexing below.
    const QStringList start = Value(unit, QStringLiteral("ExecStart")).split(u' ');
    ASSERT_EQ(start.size(), 3) << unit.constData();
    // The prefix is a new temporary folder, so this holds only if the unit gets its program path
    // from the prefix given at install time.
    EXPECT_EQ(start[0], Path(QStringLiteral(OSTREL_INSTALL_BINDIR "/ostrel-api")));
    EXPECT_TRUE(QFileInfo(start[0]).isExecutable());
    // The config path stays under /etc whatever the prefix is.
    EXPECT_EQ(start.mid(1), QStringList({QStringLiteral("--config"), QStringLiteral("/etc/ostrel/ostrel-api.ini")}));
    EXPECT_EQ(Value(unit, QStringLiteral("User")), QStringLiteral("ostrel-api"));
}

} // namespace
