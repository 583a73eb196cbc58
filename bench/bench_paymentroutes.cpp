// Nets Easy charges through the payment routes of the REST API service: 200 charges sent as
// Trinnel sends them (Basic credentials, a new Idempotency-Key each, the order lines in the
// body) to the service on 127.0.0.1, which checks the user, takes the key in the database,
// calls the loopback Nets Easy stand-in over HTTPS and stores the answer under the key; against
// the same 200 charge requests sent bare to the stand-in. Both sides keep their connections
// between requests. The two take turns; goal: a ratio of at most 1.5.
//
// Needs the PostgreSQL server of the test scripts (source var/pgenv.sh).
#include "api/client/apihttpclient.h"
#include "apiservice/apiservice.h"
#include "core/dbupgrade.h"
#include "core/exception.h"
#include "../tests/fakes/fakepaymentproviders.h"
#include "../tests/support/tlsfixture.h"

#include "benchratio.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QUuid>
#include <cstdio>
#include <unistd.h>

namespace {

const QByteArray kPassword = "benk-passord";
const QByteArray kBody =
    R"({"amount":100,"orderItems":[{"reference":"100001","productName":"Genser","quantity":1,"productUnit":"pcs",)"
    R"("unitPrice":80,"taxRate":2500,"taxAmount":20,"grossTotalAmount":100,"netTotalAmount":80}]})";

struct TBenchRoutes {
    TBenchRoutes()
    {
        certs.TrustInThisProcess();
        const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/ostreldb"));
        if (QProcess::execute(tool, {QStringLiteral("--recreate"), database}) != 0)
            throw Exception(QStringLiteral("Kunne ikke lage databasen %1 med %2").arg(database, tool));
        nets.AddPayment(QStringLiteral("benk"), 1'000'000'000);
        auto params = ostrel::db::FromEnvironment();
        params.database = database;
        TApiServiceOptions options;
        options.Certificate = certs.Server();
        options.Key = certs.ServerKey();
        options.Database = params;
        options.Threads = 8;
        options.Payments.UserName = QStringLiteral("trinnel");
        options.Payments.PasswordDigest = QCryptographicHash::hash(kPassword, QCryptographicHash::Sha256);
        options.Payments.NetsEasy.EndPoint = nets.EndPoint();
        options.Payments.NetsEasy.Secret = TFakePaymentProvider::kSecret;
        service = std::make_unique<TApiService>(options);
        baseUrl = QStringLiteral("https://127.0.0.1:%1/").arg(service->Start());
    }
    ~TBenchRoutes()
    {
        service.reset();
        admin.Drop(database);
    }

    const QString database = QStringLiteral("ostrel_bench_paymentroutes_%1").arg(getpid());
    ostrel::db::TDatabaseUpgrade admin{[] {
        auto p = ostrel::db::FromEnvironment();
        p.database = QStringLiteral("postgres");
        return p;
    }()};
    TTestCertificates certs;
    TFakePaymentProvider nets{TFakePaymentProvider::Kind::NetsEasy, certs.Server(), certs.ServerKey()};
    std::unique_ptr<TApiService> service;
    QString baseUrl;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TBenchRoutes bench;
        using namespace ostrel::bench;
        TapiHttpClient toService{TapiClientSettings{}};
        toService.SetAuthorization("Basic " + ("trinnel:" + kPassword).toBase64());
        toService.SetAnyStatus(true);
        TapiHttpClient toProvider{TapiClientSettings{}};
        toProvider.SetAuthorization(TFakePaymentProvider::kSecret);
        toProvider.SetHeaders({{"Accept", "application/json"}, {"Content-Type", "application/json"}});
        toProvider.SetAnyStatus(true);
        // The provider's own names of the lines, as the service sends them.
        QByteArray bare = kBody;
        bare.replace("productName", "name").replace("productUnit", "unit");
        bool ok = true;
        const TSide ours{"ostrel-api: chargepayment with a new key", [&] {
                             toService.SetHeaders({{"Accept", "application/json"},
                                                   {"Content-Type", "application/json; charset=utf-8"},
                                                   {"Idempotency-Key", QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1()}});
                             const TapiHttpReply reply =
                                 toService.Post(bench.baseUrl + QStringLiteral("netseasy/v1/chargepayment?paymentId=benk&"), kBody);
                             ok = ok && reply.Status == 200 && reply.Body.startsWith("{\"statusCode\":200,\"chargeId\":");
                         }};
        const TSide direct{"bare: the same charge to the stand-in", [&] {
                               const TapiHttpReply reply = toProvider.Post(bench.nets.EndPoint() + QStringLiteral("v1/payments/benk/charges"), bare);
                               ok = ok && reply.Status == 200;
                           }};
        const int rounds = Rounds(10), batch = 20; // 200 charges a side
        const TComparison c = CompareInterleaved(ours, direct, rounds, batch);
        const bool met = Report("Nets Easy charge through the payment routes", ours, direct, c, 1.5, rounds, batch);
        // Beside it, without a goal: the same route without a key (no answer kept in the database).
        const TSide keyless{"ostrel-api: chargepayment without a key", [&] {
                                toService.SetHeaders({{"Accept", "application/json"}, {"Content-Type", "application/json; charset=utf-8"}});
                                ok = toService.Post(bench.baseUrl + QStringLiteral("netseasy/v1/chargepayment?paymentId=benk&"), kBody)
                                         .Status == 200 && ok;
                            }};
        Report("The same route without Idempotency-Key", keyless, direct, CompareInterleaved(keyless, direct, rounds, batch), 0,
               rounds, batch);
        if (!ok)
            std::fprintf(stderr, "En belastning feilet\n");
        status = met && ok ? 0 : 1;
    }
    return status;
}
