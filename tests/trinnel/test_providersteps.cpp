// The provider steps against the loopback fake of the payment routes, on the demo shop as a
// plain user: what Execute sends to Nets Easy, Vipps and Klarna Checkout and what it writes on
// the payment row; an uncertain capture settled by the next Execute without a second one; two
// sessions on one order giving one charge; the order items of a Nets Easy operation; and the
// Netaxept retry that asks first.
#include "trinnelfixture.h"

#include "../fakes/fakepaymentroutes.h"
#include "../support/loglines.h"
#include "../support/tlsfixture.h"
#include "core/exception.h"
#include "trinnel/betalemodel.h"
#include "trinnel/paymentclient/paymentclientbase.h"
#include "trinnel/providersteps.h"
#include "trinnel/tfrmbetaledlg.h"
#include "api/client/apiloginticket.h"
#include "api/client/apiwrapper.h"
#include "core/dbconnection.h"

#include <QLineEdit>
#include <QPushButton>
#include <QGroupBox>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <iostream>

namespace {

// Each test gets its own fake server, settings and steps object, and the models built here share
// them. The usual path is Execute, a fresh model, the steps, the fake; the test then compares the
// fake's books with the payment row and the operations in the database.
class ProviderSteps : public TrinnelTest {
protected:
    // One set of certificates serves the whole suite: made after the base class has set up,
    // deleted before it tears down. The fakes of the tests are built on the same server
    // certificate and key.
    static inline TTestCertificates* certs = nullptr;
    static void SetUpTestSuite()
    {
        TrinnelTest::SetUpTestSuite();
        certs = new TTestCertificates();
        certs->TrustInThisProcess();
    }
    static void TearDownTestSuite()
    {
        delete certs;
        TrinnelTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        TrinnelTest::SetUp();
        // The user name and password given here must equal those written to the ini file below,
        // since the steps log in with what the ini says.
        routes = std::make_unique<TFakePaymentRoutes>(certs->Server(), certs->ServerKey(), QStringLiteral("trinnel"),
                                                      QStringLiteral("hemmelig"));
        // The fake counts in minor units: 127250 is 1272.50. With 497.50 delivered on the order,
        // 775.00 is left after the first capture, an amount that later checks rely on.
        routes->AddPayment(QStringLiteral("ne-29001"), 127250);
        routes->AddPayment(QStringLiteral("V-29003"), 127250);
        QFile ini(dir.filePath(QStringLiteral("Trinnel.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The three providers get the same address, so one fake answers for them all and its count
        // of acts covers them together.
        for (const char* section : {"Vipps", "NetsEasy", "KlarnaCheckoutV3"})
            ini.write(QStringLiteral("[%1]\nEndPoint=%2\nUsername=trinnel\nPassword=hemmelig\n")
                          .arg(QLatin1String(section), routes->BaseUrl())
                          .toUtf8());
        // The file must be closed before FromIni reads it, or lines still in the write buffer
        // would be missing from the settings.
        ini.close();
        settings = TBetalingInnstillinger::FromIni(ini.fileName());
        steps = std::make_shared<TProviderPaymentSteps>();
        Logger().AddSink(log);
    }
    void TearDown() override
    {
        Logger().ClearSinks();
        if (HasFailure())
            std::cerr << log->Lines().join(QLatin1Char('\n')).toStdString() << '\n';
        // The override lives outside the fixture. A test that stops early at an ASSERT skips its
        // own reset, and the short wait would then reach the next test.
        SetPaymentWaitOverrideMs(0);
        routes.reset();
        TrinnelTest::TearDown();
    }
    std::unique_ptr<TBetaleModel> Model()
    {
        // A new model for each call, so two Execute calls in a row share only the database, the
        // settings and the steps object. What the second one knows of the first must come from
        // there or from the provider.
        auto m = std::make_unique<TBetaleModel>();
        m->Settings = settings;
        m->Steps = steps;
        return m;
    }
    // Type, confirmed amount and charge reference of the order's payment row.
    QString Row(int orId)
    {
        // concat_ws leaves out nulls, so the number of parts tells what has been written: "1" is
        // an untouched row, "2|497.50" has an amount but no charge reference, and
        // "4|497.50|ch-1-ne-29001" has all three.
        return Value(QStringLiteral("select concat_ws('|', Orb_Orbt_Id, Orb_BekreftetBelop, Orb_NetsEasy_BelastningReferanse) "
                                    "from OrdreBetaling where Orb_Or_Id = :Or"),
                     {{QStringLiteral("Or"), orId}})
            .toString();
    }
    QString Operations(int orId)
    {
        // The coalesce keeps operations without an amount: joining text with null gives null,
        // which string_agg would drop without a trace. With no operations at all the aggregate is
        // null and the result an empty string.
        return Value(QStringLiteral("select string_agg(Bop_Art || ' ' || Bop_Status || ' ' || coalesce(Bop_Belop::numeric(18,2)::text, ''), ', ' order by Bop_Id) "
                                    "from BetalingOperasjon join OrdreBetaling on Orb_Id = Bop_Orb_Id where Orb_Or_Id = :Or"),
                     {{QStringLiteral("Or"), orId}})
            .toString();
    }
    bool Execute(int orId, const char* credit = "0", bool deliveredOnly = true)
    {
        // A credit of "0" means capture, a negative one refunds that amount. With deliveredOnly
        // the delivered lines decide how much is captured (497.50 on 29003); without it everything
        // left on the payment is tried (1272.50 - 497.50 = 775.00).
        return Model()->ExecuteSilent(orId, TCurrency::Parse(QString::fromLatin1(credit)), deliveredOnly);
    }

    QTemporaryDir dir;
    std::shared_ptr<TLinesSink> log = std::make_shared<TLinesSink>();
    std::unique_ptr<TFakePaymentRoutes> routes;
    TBetalingInnstillinger settings;
    std::shared_ptr<TProviderPaymentSteps> steps;
};

QByteArray header(const TFakeHttpServer::Request& r, const QByteArray& name)
{
    // Header names are compared without regard to case, as HTTP prescribes. The first match wins,
    // and a missing header gives an empty value, which then fails the comparison in the test.
    for (const auto& [n, v] : r.headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

TEST_F(ProviderSteps, AFinishedNetsEasyOrderIsChargedItsDeliveredLinesAndItsReturnRefundedAgainstTheCharge)
{
    // Two pieces at 199.00 are 398.00 net, 25 % VAT adds 99.50, and the charge is 497.50, or 49750
    // in minor units.
    ASSERT_TRUE(Execute(29001));
    EXPECT_EQ(routes->PaymentOf(QStringLiteral("ne-29001")).Captured, 49750);
    EXPECT_EQ(Row(29001), QStringLiteral("4|497.50|ch-1-ne-29001")) << Row(29001).toStdString();
    // The loop keeps the last matching request. If none was sent, charge stays empty and the
    // comparison of the bodies below fails.
    TFakeHttpServer::Request charge;
    for (const auto& r : routes->Server().Requests())
        if (r.path.endsWith(QLatin1String("chargepayment")))
            charge = r;
    // Both sides are parsed before they are compared, so the order of the keys and the white space
    // in the body don't matter, but a missing or extra field does.
    EXPECT_EQ(QJsonDocument::fromJson(charge.body).object(),
              QJsonDocument::fromJson(R"({"amount":49750,"orderItems":[{"reference":"100001","productName":"Demovare 1","quantity":2,
                  "productUnit":"pcs","unitPrice":19900,"taxRate":2500,"taxAmount":9950,"grossTotalAmount":49750,"netTotalAmount":39800}]})")
                  .object());
    // The key sent is the one stored on the operation's row. That ties the request to the row, so
    // the stored key must not be replaced by one made up while sending.
    EXPECT_EQ(header(charge, "Idempotency-Key"),
              Value(QStringLiteral("select Bop_Nokkel::text from BetalingOperasjon join OrdreBetaling on Orb_Id = Bop_Orb_Id "
                                   "where Orb_Or_Id = 29001 and Bop_Art = 'CAPTURE'"))
                  .toString()
                  .toUtf8());

    // The payment row keeps the sign of a credit (-250.00) while the operation and the provider's
    // refund hold the plain amount. The charge reference is left as it was, since the refund is
    // made against that charge.
    ASSERT_TRUE(Execute(29001, "-250", false));
    EXPECT_EQ(routes->PaymentOf(QStringLiteral("ne-29001")).Refunds, QList<qint64>{25000});
    EXPECT_EQ(Row(29001), QStringLiteral("4|-250.00|ch-1-ne-29001"));
    EXPECT_EQ(Operations(29001), QStringLiteral("CAPTURE DONE 497.50, CREDIT DONE 250.00"));
}

TEST_F(ProviderSteps, ACaptureThatTimesOutIsSettledByTheNextExecuteWithoutASecondCharge)
{
    // The client gives up after 200 ms and the fake answers an act only after 900 ms, so the
    // charge is booked at the provider while the caller gets no answer. The two delays must stay
    // well apart for this to hold.
    SetPaymentWaitOverrideMs(200);
    routes->SetActDelayMs(900);
    EXPECT_FALSE(Execute(29001)) << "no answer in time: not reported as captured";
    EXPECT_EQ(Operations(29001), QStringLiteral("CAPTURE UNCERTAIN 497.50"));
    EXPECT_EQ(routes->PaymentOf(QStringLiteral("ne-29001")).Captured, 49750) << "the request went on";
    EXPECT_EQ(Row(29001), QStringLiteral("1")) << "nothing written without an answer";

    routes->SetActDelayMs(0);
    SetPaymentWaitOverrideMs(0);
    // The second run finds the open UNCERTAIN operation and 497.50 captured on the payment. It
    // marks the same operation DONE and fills in the row, which is why the list below still has
    // one entry and Acts stays at 1.
    ASSERT_TRUE(Execute(29001));
    EXPECT_EQ(routes->Acts(), 1) << "the capture is read from the payment, not sent again";
    EXPECT_EQ(Operations(29001), QStringLiteral("CAPTURE DONE 497.50"));
    EXPECT_EQ(Row(29001), QStringLiteral("4|497.50|ch-1-ne-29001"));
}

// Amounts go out as minor units from TCurrency, halves to the even neighbour.
TEST_F(ProviderSteps, AmountsTravelAsMinorUnitsWithHalvesToEven)
{
    routes->AddPayment(QStringLiteral("K-29002"), 127250);
    auto model = Model();
    model->LoadOrderPayments(29003);
    // The last two cases belong together: 0.125 is 12.5 hundredths and goes down to 12, 0.375 is
    // 37.5 and goes up to 38. Rounding halves up would fail the first, cutting them off would fail
    // the second.
    const struct {
        const char* amount;
        qint64 minor;
    } cases[] = {{"249.50", 24950}, {"10.50", 1050}, {"0.125", 12}, {"0.375", 38}};
    qint64 vipps = 0, klarna = 0;
    for (const auto& c : cases) {
        const TCurrency amount = TCurrency::Parse(QString::fromLatin1(c.amount));
        EXPECT_TRUE(steps->VippsProcess(*model, QStringLiteral("V-29003"), QStringLiteral("CAPTURE"), true, QString(), amount, QString()).Ok());
        // Captured is a running total, so each case is checked as the difference from the total
        // before it: after 24950 the next capture of 10.50 brings 26000, and 26000 - 24950 = 1050.
        EXPECT_EQ(routes->PaymentOf(QStringLiteral("V-29003")).Captured - vipps, c.minor) << c.amount;
        vipps = routes->PaymentOf(QStringLiteral("V-29003")).Captured;
        EXPECT_TRUE(steps->KlarnaChargePayment(*model, QStringLiteral("K-29002"), QString(), amount, QString()).Ok());
        EXPECT_EQ(routes->PaymentOf(QStringLiteral("K-29002")).Captured - klarna, c.minor) << c.amount;
        klarna = routes->PaymentOf(QStringLiteral("K-29002")).Captured;
    }
}

// Without the payment read, nothing is known to be left: no charge of 0 goes out with the lines.
TEST_F(ProviderSteps, ANetsEasyPaymentThatCannotBeReadIsNotCharged)
{
    // Here the read is slowed, not the act: the client waits 150 ms for an answer that takes 500
    // ms.
    SetPaymentWaitOverrideMs(150);
    routes->SetDelayMs(500);
    EXPECT_FALSE(Execute(29001));
    routes->SetDelayMs(0);
    // No act and no operation row: the step gives up on the failed read before it opens an
    // operation, so no uncertain entry is left for a later Execute to settle.
    EXPECT_EQ(routes->Acts(), 0);
    EXPECT_EQ(Operations(29001), QString());
}

// Vipps names the operation's key as the request id of its history entry.
TEST_F(ProviderSteps, ATimedOutVippsCaptureIsKnownByItsRequestIdAndNotSentAgain)
{
    SetPaymentWaitOverrideMs(200);
    routes->SetActDelayMs(900);
    EXPECT_FALSE(Execute(29003));
    EXPECT_EQ(Operations(29003), QStringLiteral("CAPTURE UNCERTAIN 497.50"));
    routes->SetActDelayMs(0);
    SetPaymentWaitOverrideMs(0);
    ASSERT_TRUE(Execute(29003));
    EXPECT_EQ(routes->Acts(), 1);
    EXPECT_EQ(Operations(29003), QStringLiteral("CAPTURE DONE 497.50"));
    EXPECT_EQ(Row(29003), QStringLiteral("2|497.50"));
}

// The other session starts while the first waits for the provider: during its charge (the
// open operation refuses the other), or while it reads the payment (the other charges, and
// the first finds the row changed since it read it and sends nothing).
TEST_F(ProviderSteps, TwoSessionsFinishingOneOrderAtOnceGiveOneCharge)
{
    const struct {
        const char* name;
        bool slowReads;
        const char* refusal; // of the session that sends nothing
    } cases[] = {
        {"during the charge", false, "Betalingen behandles allerede av en annen bruker"},
        {"during the read", true, "Betalingen er endret av en annen bruker etter at ordren ble lest; les ordren på nytt"},
    };
    for (const auto& c : cases) {
        // A fresh fake for each round, so that acts and charges are counted from zero and nothing
        // captured in the first round is found in the second.
        routes = std::make_unique<TFakePaymentRoutes>(certs->Server(), certs->ServerKey(), QStringLiteral("trinnel"),
                                                      QStringLiteral("hemmelig"));
        routes->AddPayment(QStringLiteral("ne-29001"), 127250);
        settings = TBetalingInnstillinger::FromIni(dir.filePath(QStringLiteral("Trinnel.ini")));
        // The ini file still holds the address of the fake that SetUp started, so the new one is
        // put in after reading.
        settings.NetsEasyEndPoint = routes->BaseUrl();
        Sql(QStringLiteral("delete from BetalingOperasjon"));
        Sql(QStringLiteral("update OrdreBetaling set Orb_Orbt_Id = 1, Orb_BekreftetBelop = null, Orb_NetsEasy_BelastningReferanse = null "
                           "where Orb_Or_Id = 29001"));
        c.slowReads ? routes->SetDelayMs(500) : routes->SetActDelayMs(500);
        QString second = QStringLiteral("not run");
        bool secondResult = false;
        // Both sessions run on this one thread. The timer fires when the first Execute runs an
        // event loop while it waits, and the second Execute then runs to its end inside that wait.
        // Its 150 ms must be shorter than the 500 ms delay, or the two would not overlap.
        QTimer::singleShot(150, [&] {
            second = RefusalOf([&] { secondResult = Execute(29001); });
        });
        const bool firstResult = Execute(29001);
        EXPECT_EQ(routes->Acts(), 1) << c.name;
        EXPECT_EQ(routes->PaymentOf(QStringLiteral("ne-29001")).Charges.size(), 1) << c.name;
        // Exactly one of the two reports success. If the second throws, the assignment in the
        // timer never happens and secondResult stays false.
        EXPECT_NE(firstResult, secondResult) << c.name;
        // The refusal shows up in different places. During the charge the second session is turned
        // away with an exception, caught in second; during the read the first session loses, and
        // its message is stored on its FAILED operation.
        const QString refused = c.slowReads ? Value(QStringLiteral("select Bop_Melding from BetalingOperasjon where Bop_Status = 'FAILED'")).toString()
                                            : second;
        EXPECT_EQ(refused, QString::fromUtf8(c.refusal)) << c.name;
        EXPECT_EQ(Row(29001), QStringLiteral("4|497.50|ch-1-ne-29001")) << c.name;
    }
}

TEST_F(ProviderSteps, VippsCapturesAndARefusalReturnsFalse)
{
    ASSERT_TRUE(Execute(29003));
    EXPECT_EQ(routes->PaymentOf(QStringLiteral("V-29003")).Captured, 49750);
    EXPECT_EQ(Row(29003), QStringLiteral("2|497.50"));
    // Without the delivered lines as a limit the rest of 775.00 is tried. The refusal leaves a
    // FAILED operation as a trace, but the payment row keeps the amount of the capture that
    // succeeded.
    routes->SetRefuse(true);
    EXPECT_FALSE(Execute(29003, "0", false));
    EXPECT_EQ(Row(29003), QStringLiteral("2|497.50")) << "a refusal writes nothing";
    EXPECT_EQ(Operations(29003), QStringLiteral("CAPTURE DONE 497.50, CAPTURE FAILED 775.00"));
}

// A credit writes the credited amount, whatever it is: 1.00 is not "the captured amount".
TEST_F(ProviderSteps, ACreditWritesItsOwnAmountAsConfirmed)
{
    ASSERT_TRUE(Execute(29003));
    // Each credit replaces the amount in the row, it is not added to it: after -1 and -250 the row
    // says -250.00, not -251.00. The provider has both refunds, 100 and 25000 in minor units.
    for (const char* credit : {"-1", "-250"}) {
        ASSERT_TRUE(Execute(29003, credit, false)) << credit;
        EXPECT_EQ(Row(29003), QStringLiteral("2|%1.00").arg(QLatin1String(credit))) << credit;
    }
    EXPECT_EQ(routes->PaymentOf(QStringLiteral("V-29003")).Refunds, (QList<qint64>{100, 25000}));
}

TEST_F(ProviderSteps, AKlarnaCaptureAfterTheFirstChargesAndReleasesTheRest)
{
    // The third argument is what is captured already, 100.00. Without it this would be the order's
    // first capture, which takes the way through the REST service. What is released is 1272.50 -
    // 100.00 - 497.50 = 675.00.
    routes->AddPayment(QStringLiteral("K-29002"), 127250, 10000);
    ASSERT_TRUE(Execute(29002));
    const auto p = routes->PaymentOf(QStringLiteral("K-29002"));
    EXPECT_EQ(p.Captured, 10000 + 49750);
    EXPECT_TRUE(p.Released);
    EXPECT_EQ(Operations(29002), QStringLiteral("CAPTURE DONE 497.50, RELEASE DONE 675.00"));
}

// "Trekk" and "Opphev" of a Klarna Checkout order with something captured: each asks, the
// capture charges the typed amount and writes what Klarna has captured, the release lets go
// of the rest.
TEST_F(ProviderSteps, AKlarnaOrderIsCapturedAndReleasedByHand)
{
    routes->AddPayment(QStringLiteral("K-29002"), 127250, 10000);
    TfrmBetaleDlg dialog;
    dialog.Model->Settings = settings;
    dialog.Model->Steps = steps;
    dialog.Prepare(29002);
    EXPECT_FALSE(dialog.gbKlarna->isHidden());
    EXPECT_FALSE(dialog.btnOpphev->isHidden()) << "something captured and something left";
    dialog.meCaptureAmount->setText(QStringLiteral("100,50"));
    // The answers are used up in order: the first click is declined, the second accepted. The
    // declined question is still recorded, so the same text appears twice in the list at the end.
    Boxes->Answers = {TModalResult::mrNo, TModalResult::mrYes};
    dialog.btnCapture->click();
    EXPECT_EQ(routes->Acts(), 0) << "declined: nothing sent";
    dialog.btnCapture->click();
    // 100.00 from before plus the typed 100.50 is 200.50. The row gets this total, unlike the
    // automatic captures above, where it gets the amount of the capture itself.
    EXPECT_EQ(routes->PaymentOf(QStringLiteral("K-29002")).Captured, 20050);
    EXPECT_EQ(Row(29002), QStringLiteral("4|200.50")) << "paid type of product 21 and what Klarna has captured";
    QString request;
    for (const auto& r : routes->Server().Requests())
        if (r.path.endsWith(QLatin1String("/capture")))
            request = r.rawQuery;
    // Only the beginning and the end of the query are compared, because the user name between them
    // depends on the login that the test runs as.
    EXPECT_TRUE(request.startsWith(QStringLiteral("orderId=K-29002&amount=10050&transactionText=Trukket+via+Trinnel%2C+bruker+")))
        << request.toStdString();
    EXPECT_TRUE(request.endsWith(QStringLiteral("+(manuelt)&internalReference=&"))) << request.toStdString();

    // The question names what is left to release: 1272.50 - 200.50 = 1072.00.
    Boxes->Answers = {TModalResult::mrYes};
    dialog.btnOpphev->click();
    EXPECT_TRUE(routes->PaymentOf(QStringLiteral("K-29002")).Released);
    EXPECT_EQ(Boxes->Texts(), (QStringList{QStringLiteral("Vil du trekke 100,50 på ordre 29002 ?"),
                                           QStringLiteral("Vil du trekke 100,50 på ordre 29002 ?"),
                                           QStringLiteral("Vil du oppheve reservasjonen på resten av beløpet (1072,00)?")}));
}

// The first capture of a Klarna order goes through the REST service's ProcessPayment, which
// captures; a capture afterwards tells the service the payment changed, and an answer that
// does not hold exactly the one order is logged and changes nothing of the capture.
TEST_F(ProviderSteps, TheFirstKlarnaCaptureGoesThroughProcessPaymentAndChangesAreToldToTheService)
{
    routes->AddPayment(QStringLiteral("K-29002"), 127250);
    TFakeHttpServer api(certs->Server(), certs->ServerKey());
    int ordersInAnswer = 1;
    // The responder holds ordersInAnswer by reference, so the loop further down can change the
    // answer without setting up a new server. Any path other than ProcessPayment gets the list of
    // orders.
    api.SetResponder([&](const TFakeHttpServer::Request& r) {
        if (r.path.endsWith(QLatin1String("ProcessPayment"))) {
            return TFakeHttpServer::Response{200, R"({"Success":true})", {}};
        }
        QJsonArray orders;
        for (int i = 0; i < ordersInAnswer; ++i)
            orders.append(QJsonObject{{QStringLiteral("Id"), 29002}});
        return TFakeHttpServer::Response{200, QJsonDocument(QJsonObject{{QStringLiteral("Orders"), orders}}).toJson(), {}};
    });
    auto params = ostrel::db::FromEnvironment();
    params.database = FDbName;
    TapiClientSettings apiSettings;
    apiSettings.BaseUrl = api.BaseUrl() + QLatin1Char('/');
    apiSettings.TicketManager = std::make_shared<TapiLoginTicketManager>(params, FRole);
    TapiWrapper wrapper(apiSettings);
    TapiWrapper::SetInstance(&wrapper);

    EXPECT_TRUE(Execute(29002));
    ASSERT_GE(api.Requests().size(), 1);
    EXPECT_EQ(api.Requests().first().path, QStringLiteral("/ProductOrder/ProcessPayment"));
    // The body is put in lower case first, so the check does not depend on how the key is
    // capitalised.
    EXPECT_TRUE(api.Requests().first().body.toLower().contains("\"productorderid\":29002")) << api.Requests().first().body.toStdString();
    EXPECT_EQ(routes->Acts(), 0) << "the entered amount is not sent to Klarna";

    // A later capture is charged, and the service told of it.
    Sql(QStringLiteral("delete from BetalingOperasjon"));
    // The same reference now has 100.00 captured, which makes the next Execute a later capture: it
    // goes to Klarna directly and tells the service afterwards.
    routes->AddPayment(QStringLiteral("K-29002"), 127250, 10000);
    for (const int orders : {1, 2}) {
        ordersInAnswer = orders;
        // A new sink for each round, so the count of log lines below covers that round alone: none
        // for an answer with one order, one for an answer with two.
        log = std::make_shared<TLinesSink>();
        Logger().ClearSinks();
        Logger().AddSink(log);
        Sql(QStringLiteral("delete from BetalingOperasjon"));
        Sql(QStringLiteral("update OrdreBetaling set Orb_BekreftetBelop = null where Orb_Or_Id = 29002"));
        // True in both rounds: the unexpected answer with two orders costs a log line, not the
        // result of the capture.
        EXPECT_TRUE(Execute(29002)) << orders;
        const auto requests = api.Requests(); // a copy: the fake hands out its list by value
        ASSERT_FALSE(requests.isEmpty());
        const auto& last = requests.last();
        EXPECT_EQ(last.method, "PUT");
        EXPECT_EQ(last.path + QLatin1Char('?') + last.rawQuery, QStringLiteral("/ProductOrder/PaymentUpdated?productOrderId=29002&"));
        EXPECT_EQ(log->Lines().filter(QStringLiteral("CaptureNotifyOstrelAPI")).size(), orders == 1 ? 0 : 1) << orders;
    }
    EXPECT_EQ(log->Lines().filter(QStringLiteral("melding \"Klarte ikke å informere Ostrel.API om at det er endret betaling\"")).size(), 1);
    TapiWrapper::SetInstance(nullptr);
}

// A refund of an order with nothing captured would have the REST service capture it instead.
TEST_F(ProviderSteps, AKlarnaRefundWithNothingCapturedIsRefusedAndACancelWithRelatedOrdersIsNotSent)
{
    routes->AddPayment(QStringLiteral("K-29002"), 127250);
    auto model = Model();
    model->LoadOrderPayments(29002);
    EXPECT_EQ(RefusalOf([&] { model->KlarnaManualRefund(TCurrency(10)); }), QStringLiteral("Ingenting er trukket på ordren"));
    // A payment row of another order with the same reference is what makes the orders related.
    // Cancelling would let go of the reservation that order 23001 also rests on.
    Sql(QStringLiteral("insert into OrdreBetaling (Orb_Or_Id, Orb_Orbt_Id, Orb_AutorisertBelop, Orb_BekreftetBelop, Orb_Referanse2) "
                       "values (23001, 2, 100, 100, 'K-29002')"));
    model->KlarnaManualCancel();
    EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Kan ikke kansellere betalingsreservasjonen fordi det er relaterte ordre med samme "
                                                         "betalingsreferanse.\r\nReservasjonen beholdes til alle de relaterte ordrene er behandlet.")});
    // Both calls stop before anything is sent and before an operation is opened. The single box
    // above is the notice itself, so the user is not asked to confirm a cancel that can't be
    // carried out.
    EXPECT_EQ(routes->Acts(), 0);
    EXPECT_EQ(Operations(29002), QString());
}

