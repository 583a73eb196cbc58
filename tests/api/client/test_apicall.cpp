/*
 * Runs single calls against the loopback server and checks what surrounds a request: headers and
 * login ticket, error texts, TLS refusal, timeout, callbacks and the freeing of a running call.
 * TTestCall is a plain GET, and ApiCallTest launches it with the fixture's settings, which a test
 * may change before launching. The database connection "check" lets the tests look at the tickets
 * from outside the ticket manager.
 */
#include "api/client/apibasethread.h"
#include "api/client/apihttpclient.h"
#include "api/client/apiloginticket.h"
#include "core/dataset.h"
#include "fakeapifixture.h"
#include "../../support/testutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A call that GETs its route and answers the body as text.
class TTestCall : public TapiBaseThread<QString> {
public:
    TTestCall(const TapiClientSettings& s, QString route) : TapiBaseThread<QString>(s), FRoute(std::move(route)) {}

protected:
    // Returns the body as it came, only decoded from UTF-8, so a JSON string keeps its quotes, as
    // the first test expects.
    QString ExecuteApiCall(TapiHttpClient& http) override
    {
        return QString::fromUtf8(http.Get(FSettings.BaseUrl + FRoute).Body);
    }

private:
    QString FRoute;
};

class ApiCallTest : public FakeApiFixture {
protected:
    // Hides the fixture's static function of the same name, so it has to call that one first: db
    // does not exist before. The inherited TearDownTestSuite frees it.
    static void SetUpTestSuite()
    {
        FakeApiFixture::SetUpTestSuite();
        db->Connection(QStringLiteral("check"));
    }
    TapiCallPtr<TTestCall> call(const QString& route)
    {
        return TTestCall::Launch<TTestCall>(settings, route);
    }
    // Counts the whole table, tickets of other managers included, so a test compares with a count
    // taken earlier instead of a fixed number.
    int ticketCount()
    {
        QSqlDatabase c = db->Connection(QStringLiteral("check"));
        return TDataSet::SelectValue(QStringLiteral("check"), QStringLiteral("select count(*) from dbo.LoginTicket")).toInt();
    }
};

TEST_F(ApiCallTest, SendsJsonHeadersAndTheTicketOverTls)
{
    server->SetResponder([](const TFakeHttpServer::Request&) { return TFakeHttpServer::Response{200, "\"hei\"", {}}; });
    EXPECT_EQ(call(QStringLiteral("Status/GetStatus?"))->WaitForResult(10000), QStringLiteral("\"hei\""));
    ASSERT_EQ(server->Requests().size(), 1);
    const auto r = server->Requests().first();
    EXPECT_EQ(r.path, QStringLiteral("/Status/GetStatus"));
    // Header names are case-insensitive in HTTP, so they are lowered before the lookups.
    QHash<QByteArray, QByteArray> h;
    for (const auto& [k, v] : r.headers)
        h.insert(k.toLower(), v);
    EXPECT_EQ(h.value("accept"), "application/json");
    EXPECT_EQ(h.value("content-type"), "application/json; charset=utf-8");
    ASSERT_TRUE(h.value("authorization").startsWith("LoginTicket "));
    // "LoginTicket " is 12 characters long; what follows is the token.
    const QString token = QString::fromLatin1(h.value("authorization").mid(12));
    EXPECT_EQ(token.size(), 64);
    // The service side can resolve the ticket to the user who asked for it.
    EXPECT_FALSE(TDataSet::SelectValue(QStringLiteral("check"), QStringLiteral("select dbo.SjekkLoginTicketHash(sha256(convert_to(:T, 'UTF8')))"),
                                       {{QStringLiteral("T"), token}})
                     .isNull());
}

TEST_F(ApiCallTest, FailuresBecomeTheErrorText)
{
    const struct {
        int status;
        QList<QPair<QByteArray, QByteArray>> headers;
        const char* error;
    } cases[] = {{404, {}, "HTTP/1.1 404 Not Found"},
                 {401, {}, "HTTP/1.1 401 Unauthorized"},
                 {500, {}, "HTTP/1.1 500 Internal Server Error"},
                 {302, {{"Location", "https://127.0.0.1:1/elsewhere"}}, "HTTP/1.1 302 Found"}};
    for (const auto& c : cases) {
        server->SetResponder([&c](const TFakeHttpServer::Request&) { return TFakeHttpServer::Response{c.status, "body", c.headers}; });
        // The server keeps its requests over the loop, so the count has to grow by exactly one per
        // case.
        const int before = int(server->Requests().size());
        auto k = call(QStringLiteral("X/Y?"));
        try {
            k->WaitForResult(10000);
            // ADD_FAILURE lets the remaining statuses run, where FAIL would leave the test.
            ADD_FAILURE() << c.status;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QLatin1String(c.error));
        }
        EXPECT_EQ(server->Requests().size(), before + 1) << "no redirect followed, no retry";
        // The server did send "body", yet a failed call exposes no result.
        EXPECT_TRUE(k->ApiResult().isEmpty());
    }
}

TEST_F(ApiCallTest, CertificateOfAnUnknownAuthorityIsRefused)
{
    // Without the test CA the TLS handshake fails before any HTTP is sent, so the server records
    // nothing. SetUp builds new settings for the next test.
    settings.CaCertificates.clear();
    auto k = call(QStringLiteral("Status/GetStatus?"));
    EXPECT_THROW(k->WaitForResult(10000), Exception);
    EXPECT_FALSE(k->Error().isEmpty());
    EXPECT_TRUE(server->Requests().isEmpty());
}

