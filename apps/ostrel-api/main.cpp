// ostrel-api, the REST API service over the ERP database.
#include "apiservice/apiservice.h"
#include "apiservice/apiservicesettings.h"
#include "core/applicationpath.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/loggingsetup.h"
#include "core/programoptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>
#include <csignal>
#include <unistd.h>

namespace {

// Runs the API service until a signal asks it to stop. main reads the command line, sets up
// logging, starts the service and blocks in the Qt event loop. A signal handler writes a byte into
// gSignalPipe, and a socket notifier in that loop reacts by quitting it, after which main stops
// the service. The exit code is 2 for a bad command line, 1 when an exception is caught and
// otherwise the loop's own result.
int gSignalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char byte = 1;
    // write is async-signal-safe, while Qt calls are not, so no Qt call is made here.
    [[maybe_unused]] const auto written = ::write(gSignalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop; the handler itself only writes to a pipe.
void QuitOnSignals()
{
    // Without a pipe no handlers are installed, and both signals keep their default action of
    // ending the process.
    if (::pipe(gSignalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] { QCoreApplication::quit(); });
    // Installed after the pipe and notifier exist, so the first byte already has a valid
    // descriptor and a reader.
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
}

const QCommandLineOption kConfig(QStringLiteral("config"),
                                 QStringLiteral("Innstillingsfilen (uten valget: ostrel-api.ini ved programmet)."),
                                 QStringLiteral("fil"));

TProgramUsage Usage()
{
    return {.Program = QStringLiteral("ostrel-api"),
            .Description = QStringLiteral("REST API-tjenesten over ERP-databasen. Stoppes med SIGTERM eller SIGINT."),
            .Options = {kConfig}};
}

} // namespace

int main(int argc, char* argv[])
{
    // Tests whether there is an exit code, not its value, so 0 also returns here.
    if (const auto exitCode = AnswerHelpOrVersion(argc, argv, Usage()))
        return *exitCode;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ostrel-api"));
    QCommandLineParser cli;
    cli.addOption(kConfig);
    // parse reports failure by its return value, where process would print its own message and
    // exit.
    if (!cli.parse(QCoreApplication::arguments()) || !cli.positionalArguments().isEmpty()) {
        const QStringList unknown = cli.unknownOptionNames();
        // The order matters: "--konfig x" has both an unknown option and an argument, and is
        // reported as the unknown option. What remains is --config without a value.
        const QString fault = !unknown.isEmpty()                   ? QStringLiteral("Ukjent valg «%1»").arg(unknown.first())
                              : !cli.positionalArguments().isEmpty() ? QStringLiteral("ostrel-api tar ingen argumenter")
                                                                     : QStringLiteral("--config trenger navnet på en fil");
        fprintf(stderr, "%s. Se ostrel-api --help.\n", fault.toUtf8().constData());
        return 2;
    }
    // The logging settings are read from the same file as the service's.
    const QString ini = cli.isSet(kConfig) ? QFileInfo(cli.value(kConfig)).absoluteFilePath()
                                           : GetApplicationFolder() + QStringLiteral("ostrel-api.ini");
    // Done ahead of the try block, so that a failed start can be logged.
    SetupLogging(QStringLiteral("ostrel-api"), ini, DefaultLogFileName(QStringLiteral("ostrel-api")), QString());
    int result = 0;
    try {
        TApiService service(LoadApiServiceSettings(ini));
        const quint16 port = service.Start();
        Logger().LogInformation(QStringLiteral("Ostrel.Api lytter på port {Port}"), {int(port)});
        // A signal arriving between this call and exec is not lost, as its byte waits in the pipe
        // until the loop reads it.
        QuitOnSignals();
        result = app.exec();
        service.Stop();
        Logger().LogInformation(QStringLiteral("Ostrel.Api er stoppet"));
    } catch (const std::exception& e) {
        Logger().LogError(e, QStringLiteral("Ostrel.Api kunne ikke starte"));
        fprintf(stderr, "%s\n", e.what());
        result = 1;
    }
    // Last on both paths, since nothing may be logged after it.
    Logger().ClearSinks();
    return result;
}
