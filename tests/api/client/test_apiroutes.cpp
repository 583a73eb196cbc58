// The endpoint clients against a loopback server that records what arrives: every route of
// the table in one pass (verb, address, query, body, and the answer read as the route's
// kind), then the particular addresses and answers the routes are known by.
#include "api/client/apiclient.h"
#include "fakeapifixture.h"
#include "routecases.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

using namespace ostrel::api;
using routecases::Case;

namespace {

// The verb as it stands in the request line, for comparison with the method the server recorded.
QByteArray VerbText(Verb v)
{
    switch (v) {
    case Verb::Get: return "GET";
    case Verb::Post: return "POST";
    case Verb::Put: return "PUT";
    case Verb::Delete: return "DELETE";
    }
    // Reached only for a value outside the enumerators; the empty text then matches no recorded
    // method.
    return {};
}

// The fake server's answer for a result kind.
TFakeHttpServer::Response AnswerOf(ResultKind kind)
{
    // Each body is the least that its kind accepts: "{}" is enough for a model because Keep only
    // notes that a pointer came back. The text is a JSON string, so its quotes are gone in the
    // result, while the file is raw bytes whose type and name travel in the headers.
    switch (kind) {
    case ResultKind::Model: return {200, "{}", {}};
    case ResultKind::Boolean: return {200, "true", {}};
    case ResultKind::Text: return {200, "\"hei\"", {}};
    case ResultKind::File:
        return {200, "%PDF-innhold", {{"Content-Type", "application/pdf"}, {"Content-Disposition", "attachment; filename=\"a.pdf\""}}};
    }
    return {};
}

class ApiRoutesTest : public FakeApiFixture {
protected:
    // Needs at least one recorded request, so it is called after a wait has returned. It hands out
    // a copy, which later requests do not change.
    TFakeHttpServer::Request Last() const { return server->Requests().last(); }
};

TEST_F(ApiRoutesTest, TheTableHoldsEveryRouteOfTheService)
{
    const auto cases = routecases::AllCases();
    // The counts below are a fixed inventory: a route added to or taken from the table changes
    // this total, one kind and one verb. The kinds add up as 69 + 17 + 7 + 2 = 95 and the verbs as
    // 5 + 4 + 1 + 85 = 95.
    ASSERT_EQ(cases.size(), 95u);
    QMap<ResultKind, int> kinds;
    QMap<QByteArray, int> verbs;
    QSet<QString> paths;
    for (const Case& c : cases) {
        ++kinds[c.Kind];
        ++verbs[VerbText(c.Method)];
        // Lowered first, so two routes that differ only in case would count as one and make the
        // set smaller than 95.
        paths.insert(c.Path.toLower());
    }
    EXPECT_EQ(paths.size(), 95);
    EXPECT_EQ(kinds[ResultKind::Model], 69);
    EXPECT_EQ(kinds[ResultKind::File], 17);
    EXPECT_EQ(kinds[ResultKind::Boolean], 7);
    EXPECT_EQ(kinds[ResultKind::Text], 2);
    EXPECT_EQ(verbs["PUT"], 5);
    EXPECT_EQ(verbs["GET"], 4);
    EXPECT_EQ(verbs["DELETE"], 1);
    EXPECT_EQ(verbs["POST"], 85);
}

TEST_F(ApiRoutesTest, EveryRouteSendsItsVerbAddressAndBodyAndReadsItsKind)
{
    // The expected bodies are built here, while Run builds its request anew when called. For a
    // request with a task id the two agree only as long as SampleTaskId() keeps its value in
    // between.
    const auto cases = routecases::AllCases();
    // Lets the one responder choose its answer by path. The lambda holds a reference, so the hash
    // has to live as long as requests arrive. The keys start with "/" as the recorded paths do,
    // and their placeholders are already filled.
    QHash<QString, ResultKind> kindByPath;
    for (const Case& c : cases)
        kindByPath.insert(QLatin1Char('/') + c.Path, c.Kind);
    server->SetResponder([&kindByPath](const TFakeHttpServer::Request& r) { return AnswerOf(kindByPath.value(r.path)); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        const routecases::Outcome o = c.Run(settings);
        // Stops the test at the first failed call, since the last recorded request might then
        // belong to the route before it.
        ASSERT_TRUE(o.Error.isEmpty()) << o.Error.toStdString();
        const auto r = Last();
        EXPECT_EQ(r.method, VerbText(c.Method));
        EXPECT_EQ(r.path, QLatin1Char('/') + c.Path);
        EXPECT_EQ(r.query, c.Query);
        EXPECT_EQ(r.body, c.Body);
        // Checks only the field that Keep fills for this kind; the others keep their defaults.
        switch (c.Kind) {
        case ResultKind::Model: EXPECT_TRUE(o.HasModel); break;
        case ResultKind::Boolean: EXPECT_TRUE(o.Boolean); break;
        case ResultKind::Text: EXPECT_EQ(o.Text, QStringLiteral("hei")); break;
        case ResultKind::File:
            // The file is dereferenced next, so a null pointer has to end the test here.
            ASSERT_TRUE(o.File);
            EXPECT_EQ(o.File->GetStream(), "%PDF-innhold");
            EXPECT_EQ(o.File->GetMimeType(), QStringLiteral("application/pdf"));
            EXPECT_EQ(o.File->GetFilename(), QStringLiteral("a.pdf"));
            break;
        }
    }
}

// Spells out addresses by hand, where the table-driven test derives both the expected and the sent
// address from the same route table and could not notice a wrong entry.
TEST_F(ApiRoutesTest, AddressesAsTheRoutesAreKnownBy)
{
    const QString base = settings.BaseUrl;
    TapiProductOrderClient orders(settings);
    TapiEwcsClient ewcs(settings);
    TapiProductClient products(settings);
    TapiSmsClient sms(settings);
    TapiReportClient reports(settings);
    TapiDistributionClient distribution(settings);
    // An empty answer is accepted for each kind used below, so the waits return and only the
    // request matters.
    Answer(200, QByteArray());
    // An optional argument without value leaves its key out altogether, but 0 and false are values
    // and are sent: "productOrderId=0&" and "force=false&". In the last row "hello" fills a
    // placeholder in the path and only the audience goes into the query; despite its name,
    // BeginPost sends a GET.
    const struct {
        std::function<void()> call;
        const char* method;
        const char* path;
        const char* query; // recorded percent-decoded
    } cases[] = {
        {[&] { orders.BeginCancelOrder(123, {}, {})->WaitForResult(10000); }, "PUT", "/ProductOrder/CancelOrder",
         "productOrderId=123&"},
        {[&] { orders.BeginCancelOrder(123, QStringLiteral("kunde angret"), {})->WaitForResult(10000); }, "PUT",
         "/ProductOrder/CancelOrder", "productOrderId=123&comment=kunde+angret&"},
        {[&] { orders.BeginCancelOrder(0, QStringLiteral("æ"), QStringLiteral("X"))->WaitForResult(10000); }, "PUT",
         "/ProductOrder/CancelOrder", "productOrderId=0&comment=æ&historytype=X&"},
        {[&] { orders.BeginInvoice(7)->WaitForResult(10000); }, "POST", "/ProductOrder/Invoice", "orderId=7&"},
        {[&] { orders.BeginDeleteOrder(5)->WaitForResult(10000); }, "DELETE", "/ProductOrder/DeleteOrder", "productOrderId=5&"},
        {[&] { ewcs.BeginCancelOpenPicklists(42, false)->WaitForResult(10000); }, "POST", "/Ewcs/CancelOpenPicklists",
         "productOrderId=42&force=false&"},
        {[&] { products.BeginGetMarkedForDeletion(TNullable<qint32>())->WaitForResult(10000); }, "GET",
         "/Product/GetMarkedForDeletion", ""},
        {[&] { products.BeginGetMarkedForDeletion(50)->WaitForResult(10000); }, "GET", "/Product/GetMarkedForDeletion",
         "recordCount=50&"},
        {[&] { sms.BeginGetTemplateList(TNullable<qint32>())->WaitForResult(10000); }, "POST", "/Sms/GetTemplateList", ""},
        {[&] { reports.BeginCreatePdfInvoiceSorvexB2B(5)->WaitForResult(10000); }, "POST",
         "/Report/CreatePdfInvoiceSorvexB2B", "productOrderId=5&"},
        {[&] { distribution.BeginCancelForceast(nullptr)->WaitForResult(10000); }, "POST", "/Distribution/CancelForceast",
         ""},
        {[&] { TapiTestClient(settings).BeginPost(QStringLiteral("hello"), QStringLiteral("world"))->WaitForResult(10000); },
         "GET", "/Test/WithGreeting/hello", "audience=world&"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        c.call();
        // The call has been waited for, so its request is the newest one recorded.
        const auto r = Last();
        EXPECT_EQ(r.method, QByteArray(c.method));
        EXPECT_EQ(r.path, QLatin1String(c.path));
        EXPECT_EQ(r.query, QString::fromUtf8(c.query));
        // Holds for the POST routes too: their plain arguments travel in the query, and a null
        // request gives no body.
        EXPECT_TRUE(r.body.isEmpty());
    }
    // The full address of a route without arguments ends in "?"; the encoding is the client's.
    EXPECT_EQ(TapiRoute(base, routes::StatusGetStatus.Text()).Url(), base + QStringLiteral("Status/GetStatus?"));
}

TEST_F(ApiRoutesTest, BodiesAreCompactAsciiJsonOrEmpty)
{
    Answer(200, QByteArray());
    TapiProductOrderClient orders(settings);
    // An unassigned model: POST with a body of length 0.
    EXPECT_FALSE(orders.BeginCreate(nullptr)->WaitForResult(10000));
    EXPECT_EQ(Last().method, "POST");
    EXPECT_TRUE(Last().body.isEmpty());
    // A route without arguments sends an empty body as well, and the empty answer gives a null
    // model.
    EXPECT_FALSE(TapiEwcsClient(settings).BeginExportModifiedProductInfo()->WaitForResult(10000));
    EXPECT_TRUE(Last().body.isEmpty());

    // Only the message is set, and only the message appears in the body; unset fields are left
    // out.
    auto sms = std::make_shared<TapiSmsRequest>();
    sms->SetMessage(QStringLiteral("Ø\nx"));
    TapiSmsClient(settings).BeginSendSms(sms)->WaitForResult(10000);
    EXPECT_EQ(Last().body, R"({"message":"\u00d8\nx"})");
}

TEST_F(ApiRoutesTest, EmptyAnswersGiveTheEmptyResultOfTheirKind)
{
    // 204 has no body by definition. The call still succeeds, and the result depends on the kind:
    // false, a text without value, a null model.
    Answer(204, QByteArray());
    EXPECT_FALSE(TapiProductOrderClient(settings).BeginDeleteOrder(1)->WaitForResult(10000));
    EXPECT_FALSE(TapiTestClient(settings).BeginTest()->WaitForResult(10000).HasValue());
    EXPECT_EQ(TapiProductOrderParcelClient(settings).BeginMissing(nullptr)->WaitForResult(10000), nullptr);
    const auto file = TapiReportClient(settings).BeginCreateParcelLabels(nullptr)->WaitForResult(10000);
    // Unlike a model, a file result is never null here; an empty answer gives an object with an
    // empty stream.
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->GetStream().isEmpty());

    // A file without Content-Disposition keeps its content and type, with no name.
    Answer(200, "data", {{"Content-Type", "text/csv"}});
    const auto csv = TapiReportClient(settings).BeginCreateParcelLabels(nullptr)->WaitForResult(10000);
    EXPECT_EQ(csv->GetStream(), "data");
    EXPECT_EQ(csv->GetMimeType(), QStringLiteral("text/csv"));
    EXPECT_TRUE(csv->GetFilename().isEmpty());
}

TEST_F(ApiRoutesTest, AnswersThatAreNotTheirKindFailTheCall)
{
    // In order: a string where a Boolean is due, an array where an object is due, JSON that breaks
    // off, and an object where a text is due. The status is 200 each time, so the failure comes
    // from reading the body.
    const struct {
        QByteArray body;
        std::function<void()> call;
    } cases[] = {
        {"\"ja\"", [&] { TapiProductOrderClient(settings).BeginFinalizedOrder(1)->WaitForResult(10000); }},
        {"[1]", [&] { TapiStatusClient(settings).BeginGetStatus()->WaitForResult(10000); }},
        {"{\"isAvailable\":", [&] { TapiStatusClient(settings).BeginGetStatus()->WaitForResult(10000); }},
        {"{}", [&] { TapiTestClient(settings).BeginTest()->WaitForResult(10000); }},
    };
    for (const auto& c : cases) {
        Answer(200, c.body);
        EXPECT_THROW(c.call(), Exception) << c.body.constData();
    }
}

TEST_F(ApiRoutesTest, AGreetingWithoutValueFailsAndSendsNothing)
{
    // Begin stands outside the try block, so it must return normally; the missing path value is
    // reported by the wait. Unlike an optional query value, a placeholder cannot be left out.
    auto call = TapiTestClient(settings).BeginPost(TNullable<QString>(), QStringLiteral("world"));
    try {
        call->WaitForResult(10000);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Url parameter 'Greet' must be set"));
    }
    EXPECT_TRUE(server->Requests().isEmpty());
}

} // namespace
