// Each program, started with its ini file beside it, writes the start entry to its daily
// log file under Log/<year>/<month>/ and to the log server. The service reads the ini that
// --config names instead.
#include "../fakes/fakelogserver.h"
#include "../support/testutil.h"
#include "../support/tlsfixture.h"

#include <QDate>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A copy of the program in folder dir, so its ini and its log are the folder's.
QString CopyProgram(const QTemporaryDir& dir, const char* file)
{
    // Returns an empty string when the copy fails, which the callers assert on. QFile::copy does
    // not overwrite, so a folder can take each program only once.
    const QString exe = dir.filePath(QString::fromLatin1(file));
    if (!QFile::copy(ProgramDir() + QLatin1Char('/') + QLatin1String(file), exe))
        return QString();
    // QFile::copy carries over the permissions of the source; these are set so that the copy can
    // be run and later deleted whatever the build gave it.
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return exe;
}

QProcessEnvironment ProgramEnvironment()
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("OSTREL_UNATTENDED"), QStringLiteral("1"));
    env.insert(QStringLiteral("OSTREL_AUTOLOGIN_WAIT_MS"), QStringLiteral("0"));
    return env;
}

QString ServiceIni(const TTestCertificates& certs)
{
    // Port 0 lets the system pick a free port, so tests running side by side do not collide. Both
    // paths are put in by one arg() call, so a "%2" inside the first path would not be replaced.
    return QStringLiteral("[Server]\nPort=0\nCertificateFile=%1\nKeyFile=%2\n").arg(certs.ServerCertFile(), certs.ServerKeyFile());
}

// A null last skips the check of the closing entry. With service set, the program gets a
// certificate and is stopped by the test; the others must end by themselves.
struct ProgramCase {
    const char* file;
    const char* name; // ini, log file and Application property
    const char* last; // the last entry, when the program writes one
    bool service = false; // runs until it is told to stop
};

class ProgramStartTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramStartTest, FirstEntryGoesToDailyFileAndLogServer)
{
    const ProgramCase& c = GetParam();
    // Made before the ini is written, because its address goes into SeqUrl.
    TFakeLogServer server;
    QTemporaryDir dir;
    const QString exe = CopyProgram(dir, c.file);
    ASSERT_FALSE(exe.isEmpty());
    QString ini = QStringLiteral("[Logging]\nSeqUrl=%1\nSeqApiKey=topphemmelig\n").arg(server.BaseUrl());
    // Declared outside the if so that the certificates last until the service has ended.
    std::unique_ptr<TTestCertificates> certs;
    if (c.service) { // a service needs its certificate to start; any free port will do
        certs = std::make_unique<TTestCertificates>();
        ini += ServiceIni(*certs);
    }
    // The ini is named after name and not after the program file: "ostrel" reads "Ostrel.ini", and
    // the case counts on Linux.
    WriteFile(dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".ini")), ini.toUtf8());

    QProcess p;
    p.setProcessEnvironment(ProgramEnvironment());
    p.start(exe, {});
    if (c.service) {
        // Waits until the service has logged that it listens. Told to stop sooner, it could end
        // before it was fully started, and the closing entry would not be the expected one.
        ASSERT_TRUE(WaitFor([&server] { return server.Bodies().join().contains("lytter p"); }, 30000));
        // Sends SIGTERM, which the service must answer with an orderly stop: exit code 0 and its
        // closing entry are both checked below.
        p.terminate();
    }
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();

    const QDate today = QDate::currentDate();
    const QString logFile = dir.filePath(QStringLiteral("Log/%1/%2/%3_%4.log")
                                             .arg(today.year())
                                             .arg(today.month())
                                             .arg(QLatin1String(c.name), today.toString(QStringLiteral("yyyyMMdd"))));
    const QList<QByteArray> lines = ReadFile(logFile).split('\n');
    // The text after the last line break counts as a line of its own, so two elements mean at
    // least one complete entry.
    ASSERT_GE(lines.size(), 2) << logFile.toStdString();
    const QByteArray expectedStart =
        QStringLiteral(" INF Started logging from \"%1\" version \"%2\", running as ").arg(exe, QStringLiteral(OSTREL_VERSION_STRING)).toUtf8();
    EXPECT_TRUE(lines[0].contains(expectedStart)) << lines[0].constData();
    if (c.last) {
        // Lines end with CR LF. "... INF Done.\r\n" splits into "... INF Done.\r" and an empty
        // string, so the last entry is the second from the end and still has its "\r".
        EXPECT_TRUE(lines[lines.size() - 2].endsWith(QByteArray(" INF ") + c.last + "\r"));
    }

    // Only the first request is examined, as it has to carry the start entry.
    ASSERT_TRUE(server.WaitForRequests(1));
    const auto first = server.Requests().first();
    EXPECT_EQ(first.query, QStringLiteral("clef")) << "the key never crosses plain http";
    // The query is checked above; this covers a key sent in any header of the request.
    for (const auto& [name, value] : first.headers)
        EXPECT_FALSE(value.contains("topphemmelig")) << name.constData();
    // Parses the body as one JSON object. With several events in it, one to a line, parsing would
    // fail and the values below would be empty, so the start entry must come in a request by
    // itself.
    const QJsonObject ev = QJsonDocument::fromJson(first.body).object();
    EXPECT_EQ(ev.value(QStringLiteral("ApplicationPath")).toString(), exe);
    EXPECT_EQ(ev.value(QStringLiteral("Application")).toString(), QLatin1String(c.name));
    EXPECT_EQ(ev.value(QStringLiteral("@l")).toString(), QStringLiteral("Information"));
    // The key must not reach the local log either, for instance by way of logged settings.
    EXPECT_FALSE(ReadFile(logFile).contains("topphemmelig"));
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramStartTest,
                         ::testing::Values(ProgramCase{"ostrel", "Ostrel", "Ostrel finished normally"},
                                           ProgramCase{"trinnel", "Trinnel", nullptr},
                                           ProgramCase{"ostrelpossync", "OstrelPosSync", "Done."},
                                           ProgramCase{"ostrel-api", "ostrel-api", "Ostrel.Api er stoppet", true}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

TEST(ServiceConfigTest, ServerAndLoggingComeFromTheIniThatConfigNames)
{
    TFakeLogServer server;
    TTestCertificates certs;
    QTemporaryDir programDir, configDir;
    const QString exe = CopyProgram(programDir, "ostrel-api");
    ASSERT_FALSE(exe.isEmpty());
    // Another folder and another file name than the program's default, and no ini beside the
    // program. The fake server's address can therefore reach the service only through --config.
    const QString config = configDir.filePath(QStringLiteral("tjeneste.ini"));
    WriteFile(config, (QStringLiteral("[Logging]\nSeqUrl=%1\n").arg(server.BaseUrl()) + ServiceIni(certs)).toUtf8());

    QProcess p;
    p.setProcessEnvironment(ProgramEnvironment());
    p.start(exe, {QStringLiteral("--config"), config});
    // One message proves two things: it arrives only if the logging section was read, and it says
    // that the service is listening.
    ASSERT_TRUE(WaitFor([&server] { return server.Bodies().join().contains("lytter p"); }, 30000))
        << p.readAllStandardError().constData();
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
}

// Each case must end by itself, before the service starts to listen, with its reason on standard
// error.
TEST(ServiceConfigTest, AFaultyCommandLineStopsTheServiceWithItsReason)
{
    QTemporaryDir programDir;
    const QString exe = CopyProgram(programDir, "ostrel-api");
    ASSERT_FALSE(exe.isEmpty());
    // Never created, so the first case meets a well-formed command line that names a file which is
    // not there.
    const QString missing = programDir.filePath(QStringLiteral("finnes-ikke.ini"));
    // Exit code 1 stands for a settings file that cannot be found, 2 for a command line that is
    // wrong in itself: an option without its value, an unknown option or a stray argument.
    const struct {
        QStringList arguments;
        int exitCode;
        QString reason;
    } cases[] = {
        {{QStringLiteral("--config"), missing}, 1, QStringLiteral("Finner ikke innstillingsfilen ") + missing},
        {{QStringLiteral("--config")}, 2, QStringLiteral("--config trenger navnet på en fil")},
        {{QStringLiteral("--konfig"), missing}, 2, QStringLiteral("Ukjent valg «konfig»")},
        {{QStringLiteral("tjeneste.ini")}, 2, QStringLiteral("ostrel-api tar ingen argumenter")},
    };
    for (const auto& c : cases) {
        QProcess p;
        p.setProcessEnvironment(ProgramEnvironment());
        p.start(exe, c.arguments);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), c.exitCode) << c.arguments.join(u' ').toStdString();
        // Decoded as UTF-8 before the search, since the reasons hold characters outside ASCII,
        // such as « and å.
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(c.reason)) << c.reason.toStdString();
    }
}

} // namespace
