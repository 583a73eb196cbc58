// The REST API service over a test database, called through the real client.
#include "api/client/apihttpclient.h"
#include "api/client/apiwrapper.h"
#include "core/transaction.h"
#include "servicefixture.h"
#include "../api/client/routecases.h"
#include "../support/testutil.h"

#include <QScopeGuard>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace ostrel::api;

namespace {

using ApiServiceTest = ApiServiceFixture;

// The database and the service live for the whole suite, so rows written by one test are still
// there for the next. Tests therefore set the columns they depend on before calling, and put back
// those that would disturb others; settings alone is made anew for each test.
TEST_F(ApiServiceTest, EveryRouteAnswersTheClientWithItsKind)
{
    // AllCases brings its own calls, so a route added there is covered here without a change, as
    // long as order 42 in one of the two states below is enough for it.
    for (const routecases::Case& c : routecases::AllCases()) {
        SCOPED_TRACE(c.Path.toStdString());
        EnsureOrder42(); // DeleteOrder removes it
        // An invoice is made of an invoiced order only.
        if (c.Path.contains(QLatin1String("CreatePdfInvoice")))
            Sql(QStringLiteral("update dbo.Ordre set Or_Status = 12, Or_Fakturanummer = 4242 where Or_ID = 42"));
        else
            Sql(QStringLiteral("update dbo.Ordre set Or_Status = 0, Or_Fakturanummer = null where Or_ID = 42"));
        // Run turns a failed call into o.Error rather than letting it throw, which is what lets
        // the loop below look at the status line and ask again.
        routecases::Outcome o = c.Run(settings);
        // A result asked for before its task has finished is refused with 409 until it has.
        for (int i = 0; i < 100 && o.Error == QLatin1String("HTTP/1.1 409 Conflict"); ++i) {
            // The wait is bounded: 100 tries of 20 ms add up to 2 seconds of sleep plus the calls
            // themselves. A route still answering 409 after that leaves its error in o and fails
            // the assertion below.
            QThread::msleep(20);
            o = c.Run(settings);
        }
        // An ASSERT returns from the test body, so the first failing route ends the run and the
        // cases after it are not tried. SCOPED_TRACE names the route in the message.
        ASSERT_TRUE(o.Error.isEmpty()) << o.Error.toStdString();
        switch (c.Kind) {
        case ResultKind::Text: EXPECT_TRUE(o.Text.HasValue()); break;
        case ResultKind::File:
            ASSERT_TRUE(o.File);
            EXPECT_FALSE(o.File->GetFilename().isEmpty());
            EXPECT_FALSE(o.File->GetMimeType().isEmpty());
            EXPECT_FALSE(o.File->GetStream().isEmpty());
            break;
        case ResultKind::Model:
        case ResultKind::Boolean: break; // read as their kind, or the call would have failed
        }
    }
}

// Follows one forecast task through its life by its id: start, poll until completed, look for it
// as another kind, cancel too late, fetch with removal, and find it gone. The steps depend on each
// other and cannot be reordered.
TEST_F(ApiServiceTest, ATaskRunsToItsResultAndIsGoneOnceFetched)
{
    TapiWrapper wrapper(settings);
    auto request = std::make_shared<TapiDistributionForecastRequest>();
    // Department 999 is the one expected not to exist. It does not fail the task: the run still
    // ends with success and 100 percent, and the department is only reported in the second log
    // line.
    request->SetToDepartmentCustomerIds(QList<qint32>{42, 999});
    const QString id = wrapper.Distribution().BeginStartForecast(request)->WaitForResult(10000)->GetTaskId().Value();
    EXPECT_EQ(id.size(), 32);

    auto status = std::make_shared<TapiLongRunningTaskStatusRequest>();
    status->SetTaskId(id);
    std::shared_ptr<IapiLongRunningTaskStatusResponse> state;
    // The lambda keeps the latest answer in state, so after the wait the checks below read the
    // very answer that said completed. On a time-out the ASSERT ends the test before they look at
    // an unfinished one.
    ASSERT_TRUE(WaitFor([&] {
        state = wrapper.Distribution().BeginGetForecastStatus(status)->WaitForResult(10000);
        return state->GetCompleted();
    }));
    EXPECT_EQ(state->GetProgress(), 100);
    EXPECT_EQ(state->GetSuccess(), true);
    const auto log = state->GetLog().value();
    // The size must be asserted before log[1] is read, as indexing a shorter list is out of range.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[1]->GetMessage(), QStringLiteral("Avdeling 999 finnes ikke"));

    // The same id under another kind of task is unknown.
    EXPECT_THROW(wrapper.OstrelPos().BeginGetExportStatus(status)->WaitForResult(10000), Exception);

    auto cancel = std::make_shared<TapiLongRunningTaskCancelRequest>();
    cancel->SetTaskId(id);
    // Cancelling a finished task is answered with success false, not with an HTTP error, and it
    // leaves the result in place: the fetch below still gets it.
    EXPECT_FALSE(wrapper.Distribution().BeginCancelForceast(cancel)->WaitForResult(10000)->GetSuccess());

    auto result = std::make_shared<TapiLongRunningTaskResultRequest>();
    result->SetTaskId(id);
    // Removal is asked for by the request. With it the fetch is the last use of the id, and the
    // status call that follows must get 404.
    result->SetRemoveTask(true);
    const auto forecast = wrapper.Distribution().BeginGetForecastResult(result)->WaitForResult(10000);
    ASSERT_TRUE(forecast);
    EXPECT_TRUE(forecast->GetLines().value().isEmpty());
    try {
        wrapper.Distribution().BeginGetForecastStatus(status)->WaitForResult(10000);
        // FAIL records the failure and returns without throwing the Exception caught below, so a
        // missing refusal cannot be mistaken for one.
        FAIL() << "removed with its result";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("HTTP/1.1 404 Not Found"));
    }
}

// Uses the bare HTTP client, because the API clients take their ticket from the ticket manager
// while this test has to choose the Authorization value itself.
TEST_F(ApiServiceTest, RefusesRequestsWithoutAValidTicket)
{
    TapiHttpClient http(settings);
    const QString url = settings.BaseUrl + QStringLiteral("Status/GetStatus?");
    // Four ways of not having a ticket: no value, another scheme, the right scheme with nothing
    // after it, and a well-formed header with a ticket the service does not know. All must give
    // the same 401, so the answer does not tell them apart.
    const QByteArray refusals[] = {QByteArray(), "Basic dXNlcjpwdw==", "LoginTicket ", "LoginTicket 0123456789abcdef"};
    // Without a valid ticket nothing else of the request is looked at, not even the route.
    for (const QString& route : {QStringLiteral("Status/GetStatus?"), QStringLiteral("Finnes/Ikke?")}) {
        // Two routes times four values gives eight calls. The unknown route must answer 401 like
        // the real one; a 404 here would show that the route was looked up before the ticket was
        // checked.
        for (const QByteArray& authorization : refusals) {
            http.SetAuthorization(authorization);
            try {
                http.Get(settings.BaseUrl + route);
                ADD_FAILURE() << authorization.constData();
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("HTTP/1.1 401 Unauthorized"));
            }
        }
    }
    // A ticket of a role that is gone is refused as any unknown ticket.
    Sql(QStringLiteral("insert into dbo.LoginTicket (Alt_TokenHash, Alt_Bruker, Alt_Utloper) "
                       "values (sha256(convert_to('billett-uten-rolle', 'UTF8')), 'ostrel_finnes_ikke', localtimestamp + interval '1 hour')"));
    // The table holds the SHA-256 of the ticket, so the header carries the text that was hashed in
    // the insert above. The row expires an hour ahead, which leaves the missing role as the reason
    // for the refusal, not an expired ticket.
    http.SetAuthorization("LoginTicket billett-uten-rolle");
    try {
        http.Get(url);
        ADD_FAILURE() << "a ticket of a missing role was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("HTTP/1.1 401 Unauthorized"));
    }
    // A deleted ticket is no longer accepted.
    const QString ticket = settings.TicketManager->Token();
    // Takes the ticket text once and sends it by hand, so that the same ticket is used before and
    // after its deletion and no new one is fetched in between.
    http.SetAuthorization("LoginTicket " + ticket.toLatin1());
    // Shows that the ticket works before it is deleted. Without this the exception expected two
    // lines down could have any other cause.
    EXPECT_EQ(http.Get(url).Status, 200);
    // Deleting it harms no other test, since SetUp gives each test settings with a ticket manager
    // of its own.
    settings.TicketManager->DeleteTicket(ticket);
    EXPECT_THROW(http.Get(url), Exception);
}

