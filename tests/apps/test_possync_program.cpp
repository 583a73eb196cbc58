// OstrelPosSync started from a folder of its own, unattended: without "Ostrel.UDL" it says so
// and ends normally with "Done."; a refused store-type filter and a password in a data-link
// file others may read end it with exit code 1 and "Error in OstrelPosSync", the password in
// no log.
#include "../support/testutil.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Output holds standard output and standard error together, as the channels are merged.
struct TRun {
    int ExitCode = -1;
    QByteArray Log;
    QByteArray Output;
};

// Encodes text as UTF-16 with the low byte first, after the byte order mark FF FE: "d" (U+0064)
// becomes 64 00.
QByteArray Utf16Udl(const QString& text)
{
    QByteArray b("\xFF\xFE", 2);
    for (const QChar c : text) {
        b += char(c.unicode() & 0xFF);
        b += char(c.unicode() >> 8);
    }
    return b;
}

// Can be called again for the same folder: the program is copied once, while the ini and the
// data-link file are set anew for each run. A null udl means that no data-link file is there.
TRun RunProgram(const QTemporaryDir& dir, const QByteArray& ini, const QByteArray& udl, QFile::Permissions udlMode)
{
    TRun run;
    const QString exe = dir.filePath(QStringLiteral("ostrelpossync"));
    if (!QFile::exists(exe)) {
        EXPECT_TRUE(QFile::copy(ProgramDir() + QStringLiteral("/ostrelpossync"), exe));
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    WriteFile(dir.filePath(QStringLiteral("OstrelPosSync.ini")), ini);
    // Removes the file of an earlier run, so that neither its text nor its permissions carry over.
    QFile::remove(dir.filePath(QStringLiteral("Ostrel.UDL")));
    // isNull and not isEmpty: an empty but non-null array would still write a file, with nothing
    // in it.
    if (!udl.isNull()) {
        WriteFile(dir.filePath(QStringLiteral("Ostrel.UDL")), udl);
        // Set explicitly, because the mode of a new file depends on the umask of whoever runs the
        // tests.
        QFile::setPermissions(dir.filePath(QStringLiteral("Ostrel.UDL")), udlMode);
    }
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("OSTREL_UNATTENDED"), QStringLiteral("1"));
    // Keeps the user's own configuration folder out of the run.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, {});
    EXPECT_TRUE(p.waitForFinished(30000));
    run.ExitCode = p.exitCode();
    run.Output = p.readAll();
    const QDate today = QDate::currentDate();
    // The month has no leading zero in the folder name but has one in the file name: 5 March 2024
    // gives "Log/2024/3/OstrelPosSync_20240305.log".
    run.Log = ReadFile(dir.filePath(QStringLiteral("Log/%1/%2/OstrelPosSync_%3.log")
                                        .arg(today.year())
                                        .arg(today.month())
                                        .arg(today.toString(QStringLiteral("yyyyMMdd")))));
    return run;
}

TEST(PosSyncProgram, EndsAsTheDataLinkFileAndTheIniDecide)
{
    QTemporaryDir dir;
    const auto owner = QFile::ReadOwner | QFile::WriteOwner;

    const TRun missing = RunProgram(dir, "", QByteArray(), owner);
    EXPECT_EQ(missing.ExitCode, 0) << missing.Output.constData();
    EXPECT_TRUE(missing.Log.contains(QStringLiteral("Filen %1 finnes ikke. Kan ikke koble til databasen")
                                         .arg(dir.filePath(QStringLiteral("Ostrel.UDL")))
                                         .toUtf8()))
        << missing.Log.constData();
    // Trimmed first, since the last entry ends with a line break.
    EXPECT_TRUE(missing.Log.trimmed().endsWith("INF Done.")) << missing.Log.constData();

    QFile::remove(dir.filePath(QStringLiteral("Log")));
    // The data-link file is readable by its owner only and holds no password, so the filter is
    // what is left to stop this run.
    const TRun storeTypes = RunProgram(dir, "[Filter]\nButikktyper=1 OR 1=1\n", Utf16Udl(QStringLiteral("dbname=ostrel")), owner);
    EXPECT_EQ(storeTypes.ExitCode, 1);
    EXPECT_TRUE(storeTypes.Log.contains("Error in OstrelPosSync")) << storeTypes.Log.constData();
    EXPECT_TRUE(storeTypes.Log.contains("Butikktyper i OstrelPosSync.ini (seksjon Filter)")) << storeTypes.Log.constData();

    // Group and others get read access here (mode 0644). The password is looked for in the console
    // output as well as in the log.
    const TRun password = RunProgram(dir, "", Utf16Udl(QStringLiteral("host=db1 dbname=ostrel user=sync password=Hemmelig-42")),
                                     owner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_EQ(password.ExitCode, 1);
    EXPECT_TRUE(password.Log.contains("kan leses av andre enn eieren")) << password.Log.constData();
    EXPECT_FALSE(password.Log.contains("Hemmelig-42"));
    EXPECT_FALSE(password.Output.contains("Hemmelig-42"));
}

} // namespace
