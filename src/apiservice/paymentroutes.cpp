/*
 * Answers payment requests by calling Vipps, Nets Easy or Klarna over HTTPS and wrapping what they
 * reply in a JSON envelope with a "statusCode". PaymentUser decides who is calling;
 * AnswerPaymentRoute then looks up the Idempotency-Key, lets Route find the handler in the table
 * of Routes, and stores the answer under the key. The handlers build the path and body and go
 * through VippsCall, NetsEasyCall or KlarnaCall, which all end in Send. A refusal by the provider
 * becomes an envelope, a wrong request an EApiHttpError, and a missing reply or a 5xx an
 * EProviderUnknown. Shared between threads are the settings, the Vipps tokens and the route table,
 * while the HTTP client belongs to one thread. KlarnaOrderAmounts and KlarnaCapture use the same
 * Klarna code without the routes or the key store.
 */
#include "paymentroutes.h"
#include "apidatabase.h"
#include "apihandlers.h"

#include "api/client/apihttpclient.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/pgquery.h"
#include "core/transaction.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSqlDatabase>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

namespace ostrel::apiservice {

namespace {

TPaymentRouteSettings gSettings;
QMutex gSettingsLock;

// The provider did not answer, failed inside or could not be reached: whether it acted is
// unknown, so the route answers 502 and nothing is stored under the key.
class EProviderUnknown : public Exception {
public:
    using Exception::Exception;
};

// The raw reply of a provider, below 500 when it comes from Send. A Status of 0 means that no call
// has filled it yet.
struct TProviderReply {
    int Status = 0;
    QByteArray Body;
};

using THeaders = QList<QPair<QByteArray, QByteArray>>;

// One HTTP client per worker thread, so that the connections to a provider are kept between
// calls.
TapiHttpClient& ThreadClient()
{
    // Made at the thread's first call and kept until the thread ends. Headers, authorization and
    // timeout stay on the client between calls, so Send has to set them anew each time, also
    // because the previous call may have gone to another provider.
    thread_local std::unique_ptr<TapiHttpClient> client;
    if (!client)
        client = std::make_unique<TapiHttpClient>(TapiClientSettings{});
    return *client;
}

// A value put into a provider's path: every character outside the unreserved ones encoded,
// so that an id cannot reach another path of the provider.
QString PathValue(const QString& value)
{
    // The slash is encoded too: "a/b?c" becomes "a%2Fb%3Fc" and stays one segment of the path.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The one way out to a provider. A null body means a request without content, which is not the
// same as a pointer to empty bytes: only the latter gets a Content-Type. Verbs other than GET and
// PUT are sent as POST. Throws EApiHttpError 503 before anything is sent when the settings do not
// do, and EProviderUnknown when the outcome cannot be known; otherwise the caller gets the status,
// refusals included.
TProviderReply Send(const QString& provider, const TPaymentProviderAccess& access, const QByteArray& verb,
                    const QString& path, const QByteArray* body, const QByteArray& authorization, THeaders headers,
                    int timeoutMs)
{
    if (!access.Configured())
        throw EApiHttpError(503, QStringLiteral("%1 er ikke satt opp i ostrel-api.ini").arg(provider));
    // The two are joined as they stand, and the paths built by the routes have no leading slash,
    // so the end point must bring the slash between them.
    const QUrl url(access.EndPoint + path);
    // Checked before the headers and the authorization are handed to the client, so that the keys
    // of a provider do not go out over plain http.
    if (url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        throw EApiHttpError(503, QStringLiteral("Adressen til %1 må være en https-adresse").arg(provider));
    TapiHttpClient& http = ThreadClient();
    headers.prepend({"Accept", "application/json"});
    if (body)
        headers.prepend({"Content-Type", "application/json"});
    http.SetHeaders(std::move(headers));
    http.SetAuthorization(authorization);
    // The callers turn a 4xx into an envelope with the provider's own error text, so they need the
    // reply itself whatever its status.
    http.SetAnyStatus(true);
    http.SetTransferTimeout(timeoutMs);
    TapiHttpReply reply;
    try {
        if (verb == "GET")
            reply = http.Get(url.toString(QUrl::FullyEncoded));
        else if (verb == "PUT")
            reply = http.Put(url.toString(QUrl::FullyEncoded), body ? *body : QByteArray());
        else
            reply = http.Post(url.toString(QUrl::FullyEncoded), body ? *body : QByteArray());
    } catch (const std::exception& e) {
        // The transport's own text (English) goes to the log only; the URL holds no key.
        Logger().LogError(QStringLiteral("Ostrel.Api fikk ikke svar fra {Provider} på {Path}: {Message}"),
                          {provider, path.left(200), ExceptionMessage(e)});
        // Whole seconds are written without decimals and others with one: 15000 ms gives "15",
        // 2500 ms gives "2.5".
        throw EProviderUnknown(QStringLiteral("Fikk ikke svar fra %1: forbindelsen feilet eller svaret kom ikke innen %2 sekunder")
                                   .arg(provider)
                                   .arg(timeoutMs / 1000.0, 0, 'f', timeoutMs % 1000 ? 1 : 0));
    }
    http.SetAuthorization(QByteArray());
    // A 5xx may come after the provider has carried out the request, so it is treated as no
    // answer. A 4xx is a definite refusal and goes back to the caller as a reply.
    if (reply.Status >= 500)
        throw EProviderUnknown(QStringLiteral("%1 svarte med feil %2").arg(provider).arg(reply.Status));
    return {reply.Status, reply.Body};
}

// Null for an empty body, the array or object when it parses, and otherwise the first 500 bytes as
// text, so that an HTML or plain text error page can still be shown as a message.
QJsonValue ParsedValue(const QByteArray& body)
{
    if (body.trimmed().isEmpty())
        return QJsonValue();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QString::fromUtf8(body.left(500)));
    if (document.isArray())
        return document.array();
    return document.object();
}

// An empty body, an array and plain text all become an empty object. Look-ups in it then give
// missing values, and the callers need no check of their own.
QJsonObject ParsedObject(const QByteArray& body)
{
    const QJsonValue value = ParsedValue(body);
    return value.isObject() ? value.toObject() : QJsonObject();
}

// Writes one value as compact JSON, for Envelope to put after its key.
QByteArray JsonText(const QJsonValue& value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // QJsonDocument holds only an object or an array at the top, so a plain value is written
    // inside an array and the brackets are cut off: the text abc becomes ["abc"] and then "abc",
    // with its quotes and escapes in place.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// An envelope: "statusCode" first, then the members in the order given; absent ones are left out.
QByteArray Envelope(int statusCode, const QList<QPair<const char*, QJsonValue>>& members)
{
    // Put together by hand because QJsonObject sorts its members by name and would lose the order.
    // The keys are not escaped, so they must be plain names. With no members the result is
    // {"statusCode":200}; with an empty object as response it is {"statusCode":200,"response":{}}.
    QByteArray out = "{\"statusCode\":" + QByteArray::number(statusCode);
    for (const auto& [key, value] : members) {
        if (value.isUndefined() || value.isNull())
            continue;
        out += ",\"" + QByteArray(key) + "\":" + JsonText(value);
    }
    return out + '}';
}

// Leaves the HTTP status at the default of TApiAnswer. A provider's refusal is therefore told by
// "statusCode" inside the body and not by the status of the HTTP answer.
TApiAnswer Json(const QByteArray& body)
{
    TApiAnswer answer;
    answer.ContentType = "application/json; charset=utf-8";
    answer.Body = body;
    return answer;
}

// A provider's own status: every success is 200 for the envelope.
int EnvelopeStatus(int providerStatus)
{
    // 201 and 204 become 200, while 302 and 404 stay as they are and count as refusals, since the
    // callers compare with 200.
    return providerStatus >= 200 && providerStatus <= 299 ? 200 : providerStatus;
}

// The names in values must be in lower case, as the key is lowered before the look-up: "orderId"
// finds "orderid". A missing name gives an empty string, the same as one sent empty.
QString Value(const QHash<QString, QString>& values, const char* key)
{
    return values.value(QString::fromLatin1(key).toLower());
}

// Tells a value sent empty from one not sent at all, which Value cannot do.
bool Has(const QHash<QString, QString>& values, const char* key)
{
    return values.contains(QString::fromLatin1(key).toLower());
}

// An empty value counts as missing. The handlers call this while they build the path or body, so
// the 400 comes before the provider is contacted.
QString Required(const QHash<QString, QString>& values, const char* key)
{
    const QString value = Value(values, key);
    if (value.isEmpty())
        throw EApiHttpError(400, QStringLiteral("Mangler %1").arg(QString::fromLatin1(key)));
    return value;
}

// Takes a whole number that fits in 32 bits. An absent amount, "12.50" and "3000000000" all end in
// a 400.
qint32 Amount(const QHash<QString, QString>& values)
{
    bool ok = false;
    const qint32 amount = Value(values, "amount").toInt(&ok);
    if (!ok)
        throw EApiHttpError(400, QStringLiteral("Ugyldig beløp"));
    return amount;
}

// No body is the same as an empty object, so a route whose body is optional can be called without
// one. Broken JSON and an array give a 400.
QJsonObject BodyObject(const TApiHttpRequest& request)
{
    if (request.Body.trimmed().isEmpty())
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(request.Body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw EApiHttpError(400, QStringLiteral("Forespørselen er ikke et JSON-objekt"));
    return document.object();
}

// ---- Vipps eCom v2 ------------------------------------------------------------------------

const QString kVipps = QStringLiteral("Vipps");

// Expires is in UTC and already has the safety margin taken off, so a plain comparison with the
// current time is enough.
struct TVippsToken {
    QByteArray Token;
    QDateTime Expires;
};

// Guards gVippsTokens. It is held only while the map is read or changed and not during the call to
// Vipps, so a slow answer there does not stop threads that already have a token.
QMutex gVippsTokenLock;
// Shared by all worker threads and keyed by VippsTokenId, so that changed settings or another set
// of keys do not pick up a token made for the old ones.
std::map<QString, TVippsToken> gVippsTokens;

// The separator keeps the two parts apart; without it "ab" with "c" and "a" with "bc" would give
// the same id.
QString VippsTokenId(const TPaymentProviderAccess& vipps)
{
    return vipps.EndPoint + QLatin1Char('\x1f') + vipps.ClientId;
}

// Erasing an id that is not there does nothing, so it does not matter if another thread has
// already forgotten the token.
void ForgetVippsToken(const TPaymentProviderAccess& vipps)
{
    QMutexLocker locked(&gVippsTokenLock);
    gVippsTokens.erase(VippsTokenId(vipps));
}

// The access token of the Vipps keys, kept until shortly before it runs out.
QByteArray VippsToken(const TPaymentProviderAccess& vipps, int timeoutMs, TProviderReply* refusal)
{
    // Returns an empty token when none was had; what Vipps replied then lies in *refusal, and
    // VippsCall goes on with that reply instead of making the payment call. When Vipps does not
    // answer, the EProviderUnknown of Send passes through and *refusal is untouched.
    QMutex& lock = gVippsTokenLock;
    std::map<QString, TVippsToken>& tokens = gVippsTokens;
    const QString id = VippsTokenId(vipps);
    {
        // The block ends the lock before the network call below. Two threads that both find no
        // valid token each fetch one; both tokens are used, and the one written last stays in the
        // map.
        QMutexLocker locked(&lock);
        const auto it = tokens.find(id);
        if (it != tokens.end() && it->second.Expires > QDateTime::currentDateTimeUtc())
            return it->second.Token;
    }
    // The keys travel in the headers, so the body has nothing in it, but it is passed as empty
    // bytes and not as null so that Send adds a Content-Type.
    const QByteArray empty;
    const TProviderReply reply = Send(kVipps, vipps, "POST", QStringLiteral("accesstoken/get"), &empty, {},
                                      {{"client_id", vipps.ClientId.toUtf8()},
                                       {"client_secret", vipps.Secret},
                                       {"Ocp-Apim-Subscription-Key", vipps.SubscriptionKey},
                                       {"Merchant-Serial-Number", vipps.MerchantSerialNumber.toUtf8()}},
                                      timeoutMs);
    const QJsonObject answer = ParsedObject(reply.Body);
    const QByteArray token = answer.value(QStringLiteral("access_token")).toString().toUtf8();
    if (reply.Status != 200 || token.isEmpty()) {
        *refusal = reply;
        return {};
    }
    // Going through QVariant accepts the lifetime both as a number and as text, 3600 or "3600". A
    // missing, unreadable or non-positive one is taken as an hour.
    qint64 seconds = answer.value(QStringLiteral("expires_in")).toVariant().toLongLong();
    if (seconds <= 0)
        seconds = 3600;
    QMutexLocker locked(&lock);
    // Two minutes are taken off so that a token does not run out on its way: 3600 seconds are kept
    // as 3480. A lifetime of 120 seconds or less becomes 0, so the token serves this call and the
    // next one fetches a new token.
    tokens[id] = {token, QDateTime::currentDateTimeUtc().addSecs(std::max<qint64>(0, seconds - 120))};
    return token;
}

// The errors of a Vipps answer: its array of {errorGroup, errorMessage, errorCode}, or one
// error made of what else it sent.
QJsonArray VippsErrors(const QByteArray& body, int status)
{
    const QJsonValue value = ParsedValue(body);
    if (value.isArray())
        return value.toArray();
    // The first text found wins, in the order message, errorMessage, title, then the body itself
    // when it was not JSON. {"title":"Unauthorized"} becomes [{"errorMessage":"Unauthorized"}];
    // with nothing to use, a sentence with the status is made, so the array is not left empty.
    QString message;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        message = object.value(QStringLiteral("message")).toString();
        if (message.isEmpty())
            message = object.value(QStringLiteral("errorMessage")).toString();
        if (message.isEmpty())
            message = object.value(QStringLiteral("title")).toString();
    } else if (value.isString()) {
        message = value.toString();
    }
    if (message.isEmpty())
        message = QStringLiteral("Vipps avviste forespørselen (%1)").arg(status);
    return QJsonArray{QJsonObject{{QStringLiteral("errorMessage"), message}}};
}

// The history's operation names as the enumeration's positions.
void VippsOperationNumbers(QJsonObject& details)
{
    // The order is what the client reads: INITIATE is 0, CAPTURE is 3 and VOID is 6. Moving a name
    // or putting one in between changes the numbers of those after it.
    static const QStringList kOperations{QStringLiteral("INITIATE"), QStringLiteral("RESERVE"), QStringLiteral("SALE"),
                                         QStringLiteral("CAPTURE"),  QStringLiteral("REFUND"),  QStringLiteral("CANCEL"),
                                         QStringLiteral("VOID")};
    QJsonArray history = details.value(QStringLiteral("transactionLogHistory")).toArray();
    for (qsizetype i = 0; i < history.size(); ++i) {
        QJsonObject entry = history[i].toObject();
        const QJsonValue operation = entry.value(QStringLiteral("operation"));
        // Only text is replaced, in any letter case; a number or a missing operation is left as it
        // is. A name not in the list becomes 255 and not -1, which keeps it apart from the real
        // positions.
        if (operation.isString()) {
            const qsizetype position = kOperations.indexOf(operation.toString().toUpper());
            entry.insert(QStringLiteral("operation"), position < 0 ? 255 : int(position));
        }
        // The entry is a copy, so it has to be written back; the same goes for the history in
        // details below.
        history[i] = entry;
    }
    // A missing history was read as an empty array above. Without this check the answer would gain
    // a member Vipps did not send.
    if (details.contains(QStringLiteral("transactionLogHistory")))
        details.insert(QStringLiteral("transactionLogHistory"), history);
}

// A transaction's status is one value per family: its number is 0.
void VippsStatusNumber(QJsonObject& answer)
{
    // An answer without transactionInfo, or without a status in it, is left unchanged. Both levels
    // are copies, so the inner object is put back after the change.
    QJsonObject info = answer.value(QStringLiteral("transactionInfo")).toObject();
    if (info.contains(QStringLiteral("status"))) {
        info.insert(QStringLiteral("status"), 0);
        answer.insert(QStringLiteral("transactionInfo"), info);
    }
}

// Fetches the token, makes the call and translates the reply. With transaction set the status in
// the answer is made a number, and with details set the operations of the history are. An empty
// key sends no X-Request-Id.
TApiAnswer VippsCall(const TPaymentRouteSettings& settings, const QByteArray& verb, const QString& path,
                     const QJsonObject* body, const QByteArray& key, bool transaction, bool details = false)
{
    const TPaymentProviderAccess& vipps = settings.Vipps;
    TProviderReply reply;
    const QByteArray token = VippsToken(vipps, settings.ProviderTimeoutMs, &reply);
    // Without a token the payment call is skipped and reply still holds what VippsToken put there,
    // so the handling of the status below serves both calls.
    if (!token.isEmpty()) {
        THeaders headers{{"Ocp-Apim-Subscription-Key", vipps.SubscriptionKey},
                         {"Merchant-Serial-Number", vipps.MerchantSerialNumber.toUtf8()}};
        if (!key.isEmpty())
            headers.append({"X-Request-Id", key});
        const QByteArray text = body ? QJsonDocument(*body).toJson(QJsonDocument::Compact) : QByteArray();
        reply = Send(kVipps, vipps, verb, path, body ? &text : nullptr, "Bearer " + token, headers,
                     settings.ProviderTimeoutMs);
    }
    // The token is checked because a 401 can also come from the token request itself, and then
    // there is nothing to forget. The call is not repeated here; its 401 goes back to the caller.
    if (reply.Status == 401 && !token.isEmpty())
        ForgetVippsToken(vipps); // taken back by Vipps before its time: the next call gets a new one
    const int status = EnvelopeStatus(reply.Status);
    if (status != 200)
        return Json(Envelope(status, {{"error", VippsErrors(reply.Body, reply.Status)}}));
    QJsonObject answer = ParsedObject(reply.Body);
    if (transaction)
        VippsStatusNumber(answer);
    if (details)
        VippsOperationNumbers(answer);
    return Json(Envelope(200, {{"response", answer}}));
}

QJsonObject VippsMerchant(const TPaymentProviderAccess& vipps)
{
    return {{QStringLiteral("merchantSerialNumber"), vipps.MerchantSerialNumber}};
}

// Cancelling asks for no amount, the other operations do. The text is passed on whenever it was
// sent, even when it is empty.
QJsonObject VippsTransaction(const QHash<QString, QString>& values, bool withAmount)
{
    QJsonObject transaction;
    if (withAmount)
        transaction.insert(QStringLiteral("amount"), Amount(values));
    if (Has(values, "transactionText"))
        transaction.insert(QStringLiteral("transactionText"), Value(values, "transactionText"));
    return transaction;
}

// ---- Nets Easy payment API v1 -------------------------------------------------------------

const QString kNetsEasy = QStringLiteral("Nets Easy");

// The error text of a Nets Easy answer: its field errors joined, or its message.
QString NetsEasyError(const QByteArray& body, int status)
{
    // {"errors":{"amount":["is invalid"]}} becomes "amount: is invalid". The general message is
    // used only when there are no field errors, and the sentence with the status only when there
    // is neither, so the text is not empty.
    const QJsonObject object = ParsedObject(body);
    QStringList texts;
    const QJsonObject errors = object.value(QStringLiteral("errors")).toObject();
    for (auto it = errors.begin(); it != errors.end(); ++it) {
        const QJsonArray list = it.value().toArray();
        for (const QJsonValue& item : list)
            texts << QStringLiteral("%1: %2").arg(it.key(), item.toString());
        // A field may also carry its error as plain text instead of a list; toArray gives an empty
        // list for it.
        if (list.isEmpty() && it.value().isString())
            texts << QStringLiteral("%1: %2").arg(it.key(), it.value().toString());
    }
    if (texts.isEmpty() && object.value(QStringLiteral("message")).isString())
        texts << object.value(QStringLiteral("message")).toString();
    if (texts.isEmpty())
        texts << QStringLiteral("Nets Easy avviste forespørselen (%1)").arg(status);
    return texts.join(QStringLiteral(", "));
}

// The lines of ours ("productName", "productUnit") as Nets Easy names them ("name", "unit"),
// and back.
QJsonArray NetsEasyLines(const QJsonArray& lines, bool toProvider)
{
    // The two arrays belong together by position: ours[i] is the same member as theirs[i]. A new
    // pair needs an entry in both and a higher bound in the loop below.
    const QString ours[2] = {QStringLiteral("productName"), QStringLiteral("productUnit")};
    const QString theirs[2] = {QStringLiteral("name"), QStringLiteral("unit")};
    QJsonArray out;
    for (const QJsonValue& value : lines) {
        QJsonObject line = value.toObject();
        for (int i = 0; i < 2; ++i) {
            const QString& from = toProvider ? ours[i] : theirs[i];
            const QString& to = toProvider ? theirs[i] : ours[i];
            // The value moves to the other name and replaces one already there, while other
            // members stay: {"productName":"Stol","quantity":1} becomes
            // {"name":"Stol","quantity":1} on the way to the provider.
            if (line.contains(from)) {
                line.insert(to, line.value(from));
                line.remove(from);
            }
        }
        out.append(line);
    }
    return out;
}

// Only "orderItems" at the top of the body is translated. Lines placed deeper, and all other
// members, go to Nets Easy as the caller wrote them.
QJsonObject NetsEasyRequest(const QJsonObject& body)
{
    QJsonObject out = body;
    if (body.contains(QStringLiteral("orderItems")))
        out.insert(QStringLiteral("orderItems"), NetsEasyLines(body.value(QStringLiteral("orderItems")).toArray(), true));
    return out;
}

// The way back: lines lie inside the entries of the charges and the refunds. What is missing or is
// not an array is skipped, so that no empty lists are added to the payment.
QJsonObject NetsEasyPaymentAnswer(QJsonObject payment)
{
    for (const QString& list : {QStringLiteral("charges"), QStringLiteral("refunds")}) {
        if (!payment.value(list).isArray())
            continue;
        QJsonArray entries = payment.value(list).toArray();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QJsonObject entry = entries[i].toObject();
            if (entry.value(QStringLiteral("orderItems")).isArray())
                entry.insert(QStringLiteral("orderItems"), NetsEasyLines(entry.value(QStringLiteral("orderItems")).toArray(), false));
            entries[i] = entry;
        }
        payment.insert(list, entries);
    }
    return payment;
}

// One Nets Easy call; result names the member of the answer that goes into the envelope
// beside "statusCode" and "error".
TApiAnswer NetsEasyCall(const TPaymentRouteSettings& settings, const QByteArray& verb, const QString& path,
                        const QJsonObject* body, const QList<const char*>& result)
{
    // The secret is sent as the whole authorization value, without a scheme before it. Unlike the
    // Vipps and Klarna calls, this one gives the provider no key for the request.
    const QByteArray text = body ? QJsonDocument(NetsEasyRequest(*body)).toJson(QJsonDocument::Compact) : QByteArray();
    const TProviderReply reply = Send(kNetsEasy, settings.NetsEasy, verb, path, body ? &text : nullptr,
                                      settings.NetsEasy.Secret, {}, settings.ProviderTimeoutMs);
    const int status = EnvelopeStatus(reply.Status);
    if (status != 200)
        return Json(Envelope(status, {{"error", NetsEasyError(reply.Body, reply.Status)}}));
    const QJsonObject answer = ParsedObject(reply.Body);
    QList<QPair<const char*, QJsonValue>> members;
    // A member the provider left out is undefined here and Envelope drops it. An empty result
    // list, as for a cancellation, gives just {"statusCode":200}.
    for (const char* key : result) {
        QJsonValue value = answer.value(QString::fromLatin1(key));
        if (qstrcmp(key, "payment") == 0 && value.isObject())
            value = NetsEasyPaymentAnswer(value.toObject());
        members.append({key, value});
    }
    return Json(Envelope(200, members));
}

// ---- Klarna order management v1 and Checkout v3 -------------------------------------------

const QString kKlarna = QStringLiteral("Klarna");

// HTTP Basic: the id and the secret joined by a colon, then Base64 over both.
QByteArray KlarnaAuthorization(const TPaymentProviderAccess& klarna)
{
    return "Basic " + (klarna.ClientId.toUtf8() + ':' + klarna.Secret).toBase64();
}

// The code stands before the messages: code "NOT_ALLOWED" with messages "a" and "b" gives
// "NOT_ALLOWED, a, b". Without either, the text names the status.
QString KlarnaError(const QByteArray& body, int status)
{
    const QJsonObject object = ParsedObject(body);
    QStringList texts;
    for (const QJsonValue& message : object.value(QStringLiteral("error_messages")).toArray())
        texts << message.toString();
    const QString code = object.value(QStringLiteral("error_code")).toString();
    if (!code.isEmpty())
        texts.prepend(code);
    if (texts.isEmpty())
        texts << QStringLiteral("Klarna avviste forespørselen (%1)").arg(status);
    return texts.join(QStringLiteral(", "));
}

// Klarna's order status as the position of the enumeration; a status we do not know gets
// a number outside it.
int KlarnaStatusPosition(const QString& status)
{
    // The order carries the meaning here as well: AUTHORIZED is 0, CAPTURED is 2 and CLOSED is 5,
    // so a new status must be added at the end. Letter case does not matter.
    static const QStringList kStatus{QStringLiteral("AUTHORIZED"), QStringLiteral("PART_CAPTURED"),
                                     QStringLiteral("CAPTURED"),   QStringLiteral("CANCELLED"),
                                     QStringLiteral("EXPIRED"),    QStringLiteral("CLOSED")};
    const qsizetype position = kStatus.indexOf(status.toUpper());
    return position < 0 ? 255 : int(position);
}

// Used by the routes and by KlarnaOrderAmounts and KlarnaCapture. The key is sent as it is given,
// so deriving one for each route is left to the caller.
TProviderReply KlarnaSend(const TPaymentRouteSettings& settings, const QByteArray& verb, const QString& path,
                          const QJsonObject* body, const QByteArray& key)
{
    const QByteArray text = body ? QJsonDocument(*body).toJson(QJsonDocument::Compact) : QByteArray();
    THeaders headers;
    if (!key.isEmpty())
        headers.append({"Klarna-Idempotency-Key", key});
    const QByteArray empty;
    // A POST without content, such as a cancellation, still passes empty bytes so that it gets a
    // Content-Type; a GET passes null and gets none.
    return Send(kKlarna, settings.Klarna, verb, path, body ? &text : (verb == "GET" ? nullptr : &empty),
                KlarnaAuthorization(settings.Klarna), headers, settings.ProviderTimeoutMs);
}

// What a Klarna answer carries as "result": nothing, an order of order management (its
// status text becomes the enumeration's position) or a Checkout order (its status stays text).
enum class TKlarnaResult { None, Order, CheckoutOrder };

// Without a kind the body of a success is dropped and the caller sees only {"statusCode":200}.
TApiAnswer KlarnaCall(const TPaymentRouteSettings& settings, const QByteArray& verb, const QString& path,
                      const QJsonObject* body, const QByteArray& key, TKlarnaResult kind = TKlarnaResult::None)
{
    const TProviderReply reply = KlarnaSend(settings, verb, path, body, key);
    const int status = EnvelopeStatus(reply.Status);
    if (status != 200)
        return Json(Envelope(status, {{"error", KlarnaError(reply.Body, reply.Status)}}));
    if (kind == TKlarnaResult::None)
        return Json(Envelope(200, {}));
    QJsonObject result = ParsedObject(reply.Body);
    // "CAPTURED" becomes 2. A status that is not text is left alone, and so is the whole of a
    // Checkout order.
    if (kind == TKlarnaResult::Order && result.value(QStringLiteral("status")).isString())
        result.insert(QStringLiteral("status"), KlarnaStatusPosition(result.value(QStringLiteral("status")).toString()));
    return Json(Envelope(200, {{"result", result}}));
}

// rest is appended unencoded, because it is a fixed tail such as "/captures" whose slash must stay
// a slash.
QString KlarnaOrderPath(const QString& orderId, const QString& rest = QString())
{
    return QStringLiteral("ordermanagement/v1/orders/") + PathValue(orderId) + rest;
}

// amountKey is Klarna's name for the amount, which differs between captures and refunds. Text and
// reference are left out when empty: amount 500 with no more gives {"captured_amount":500}.
QJsonObject KlarnaAmountBody(const QHash<QString, QString>& values, const char* amountKey)
{
    QJsonObject body{{QString::fromLatin1(amountKey), Amount(values)}};
    if (!Value(values, "transactionText").isEmpty())
        body.insert(QStringLiteral("description"), Value(values, "transactionText"));
    if (!Value(values, "internalReference").isEmpty())
        body.insert(QStringLiteral("reference"), Value(values, "internalReference"));
    return body;
}

// A body with order lines names its order under "order_id" (or "orderId"); the rest goes to Klarna.
std::pair<QString, QJsonObject> KlarnaOrderOf(QJsonObject body)
{
    // "order_id" goes before "orderId" when both are there. An id that is a number and not text
    // reads as empty here and ends in the 400.
    QString orderId = body.value(QStringLiteral("order_id")).toString();
    if (orderId.isEmpty())
        orderId = body.value(QStringLiteral("orderId")).toString();
    // Both names are taken out whichever was used, since the order is named in the path and the
    // rest of the body is sent on unchanged.
    body.remove(QStringLiteral("order_id"));
    body.remove(QStringLiteral("orderId"));
    if (orderId.isEmpty())
        throw EApiHttpError(400, QStringLiteral("Mangler order_id"));
    return {orderId, body};
}

// ---- the routes ---------------------------------------------------------------------------

struct TRouteCall {
    // All three are references to what AnswerPaymentRoute was given, so a handler may use them
    // only until it returns.
    const TApiHttpRequest& Request;
    const QHash<QString, QString>& Values;
    const TPaymentRouteSettings& Settings;
};

// The key a provider gets for a request: one of its own for each route, made from the caller's
// key (a UUID of version 5), so that one key of the caller's on two routes (a capture, then
// the release of the rest) is not taken by the provider for the same request, and the same
// request sent again carries the same key.
QByteArray ProviderKey(const QByteArray& key, const QString& route)
{
    // No key from the caller means none for the provider; a derived one would be the same for
    // every request without a key on that route, and they would look like repeats.
    if (key.isEmpty())
        return {};
    // Must stay the same for good: with another value a repeated request would carry a new key and
    // the provider would take it for a new one.
    static const QUuid kNamespace(QStringLiteral("{6f1d2c9a-3e4b-5a7c-8d9e-0f1a2b3c4d5e}"));
    // The line break keeps key and route apart, and the route is lowered because paths are matched
    // without regard to case. The result has 36 characters.
    return QUuid::createUuidV5(kNamespace, key + '\n' + route.toLower().toUtf8()).toString(QUuid::WithoutBraces).toLatin1();
}

// Method is what our caller must use. It need not be the verb sent to the provider: a Klarna
// cancellation comes in as PUT and goes out as POST.
struct TPaymentRoute {
    QByteArray Method;
    std::function<TApiAnswer(const TRouteCall&)> Answer;
};

const std::map<QString, TPaymentRoute>& Routes()
{
    // Built once, at the first call, which C++ guards against several threads at a time, and only
    // read afterwards. The paths must be written in lower case, because Route lowers the request's
    // path before it looks here.
    static const std::map<QString, TPaymentRoute> routes = [] {
        std::map<QString, TPaymentRoute> r;
        // Made from the path our caller used and not from the provider's. The handlers capture it
        // by value, since it is a local of this initialiser and they outlive it.
        const auto key = [](const TRouteCall& c) { return ProviderKey(c.Request.IdempotencyKey, c.Request.Path); };
        // Vipps
        r[QStringLiteral("vipps/v2/initiatepayment")] = {"POST", [key](const TRouteCall& c) {
            const TPaymentProviderAccess& vipps = c.Settings.Vipps;
            QJsonObject merchant = VippsMerchant(vipps);
            if (!vipps.CallbackPrefix.isEmpty())
                merchant.insert(QStringLiteral("callbackPrefix"), vipps.CallbackPrefix);
            if (!vipps.FallBack.isEmpty())
                merchant.insert(QStringLiteral("fallBack"), vipps.FallBack);
            // Here the order id goes into the body, while the later operations on the payment have
            // it in the path.
            QJsonObject transaction = VippsTransaction(c.Values, true);
            transaction.insert(QStringLiteral("orderId"), Required(c.Values, "orderId"));
            QJsonObject body{{QStringLiteral("merchantInfo"), merchant}, {QStringLiteral("transaction"), transaction}};
            if (Has(c.Values, "phoneNumber"))
                body.insert(QStringLiteral("customerInfo"), QJsonObject{{QStringLiteral("mobileNumber"), Value(c.Values, "phoneNumber")}});
            return VippsCall(c.Settings, "POST", QStringLiteral("ecomm/v2/payments"), &body, key(c), false);
        }};
        r[QStringLiteral("vipps/v2/capturepayment")] = {"POST", [key](const TRouteCall& c) {
            const QJsonObject body{{QStringLiteral("merchantInfo"), VippsMerchant(c.Settings.Vipps)},
                                   {QStringLiteral("transaction"), VippsTransaction(c.Values, true)}};
            return VippsCall(c.Settings, "POST",
                             QStringLiteral("ecomm/v2/payments/%1/capture").arg(PathValue(Required(c.Values, "orderId"))), &body,
                             key(c), true);
        }};
        r[QStringLiteral("vipps/v2/refundpayment")] = {"POST", [key](const TRouteCall& c) {
            const QJsonObject body{{QStringLiteral("merchantInfo"), VippsMerchant(c.Settings.Vipps)},
                                   {QStringLiteral("transaction"), VippsTransaction(c.Values, true)}};
            return VippsCall(c.Settings, "POST",
                             QStringLiteral("ecomm/v2/payments/%1/refund").arg(PathValue(Required(c.Values, "orderId"))), &body,
                             key(c), true);
        }};
        r[QStringLiteral("vipps/v2/cancelpayment")] = {"PUT", [key](const TRouteCall& c) {
            // Cancelling concerns the whole payment, so no amount is read and one that was sent is
            // ignored.
            const QJsonObject body{{QStringLiteral("merchantInfo"), VippsMerchant(c.Settings.Vipps)},
                                   {QStringLiteral("transaction"), VippsTransaction(c.Values, false)}};
            return VippsCall(c.Settings, "PUT",
                             QStringLiteral("ecomm/v2/payments/%1/cancel").arg(PathValue(Required(c.Values, "orderId"))), &body,
                             key(c), true);
        }};
        // Reads only, so no key is sent. The last argument has the operations of the history
        // turned into numbers.
        r[QStringLiteral("vipps/v2/detailspayment")] = {"GET", [](const TRouteCall& c) {
            return VippsCall(c.Settings, "GET",
                             QStringLiteral("ecomm/v2/payments/%1/details").arg(PathValue(Required(c.Values, "orderId"))),
                             nullptr, {}, false, true);
        }};
        // Nets Easy
        r[QStringLiteral("netseasy/v1/createpayment")] = {"POST", [](const TRouteCall& c) {
            const QJsonObject body = BodyObject(c.Request);
            return NetsEasyCall(c.Settings, "POST", QStringLiteral("v1/payments"), &body, {"paymentId", "hostedPaymentPageUrl"});
        }};
        r[QStringLiteral("netseasy/v1/getpayment")] = {"GET", [](const TRouteCall& c) {
            return NetsEasyCall(c.Settings, "GET", QStringLiteral("v1/payments/") + PathValue(Required(c.Values, "paymentId")),
                                nullptr, {"payment"});
        }};
        r[QStringLiteral("netseasy/v1/chargepayment")] = {"POST", [](const TRouteCall& c) {
            const QJsonObject body = BodyObject(c.Request);
            return NetsEasyCall(c.Settings, "POST",
                                QStringLiteral("v1/payments/%1/charges").arg(PathValue(Required(c.Values, "paymentId"))), &body,
                                {"chargeId"});
        }};
        r[QStringLiteral("netseasy/v1/refundcharge")] = {"POST", [](const TRouteCall& c) {
            const QJsonObject body = BodyObject(c.Request);
            return NetsEasyCall(c.Settings, "POST",
                                QStringLiteral("v1/charges/%1/refunds").arg(PathValue(Required(c.Values, "chargeId"))), &body,
                                {"refundId"});
        }};
        r[QStringLiteral("netseasy/v1/cancelpayment")] = {"POST", [](const TRouteCall& c) {
            const QJsonObject body = BodyObject(c.Request);
            return NetsEasyCall(c.Settings, "POST",
                                QStringLiteral("v1/payments/%1/cancels").arg(PathValue(Required(c.Values, "paymentId"))), &body, {});
        }};
        r[QStringLiteral("netseasy/v1/updatepaymentreference")] = {"POST", [](const TRouteCall& c) {
            // Comes in as POST but goes to Nets Easy as PUT; the order lines below do the same.
            const QJsonObject body = BodyObject(c.Request);
            return NetsEasyCall(c.Settings, "PUT",
                                QStringLiteral("v1/payments/%1/referenceinformation").arg(PathValue(Required(c.Values, "paymentId"))),
                                &body, {});
        }};
        r[QStringLiteral("netseasy/v1/updateorderlines")] = {"POST", [](const TRouteCall& c) {
            const QJsonObject body = BodyObject(c.Request);
            return NetsEasyCall(c.Settings, "PUT",
                                QStringLiteral("v1/payments/%1/orderitems").arg(PathValue(Required(c.Values, "paymentId"))), &body, {});
        }};
        // Klarna
        r[QStringLiteral("klarna/v3/createorder")] = {"POST", [key](const TRouteCall& c) {
            const QJsonObject body = BodyObject(c.Request);
            return KlarnaCall(c.Settings, "POST", QStringLiteral("checkout/v3/orders"), &body, key(c), TKlarnaResult::CheckoutOrder);
        }};
        r[QStringLiteral("klarna/v3/getorder")] = {"GET", [](const TRouteCall& c) {
            return KlarnaCall(c.Settings, "GET", KlarnaOrderPath(Required(c.Values, "orderId")), nullptr, {}, TKlarnaResult::Order);
        }};
        r[QStringLiteral("klarna/v3/capture")] = {"POST", [key](const TRouteCall& c) {
            const QJsonObject body = KlarnaAmountBody(c.Values, "captured_amount");
            return KlarnaCall(c.Settings, "POST", KlarnaOrderPath(Required(c.Values, "orderId"), QStringLiteral("/captures")), &body,
                              key(c));
        }};
        r[QStringLiteral("klarna/v3/capturewithorderlines")] = {"POST", [key](const TRouteCall& c) {
            // The order is named in the body here and not in the query, because the caller sends
            // an object with the order lines anyway.
            const auto [orderId, body] = KlarnaOrderOf(BodyObject(c.Request));
            return KlarnaCall(c.Settings, "POST", KlarnaOrderPath(orderId, QStringLiteral("/captures")), &body, key(c));
        }};
        r[QStringLiteral("klarna/v3/refund")] = {"POST", [key](const TRouteCall& c) {
            const QJsonObject body = KlarnaAmountBody(c.Values, "refunded_amount");
            return KlarnaCall(c.Settings, "POST", KlarnaOrderPath(Required(c.Values, "orderId"), QStringLiteral("/refunds")), &body,
                              key(c));
        }};
        r[QStringLiteral("klarna/v3/refundwithorderlines")] = {"POST", [key](const TRouteCall& c) {
            const auto [orderId, body] = KlarnaOrderOf(BodyObject(c.Request));
            return KlarnaCall(c.Settings, "POST", KlarnaOrderPath(orderId, QStringLiteral("/refunds")), &body, key(c));
        }};
        r[QStringLiteral("klarna/v3/releaseremainingauthorization")] = {"PUT", [key](const TRouteCall& c) {
            return KlarnaCall(c.Settings, "POST",
                              KlarnaOrderPath(Required(c.Values, "orderId"), QStringLiteral("/release-remaining-authorization")),
                              nullptr, key(c));
        }};
        r[QStringLiteral("klarna/v3/cancelorder")] = {"PUT", [key](const TRouteCall& c) {
            return KlarnaCall(c.Settings, "POST", KlarnaOrderPath(Required(c.Values, "orderId"), QStringLiteral("/cancel")),
                              nullptr, key(c));
        }};
        return r;
    }();
    return routes;
}

// The Vipps callback route: the provider's report on a payment. Nothing is kept of it; the
// payment's state is read from Vipps when it is needed.
TApiAnswer VippsCallback(const QString& orderId)
{
    // Empty when the path ends right after "payments/".
    if (orderId.isEmpty())
        throw EApiHttpError(400, QStringLiteral("Mangler orderId"));
    Logger().LogInformation(QStringLiteral("Ostrel.Api fikk melding fra Vipps om ordre {OrderId}"), {orderId.left(100)});
    return Json("{}");
}

TApiAnswer Route(const TApiHttpRequest& request, const QHash<QString, QString>& values, const TPaymentRouteSettings& settings)
{
    // The lowered path is used only for matching. The callback takes the order id from the
    // original path, because order ids may differ in letter case.
    const QString path = request.Path.toLower();
    static const QString kCallback = QStringLiteral("vipps/v2/payments/");
    // Matches exactly one segment after the prefix: "vipps/v2/payments/123" is a callback, while
    // "vipps/v2/payments/123/x" goes on to the table and ends as a 404. It is tested first since
    // the table cannot hold a path with a varying part.
    if (path.startsWith(kCallback) && !path.mid(kCallback.size()).contains(QLatin1Char('/'))) {
        if (request.Method != "POST")
            throw EApiHttpError(405, QStringLiteral("Ruten tar ikke imot denne metoden"));
        return VippsCallback(QUrl::fromPercentEncoding(request.Path.mid(kCallback.size()).toUtf8()));
    }
    const auto& routes = Routes();
    const auto it = routes.find(path);
    if (it == routes.end())
        throw EApiHttpError(404, QStringLiteral("Finner ikke ruten ") + request.Path.left(200));
    if (request.Method != it->second.Method) {
        // Returned and not thrown, because a 405 should name the permitted method in Allow and the
        // exception is made with only a status and a text.
        TApiAnswer answer = TApiAnswer::Text(405, QStringLiteral("Ruten tar ikke imot denne metoden"));
        answer.Headers.append({"Allow", it->second.Method});
        return answer;
    }
    return it->second.Answer(TRouteCall{request, values, settings});
}

bool SameDigest(const QByteArray& a, const QByteArray& b)
{
    // Constant time for digests of one length: every byte is looked at whatever differs.
    if (a.size() != b.size())
        return false;
    // Gathers every differing bit; it stays 0 only when all pairs of bytes are equal.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// Gives the 32 raw bytes and not hexadecimal text, so the digests it is compared with must be raw
// as well.
QByteArray Sha256(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

// Only status and body are stored, so the content type is worked out from the status: 200 is an
// envelope in JSON, anything else is the plain text of a refusal.
TApiAnswer StoredAnswer(int status, const QByteArray& body)
{
    if (status == 200)
        return Json(body);
    TApiAnswer answer;
    answer.Status = status;
    answer.ContentType = "text/plain; charset=utf-8";
    answer.Body = body;
    return answer;
}

} // namespace

// Expects the path without a leading slash. It is also true for an unknown route under these
// prefixes, which Route then answers with a 404.
bool IsPaymentPath(const QString& path)
{
    return path.startsWith(QStringLiteral("vipps/v2/"), Qt::CaseInsensitive) ||
           path.startsWith(QStringLiteral("netseasy/v1/"), Qt::CaseInsensitive) ||
           path.startsWith(QStringLiteral("klarna/v3/"), Qt::CaseInsensitive);
}

namespace {

// A ticket of a provider instance: "<id>.<64 hexadecimal digits>" (dbo.BetalingForekomstBillett).
std::optional<int> TicketId(const QByteArray& password)
{
    // Looks at the form only; whether the ticket exists is for the database to say. The id has one
    // to ten digits, and ten digits can still be too large: 2147483648 does not fit in an int,
    // toInt fails and the password is no ticket.
    const qsizetype dot = password.indexOf('.');
    if (dot <= 0 || dot > 10 || password.size() - dot - 1 != 64)
        return std::nullopt;
    bool ok = false;
    const int id = password.left(dot).toInt(&ok);
    const QByteArray secret = password.mid(dot + 1);
    // The cast is needed because std::isxdigit is undefined for negative values, which a char
    // above 0x7f can have.
    if (!ok || id <= 0 || std::any_of(secret.begin(), secret.end(), [](char c) { return !std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    return id;
}

// The references a request names: the query's paymentId, chargeId and orderId.
QStringList NamedReferences(const QString& query)
{
    QStringList named;
    // QUrlQuery leaves a plus sign as it is, while in a query it commonly means a space. It is
    // replaced before decoding, so that a plus sent as %2B stays a plus.
    const QUrlQuery q(QString(query).replace(QLatin1Char('+'), QStringLiteral("%20")));
    for (const auto& [name, value] : q.queryItems(QUrl::FullyDecoded)) {
        // Names are matched in any letter case, and a name given twice adds both values, so that
        // the caller can check each of them.
        const QString n = name.toLower();
        if (n == QLatin1String("paymentid") || n == QLatin1String("chargeid") || n == QLatin1String("orderid"))
            named << value.trimmed();
    }
    return named;
}

// A ticket holds for its instance's user name, once, while it lives, for a request that names
// only references of its payment row; a request that changes something needs the ticket of
// its operation (the Idempotency-Key), a read one without a key. The digests are compared in
// constant time before the ticket is taken.
bool TicketAccepted(const QString& connection, const QString& user, const QByteArray& password, const TApiHttpRequest& head)
{
    const std::optional<int> id = TicketId(password);
    if (!id)
        return false;
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    TScopedTransaction tx(connection);
    // The third argument makes the role last only for this transaction, so the connection falls
    // back to its own role afterwards.
    ostrel::db::Execute(db, QStringLiteral("select set_config('role', 'r_OstrelApiService', true)"));
    const ostrel::db::TPgResult found = ostrel::db::Execute(
        db, QStringLiteral("select Digest, Brukernavn, coalesce(Nokkel, ''), array_to_string(Referanser, chr(10)), Gyldig "
                           "from dbo.BetalingBillettSjekk($1)"),
        {*id});
    if (found.RowCount() != 1)
        return false;
    const QByteArray stored = found.Value(0, 0).toByteArray();
    // The digest covers the whole ticket, the id and the dot included, and not only the part after
    // the dot.
    const bool sameTicket = SameDigest(Sha256(password), stored);
    const bool sameUser = SameDigest(Sha256(user.toLower().toUtf8()), Sha256(found.Value(0, 1).toString().toLower().toUtf8()));
    const QString operation = found.Value(0, 2).toString();
    // A ticket without an operation needs a GET with no key. A ticket with one needs exactly that
    // operation as the key, so a request without a key does not fit it.
    const bool read = head.Method == "GET" && head.IdempotencyKey.isEmpty();
    const bool keyFits = operation.isEmpty() ? read : SameDigest(Sha256(head.IdempotencyKey), Sha256(operation.toLatin1()));
    const QStringList references = found.Value(0, 3).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList named = NamedReferences(head.Query);
    // all_of is true for an empty list, so a request that names no reference has to be refused
    // separately. The comparison is exact, letter case included.
    const bool ownRow =
        !named.isEmpty() && std::all_of(named.begin(), named.end(), [&](const QString& r) { return references.contains(r); });
    // All parts are worked out first and share one refusal, which does not tell which of them
    // failed. The ticket is not used up by a request refused here.
    if (!(sameTicket && sameUser && keyFits && ownRow && found.Value(0, 4).toBool()))
        return false;
    // This call has the last word: although the checks above passed, the request is accepted only
    // if the database answers true for taking the ticket.
    const ostrel::db::TPgResult taken = ostrel::db::Execute(db, QStringLiteral("select dbo.BrukBetalingBillett($1, $2)"), {*id, stored});
    tx.Commit();
    return taken.RowCount() == 1 && taken.Value(0, 0).toBool();
}

} // namespace

// Returns the user's name, or an empty string when the request is refused. The password is tried
// against the user of the settings, then as a ticket, then as the password of an instance user.
// One that has the form of a ticket is judged only as a ticket and does not go on to the last
// step.
QString PaymentUser(const QString& connection, const TApiHttpRequest& head, const TPaymentRouteSettings& settings)
{
    static const QByteArray scheme("basic ");
    const QByteArray& authorization = head.Authorization;
    // The scheme is accepted in any letter case. A header with nothing after it, or one above 1024
    // bytes, is refused before it is decoded.
    if (authorization.size() <= scheme.size() || authorization.size() > 1024 ||
        authorization.left(scheme.size()).toLower() != scheme)
        return {};
    const QByteArray decoded = QByteArray::fromBase64(authorization.mid(scheme.size()).trimmed());
    // The first colon divides the two, so a password may contain colons: "ola:a:b" is the user
    // "ola" with the password "a:b". No colon, or nothing before it, is a refusal.
    const qsizetype colon = decoded.indexOf(':');
    if (colon <= 0)
        return {};
    const QString user = QString::fromUtf8(decoded.left(colon));
    const QByteArray password = decoded.mid(colon + 1);
    const QByteArray given = Sha256(password);

    // The user of the settings is compared first and needs no database. The comparisons are
    // of digests, in constant time, so the time taken tells nothing of how much of a name or
    // password was right; an unknown name is compared with a digest of nothing.
    static const QByteArray kNone = Sha256("\x01 ingen bruker");
    const bool settingsUser = !settings.UserName.isEmpty() && !settings.PasswordDigest.isEmpty() &&
                              SameDigest(Sha256(user.toUtf8()), Sha256(settings.UserName.toUtf8()));
    // The digests are compared before settingsUser is looked at, so the comparison is made for an
    // unknown name too. Turning the two round would skip it.
    if (SameDigest(given, settingsUser ? settings.PasswordDigest : kNone) && settingsUser)
        return user;
    // A Trinnel user's session sends a ticket of the instance in place of its password.
    if (TicketId(password))
        return TicketAccepted(connection, user, password, head) ? user : QString();

    QByteArray stored;
    {
        // Its own block, so that the transaction and the role set in it end before the comparison.
        TScopedTransaction tx(connection);
        TDataSet::Exec(connection, QStringLiteral("select set_config('role', 'r_OstrelApiService', true)"));
        stored = TDataSet::SelectValue(connection, QStringLiteral("select dbo.BetalingBrukerPassordDigest(:User)"),
                                       {{QStringLiteral("User"), user}})
                     .toByteArray();
        tx.Commit();
    }
    // An unknown user has no stored digest and is compared with kNone all the same; the test for
    // empty at the end makes that a refusal whatever the comparison gave.
    const bool instanceMatch = SameDigest(given, stored.isEmpty() ? kNone : stored) && !stored.isEmpty();
    return instanceMatch ? user : QString();
}

// Runs a request and turns its exceptions into answers. With a key, the first definite answer is
// stored and given again for the same request, without a new call to the provider.
TApiAnswer AnswerPaymentRoute(const QString& connection, const TApiHttpRequest& request,
                              const QHash<QString, QString>& values, const TPaymentRouteSettings& settings)
{
    const QByteArray& key = request.IdempotencyKey;
    try {
        // Reads and requests without a key go straight to the route, with no transaction and
        // nothing stored.
        if (key.isEmpty() || request.Method == "GET")
            return Route(request, values, settings);
        // The key is handed on in the providers' headers: visible ASCII only.
        if (key.size() > 200 || std::any_of(key.begin(), key.end(), [](char c) { return c < 0x21 || c > 0x7e; }))
            return TApiAnswer::Text(400, QStringLiteral("Ugyldig Idempotency-Key (høyst 200 synlige ASCII-tegn)"));
        // Ties the key to this very request. The same key with another amount in the query or
        // another body gives another digest, which is how the database can tell a repeat from a
        // reuse.
        const QByteArray digest =
            Sha256(request.Method + '\n' + request.Path.toLower().toUtf8() + '\n' + request.Query.toUtf8() + '\n' + request.Body);
        // Each statement in one round trip on the connection's own handle.
        const QSqlDatabase db = QSqlDatabase::database(connection, false);
        // Stays open while the provider is called, so that taking the key and storing the answer
        // belong to one transaction. An EProviderUnknown leaves it before both the storing and the
        // commit.
        TScopedTransaction tx(connection);
        ostrel::db::Execute(db, QStringLiteral("select set_config('role', 'r_OstrelApiService', true)"));
        const ostrel::db::TPgResult taken =
            ostrel::db::Execute(db, QStringLiteral("select Status, Svar, AnnenForesporsel from dbo.TaBetalingRuteNokkel($1, $2, $3)"),
                                {QString::fromLatin1(key), request.Path.toLower(), digest});
        // Three outcomes: the key belongs to another request (422), an answer is stored and is
        // given again, or Status is null and the request has to be carried out now.
        std::optional<TApiAnswer> stored;
        if (taken.RowCount() == 1 && taken.Value(0, 2).toBool())
            stored = TApiAnswer::Text(422, QStringLiteral("Idempotency-Key er allerede brukt for en annen forespørsel"));
        else if (taken.RowCount() == 1 && !taken.IsNull(0, 0))
            stored = StoredAnswer(taken.Value(0, 0).toInt(), taken.Value(0, 1).toByteArray());
        if (stored)
            return *stored;
        // The provider's answer, stored with the key before it goes out; a refusal of ours
        // (400, 404, 405, 503) is stored too, since the request would get it again.
        TApiAnswer answer;
        // Caught here and not only by the outer handler, which would pass over the storing.
        // EProviderUnknown is deliberately not caught at this point, as it must not be stored.
        try {
            answer = Route(request, values, settings);
        } catch (const EApiHttpError& e) {
            answer = TApiAnswer::Text(e.Status(), e.Message());
        }
        // A provider's refusal is stored like a success, with its code inside the envelope, so the
        // same key gets the same refusal again.
        ostrel::db::Execute(db, QStringLiteral("select dbo.LagreBetalingRuteSvar($1, $2, $3, $4)"),
                            {QString::fromLatin1(key), request.Path.toLower(), answer.Status, answer.Body});
        tx.Commit();
        return answer;
    } catch (const EProviderUnknown& e) {
        Logger().LogError(QStringLiteral("Ostrel.Api: {Route}: {Message}"), {request.Path.left(100), e.Message()});
        return TApiAnswer::Text(502, e.Message());
    } catch (const EApiHttpError& e) {
        return TApiAnswer::Text(e.Status(), e.Message());
    }
}

// For use outside the routes: only Klarna's access and the timeout are filled in, which is all
// KlarnaSend reads. On a refusal the outcome has the status and the error, and the amounts keep
// their defaults.
TKlarnaOutcome KlarnaOrderAmounts(const TPaymentProviderAccess& klarna, const QString& orderId, int timeoutMs)
{
    TPaymentRouteSettings settings;
    settings.Klarna = klarna;
    settings.ProviderTimeoutMs = timeoutMs;
    TProviderReply reply;
    try {
        reply = KlarnaSend(settings, "GET", KlarnaOrderPath(orderId), nullptr, {});
    } catch (const EProviderUnknown& e) {
        // EProviderUnknown lies in the unnamed namespace and cannot be named elsewhere, so callers
        // get a plain Exception with the same text. KlarnaCapture does the same.
        throw Exception(e.Message());
    }
    TKlarnaOutcome outcome;
    outcome.StatusCode = EnvelopeStatus(reply.Status);
    if (outcome.StatusCode != 200) {
        outcome.Error = KlarnaError(reply.Body, reply.Status);
        return outcome;
    }
    const QJsonObject order = ParsedObject(reply.Body);
    // toInteger gives 0 for a missing member, so an order without these amounts reads as nothing
    // left and nothing captured.
    outcome.RemainingAuthorized = order.value(QStringLiteral("remaining_authorized_amount")).toInteger();
    outcome.Captured = order.value(QStringLiteral("captured_amount")).toInteger();
    return outcome;
}

// The key goes to Klarna as it is given, without ProviderKey and without the key store. The caller
// must therefore use the same key when it repeats a capture and a new one for another capture.
// After an Exception it is unknown whether the amount was captured.
TKlarnaOutcome KlarnaCapture(const TPaymentProviderAccess& klarna, const QString& orderId, qint32 amount,
                             const QString& description, const QByteArray& key, int timeoutMs)
{
    TPaymentRouteSettings settings;
    settings.Klarna = klarna;
    settings.ProviderTimeoutMs = timeoutMs;
    const QJsonObject body{{QStringLiteral("captured_amount"), amount}, {QStringLiteral("description"), description}};
    TProviderReply reply;
    try {
        reply = KlarnaSend(settings, "POST", KlarnaOrderPath(orderId, QStringLiteral("/captures")), &body, key);
    } catch (const EProviderUnknown& e) {
        throw Exception(e.Message());
    }
    TKlarnaOutcome outcome;
    // A success fills in only the status; the amounts after the capture have to be read with
    // KlarnaOrderAmounts.
    outcome.StatusCode = EnvelopeStatus(reply.Status);
    if (outcome.StatusCode != 200)
        outcome.Error = KlarnaError(reply.Body, reply.Status);
    return outcome;
}

const TPaymentRouteSettings& PaymentSettings()
{
    return gSettings;
}

// Replaces the whole set by copying it. Nothing is merged with the former settings, so a field
// left empty by the caller becomes empty here too.
void SetPaymentSettings(const TPaymentRouteSettings& settings)
{
    QMutexLocker locked(&gSettingsLock);
    gSettings = settings;
}

} // namespace ostrel::apiservice