// Tells three refusals apart: 404 for a path that matches no route, 405 for a known route with the
// wrong verb, and 400 for the right route and verb with a missing or unreadable parameter or body.
TEST_F(ApiServiceTest, UnknownRoutesAndWrongVerbsAreRefused)
{
    TapiHttpClient http(settings);
    // A valid ticket is needed here, because without one the service answers 401 before it looks
    // at route, verb or parameters.
    http.SetAuthorization("LoginTicket " + settings.TicketManager->Token().toLatin1());
    // The calls capture http and settings by reference and run in the loop below, while both still
    // exist. The GET of DeleteOrder carries a proper productOrderId, so its 405 can come from
    // nothing but the verb.
    const struct {
        std::function<void()> call;
        const char* status;
    } cases[] = {
        {[&] { http.Get(settings.BaseUrl + QStringLiteral("Status/Finnesikke?")); }, "HTTP/1.1 404 Not Found"},
        {[&] { http.Get(settings.BaseUrl + QStringLiteral("Test/WithGreeting/a/b?")); }, "HTTP/1.1 404 Not Found"},
        {[&] { http.Post(settings.BaseUrl + QStringLiteral("Status/GetStatus?"), {}); }, "HTTP/1.1 405 Method Not Allowed"},
        {[&] { http.Get(settings.BaseUrl + QStringLiteral("ProductOrder/DeleteOrder?productOrderId=1&")); },
         "HTTP/1.1 405 Method Not Allowed"},
        {[&] { http.Delete(settings.BaseUrl + QStringLiteral("ProductOrder/DeleteOrder?")); }, "HTTP/1.1 400 Bad Request"},
        {[&] { http.Delete(settings.BaseUrl + QStringLiteral("ProductOrder/DeleteOrder?productOrderId=x&")); },
         "HTTP/1.1 400 Bad Request"},
        {[&] { http.Post(settings.BaseUrl + QStringLiteral("Sms/SendSms?"), "{ikke json"); }, "HTTP/1.1 400 Bad Request"},
    };
    // A call that returns normally counts as a failure, but ADD_FAILURE does not leave the test,
    // so the remaining cases still run.
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.status;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QLatin1String(c.status));
        }
    }
}

TEST_F(ApiServiceTest, ADatabaseFailureAnswers500AndTheServiceRecovers)
{
    TapiStatusClient status(settings);
    // Renaming a function the status call depends on makes the database fail inside a request that
    // is otherwise in order. The database is shared by the suite, so until the name is restored
    // below other calls may fail too.
    Sql(QStringLiteral("alter function dbo.ApiErOstrelBruker() rename to ApiErOstrelBruker_borte"));
    try {
        status.BeginGetStatus()->WaitForResult(10000);
        // ADD_FAILURE and not FAIL: the test has to go on to the statement that gives the function
        // its name back, or the tests after it would run against the broken database.
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("HTTP/1.1 500 Internal Server Error"));
    }
    Sql(QStringLiteral("alter function dbo.ApiErOstrelBruker_borte() rename to ApiErOstrelBruker"));
    // The same client asks again without a restart of the service, so this also shows that the
    // failed request did not leave the service unusable.
    EXPECT_TRUE(status.BeginGetStatus()->WaitForResult(10000)->GetIsAvailable());
}

// The counterpart of the fixture's settings, which list the test authority. Address and ticket
// manager stay the same, so the missing trust is the one thing that differs from a call that
// succeeds.
TEST_F(ApiServiceTest, ACertificateTheClientDoesNotTrustIsRefused)
{
    settings.CaCertificates.clear();
    EXPECT_THROW(TapiStatusClient(settings).BeginGetStatus()->WaitForResult(10000), Exception);
}

// A user of its own: the service acts as the ticket's user, so that user's rights apply.
class ApiServiceUserTest : public ApiServiceFixture {
protected:
    // Static because the suite's set-up creates the role once and both tests use it. They also
    // change its rights: the first one makes it a member of r_OstrelUser.
    static inline QString role;
    static void SetUpTestSuite()
    {
        // The base must run first: the statements below need the "check" connection and the name
        // of serviceLogin. This suite gets its own database and service; the fixture's static
        // pointers are reused, which works because gtest finishes one suite before it sets up the
        // next.
        ApiServiceFixture::SetUpTestSuite();
        // Roles belong to the whole PostgreSQL server and not to the test database, so a fixed
        // name could collide with one from elsewhere. The tag is part of the name for that reason.
        role = QStringLiteral("ostrel_apitest_%1").arg(RoleTag());
        // The role cannot log in. Its tickets are made through a superuser's session that acts as
        // it, which is what Settings(role) sets up.
        Sql(QStringLiteral("create role %1 nologin").arg(role));
        Sql(QStringLiteral("grant usage on schema dbo to %1").arg(role));
        // The two ticket functions are all the role may execute by a grant of its own, so it can
        // get a ticket accepted and yet has no rights on the articles.
        Sql(QStringLiteral("grant execute on function dbo.LagNyLoginTicket(), dbo.SlettLoginTicket(text) to %1").arg(role));
        // The service must be a member of the role to act as it. As its login is NOINHERIT, the
        // membership gives the service none of the role's rights until it switches to it.
        Sql(QStringLiteral("grant %1 to %2").arg(role, ostrel::db::QuoteIdent(serviceLogin->Name())));
    }
    static void TearDownTestSuite()
    {
        ApiServiceFixture::TearDownTestSuite();
        DropTestRoles({role}); // after the database, which holds its grants
    }
};

