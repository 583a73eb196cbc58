// "Ta betalt" of Nets Easy orders in Trinnel through the payment routes of the REST API
// service: 200 web orders of the demo shop finished silently (TBetaleModel::ExecuteSilent, the
// delivered amount charged) by a role of r_OstrelUser, each through ostrel-api on 127.0.0.1 and
// the loopback Nets Easy stand-in; against the same route requests (those the service got for
// one order, counted at the stand-in in a first run) sent bare to ostrel-api with Trinnel's
// credentials and a new Idempotency-Key for each charge. The floor is the service's own work,
// so the ratio is what Trinnel adds: its statements and the call's worker. The two take turns;
// goal: a ratio of at most 1.5.
//
// Beside it, without goals: the route requests each on a new connection (as Trinnel's workers
// make them), the read of a paid order's payment against its route request, and the charge
// route against the same charge sent bare to the stand-in (the service's share), with a key
// and without.
//
// Needs the PostgreSQL server of the test scripts (source var/pgenv.sh).
#include "api/client/apihttpclient.h"
#include "apiservice/apiservice.h"
#include "core/currency.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dbupgrade.h"
#include "core/exception.h"
#include "trinnel/betalemodel.h"
#include "trinnel/betalinginnstillinger.h"
#include "trinnel/providersteps.h"
#include "../tests/fakes/fakepaymentproviders.h"
#include "../tests/support/loglines.h"
#include "../tests/support/tlsfixture.h"

