/*
 * Runs the payment operations of three providers synchronously for the caller: start a call on the
 * provider's client, wait through waitAndFree, then judge the envelope that comes back. The
 * providers differ in how failure travels. Vipps and Klarna let exceptions of the wait pass to the
 * caller and turn a refusing envelope into false or a null result. Nets Easy sends every operation
 * through Run, which catches the failure, logs it and records its text and whether the provider
 * may still have acted.
 */
#include "paymentwrappers.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/logging.h"

namespace {

QString orText(const TNullable<QString>& v) { return v.GetValueOrDefault(); }

// Waits for a call and frees it, also when the wait raises; the freeing waits for the request.
template <class CallPtr>
auto waitAndFree(CallPtr call, int timeoutMs)
{
    // The call is owned by the parameter, so it is released when this function is left, by return
    // or by exception. Events are processed during the wait, so other handlers of the same thread
    // can run before this returns; callers should not assume their surroundings are unchanged
    // afterwards.
    return call->WaitForResultWithProcessMessages(PaymentWaitMs(timeoutMs));
}

} // namespace

namespace ostrel::payment {

bool MayHaveActed(const QString& callError)
{
    // Recognition is by message text, so rewording any of these errors where they are raised
    // silently turns a certain failure into an uncertain one. The first three concern the address
    // and the last a missing order id.
    if (callError == QLatin1String("Finner ikke url til api service") || callError.startsWith(QLatin1String("Adressen til api service")) ||
        callError.startsWith(QLatin1String("Ugyldig adresse til api service")) || callError == QLatin1String("Url parameter 'OrderId' must be set"))
        return false;
    // "HTTP/1.1 404 Not Found" gives false, while "HTTP/1.1 500 ..." and "Timeout" give true. Text
    // that is not recognised counts as possibly acted, the cautious answer for a caller deciding
    // whether to repeat a payment.
    return !callError.startsWith(QLatin1String("HTTP/1.1 4"));
}

} // namespace ostrel::payment

// ---- Vipps ------------------------------------------------------------------------------------

const TapiVippsClient& TVippsV2::VippsClient()
{
    // Created at the first operation and kept for the later ones, so they share one client built
    // from the settings given to the constructor.
    if (!fapiVippsClient)
        fapiVippsClient = std::make_unique<TapiVippsClient>(paymentClientSettings);
    return *fapiVippsClient;
}

QString TVippsV2::ErrorText(const TapiModelList<IapiVippsErrorModel>& errors)
{
    QString text;
    if (!errors)
        return text;
    for (const auto& e : *errors) {
        if (!e)
            continue;
        // The separator depends on the text gathered so far, not on the index, so a null first
        // entry leaves no leading comma: null, "A", "B" gives "A, B".
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += e->GetErrorMessage().GetValueOrDefault();
    }
    return text;
}

namespace {

template <class Envelope>
bool judgeVipps(const Envelope& answer, const char* done, const char* failed, const TNullable<QString>& orderId)
{
    // A missing envelope is judged like a refusal and logged with an empty message. The success
    // template takes the order id, the failure template only the error text.
    if (answer && answer->GetStatusCode() == 200) {
        Logger().LogInformation(QString::fromUtf8(done), {orText(orderId)});
        return true;
    }
    Logger().LogError(QString::fromUtf8(failed), {answer ? TVippsV2::ErrorText(answer->GetError()) : QString()});
    return false;
}

} // namespace

bool TVippsV2::Capture(const TNullable<QString>& AOrderId, qint32 AAmount, const TNullable<QString>& AtransactionText)
{
    // The client takes the text before the amount, the reverse of this method's own order. An
    // exception from the wait skips judgeVipps, so neither of its log entries is written then.
    return judgeVipps(waitAndFree(VippsClient().BeginCapturePayment(AOrderId, AtransactionText, AAmount), kTimeoutMs),
                      "Vipps BeginCapturePayment fullført for ordre  {OrderId}",
                      "En feil oppstod i Vipps BeginCapturePayment, feilmelding {ErrorMessage}", AOrderId);
}

