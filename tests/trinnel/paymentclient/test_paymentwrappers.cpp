// The wrappers against the loopback fake of the payment routes: results, log entries and
// boxes per provider, the time-outs, and one operation key acting once.
#include "trinnel/paymentclient/paymentwrappers.h"

#include "../../fakes/fakepaymentroutes.h"
#include "../../support/loglines.h"
#include "../../support/tlsfixture.h"
#include "core/dialogs.h"

#include <gtest/gtest.h>

namespace {

// The certificates are made once for the suite, while the fake, the settings and the log sink are
// built anew in SetUp. Captured amounts, recorded requests and a refusal switched on in one test
// therefore do not reach the next.
class Wrappers : public ::testing::Test {
protected:
    static inline TTestCertificates* certs = nullptr;
    static void SetUpTestSuite() { certs = new TTestCertificates(); }
    static void TearDownTestSuite() { delete certs; }
    void SetUp() override
    {
        routes = std::make_unique<TFakePaymentRoutes>(certs->Server(), certs->ServerKey(), QStringLiteral("trinnel"),
                                                      QStringLiteral("hemmelig"));
        routes->AddPayment(QStringLiteral("1001"), 127250);
        settings = {.BaseUrl = routes->BaseUrl(), .Username = QStringLiteral("trinnel"), .Password = QStringLiteral("hemmelig"),
                    .CaCertificates = {certs->Ca()}};
        sink = std::make_shared<TLinesSink>();
        // Logger() outlives the fixture, so TearDown has to take the sink out again; otherwise
        // entries of later tests would still go to it.
        Logger().AddSink(sink);
    }
    void TearDown() override
    {
        Logger().ClearSinks();
        // Ends the 150 ms wait set by the time-out test. TearDown runs also after a failed
        // assertion, so the short wait cannot spill over into another test.
        SetPaymentWaitOverrideMs(0);
    }
    // The log lines without their time and level.
    QStringList Lines()
    {
        QStringList out;
        // Drops the first two blank-separated fields and keeps the rest as it stands, inner blanks
        // included: "a b c  d" gives "c  d".
        for (const QString& l : sink->Lines())
            out << l.section(QLatin1Char(' '), 2);
        return out;
    }
    TpaymentClientSettings Keyed(const char* key)
    {
        TpaymentClientSettings s = settings;
        s.IdempotencyKey = QString::fromLatin1(key);
        return s;
    }

    std::unique_ptr<TFakePaymentRoutes> routes;
    TpaymentClientSettings settings;
    std::shared_ptr<TLinesSink> sink;
    TDialogRecorderScope Boxes;
};

TEST_F(Wrappers, VippsReportsItsResultsAndLogsWithItsTemplates)
{
    TVippsV2 vipps(settings);
    EXPECT_TRUE(vipps.Capture(QStringLiteral("1001"), 24950, QStringLiteral("Levert")));
    EXPECT_TRUE(vipps.CancelPayment(QStringLiteral("1001")));
    routes->SetRefuse(true, QStringLiteral("Beløpet er for høyt"));
    EXPECT_FALSE(vipps.Refund(QStringLiteral("1001"), 100, {}));
    // The refused refund logs the text given to SetRefuse. The two blanks before the order id
    // belong to the expected entry and survive Lines(), which cuts only at the front.
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("Vipps BeginCapturePayment fullført for ordre  \"1001\""),
                                    QStringLiteral("Vipps CancelPayment fullført for ordre  \"1001\""),
                                    QStringLiteral("En feil oppstod i Vipps BeginRefundPayment, feilmelding \"Beløpet er for høyt\"")}));
    const auto requests = routes->Server().Requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[1].rawQuery, QStringLiteral("orderId=1001&transactionText=Avbrutt&"));
    EXPECT_EQ(routes->PaymentOf(QStringLiteral("1001")).Captured, 24950);
}