TEST_F(ApiCallTest, EmptyBaseAddressFailsAtOnce)
{
    settings.BaseUrl.clear();
    // The launch stands outside the try block: the missing address is reported by the wait, not
    // here.
    auto k = call(QStringLiteral("Status/GetStatus?"));
    try {
        k->WaitForResultWithProcessMessages(10000);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Finner ikke url til api service"));
    }
}

TEST_F(ApiCallTest, TimeoutCancelsWithoutBusyWaiting)
{
    server->SetDelayMs(3000);
    auto k = call(QStringLiteral("Slow/Call?"));
    QElapsedTimer t;
    t.start();
    try {
        k->WaitForResultWithProcessMessages(300);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Timeout"));
    }
    // The answer would take 3000 ms and the wait gives up after 300; staying below 2500 shows that
    // the timeout ended the wait, not the answer.
    EXPECT_LT(t.elapsed(), 2500);
    server->SetDelayMs(0);
}

TEST_F(ApiCallTest, CallbackRunsOnceOnTheCallersThread)
{
    server->SetResponder([](const TFakeHttpServer::Request&) { return TFakeHttpServer::Response{200, "svar", {}}; });
    // Before completion: handed over later.
    auto k = call(QStringLiteral("A/B?"));
    int successes = 0;
    QString got;
    k->WithCallback([&](const QString& r) { ++successes; got = r; EXPECT_EQ(QThread::currentThread(), qApp->thread()); },
                    [&](const QString&) { ADD_FAILURE(); });
    ASSERT_TRUE(WaitFor([&] { return successes > 0; }));
    // One more round of events gives a second hand-over the chance to show itself.
    QCoreApplication::processEvents();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(got, QStringLiteral("svar"));
    // After completion: at once, still once.
    auto done = call(QStringLiteral("A/B?"));
    done->WaitForResult(10000);
    int direct = 0;
    done->WithCallback([&](const QString&) { ++direct; }, [&](const QString&) { ADD_FAILURE(); });
    // Nothing has processed events since WithCallback, so the callback must have run inside it.
    EXPECT_EQ(direct, 1);
    // The condition never holds, so this just lets 100 ms pass in which a repeated callback would
    // be counted.
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(direct, 1);
}

TEST_F(ApiCallTest, FreeingARunningCallIsSafe)
{
    // Half a second keeps the call running when the block below ends.
    server->SetDelayMs(500);
    // Declared outside the block because the callbacks refer to it and it is read after the call
    // is gone.
    bool ran = false;
    {
        auto k = call(QStringLiteral("Slow/Call?"));
        k->WithCallback([&](const QString&) { ran = true; }, [&](const QString&) { ran = true; });
    } // waits for the worker; the pending hand-over is dropped with the object
    WaitFor([] { return false; }, 200);
    EXPECT_FALSE(ran);
    server->SetDelayMs(0);
}

TEST_F(ApiCallTest, TicketIsReusedThenRenewedAfterAnHourAndDeletedAtTheEnd)
{
    // The manager reads the time through the lambda, so moving this variable ages the ticket
    // without waiting.
    QDateTime now = QDateTime::currentDateTime();
    const int before = ticketCount();
    {
        TapiLoginTicketManager tickets(db->Params(), QString(), [&now] { return now; });
        const QString first = tickets.Token();
        EXPECT_EQ(tickets.Token(), first);
        EXPECT_EQ(ticketCount(), before + 1);
        // At 59 minutes the ticket is still reused; the 60 seconds added next bring it to exactly
        // one hour, and a new one is issued.
        now = now.addSecs(59 * 60);
        EXPECT_EQ(tickets.Token(), first);
        now = now.addSecs(60);
        const QString second = tickets.Token();
        EXPECT_NE(second, first);
        EXPECT_EQ(ticketCount(), before + 1); // the old one is gone
        EXPECT_TRUE(TDataSet::SelectValue(QStringLiteral("check"), QStringLiteral("select dbo.SjekkLoginTicketHash(sha256(convert_to(:T, 'UTF8')))"),
                                          {{QStringLiteral("T"), first}})
                        .isNull());
    }
    // The manager went out of scope above and took its last ticket with it.
    EXPECT_EQ(ticketCount(), before);
}

TEST_F(ApiCallTest, TheTicketNeverTravelsWithoutTls)
{
    // Same server and port, but plain http: the address is refused before a request goes out.
    settings.BaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(server->Port());
    auto k = call(QStringLiteral("Status/GetStatus?"));
    EXPECT_THROW(k->WaitForResult(10000), Exception);
    EXPECT_TRUE(k->Error().startsWith(QStringLiteral("Adressen til api service må begynne med https")));
    EXPECT_TRUE(server->Requests().isEmpty());
}

TEST(ApiHttpClient, FileNamesFromTheServerAreNamesNotPaths)
{
    // Only the last path component survives, for both kinds of slash. The doubled backslashes in
    // the header are quoted-string escapes for single ones. A name that is just ".." and a header
    // without a filename both give an empty name.
    const struct {
        const char* header;
        const char* name;
    } cases[] = {{"attachment; filename=\"faktura 7.pdf\"", "faktura 7.pdf"},
                 {"attachment; filename=etikett.pdf", "etikett.pdf"},
                 {"attachment; filename=\"../../etc/passwd\"", "passwd"},
                 {"attachment; filename=\"C:\\\\temp\\\\x.pdf\"", "x.pdf"},
                 {"attachment; filename=\"..\"", ""},
                 {"attachment", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ContentDispositionFileName(c.header), QString::fromUtf8(c.name)) << c.header;
}

} // namespace
