// The payment routes' client: addresses and query encoding byte for byte, what goes over the
// wire (method, body, headers), the errors of a call, and the wait that gives up while the
// request goes on.
#include "trinnel/paymentclient/paymentclient.h"

#include "../../fakes/fakehttpserver.h"
#include "../../support/tlsfixture.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

class PaymentClient : public ::testing::Test {
protected:
    static inline TTestCertificates* certs = nullptr;
    static void SetUpTestSuite() { certs = new TTestCertificates(); }
    static void TearDownTestSuite() { delete certs; }
    void SetUp() override
    {
        server = std::make_unique<TFakeHttpServer>(certs->Server(), certs->ServerKey());
        settings = {.BaseUrl = server->BaseUrl() + QLatin1Char('/'), .Username = QStringLiteral("trinnel"),
                    .Password = QStringLiteral("hemmelig-æ"), .IdempotencyKey = QStringLiteral("9b7c0a52-key"),
                    .CaCertificates = {certs->Ca()}};
        Answer(200, R"({"statusCode":200})");
    }
    void Answer(int status, QByteArray body)
    {
        server->SetResponder([=](const TFakeHttpServer::Request&) { return TFakeHttpServer::Response{status, body, {}}; });
    }
    static QByteArray Header(const TFakeHttpServer::Request& r, const QByteArray& name)
    {
        for (const auto& [n, v] : r.headers)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        return {};
    }
    // The error text a call ends with, empty when it succeeded.
    template <class Call>
    static QString ErrorOf(Call call)
    {
        try {
            call->WaitForResultWithProcessMessages(10000);
        } catch (const std::exception& e) {
            return ExceptionMessage(e);
        }
        return QString();
    }

    std::unique_ptr<TFakeHttpServer> server;
    TpaymentClientSettings settings;
};

TEST(PaymentQuery, ValuesAreEncodedByteForByte)
{
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"Ordre 12 retur & bytte", "Ordre+12+retur+%26+bytte"},
        {"Ærlig", "%C3%86rlig"},
        {"å", "%C3%A5"},
        {"1+1=2", "1%2B1%3D2"},
        {"a-b_c.d~e!f'g(h)i*j", "a-b_c.d~e!f'g(h)i*j"},
        {"/?#%", "%2F%3F%23%25"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeQueryValue(QString::fromUtf8(c.text)), QString::fromLatin1(c.encoded)) << c.text;
}

TEST(PaymentQuery, TheAddressTakesEverySentParameterInOrderEachEndingInAnAmpersand)
{
    const QString base = QStringLiteral("https://api.example.no/");
    const struct {
        const char* path;
        TPaymentQuery query;
        const char* url;
    } cases[] = {
        {"vipps/v2/capturepayment?",
         {{QStringLiteral("orderId"), QStringLiteral("1001")}, {QStringLiteral("transactionText"), QStringLiteral("Levert")},
          {QStringLiteral("amount"), QStringLiteral("24950")}},
         "https://api.example.no/vipps/v2/capturepayment?orderId=1001&transactionText=Levert&amount=24950&"},
        // Absent values leave no trace; a present empty one is sent empty.
        {"klarna/v3/capture?",
         {{QStringLiteral("orderId"), QStringLiteral("K 7")}, {QStringLiteral("amount"), QStringLiteral("0")},
          {QStringLiteral("transactionText"), {}}, {QStringLiteral("internalReference"), {}}},
         "https://api.example.no/klarna/v3/capture?orderId=K+7&amount=0&"},
        {"klarna/v3/refund?",
         {{QStringLiteral("orderId"), QStringLiteral("K")}, {QStringLiteral("amount"), QStringLiteral("-1050")},
          {QStringLiteral("transactionText"), QStringLiteral("")}, {QStringLiteral("internalReference"), QStringLiteral("")}},
         "https://api.example.no/klarna/v3/refund?orderId=K&amount=-1050&transactionText=&internalReference=&"},
        {"netseasy/v1/createpayment?", {}, "https://api.example.no/netseasy/v1/createpayment?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaymentRouteUrl(base, QString::fromLatin1(c.path), c.query), QString::fromLatin1(c.url)) << c.path;
}

TEST_F(PaymentClient, ACaptureGoesOutWithItsQueryAnEmptyBodyBasicCredentialsAndTheOperationKey)
{
    const auto answer = TapiVippsClient(settings)
                            .BeginCapturePayment(QStringLiteral("1001"), QStringLiteral("Ordre 12 retur & bytte"), 24950)
                            ->WaitForResultWithProcessMessages(10000);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->GetStatusCode(), 200);
    ASSERT_EQ(server->Requests().size(), 1);
    const auto r = server->Requests().first();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, QStringLiteral("/vipps/v2/capturepayment"));
    EXPECT_EQ(r.rawQuery, QStringLiteral("orderId=1001&transactionText=Ordre+12+retur+%26+bytte&amount=24950&"));
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_EQ(Header(r, "Authorization"), "Basic " + QStringLiteral("trinnel:hemmelig-æ").toUtf8().toBase64());
    EXPECT_EQ(Header(r, "Idempotency-Key"), "9b7c0a52-key");
    EXPECT_TRUE(Header(r, "Content-Type").startsWith("application/json"));
    EXPECT_EQ(Header(r, "Accept"), "application/json");
}

