// The payment routes of the REST API service against loopback stand-ins of Vipps, Nets Easy
// and Klarna: what each provider receives, the envelopes the routes answer, the Basic
// credentials, the answers kept by Idempotency-Key and the key files.
#include "api/client/apihttpclient.h"
#include "api/client/apiloginticket.h"
#include "api/models/productorderoperationmodels.h"
#include "apiservice/apiservice.h"
#include "apiservice/apiservicesettings.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "trinnel/paymentmodels/klarnamodels.h"
#include "trinnel/paymentmodels/netseasymodels.h"
#include "trinnel/paymentmodels/paymentrules.h"
#include "trinnel/paymentmodels/vippsmodels.h"
#include "../fakes/fakepaymentproviders.h"
#include "../support/loglines.h"
#include "../support/testdatabase.h"
#include "../support/tlsfixture.h"
#include "fakeprovideraccess.h"
#include "servicelogin.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using Fake = TFakePaymentProvider;

namespace {

// Both the service's options in SetUpTestSuite and the default credentials of Call take the user
// name from here, so the two sides stay in step when it changes.
const QString kUser = QStringLiteral("trinnel");
// The service is configured with only the SHA-256 digest of this text, while the tests send the
// text itself. The logging test also searches the log for it, so it has to be a string that no
// ordinary log line would contain.
const QByteArray kPassword = "betaling-passord-1";

// Builds a Basic Authorization value: user and password are joined by a colon as bytes and Base64
// encoded, with the scheme word left outside the encoding. User "a" with password "b" gives "Basic
// YTpi". The ticket test passes a ticket in the password's place.
QByteArray Basic(const QString& user, const QByteArray& password)
{
    return "Basic " + (user.toUtf8() + ':' + password).toBase64();
}

// A random UUID as 36 characters without braces. Each call gives a new operation as far as the
// service is concerned, so a test that wants a repeat must hold on to the value and send it again.
QByteArray NewKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
}