// The order items of one line of 3 ordered and 2 delivered at 100.00, 10 % discount and 25 %
// VAT, at the order's rate and in a foreign currency with and without a currency price.
TEST_F(ProviderSteps, TheOrderItemsFollowTheDeliveredLinesOrTheRestAtTheOrdersRate)
{
    Sql(QStringLiteral("delete from Ordrelinje where Ol_Id = 290012"));
    // Charge: 100.00 less 10 % is 90.00, two give 180.00 net, 45.00 VAT, 225.00 gross. Refund
    // turns the quantity and totals negative but not the unit price. Cancel takes the one piece
    // not delivered, with the unit price before discount but totals after it.
    const struct {
        const char* name;
        const char* rate;
        // At rate 8 the VAT is 45.00 / 8 = 5.625 and the gross 28.125; halves go to the even
        // neighbour, 562 and 2812. With a currency price of 20 the rate is not used: 20 less 10 %
        // is 18.00, and two give 36.00 net.
        const char* currencyPrice;
        TNetsEasyItemsFor purpose;
        TNetsEasyOrderItem item;
    } cases[] = {
        {"charge", "1", "null", TNetsEasyItemsFor::Charge, {"100001", "Demovare 1", 2, "pcs", 9000, 2500, 4500, 22500, 18000}},
        {"refund", "1", "null", TNetsEasyItemsFor::Refund, {"100001", "Demovare 1", -2, "pcs", 9000, 2500, -4500, -22500, -18000}},
        {"cancel", "1", "null", TNetsEasyItemsFor::Cancel, {"100001", "Demovare 1", 1, "pcs", 10000, 2500, 2250, 11250, 9000}},
        {"rate 0 counts as 1", "0", "null", TNetsEasyItemsFor::Charge, {"100001", "Demovare 1", 2, "pcs", 9000, 2500, 4500, 22500, 18000}},
        {"foreign, converted", "8", "null", TNetsEasyItemsFor::Charge, {"100001", "Demovare 1", 2, "pcs", 1125, 2500, 562, 2812, 2250}},
        {"foreign, own price", "8", "20", TNetsEasyItemsFor::Charge, {"100001", "Demovare 1", 2, "pcs", 1800, 2500, 900, 4500, 3600}},
    };
    for (const auto& c : cases) {
        Sql(QStringLiteral("update Ordre set Or_Vu_Kurs = %1 where Or_Id = 29001").arg(QLatin1String(c.rate)));
        // The values are put into the SQL as text, so "null" in the table becomes a real null,
        // which means no price in the currency.
        Sql(QStringLiteral("update Ordrelinje set Ol_Bestilt = 3, Ol_Levert = 2, Ol_Pris = 100, Ol_Rabatt = 10, Ol_MvaSats = 25, "
                           "Ol_ValutaPris = %1 where Ol_Id = 290011")
                .arg(QLatin1String(c.currencyPrice)));
        const auto items = TProviderPaymentSteps::NetsEasyOrderItems(29001, c.purpose);
        ASSERT_EQ(items.size(), 1) << c.name;
        const auto& i = items.first();
        EXPECT_EQ(i, c.item) << c.name << ": " << i.Quantity << " " << i.UnitPrice << " " << i.TaxAmount << " " << i.GrossTotalAmount
                             << " " << i.NetTotalAmount;
    }
    // Nothing delivered: no charge item; all delivered: no cancel item.
    Sql(QStringLiteral("update Ordrelinje set Ol_Levert = 0 where Ol_Id = 290011"));
    EXPECT_TRUE(TProviderPaymentSteps::NetsEasyOrderItems(29001, TNetsEasyItemsFor::Charge).isEmpty());
    Sql(QStringLiteral("update Ordrelinje set Ol_Levert = 3 where Ol_Id = 290011"));
    EXPECT_TRUE(TProviderPaymentSteps::NetsEasyOrderItems(29001, TNetsEasyItemsFor::Cancel).isEmpty());
}

