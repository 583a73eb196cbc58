// The HTTP client of the REST API service's payment routes. Each call is one worker thread
// (the REST client's call mechanism) with HTTP Basic authentication in place of the login
// ticket, JSON in and out, and the key of the payment operation it belongs to as the
// "Idempotency-Key" header, so that the service answers a repeated call from what it stored
// and the provider is called once.
//
//   URL:    BaseUrl + path ending in "?" + "name=value&" for each parameter sent, in order
//   body:   POST and PUT: the model's compact UTF-8 JSON, or zero bytes; GET: none
//   answer: the JSON object (an empty body reads as "{}") read by the route's model; an HTTP
//           error status fails the call with the status line; the envelope's statusCode is
//           the wrappers' to judge
//
// The wait raises "Timeout" when the call has not ended in time, but the request goes on:
// freeing the worker waits for it, so an operation returns no earlier than its request ends.
// Credentials never reach a log, a box or an error text; an address other than https is
// refused unless it is this machine's loopback.
#pragma once

#include "api/client/apibasethread.h"
#include "api/client/apihttpclient.h"
#include "api/models/apimodel.h"
#include "api/models/nullable.h"

#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <memory>

struct TpaymentClientSettings {
    QString BaseUrl; // the routes' paths are appended unchanged, so it ends in "/"
    QString Username;
    QString Password;
    // The key of the payment operation the calls belong to (dbo.StartBetalingOperasjon); sent
    // as the Idempotency-Key header when set. The address stays as the route gives it.
    QString IdempotencyKey;
    // Authorities trusted besides the system's (a site CA for the service).
    QList<QSslCertificate> CaCertificates;
};

// The settings of one call of the REST client: Basic credentials, JSON headers, the key.
TapiClientSettings PaymentApiSettings(const TpaymentClientSettings& settings);

// A query value: UTF-8, letters, digits and ! ' ( ) * - . _ ~ unchanged, space as "+", every
// other byte as "%" and two upper-case hexadecimal digits.
QString EncodeQueryValue(const QString& value);

// One query parameter: sent when it has a value (an empty value too), left out when absent.
using TPaymentQueryParam = QPair<QString, TNullable<QString>>;
using TPaymentQuery = QList<TPaymentQueryParam>;

// BaseUrl + path + "name=value&" for each parameter with a value, in order.
QString PaymentRouteUrl(const QString& baseUrl, const QString& path, const TPaymentQuery& query);

// The wait of the payment calls is given per wrapper; tests shorten every wait to this many
// milliseconds (0: the wrappers' own).
void SetPaymentWaitOverrideMs(int ms);
int PaymentWaitMs(int timeoutMs);

enum class TPaymentVerb { Get, Post, Put };

// What a worker sends: method, path (ending in "?", a "{orderId}" placeholder allowed), query
// and the body model (nil: zero bytes).
struct TPaymentRequest {
    TPaymentVerb Verb = TPaymentVerb::Get;
    QString Path;
    TPaymentQuery Query;
    std::shared_ptr<const IapiModel> Body;
    // The path's "{orderId}" takes this value; without one the call fails.
    bool OrderIdInPath = false;
    TNullable<QString> PathOrderId;
};

namespace ostrel::payment {
// The worker side of a call: sends the request and returns the answer body.
QByteArray SendPaymentRequest(TapiHttpClient& http, const QString& baseUrl, const TPaymentRequest& request);
// The answer of the callback route: the JSON object read back as compact text.
TNullable<QString> ReadCallbackAnswer(const QByteArray& body);
} // namespace ostrel::payment

// The worker of one payment route. Result is the route's answer model interface, or
// TNullable<QString> for the Vipps callback route; TModel is the class that reads it.
template <class Result, class TModel = void>
class TapiPaymentThread : public TapiBaseThread<Result> {
public:
    TapiPaymentThread(const TapiClientSettings& settings, TPaymentRequest request)
        : TapiBaseThread<Result>(settings), FRequest(std::move(request))
    {
    }

    static TapiCallPtr<TapiPaymentThread> Begin(const TpaymentClientSettings& settings, TPaymentRequest request)
    {
        return TapiBaseThread<Result>::template Launch<TapiPaymentThread>(PaymentApiSettings(settings), std::move(request));
    }

    // Processes the user-interface thread's events until the call has ended; raises
    // "Timeout" when timeoutMs pass first (the request goes on), else the call's error or
    // returns its answer.
    Result WaitForResultWithProcessMessages(int timeoutMs)
    {
        if (!WaitProcessingEvents(timeoutMs))
            throw Exception(QStringLiteral("Timeout"));
        this->RaiseIfError();
        return this->ApiResult();
    }

protected:
    Result ExecuteApiCall(TapiHttpClient& http) override
    {
        const QByteArray body = ostrel::payment::SendPaymentRequest(http, this->FSettings.BaseUrl, FRequest);
        if constexpr (std::is_same_v<Result, TNullable<QString>>)
            return ostrel::payment::ReadCallbackAnswer(body);
        else
            return ostrel::api::DeserializeText<TModel>(body.trimmed().isEmpty() ? QByteArray("{}") : body);
    }

private:
    bool WaitProcessingEvents(int timeoutMs);

    TPaymentRequest FRequest;
};

namespace ostrel::payment {
// True when the call ended within timeoutMs; processes events meanwhile.
bool WaitForCall(TapiBaseThreadBase& call, TapiCallNotifier* notifier, int timeoutMs);
} // namespace ostrel::payment

template <class Result, class TModel>
bool TapiPaymentThread<Result, TModel>::WaitProcessingEvents(int timeoutMs)
{
    return ostrel::payment::WaitForCall(*this, this->FNotifier, timeoutMs);
}

namespace ostrel::payment {
// The base of the endpoint clients: a copy of the settings, given to every call. Apart from
// the REST client's class of that name, which carries the login ticket.
class TapiBaseClient {
public:
    explicit TapiBaseClient(const TpaymentClientSettings& settings) : fSettings(settings) {}
    const TpaymentClientSettings& Settings() const { return fSettings; }

protected:
    TpaymentClientSettings fSettings;
};
} // namespace ostrel::payment