// Asks with one user before and after it joins r_OstrelUser. The service and its login stay the
// same, so the different answers must come from the rights of the ticket's user.
TEST_F(ApiServiceUserTest, StatusAndRightsFollowTheTicketsUser)
{
    const TapiClientSettings user = Settings(role);
    auto mark = std::make_shared<TapiProductItemDeleteStatusRequestDto>();
    mark->SetProductItemIds(QList<TNullable<QString>>{QStringLiteral("V-42")});
    EnsureOrder42();
    // Delivers all that is ordered of V-42. An article on an undelivered order fails the
    // validation, and then the mark at the end would be refused for that reason instead of being
    // made.
    Sql(QStringLiteral("update dbo.Ordrelinje set Ol_Levert = Ol_Bestilt where Ol_Va_ID = 'V-42'"));

    auto status = TapiStatusClient(user).BeginGetStatus()->WaitForResult(10000);
    EXPECT_TRUE(status->GetIsAvailable());
    // A user without the rights still gets an answer here: the service is available, and the flag
    // says that the user is not a member. Only the call that needs rights is refused, with 403.
    EXPECT_FALSE(status->GetIsOstrelUser());
    try {
        TapiProductClient(user).BeginMarkForDeletion(mark)->WaitForResult(10000);
        ADD_FAILURE() << "no rights on the articles";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("HTTP/1.1 403 Forbidden"));
    }

    // From here the right to the articles comes through membership. The grant takes effect in the
    // database at once, while the service keeps running.
    Sql(QStringLiteral("grant \"r_OstrelUser\" to %1").arg(role));
    // A member of r_OstrelUser issues its tickets through the role's own grant.
    Sql(QStringLiteral("revoke execute on function dbo.LagNyLoginTicket(), dbo.SlettLoginTicket(text) from %1").arg(role));
    // Makes the role get a new ticket now that its direct grant on the ticket functions is gone,
    // so that it has to manage with what r_OstrelUser gives it.
    user.TicketManager->RefreshToken();
    EXPECT_TRUE(TapiStatusClient(user).BeginGetStatus()->WaitForResult(10000)->GetIsOstrelUser());
    const auto marked = TapiProductClient(user).BeginMarkForDeletion(mark)->WaitForResult(10000);
    ASSERT_EQ(marked->GetProductItemDeleteStatuses()->size(), 1);
    EXPECT_FALSE(marked->GetProductItemDeleteStatuses()->first()->GetFailedValidation());
    // The mark must carry the name of the ticket's role, neither the service's login nor the
    // superuser whose session the ticket was made through.
    EXPECT_EQ(Value(QStringLiteral("select Avs_Bruker from dbo.ApiVareSlettemerke where Avs_Va_ID = 'V-42'")).toString(),
              role);
}

TEST_F(ApiServiceUserTest, AnotherUsersTaskIsUnknown)
{
    // Starts the export as the plain user of settings; the id is then tried by that user and by
    // the user of role.
    const QString id = TapiOstrelPosClient(settings)
                           .BeginStartExport(std::make_shared<TapiOstrelPosExportRequest>())
                           ->WaitForResult(10000)
                           ->GetTaskId()
                           .Value();
    auto status = std::make_shared<TapiLongRunningTaskStatusRequest>();
    status->SetTaskId(id);
    // The owner can see the task, which shows that the id is right and the task is still there.
    // Only then does the exception in the next call say something about the other user.
    EXPECT_TRUE(TapiOstrelPosClient(settings).BeginGetExportStatus(status)->WaitForResult(10000));
    EXPECT_THROW(TapiOstrelPosClient(Settings(role)).BeginGetExportStatus(status)->WaitForResult(10000), Exception);
}

TEST_F(ApiServiceTest, DeliveriesAreWrittenToTheOrderLinesOfTheirOrderOnly)
{
    EnsureOrder42();
    // Other tests leave their own delivered quantity on this line, and EnsureOrder42 does not
    // change a row that exists. The sums below start from 0 of 3.
    Sql(QStringLiteral("update dbo.Ordrelinje set Ol_Levert = 0 where Ol_ID = 4201"));
    Sql(QStringLiteral("insert into dbo.Ordre (Or_ID) values (43) on conflict do nothing"));
    Sql(QStringLiteral("insert into dbo.Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Bestilt) values (4301, 43, 1) on conflict do nothing"));
    // Returns the pointer as the interface type, because the request's list holds interface
    // pointers and the calls below build that list directly from what the lambda gives.
    auto line = [](qint32 id, double quantity) {
        auto l = std::make_shared<TapiAddDeliveryRequestLine>();
        l->SetProductOrderLineId(id);
        l->SetDeliveredQuantity(quantity);
        return std::shared_ptr<IapiAddDeliveryRequestLine>(l);
    };
    auto request = std::make_shared<TapiAddDeliveryRequest>();
    request->SetProductOrderId(42);
    request->SetLines(QList<std::shared_ptr<IapiAddDeliveryRequestLine>>{line(4201, 1.5), line(4301, 1)});
    TapiProductOrderDeliveryClient deliveries(settings);

    auto answer = deliveries.BeginAddDelivery(request)->WaitForResult(10000);
    EXPECT_FALSE(answer->GetSuccess());
    EXPECT_EQ(answer->GetErrorMessage(), QStringLiteral("Ordrelinje 4301 hører ikke til ordre 42"));
    EXPECT_EQ(Value(QStringLiteral("select Ol_Levert from dbo.Ordrelinje where Ol_ID = 4201")).toDouble(), 0);

    request->SetLines(QList<std::shared_ptr<IapiAddDeliveryRequestLine>>{line(4201, 1.5)});
    answer = deliveries.BeginAddDeliveryFromOMS(request)->WaitForResult(10000);
    EXPECT_TRUE(answer->GetSuccess());
    EXPECT_EQ(Value(QStringLiteral("select Ol_Levert from dbo.Ordrelinje where Ol_ID = 4201")).toString(), QStringLiteral("1.5"));

    // 1.5 of 3 are still open: a quantity must be positive and within that, a line named
    // twice counting once with both; nothing is written when one line is refused.
    const struct {
        // With 1.5 open, 1.6 is too much, and so is 1 + 1 = 2 for a line named twice, though each
        // 1 alone would fit. Zero, negative, the tiny 1e-320 and the two quantities with four
        // decimals are faults of the request itself and give status 400.
        QList<std::shared_ptr<IapiAddDeliveryRequestLine>> lines;
        const char* refusal; // the error message, or the HTTP status
    } refused[] = {
        {{line(4201, 0)}, "HTTP/1.1 400 Bad Request"},
        {{line(4201, -1)}, "HTTP/1.1 400 Bad Request"},
        {{line(4201, 1e-320)}, "HTTP/1.1 400 Bad Request"},
        {{line(4201, 0.0005)}, "HTTP/1.1 400 Bad Request"},
        {{line(4201, 0.1234)}, "HTTP/1.1 400 Bad Request"},
        {{line(4201, 1.6)}, "Ordrelinje 4201 har bare 1.5 igjen å levere"},
        {{line(4201, 1), line(4201, 1)}, "Ordrelinje 4201 har bare 1.5 igjen å levere"},
    };
    // A refusal arrives in one of two ways: as an answer with success false, or as an exception
    // carrying the status line. Both are compared with the same text, so a refusal that comes the
    // wrong way fails as well.
    for (const auto& c : refused) {
        request->SetLines(c.lines);
        try {
            answer = deliveries.BeginAddDelivery(request)->WaitForResult(10000);
            EXPECT_FALSE(answer->GetSuccess()) << c.refusal;
            EXPECT_EQ(answer->GetErrorMessage(), QString::fromUtf8(c.refusal));
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.refusal));
        }
        // Checked after each case and not once at the end, so that the case which wrote something
        // is the one reported.
        EXPECT_EQ(Value(QStringLiteral("select Ol_Levert from dbo.Ordrelinje where Ol_ID = 4201")).toString(),
                  QStringLiteral("1.5"));
    }
    // Offers, effectuated, invoiced and cancelled orders take no deliveries.
    request->SetLines(QList<std::shared_ptr<IapiAddDeliveryRequestLine>>{line(4201, 1)});
    const struct {
        // The number 72 is 64 + 8, yet it gets the refusal for closed orders and not the one for
        // offers that 64 alone gets. The quantity of 1 fits within the open 1.5, so the status
        // must be what refuses it.
        int status;
        const char* refusal;
    } closed[] = {
        {64, "Ordre 42 er et tilbud og kan ikke få leveranser"},
        {4, "Ordre 42 er effektuert, fakturert eller kansellert og kan ikke få leveranser"},
        {12, "Ordre 42 er effektuert, fakturert eller kansellert og kan ikke få leveranser"},
        {72, "Ordre 42 er effektuert, fakturert eller kansellert og kan ikke få leveranser"},
    };
    for (const auto& c : closed) {
        Sql(QStringLiteral("update dbo.Ordre set Or_Status = :S where Or_ID = 42"), {{QStringLiteral("S"), c.status}});
        answer = deliveries.BeginAddDelivery(request)->WaitForResult(10000);
        EXPECT_FALSE(answer->GetSuccess()) << c.status;
        EXPECT_EQ(answer->GetErrorMessage(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(Value(QStringLiteral("select Ol_Levert from dbo.Ordrelinje where Ol_ID = 4201")).toString(),
                  QStringLiteral("1.5"));
    }
    // Opens the order again, both for the accepted delivery below and for later tests that find
    // order 42 in this database.
    Sql(QStringLiteral("update dbo.Ordre set Or_Status = 0 where Or_ID = 42"));

    // The same line twice is fine when the sum fits: 1 + 0.5 = 1.5 is exactly what is open, so the
    // line ends at 1.5 + 1.5 = 3.0, the full 3 ordered.
    request->SetLines(QList<std::shared_ptr<IapiAddDeliveryRequestLine>>{line(4201, 1), line(4201, 0.5)});
    EXPECT_TRUE(deliveries.BeginAddDelivery(request)->WaitForResult(10000)->GetSuccess());
    EXPECT_EQ(Value(QStringLiteral("select Ol_Levert from dbo.Ordrelinje where Ol_ID = 4201")).toString(), QStringLiteral("3.0"));
}

TEST_F(ApiServiceTest, ATaskRequestNamesABoundedNumberOfDepartments)
{
    auto request = std::make_shared<TapiDistributionForecastRequest>();
    QList<qint32> departments;
    // Gives the ids 0 to 2000, which is 2001 departments. The refusal must come when the task is
    // started, so no task is left running.
    for (qint32 i = 0; i < 2001; ++i)
        departments << i;
    request->SetToDepartmentCustomerIds(departments);
    try {
        TapiDistributionClient(settings).BeginStartForecast(request)->WaitForResult(10000);
        ADD_FAILURE() << "started";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("HTTP/1.1 400 Bad Request"));
    }
}