// A Netaxept service that captures, then loses its answer once.
class TFlakyNetaxept : public INetaxept {
public:
    int Processes = 0;
    qint64 Captured = 0;
    TNetaxeptProcessResponse Process(const QString&, const QString&, const TNetaxeptProcessRequest& request) override
    {
        // The amount is booked before the throw, so the first call takes effect although its
        // caller sees an error. Query reports the booked amount, which is the only way for the
        // caller to find out.
        ++Processes;
        Captured += request.TransactionAmount.toLongLong();
        if (Processes == 1)
            throw Exception(QStringLiteral("Connection reset by peer"));
        return {.ResponseCode = QStringLiteral("OK")};
    }
    TNetaxeptQueryResponse Query(const QString&, const QString&, const QString&) override
    {
        return {.Amount = QStringLiteral("127250"), .AmountCaptured = QString::number(Captured), .AmountCredited = QStringLiteral("0"),
                .Authorized = true};
    }
};

TEST_F(ProviderSteps, ANetaxeptRetryAsksFirstAndStopsWhenTheEarlierAttemptWentThrough)
{
    auto netaxept = std::make_shared<TFlakyNetaxept>();
    // The steps must be replaced before Model() is called, since the model takes the steps that
    // are set at that moment.
    steps = std::make_shared<TProviderPaymentSteps>(netaxept);
    auto model = Model();
    int waits = 0;
    // The pause between attempts is replaced, so the test checks its length of 3000 ms without
    // spending it.
    model->Wait = [&](int ms) {
        EXPECT_EQ(ms, 3000);
        ++waits;
    };
    // Process books 1272.50 and throws, the model waits once, and Query then shows the whole
    // amount captured. A second Process would have brought Captured to 254500.
    ASSERT_TRUE(model->ExecuteSilent(23001, TCurrency(0), false));
    EXPECT_EQ(netaxept->Processes, 1) << "the second attempt found the capture and sent nothing";
    EXPECT_EQ(netaxept->Captured, 127250);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(Row(23001), QStringLiteral("2|1272.50"));
}

