/*
 * Answer handles every request: it checks the account, waits if told to, replays the stored answer
 * of a known key, finds the payment, changes its amounts and builds the reply from the state just
 * changed. The path names both provider and action, so the providers share the branches that move
 * money and differ mainly in the shape of the reply. FLock guards the state that the test's calls
 * and Answer share; the acting delay is atomic and read without it. A payment must be added before
 * a call can find it.
 */
#include "fakepaymentroutes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QUrl>

namespace {

// Names are kept as sent and only values are decoded; a repeated name keeps its last value.
QHash<QString, QString> queryOf(const QString& raw)
{
    QHash<QString, QString> out;
    for (const QString& part : raw.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString name = part.left(eq);
        QByteArray value = part.mid(eq + 1).toLatin1();
        // Must come before the percent decoding, or an encoded plus would turn into a space too:
        // "a+b%2Bc" becomes "a b+c".
        value.replace('+', ' ');
        out.insert(name, QUrl::fromPercentEncoding(value));
    }
    return out;
}

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// The first header that matches wins, whatever its case. A missing one gives an empty value, which
// matches no account and counts as no idempotency key.
QByteArray headerOf(const TFakeHttpServer::Request& r, const QByteArray& name)
{
    for (const auto& [n, v] : r.headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

// Every payment, charge and refund in a Nets Easy reply carries this same time, so it says nothing
// about their order.
constexpr auto kDate = "2024-03-05T14:07:09";

} // namespace

// Accounts are kept as whole Authorization header values, so checking a request is a plain
// comparison without decoding.
TFakePaymentRoutes::TFakePaymentRoutes(const QSslCertificate& cert, const QSslKey& key, const QString& user, const QString& password)
    : FServer(std::make_unique<TFakeHttpServer>(cert, key)),
      FAuthorizations{"Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64()}
{
    FServer->SetResponder([this](const TFakeHttpServer::Request& r) { return Answer(r); });
}

TFakePaymentRoutes::~TFakePaymentRoutes() = default;

QString TFakePaymentRoutes::BaseUrl() const { return FServer->BaseUrl() + QLatin1Char('/'); }

void TFakePaymentRoutes::AddAccount(const QString& user, const QString& password)
{
    QMutexLocker lock(&FLock);
    FAuthorizations << "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

// Adding an id again replaces its whole state, the log included. Seeding does not count as an act.
void TFakePaymentRoutes::AddPayment(const QString& id, qint64 reserved, qint64 captured)
{
    QMutexLocker lock(&FLock);
    Payment p;
    p.Reserved = reserved;
    p.Captured = captured;
    // An amount captured from the start needs a charge too, or a refund by charge id could not
    // find the payment. Number 0 is used by no later charge: the next one counts this entry and
    // starts with "ch-2-".
    if (captured)
        p.Charges << QPair<QString, qint64>{QStringLiteral("ch-0-") + id, captured};
    FPayments.insert(id, p);
}

// Returns a copy, which later calls leave unchanged; an unknown id gives a payment with zero
// amounts.
TFakePaymentRoutes::Payment TFakePaymentRoutes::PaymentOf(const QString& id) const
{
    QMutexLocker lock(&FLock);
    return FPayments.value(id);
}

int TFakePaymentRoutes::Acts() const
{
    QMutexLocker lock(&FLock);
    return FActs;
}

void TFakePaymentRoutes::SetRefuse(bool refuse, const QString& error)
{
    QMutexLocker lock(&FLock);
    FRefuse = refuse;
    FRefuseError = error;
}

void TFakePaymentRoutes::SetFailAfterActing(bool fail)
{
    QMutexLocker lock(&FLock);
    FFailAfterActing = fail;
}

TFakeHttpServer::Response TFakePaymentRoutes::Answer(const TFakeHttpServer::Request& r)
{
    {
        // This lock ends before the delay below, so a slow acting call does not hold up reads or a
        // test looking at the state.
        QMutexLocker lock(&FLock);
        if (!FAuthorizations.contains(headerOf(r, "Authorization")))
            return {401, QByteArray()};
    }
    // The wait comes before any change, so the payment shows its old amounts until it is over.
    if (r.method != "GET" && FActDelayMs.load() > 0)
        QThread::msleep(FActDelayMs.load());
    // Held to the end, which makes key lookup, acting and storing one step: two simultaneous calls
    // with the same key act once.
    QMutexLocker lock(&FLock);
    const QString key = QString::fromUtf8(headerOf(r, "Idempotency-Key"));
    // Only the key is compared, not the route or body. This precedes the refuse switch, so a call
    // that has acted gets its answer again even while new ones are refused.
    if (r.method != "GET" && !key.isEmpty() && FStored.contains(key))
        return {200, FStored.value(key)};
    const QHash<QString, QString> q = queryOf(r.rawQuery);
    const QString route = r.path.mid(1); // "vipps/v2/capturepayment"
    // The version part is skipped: "vipps/v2/capturepayment" gives provider "vipps" and action
    // "capturepayment".
    const QString provider = route.section(QLatin1Char('/'), 0, 0);
    const QString action = route.section(QLatin1Char('/'), 2);
    const QString id = q.value(provider == QLatin1String("netseasy") ? QStringLiteral("paymentId") : QStringLiteral("orderId"));
    const bool read = r.method == "GET";
    const QJsonObject body = QJsonDocument::fromJson(r.body).object();

    // The payment a Nets Easy refund works on is the one that holds the charge.
    QString paymentId = id;
    if (action == QLatin1String("refundcharge"))
        for (auto it = FPayments.cbegin(); it != FPayments.cend(); ++it)
            for (const auto& c : it->Charges)
                if (c.first == q.value(QStringLiteral("chargeId")))
                    paymentId = it.key();
    // Tested before the lookup below, which would create an empty payment for an unknown id. The
    // HTTP status stays 200 and the 404 travels in the envelope.
    if (!FPayments.contains(paymentId))
        return {200, json({{QStringLiteral("statusCode"), 404}, {QStringLiteral("error"), QStringLiteral("Ukjent betaling")}})};
    Payment& p = FPayments[paymentId];

    // Vipps wraps the error text in a list of objects, the others send it plain. A refusal returns
    // before anything is stored, so the same key can still act later.
    const auto refused = [&] {
        if (provider == QLatin1String("vipps"))
            return json({{QStringLiteral("statusCode"), 400},
                         {QStringLiteral("error"), QJsonArray{QJsonObject{{QStringLiteral("errorMessage"), FRefuseError}}}}});
        return json({{QStringLiteral("statusCode"), 400}, {QStringLiteral("error"), FRefuseError}});
    };
    if (FRefuse && !read)
        return {200, refused()};

    // Nets Easy sends the amount in the JSON body, the others in the query; a missing amount
    // counts as 0.
    const qint64 amount = provider == QLatin1String("netseasy") ? body.value(QStringLiteral("amount")).toInteger()
                                                                : q.value(QStringLiteral("amount")).toLongLong();
    QJsonObject answer{{QStringLiteral("statusCode"), 200}};
    // Refusals and unknown actions return before the count and the store further down, so a call
    // other than GET that gets there has acted.
    bool acted = !read;
    if (action == QLatin1String("capturepayment") || action == QLatin1String("chargepayment") || action == QLatin1String("capture")) {
        // With 24950 reserved and 20000 captured, 4950 passes and 4951 is refused. After a cancel
        // nothing is left to capture.
        if (amount > p.Reserved - p.Captured - p.Cancelled)
            return {200, refused()};
        p.Captured += amount;
        const QString chargeId = QStringLiteral("ch-%1-%2").arg(p.Charges.size() + 1).arg(paymentId);
        p.Charges << QPair<QString, qint64>{chargeId, amount};
        p.Log << QStringLiteral("capture %1 %2").arg(amount).arg(key);
        if (provider == QLatin1String("netseasy"))
            answer.insert(QStringLiteral("chargeId"), chargeId);
    } else if (action == QLatin1String("refundpayment") || action == QLatin1String("refundcharge") || action == QLatin1String("refund")) {
        // Refunds are limited by the payment's total, not by the single charge named in the call.
        if (amount > p.Captured - p.Refunded)
            return {200, refused()};
        p.Refunded += amount;
        p.Refunds << amount;
        p.Log << QStringLiteral("refund %1 %2").arg(amount).arg(key);
        if (provider == QLatin1String("netseasy"))
            answer.insert(QStringLiteral("refundId"), QStringLiteral("rf-%1").arg(p.Refunds.size()));
    } else if (action == QLatin1String("cancelpayment") || action == QLatin1String("cancelorder")) {
        // Cancels just the part not captured: 1000 reserved and 400 captured gives 600, and a
        // fully captured payment gives 0.
        p.Cancelled = p.Reserved - p.Captured;
        p.Log << QStringLiteral("cancel %1").arg(key);
    } else if (action == QLatin1String("releaseremainingauthorization")) {
        // Captured and cancelled amounts stay as they are; the release shows in the remaining
        // amount below.
        p.Released = true;
        p.Log << QStringLiteral("release %1").arg(key);
    } else if (!read) {
        return {404, QByteArray()};
    }
    if (acted)
        ++FActs;

    // A cancel or release leaves nothing to capture, whatever the difference between reserved and
    // captured.
    const qint64 remaining = (p.Cancelled || p.Released) ? 0 : p.Reserved - p.Captured;
    if (provider == QLatin1String("vipps")) {
        QJsonArray history;
        // The history is read back from the log lines, so their word order matters. "capture 24950
        // k1" has three parts and gives the amount and the request id; "cancel k1" has two and
        // gives amount 0. An empty key still leaves its empty last part, so the count holds.
        for (const QString& entry : std::as_const(p.Log)) {
            const QStringList parts = entry.split(QLatin1Char(' '));
            const int operation = parts[0] == QLatin1String("capture") ? 3 : parts[0] == QLatin1String("refund") ? 4 : 5;
            history.append(QJsonObject{{QStringLiteral("amount"), parts.size() > 2 ? parts[1].toLongLong() : 0},
                                       {QStringLiteral("operation"), operation},
                                       {QStringLiteral("operationSuccess"), true},
                                       {QStringLiteral("requestId"), parts.last()}});
        }
        answer.insert(QStringLiteral("response"),
                      QJsonObject{{QStringLiteral("orderId"), paymentId},
                                  {QStringLiteral("transactionLogHistory"), history},
                                  {QStringLiteral("transactionSummary"),
                                   QJsonObject{{QStringLiteral("capturedAmount"), p.Captured},
                                               {QStringLiteral("refundedAmount"), p.Refunded},
                                               {QStringLiteral("remainingAmountToCapture"), remaining},
                                               {QStringLiteral("remainingAmountToRefund"), p.Captured - p.Refunded}}}});
        answer.insert(QStringLiteral("error"), QJsonArray());
    } else if (provider == QLatin1String("netseasy") && action == QLatin1String("getpayment")) {
        QJsonArray charges, refunds;
        for (const auto& c : std::as_const(p.Charges))
            charges.append(QJsonObject{{QStringLiteral("chargeId"), c.first}, {QStringLiteral("amount"), c.second},
                                       {QStringLiteral("created"), QLatin1String(kDate)}});
        for (const qint64 a : std::as_const(p.Refunds))
            refunds.append(QJsonObject{{QStringLiteral("amount"), a}, {QStringLiteral("lastUpdated"), QLatin1String(kDate)}});
        answer.insert(QStringLiteral("payment"),
                      QJsonObject{{QStringLiteral("paymentId"), paymentId},
                                  {QStringLiteral("created"), QLatin1String(kDate)},
                                  {QStringLiteral("summary"),
                                   QJsonObject{{QStringLiteral("reservedAmount"), p.Reserved},
                                               {QStringLiteral("chargedAmount"), p.Captured},
                                               {QStringLiteral("refundedAmount"), p.Refunded},
                                               {QStringLiteral("cancelledAmount"), p.Cancelled}}},
                                  {QStringLiteral("charges"), charges},
                                  {QStringLiteral("refunds"), refunds}});
    } else if (provider == QLatin1String("klarna") && action == QLatin1String("getorder")) {
        QJsonArray captures, refunds;
        for (const auto& c : std::as_const(p.Charges))
            captures.append(QJsonObject{{QStringLiteral("capture_id"), c.first}, {QStringLiteral("captured_amount"), c.second}});
        for (const qint64 a : std::as_const(p.Refunds))
            refunds.append(QJsonObject{{QStringLiteral("refunded_amount"), a}});
        // With 1000 reserved, no capture gives 0, a capture of 400 gives 1 and one of 1000 gives
        // 2. Releasing the rest after 400 also gives 2, as nothing remains; cancelling it gives 3.
        const int status = p.Cancelled ? 3 : p.Captured == 0 ? 0 : remaining > 0 ? 1 : 2;
        answer.insert(QStringLiteral("result"), QJsonObject{{QStringLiteral("order_id"), paymentId},
                                                            {QStringLiteral("status"), status},
                                                            {QStringLiteral("order_amount"), p.Reserved},
                                                            {QStringLiteral("captured_amount"), p.Captured},
                                                            {QStringLiteral("refunded_amount"), p.Refunded},
                                                            {QStringLiteral("remaining_authorized_amount"), remaining},
                                                            {QStringLiteral("purchase_currency"), QStringLiteral("NOK")},
                                                            {QStringLiteral("captures"), captures},
                                                            {QStringLiteral("refunds"), refunds}});
    }
    const QByteArray text = json(answer);
    // Stored ahead of the failure below, so a client that got the 500 and repeats its key receives
    // the real answer with 200 and the money moves once.
    if (acted && !key.isEmpty())
        FStored.insert(key, text);
    if (acted && FFailAfterActing)
        return {500, QByteArray()};
    return {200, text};
}