#include "benchratio.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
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
        if (QProcess::execute(tool, {QStringLiteral("--recreate"), QStringLiteral("--demo"), database}) != 0)
            throw Exception(QStringLiteral("Kunne ikke lage databasen %1 med %2").arg(database, tool));
        nets.AddPayment(QStringLiteral("benk"), 1'000'000'000);
        auto params = ostrel::db::FromEnvironment();
        params.database = database;
        // The web orders to finish: 2 x 199.00 delivered, 1 x 620.00 not, 1272.50 reserved.
        ostrel::db::Open(kAdmin, params);
        TDataSet::Exec(kAdmin, QString::fromLatin1(R"(
INSERT INTO Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Vu_Kurs, Or_Status, Or_MvaSats,
                   Or_MvaBeregnes, Or_Bb_ID, Or_Lb_ID, Or_An_ID, Or_Ordretype, Or_DeresRef)
SELECT 700000 + n, 10001, 1001, 1, 'NOK', 1, 0, 25, 1, 107, 1, 'ADM', 1, 'Benk ' || n FROM generate_series(1, %1) n;
INSERT INTO Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_MvaSats)
SELECT 7000000 + n * 10 + 1, 700000 + n, '100001', 'Demovare 1', 2, 2, 199, 0, 25 FROM generate_series(1, %1) n
UNION ALL
SELECT 7000000 + n * 10 + 2, 700000 + n, '100010', 'Demovare 10', 1, 0, 620, 0, 25 FROM generate_series(1, %1) n;
INSERT INTO OrdreBetaling (Orb_Or_Id, Orb_Orbt_Id, Orb_AutorisertBelop, Orb_Referanse2)
SELECT 700000 + n, 1, 1272.50, 'ne-' || (700000 + n) FROM generate_series(1, %1) n;
CREATE ROLE %2 NOLOGIN IN ROLE "r_OstrelUser";)").arg(kOrders).arg(role));
        for (int n = 1; n <= kOrders; ++n)
            nets.AddPayment(QStringLiteral("ne-%1").arg(700000 + n), 127250);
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
        TDataSet::Exec(kAdmin, QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(role));
        QSqlDatabase::removeDatabase(kAdmin);
        admin.Drop(database);
    }

    static constexpr int kOrders = 230; // 200 measured, the warm-up and the first run's
    static inline const QString kAdmin = QStringLiteral("benk_admin");

    const QString database = QStringLiteral("ostrel_bench_paymentroutes_%1").arg(getpid());
    const QString role = QStringLiteral("bench_trinnel_%1").arg(getpid());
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int status = 0;
    {
        TBenchRoutes bench;
        using namespace ostrel::bench;
        bool ok = true;

        // Trinnel's side: its data module as the plain role, its ini's account at the service.
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Trinnel.ini"));
        {
            QFile file(ini);
            if (!file.open(QIODevice::WriteOnly))
                throw Exception(QStringLiteral("Kunne ikke skrive %1").arg(ini));
            file.write(QStringLiteral("[NetsEasy]\nEndPoint=%1\nUsername=trinnel\nPassword=%2\n")
                           .arg(bench.baseUrl, QString::fromLatin1(kPassword))
                           .toUtf8());
        }
        TdmDataModul module;
        module.WindowsAuthentication = true;
        module.RunAsUser = bench.role;
        module.SetsDatabase(bench.database);
        module.Connect();
        TBetaleModel model;
        model.Settings = TBetalingInnstillinger::FromIni(ini);
        model.Steps = std::make_shared<TProviderPaymentSteps>(); // as the program's start sets them
        // What went wrong is told once, from the program's log.
        const auto log = std::make_shared<TLinesSink>();
        Logger().AddSink(log);
        int next = 700001;
        const auto takePayment = [&] {
            const bool paid = model.ExecuteSilent(next++, TCurrency(), true);
            if (!paid && ok)
                std::fprintf(stderr, "Ordre %d ble ikke betalt:\n%s\n", next - 1, qPrintable(log->Lines().join(QLatin1Char('\n'))));
            ok = ok && paid;
        };
        // What one order sends, counted at the stand-in: the charges and the reads.
        const qsizetype before = bench.nets.Requests().size();
        takePayment();
        int charges = 0, reads = 0;
        for (const auto& r : bench.nets.Requests().mid(before))
            (r.method == "POST" ? charges : reads) += 1;
        std::printf("One order: %d charge(s) and %d read(s) through the routes\n", charges, reads);

        TapiHttpClient toService{TapiClientSettings{}};
        toService.SetAuthorization("Basic " + ("trinnel:" + kPassword).toBase64());
        toService.SetAnyStatus(true);
        const auto headers = [&](bool withKey) {
            QList<QPair<QByteArray, QByteArray>> h{{"Accept", "application/json"}, {"Content-Type", "application/json; charset=utf-8"}};
            if (withKey)
                h.append({"Idempotency-Key", QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1()});
            toService.SetHeaders(h);
        };
        const auto charge = [&] {
            headers(true);
            const TapiHttpReply reply = toService.Post(bench.baseUrl + QStringLiteral("netseasy/v1/chargepayment?paymentId=benk&"), kBody);
            ok = ok && reply.Status == 200 && reply.Body.startsWith("{\"statusCode\":200,\"chargeId\":");
        };
        const auto read = [&] {
            headers(false);
            // A payment of one charge, as an order's: the bench's own payment gathers thousands.
            ok = toService.Get(bench.baseUrl + QStringLiteral("netseasy/v1/getpayment?paymentId=ne-700001&")).Status == 200 && ok;
        };

        const TSide trinnel{"Trinnel: \"Ta betalt\" of one order", takePayment};
        const TSide routes{"bare: its route requests to ostrel-api", [&] {
                               for (int i = 0; i < charges; ++i)
                                   charge();
                               for (int i = 0; i < reads; ++i)
                                   read();
                           }};
        const int rounds = Rounds(10), batch = 20; // 200 orders
        if (rounds * batch + 2 > TBenchRoutes::kOrders)
            throw Exception(QStringLiteral("For mange runder for ordrene i benken"));
        const TComparison c = CompareInterleaved(trinnel, routes, rounds, batch);
        const bool met = Report("\"Ta betalt\" of Nets Easy orders through ostrel-api", trinnel, routes, c, 1.5, rounds, batch);

        // Beside it, without a goal: the same route requests each on a new connection, as
        // Trinnel's workers make them (the TLS handshakes' share).
        const TSide fresh{"bare: the same, a new connection each", [&] {
                              for (int i = 0; i < charges + reads; ++i) {
                                  TapiHttpClient once{TapiClientSettings{}};
                                  once.SetAuthorization("Basic " + ("trinnel:" + kPassword).toBase64());
                                  once.SetAnyStatus(true);
                                  QList<QPair<QByteArray, QByteArray>> h{{"Accept", "application/json"},
                                                                         {"Content-Type", "application/json; charset=utf-8"}};
                                  if (i < charges) {
                                      h.append({"Idempotency-Key", QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1()});
                                      once.SetHeaders(h);
                                      ok = once.Post(bench.baseUrl + QStringLiteral("netseasy/v1/chargepayment?paymentId=benk&"), kBody).Status == 200 && ok;
                                  } else {
                                      once.SetHeaders(h);
                                      ok = once.Get(bench.baseUrl + QStringLiteral("netseasy/v1/getpayment?paymentId=ne-700001&")).Status == 200 && ok;
                                  }
                              }
                          }};
        Report("Its route requests on new connections", fresh, routes, CompareInterleaved(fresh, routes, rounds, batch), 0, rounds, batch);

        // Beside it, without a goal: the read of a finished order's payment (its statements and
        // one read through the routes on a connection of its own) against that read sent bare.
        int again = 700001;
        const TSide load{"Trinnel: LoadOrderPayments of a paid order", [&] { model.LoadOrderPayments(again++); }};
        const TSide oneRead{"bare: its read route request to ostrel-api", read};
        Report("Reading an order's payment", load, oneRead, CompareInterleaved(load, oneRead, rounds, batch), 0, rounds, batch);

        // Beside it, without a goal: the service's share of a charge.
        TapiHttpClient toProvider{TapiClientSettings{}};
        toProvider.SetAuthorization(TFakePaymentProvider::kSecret);
        toProvider.SetHeaders({{"Accept", "application/json"}, {"Content-Type", "application/json"}});
        toProvider.SetAnyStatus(true);
        // The provider's own names of the lines, as the service sends them.
        QByteArray bare = kBody;
        bare.replace("productName", "name").replace("productUnit", "unit");
        const TSide direct{"bare: the same charge to the stand-in", [&] {
                               const TapiHttpReply reply = toProvider.Post(bench.nets.EndPoint() + QStringLiteral("v1/payments/benk/charges"), bare);
                               ok = ok && reply.Status == 200;
                           }};
        const TSide keyed{"ostrel-api: chargepayment with a new key", charge};
        Report("Nets Easy charge through the payment routes", keyed, direct, CompareInterleaved(keyed, direct, rounds, batch), 0,
               rounds, batch);
        const TSide keyless{"ostrel-api: chargepayment without a key", [&] {
                                headers(false);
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
