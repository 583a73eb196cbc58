// The REST API service on 127.0.0.1 over a database of its own, called through the client:
// one call at a time (a new worker thread, TLS connection and ticket check per call), 200
// calls at once, and the same route fetched by the curl program for comparison. Needs the
// PostgreSQL server of the test scripts (source var/pgenv.sh) and curl.
#include "api/client/apiclient.h"
#include "api/client/apiloginticket.h"
#include "apiservice/apiservice.h"
#include "core/dbupgrade.h"
#include "../tests/support/tlsfixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

// The database, the service and a client that trusts it, made once for all benchmarks.
struct TBenchService {
    TBenchService()
    {
        admin.Drop(database);
        admin.Create(database);
        admin.Apply(database, QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../db/erp"),
                    QStringLiteral("erp"));
        auto params = ostrel::db::FromEnvironment();
        params.database = database;
        TApiServiceOptions options;
        options.Certificate = certs.Server();
        options.Key = certs.ServerKey();
        options.Database = params;
        options.Threads = 8;
        service = std::make_unique<TApiService>(options);
        settings.BaseUrl = QStringLiteral("https://127.0.0.1:%1/").arg(service->Start());
        settings.TicketManager = std::make_shared<TapiLoginTicketManager>(params);
        settings.CaCertificates = {certs.Ca()};
    }
    ~TBenchService()
    {
        service.reset();
        settings.TicketManager.reset();
        admin.Drop(database);
    }

    const QString database = QStringLiteral("ostrel_bench_apiservice_%1").arg(getpid());
    ostrel::db::TDatabaseUpgrade admin{[] {
        auto p = ostrel::db::FromEnvironment();
        p.database = QStringLiteral("postgres");
        return p;
    }()};
    TTestCertificates certs;
    std::unique_ptr<TApiService> service;
    TapiClientSettings settings;
};

TBenchService* gService = nullptr; // made in main, while the application object lives

TBenchService& Service()
{
    return *gService;
}

void BM_CallRoundTrip(benchmark::State& state)
{
    TapiStatusClient status(Service().settings);
    for (auto _ : state)
        benchmark::DoNotOptimize(status.BeginGetStatus()->WaitForResult(30000));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CallRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_200CallsInParallel(benchmark::State& state)
{
    TapiStatusClient status(Service().settings);
    for (auto _ : state) {
        std::vector<TapiCallPtr<TapiStatusGetStatusThread>> calls;
        calls.reserve(200);
        for (int i = 0; i < 200; ++i)
            calls.push_back(status.BeginGetStatus());
        for (auto& call : calls)
            benchmark::DoNotOptimize(call->WaitForResult(60000));
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_200CallsInParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same request by the curl program: one process per request (process start included),
// 50 requests one after the other in one process, each on a new connection as the client
// makes them, and 200 requests at once in one process.
QStringList CurlArguments(int requests)
{
    TBenchService& s = Service();
    QStringList arguments{QStringLiteral("-sf"),
                          QStringLiteral("--tlsv1.2"),
                          QStringLiteral("--cacert"),
                          s.certs.CaFile(),
                          QStringLiteral("-H"),
                          QStringLiteral("Connection: close"),
                          QStringLiteral("-H"),
                          QStringLiteral("Authorization: LoginTicket ") + s.settings.TicketManager->Token()};
    for (int i = 0; i < requests; ++i)
        arguments << s.settings.BaseUrl + QStringLiteral("Status/GetStatus?");
    return arguments;
}

void BM_Curl(benchmark::State& state)
{
    const int requests = int(state.range(0));
    QStringList arguments = CurlArguments(requests);
    if (state.range(1))
        arguments << QStringLiteral("--parallel") << QStringLiteral("--parallel-max") << QStringLiteral("200");
    for (auto _ : state) {
        QProcess curl;
        curl.start(QStringLiteral("curl"), arguments);
        if (!curl.waitForFinished(60000) || curl.exitCode() != 0) {
            state.SkipWithError("curl failed");
            break;
        }
        benchmark::DoNotOptimize(curl.readAllStandardOutput());
    }
    state.SetItemsProcessed(state.iterations() * requests);
}
// Arguments: requests per process, all at once (1) or one after the other (0).
BENCHMARK(BM_Curl)->Args({1, 0})->Args({50, 0})->Args({200, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        TBenchService service;
        gService = &service;
        benchmark::RunSpecifiedBenchmarks();
        gService = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
