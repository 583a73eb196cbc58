// The call worker of one route of the REST API service, made from the route table
// (api/models/routes.h): TapiRouteThread<routes::ProductOrderCancelOrder> stores the call's
// inputs when it is created and, on its own thread, builds the address, sends the body with
// the route's verb and reads the answer as the route's result kind. Every worker named after
// its route (TapiProductOrderCancelOrderThread, ...) is this template.
//
//   URL:    base address + "Controller/Action?" + "key=value&" per scalar argument in order;
//           an absent nullable adds nothing; a "{key}" placeholder takes its argument instead
//   body:   POST and PUT always send one: the request model's compact ASCII JSON, or nothing
//           (length 0) when the route has no model or the model is unassigned; GET and DELETE
//           send none
//   answer: model - Deserialize of the JSON object, unassigned when the answer is empty;
//           Boolean - the JSON Boolean, false when empty; text - the JSON text, absent when
//           empty; file - content, content type and the Content-Disposition file name
#pragma once

#include "api/client/apibasethread.h"
#include "api/client/apihttpclient.h"
#include "api/client/apiquery.h"
#include "api/models/routes.h"

#include <tuple>
#include <utility>
#include <variant>

namespace ostrel::api {

// Answers read as a JSON Boolean or a JSON text; both throw EapiModelError for other JSON.
bool ReadBooleanAnswer(const QByteArray& body);
TNullable<QString> ReadTextAnswer(const QByteArray& body);
// "Url parameter 'Greet' must be set" for the placeholder {greet}.
[[noreturn]] void ThrowMissingPathValue(QLatin1StringView key);

inline void AddRouteArg(TapiRoute& url, bool inPath, QLatin1StringView key, qint32 value)
{
    inPath ? url.Path(key, qint64(value)) : url.Add(key, value);
}
inline void AddRouteArg(TapiRoute& url, bool inPath, QLatin1StringView key, bool value)
{
    url.Add(key, value);
}
inline void AddRouteArg(TapiRoute& url, bool inPath, QLatin1StringView key, const TNullable<QString>& value)
{
    if (value.HasValue())
        inPath ? url.Path(key, value.Value()) : url.Add(key, value.Value());
    else if (inPath)
        ThrowMissingPathValue(key);
}
inline void AddRouteArg(TapiRoute& url, bool inPath, QLatin1StringView key, const TNullable<qint32>& value)
{
    if (value.HasValue())
        AddRouteArg(url, inPath, key, value.Value());
    else if (inPath)
        ThrowMissingPathValue(key);
}

template <const auto& R, class Args = typename RouteType<R>::Args>
class TapiRouteThread;

template <const auto& R, class... A>
class TapiRouteThread<R, std::tuple<A...>> : public TapiBaseThread<typename RouteType<R>::Result> {
    using Route = RouteType<R>;
    using Base = TapiBaseThread<typename Route::Result>;
    using RequestPtr = std::conditional_t<Route::HasRequest, std::shared_ptr<typename Route::Request>, std::monostate>;

public:
    using Result = typename Route::Result;

    // A route with a request model takes the model; any other takes its scalar arguments.
    template <class M = RequestPtr>
        requires Route::HasRequest
    TapiRouteThread(const TapiClientSettings& settings, M request) : Base(settings), FRequest(std::move(request))
    {
    }
    TapiRouteThread(const TapiClientSettings& settings, A... args)
        requires(!Route::HasRequest)
        : Base(settings), FArgs(std::move(args)...)
    {
    }

protected:
    Result ExecuteApiCall(TapiHttpClient& http) override
    {
        TapiRoute url(this->FSettings.BaseUrl, R.Text());
        std::apply(
            [&url](const A&... args) {
                [[maybe_unused]] std::size_t i = 0;
                ((AddRouteArg(url, R.InPath(R.Keys[i]), R.Keys[i], args), ++i), ...);
            },
            FArgs);
        QByteArray body;
        if constexpr (Route::HasRequest) {
            if (FRequest)
                body = FRequest->Serialize();
        }
        TapiHttpReply reply;
        switch (R.Method) {
        case Verb::Get: reply = http.Get(url.Url()); break;
        case Verb::Delete: reply = http.Delete(url.Url()); break;
        case Verb::Post: reply = http.Post(url.Url(), body); break;
        case Verb::Put: reply = http.Put(url.Url(), body); break;
        }
        return ReadResult(reply);
    }

private:
    static Result ReadResult(const TapiHttpReply& reply)
    {
        if constexpr (Route::Kind == ResultKind::Model) {
            if (reply.Body.isEmpty())
                return nullptr;
            return DeserializeText<typename Route::Answer>(reply.Body);
        } else if constexpr (Route::Kind == ResultKind::Boolean) {
            return ReadBooleanAnswer(reply.Body);
        } else if constexpr (Route::Kind == ResultKind::Text) {
            return ReadTextAnswer(reply.Body);
        } else {
            auto file = std::make_shared<TapiFileResult>();
            file->SetStream(reply.Body);
            file->SetMimeType(QString::fromLatin1(reply.ContentType));
            file->SetFilename(reply.FileName);
            return file;
        }
    }

    std::tuple<A...> FArgs;
    [[no_unique_address]] RequestPtr FRequest;
};

} // namespace ostrel::api

// The worker of each route under its own name: TapiStatusGetStatusThread, ...
#define OSTREL_API_WORKER_ALIAS(Controller, Name, ...) \
    using Tapi##Controller##Name##Thread = ostrel::api::TapiRouteThread<ostrel::api::routes::Controller##Name>;
OSTREL_API_ALL_ROUTES(OSTREL_API_WORKER_ALIAS)
#undef OSTREL_API_WORKER_ALIAS