TEST_F(PaymentClient, EachRouteUsesItsMethodAndPath)
{
    const TapiVippsClient vipps(settings);
    const TapiNetsEasyClient nets(settings);
    const TapiKlarnaClient klarna(settings);
    auto charge = std::make_shared<TapiNetsEasyChargePaymentRequestDTO>();
    charge->SetAmount(49750);
    ErrorOf(vipps.BeginCancelPayment(QStringLiteral("V1"), QStringLiteral("Avbrutt")));
    ErrorOf(vipps.BeginDetailsPayment(QStringLiteral("V1")));
    ErrorOf(nets.BeginChargePayment(QStringLiteral("P1"), charge));
    ErrorOf(nets.BeginRefundCharge(QStringLiteral("C1"), nullptr));
    ErrorOf(nets.BeginGetPayment(QStringLiteral("P1")));
    ErrorOf(klarna.BeginReleaseRemainingAuthorization(QStringLiteral("K1")));
    ErrorOf(klarna.BeginCancelOrder(QStringLiteral("K1")));
    ErrorOf(klarna.BeginDetailsPayment(QStringLiteral("K1")));
    ErrorOf(vipps.BeginCallback(QStringLiteral("a b"), nullptr));
    QStringList seen;
    for (const auto& r : server->Requests())
        seen << QStringLiteral("%1 %2?%3 %4").arg(QString::fromLatin1(r.method), r.path, r.rawQuery, QString::fromUtf8(r.body));
    EXPECT_EQ(seen, (QStringList{
                        QStringLiteral("PUT /vipps/v2/cancelpayment?orderId=V1&transactionText=Avbrutt& "),
                        QStringLiteral("GET /vipps/v2/detailspayment?orderId=V1& "),
                        QStringLiteral("POST /netseasy/v1/chargepayment?paymentId=P1& {\"amount\":49750}"),
                        QStringLiteral("POST /netseasy/v1/refundcharge?chargeId=C1& "),
                        QStringLiteral("GET /netseasy/v1/getpayment?paymentId=P1& "),
                        QStringLiteral("PUT /klarna/v3/releaseremainingauthorization?orderId=K1& "),
                        QStringLiteral("PUT /klarna/v3/cancelorder?orderId=K1& "),
                        QStringLiteral("GET /klarna/v3/getorder?orderId=K1& "),
                        QStringLiteral("POST /vipps/v2/payments/a+b? "),
                    }));
}

TEST_F(PaymentClient, AFailedCallRaisesItsTextAndNeverTheCredentials)
{
    const struct {
        const char* name;
        int status;
        QByteArray body;
        QString baseUrl;
        QString error;   // exact, or the start of it
        int requests;
    } cases[] = {
        {"no address", 200, "{}", QString(), QStringLiteral("Finner ikke url til api service"), 0},
        {"HTTP error", 500, "{}", {}, QStringLiteral("HTTP/1.1 500 Internal Server Error"), 1},
        {"not JSON", 200, "OK", {}, QStringLiteral("*"), 1},
        {"plain http elsewhere", 200, "{}", QStringLiteral("http://betaling.example.invalid/"),
         QStringLiteral("Adressen til api service må begynne med https"), 0},
        {"credentials in the address", 200, "{}", QStringLiteral("https://trinnel:hemmelig@127.0.0.1:1/"),
         QStringLiteral("Adressen til api service kan ikke inneholde brukernavn eller passord"), 0},
    };
    for (const auto& c : cases) {
        Answer(c.status, c.body);
        const int before = int(server->Requests().size());
        TpaymentClientSettings s = settings;
        if (!c.baseUrl.isNull() || QLatin1String(c.name) == QLatin1String("no address"))
            s.BaseUrl = c.baseUrl;
        const QString error = ErrorOf(TapiKlarnaClient(s).BeginCapturePayment(QStringLiteral("K1"), 100, {}, {}));
        if (c.error == QLatin1String("*"))
            EXPECT_FALSE(error.isEmpty()) << c.name;
        else
            EXPECT_TRUE(error.startsWith(c.error)) << c.name << ": " << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("hemmelig"))) << c.name;
        EXPECT_EQ(server->Requests().size() - before, c.requests) << c.name;
    }
}

TEST_F(PaymentClient, AnEmptyAnswerReadsAsAModelWithItsDefaults)
{
    Answer(200, "");
    const auto answer = TapiNetsEasyClient(settings).BeginGetPayment(QStringLiteral("P1"))->WaitForResultWithProcessMessages(10000);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->GetStatusCode(), 0);
    EXPECT_FALSE(answer->GetPayment());
}

TEST_F(PaymentClient, PlainHttpIsAcceptedOnThisMachineOnly)
{
    TFakeHttpServer plain;
    plain.SetResponder([](const TFakeHttpServer::Request&) { return TFakeHttpServer::Response{200, R"({"statusCode":200})", {}}; });
    TpaymentClientSettings s = settings;
    s.BaseUrl = plain.BaseUrl() + QLatin1Char('/');
    EXPECT_EQ(TapiKlarnaClient(s).BeginCancelOrder(QStringLiteral("K1"))->WaitForResultWithProcessMessages(10000)->GetStatusCode(), 200);
}

TEST_F(PaymentClient, TheWaitGivesUpWithTimeoutWhileTheRequestGoesOnAndFreeingWaitsForIt)
{
    server->SetDelayMs(1500);
    QElapsedTimer clock;
    clock.start();
    auto call = TapiVippsClient(settings).BeginCapturePayment(QStringLiteral("1001"), {}, 100);
    try {
        call->WaitForResultWithProcessMessages(200);
        FAIL() << "no time-out";
    } catch (const std::exception& e) {
        EXPECT_EQ(ExceptionMessage(e), QStringLiteral("Timeout"));
    }
    EXPECT_FALSE(call->Completed()) << "the request goes on";
    call.reset();
    EXPECT_GE(clock.elapsed(), 1400) << "freeing waited for the request";
    EXPECT_EQ(server->Requests().size(), 1);
}

} // namespace