// Takes order 42 through reading, invoicing, notice and deletion. The order is gone at the end,
// and the tests that need it create it again with EnsureOrder42.
TEST_F(ApiServiceTest, OrderRoutesReadAndDeleteTheOrder)
{
    EnsureOrder42();
    Sql(QStringLiteral("update dbo.Ordrelinje set Ol_Levert = 0 where Ol_ID = 4201"));
    TapiProductOrderClient orders(settings);
    const auto updated = orders.BeginPaymentUpdated(42)->WaitForResult(10000);
    // Asserted before first() is called, which must not be used on an empty list.
    ASSERT_EQ(updated->GetOrders()->size(), 1);
    const auto order = updated->GetOrders()->first();
    EXPECT_EQ(order->GetCustomerId(), 42);
    ASSERT_EQ(order->GetOrderLines()->size(), 1);
    EXPECT_EQ(order->GetOrderLines()->first()->GetItemName(), QStringLiteral("Blå genser"));
    EXPECT_EQ(order->GetOrderLines()->first()->GetPrice(), 199.5);

    // Only an invoiced order is finished, and has an invoice; its notice is kept for the outside
    // systems.
    EXPECT_FALSE(orders.BeginFinalizedOrder(42)->WaitForResult(10000));
    // Gives the order the status and invoice number that the finished notice and the invoice
    // require. Just above, the same BeginFinalizedOrder call answered false without them.
    Sql(QStringLiteral("update dbo.Ordre set Or_Status = 12, Or_Fakturanummer = 4242 where Or_ID = 42"));
    const auto invoice = TapiReportClient(settings).BeginCreatePdfInvoiceFennikB2B(42)->WaitForResult(10000);
    // The file is named after the order, 42, and not after the invoice number 4242.
    EXPECT_EQ(invoice->GetFilename(), QStringLiteral("Faktura-42.pdf"));
    EXPECT_EQ(invoice->GetMimeType(), QStringLiteral("application/pdf"));
    // The invoice text stands readable in the PDF's stream, with å as the single Latin-1 byte E5
    // and not as the two bytes of UTF-8. The space after the escape also ends it; a hex digit
    // there would be read as part of it.
    EXPECT_TRUE(invoice->GetStream().contains("(V-42  Bl\xE5 genser  0  199.5  0) Tj"));
    EXPECT_TRUE(orders.BeginFinalizedOrder(42)->WaitForResult(10000));
    EXPECT_TRUE(orders.BeginFinalizedOrder(42)->WaitForResult(10000));
    // Two accepted calls give one row with a count of 2, so a repeated notice is counted and not
    // stored again. The call refused before the order was invoiced is not in the count.
    EXPECT_EQ(Value(QStringLiteral("select Ofm_Fakturanummer || '/' || Ofm_Antall from dbo.OrdreFerdigmelding where Ofm_Or_ID = 42"))
                  .toString(),
              QStringLiteral("4242/2"));
    // An invoiced order cannot be deleted, so it is made an open one first.
    Sql(QStringLiteral("update dbo.Ordre set Or_Status = 0, Or_Fakturanummer = null where Or_ID = 42"));
    EXPECT_TRUE(orders.BeginDeleteOrder(42)->WaitForResult(10000));
    // The second delete finds nothing and answers false instead of failing. The routes differ
    // here: a missing order also gives false for the finished notice, but an exception when it is
    // read or invoiced.
    EXPECT_FALSE(orders.BeginDeleteOrder(42)->WaitForResult(10000));
    EXPECT_FALSE(orders.BeginFinalizedOrder(42)->WaitForResult(10000));
    EXPECT_THROW(orders.BeginPaymentUpdated(42)->WaitForResult(10000), Exception);
    EXPECT_THROW(TapiReportClient(settings).BeginCreatePdfInvoice(42)->WaitForResult(10000), Exception);
}

