// One case per route of the route table, for the table-driven tests of the client (against the
// fake server) and of the service: each case calls its route through the endpoint client's
// Begin method with sample inputs and reports what came back.
//
// Sample inputs: Integer 42, Boolean true, text "Blå grønn", nullable Integer 50, and a
// request model: a fresh model of the request's class, or, for a request the system only
// declares, a stand-in that writes {"merknad":"Blå"}. A request that carries a task id gets
// SampleTaskId().
#pragma once

#include "api/client/apiclient.h"

#include <QString>
#include <functional>
#include <vector>

namespace routecases {

using ostrel::api::ResultKind;
using ostrel::api::Verb;

inline QString& SampleTaskId()
{
    static QString id;
    return id;
}

template <class I>
class TSampleRequest final : public I {
public:
    void Load(const QJsonObject&) override {}
    void SerializeTo(QByteArray& out) const override { out += R"({"merknad":"Bl\u00e5"})"; }
};

template <class I>
std::shared_ptr<I> SampleRequest()
{
    std::shared_ptr<I> request;
    if constexpr (requires { typename TapiClassOf<I>::type; })
        request = std::make_shared<typename TapiClassOf<I>::type>();
    else
        request = std::make_shared<TSampleRequest<I>>();
    if constexpr (requires(I& r) { r.SetTaskId(TNullable<QString>()); })
        request->SetTaskId(SampleTaskId());
    return request;
}

inline qint32 Sample(qint32*) { return 42; }
inline bool Sample(bool*) { return true; }
inline TNullable<QString> Sample(TNullable<QString>*) { return QStringLiteral("Blå grønn"); }
inline TNullable<qint32> Sample(TNullable<qint32>*) { return 50; }

// The sample as the fake server records it (percent-decoded; a space stays "+").
inline QString Recorded(qint32*) { return QStringLiteral("42"); }
inline QString Recorded(bool*) { return QStringLiteral("true"); }
inline QString Recorded(TNullable<QString>*) { return QStringLiteral("Blå+grønn"); }
inline QString Recorded(TNullable<qint32>*) { return QStringLiteral("50"); }

// What one call gave.
struct Outcome {
    QString Error;        // empty on success
    bool HasModel = false;
    bool Boolean = false;
    TNullable<QString> Text;
    std::shared_ptr<IapiFileResult> File;
};

struct Case {
    QString Path;          // "Controller/Action" with placeholders filled by the sample
    QString Query;         // as recorded by the fake server
    Verb Method;
    ResultKind Kind;
    QByteArray Body;       // what the client must send
    std::function<Outcome(const TapiClientSettings&)> Run;
};

template <class Result>
void Keep(Outcome& o, const Result& r)
{
    if constexpr (std::is_same_v<Result, bool>)
        o.Boolean = r;
    else if constexpr (std::is_same_v<Result, TNullable<QString>>)
        o.Text = r;
    else if constexpr (std::is_same_v<Result, std::shared_ptr<IapiFileResult>>)
        o.File = r;
    else
        o.HasModel = r != nullptr;
    // A started task's id is what the following status, cancel and result requests carry.
    if constexpr (std::is_same_v<Result, std::shared_ptr<IapiLongRunningTaskStartResponse>>) {
        if (r && r->GetTaskId().HasValue())
            SampleTaskId() = r->GetTaskId().Value();
    }
}

template <const auto& R, class Launch, class... A>
Case MakeCase(Launch launch, std::tuple<A...>*)
{
    using Route = ostrel::api::RouteType<R>;
    Case c{R.Path(), QString(), R.Method, Route::Kind, QByteArray(), {}};
    [[maybe_unused]] std::size_t i = 0;
    [[maybe_unused]] const auto describe = [&](auto* type) {
        const QLatin1StringView key = R.Keys[i++];
        if (R.InPath(key))
            c.Path.replace(QLatin1Char('{') + key + QLatin1Char('}'), Recorded(type), Qt::CaseInsensitive);
        else
            c.Query += key + QLatin1Char('=') + Recorded(type) + QLatin1Char('&');
    };
    (describe(static_cast<A*>(nullptr)), ...);
    if constexpr (Route::HasRequest) {
        if (R.Method == Verb::Post || R.Method == Verb::Put)
            c.Body = SampleRequest<typename Route::Request>()->Serialize();
    }
    c.Run = [launch](const TapiClientSettings& settings) {
        Outcome o;
        auto call = launch(settings);
        try {
            Keep(o, call->WaitForResult(30000));
        } catch (const Exception& e) {
            o.Error = e.Message();
        }
        return o;
    };
    return c;
}

template <const auto& R>
auto SampleInputs()
{
    using Route = ostrel::api::RouteType<R>;
    if constexpr (Route::HasRequest) {
        return std::make_tuple(SampleRequest<typename Route::Request>());
    } else {
        return std::apply([](auto... types) { return std::make_tuple(Sample(types)...); },
                          std::apply([](auto... a) { return std::make_tuple(static_cast<decltype(a)*>(nullptr)...); },
                                     typename Route::Args()));
    }
}

inline std::vector<Case> AllCases()
{
    std::vector<Case> cases;
#define OSTREL_TEST_ROUTE_CASE(Controller, Name, ...)                                                             \
    cases.push_back(MakeCase<ostrel::api::routes::Controller##Name>(                                              \
        [](const TapiClientSettings& s) {                                                                         \
            return std::apply([&s](auto&&... a) { return Tapi##Controller##Client(s).Begin##Name(a...); },       \
                              SampleInputs<ostrel::api::routes::Controller##Name>());                             \
        },                                                                                                        \
        static_cast<ostrel::api::RouteType<ostrel::api::routes::Controller##Name>::Args*>(nullptr)));
    OSTREL_API_ALL_ROUTES(OSTREL_TEST_ROUTE_CASE)
#undef OSTREL_TEST_ROUTE_CASE
    return cases;
}

} // namespace routecases
