// The payment routes of ostrel-api under "vipps/v2/", "netseasy/v1/" and "klarna/v3/": each
// route calls the provider's public API (Vipps eCom v2, the Nets Easy payment API v1, Klarna
// order management v1 and Klarna Checkout v3) and answers the envelope the payment models
// read: "statusCode" (200 when the provider did it, else the provider's status) and the
// provider's errors under "error". A provider that cannot be reached, fails inside (5xx) or
// does not answer in time gets HTTP 502 from the route: the caller cannot know whether the
// provider acted, and settles that from the provider's state.
//
// The routes take HTTP Basic credentials in place of the login ticket: the payment user of
// "ostrel-api.ini" or a provider instance (BetalingstilbyderForekomst with its password, or a
// ticket a Trinnel user's session got for one payment row in place of it), compared as
// SHA-256 digests in constant time. A request with an "Idempotency-Key" header
// is answered once: the answer is stored under the key and the route (dbo.TaBetalingRuteNokkel),
// a request of the route with the same key gets the stored answer without a provider call,
// and one that comes while the first is under way waits for its answer. Vipps ("X-Request-Id")
// and Klarna ("Klarna-Idempotency-Key") get a key of the route's own made from it (a UUID of
// version 5), the same each time the request is sent.
#pragma once

#include "apihttphead.h"
#include "apiroutes.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// One provider's access: the API's base address (https, ending in "/") and its keys, read
// from files that only the service account may read. Keys never reach a log or an answer.
struct TPaymentProviderAccess {
    QString EndPoint;
    QString ClientId;             // Vipps client_id; Klarna API user name
    QString MerchantSerialNumber; // Vipps
    QString CallbackPrefix;       // Vipps: where the provider reports a payment's progress
    QString FallBack;             // Vipps: where the customer returns
    QByteArray Secret;            // Vipps client_secret, Nets Easy secret key, Klarna password
    QByteArray SubscriptionKey;   // Vipps Ocp-Apim-Subscription-Key
    bool Configured() const { return !EndPoint.isEmpty(); }
};

struct TPaymentRouteSettings {
    QString UserName;             // the payment user of the settings (may be empty)
    QByteArray PasswordDigest;    // SHA-256 of its password
    TPaymentProviderAccess Vipps;
    TPaymentProviderAccess NetsEasy;
    TPaymentProviderAccess Klarna;
    int ProviderTimeoutMs = 30000;
};

namespace ostrel::apiservice {

// True for a path under "vipps/v2/", "netseasy/v1/" or "klarna/v3/" (any letter case).
bool IsPaymentPath(const QString& path);

// The payment user of the request's authorization ("Basic ..."), or empty when the credentials
// are wrong. connection is the service's own (the instance's digest and tickets are read as
// r_OstrelApiService). A password of the form of a ticket (dbo.BetalingForekomstBillett) is
// taken as one: once, for its instance's user name and the references of its payment row.
QString PaymentUser(const QString& connection, const TApiHttpRequest& head, const TPaymentRouteSettings& settings);

// The answer of a payment route. values holds the decoded query by lower-case key.
TApiAnswer AnswerPaymentRoute(const QString& connection, const TApiHttpRequest& request,
                              const QHash<QString, QString>& values, const TPaymentRouteSettings& settings);

// The provider call of a Klarna capture for the order-level processing of ProductOrder: the
// amount in minor units under the key. Returns the statusCode and error of the envelope;
// throws Exception when the outcome is not known.
struct TKlarnaOutcome {
    int StatusCode = 0;
    QString Error;
    qint64 RemainingAuthorized = 0;
    qint64 Captured = 0;
};
TKlarnaOutcome KlarnaOrderAmounts(const TPaymentProviderAccess& klarna, const QString& orderId, int timeoutMs);
TKlarnaOutcome KlarnaCapture(const TPaymentProviderAccess& klarna, const QString& orderId, qint32 amount,
                             const QString& description, const QByteArray& key, int timeoutMs);

// ProductOrder/ProcessPayment of a Klarna Checkout order (klarnaprocessing.cpp), on the
// route's connection as the ticket's user. An unknown order is not successful.
struct TKlarnaProcessResult {
    bool Success = false;
    QString ErrorMessage;
};
TKlarnaProcessResult ProcessKlarnaPayment(const QString& connection, const QString& user, qint32 orderId);

// The settings the service was started with, for the routes that reach a provider.
const TPaymentRouteSettings& PaymentSettings();
void SetPaymentSettings(const TPaymentRouteSettings& settings);

} // namespace ostrel::apiservice