TEST(ProviderStepRules, TheMaximumAllowsHalfAHundredthAndNamesItsAmounts)
{
    TBetalingSammendrag s;
    // Of 200 reserved, 100 is captured, so 100 is left. 100.004 is over by less than half a
    // hundredth and is cut to 100; 100.01 is over by more and is refused.
    s.Amount = TCurrency::Parse(QStringLiteral("200"));
    s.AmountCaptured = TCurrency::Parse(QStringLiteral("100"));
    EXPECT_EQ(TProviderPaymentSteps::CheckedAmount(s, QStringLiteral("CAPTURE"), TCurrency::Parse(QStringLiteral("100.004"))),
              TCurrency::Parse(QStringLiteral("100")));
    // The message gives the maximum with two decimals and the attempted amount with four, so that
    // a small excess can be seen in the text.
    EXPECT_EQ(RefusalOf([&] { TProviderPaymentSteps::CheckedAmount(s, QStringLiteral("CAPTURE"), TCurrency::Parse(QStringLiteral("100.01"))); }),
              QStringLiteral("Maks beløp er 100.00. Du forsøker CAPTURE med beløp 100.0100"));
    // A credit is limited by what was captured less what was credited.
    s.AmountRefunded = TCurrency::Parse(QStringLiteral("40"));
    // 100 captured less 40 refunded leaves 60 to credit, so 61 is refused even though it is below
    // what was captured.
    EXPECT_EQ(RefusalOf([&] { TProviderPaymentSteps::CheckedAmount(s, QStringLiteral("CREDIT"), TCurrency::Parse(QStringLiteral("61"))); }),
              QStringLiteral("Maks beløp er 60.00. Du forsøker CREDIT med beløp 61.0000"));
}

} // namespace
