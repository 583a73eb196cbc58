// ostrel-api, the REST API service over the ERP database.
#include "apiservice/apiservice.h"
#include "apiservice/apiservicesettings.h"
#include "core/applicationpath.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/loggingsetup.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <unistd.h>

namespace {

int gSignalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(gSignalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop; the handler itself only writes to a pipe.
void QuitOnSignals()
{
    if (::pipe(gSignalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] { QCoreApplication::quit(); });
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ostrel-api"));
    StartProgramLogging(QStringLiteral("ostrel-api"));
    int result = 0;
    try {
        TApiService service(LoadApiServiceSettings(GetApplicationFolder() + QStringLiteral("ostrel-api.ini")));
        const quint16 port = service.Start();
        Logger().LogInformation(QStringLiteral("Ostrel.Api lytter på port {Port}"), {int(port)});
        QuitOnSignals();
        result = app.exec();
        service.Stop();
        Logger().LogInformation(QStringLiteral("Ostrel.Api er stoppet"));
    } catch (const std::exception& e) {
        Logger().LogError(e, QStringLiteral("Ostrel.Api kunne ikke starte"));
        fprintf(stderr, "%s\n", e.what());
        result = 1;
    }
    Logger().ClearSinks();
    return result;
}