// The automated warehouse's routes keep their pick lists and goods receipts in the database
// for the user of the ticket: a pick list of what is left to pick, its counts read back per
// order asked for (lines only when asked), a cancellation of the lists not started, and
// refusals answered as the result's error, not as a failure of the service.
TEST_F(ApiServiceTest, PickListsAreKeptReadBackAndCancelledForTheTicketsUser)
{
    EnsureOrder42();
    // Leaves 3 - 1 = 2 to pick, which is the scheduled count expected further down.
    Sql(QStringLiteral("update dbo.Ordrelinje set Ol_Levert = 1, Ol_Bestilt = 3 where Ol_ID = 4201"));
    // Remembers whether the settings row was there, so that the clean-up can remove a row that
    // this test made. Another test inserts the row with In_ID 1 itself and relies on the table
    // having none.
    const bool settingsRow = Value(QStringLiteral("select count(*) from dbo.Innstillinger")).toInt() > 0;
    if (!settingsRow)
        Sql(QStringLiteral("insert into dbo.Innstillinger (In_ID) values (1)"));
    Sql(QStringLiteral("update dbo.Innstillinger set In_Autostore_Ik_Ku_Id = 9999"));
    // A scope guard, because a failing ASSERT returns from the middle of the test. The pick list
    // must go too, since it would otherwise still count as scheduled and leave later exports of
    // order 42 with nothing to pick.
    const auto restore = qScopeGuard([settingsRow] {
        Sql(QStringLiteral("delete from dbo.EwcsPlukkliste where Ewcs_Pl_Original_Or_Id = 42"));
        Sql(settingsRow ? QStringLiteral("update dbo.Innstillinger set In_Autostore_Ik_Ku_Id = null")
                        : QStringLiteral("delete from dbo.Innstillinger"));
    });
    TapiEwcsClient ewcs(settings);
    const auto sent = ewcs.BeginExportPicklist(42)->WaitForResult(10000);
    ASSERT_TRUE(sent);
    EXPECT_TRUE(sent->GetSuccess()) << sent->GetErrorMessage().Value().toStdString();
    // The list is stored under the plain user's name: the user of the ticket, not the login the
    // service connects with.
    EXPECT_EQ(Value(QStringLiteral("select Ewcs_Pl_Bruker from dbo.EwcsPlukkliste where Ewcs_Pl_Original_Or_Id = 42")).toString(),
              plain->Name());
    // The first list already covers both pieces, so nothing is left for a second. The refusal is
    // an ordinary answer with a message, and WaitForResult does not throw.
    const auto again = ewcs.BeginExportPicklist(42)->WaitForResult(10000);
    EXPECT_FALSE(again->GetSuccess());
    EXPECT_EQ(again->GetErrorMessage().Value(), QStringLiteral("Ordre 42 har ingen varer som gjenstår å plukke"));
    const auto receipt = ewcs.BeginExportGoodsReceival(42)->WaitForResult(10000);
    EXPECT_EQ(receipt->GetErrorMessage().Value(), QStringLiteral("Ordre 42 er ikke en påfyllingsordre til Autostore"));

    for (const bool lines : {true, false}) {
        SCOPED_TRACE(lines);
        auto request = std::make_shared<TapiEwcsPickStatusRequest>();
        // Asks for 42 twice and for 43, which has no pick list. The answer must hold 42 once and
        // nothing for 43.
        request->SetProductOrderIds(QList<qint32>{42, 43, 42});
        request->SetIncludeLines(lines);
        const auto status = ewcs.BeginGetPickStatus(request)->WaitForResult(10000);
        ASSERT_EQ(status->GetPickStatuses()->size(), 1) << "orders without lists are left out, each order once";
        const auto order = status->GetPickStatuses()->first();
        EXPECT_EQ(order->GetOrderId(), 42);
        EXPECT_TRUE(order->GetAutostoreScheduledPick());
        // Without lines the order and its scheduled flag are still reported, but the list of lines
        // is empty rather than left out, so size() can be read in both rounds.
        ASSERT_EQ(order->GetLines()->size(), lines ? 1 : 0);
        if (lines) {
            EXPECT_EQ(order->GetLines()->first()->GetOrderLineId(), 4201);
            EXPECT_EQ(order->GetLines()->first()->GetAutostoreScheduledCount(), 2);
            EXPECT_EQ(order->GetLines()->first()->GetAutostoreConfirmedCount(), 0);
        }
    }
    const auto cancelled = ewcs.BeginCancelOpenPicklists(42, false)->WaitForResult(10000);
    EXPECT_TRUE(cancelled->GetSuccess());
    EXPECT_EQ(cancelled->GetDeleteCount(), 1);
    // The list was deleted by the call before, so a second cancellation succeeds in finding
    // nothing: it answers with a count of 0 and does not fail.
    EXPECT_EQ(ewcs.BeginCancelOpenPicklists(42, true)->WaitForResult(10000)->GetDeleteCount(), 0);
}

// The amounts of an order answer are the order's own: VAT rate, prices with VAT and
// discount, and the totals, never zeros.
TEST_F(ApiServiceTest, AnOrderAnswerCarriesItsVatAndTotals)
{
    EnsureOrder42();
    Sql(QStringLiteral("update dbo.Ordre set Or_MvaSats = 25 where Or_ID = 42"));
    // The figures below follow from 3 ordered and 1 delivered at 199.5, with 10 percent discount
    // on the line and 25 percent VAT on the order.
    Sql(QStringLiteral("update dbo.Ordrelinje set Ol_Rabatt = 10, Ol_Levert = 1 where Ol_ID = 4201"));
    const auto order = TapiProductOrderClient(settings).BeginPaymentUpdated(42)->WaitForResult(10000)->GetOrders()->first();
    // The order is already read into an object, so the rows can be put back before the checks.
    // Later tests then see an order without VAT rate and discount whatever the checks say.
    Sql(QStringLiteral("update dbo.Ordre set Or_MvaSats = null where Or_ID = 42"));
    Sql(QStringLiteral("update dbo.Ordrelinje set Ol_Rabatt = 0, Ol_Levert = 0 where Ol_ID = 4201"));

    EXPECT_EQ(order->GetVat(), 25);
    EXPECT_TRUE(order->GetVatCalculate());
    const auto line = order->GetOrderLines()->first();
    EXPECT_EQ(line->GetVat(), 25);
    // Unit prices are not rounded: 199.5 × 1.25 = 249.375, 199.5 × 0.9 = 179.55, and 179.55 × 1.25
    // = 224.4375.
    EXPECT_DOUBLE_EQ(line->GetPriceIncVat(), 249.375);
    EXPECT_DOUBLE_EQ(line->GetDiscountedPrice(), 179.55);
    EXPECT_DOUBLE_EQ(line->GetDiscountedPriceIncVat(), 224.4375);
    const struct {
        // Totals are rounded to two decimals, after the quantity is multiplied in: 3 × 199.5 ×
        // 1.25 = 748.125 gives 748.13, and 538.65 × 1.25 = 673.3125 gives 673.31. For the one
        // delivered, 224.4375 gives 224.44.
        double value, expected;
        const char* name;
    } totals[] = {
        {order->GetOrderTotalOrderedExDiscountExVat(), 598.5, "ordered"},
        {order->GetOrderTotalOrderedExDiscountIncVat(), 748.13, "ordered with VAT"},
        {order->GetOrderTotalOrderedIncDiscountExVat(), 538.65, "ordered with discount"},
        {order->GetOrderTotalOrderedIncDiscountIncVat(), 673.31, "ordered with discount and VAT"},
        {order->GetOrderTotalDeliveredExDiscountExVat(), 199.5, "delivered"},
        {order->GetOrderTotalDeliveredIncDiscountIncVat(), 224.44, "delivered with discount and VAT"},
        {order->GetOrderCurrencyTotalOrderedIncDiscountIncVat(), 673.31, "in the order's currency"},
    };
    for (const auto& t : totals)
        EXPECT_DOUBLE_EQ(t.value, t.expected) << t.name;
}

