// The start of Ostrel as the user feels it: the program started offscreen with automatic
// login on a demo database made for the run (ostreldb --demo, dropped at the end), timed
// from the start of the process until it has shown its main window and ended (an unattended
// run closes the window as soon as it is shown). Run with PGHOST/PGPORT set (var/pgenv.sh).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

QString gDatabase;
QString gProgram;
QTemporaryDir* gFolder = nullptr;

void BM_OstrelStartToMainWindow(benchmark::State& state)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("OSTREL_UNATTENDED"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), gFolder->filePath(QStringLiteral("config")));
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(gProgram, {QString(), gDatabase, QStringLiteral("AUTOLOGIN")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("ostrel did not end normally");
            break;
        }
    }
}
BENCHMARK(BM_OstrelStartToMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    gDatabase = QStringLiteral("ostrel_bench_start_%1").arg(getpid());
    const QDir bin(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    if (QProcess::execute(bin.filePath(QStringLiteral("ostreldb")), {QStringLiteral("--recreate"), QStringLiteral("--demo"), gDatabase}) != 0) {
        fprintf(stderr, "Kunne ikke lage databasen %s\n", qPrintable(gDatabase));
        return 1;
    }
    // The program runs from a folder of its own, so its log goes there.
    QTemporaryDir folder;
    gFolder = &folder;
    gProgram = folder.filePath(QStringLiteral("ostrel"));
    QFile::copy(bin.filePath(QStringLiteral("ostrel")), gProgram);
    QFile::setPermissions(gProgram, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QProcess::execute(bin.filePath(QStringLiteral("ostreldb")), {QStringLiteral("--drop"), gDatabase});
    return 0;
}