bool TVippsV2::Refund(const TNullable<QString>& AOrderId, qint32 AAmount, const TNullable<QString>& AtransactionText)
{
    return judgeVipps(waitAndFree(VippsClient().BeginRefundPayment(AOrderId, AtransactionText, AAmount), kTimeoutMs),
                      "Vipps BeginRefundPayment fullført for ordre  {OrderId}",
                      "En feil oppstod i Vipps BeginRefundPayment, feilmelding {ErrorMessage}", AOrderId);
}

bool TVippsV2::CancelPayment(const TNullable<QString>& AOrderId)
{
    return judgeVipps(waitAndFree(VippsClient().BeginCancelPayment(AOrderId, QStringLiteral("Avbrutt")), kTimeoutMs),
                      "Vipps CancelPayment fullført for ordre  {OrderId}", "En feil oppstod i Vipps CancelPayment, feilmelding {ErrorMessage}",
                      AOrderId);
}

std::shared_ptr<IapiVippsDetailsResponse> TVippsV2::DetailsPayment(const TNullable<QString>& AOrderId)
{
    const auto answer = waitAndFree(VippsClient().BeginDetailsPayment(AOrderId), kTimeoutMs);
    // The verdict is used only for its log entry. The details are returned even when the status is
    // not 200, so a non-null result does not prove success.
    judgeVipps(answer, "Vipps BeginDetailsPayment fullført for ordre  {OrderId}",
               "En feil oppstod i Vipps BeginDetailsPayment, feilmelding {ErrorMessage}", AOrderId);
    return answer ? answer->GetResponse() : nullptr;
}

// ---- Nets Easy --------------------------------------------------------------------------------

QString TNetsEasy::StatusMessage(int statusCode)
{
    // Other codes, including the 0 that Run passes for a missing envelope, give an empty text.
    switch (statusCode) {
    case 400: return QStringLiteral("BadRequest or underlying services has failed, check error message");
    case 401: return QStringLiteral("Unauthorized. Please send authentication along with request");
    case 403: return QStringLiteral("Forbidden");
    case 404: return QStringLiteral("No items found");
    case 500: return QStringLiteral("Unable to determine error, check logs for more information");
    default: break;
    }
    return QString();
}

template <class Call, class Judge>
bool TNetsEasy::Run(const char* operationTemplate, const TNullable<QString>& paymentId, Call&& start, Judge&& judge,
                    const IapiModel* model)
{
    // Cleared first, so both fields describe the latest operation only; read them before starting
    // another one on the same object.
    FLastUncertain = false;
    FLastError.clear();
    bool waited = false;
    try {
        // start() is called inside the try, so a failure to begin the call is handled like a
        // failure of the wait.
        auto answer = waitAndFree(start(), kTimeoutMs);
        // From here on the service has answered. A later throw is a judged refusal, which the
        // handler must not report as uncertain.
        waited = true;
        if (!answer || answer->GetStatusCode() != 200)
            throw Exception(StatusMessage(answer ? answer->GetStatusCode() : 0));
        // Lets an operation reject a 200 envelope that lacks what it needs, as ChargePayment does
        // for a blank charge id.
        if (!judge(answer))
            throw Exception(QString());
        return true;
    } catch (const std::exception& e) {
        FLastError = ExceptionMessage(e);
        // A time-out leaves waited false and its text is not among the excluded ones, so the
        // result is uncertain. An envelope with status 404 comes after waited was set and is
        // certain.
        FLastUncertain = !waited && ostrel::payment::MayHaveActed(FLastError);
        // With a model, its JSON is the third log value, matching the {Model} placeholder that
        // only the charge template has.
        if (model)
            Logger().LogError(e, QString::fromUtf8(operationTemplate),
                              {orText(paymentId), FLastError, QString::fromUtf8(model->Serialize())});
        else
            Logger().LogError(QString::fromUtf8(operationTemplate), {orText(paymentId), FLastError});
        return false;
    }
}