TEST_F(ApiServiceTest, ArticlesMarkedForDeletionAreListedAsCandidates)
{
    EnsureOrder42();
    Sql(QStringLiteral("insert into dbo.Vare (Va_ID) values ('V-7') on conflict do nothing"));
    // Makes V-42 an article on an undelivered order, so its mark is refused. V-7 is a bare article
    // with no order line made for it here, so it can be marked.
    Sql(QStringLiteral("update dbo.Ordrelinje set Ol_Levert = 0 where Ol_ID = 4201"));
    TapiProductClient products(settings);
    auto request = std::make_shared<TapiProductItemDeleteStatusRequestDto>();
    request->SetProductItemIds(QList<TNullable<QString>>{QStringLiteral("V-7"), QStringLiteral("V-42"),
                                                         QStringLiteral("Finnes-ikke"), QStringLiteral("V-7")});
    request->SetUserId(QStringLiteral("en_annen")); // the mark records the ticket's user all the same
    const auto statuses = products.BeginMarkForDeletion(request)->WaitForResult(10000)->GetProductItemDeleteStatuses().value();
    // One status per id asked for, in the order of the request and with repeats kept: V-7 is named
    // twice and answered twice. The loop below relies on that order.
    ASSERT_EQ(statuses.size(), 4);
    const QStringList expected = {QStringLiteral("Varen V-7 er merket for sletting"),
                                  QStringLiteral("Varen V-42 står på ordre som ikke er levert"),
                                  QStringLiteral("Varen Finnes-ikke finnes ikke"),
                                  QStringLiteral("Varen V-7 er merket for sletting")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(statuses[i]->GetMessage(), expected[i]);
        EXPECT_EQ(statuses[i]->GetFailedValidation(), i == 1 || i == 2);
    }
    // A null argument sets no limit and lists the marks, whereas 0, used at the end of the test,
    // is taken as a real limit and gives an empty list.
    const auto candidates = products.BeginGetMarkedForDeletion(TNullable<qint32>())->WaitForResult(10000);
    QStringList ids;
    for (const auto& c : candidates->GetProductItemDeleteCandidates().value())
        ids << c->GetProductItemId().Value();
    EXPECT_EQ(ids.count(QStringLiteral("V-7")), 1) << "marked once";
    // The request claims another user, but no mark may be stored under that name. A user id in the
    // body must not decide who is recorded.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from dbo.ApiVareSlettemerke where Avs_Bruker = 'en_annen'")).toInt(), 0);
    EXPECT_EQ(products.BeginGetMarkedForDeletion(0)->WaitForResult(10000)->GetProductItemDeleteCandidates()->size(), 0);
}

TEST_F(ApiServiceTest, BankAccountsAreCheckedByTheirIbanCheckDigits)
{
    const struct {
        // Spaces and lower case are accepted, and so are letters within the account part. Changing
        // the last digit from 7 to 8 breaks the check digits, and a plain national number without
        // country code and check digits is not an IBAN.
        const char* account;
        bool valid;
    } cases[] = {{"NO93 8601 1117 947", true},   {"no9386011117947", true}, {"GB82 WEST 1234 5698 7654 32", true},
                 {"NO93 8601 1117 948", false},  {"86011117947", false},    {"", false}};
    TapiIbanClient iban(settings);
    for (const auto& c : cases) {
        auto request = std::make_shared<TapiIbanQueryRequest>();
        request->SetbankAccount(QString::fromUtf8(c.account));
        const auto answer = iban.BeginValidateBankAccount(request)->WaitForResult(10000);
        EXPECT_EQ(answer->GetSuccess(), c.valid) << c.account;
        // The error message is there exactly when the account is not valid. An invalid account is
        // an ordinary answer, so no exception is expected for it.
        EXPECT_EQ(answer->GetErrorMessage().HasValue(), !c.valid) << c.account;
    }
}

// A raw TLS connection to the service, for what the client never sends.
class RawConnection {
public:
    explicit RawConnection(quint16 port, const QSslCertificate& ca)
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // Trusts the given authority alone, replacing the system's list, so the handshake succeeds
        // only with a certificate the test authority stands behind.
        tls.setCaCertificates({ca});
        FSocket.setSslConfiguration(tls);
        FSocket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
        // A constructor cannot use ASSERT, which returns a value-less return, so the outcome is
        // kept here and the tests assert it before they send.
        Connected = FSocket.waitForEncrypted(10000);
    }
    void Send(const QByteArray& bytes)
    {
        FSocket.write(bytes);
        // No event loop runs in these tests, so the bytes are pushed out here instead of waiting
        // for one.
        FSocket.flush();
    }
    // What the service sent until it closed the connection (or 10 seconds passed).
    QByteArray UntilClosed()
    {
        // The socket only takes in data and notices a close while it is being waited on, hence the
        // short waits in a loop. The result of WaitFor is dropped: a caller that must know whether
        // the service closed the connection has to ask Closed().
        WaitFor([&] {
            FSocket.waitForReadyRead(50);
            FReceived += FSocket.readAll();
            return FSocket.state() == QAbstractSocket::UnconnectedState;
        });
        // Picks up bytes that came in together with the close, after the last read in the loop.
        FReceived += FSocket.readAll();
        return FReceived;
    }
    bool Closed() const { return FSocket.state() == QAbstractSocket::UnconnectedState; }
    bool Connected = false;

private:
    QSslSocket FSocket;
    QByteArray FReceived;
};

// The service takes in only what it has decided to read: a body above the limit is refused
// at once, a body without a valid ticket is never waited for, a chunked one is refused, and
// each answer closes the connection, whose unread rest cannot be taken for a request.
TEST_F(ApiServiceTest, BodiesAreReadOnlyWithinTheLimitAndWithAValidTicket)
{
    const QByteArray ticket = "LoginTicket " + settings.TicketManager->Token().toLatin1();
    const struct {
        // The length 1048577 is one byte more than the fixture's MaxBodyBytes of 1024 × 1024. The
        // second case has no ticket and still gets 413, so the size is judged before the ticket;
        // within the limit a bad ticket gives 401.
        QByteArray head;
        const char* status;
    } cases[] = {
        {"POST /Sms/SendSms HTTP/1.1\r\nHost: x\r\nAuthorization: " + ticket + "\r\nContent-Length: 1048577\r\n\r\n",
         "HTTP/1.1 413 Payload Too Large"},
        {"POST /Sms/SendSms HTTP/1.1\r\nHost: x\r\nContent-Length: 1048577\r\n\r\n", "HTTP/1.1 413 Payload Too Large"},
        {"POST /Sms/SendSms HTTP/1.1\r\nHost: x\r\nAuthorization: LoginTicket feil\r\nContent-Length: 500\r\n\r\n",
         "HTTP/1.1 401 Unauthorized"},
        {"POST /Sms/SendSms HTTP/1.1\r\nHost: x\r\nContent-Length: 500\r\n\r\n", "HTTP/1.1 401 Unauthorized"},
        {"POST /Sms/SendSms HTTP/1.1\r\nHost: x\r\nAuthorization: " + ticket + "\r\nTransfer-Encoding: chunked\r\n\r\n",
         "HTTP/1.1 411 Length Required"},
        {"POST /Sms/SendSms HTTP/1.1\r\nHost: x\r\nAuthorization: " + ticket + "\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n",
         "HTTP/1.1 400 Bad Request"},
    };
    for (const auto& c : cases) {
        // A new connection for each case, because the service closes it after its answer.
        RawConnection raw(service->Port(), certs->Ca());
        ASSERT_TRUE(raw.Connected);
        raw.Send(c.head); // the body is never sent
        const QByteArray answer = raw.UntilClosed();
        EXPECT_TRUE(answer.startsWith(c.status)) << c.status << "\n" << answer.constData();
        // Tells a connection closed by the service from one on which UntilClosed merely ran out of
        // time.
        EXPECT_TRUE(raw.Closed());
    }
    // With a valid ticket the body is read, also when it comes in pieces.
    RawConnection raw(service->Port(), certs->Ca());
    ASSERT_TRUE(raw.Connected);
    const QByteArray body = "{\"bankAccount\":\"NO9386011117947\"}";
    // Sends the head with the first 10 bytes of the body, then the rest in a second call.
    // Content-Length states the full size, so the service has to wait for the remainder.
    // "Connection: close" makes the service end the connection, which UntilClosed waits for.
    raw.Send("POST /Iban/ValidateBankAccount HTTP/1.1\r\nHost: x\r\nAuthorization: " + ticket + "\r\nContent-Length: " +
             QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body.left(10));
    raw.Send(body.mid(10));
    const QByteArray answer = raw.UntilClosed();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK")) << answer.constData();
    EXPECT_TRUE(answer.contains("\"success\":true")) << answer.constData();
}