// Returns the value of the first header with this name, compared without regard to case as HTTP
// header names are. A missing header gives an empty value, so a comparison with an expected one
// fails in the test instead of crashing.
QByteArray HeaderOf(const TFakeHttpServer::Request& request, const QByteArray& name)
{
    for (const auto& [key, value] : request.headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// One database, one service and three providers serve all the tests here, and the payments and
// request logs of the providers build up from test to test. A new test therefore needs payment ids
// and row ids of its own, and must compare counts with a value read at its start rather than with
// fixed totals.
class PaymentRoutesTest : public ::testing::Test {
protected:
    // The members are static because GoogleTest makes a new fixture object for each test while
    // these live for the whole suite. They are owning raw pointers: SetUpTestSuite creates them
    // and TearDownTestSuite deletes them.
    static inline TTestDatabase* db = nullptr;
    static inline TTestCertificates* certs = nullptr;
    static inline TPlainUser* plain = nullptr;
    static inline TPlainUser* serviceLogin = nullptr;
    static inline Fake* vipps = nullptr;
    static inline Fake* nets = nullptr;
    static inline Fake* klarna = nullptr;
    static inline TApiService* service = nullptr;

    // The order follows the dependencies: certificates before the providers that present them, the
    // database and its "check" connection before the logins, the plain user before the service
    // login that is given its name, and the providers before the options that describe how to
    // reach them. The service starts last, when all it needs is in place.
    static void SetUpTestSuite()
    {
        certs = new TTestCertificates();
        certs->TrustInThisProcess(); // the service reaches the fakes as it would a provider
        db = new TTestDatabase(QStringLiteral("betalingsruter"), "OSTREL_TEST_DEMO");
        // "check" is the connection name that Value and Sql use below and that NewServiceLogin is
        // given, so it has to exist before the next lines.
        db->Connection(QStringLiteral("check"));
        plain = new TPlainUser();
        // release() takes the login out of its smart pointer so that it can outlive this function;
        // from here TearDownTestSuite owns it.
        serviceLogin = NewServiceLogin({plain->Name()}, QStringLiteral("check")).release();
        vipps = new Fake(Fake::Kind::Vipps, certs->Server(), certs->ServerKey());
        nets = new Fake(Fake::Kind::NetsEasy, certs->Server(), certs->ServerKey());
        klarna = new Fake(Fake::Kind::Klarna, certs->Server(), certs->ServerKey());
        TApiServiceOptions options;
        options.Certificate = certs->Server();
        options.Key = certs->ServerKey();
        options.Database = serviceLogin->Params(db->Name());
        // More than one thread, so that a second request can be taken up while the first still
        // waits for its provider, as the test with two simultaneous requests needs.
        options.Threads = 4;
        options.Payments.UserName = kUser;
        options.Payments.PasswordDigest = QCryptographicHash::hash(kPassword, QCryptographicHash::Sha256);
        options.Payments.Vipps = FakeProviderAccess(*vipps);
        options.Payments.NetsEasy = FakeProviderAccess(*nets);
        options.Payments.Klarna = FakeProviderAccess(*klarna);
        // Three other values hang on this one: the 400 ms delay of the simultaneous requests must
        // stay below it, the 4500 ms delay of the late answer must stay above it, and the error
        // text of that test names it as 4 seconds.
        options.Payments.ProviderTimeoutMs = 4000; // ample for a busy machine, short for the late answer below
        service = new TApiService(options);
        service->Start();
    }
    // The service goes first, since it uses the providers, the login and the database. The logins
    // are removed before the database they were made for, and the certificates go last.
    static void TearDownTestSuite()
    {
        delete service;
        delete vipps;
        delete nets;
        delete klarna;
        delete serviceLogin;
        delete plain;
        delete db;
        delete certs;
    }
    // Runs after a test even when an ASSERT ended it early, so a refusal, delay or failure
    // switched on there does not leak into the next test. Payments and request logs are not reset.
    void TearDown() override
    {
        for (Fake* fake : {vipps, nets, klarna}) {
            fake->SetRefuse(false);
            fake->SetDelayMs(0);
            fake->SetFailAfterActing(false);
        }
    }

    // The port is read from the running service, so this is usable only after Start. The address
    // ends in a slash, which is why the routes are written without a leading one.
    static QString BaseUrl() { return QStringLiteral("https://127.0.0.1:%1/").arg(service->Port()); }

    // One request to the service as Trinnel sends it.
    static TapiHttpReply Call(const QByteArray& method, const QString& route, const QByteArray& body = {},
                              const QByteArray& key = {}, const QByteArray& authorization = Basic(kUser, kPassword))
    {
        // Each call builds its own client, so no header, credential or connection carries over
        // from an earlier call, and two threads can use Call at the same time without sharing one.
        TapiClientSettings settings;
        settings.CaCertificates = {certs->Ca()};
        TapiHttpClient http(settings);
        QList<QPair<QByteArray, QByteArray>> headers{{"Accept", "application/json"},
                                                     {"Content-Type", "application/json; charset=utf-8"}};
        // An empty key means that the header is left out altogether, not sent without a value. The
        // read calls rely on this.
        if (!key.isEmpty())
            headers.append({"Idempotency-Key", key});
        http.SetHeaders(headers);
        http.SetAuthorization(authorization);
        // Lets the 400, 401, 422 and 502 answers come back as ordinary replies whose status and
        // body the tests can compare.
        http.SetAnyStatus(true);
        const QString url = BaseUrl() + route;
        if (method == "GET")
            return http.Get(url);
        if (method == "PUT")
            return http.Put(url, body);
        // Everything that is neither GET nor PUT ends up here as a POST, so a test of another verb
        // needs a branch of its own above.
        return http.Post(url, body);
    }

    // Value and Sql run on the "check" connection and not as the plain user, so they can prepare
    // and inspect rows without the limits that user has. The text is read as UTF-8.
    static QVariant Value(const char* sql) { return TDataSet::SelectValue(QStringLiteral("check"), QString::fromUtf8(sql)); }
    static void Sql(const char* sql) { TDataSet::Exec(QStringLiteral("check"), QString::fromUtf8(sql)); }
    // Comparing parsed objects makes the order of members and the spacing irrelevant. A body that
    // is not a JSON object becomes an empty object, so looking up a member in it finds nothing.
    static QJsonObject Json(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }
};

// The amounts are whole numbers in hundredths of a krone. Of 30000 reserved, 24950 is captured,
// which leaves 5050; 1050 of the captured amount is then refunded, and a capture of 999999 is far
// above what is left.
TEST_F(PaymentRoutesTest, VippsRoutesSendTheTransactionAndAnswerTheEnvelope)
{
    vipps->AddPayment(QStringLiteral("1001"), 30000);
    // The provider's request log also holds the requests of earlier tests; this position is where
    // this test's own part begins.
    const int before = int(vipps->Requests().size());
    const QByteArray key = NewKey();

    // The text is query encoded, with plus signs for spaces and %26 for an ampersand. If the query
    // were decoded before it was split, the text would end at that ampersand; the check of the
    // sent body shows it arriving whole.
    const TapiHttpReply capture =
        Call("POST", QStringLiteral("vipps/v2/capturepayment?orderId=1001&transactionText=Ordre+12+retur+%26+bytte&amount=24950&"), {}, key);
    ASSERT_EQ(capture.Status, 200) << capture.Body.constData();
    const auto captured = ostrel::payment::DeserializeAnswer<TapiVippsCaptureResponseDTO>(capture.Body);
    EXPECT_EQ(captured->GetStatusCode(), 200);
    // An ASSERT and not an EXPECT, since the lines below follow these pointers and would crash on
    // a null one.
    ASSERT_TRUE(captured->GetResponse() && captured->GetResponse()->GetTransactionSummary());
    EXPECT_EQ(captured->GetResponse()->GetTransactionInfo()->GetAmount(), 24950);
    EXPECT_EQ(captured->GetResponse()->GetTransactionInfo()->GetStatus(), TapiVippsCaptureResponseTransactionInfoStatusEnum_Captured);
    // 30000 reserved less the 24950 captured.
    EXPECT_EQ(captured->GetResponse()->GetTransactionSummary()->GetRemainingAmountToCapture(), 5050);
    EXPECT_FALSE(captured->GetError().has_value());

    // After the access token, the capture itself with its key and the decoded text.
    const auto requests = vipps->Requests().mid(before);
    // last() on an empty list is undefined, so the list is checked first.
    ASSERT_FALSE(requests.isEmpty());
    const auto& sent = requests.last();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, QStringLiteral("/ecomm/v2/payments/1001/capture"));
    // The key sent to the service is a random UUID of version 4, while the provider sees a
    // name-based one of version 5. So the service derives a key instead of passing the caller's
    // on, and a name-based UUID comes out the same whenever its input is the same, which is what
    // makes a retry recognisable.
    EXPECT_EQ(QUuid::fromString(QString::fromLatin1(HeaderOf(sent, "X-Request-Id"))).version(), QUuid::Sha1);
    EXPECT_EQ(Json(sent.body),
              Json(R"({"merchantInfo":{"merchantSerialNumber":"123456"},"transaction":{"amount":24950,"transactionText":"Ordre 12 retur & bytte"}})"));

    EXPECT_EQ(Call("POST", QStringLiteral("vipps/v2/refundpayment?orderId=1001&transactionText=Retur&amount=1050&"), {}, NewKey()).Status, 200);
    const TapiHttpReply details = Call("GET", QStringLiteral("vipps/v2/detailspayment?orderId=1001&"));
    const auto read = ostrel::payment::DeserializeAnswer<TapiVippsDetailsResponseDTO>(details.Body);
    ASSERT_TRUE(read->GetResponse() && read->GetResponse()->GetTransactionLogHistory());
    QList<int> operations;
    for (const auto& entry : *read->GetResponse()->GetTransactionLogHistory())
        operations << entry->GetOperation();
    EXPECT_EQ(operations, (QList<int>{1, 3, 4})); // reserve, capture, refund as the enumeration's positions
    EXPECT_EQ(read->GetResponse()->GetTransactionSummary()->GetRefundedAmount(), 1050);

    // A refusal: the provider's status and its errors.
    const TapiHttpReply refused = Call("POST", QStringLiteral("vipps/v2/capturepayment?orderId=1001&amount=999999&"), {}, NewKey());
    // The route itself answers 200 because the provider gave a definite answer; the provider's 400
    // sits in the envelope's status code, with no response part and a list of errors. A caller
    // must therefore look at both levels.
    EXPECT_EQ(refused.Status, 200);
    const auto error = ostrel::payment::DeserializeAnswer<TapiVippsCaptureResponseDTO>(refused.Body);
    EXPECT_EQ(error->GetStatusCode(), 400);
    EXPECT_EQ(error->GetResponse(), nullptr);
    ASSERT_TRUE(error->GetError() && error->GetError()->size() == 1);
    EXPECT_EQ(error->GetError()->first()->GetErrorMessage().GetValueOrDefault(),
              QStringLiteral("Captured amount exceeds the reserved amount"));
    // The refused capture added nothing, and the refund is counted separately, so the captured
    // total is still that of the first call.
    EXPECT_EQ(vipps->PaymentOf(QStringLiteral("1001")).Captured, 24950);
}

// Follows one payment of 31250 through charge, refund and reading, and then through refusals. The
// order line is consistent in itself: 25000 net at a tax rate of 2500, meaning 25 %, gives 6250 in
// tax and 31250 gross.
TEST_F(PaymentRoutesTest, NetsEasyRoutesCarryTheOrderLinesUnderTheProvidersNames)
{
    nets->AddPayment(QStringLiteral("nets-1"), 31250);
    const QByteArray lines =
        R"({"amount":31250,"orderItems":[{"reference":"1002","productName":"Blå genser","quantity":1,"productUnit":"pcs",)"
        R"("unitPrice":25000,"taxRate":2500,"taxAmount":6250,"grossTotalAmount":31250,"netTotalAmount":25000}]})";
    const TapiHttpReply charge = Call("POST", QStringLiteral("netseasy/v1/chargepayment?paymentId=nets-1&"), lines, NewKey());
    ASSERT_EQ(charge.Status, 200);
    // value(0) gives an empty string when no charge was made, so a failure shows up in the
    // comparisons below and not as an access outside the list.
    const QString chargeId = nets->PaymentOf(QStringLiteral("nets-1")).ChargeIds.value(0);
    // Compared as text, so this also fixes the order of the members and the compact form of the
    // envelope.
    EXPECT_EQ(charge.Body, "{\"statusCode\":200,\"chargeId\":\"" + chargeId.toUtf8() + "\"}");
    const auto sent = nets->Requests().last();
    EXPECT_EQ(sent.path, QStringLiteral("/v1/payments/nets-1/charges"));
    EXPECT_EQ(HeaderOf(sent, "Authorization"), Fake::kSecret);
    // Callers write productName and productUnit where the provider expects name and unit. The
    // checks below require the new names with the values unchanged, including the non-ASCII
    // letter, and that the old name is gone.
    const QJsonObject line = Json(sent.body).value(QStringLiteral("orderItems")).toArray().first().toObject();
    EXPECT_EQ(line.value(QStringLiteral("name")).toString(), QStringLiteral("Blå genser"));
    EXPECT_EQ(line.value(QStringLiteral("unit")).toString(), QStringLiteral("pcs"));
    EXPECT_FALSE(line.contains(QStringLiteral("productName")));

    // A refund is addressed by the charge and not by the payment, so it needs the id that the
    // first call produced.
    const TapiHttpReply refund = Call("POST", QStringLiteral("netseasy/v1/refundcharge?chargeId=%1&").arg(chargeId),
                                      R"({"amount":25000,"orderItems":[]})", NewKey());
    // Only the start is compared, because the rest of the refund id is made by the provider during
    // the call.
    EXPECT_TRUE(refund.Body.startsWith("{\"statusCode\":200,\"refundId\":\"r")) << refund.Body.constData();
    EXPECT_EQ(nets->Requests().last().path, QStringLiteral("/v1/charges/%1/refunds").arg(chargeId));

    const auto payment = ostrel::payment::DeserializeAnswer<TapiNetsEasyGetPaymentResponseDTO>(
        Call("GET", QStringLiteral("netseasy/v1/getpayment?paymentId=nets-1&")).Body);
    ASSERT_EQ(payment->GetStatusCode(), 200);
    ASSERT_TRUE(payment->GetPayment() && payment->GetPayment()->GetSummary() && payment->GetPayment()->GetCharges());
    // The whole reservation is now charged, and the refund does not make any of it available
    // again. That is why a further charge of just 1 is refused below.
    EXPECT_EQ(payment->GetPayment()->GetSummary()->GetChargedAmount(), 31250);
    EXPECT_EQ(payment->GetPayment()->GetSummary()->GetRefundedAmount(), 25000);
    const auto charged = payment->GetPayment()->GetCharges()->first();
    EXPECT_EQ(charged->GetChargeId().GetValueOrDefault(), chargeId);
    // This line is the provider's own and not the one sent above, hence another product name. It
    // shows the name mapped back to productName on the way in, and the next check that a quantity
    // with a fraction survives.
    EXPECT_EQ(charged->GetOrderItems()->first()->GetProductName().GetValueOrDefault(), QStringLiteral("Genser"));
    EXPECT_EQ(charged->GetOrderItems()->first()->GetQuantity(), 1.5);
    // In this model the amount of the order details is text, unlike the numbers in the summary.
    EXPECT_EQ(payment->GetPayment()->GetOrderDetails()->GetAmount().GetValueOrDefault(), QStringLiteral("31250"));

    // Refused and unknown payments: the provider's status and error text.
    EXPECT_EQ(Call("POST", QStringLiteral("netseasy/v1/chargepayment?paymentId=nets-1&"), R"({"amount":1})", NewKey()).Body,
              R"({"statusCode":400,"error":"amount: Amount exceeds the reserved amount"})");
    // No payment was added under this id, so the provider's 404 and its message come through in
    // the envelope.
    EXPECT_EQ(Call("POST", QStringLiteral("netseasy/v1/cancelpayment?paymentId=finnes-ikke&"), R"({"amount":1})", NewKey()).Body,
              R"({"statusCode":404,"error":"Payment not found"})");
    nets->AddPayment(QStringLiteral("nets-2"), 10000);
    EXPECT_EQ(Call("POST", QStringLiteral("netseasy/v1/cancelpayment?paymentId=nets-2&"), R"({"amount":10000})", NewKey()).Body,
              R"({"statusCode":200})");
    // The short answer says nothing about the amount, so the provider's own record is checked as
    // well.
    EXPECT_EQ(nets->PaymentOf(QStringLiteral("nets-2")).Cancelled, 10000);
}

// The steps build on each other: 50000 authorised, 20000 captured, 30000 remaining. A capture of
// 40000 is then too high, a cancellation is refused because part is captured, and the release
// brings the remainder to 0. Moving a step changes what the later ones should answer.
TEST_F(PaymentRoutesTest, KlarnaRoutesMapTheOrderStatusAndTheProvidersErrors)
{
    klarna->AddPayment(QStringLiteral("k-1"), 50000);
    // Reads the order through the service each time it is called, so every check sees the state
    // after the latest step.
    const auto order = [](const QString& id) {
        return ostrel::payment::DeserializeAnswer<TapiKlarnaGetOrderResponseDTO>(
            Call("GET", QStringLiteral("klarna/v3/getorder?orderId=%1&").arg(id)).Body);
    };
    ASSERT_TRUE(order(QStringLiteral("k-1"))->GetResult());
    EXPECT_EQ(order(QStringLiteral("k-1"))->GetResult()->GetStatus(), TapiKlarnaOrderStatusDTO_AUTHORIZED);

    const QByteArray key = NewKey();
    // The query has an empty internalReference, and the body checked below has no member for it:
    // an empty parameter is left out of what the provider gets.
    EXPECT_EQ(Call("POST", QStringLiteral("klarna/v3/capture?orderId=k-1&amount=20000&transactionText=Trukket&internalReference=&"), {}, key).Body,
              R"({"statusCode":200})");
    // A copy, kept because its idempotency key is compared with that of the release further down,
    // when other requests have become the last one.
    const auto sent = klarna->Requests().last();
    EXPECT_EQ(sent.path, QStringLiteral("/ordermanagement/v1/orders/k-1/captures"));
    EXPECT_EQ(QUuid::fromString(QString::fromLatin1(HeaderOf(sent, "Klarna-Idempotency-Key"))).version(), QUuid::Sha1);
    EXPECT_EQ(Json(sent.body), Json(R"({"captured_amount":20000,"description":"Trukket"})"));
    const auto partly = order(QStringLiteral("k-1"))->GetResult();
    // 20000 of 50000 is captured, so the status is neither that of an untouched order nor that of
    // a fully captured one.
    EXPECT_EQ(partly->GetStatus(), TapiKlarnaOrderStatusDTO_PART_CAPTURED);
    EXPECT_EQ(partly->GetRemaining_authorized_amount().GetValueOrDefault(), 30000);

    EXPECT_EQ(Call("POST", QStringLiteral("klarna/v3/capture?orderId=k-1&amount=40000&"), {}, NewKey()).Body,
              R"({"statusCode":403,"error":"CAPTURE_NOT_ALLOWED, Captured amount is higher than the remaining authorized amount."})");
    EXPECT_EQ(Call("PUT", QStringLiteral("klarna/v3/cancelorder?orderId=k-1&"), {}, NewKey()).Body,
              R"({"statusCode":403,"error":"CANCEL_NOT_ALLOWED, Cancel is not allowed."})");
    // The capture's key on the release: Klarna gets a key of the release's own, so it releases
    // rather than answering the capture again.
    EXPECT_EQ(Call("PUT", QStringLiteral("klarna/v3/releaseremainingauthorization?orderId=k-1&"), {}, key).Body,
              R"({"statusCode":200})");
    EXPECT_EQ(klarna->Requests().last().path, QStringLiteral("/ordermanagement/v1/orders/k-1/release-remaining-authorization"));
    EXPECT_NE(HeaderOf(klarna->Requests().last(), "Klarna-Idempotency-Key"), HeaderOf(sent, "Klarna-Idempotency-Key"));
    EXPECT_TRUE(klarna->PaymentOf(QStringLiteral("k-1")).Released);
    EXPECT_EQ(order(QStringLiteral("k-1"))->GetResult()->GetRemaining_authorized_amount().GetValueOrDefault(), 0);
    EXPECT_EQ(order(QStringLiteral("finnes-ikke"))->GetStatusCode(), 404);
    // An id cannot reach another path of the provider.
    const QStringList log = klarna->PaymentOf(QStringLiteral("k-1")).Log;
    // The id decodes to "k-1/cancel?". Put into the path unescaped, it would address the cancel
    // call of order k-1 and turn the rest of the path into a query. The expected 404 means it was
    // looked up as one odd id, and the log of k-1 must be the same before and after.
    EXPECT_EQ(Json(Call("POST", QStringLiteral("klarna/v3/capture?orderId=k-1%2Fcancel%3F&amount=1&"), {}, NewKey()).Body)
                  .value(QStringLiteral("statusCode")).toInt(),
              404);
    EXPECT_EQ(klarna->PaymentOf(QStringLiteral("k-1")).Log, log);
}

// The routes the wrappers do not use, the callback, a wrong verb and an unknown route: what the
// provider gets and what the route answers (the start of it where the provider makes an id).
TEST_F(PaymentRoutesTest, TheOtherRoutesReachTheirProviderCalls)
{
    // Only the cases that address an existing payment or order need one prepared; the others
    // create their own or make no provider call.
    nets->AddPayment(QStringLiteral("nets-ref"), 10000);
    klarna->AddPayment(QStringLiteral("k-lines"), 1000);
    // One row for each route. The route's verb and the provider's are listed separately because
    // they can differ: the two Nets Easy updates come in as POST and go out as PUT. Two Klarna
    // rows have the order id in the body, while the provider is to get it in the path.
    const struct {
        Fake* provider; // nullptr: no provider call
        QByteArray method;
        QString route;
        QByteArray body;
        QByteArray sentMethod;
        QString sentPath;
        QByteArray answer;
        bool whole; // the answer is exactly this, or starts with it
    } cases[] = {
        {vipps, "POST", QStringLiteral("vipps/v2/initiatepayment?phoneNumber=4791234567&orderId=3003&amount=50000&transactionText=Nettordre&"),
         {}, "POST", QStringLiteral("/ecomm/v2/payments"),
         R"({"statusCode":200,"response":{"orderId":"3003","url":"https://vipps.example/3003"}})", true},
        {nullptr, "POST", QStringLiteral("vipps/v2/payments/3003?"), R"({"status":"RESERVED"})", {}, {}, "{}", true},
        {nets, "POST", QStringLiteral("netseasy/v1/createpayment?"), R"({"order":{"amount":10000,"currency":"NOK","reference":"4004","items":[]}})",
         "POST", QStringLiteral("/v1/payments"), R"({"statusCode":200,"paymentId":"p)", false},
        {nets, "POST", QStringLiteral("netseasy/v1/updatepaymentreference?paymentId=nets-ref&"), R"({"reference":"4004"})", "PUT",
         QStringLiteral("/v1/payments/nets-ref/referenceinformation"), R"({"statusCode":200})", true},
        {nets, "POST", QStringLiteral("netseasy/v1/updateorderlines?paymentId=nets-ref&"), R"({"amount":100,"items":[]})", "PUT",
         QStringLiteral("/v1/payments/nets-ref/orderitems"), R"({"statusCode":200})", true},
        {klarna, "POST", QStringLiteral("klarna/v3/createorder?"), R"({"purchase_country":"NO","order_amount":10000})", "POST",
         QStringLiteral("/checkout/v3/orders"), R"({"statusCode":200,"result":{"html_snippet":"<div id=\"kco\"></div>","order_amount":10000,"order_id":"kco-)", false},
        {klarna, "POST", QStringLiteral("klarna/v3/capturewithorderlines?"), R"({"order_id":"k-lines","captured_amount":600,"order_lines":[]})",
         "POST", QStringLiteral("/ordermanagement/v1/orders/k-lines/captures"), R"({"statusCode":200})", true},
        {klarna, "POST", QStringLiteral("klarna/v3/refundwithorderlines?"), R"({"order_id":"k-lines","refunded_amount":100})", "POST",
         QStringLiteral("/ordermanagement/v1/orders/k-lines/refunds"), R"({"statusCode":200})", true},
        {nullptr, "GET", QStringLiteral("vipps/v2/capturepayment?orderId=3003&amount=1&"), {}, {}, {}, "Ruten tar ikke imot denne metoden", true},
        {nullptr, "GET", QStringLiteral("klarna/v3/finnesikke?"), {}, {}, {}, "Finner ikke ruten klarna/v3/finnesikke", true},
    };
    for (const auto& c : cases) {
        // Names the route in the message of any failure in this round, since the checks themselves
        // are the same for all rows.
        SCOPED_TRACE(c.route.toStdString());
        // All three are counted, because a row without a provider must leave every one of them
        // untouched.
        const qsizetype before[3] = {vipps->Requests().size(), nets->Requests().size(), klarna->Requests().size()};
        const TapiHttpReply reply = Call(c.method, c.route, c.body, NewKey());
        if (c.whole)
            EXPECT_EQ(reply.Body, c.answer);
        else
            EXPECT_TRUE(reply.Body.startsWith(c.answer)) << reply.Body.constData();
        if (!c.provider) {
            EXPECT_EQ(vipps->Requests().size() + nets->Requests().size() + klarna->Requests().size(), before[0] + before[1] + before[2]);
            // last() would otherwise return a request from an earlier row and compare it with
            // empty expectations.
            continue;
        }
        // The last request and not the next one after the count, since an access token may be
        // fetched before the call itself.
        const auto sent = c.provider->Requests().last();
        EXPECT_EQ(sent.method, c.sentMethod);
        EXPECT_EQ(sent.path, c.sentPath);
        EXPECT_FALSE(Json(sent.body).contains(QStringLiteral("order_id"))) << "the order goes in the path";
    }
    // Among the rows only the initiation reaches Vipps, so the last request there is still that
    // one after the loop. It shows the flat phoneNumber of the query placed inside customerInfo
    // under another name.
    EXPECT_EQ(Json(vipps->Requests().last().body).value(QStringLiteral("customerInfo")).toObject().value(QStringLiteral("mobileNumber")).toString(),
              QStringLiteral("4791234567"));
    // The log shows the amounts as well as the order: 600 captured, then 100 of it refunded.
    EXPECT_EQ(klarna->PaymentOf(QStringLiteral("k-lines")).Log, (QStringList{QStringLiteral("CAPTURE 600"), QStringLiteral("REFUND 100")}));
}

// The amounts are chosen so that each refusal has one possible cause. 20000 is reserved and 12000
// charged, which leaves 8000; the later request for 8000 would fit, so only its reused key can
// stop it.
TEST_F(PaymentRoutesTest, OneKeySentTwiceReachesTheProviderOnce)
{
    nets->AddPayment(QStringLiteral("nets-once"), 20000);
    const QByteArray key = NewKey();
    const QString route = QStringLiteral("netseasy/v1/chargepayment?paymentId=nets-once&");
    const int actions = nets->Actions();
    const TapiHttpReply first = Call("POST", route, R"({"amount":12000})", key);
    // Made anew, this charge would bring the total to 24000 and be refused by the provider. The
    // same body as the first time therefore means that the kept answer was given.
    const TapiHttpReply second = Call("POST", route, R"({"amount":12000})", key);
    EXPECT_EQ(first.Status, 200);
    EXPECT_EQ(second.Body, first.Body);
    EXPECT_EQ(nets->Actions(), actions + 1);
    EXPECT_EQ(nets->PaymentOf(QStringLiteral("nets-once")).Captured, 12000);
    // The same key for another request is refused, and the provider is not asked.
    const TapiHttpReply other = Call("POST", route, R"({"amount":8000})", key);
    // The route and the key are the same as before and only the amount differs, so the body is
    // part of what a key is bound to.
    EXPECT_EQ(other.Status, 422);
    EXPECT_EQ(QString::fromUtf8(other.Body), QStringLiteral("Idempotency-Key er allerede brukt for en annen forespørsel"));
    // One operation's key on another route (a capture, then the cancellation of the rest) is
    // that route's own.
    EXPECT_EQ(Call("POST", QStringLiteral("netseasy/v1/cancelpayment?paymentId=nets-once&"), R"({"amount":8000})", key).Body,
              R"({"statusCode":200})");
    EXPECT_EQ(nets->PaymentOf(QStringLiteral("nets-once")).Log, (QStringList{QStringLiteral("CHARGE 12000"), QStringLiteral("CANCEL 8000")}));
    // A key the providers' headers could not carry as it is, or a very long one, is refused.
    for (const QByteArray& bad : {QByteArray("to ord"), QByteArray(201, 'k')})
        EXPECT_EQ(Call("POST", route, R"({"amount":1})", bad).Status, 400) << bad.constData();
    // The charge and the cancellation are the two. The repeated request, the one with another
    // amount and those with unusable keys added nothing.
    EXPECT_EQ(nets->Actions(), actions + 2);
}

// Unlike the repeat after a finished answer, the second request here comes when there is no answer
// to give back yet. It has to wait for the first one's outcome instead of starting a charge of its
// own.
TEST_F(PaymentRoutesTest, TwoRequestsWithOneKeyAtOnceReachTheProviderOnce)
{
    nets->AddPayment(QStringLiteral("nets-twice"), 20000);
    nets->SetDelayMs(400); // the second arrives while the first waits for the provider
    const QByteArray key = NewKey();
    const int actions = nets->Actions();
    // Each thread writes only its own element and both are read after the join, so no lock is
    // needed.
    TapiHttpReply replies[2];
    // The lambda refers to the locals of this test, so the thread must be joined before they go.
    // No ASSERT may stand between here and the join either: an early return would destroy a
    // joinable thread, which ends the whole process.
    std::thread second([&] { replies[1] = Call("POST", QStringLiteral("netseasy/v1/chargepayment?paymentId=nets-twice&"), R"({"amount":15000})", key); });
    replies[0] = Call("POST", QStringLiteral("netseasy/v1/chargepayment?paymentId=nets-twice&"), R"({"amount":15000})", key);
    second.join();
    EXPECT_EQ(replies[0].Status, 200);
    EXPECT_EQ(replies[1].Body, replies[0].Body);
    EXPECT_EQ(nets->Actions(), actions + 1);
    // Two charges of 15000 would not fit in the 20000 reserved, so a second attempt at the
    // provider would also show as a differing reply above.
    EXPECT_EQ(nets->PaymentOf(QStringLiteral("nets-twice")).Log, QStringList{QStringLiteral("CHARGE 15000")});
}

TEST_F(PaymentRoutesTest, AnUnknownOutcomeIsNotStoredAndTheProvidersOwnKeyHoldsTheRetry)
{
    vipps->AddPayment(QStringLiteral("2002"), 10000);
    // The provider carries out the capture and then answers with an error, so the caller cannot
    // tell from the reply whether money was taken.
    vipps->SetFailAfterActing(true);
    const QByteArray key = NewKey();
    const QString route = QStringLiteral("vipps/v2/capturepayment?orderId=2002&amount=10000&");
    const int actions = vipps->Actions();
    const TapiHttpReply failed = Call("POST", route, {}, key);
    // A definite refusal comes as 200 with the provider's status in the envelope. Here the outcome
    // is unknown, so the route itself fails and there is no envelope to read.
    EXPECT_EQ(failed.Status, 502);
    EXPECT_EQ(QString::fromUtf8(failed.Body), QStringLiteral("Vipps svarte med feil 500"));
    vipps->SetFailAfterActing(false);
    // Sent again: the service asks again, and Vipps answers from its X-Request-Id.
    const TapiHttpReply retried = Call("POST", route, {}, key);
    EXPECT_EQ(ostrel::payment::DeserializeAnswer<TapiVippsCaptureResponseDTO>(retried.Body)->GetStatusCode(), 200);
    // The provider was asked twice but acted once: the same route and key led to the same
    // X-Request-Id, which it recognised. With a new key the second request would have been another
    // capture.
    EXPECT_EQ(vipps->Actions(), actions + 1);
    EXPECT_EQ(vipps->PaymentOf(QStringLiteral("2002")).Captured, 10000);
}

// A provider that answers too late or not at all: 502 with a Norwegian reason, nothing kept
// under the key, and no password, key or credential in the log.
TEST_F(PaymentRoutesTest, AProviderThatDoesNotAnswerInTimeGets502AndNoSecretIsLogged)
{
    // Shared ownership lets the test go on reading the lines after the logger has dropped its
    // reference.
    auto sink = std::make_shared<TLinesSink>();
    Logger().AddSink(sink);
    nets->AddPayment(QStringLiteral("nets-sen"), 5000);
    nets->SetDelayMs(4500); // beyond the service's 4 s
    const QByteArray key = NewKey();
    const QString route = QStringLiteral("netseasy/v1/chargepayment?paymentId=nets-sen&");
    const TapiHttpReply late = Call("POST", route, R"({"amount":5000})", key);
    EXPECT_EQ(late.Status, 502);
    // The number of seconds in the text comes from the 4000 ms timeout set in SetUpTestSuite.
    EXPECT_EQ(QString::fromUtf8(late.Body),
              QStringLiteral("Fikk ikke svar fra Nets Easy: forbindelsen feilet eller svaret kom ikke innen 4 sekunder"));
    // Without this the retry would run into the timeout too.
    nets->SetDelayMs(0);
    // The charge was made; sent again with its key, Nets Easy (which keeps no key) is asked again
    // and refuses what is no longer reserved: no second charge.
    EXPECT_EQ(Call("POST", route, R"({"amount":5000})", key).Body, R"({"statusCode":400,"error":"amount: Amount exceeds the reserved amount"})");
    EXPECT_EQ(nets->PaymentOf(QStringLiteral("nets-sen")).Captured, 5000);
    // Taken off before the lines are read, so that nothing is added meanwhile and later tests do
    // not log into this sink.
    Logger().ClearSinks();
    const QString lines = sink->Lines().join(QLatin1Char('\n'));
    // Shows that the sink did catch the failure. On an empty log the checks for secrets below
    // would pass without proving anything.
    EXPECT_TRUE(lines.contains(QStringLiteral("Nets Easy"))) << lines.toStdString();
    // The finished Basic value is searched for in addition to the password, because Base64 hides
    // the password from a plain text search.
    for (const QByteArray& secret : {Fake::kSecret, Fake::kSubscriptionKey, kPassword, Basic(kUser, kPassword)})
        EXPECT_FALSE(lines.contains(QString::fromLatin1(secret))) << secret.constData();
}

TEST_F(PaymentRoutesTest, WrongCredentialsAreRefusedBeforeAnyProviderCall)
{
    // A provider instance is the second kind of user that is let in. Its name and its password are
    // in two tables joined by the same id, so both rows are needed.
    Sql("insert into BetalingstilbyderForekomst (Btf_Id, Btf_Navn, Btf_Brukernavn) values (9101, 'Nettbutikk', 'butikk-1')");
    Sql("insert into BetalingstilbyderForekomstHemmelig (Btf_Id, Btf_Passord) values (9101, 'butikk-passord')");
    nets->AddPayment(QStringLiteral("nets-auth"), 5000);
    const QString route = QStringLiteral("netseasy/v1/getpayment?paymentId=nets-auth&");
    const qsizetype before = nets->Requests().size();
    // Several of these join halves that are valid separately, such as an instance's user name with
    // the payment user's password, so name and password must be checked as a pair. The first sends
    // no credentials; the last two have another scheme and text that is not Base64.
    const QByteArray refused[] = {QByteArray(),
                                  Basic(kUser, "feil-passord"),
                                  Basic(kUser, kPassword + "x"),
                                  Basic(QStringLiteral("ukjent"), kPassword),
                                  Basic(QStringLiteral("butikk-1"), kPassword),
                                  Basic(QStringLiteral("butikk-1"), ""),
                                  "LoginTicket " + kPassword,
                                  "Basic ikke-base64"};
    for (const QByteArray& authorization : refused) {
        const TapiHttpReply reply = Call("GET", route, {}, {}, authorization);
        EXPECT_EQ(reply.Status, 401) << authorization.constData();
        EXPECT_FALSE(reply.Body.contains(kPassword));
    }
    // One count after all the refused attempts: had any of them reached the provider, it would be
    // higher.
    EXPECT_EQ(nets->Requests().size(), before);
    // The payment user of the settings and a provider instance with its password are let in.
    EXPECT_EQ(Call("GET", route).Status, 200);
    EXPECT_EQ(Call("GET", route, {}, {}, Basic(QStringLiteral("butikk-1"), "butikk-passord")).Status, 200);
}

// A plain user's session gets a ticket of a payment row's provider instance in place of its
// password: it holds once, for that instance's user name, for the row's own payment, with the
// key of its operation (or, for a read, without one), and not after it has expired.
TEST_F(PaymentRoutesTest, AnInstanceTicketHoldsOnceForItsInstanceAndPaymentRow)
{
    // The second instance exists only so that its user name can be tried with a ticket issued for
    // the first.
    Sql("insert into BetalingstilbyderForekomst (Btf_Id, Btf_Navn, Btf_Endepunkt, Btf_Brukernavn) values "
        "(9102, 'Butikk to', 'https://127.0.0.1/', 'butikk-2'), (9103, 'Butikk tre', 'https://127.0.0.1/', 'butikk-3')");
    Sql("insert into BetalingstilbyderForekomstHemmelig (Btf_Id, Btf_Passord) values (9102, 'andre-passord'), (9103, 'tredje-passord')");
    // The reference in the row is the same text as the provider's payment id added below. That is
    // what ties a ticket for this row to one payment. The returned id is what the tickets are
    // asked for.
    const int orb = Value("insert into OrdreBetaling (Orb_Or_Id, Orb_Orbt_Id, Orb_AutorisertBelop, Orb_Referanse2, Orb_Btf_Id) "
                          "values (29001, 1, 100, 'ne-billett', 9102) returning Orb_Id")
                        .toInt();
    nets->AddPayment(QStringLiteral("ne-billett"), 50000);
    // This payment exists at the provider too, so a refusal for it cannot come from an unknown id.
    nets->AddPayment(QStringLiteral("ne-annen"), 50000);
    const QString user = QStringLiteral("billett");
    // Tickets and operations are requested on this connection as the plain user, with that user's
    // rights, and not on "check".
    ostrel::db::Open(user, plain->Params(db->Name()));
    // Asks for a ticket for the row. An empty key becomes null through nullif and gives a read
    // ticket; cast directly, an empty string is not a valid uuid and the statement would fail.
    const auto ticket = [&](const QString& key) {
        return TDataSet::SelectValue(user, QStringLiteral("select dbo.BetalingForekomstBillett(:Orb, cast(nullif(:Key, '') as uuid))"),
                                     {{QStringLiteral("Orb"), orb}, {QStringLiteral("Key"), key}})
            .toByteArray();
    };
    // Opens an operation of 100 kroner and returns its key. The same key is later sent as the
    // Idempotency-Key and used to get the operation's ticket, and the two have to agree.
    const QByteArray operation =
        TDataSet::SelectValue(user, QStringLiteral("select dbo.StartBetalingOperasjon(:Orb, 'CAPTURE', 100)::text"), {{QStringLiteral("Orb"), orb}})
            .toByteArray();
    const QString read = QStringLiteral("netseasy/v1/getpayment?paymentId=ne-billett&");
    const QString charge = QStringLiteral("netseasy/v1/chargepayment?paymentId=ne-billett&");
    // 10000 hundredths, the 100 kroner of the operation.
    const QByteArray body = R"({"amount":10000})";

    struct Case {
        const char* what;
        QByteArray method;
        QString route;
        QByteArray key;       // the Idempotency-Key sent
        QString forOperation; // the ticket is the operation's; empty: a read ticket
        QString userName;
        bool expired;
        int status;
    };
    // Each refused case departs from a valid one in a single respect, so its 401 points to one
    // rule. The operation's charge comes last and is the only row that makes the provider act.
    const Case cases[] = {
        {"another instance's user name", "GET", read, {}, {}, QStringLiteral("butikk-3"), false, 401},
        {"another payment", "GET", QStringLiteral("netseasy/v1/getpayment?paymentId=ne-annen&"), {}, {}, QStringLiteral("butikk-2"), false, 401},
        {"expired", "GET", read, {}, {}, QStringLiteral("butikk-2"), true, 401},
        {"a read ticket for a charge", "POST", charge, operation, {}, QStringLiteral("butikk-2"), false, 401},
        {"the operation's ticket with another key", "POST", charge, NewKey(), QString::fromLatin1(operation), QStringLiteral("butikk-2"), false, 401},
        {"a read", "GET", read, {}, {}, QStringLiteral("butikk-2"), false, 200},
        {"the operation's charge", "POST", charge, operation, QString::fromLatin1(operation), QStringLiteral("butikk-2"), false, 200},
    };
    const int actions = nets->Actions();
    for (const Case& c : cases) {
        // A new ticket for every case, so no refusal can come from a ticket that an earlier case
        // used up.
        const QByteArray t = ticket(c.forOperation);
        // Moves every ticket that is still valid into the past, including the one just issued. The
        // tickets of earlier cases are not needed any more, and the later cases get theirs
        // afterwards.
        if (c.expired)
            Sql("update BetalingForekomstBillett set Bfb_Utloper = now() - interval '1 second' where Bfb_Utloper > now()");
        const TapiHttpReply reply = Call(c.method, c.route, c.method == "POST" ? body : QByteArray(), c.key, Basic(c.userName, t));
        EXPECT_EQ(reply.Status, c.status) << c.what << ": " << reply.Body.constData();
        // For the charge the key and body are repeated as well, which with valid credentials would
        // bring back the kept answer. A 401 shows that the ticket is checked before any such
        // answer is given.
        if (c.status == 200) // taken once: the same ticket again is refused
            EXPECT_EQ(Call(c.method, c.route, c.method == "POST" ? body : QByteArray(), c.key, Basic(c.userName, t)).Status, 401) << c.what;
    }
    // Only the operation's charge acted; the reads and the refused charges did not.
    EXPECT_EQ(nets->Actions(), actions + 1);
    EXPECT_EQ(nets->PaymentOf(QStringLiteral("ne-billett")).Captured, 10000);
    EXPECT_EQ(nets->PaymentOf(QStringLiteral("ne-annen")).Captured, 0);

    // The plain user reads neither the password nor the tickets, and gets none for an
    // operation that is not open on the row.
    const auto refusal = [&](const char* sql) {
        return RefusalOf([&] { TDataSet::SelectValue(user, QString::fromUtf8(sql), {{QStringLiteral("K"), QString::fromLatin1(operation)}}); });
    };
    EXPECT_FALSE(refusal("select dbo.BetalingForekomstPassord(cast(:K as uuid))").isEmpty());
    EXPECT_FALSE(refusal("select count(*) from BetalingForekomstBillett where Bfb_Nokkel = cast(:K as uuid)").isEmpty());
    // Closes the operation, so that the next line can ask for a ticket with a key that is genuine
    // but no longer open.
    TDataSet::Exec(user, QStringLiteral("select dbo.AvsluttBetalingOperasjon(cast(:K as uuid), 'DONE', '')"),
                   {{QStringLiteral("K"), QString::fromLatin1(operation)}});
    EXPECT_EQ(RefusalOf([&] { ticket(QString::fromLatin1(operation)); }), QStringLiteral("Betalingsoperasjonen er ikke åpen"));
}

TEST_F(PaymentRoutesTest, KeyFilesReadableByOthersAreRefused)
{
    QTemporaryDir dir;
    // The permissions are set after the file is closed, so writing does not depend on them. An
    // ASSERT that fails in here leaves only the lambda and not the test, though the failure is
    // still recorded.
    const auto write = [&dir](const QString& name, const QByteArray& text, QFileDevice::Permissions permissions) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        ASSERT_TRUE(file.setPermissions(permissions));
    };
    const QFileDevice::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The trailing newline is deliberate input: the secret read back below is without it.
    write(QStringLiteral("nets.key"), "nokkel-1\n", own);
    write(QStringLiteral("passord"), "pw-1", own);
    // The settings file may be readable by others, because it holds only the names of the key
    // files. Those names are relative and are found beside the settings file, not in the working
    // directory.
    write(QStringLiteral("ostrel-api.ini"),
          "[Payment]\nUsername=trinnel\nPasswordFile=passord\n[NetsEasy]\nEndPoint=https://api.dibspayment.eu\nSecretFile=nets.key\n",
          own | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QString ini = dir.filePath(QStringLiteral("ostrel-api.ini"));
    const TPaymentRouteSettings read = LoadPaymentRouteSettings(ini);
    EXPECT_EQ(read.NetsEasy.Secret, "nokkel-1");
    // The end point was written without its final slash and comes back with one, so that paths can
    // be added to it directly.
    EXPECT_EQ(read.NetsEasy.EndPoint, QStringLiteral("https://api.dibspayment.eu/"));
    EXPECT_EQ(read.PasswordDigest, QCryptographicHash::hash("pw-1", QCryptographicHash::Sha256));

    // Three ways of being too open for each of two files make six loads that must all fail. Write
    // access counts as well as read access, since whoever can write the file can replace the key.
    for (const QFileDevice::Permissions open : {own | QFileDevice::ReadOther, own | QFileDevice::ReadGroup, own | QFileDevice::WriteOther}) {
        for (const QString& file : {QStringLiteral("nets.key"), QStringLiteral("passord")}) {
            ASSERT_TRUE(QFile::setPermissions(dir.filePath(file), open));
            try {
                LoadPaymentRouteSettings(ini);
                // Reached only if loading succeeded, which is the failure here.
                ADD_FAILURE() << file.toStdString() << " " << int(open);
            } catch (const Exception& e) {
                // The message has to name the file so that an operator can correct its
                // permissions, while the next check keeps the key itself out of the text.
                EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Nøkkelfilen ") + dir.filePath(file))) << e.Message().toStdString();
                EXPECT_FALSE(e.Message().contains(QStringLiteral("nokkel-1")));
            }
            // Closed again, so that in the next round only the file under test is open to others.
            ASSERT_TRUE(QFile::setPermissions(dir.filePath(file), own));
        }
    }
}

// ProductOrder/ProcessPayment of the demo's Klarna order 23007 (2 x 199 delivered of 1272.50
// reserved, 25 % VAT), as a plain user with a login ticket.
TEST_F(PaymentRoutesTest, ProcessPaymentCapturesTheDeliveredAmountOfAKlarnaOrderOnce)
{
    // 1272.50 kroner in hundredths.
    klarna->AddPayment(QStringLiteral("K-23007"), 127250);
    TapiLoginTicketManager tickets(plain->Params(db->Name()));
    const QByteArray ticket = "LoginTicket " + tickets.Token().toLatin1();
    // Sends no Idempotency-Key. Repeats are held back by the operations recorded in the database,
    // as the steps below show.
    const auto process = [&ticket] {
        const TapiHttpReply reply = Call("POST", QStringLiteral("ProductOrder/ProcessPayment?"), R"({"productOrderId":23007})", {}, ticket);
        EXPECT_EQ(reply.Status, 200) << reply.Body.constData();
        return ostrel::api::DeserializeText<TapiProductOrderProcessPaymentResponse>(reply.Body);
    };
    // Sums up the payment row in one text: confirmed amount, status id, and the statuses of its
    // operations from oldest to newest. "497.50 4 DONE" is 497.50 kroner confirmed with one
    // finished operation.
    const auto row = [] {
        return QStringLiteral("%1 %2 %3")
            .arg(Value("select Orb_BekreftetBelop from OrdreBetaling where Orb_Or_Id = 23007").toString(),
                 Value("select Orb_Orbt_Id from OrdreBetaling where Orb_Or_Id = 23007").toString(),
                 Value("select string_agg(Bop_Status, ',' order by Bop_Id) from BetalingOperasjon o "
                       "join OrdreBetaling b on b.Orb_Id = o.Bop_Orb_Id where b.Orb_Or_Id = 23007").toString());
    };

    const auto first = process();
    EXPECT_TRUE(first->GetSuccess()) << first->GetErrorMessage().GetValueOrDefault().toStdString();
    // 2 x 199 is 398, and 25 % VAT makes it 497.50, so 49750 is captured of the 127250 reserved.
    EXPECT_EQ(klarna->PaymentOf(QStringLiteral("K-23007")).Log, QStringList{QStringLiteral("CAPTURE 49750")});
    // Here the provider gets the key of the recorded operation itself, so a request can be traced
    // to its row. The query expects a single operation on the order and holds only until the next
    // step adds another.
    EXPECT_EQ(HeaderOf(klarna->Requests().last(), "Klarna-Idempotency-Key"),
              Value("select Bop_Nokkel::text from BetalingOperasjon o join OrdreBetaling b on b.Orb_Id = o.Bop_Orb_Id "
                    "where b.Orb_Or_Id = 23007").toString().toLatin1());
    EXPECT_EQ(row(), QStringLiteral("497.50 4 DONE"));
    // Nothing more delivered: nothing more captured.
    EXPECT_TRUE(process()->GetSuccess());
    EXPECT_EQ(klarna->PaymentOf(QStringLiteral("K-23007")).Log.size(), 1);

    // The rest delivered (620 + VAT = 775.00), and Klarna refuses: the operation failed,
    // the row is as it was.
    Sql("update Ordrelinje set Ol_Levert = 1 where Ol_ID = 230072");
    // With the second line delivered, 497.50 + 775.00 is exactly the 1272.50 reserved. The amount
    // would have been accepted, so the refusal comes from this switch alone.
    klarna->SetRefuse(true);
    const auto refused = process();
    EXPECT_FALSE(refused->GetSuccess());
    EXPECT_EQ(refused->GetErrorMessage().GetValueOrDefault(),
              QStringLiteral("Klarna avviste trekket (403): CAPTURE_NOT_ALLOWED, Captured amount is higher than the remaining authorized amount."));
    // The failed attempt remains as a row of its own beside the finished one, and the confirmed
    // amount has not moved.
    EXPECT_EQ(row(), QStringLiteral("497.50 4 DONE,FAILED"));

    // Klarna captures but the answer is lost: the operation is left uncertain; the next call
    // settles it from Klarna's captured total, records it and sends nothing.
    klarna->SetRefuse(false);
    klarna->SetFailAfterActing(true);
    EXPECT_FALSE(process()->GetSuccess());
    // The provider has now captured everything while the row still shows 497.50; the uncertain
    // operation is the only trace of that difference.
    EXPECT_EQ(row(), QStringLiteral("497.50 4 DONE,FAILED,UNCERTAIN"));
    klarna->SetFailAfterActing(false);
    // Read after the capture whose answer was lost, so the comparison below covers only the call
    // that settles it.
    const int actions = klarna->Actions();
    EXPECT_TRUE(process()->GetSuccess());
    // The uncertain operation itself became DONE and no fourth one was added. The confirmed amount
    // now includes the 775.00 captured earlier.
    EXPECT_EQ(row(), QStringLiteral("1272.50 4 DONE,FAILED,DONE"));
    EXPECT_EQ(klarna->Actions(), actions);
    EXPECT_EQ(klarna->PaymentOf(QStringLiteral("K-23007")).Captured, 127250);
    // Another user's open operation is theirs.
    Sql("insert into BetalingOperasjon (Bop_Orb_Id, Bop_Art, Bop_Bruker) "
        "select Orb_Id, 'CAPTURE', 'en_annen' from OrdreBetaling where Orb_Or_Id = 23007");
    // The inserted operation bears another user's name and has not been finished, so this call
    // must stop at it instead of taking it over or starting one beside it.
    const auto blocked = process();
    EXPECT_FALSE(blocked->GetSuccess());
    EXPECT_EQ(blocked->GetErrorMessage().GetValueOrDefault(), QStringLiteral("Betalingen behandles allerede av en annen bruker"));
}

} // namespace