QString TNetsEasy::ChargePayment(const TNullable<QString>& ApaymentId, std::shared_ptr<const IapiNetsEasyChargePaymentRequestDTO> AModel)
{
    QString chargeId;
    const IapiModel* model = AModel.get();
    Run("En feil oppstod i NetsEasy ChargePayment for betaling id {PaymentId}, melding {ErrorMessage}, model {Model}", ApaymentId,
        [&] { return fNetsEasyClient->BeginChargePayment(ApaymentId, AModel); },
        [&](const auto& answer) {
            // Captured by reference because Run returns only a bool. The id stays empty when the
            // call fails before being judged.
            chargeId = answer->GetChargeId().GetValueOrDefault();
            return !chargeId.trimmed().isEmpty();
        },
        model ? model : &*std::make_shared<TapiNetsEasyChargePaymentRequestDTO>());
    // Run's result can be ignored here: a non-blank id is set only after a 200 envelope. An id of
    // spaces alone is turned into an empty string, so callers need only test for empty.
    return chargeId.trimmed().isEmpty() ? QString() : chargeId;
}

bool TNetsEasy::RefundCharge(const TNullable<QString>& ApaymentId, std::shared_ptr<const IapiNetsEasyRefundChargeRequestDTO> AModel)
{
    // A 200 status is the whole test here, so the judge accepts every envelope that reaches it.
    return Run("En feil oppstod i NetsEasy RefundCharge for betaling id {PaymentId}, melding {ErrorMessage}", ApaymentId,
               [&] { return fNetsEasyClient->BeginRefundCharge(ApaymentId, AModel); }, [](const auto&) { return true; });
}

bool TNetsEasy::CancelPayment(const TNullable<QString>& ApaymentId, std::shared_ptr<const IapiNetsEasyCancelPaymentRequestDTO> AModel)
{
    return Run("En feil oppstod i NetsEasy CancelPayment for betaling id {PaymentId}, melding {ErrorMessage}", ApaymentId,
               [&] { return fNetsEasyClient->BeginCancelPayment(ApaymentId, AModel); }, [](const auto&) { return true; });
}

std::shared_ptr<IapiNetsEasyGetPaymentResponsePaymentDTO> TNetsEasy::GetPayment(const TNullable<QString>& ApaymentId)
{
    std::shared_ptr<IapiNetsEasyGetPaymentResponsePaymentDTO> payment;
    Run("En feil oppstod i NetsEasy GetPayment for betaling id {PaymentId}, melding {ErrorMessage}", ApaymentId,
        [&] { return fNetsEasyClient->BeginGetPayment(ApaymentId); },
        [&](const auto& answer) {
            // A 200 envelope without a payment still counts as success: the result is null, yet
            // nothing is logged and LastError stays empty. A null result alone therefore does not
            // tell a failure from a missing payment.
            payment = answer->GetPayment();
            return true;
        });
    return payment;
}

// ---- Klarna -----------------------------------------------------------------------------------

namespace {

template <class Answer>
bool klarnaOk(const Answer& a)
{
    // The null test comes first, so an absent envelope reads as a refusal and klarnaError then
    // gives an empty text for it.
    return a && a->GetStatusCode() == 200;
}

template <class Answer>
QString klarnaError(const Answer& a)
{
    return a ? a->GetError().GetValueOrDefault() : QString();
}

} // namespace