// Requests the client would not send, and refusals, answered with their reason: a delivery
// with a null line, an invoice of an order not invoiced, the delete of an invoiced order.
TEST_F(ApiServiceTest, FaultyRequestsAndRefusalsAreAnsweredWithTheirReason)
{
    EnsureOrder42();
    Sql(QStringLiteral("update dbo.Ordrelinje set Ol_Levert = 0 where Ol_ID = 4201"));
    Sql(QStringLiteral("update dbo.Ordre set Or_Status = 0, Or_Fakturanummer = null where Or_ID = 42"));
    Sql(QStringLiteral("insert into dbo.Ordre (Or_ID, Or_Ku_ID, Or_Status) values (44, 42, 4) on conflict do nothing"));
    // The insert above does nothing when order 44 already exists, so its status and invoice number
    // are set separately and hold in both cases.
    Sql(QStringLiteral("update dbo.Ordre set Or_Status = 12, Or_Fakturanummer = 4444 where Or_ID = 44"));
    const QByteArray ticket = "LoginTicket " + settings.TicketManager->Token().toLatin1();
    // The reason is the end of the answer, as the body is the plain text. In the second delivery a
    // valid line stands before the null one, to show that it is not written before the fault is
    // found.
    const struct {
        QByteArray verb;
        QByteArray target;
        QByteArray body;
        const char* status;
        const char* reason;
    } cases[] = {
        {"POST", "/ProductOrderDelivery/AddDelivery", "{\"productOrderId\":42,\"lines\":[null]}", "HTTP/1.1 400", "En leveranselinje mangler"},
        {"POST", "/ProductOrderDelivery/AddDelivery",
         "{\"productOrderId\":42,\"lines\":[{\"productOrderLineId\":4201,\"deliveredQuantity\":1},null]}", "HTTP/1.1 400",
         "En leveranselinje mangler"},
        {"POST", "/Report/CreatePdfInvoice?productOrderId=42", "", "HTTP/1.1 400", "Ordre 42 er ikke fakturert"},
        {"POST", "/Report/CreatePdfInvoiceSorvexB2B?productOrderId=42", "", "HTTP/1.1 400", "Ordre 42 er ikke fakturert"},
        {"POST", "/Report/CreatePdfInvoice?productOrderId=4299", "", "HTTP/1.1 404", "Finner ikke ordre 4299"},
        {"POST", "/Report/CreatePdfInvoiceSorvexB2B", "", "HTTP/1.1 400", "Mangler parameter productOrderId"},
        {"DELETE", "/ProductOrder/DeleteOrder?productOrderId=44", "", "HTTP/1.1 403",
         "Ordre 44 kan ikke slettes fordi den er effektuert eller fakturert"},
        {"POST", "/Report/CreatePdfInvoice?productOrderId=44", "", "HTTP/1.1 200", ""},
    };
    for (const auto& c : cases) {
        RawConnection raw(service->Port(), certs->Ca());
        ASSERT_TRUE(raw.Connected);
        raw.Send(c.verb + " " + c.target + " HTTP/1.1\r\nHost: x\r\nAuthorization: " + ticket + "\r\nContent-Type: application/json\r\n"
                 "Content-Length: " + QByteArray::number(c.body.size()) + "\r\nConnection: close\r\n\r\n" + c.body);
        const QByteArray answer = raw.UntilClosed();
        EXPECT_TRUE(answer.startsWith(c.status)) << c.target.constData() << "\n" << answer.constData();
        EXPECT_TRUE(answer.endsWith(QByteArray(c.reason))) << c.target.constData() << "\n" << answer.constData();
    }
    EXPECT_EQ(Value(QStringLiteral("select Ol_Levert from dbo.Ordrelinje where Ol_ID = 4201")).toDouble(), 0);
    // The refused delete must have left order 44 in place; the last case also needs it for its
    // invoice.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from dbo.Ordre where Or_ID = 44")).toInt(), 1);
}

// A connection that stops in the middle of a request, or sends nothing, is closed.
TEST_F(ApiServiceTest, StalledConnectionsAreClosed)
{
    const QByteArray ticket = "LoginTicket " + settings.TicketManager->Token().toLatin1();
    // Stops at three points: before the first byte, within the head, and after 1 of 100 body
    // bytes. The last one has a valid ticket, since without one the service would answer at once
    // instead of waiting for the body.
    const QByteArray stalls[] = {
        QByteArray(),
        "GET /Test/Test HTTP/1.1\r\nHost: x\r\n",
        "POST /Sms/SendSms HTTP/1.1\r\nHost: x\r\nAuthorization: " + ticket + "\r\nContent-Length: 100\r\n\r\n{",
    };
    for (const QByteArray& stall : stalls) {
        RawConnection raw(service->Port(), certs->Ca());
        ASSERT_TRUE(raw.Connected);
        raw.Send(stall);
        // The fixture's stall time-out is 1.5 seconds and UntilClosed waits up to 10, so there is
        // ample room for the service to close first.
        raw.UntilClosed();
        EXPECT_TRUE(raw.Closed()) << stall.constData();
    }
}

// A client that opens the connection and never finishes its TLS handshake (says nothing, or
// stops inside its hello) is dropped after the stall time-out, and the service goes on
// answering: several such clients at once, and one that gives up by itself first.
TEST_F(ApiServiceTest, HandshakesThatStallAreDropped)
{
    const QByteArray partialHello = QByteArray::fromHex("160301020001");
    std::vector<std::unique_ptr<QTcpSocket>> stalled;
    // Clients 0, 2 and 4 say nothing, while 1, 3 and 5 send the beginning of a hello. Six are more
    // than the 4 threads the fixture gives the service.
    for (int i = 0; i < 6; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), service->Port());
        ASSERT_TRUE(socket->waitForConnected(10000));
        if (i % 2)
            socket->write(partialHello);
        socket->flush();
        stalled.push_back(std::move(socket));
    }
    stalled.front()->abort(); // gone before the server's time-out
    ASSERT_TRUE(WaitFor([&] {
        // Every socket is waited on in each round, because a socket learns of the close only then.
        // The one aborted above already counts as unconnected.
        for (auto& socket : stalled) {
            socket->waitForReadyRead(10);
            socket->readAll();
        }
        return std::all_of(stalled.begin(), stalled.end(), [](const auto& socket) {
            return socket->state() == QAbstractSocket::UnconnectedState;
        });
    }, 20000));
    EXPECT_TRUE(TapiStatusClient(settings).BeginGetStatus()->WaitForResult(10000)->GetIsAvailable());
}