TEST_F(Wrappers, VippsErrorsAreJoinedWithCommas)
{
    auto errors = [](QStringList messages) {
        QList<std::shared_ptr<IapiVippsErrorModel>> list;
        for (const QString& m : messages) {
            auto e = std::make_shared<TapiVippsErrorModel>();
            e->SetErrorMessage(m);
            list << e;
        }
        return TapiModelList<IapiVippsErrorModel>(list);
    };
    EXPECT_EQ(TVippsV2::ErrorText(errors({QStringLiteral("A"), QStringLiteral("B")})), QStringLiteral("A, B"));
    // An empty list and an unassigned one both give no text, so the result does not tell a failure
    // without messages from an answer without an error list.
    EXPECT_EQ(TVippsV2::ErrorText(errors({})), QString());
    EXPECT_EQ(TVippsV2::ErrorText(std::nullopt), QString());
}

TEST_F(Wrappers, NetsEasyRaisesNothingAndTellsARefusalFromNoAnswer)
{
    auto request = std::make_shared<TapiNetsEasyChargePaymentRequestDTO>();
    request->SetAmount(49750);
    TNetsEasy nets(settings);
    const QString chargeId = nets.ChargePayment(QStringLiteral("1001"), request);
    EXPECT_EQ(chargeId, QStringLiteral("ch-1-1001"));
    EXPECT_TRUE(Lines().isEmpty()) << "nothing is logged on success";

    // There are two ways to fail: an envelope with a status is an answer, so the outcome is known,
    // while HTTP 500 leaves it open whether the refund was made. The expected message depends on
    // the status and does not carry the envelope's own error text x.
    const struct {
        const char* name;
        int status; // of the envelope; 0: the service fails with HTTP 500
        const char* message;
        bool uncertain;
    } cases[] = {
        {"refused", 400, "BadRequest or underlying services has failed, check error message", false},
        {"not found", 404, "No items found", false},
        {"other status", 502, "", false},
        {"no answer", 0, "HTTP/1.1 500 Internal Server Error", true},
    };
    for (const auto& c : cases) {
        routes->Server().SetResponder([&](const TFakeHttpServer::Request&) {
            if (c.status == 0)
                return TFakeHttpServer::Response{500, {}, {}};
            return TFakeHttpServer::Response{200, QStringLiteral(R"({"statusCode":%1,"error":"x"})").arg(c.status).toUtf8(), {}};
        });
        // Each case gets a sink of its own, because Lines() reads the whole of the current one and
        // would otherwise return the entries of earlier cases too.
        sink = std::make_shared<TLinesSink>();
        Logger().ClearSinks();
        Logger().AddSink(sink);
        EXPECT_FALSE(nets.RefundCharge(QStringLiteral("ch-1"), nullptr)) << c.name;
        EXPECT_EQ(nets.LastCallUncertain(), c.uncertain) << c.name;
        EXPECT_EQ(Lines(), QStringList{QStringLiteral("En feil oppstod i NetsEasy RefundCharge for betaling id \"ch-1\", melding \"%1\"")
                                           .arg(QString::fromLatin1(c.message))})
            << c.name;
    }
    // A charge id of blanks is no charge.
    routes->Server().SetResponder(
        [](const TFakeHttpServer::Request&) { return TFakeHttpServer::Response{200, R"({"statusCode":200,"chargeId":"  "})", {}}; });
    // The loop's last case left the uncertain flag set. A blank id in a 200 answer gives no charge
    // id but is still an answer, so this call has to clear the flag.
    EXPECT_EQ(nets.ChargePayment(QStringLiteral("1001"), request), QString());
    EXPECT_FALSE(nets.LastCallUncertain());
}

TEST_F(Wrappers, TheWaitsAreTenSecondsForVippsAndNetsEasyAndAMinuteForKlarna)
{
    EXPECT_EQ(TVippsV2::kTimeoutMs, 10000);
    EXPECT_EQ(TNetsEasy::kTimeoutMs, 10000);
    EXPECT_EQ(TKlarnaCheckoutV3::kTimeoutMs, 60000);
    SetPaymentWaitOverrideMs(150);
    // The answer takes 600 ms against a wait of 150 ms, so the wait runs out first, without the
    // test lasting the ten seconds of kTimeoutMs.
    routes->SetDelayMs(600);
    TNetsEasy nets(settings);
    EXPECT_FALSE(nets.GetPayment(QStringLiteral("1001")));
    EXPECT_TRUE(nets.LastCallUncertain());
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("En feil oppstod i NetsEasy GetPayment for betaling id \"1001\", melding \"Timeout\"")});
    // Vipps raises it, after its request has ended: the capture went through.
    TVippsV2 vipps(settings);
    try {
        vipps.Capture(QStringLiteral("1001"), 500, {});
        ADD_FAILURE() << "no time-out";
    } catch (const std::exception& e) {
        EXPECT_EQ(ExceptionMessage(e), QStringLiteral("Timeout"));
    }
    // The amount can be read straight after the exception because Capture raises once its request
    // has ended. If it raised as soon as the wait ran out, the request could still be under way
    // here.
    EXPECT_EQ(routes->PaymentOf(QStringLiteral("1001")).Captured, 500);
}

