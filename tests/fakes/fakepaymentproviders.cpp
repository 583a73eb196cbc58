/*
 * Plays the payment APIs of Vipps, Nets Easy and Klarna on top of the fake HTTP server, with
 * amounts kept per payment. Respond sends each request to the one provider chosen at construction,
 * which checks the credentials, finds the payment, checks the amount against what is left and
 * changes the payment. Successful captures, refunds, cancels and releases leave through Acted,
 * which counts them and can delay them or turn the answer into an error. Requests are handled on
 * the server's thread while the test calls AddPayment and PaymentOf on its own, so FMutex guards
 * the payments.
 */
#include "fakepaymentproviders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace {

using Response = TFakeHttpServer::Response;

// Header names are compared without regard to case, as HTTP requires, and the first match wins. A
// missing header and an empty one look the same to the caller.
QByteArray Header(const TFakeHttpServer::Request& request, const QByteArray& name)
{
    for (const auto& [key, value] : request.headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// QJsonDocument takes an array or an object but not a plain QJsonValue, hence the two branches. A
// value of another kind, such as a number, would go out as an empty object.
Response JsonAnswer(int status, const QJsonValue& value)
{
    Response response;
    response.status = status;
    response.body = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                    : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    response.headers = {{"Content-Type", "application/json"}};
    return response;
}

Response Empty(int status)
{
    Response response;
    response.status = status;
    return response;
}

// A body that is not a JSON object gives an empty object, so its fields read as missing. Amounts
// are then read with toInteger(), which gives 0 for a missing field and also for a number sent as
// a string, such as "400".
QJsonObject Body(const TFakeHttpServer::Request& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// The same moment in every answer, so a test can compare whole values without knowing when it ran.
const char* kTime = "2024-03-05T14:07:09.120Z";

} // namespace

TFakePaymentProvider::TFakePaymentProvider(Kind kind, const QSslCertificate& cert, const QSslKey& key)
    : FKind(kind), FServer(cert, key)
{
    // The lambda holds this, so the object must stay where it is while the server runs. It is
    // called on the server's thread.
    FServer.SetResponder([this](const TFakeHttpServer::Request& request) { return Respond(request); });
}

void TFakePaymentProvider::AddPayment(const QString& id, qint64 reserved, const QString& currency)
{
    QMutexLocker lock(&FMutex);
    // Replaces a payment that already has this id, so its captured, refunded and cancelled amounts
    // and its log start afresh.
    FPayments[id] = Payment{.Reserved = reserved};
    FCurrency[id] = currency;
}

TFakePaymentProvider::Payment TFakePaymentProvider::PaymentOf(const QString& id) const
{
    QMutexLocker lock(&FMutex);
    // Gives a copy, so the test can look at it while requests go on. An unknown id gives a default
    // Payment, not an error.
    return FPayments.value(id);
}

// Called after the payment has changed and FMutex is released, so PaymentOf can be read during the
// delay. With FFailAfterActing set the client gets a 500 although the money has moved, as when an
// answer is lost. Where the answer was stored under a request id, a repeat with that id gets the
// stored success and does not come here, so FActions still counts one action.
Response TFakePaymentProvider::Acted(Response response)
{
    ++FActions;
    if (const int delay = FDelayMs.load())
        QThread::msleep(delay);
    if (FFailAfterActing)
        return JsonAnswer(500, QJsonObject{{QStringLiteral("message"), QStringLiteral("Internal error")}});
    return response;
}

Response TFakePaymentProvider::Respond(const TFakeHttpServer::Request& request)
{
    switch (FKind) {
    case Kind::Vipps: return Vipps(request);
    case Kind::NetsEasy: return NetsEasy(request);
    case Kind::Klarna: return Klarna(request);
    }
    // Reached only if FKind is none of the three kinds above.
    return Empty(500);
}

// ---- Vipps eCom v2 ------------------------------------------------------------------------

Response TFakePaymentProvider::Vipps(const TFakeHttpServer::Request& request)
{
    // Empty parts are skipped, so /ecomm/v2/payments/A1/capture gives five parts, with the order
    // id in parts[3] and the operation in parts[4]. Three parts mean the payment collection
    // itself.
    const QStringList parts = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Handled before the check of the bearer token, because this is the call that hands the token
    // out.
    if (request.path == QStringLiteral("/accesstoken/get")) {
        if (Header(request, "client_id") != kClientId.toUtf8() || Header(request, "client_secret") != kSecret ||
            Header(request, "Ocp-Apim-Subscription-Key") != kSubscriptionKey)
            return JsonAnswer(401, QJsonObject{{QStringLiteral("error"), QStringLiteral("unauthorized_client")}});
        // expires_in is a string here, not a number, so a client has to be able to read it as one.
        return JsonAnswer(200, QJsonObject{{QStringLiteral("token_type"), QStringLiteral("Bearer")},
                                           {QStringLiteral("expires_in"), QStringLiteral("3600")},
                                           {QStringLiteral("access_token"), QStringLiteral("token-abc")}});
    }
    if (Header(request, "Authorization") != "Bearer token-abc" || Header(request, "Ocp-Apim-Subscription-Key") != kSubscriptionKey ||
        Header(request, "Merchant-Serial-Number") != kMerchant.toUtf8())
        return JsonAnswer(401, QJsonObject{{QStringLiteral("statusCode"), 401}, {QStringLiteral("message"), QStringLiteral("Access denied")}});
    if (parts.size() < 3 || parts[0] != QStringLiteral("ecomm") || parts[1] != QStringLiteral("v2") || parts[2] != QStringLiteral("payments"))
        return Empty(404);
    const QJsonObject body = Body(request);
    if (parts.size() == 3 && request.method == "POST") { // initiate
        const QJsonObject transaction = body.value(QStringLiteral("transaction")).toObject();
        const QString orderId = transaction.value(QStringLiteral("orderId")).toString();
        // AddPayment takes FMutex itself, so it has to be called before the lock further down;
        // with a plain QMutex a call under that lock would hang. Starting a payment does not go
        // through Acted, so it is neither counted nor delayed there.
        AddPayment(orderId, transaction.value(QStringLiteral("amount")).toInteger());
        return JsonAnswer(200, QJsonObject{{QStringLiteral("orderId"), orderId},
                                           {QStringLiteral("url"), QStringLiteral("https://vipps.example/%1").arg(orderId)}});
    }
    if (parts.size() != 5)
        return Empty(404);
    const QString orderId = parts[3];
    const QString operation = parts[4];
    QMutexLocker lock(&FMutex);
    // Checked first because operator[] below would otherwise create a payment for an unknown id.
    // The reference taken from it is used only while the lock is held.
    if (!FPayments.contains(orderId))
        return JsonAnswer(404, QJsonArray{QJsonObject{{QStringLiteral("errorGroup"), QStringLiteral("Payment")},
                                                      {QStringLiteral("errorCode"), QStringLiteral("61")},
                                                      {QStringLiteral("errorMessage"), QStringLiteral("Order not found")}}});
    Payment& payment = FPayments[orderId];
    // Holds the payment by reference, so it shows the amounts at the time of the call, and an
    // action must change the payment before calling it. With 1000 reserved and 400 captured it
    // gives 600 left to capture and 400 left to refund.
    const auto summary = [&payment] {
        return QJsonObject{{QStringLiteral("capturedAmount"), payment.Captured},
                           {QStringLiteral("refundedAmount"), payment.Refunded},
                           {QStringLiteral("remainingAmountToCapture"), payment.Reserved - payment.Captured - payment.Cancelled},
                           {QStringLiteral("remainingAmountToRefund"), payment.Captured - payment.Refunded}};
    };
    if (operation == QStringLiteral("details") && request.method == "GET") {
        // The reservation is not in the log, so it is put first here. The other entries are split
        // at the space: "CAPTURE 400" becomes operation CAPTURE and amount 400.
        QJsonArray history{QJsonObject{{QStringLiteral("amount"), payment.Reserved},
                                       {QStringLiteral("operation"), QStringLiteral("RESERVE")},
                                       {QStringLiteral("operationSuccess"), true},
                                       {QStringLiteral("timeStamp"), QString::fromLatin1(kTime)}}};
        for (const QString& entry : std::as_const(payment.Log))
            history.append(QJsonObject{{QStringLiteral("amount"), entry.section(QLatin1Char(' '), 1).toLongLong()},
                                       {QStringLiteral("operation"), entry.section(QLatin1Char(' '), 0, 0)},
                                       {QStringLiteral("operationSuccess"), true},
                                       {QStringLiteral("timeStamp"), QString::fromLatin1(kTime)}});
        return JsonAnswer(200, QJsonObject{{QStringLiteral("orderId"), orderId},
                                           {QStringLiteral("transactionLogHistory"), history},
                                           {QStringLiteral("transactionSummary"), summary()}});
    }
    // A repeated request gets its first answer back and changes nothing. This has to come before
    // the amount check: after a full capture of 1000 nothing is left, so the repeat would be
    // refused as too much. Only the id is looked up, not the order or the operation, so each new
    // action needs a new id.
    const QByteArray requestId = Header(request, "X-Request-Id");
    if (!requestId.isEmpty() && FByRequestId.contains(QString::fromLatin1(requestId)))
        return FByRequestId.value(QString::fromLatin1(requestId));
    const QJsonObject transaction = body.value(QStringLiteral("transaction")).toObject();
    const qint64 amount = transaction.value(QStringLiteral("amount")).toInteger();
    const bool capture = operation == QStringLiteral("capture") && request.method == "POST";
    const bool refund = operation == QStringLiteral("refund") && request.method == "POST";
    const bool cancel = operation == QStringLiteral("cancel") && request.method == "PUT";
    if (!capture && !refund && !cancel)
        return Empty(404);
    // What can be captured is the reserved amount less what is captured or cancelled; what can be
    // refunded is the captured amount less earlier refunds. With 1000 reserved and 400 captured, a
    // capture of 601 or a refund of 401 is refused. A cancel is refused once anything has been
    // captured.
    const bool tooMuch = (capture && amount > payment.Reserved - payment.Captured - payment.Cancelled) ||
                         (refund && amount > payment.Captured - payment.Refunded) || (cancel && payment.Captured > 0);
    // A refusal returns before the answer is stored, so the same request id can be tried again and
    // is judged anew, for example after FRefuse has been turned off.
    if (FRefuse || tooMuch)
        return JsonAnswer(400, QJsonArray{QJsonObject{{QStringLiteral("errorGroup"), QStringLiteral("Transaction")},
                                                      {QStringLiteral("errorCode"), QStringLiteral("61")},
                                                      {QStringLiteral("errorMessage"), QStringLiteral("Captured amount exceeds the reserved amount")}}});
    QString status;
    qint64 done = amount;
    if (capture) {
        payment.Captured += amount;
        payment.Log << QStringLiteral("CAPTURE %1").arg(amount);
        status = QStringLiteral("Captured");
    } else if (refund) {
        payment.Refunded += amount;
        payment.Log << QStringLiteral("REFUND %1").arg(amount);
        status = QStringLiteral("Refund");
    } else {
        // A cancel ignores the amount in the request and takes all that is left. A second one with
        // a new id finds 0 left and changes nothing.
        done = payment.Reserved - payment.Captured - payment.Cancelled;
        payment.Cancelled += done;
        payment.Log << QStringLiteral("CANCEL %1").arg(done);
        status = QStringLiteral("Cancelled");
    }
    // Built while the lock is still held, because summary() reads the payment and FNextId is
    // shared by all requests.
    const Response answer = JsonAnswer(
        200, QJsonObject{{QStringLiteral("orderId"), orderId},
                         {QStringLiteral("transactionInfo"),
                          QJsonObject{{QStringLiteral("amount"), done},
                                      {QStringLiteral("status"), status},
                                      {QStringLiteral("timeStamp"), QString::fromLatin1(kTime)},
                                      {QStringLiteral("transactionId"), QStringLiteral("t%1").arg(FNextId++)},
                                      {QStringLiteral("transactionText"), transaction.value(QStringLiteral("transactionText"))}}},
                         {QStringLiteral("transactionSummary"), summary()}});
    // Stores the real answer before Acted can replace it with an error, so a retry learns what
    // actually happened.
    if (!requestId.isEmpty())
        FByRequestId.insert(QString::fromLatin1(requestId), answer);
    lock.unlock();
    return Acted(answer);
}

// ---- Nets Easy payment API v1 -------------------------------------------------------------

Response TFakePaymentProvider::NetsEasy(const TFakeHttpServer::Request& request)
{
    // The whole header must equal the secret key, with no word such as Bearer before it.
    if (Header(request, "Authorization") != kSecret)
        return JsonAnswer(401, QJsonObject{{QStringLiteral("message"), QStringLiteral("Unauthorized")}});
    const QStringList parts = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() < 2 || parts[0] != QStringLiteral("v1"))
        return Empty(404);
    const QJsonObject body = Body(request);
    QMutexLocker lock(&FMutex);
    if (parts.size() == 2 && parts[1] == QStringLiteral("payments") && request.method == "POST") {
        const QString id = QStringLiteral("p%1").arg(FNextId++);
        // Written straight into the map because the lock is already held and AddPayment would take
        // it again. The currency is not recorded here, only the reserved amount.
        FPayments[id] = Payment{.Reserved = body.value(QStringLiteral("order")).toObject().value(QStringLiteral("amount")).toInteger()};
        return JsonAnswer(201, QJsonObject{{QStringLiteral("paymentId"), id},
                                           {QStringLiteral("hostedPaymentPageUrl"), QStringLiteral("https://nets.example/%1").arg(id)}});
    }
    // The payment a call is about: by payment id, or by the id of one of its charges.
    QString paymentId;
    // Charges and cancels name the payment, as in /v1/payments/p1/charges, but a refund names only
    // the charge, as in /v1/charges/c2/refunds. The payment is then found by searching the charge
    // ids. If nothing matches, paymentId stays empty and the lookup below answers 404.
    if (parts[1] == QStringLiteral("payments") && parts.size() >= 3) {
        paymentId = parts[2];
    } else if (parts[1] == QStringLiteral("charges") && parts.size() == 4) {
        for (auto it = FPayments.cbegin(); it != FPayments.cend(); ++it)
            if (it->ChargeIds.contains(parts[2]))
                paymentId = it.key();
    }
    if (!FPayments.contains(paymentId))
        return JsonAnswer(404, QJsonObject{{QStringLiteral("message"), QStringLiteral("Payment not found")}});
    Payment& payment = FPayments[paymentId];
    if (parts.size() == 3 && request.method == "GET") {
        QJsonArray charges;
        // The charge amounts live only in the log, and the i-th CHARGE entry belongs to the i-th
        // charge id because a charge adds both together. With the log CHARGE 300, REFUND 100,
        // CHARGE 200, the filter leaves 300 and 200, so the second id gets 200.
        for (qsizetype i = 0; i < payment.ChargeIds.size(); ++i)
            charges.append(QJsonObject{{QStringLiteral("chargeId"), payment.ChargeIds[i]},
                                       {QStringLiteral("amount"), payment.Log.filter(QStringLiteral("CHARGE")).value(i).section(QLatin1Char(' '), 1).toLongLong()},
                                       {QStringLiteral("created"), QString::fromLatin1(kTime)},
                                       {QStringLiteral("orderItems"),
                                        QJsonArray{QJsonObject{{QStringLiteral("reference"), QStringLiteral("1002")},
                                                               {QStringLiteral("name"), QStringLiteral("Genser")},
                                                               {QStringLiteral("quantity"), 1.5},
                                                               {QStringLiteral("unit"), QStringLiteral("pcs")}}}}});
        // Amounts that are zero are left out, not sent as 0, so a client has to read a missing
        // field as zero.
        QJsonObject summary{{QStringLiteral("reservedAmount"), payment.Reserved}};
        if (payment.Captured)
            summary.insert(QStringLiteral("chargedAmount"), payment.Captured);
        if (payment.Refunded)
            summary.insert(QStringLiteral("refundedAmount"), payment.Refunded);
        if (payment.Cancelled)
            summary.insert(QStringLiteral("cancelledAmount"), payment.Cancelled);
        return JsonAnswer(200, QJsonObject{{QStringLiteral("payment"),
                                            QJsonObject{{QStringLiteral("paymentId"), paymentId},
                                                        {QStringLiteral("summary"), summary},
                                                        {QStringLiteral("orderDetails"),
                                                         QJsonObject{{QStringLiteral("amount"), payment.Reserved},
                                                                     {QStringLiteral("currency"), FCurrency.value(paymentId)},
                                                                     {QStringLiteral("reference"), paymentId}}},
                                                        {QStringLiteral("created"), QString::fromLatin1(kTime)},
                                                        {QStringLiteral("charges"), charges}}}});
    }
    // Accepted for a known payment without reading the body. The payment stays as it was and
    // FActions is not raised.
    if (parts.size() == 4 && request.method == "PUT" &&
        (parts[3] == QStringLiteral("referenceinformation") || parts[3] == QStringLiteral("orderitems")))
        return Empty(204);
    const qint64 amount = body.value(QStringLiteral("amount")).toInteger();
    const QString what = parts.size() == 4 ? parts[3] : QString();
    const bool charge = parts[1] == QStringLiteral("payments") && what == QStringLiteral("charges");
    const bool refund = parts[1] == QStringLiteral("charges") && what == QStringLiteral("refunds");
    const bool cancel = parts[1] == QStringLiteral("payments") && what == QStringLiteral("cancels");
    // Comes before the refusal, so an unknown operation answers 404 even while FRefuse is set.
    if (request.method != "POST" || (!charge && !refund && !cancel))
        return Empty(404);
    // A cancel can be for a part here: with 1000 reserved, 400 captured and 100 cancelled, up to
    // 500 can still be charged or cancelled. The refund limit counts for the payment as a whole,
    // since the charge id only served to find it.
    const bool tooMuch = (charge && amount > payment.Reserved - payment.Captured - payment.Cancelled) ||
                         (refund && amount > payment.Captured - payment.Refunded) ||
                         (cancel && amount > payment.Reserved - payment.Captured - payment.Cancelled);
    if (FRefuse || tooMuch)
        return JsonAnswer(400, QJsonObject{{QStringLiteral("errors"),
                                            QJsonObject{{QStringLiteral("amount"), QJsonArray{QStringLiteral("Amount exceeds the reserved amount")}}}}});
    // No request id is looked at for this provider, so a charge that is sent twice is made twice
    // if the amount still fits.
    Response answer;
    if (charge) {
        // All ids come from one counter and differ by their letter: if the payment got p5 and
        // nothing came between, its first charge is c6. The id and the log entry must be added
        // together, as the GET above pairs them by position.
        const QString chargeId = QStringLiteral("c%1").arg(FNextId++);
        payment.Captured += amount;
        payment.ChargeIds << chargeId;
        payment.Log << QStringLiteral("CHARGE %1").arg(amount);
        answer = JsonAnswer(200, QJsonObject{{QStringLiteral("chargeId"), chargeId}});
    } else if (refund) {
        payment.Refunded += amount;
        payment.Log << QStringLiteral("REFUND %1").arg(amount);
        answer = JsonAnswer(200, QJsonObject{{QStringLiteral("refundId"), QStringLiteral("r%1").arg(FNextId++)}});
    } else {
        payment.Cancelled += amount;
        payment.Log << QStringLiteral("CANCEL %1").arg(amount);
        answer = Empty(204);
    }
    lock.unlock();
    return Acted(answer);
}

// ---- Klarna order management v1 -----------------------------------------------------------

Response TFakePaymentProvider::Klarna(const TFakeHttpServer::Request& request)
{
    // Basic authentication: the client id and the secret are joined by a colon and encoded as
    // base64, and the header has to match exactly.
    if (Header(request, "Authorization") != "Basic " + (kClientId.toUtf8() + ':' + kSecret).toBase64())
        return JsonAnswer(401, QJsonObject{{QStringLiteral("error_code"), QStringLiteral("UNAUTHORIZED")},
                                           {QStringLiteral("error_messages"), QJsonArray{QStringLiteral("Wrong credentials")}}});
    const QStringList parts = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Creating an order has a path of its own, outside the order management paths handled below.
    // The order can be captured at once, although the answer calls the checkout incomplete.
    if (request.path == QStringLiteral("/checkout/v3/orders") && request.method == "POST") {
        const QJsonObject body = Body(request);
        QMutexLocker lock(&FMutex);
        const QString id = QStringLiteral("kco-%1").arg(FNextId++);
        FPayments[id] = Payment{.Reserved = body.value(QStringLiteral("order_amount")).toInteger()};
        return JsonAnswer(201, QJsonObject{{QStringLiteral("order_id"), id},
                                           {QStringLiteral("status"), QStringLiteral("checkout_incomplete")},
                                           {QStringLiteral("order_amount"), body.value(QStringLiteral("order_amount"))},
                                           {QStringLiteral("html_snippet"), QStringLiteral("<div id=\"kco\"></div>")}});
    }
    if (parts.size() < 4 || parts[0] != QStringLiteral("ordermanagement") || parts[2] != QStringLiteral("orders"))
        return Empty(404);
    const QString orderId = parts[3];
    QMutexLocker lock(&FMutex);
    if (!FPayments.contains(orderId))
        return JsonAnswer(404, QJsonObject{{QStringLiteral("error_code"), QStringLiteral("NO_SUCH_ORDER")},
                                           {QStringLiteral("error_messages"), QJsonArray{QStringLiteral("Order not found")}}});
    Payment& payment = FPayments[orderId];
    // Worked out once, before any change, and used by every branch below. After a release nothing
    // is left, whatever the amounts say: with 1000 reserved and 400 captured it is 600 before the
    // release and 0 after.
    const qint64 remaining = payment.Released ? 0 : payment.Reserved - payment.Captured - payment.Cancelled;
    if (parts.size() == 4 && request.method == "GET") {
        // Cancelled is tested first, because a cancelled order has no captures either and would
        // otherwise show as AUTHORIZED. With 400 of 1000 captured the status is PART_CAPTURED;
        // once the rest is released, remaining is 0 and it becomes CAPTURED.
        const QString status = payment.Cancelled > 0 && payment.Captured == 0 ? QStringLiteral("CANCELLED")
                               : payment.Captured == 0                        ? QStringLiteral("AUTHORIZED")
                               : remaining > 0                                ? QStringLiteral("PART_CAPTURED")
                                                                              : QStringLiteral("CAPTURED");
        return JsonAnswer(200, QJsonObject{{QStringLiteral("order_id"), orderId},
                                           {QStringLiteral("status"), status},
                                           {QStringLiteral("order_amount"), payment.Reserved},
                                           {QStringLiteral("original_order_amount"), payment.Reserved},
                                           {QStringLiteral("captured_amount"), payment.Captured},
                                           {QStringLiteral("refunded_amount"), payment.Refunded},
                                           {QStringLiteral("remaining_authorized_amount"), remaining},
                                           {QStringLiteral("purchase_currency"), FCurrency.value(orderId)},
                                           {QStringLiteral("created_at"), QString::fromLatin1(kTime)}});
    }
    if (parts.size() != 5 || request.method != "POST")
        return Empty(404);
    // Works as the request id does for Vipps, with the same store but another header. GET has been
    // answered above, so reading an order never gives a stored answer.
    const QByteArray requestId = Header(request, "Klarna-Idempotency-Key");
    if (!requestId.isEmpty() && FByRequestId.contains(QString::fromLatin1(requestId)))
        return FByRequestId.value(QString::fromLatin1(requestId));
    const QJsonObject body = Body(request);
    const QString what = parts[4];
    // The branches return through this before the answer is stored, so a refused request can be
    // sent again with the same key.
    const auto refused = [](const QString& code, const QString& message) {
        return JsonAnswer(403, QJsonObject{{QStringLiteral("error_code"), code},
                                           {QStringLiteral("error_messages"), QJsonArray{message}},
                                           {QStringLiteral("correlation_id"), QStringLiteral("k-1")}});
    };
    Response answer;
    if (what == QStringLiteral("captures")) {
        const qint64 amount = body.value(QStringLiteral("captured_amount")).toInteger();
        if (FRefuse || amount > remaining)
            return refused(QStringLiteral("CAPTURE_NOT_ALLOWED"), QStringLiteral("Captured amount is higher than the remaining authorized amount."));
        payment.Captured += amount;
        payment.Log << QStringLiteral("CAPTURE %1").arg(amount);
        answer = Empty(201);
        // The id of the capture goes out only in this header, as the body is empty.
        answer.headers = {{"Capture-Id", QByteArray::number(FNextId++)}};
    } else if (what == QStringLiteral("refunds")) {
        const qint64 amount = body.value(QStringLiteral("refunded_amount")).toInteger();
        // Measured against what was captured, not against remaining, so a refund still works after
        // the rest has been released.
        if (FRefuse || amount > payment.Captured - payment.Refunded)
            return refused(QStringLiteral("REFUND_NOT_ALLOWED"), QStringLiteral("Refunded amount is higher than the captured amount."));
        payment.Refunded += amount;
        payment.Log << QStringLiteral("REFUND %1").arg(amount);
        answer = Empty(201);
    } else if (what == QStringLiteral("release-remaining-authorization")) {
        // A release needs an earlier capture, while the cancel below is refused after one. For an
        // order with money captured, release is therefore the way to let go of the rest.
        if (FRefuse || payment.Captured == 0)
            return refused(QStringLiteral("NOT_ALLOWED"), QStringLiteral("Release is not allowed."));
        payment.Released = true;
        // remaining still holds the value from before the release, so with 400 of 1000 captured
        // the log says RELEASE 600.
        payment.Log << QStringLiteral("RELEASE %1").arg(remaining);
        answer = Empty(204);
    } else if (what == QStringLiteral("cancel")) {
        if (FRefuse || payment.Captured > 0)
            return refused(QStringLiteral("CANCEL_NOT_ALLOWED"), QStringLiteral("Cancel is not allowed."));
        payment.Cancelled = remaining;
        payment.Log << QStringLiteral("CANCEL %1").arg(remaining);
        answer = Empty(204);
    } else {
        return Empty(404);
    }
    // Stored under the lock and before Acted, so that a retry after a forced 500 gets the true
    // answer. Releasing the lock next keeps Acted's delay from holding up other users of the
    // payments.
    if (!requestId.isEmpty())
        FByRequestId.insert(QString::fromLatin1(requestId), answer);
    lock.unlock();
    return Acted(answer);
}
