// The wrapper's availability check and its end while a check is still running.
#include "api/client/apiwrapper.h"
#include "fakeapifixture.h"
#include "../../support/testutil.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Runs the wrapper against the fixture's fake server: Answer sets the reply to come, the server
// records each request it gets, and Settled waits until no check is open before it reads the
// result.
class ApiWrapperTest : public FakeApiFixture {
protected:
    // Available once the checks started so far have answered.
    static bool Settled(TapiWrapper& w)
    {
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning bool can't do.
        EXPECT_TRUE(WaitFor([&w] { return !w.Checking(); }, 10000));
        // This read starts a further check of its own, so the wrapper may be checking again on
        // return.
        return w.Available();
    }
};

TEST_F(ApiWrapperTest, AvailableOnlyWhenTheServiceAndTheUserAre)
{
    const struct {
        int status;
        QByteArray body;
        bool available;
    } cases[] = {{200, R"({"isAvailable":true,"isOstrelUser":true})", true},
                 {200, R"({"isAvailable":true,"isOstrelUser":false})", false},
                 {200, R"({"isAvailable":false,"isOstrelUser":true})", false},
                 {204, "", false},
                 {500, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.constData());
        Answer(c.status, c.body);
        TapiWrapper w(settings);
        // The server keeps its requests from case to case, so each case counts from where the last
        // one ended.
        const int before = int(server->Requests().size());
        EXPECT_FALSE(w.Available()) << "the first read answers before any check completed";
        ASSERT_TRUE(server->WaitForRequests(before + 1));
        ASSERT_TRUE(WaitFor([&w] { return !w.Checking(); }, 10000)); // the callback arrives through the event loop
        EXPECT_EQ(w.Available(), c.available);
    }
}

TEST_F(ApiWrapperTest, EachReadStartsACheck)
{
    Answer(200, R"({"isAvailable":true,"isOstrelUser":true})");
    TapiWrapper w(settings);
    w.StartCheckAvailable();
    w.Available();
    w.Available();
    // One explicit start and two reads make three requests; a read doesn't join a check already
    // running.
    EXPECT_TRUE(server->WaitForRequests(3));
    EXPECT_TRUE(Settled(w));
}

TEST_F(ApiWrapperTest, BlankAddressIsNeverAvailableAndSendsNothing)
{
    TapiWrapper w(Settings(QStringLiteral("  ")));
    EXPECT_FALSE(w.Available());
    EXPECT_FALSE(Settled(w));
    EXPECT_TRUE(server->Requests().isEmpty());
}

TEST_F(ApiWrapperTest, DestroyingTheWrapperDuringACheckEndsItAtOnce)
{
    // The delay must stay well above the 2000 ms limit below: a destructor that sat out the
    // answers would take nearly 3000 ms and fail.
    server->SetDelayMs(3000);
    QElapsedTimer t;
    {
        TapiWrapper w(settings);
        const int before = int(server->Requests().size());
        w.StartCheckAvailable();
        w.StartCheckAvailable();
        ASSERT_TRUE(server->WaitForRequests(before + 2)); // the requests are on their way
        t.start();
    } // cancels both checks and waits for their threads
    EXPECT_LT(t.elapsed(), 2000);
    WaitFor([] { return false; }, 200); // no late callback may touch the freed wrapper
    server->SetDelayMs(0);
}

TEST_F(ApiWrapperTest, WaitAndFreeReturnsTheResultOrPassesTheError)
{
    TapiWrapper w(settings);
    Answer(200, "true");
    EXPECT_TRUE(TapiWrapper::WaitAndFree(w.ProductOrder().BeginFinalizedOrder(3)));
    Answer(404, "");
    try {
        // The error of the failed call is thrown here, in the waiting thread, with the HTTP status
        // line as its message.
        TapiWrapper::WaitAndFree(w.ProductOrder().BeginFinalizedOrder(3));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("HTTP/1.1 404 Not Found"));
    }
}

} // namespace
