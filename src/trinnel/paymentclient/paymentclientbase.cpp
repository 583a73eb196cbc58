/*
 * Turns payment settings and a route request into one HTTP exchange, and lets a caller wait for
 * such an exchange while its thread still processes events. SendPaymentRequest builds the address
 * through PaymentRouteUrl, fills in the order id, serializes the body and returns the raw answer
 * bytes. WaitForCall belongs to the waiting side and reports only whether the call has completed.
 * The wait override is the one value shared between calls.
 */
#include "paymentclientbase.h"

#include "api/client/apiquery.h"
#include "core/exception.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>
#include <atomic>

namespace {
std::atomic<int> waitOverrideMs{0};
} // namespace

void SetPaymentWaitOverrideMs(int ms) { waitOverrideMs = ms; }
int PaymentWaitMs(int timeoutMs)
{
    // Read once, so the test and the returned value agree even if another thread changes the
    // override in between. With 50 set, a 10000 ms wait becomes 50; zero or a negative value
    // leaves it at 10000.
    const int o = waitOverrideMs.load();
    return o > 0 ? o : timeoutMs;
}

TapiClientSettings PaymentApiSettings(const TpaymentClientSettings& settings)
{
    TapiClientSettings s;
    s.BaseUrl = settings.BaseUrl.trimmed();
    s.CaCertificates = settings.CaCertificates;
    s.Authorization = "Basic " + (settings.Username + QLatin1Char(':') + settings.Password).toUtf8().toBase64();
    s.LoopbackHttp = true;
    if (!settings.IdempotencyKey.isEmpty())
        s.ExtraHeaders.append({QByteArrayLiteral("Idempotency-Key"), settings.IdempotencyKey.toUtf8()});
    return s;
}

QString EncodeQueryValue(const QString& value) { return ApiQueryText(value); }

QString PaymentRouteUrl(const QString& baseUrl, const QString& path, const TPaymentQuery& query)
{
    QString url = baseUrl + path;
    // Names go in unencoded and the last "&" stays: path "pay?" with a = "x y", b absent and c
    // empty ends as "pay?a=x+y&c=&".
    for (const auto& [name, value] : query)
        if (value.HasValue())
            url += name + QLatin1Char('=') + EncodeQueryValue(value.Value()) + QLatin1Char('&');
    return url;
}

namespace ostrel::payment {

QByteArray SendPaymentRequest(TapiHttpClient& http, const QString& baseUrl, const TPaymentRequest& request)
{
    QString url = PaymentRouteUrl(baseUrl, request.Path, request.Query);
    if (request.OrderIdInPath) {
        // Thrown before anything is sent; MayHaveActed compares this exact text, so the two must
        // change together.
        if (!request.PathOrderId.HasValue())
            throw Exception(QStringLiteral("Url parameter 'OrderId' must be set"));
        const QString placeholder = QStringLiteral("{OrderId}");
        const qsizetype at = url.indexOf(placeholder, 0, Qt::CaseInsensitive);
        if (at >= 0)
            url.replace(at, placeholder.size(), EncodeQueryValue(request.PathOrderId.Value()));
    }
    QByteArray body;
    if (request.Body)
        body = request.Body->Serialize();
    TapiHttpReply reply;
    switch (request.Verb) {
    case TPaymentVerb::Get: reply = http.Get(url); break;
    case TPaymentVerb::Post: reply = http.Post(url, body); break;
    case TPaymentVerb::Put: reply = http.Put(url, body); break;
    }
    return reply.Body;
}

TNullable<QString> ReadCallbackAnswer(const QByteArray& body)
{
    // Parsing and writing again drops whitespace and sorts the keys, so the text can differ from
    // the bytes received; a blank body gives "{}".
    const QJsonObject object = ostrel::api::ParseJsonObject(body.trimmed().isEmpty() ? QByteArray("{}") : body);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

bool WaitForCall(TapiBaseThreadBase& call, TapiCallNotifier* notifier, int timeoutMs)
{
    if (call.Completed())
        return true;
    QEventLoop loop;
    if (notifier)
        QObject::connect(notifier, &TapiCallNotifier::completed, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(std::max(0, timeoutMs));
    // The completion may have come before the connection above; the poll catches a worker
    // whose hand-over went to another thread's loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (call.Completed())
            loop.quit();
    });
    poll.start(50);
    // quit() does nothing to a loop that is not yet running, so a completion signalled before this
    // point must be tested for here.
    if (!call.Completed())
        loop.exec();
    // Asks the call itself, not which timer ended the loop: a call that completes just as the
    // deadline fires still counts as ended.
    return call.Completed();
}

} // namespace ostrel::payment
