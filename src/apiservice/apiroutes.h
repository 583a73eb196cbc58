// The service side of the route table (api/models/routes.h): each route of the table gets one
// typed handler, and the registry turns a received request into the handler's arguments and
// the handler's result into the answer of the route's kind.
//
//   registry.Add<routes::ProductOrderDeleteOrder>([](TApiServiceCall& call, qint32 productOrderId) {
//       return ...; // bool
//   });
//
// A route with a request model hands its handler the model (nullptr for an empty body); any
// other route hands its scalar arguments in table order: a missing or unreadable qint32 or
// bool answers 400, an absent nullable arrives without a value. Handlers report a refusal
// with EApiHttpError (404 for an unknown order, ...); any other exception answers 500.
#pragma once

#include "api/models/routes.h"
#include "core/dbconnection.h"
#include "core/exception.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TApiTaskQueue;

// An answer with a status other than 200: the message travels as the plain-text body.
class EApiHttpError : public Exception {
public:
    EApiHttpError(int status, const QString& message) : Exception(message), FStatus(status) {}
    int Status() const { return FStatus; }

private:
    int FStatus;
};

struct TApiAnswer {
    int Status = 200;
    QByteArray ContentType;
    QByteArray Body;
    QList<QPair<QByteArray, QByteArray>> Headers;

    static TApiAnswer Text(int status, const QString& message);
};

// What a handler works with: the request's values and the database connection of its thread,
// inside the request's transaction and acting as the ticket's user.
struct TApiServiceCall {
    QString Connection;
    QString User;
    QHash<QString, QString> Values; // decoded query and path values by lower-case key
    QJsonObject Body;               // the JSON body, empty when none was sent
    QByteArray BodyText;            // the body as received, for JSON objects passed through
    TApiTaskQueue* Tasks = nullptr;
    bool TaskQueued = false; // the queue's workers are woken once the call has committed
    const ostrel::db::ConnectionParams* Database = nullptr; // for work on other threads
};

// A request model the service only receives: its properties are not modelled yet, so it keeps
// the JSON object as sent.
template <class I>
class TapiReceivedRequest final : public I {
public:
    void Load(const QJsonObject& json) override { Json = json; }
    void SerializeTo(QByteArray& out) const override { out += QJsonDocument(Json).toJson(QJsonDocument::Compact); }
    QJsonObject Json;
};

namespace ostrel::apiservice {

template <class I>
concept Modelled = requires { typename TapiClassOf<I>::type; };

// The request model of a body: nullptr when the body is empty.
template <class I>
std::shared_ptr<I> ReadRequest(const TApiServiceCall& call, bool bodyEmpty)
{
    if (bodyEmpty)
        return nullptr;
    if constexpr (Modelled<I>) {
        auto request = std::make_shared<typename TapiClassOf<I>::type>();
        ostrel::api::LoadFromText(*request, call.Body, call.BodyText);
        return request;
    } else {
        auto request = std::make_shared<TapiReceivedRequest<I>>();
        request->Load(call.Body);
        return request;
    }
}

qint32 ReadArg(const TApiServiceCall& call, QLatin1StringView key, qint32*);
bool ReadArg(const TApiServiceCall& call, QLatin1StringView key, bool*);
TNullable<QString> ReadArg(const TApiServiceCall& call, QLatin1StringView key, TNullable<QString>*);
TNullable<qint32> ReadArg(const TApiServiceCall& call, QLatin1StringView key, TNullable<qint32>*);

TApiAnswer ModelAnswer(const IapiModel* model);
TApiAnswer BooleanAnswer(bool value);
TApiAnswer TextAnswer(const TNullable<QString>& value);
TApiAnswer FileAnswer(const IapiFileResult* file);

template <class Result>
TApiAnswer EncodeAnswer(const Result& result)
{
    if constexpr (std::is_same_v<Result, bool>)
        return BooleanAnswer(result);
    else if constexpr (std::is_same_v<Result, TNullable<QString>>)
        return TextAnswer(result);
    else if constexpr (std::is_same_v<Result, std::shared_ptr<IapiFileResult>>)
        return FileAnswer(result.get());
    else
        return ModelAnswer(result.get());
}

} // namespace ostrel::apiservice

class TApiRouteRegistry {
public:
    struct Entry {
        ostrel::api::Verb Method;
        QString Path;          // "Controller/Action" with any placeholders
        QStringList PathKeys;  // placeholder keys in order
        QRegularExpression Pattern; // for routes with placeholders
        std::function<TApiAnswer(TApiServiceCall&, bool bodyEmpty)> Invoke;
    };

    template <const auto& R, class F>
    void Add(F handler)
    {
        using Route = ostrel::api::RouteType<R>;
        AddEntry(R.Method, R.Path(), [handler](TApiServiceCall& call, bool bodyEmpty) {
            if constexpr (Route::HasRequest) {
                return ostrel::apiservice::EncodeAnswer<typename Route::Result>(
                    handler(call, ostrel::apiservice::ReadRequest<typename Route::Request>(call, bodyEmpty)));
            } else {
                return Invoke<R>(handler, call, static_cast<typename Route::Args*>(nullptr));
            }
        });
    }

    // The route whose path matches (placeholder values go into values), or nullptr.
    const Entry* Find(const QString& path, QHash<QString, QString>& values) const;
    // Routes of the table that have no handler.
    QStringList Missing() const;
    qsizetype Count() const { return qsizetype(FEntries.size()); }

private:
    template <const auto& R, class F, class... A>
    static TApiAnswer Invoke(const F& handler, TApiServiceCall& call, std::tuple<A...>*)
    {
        return InvokeWith<R>(handler, call, static_cast<std::tuple<A...>*>(nullptr), std::index_sequence_for<A...>());
    }
    template <const auto& R, class F, class... A, std::size_t... I>
    static TApiAnswer InvokeWith(const F& handler, TApiServiceCall& call, std::tuple<A...>*, std::index_sequence<I...>)
    {
        return ostrel::apiservice::EncodeAnswer<typename ostrel::api::RouteType<R>::Result>(
            handler(call, ostrel::apiservice::ReadArg(call, R.Keys[I], static_cast<A*>(nullptr))...));
    }

    void AddEntry(ostrel::api::Verb method, const QString& path,
                  std::function<TApiAnswer(TApiServiceCall&, bool)> invoke);

    std::vector<std::unique_ptr<Entry>> FEntries;
    QHash<QString, const Entry*> FExact; // lower-case path -> entry
};

// Registers every route's handler; each group lives in its own source file.
void RegisterStatusRoutes(TApiRouteRegistry& registry);
void RegisterProductOrderRoutes(TApiRouteRegistry& registry);
void RegisterDeliveryRoutes(TApiRouteRegistry& registry);
void RegisterTaskRoutes(TApiRouteRegistry& registry);
// The work of the long-running tasks whose routes RegisterTaskRoutes adds.
void RegisterTaskWork(TApiTaskQueue& queue);
void RegisterReportRoutes(TApiRouteRegistry& registry);
void RegisterWarehouseRoutes(TApiRouteRegistry& registry);
void RegisterProductRoutes(TApiRouteRegistry& registry);
void RegisterAllRoutes(TApiRouteRegistry& registry);