bool TKlarnaCheckoutV3::ChargePayment(const QString& AReference, qint32 AAmount, const TNullable<QString>& ATransactionText,
                                      const TNullable<QString>& InternalReference)
{
    // Unlike the Vipps client, this one takes the amount before the text.
    const auto a = waitAndFree(fKlarnaClient->BeginCapturePayment(AReference, AAmount, ATransactionText, InternalReference), kTimeoutMs);
    if (klarnaOk(a)) {
        Logger().LogInformation(QStringLiteral("TKlarnaCheckoutV3.ChargePayment success, order id {orderId}, amount {Amount}"),
                                {AReference, AAmount});
        return true;
    }
    // The box comes before the log entry, and only for an envelope that was refused; an exception
    // from the wait leaves the method before either.
    Dialogs().Show(TMsgDlgType::mtError, QStringLiteral("En feil oppstod ved trekking av beløp hos Klarna (%1)").arg(klarnaError(a)));
    Logger().LogError(QStringLiteral("TKlarnaCheckoutV3.ChargePayment error, order id {orderId}, amount {Amount}, {Message}"),
                      {AReference, AAmount, klarnaError(a)});
    return false;
}

bool TKlarnaCheckoutV3::RefundPayment(const QString& AReference, qint32 AAmount, const TNullable<QString>& ATransactionText,
                                      const TNullable<QString>& InternalReference)
{
    const auto a = waitAndFree(fKlarnaClient->BeginRefundPayment(AReference, AAmount, ATransactionText, InternalReference), kTimeoutMs);
    if (klarnaOk(a)) {
        Logger().LogInformation(QStringLiteral("TKlarnaCheckoutV3.RefundPayment success, reference {OrderId}, amount {Amount}"),
                                {AReference, AAmount});
        return true;
    }
    Dialogs().Show(TMsgDlgType::mtError, QStringLiteral("En feil oppstod ved refundering av beløp hos Klarna (%1)").arg(klarnaError(a)));
    Logger().LogError(QStringLiteral("Error in TKlarnaCheckoutV3.RefundPayment, reference {OrderId}, statuscode {StatusCode}, error {ErrorMessage}"),
                      {AReference, a ? a->GetStatusCode() : 0, klarnaError(a)});
    return false;
}

bool TKlarnaCheckoutV3::ReleaseRemainingAutorization(const QString& AReference)
{
    const auto a = waitAndFree(fKlarnaClient->BeginReleaseRemainingAuthorization(AReference), kTimeoutMs);
    if (klarnaOk(a)) {
        Logger().LogInformation(QStringLiteral("TKlarnaCheckoutV3.ReleaseRemainingAutorization success, order id {orderId}"), {AReference});
        return true;
    }
    // A refusal shows no box here, nor in CancelOrder or DetailsPayment, so the caller must act on
    // the result if the user is to be told.
    Logger().LogError(QStringLiteral("TKlarnaCheckoutV3.ReleaseRemainingAutorization error, order id {orderId}, {Message}"),
                      {AReference, klarnaError(a)});
    return false;
}

bool TKlarnaCheckoutV3::CancelOrder(const QString& AReference)
{
    const auto a = waitAndFree(fKlarnaClient->BeginCancelOrder(AReference), kTimeoutMs);
    if (klarnaOk(a)) {
        Logger().LogInformation(QStringLiteral("TKlarnaCheckoutV3.CancelOrder success, order id {orderId}"), {AReference});
        return true;
    }
    Logger().LogError(QStringLiteral("TKlarnaCheckoutV3.CancelOrder error, order id {orderId}, {Message}"), {AReference, klarnaError(a)});
    return false;
}

std::shared_ptr<IapiKlarnaOrderDTO> TKlarnaCheckoutV3::DetailsPayment(const QString& AReference)
{
    const auto a = waitAndFree(fKlarnaClient->BeginDetailsPayment(AReference), kTimeoutMs);
    if (klarnaOk(a)) {
        Logger().LogInformation(QStringLiteral("TKlarnaCheckoutV3.DetailsPayment success, order id {orderId}"), {AReference});
        // Handed on unchecked, so the order can be null even after the success entry; callers must
        // test it in both cases.
        return a->GetResult();
    }
    Logger().LogError(QStringLiteral("DetailsPayment error, order id {orderId}, {Message}"), {AReference, klarnaError(a)});
    return nullptr;
}
