// The start of Ostrel as the user feels it, against psql running the same statements. The
// program starts under an X server (run this under xvfb-run -a) with automatic login on a
// demo database made for the run (ostreldb --demo, dropped at the end), and is timed from the
// start of its process until it says it has shown its main window (an unattended run writes
// a line then, and closes the window at once); its time to its end is shown too. The automatic login's one-second wait is set to
// nothing (OSTREL_AUTOLOGIN_WAIT_MS=0), since it is no work.
//
// The baseline: one run of the program with libsqlcapture preloaded writes every statement it
// sends before it says its main window is shown, with its parameters as literals; psql then
// runs that file on one connection (and must run it without an error), its process timed the
// same way. The two take turns; goal: a ratio of at most 1.5.
//
// Run with PGHOST/PGPORT set (var/pgenv.sh): xvfb-run -a build/bench/bench_ostrelstart
#include "benchratio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

struct TStart {
    QString Program;
    QString Database;
    QProcessEnvironment Environment;
};

// Runs the program to its end; shownMs gets the time from the start until it said its main
// window was shown (an unattended run writes a line then).
bool RunOstrel(const TStart& s, const QProcessEnvironment& env, double* shownMs = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = std::chrono::steady_clock::now();
    p.start(s.Program, {QString(), s.Database, QStringLiteral("AUTOLOGIN")});
    QByteArray out;
    while (!out.contains("Hovedvinduet vises\n") && p.waitForReadyRead(60000))
        out += p.readAllStandardOutput();
    const std::chrono::duration<double, std::milli> shown = std::chrono::steady_clock::now() - start;
    if (shownMs)
        *shownMs = shown.count();
    return out.contains("Hovedvinduet vises\n") && p.waitForFinished(60000) &&
           p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool RunPsql(const QString& database, const QString& script)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                                     QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), database,
                                     QStringLiteral("-f"), script});
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

int CountStatements(const QString& script)
{
    QFile f(script);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return int(f.readAll().count(";\n"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "Kjør under en X-tjener: xvfb-run -a %s\n", argv[0]);
        return 1;
    }
    const QDir bench(QCoreApplication::applicationDirPath());
    const QDir bin(bench.filePath(QStringLiteral("../bin")));
    TStart s;
    s.Database = QStringLiteral("ostrel_bench_start_%1").arg(getpid());
    if (QProcess::execute(bin.filePath(QStringLiteral("ostreldb")),
                          {QStringLiteral("--recreate"), QStringLiteral("--demo"), s.Database}) != 0) {
        std::fprintf(stderr, "Kunne ikke lage databasen %s\n", qPrintable(s.Database));
        return 1;
    }
    // The program runs from a folder of its own, so its log and settings go there.
    QTemporaryDir folder;
    s.Program = folder.filePath(QStringLiteral("ostrel"));
    QFile::copy(bin.filePath(QStringLiteral("ostrel")), s.Program);
    QFile::setPermissions(s.Program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    s.Environment = QProcessEnvironment::systemEnvironment();
    s.Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    s.Environment.insert(QStringLiteral("OSTREL_UNATTENDED"), QStringLiteral("1"));
    s.Environment.insert(QStringLiteral("OSTREL_AUTOLOGIN_WAIT_MS"), QStringLiteral("0"));
    s.Environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    s.Environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    // Xvfb has no session bus: without an address Qt would start dbus-launch at every start,
    // which does not happen in a desktop session.
    if (!s.Environment.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")))
        s.Environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));

    int status = 1;
    const QString script = folder.filePath(QStringLiteral("start.sql"));
    QProcessEnvironment capture = s.Environment;
    capture.insert(QStringLiteral("LD_PRELOAD"), bench.filePath(QStringLiteral("libsqlcapture.so")));
    capture.insert(QStringLiteral("OSTREL_SQL_CAPTURE"), script);
    // The first start seeds what a new database lacks; the statements of the second are the
    // ones every later start sends.
    const int statements = RunOstrel(s, s.Environment) && RunOstrel(s, capture) ? CountStatements(script) : 0;
    if (statements == 0) {
        std::fprintf(stderr, "Ostrel startet ikke, eller ingen setninger ble fanget\n");
    } else if (!RunPsql(s.Database, script)) {
        std::fprintf(stderr, "psql kunne ikke kjøre setningene i %s\n", qPrintable(script));
    } else {
        bool ok = true;
        using namespace ostrel::bench;
        // Both sides run to their end; ostrel's time to its main window is kept on the side.
        std::vector<double> shown;
        const TSide ostrel{"ostrel: start to end", [&] {
                               double ms = 0;
                               ok = RunOstrel(s, s.Environment, &ms) && ok;
                               shown.push_back(ms);
                           }};
        const TSide psql{QStringLiteral("psql: the same %1 statements").arg(statements).toStdString(),
                         [&] { ok = RunPsql(s.Database, script) && ok; }};
        const int rounds = Rounds(15);
        const TComparison whole = CompareInterleaved(ostrel, psql, rounds, 1);
        shown.erase(shown.begin()); // the warm-up
        TComparison c = whole;
        c.SubjectMs = Median(shown);
        c.Ratio = c.SubjectMs / c.BaselineMs;
        const TSide toShown{"ostrel: start to main window shown", {}};
        const bool met = Report("Start of Ostrel under an X server", toShown, psql, c, 1.5, rounds, 1);
        std::printf("  ostrel to its end (closing at once): %.3f ms, ratio %.2f\n", whole.SubjectMs, whole.Ratio);
        if (!ok)
            std::fprintf(stderr, "En av kjøringene feilet\n");
        status = met && ok ? 0 : 1;
    }
    QProcess::execute(bin.filePath(QStringLiteral("ostreldb")), {QStringLiteral("--drop"), s.Database});
    return status;
}