TEST_F(Wrappers, KlarnaShowsItsBoxWhenAChargeOrRefundIsRefused)
{
    TKlarnaCheckoutV3 klarna(settings);
    EXPECT_TRUE(klarna.ChargePayment(QStringLiteral("1001"), 1050, QStringLiteral("Trukket"), QString()));
    EXPECT_EQ(routes->Server().Requests().last().rawQuery,
              QStringLiteral("orderId=1001&amount=1050&transactionText=Trukket&internalReference=&"));
    routes->SetRefuse(true, QStringLiteral("declined"));
    EXPECT_FALSE(klarna.ChargePayment(QStringLiteral("1001"), 1050, {}, QString()));
    EXPECT_FALSE(klarna.RefundPayment(QStringLiteral("1001"), 1050, {}, QString()));
    EXPECT_FALSE(klarna.ReleaseRemainingAutorization(QStringLiteral("1001")));
    // Three calls were refused but two boxes are expected: a refused release is logged and shows
    // no box.
    EXPECT_EQ((*Boxes).Texts(), (QStringList{QStringLiteral("En feil oppstod ved trekking av beløp hos Klarna (declined)"),
                                              QStringLiteral("En feil oppstod ved refundering av beløp hos Klarna (declined)")}));
    EXPECT_EQ(Lines(), (QStringList{
                           QStringLiteral("TKlarnaCheckoutV3.ChargePayment success, order id \"1001\", amount 1050"),
                           QStringLiteral("TKlarnaCheckoutV3.ChargePayment error, order id \"1001\", amount 1050, \"declined\""),
                           QStringLiteral("Error in TKlarnaCheckoutV3.RefundPayment, reference \"1001\", statuscode 400, error \"declined\""),
                           QStringLiteral("TKlarnaCheckoutV3.ReleaseRemainingAutorization error, order id \"1001\", \"declined\""),
                       }));
    routes->SetRefuse(false);
    const auto order = klarna.DetailsPayment(QStringLiteral("1001"));
    ASSERT_TRUE(order);
    // The second charge was refused, so 1050 is captured and not 2100; against the payment's
    // 127250 that makes the order part captured.
    EXPECT_EQ(order->GetCaptured_amount().GetValueOrDefault(), 1050);
    EXPECT_EQ(order->GetStatus(), TapiKlarnaOrderStatusDTO_PART_CAPTURED);
}

TEST_F(Wrappers, OneKeySentTwiceActsOnceEvenWhenTheFirstAnswerWasLost)
{
    // The fake carries the capture out and then fails the answer, so the caller sees an exception
    // although the amount has been taken.
    routes->SetFailAfterActing(true);
    TVippsV2 first(Keyed("a6f0e1c2-0001"));
    EXPECT_THROW(first.Capture(QStringLiteral("1001"), 24950, {}), Exception);
    routes->SetFailAfterActing(false);
    // A second wrapper shares nothing with the first but its settings with the key, so the single
    // act does not come from state kept in the object. Captured stays at 24950 where a second act
    // would make it 49900.
    TVippsV2 again(Keyed("a6f0e1c2-0001"));
    EXPECT_TRUE(again.Capture(QStringLiteral("1001"), 24950, {}));
    EXPECT_EQ(routes->Acts(), 1);
    EXPECT_EQ(routes->PaymentOf(QStringLiteral("1001")).Captured, 24950);
}

} // namespace
