// The REST API service on 127.0.0.1 over a database of its own, called through the client
// (a new worker thread and a new TLS 1.2 connection per call, as the programs call it),
// against libcurl asking for the same route with the same policy: a new connection per
// request (checked by curl's own count of connections made), TLS 1.2, the same certificate
// check. The two take turns; goal: a ratio of at most 1.5. Also shown: the first request on
// a new TLS 1.3 connection against TLS 1.2 (a service that waits for Nagle's algorithm
// shows some 40 ms there), and 200 calls at once through the client.
//
// Needs the PostgreSQL server of the test scripts (source var/pgenv.sh).
#include "api/client/apiclient.h"
#include "api/client/apiloginticket.h"
#include "apiservice/apiservice.h"
#include "core/dbupgrade.h"
#include "core/exception.h"
#include "../tests/support/tlsfixture.h"

#include "benchratio.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <curl/curl.h>
#include <cstdio>
#include <unistd.h>

namespace {

// The database, the service and a client that trusts it, made once for all benchmarks.
struct TBenchService {
    TBenchService()
    {
        // The schema as the programs' own tool lays it down (the source folder is not at hand).
        const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/ostreldb"));
        if (QProcess::execute(tool, {QStringLiteral("--recreate"), database}) != 0)
            throw Exception(QStringLiteral("Kunne ikke lage databasen %1 med %2").arg(database, tool));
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

size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// One request by libcurl on a connection of its own; returns the connections it made.
long CurlGet(long tlsVersion)
{
    TBenchService& s = Service();
    static const QByteArray url = (s.settings.BaseUrl + QStringLiteral("Status/GetStatus?")).toUtf8();
    static const QByteArray ca = s.certs.CaFile().toUtf8();
    static const QByteArray authorization =
        "Authorization: LoginTicket " + s.settings.TicketManager->Token().toLatin1();
    CURL* curl = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, authorization.constData());
    headers = curl_slist_append(headers, "Accept: application/json");
    headers = curl_slist_append(headers, "Connection: close");
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, tlsVersion);
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    long connects = 0;
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &connects);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return connects;
}

constexpr long kTls12 = long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2);
constexpr long kTls13 = long(CURL_SSLVERSION_TLSv1_3) | long(CURL_SSLVERSION_MAX_TLSv1_3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    int status = 0;
    {
        TBenchService service;
        gService = &service;
        using namespace ostrel::bench;
        TapiStatusClient client(service.settings);
        bool ok = true;
        long requests = 0, connects = 0;
        const TSide ours{"client: GetStatus, new TLS 1.2 connection", [&] {
                             ok = client.BeginGetStatus()->WaitForResult(30000) && ok;
                         }};
        const TSide curl{"libcurl: same request, new TLS 1.2 connection", [&] {
                             ++requests;
                             connects += CurlGet(kTls12);
                         }};
        const int rounds = Rounds(15), batch = 20;
        const TComparison c = CompareInterleaved(ours, curl, rounds, batch);
        const bool met = Report("REST call through the client", ours, curl, c, 1.5, rounds, batch);
        std::printf("  libcurl made %ld connections for %ld requests\n", connects, requests);
        if (!ok || connects != requests)
            std::fprintf(stderr, "Et kall feilet, eller libcurl gjenbrukte en forbindelse\n");

        const TSide tls13{"libcurl: new TLS 1.3 connection", [] { CurlGet(kTls13); }};
        const TSide tls12{"libcurl: new TLS 1.2 connection", [] { CurlGet(kTls12); }};
        Report("First request on a new connection", tls13, tls12, CompareInterleaved(tls13, tls12, rounds, batch), 0,
               rounds, batch);

        std::vector<double> parallel;
        for (int r = 0; r < Rounds(15); ++r)
            parallel.push_back(TimeBatch({"", [&] {
                                              std::vector<TapiCallPtr<TapiStatusGetStatusThread>> calls;
                                              for (int i = 0; i < 200; ++i)
                                                  calls.push_back(client.BeginGetStatus());
                                              for (auto& call : calls)
                                                  ok = call->WaitForResult(60000) && ok;
                                          }},
                                          1));
        std::printf("200 calls at once through the client: %.1f ms (median of %d)\n", Median(parallel),
                    int(parallel.size()));
        status = met && ok && connects == requests ? 0 : 1;
        gService = nullptr;
    }
    curl_global_cleanup();
    return status;
}