// The service stops while a client stalls its handshake and a request still waits for a lock:
// the handshake's time-out falls after the listener has closed, and the service ends cleanly.
TEST_F(ApiServiceTest, StopsWhileAHandshakeStalls)
{
    // A service of its own on the same database, since stopping the fixture's would take it from
    // the other tests. The short time-out of 200 ms makes the stalled handshake expire while Stop
    // still waits.
    TApiServiceOptions options;
    options.Certificate = certs->Server();
    options.Key = certs->ServerKey();
    options.Database = serviceLogin->Params(db->Name());
    options.Threads = 2;
    options.StallTimeoutMs = 200;
    TApiService stopping(options);
    const quint16 port = stopping.Start();

    std::atomic<bool> locked{false};
    // The lock needs a thread and a connection of its own: Qt allows a database connection to be
    // used only from the thread that created it, and the main thread goes on while the lock is
    // held.
    std::thread locker([&] {
        {
            QSqlDatabase connection = db->Connection(QStringLiteral("locker"));
            // The inner block ends before RemoveConnection, so that the transaction and the
            // connection object are gone by then. Qt warns about removing a connection that is
            // still in use.
            TScopedTransaction lock(QStringLiteral("locker"));
            // This lock mode conflicts with plain reads too, so a request that just lists the
            // marks has to wait for it.
            TDataSet::Exec(QStringLiteral("locker"),
                           QStringLiteral("lock table dbo.ApiVareSlettemerke in access exclusive mode"));
            locked = true;
            QThread::msleep(1500);
            lock.Commit();
        }
        RemoveConnection(QStringLiteral("locker"));
    });
    // The request must not be sent before the lock is held, or it would be answered at once and
    // Stop would have nothing to wait for.
    ASSERT_TRUE(WaitFor([&] { return locked.load(); }));

    QSslSocket waiting;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({certs->Ca()});
    waiting.setSslConfiguration(tls);
    waiting.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(waiting.waitForEncrypted(10000));
    waiting.write("GET /Product/GetMarkedForDeletion? HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: LoginTicket " +
                  settings.TicketManager->Token().toLatin1() + "\r\nContent-Length: 0\r\n\r\n");
    waiting.flush();
    // Roughly in time from the lock: it is held for 1500 ms, Stop is called after some 350 ms, and
    // the handshake's 200 ms run out soon after that. The request is then still waiting.
    QThread::msleep(300); // the request is on the pool, waiting for the lock

    QTcpSocket stalled;
    stalled.connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(stalled.waitForConnected(10000));
    QThread::msleep(50); // accepted by the listener before it closes
    stopping.Stop();     // waits for the request; the stalled handshake times out meanwhile
    locker.join();
    // A stopped service reports port 0.
    EXPECT_EQ(stopping.Port(), 0);
    EXPECT_TRUE(WaitFor([&] {
        stalled.waitForReadyRead(10);
        return stalled.state() == QAbstractSocket::UnconnectedState;
    }));
}

// Two requests sent back to back on one connection are answered in that order, although the
// first waits for a lock and the second could answer at once.
TEST_F(ApiServiceTest, AnswersLeaveInTheOrderTheRequestsCame)
{
    const QByteArray ticket = settings.TicketManager->Token().toLatin1();
    const auto request = [&ticket](const QByteArray& method, const QByteArray& target) {
        return method + " /" + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: LoginTicket " + ticket +
               "\r\nContent-Length: 0\r\n\r\n";
    };
    QSslSocket socket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({certs->Ca()});
    socket.setSslConfiguration(tls);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), service->Port());
    ASSERT_TRUE(socket.waitForEncrypted(10000));

    // Sql uses the "check" connection too, so the lock below belongs to this transaction and lasts
    // until its Commit.
    TScopedTransaction lock(QStringLiteral("check"));
    Sql(QStringLiteral("lock table dbo.ApiVareSlettemerke in access exclusive mode"));
    // Both requests go out in a single write, so the second is there while the first is still
    // waiting.
    socket.write(request("GET", "Product/GetMarkedForDeletion?") + request("GET", "Test/Test?"));
    socket.flush();
    QByteArray answers;
    // The condition is never true on purpose: this simply collects whatever arrives during 500 ms.
    // Nothing may arrive, since an early answer could only be the second request's.
    WaitFor([&] {
        socket.waitForReadyRead(50);
        answers += socket.readAll();
        return false;
    }, 500);
    EXPECT_TRUE(answers.isEmpty()) << answers.constData();
    lock.Commit();
    ASSERT_TRUE(WaitFor([&] {
        socket.waitForReadyRead(50);
        answers += socket.readAll();
        return answers.contains("Ostrel.Api");
    }));
    // Test/Test answers with the name "Ostrel.Api", so its place in the stream marks the second
    // answer.
    EXPECT_LT(answers.indexOf("productItemDeleteCandidates"), answers.indexOf("Ostrel.Api"));
}

// A client that asks for "Connection: close" gets its answer and then the end of the
// connection, so a new connection per call does not leave the old ones open.
TEST_F(ApiServiceTest, ConnectionCloseEndsTheConnectionAfterTheAnswer)
{
    QSslSocket socket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({certs->Ca()});
    socket.setSslConfiguration(tls);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), service->Port());
    ASSERT_TRUE(socket.waitForEncrypted(10000));
    // "Close" is written with a capital here because the value is not case-sensitive and the
    // service has to recognise it all the same.
    socket.write("GET /Test/Test? HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Close\r\nAuthorization: LoginTicket " +
                 settings.TicketManager->Token().toLatin1() + "\r\nContent-Length: 0\r\n\r\n");
    socket.flush();
    QByteArray answer;
    ASSERT_TRUE(WaitFor([&] {
        socket.waitForReadyRead(50);
        answer += socket.readAll();
        // Waits for the end of the connection and not for the answer, so a service that answers
        // but keeps the connection open fails here.
        return socket.state() == QAbstractSocket::UnconnectedState;
    })) << answer.constData();
    EXPECT_TRUE(answer.contains("Ostrel.Api")) << answer.constData();
    EXPECT_TRUE(answer.toLower().contains("\r\nconnection: close\r\n")) << answer.constData();
}

TEST_F(ApiServiceTest, TheBaseAddressComesFromTheSettingsRowAsStored)
{
    // The leading space is deliberate: the address must come back exactly as stored, without
    // trimming. The insert gives In_ID 1 and has no conflict clause, so it needs the row to be
    // absent.
    Sql(QStringLiteral("insert into dbo.Innstillinger (In_ID, In_ApiUrl) values (1, ' https://api.lokal')"));
    EXPECT_EQ(TapiWrapper::ReadApiUrl(QStringLiteral("check")), QStringLiteral(" https://api.lokal"));
}

TEST_F(ApiServiceTest, TheWrapperFindsTheServiceAvailable)
{
    TapiWrapper wrapper(settings);
    wrapper.StartCheckAvailable();
    // Each read starts a check of its own; the first that answers decides.
    EXPECT_TRUE(WaitPatiently([&] { return wrapper.Available(); }));
}

} // namespace
