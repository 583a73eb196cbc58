/*
 * Maps each payment route to one HTTP request: a verb, a relative path, optional query values and
 * an optional model as the body. The Begin methods pass these with the client's fSettings to the
 * route's worker type, whose static Begin returns the call handed back to the caller. All but the
 * Vipps callback go through the start template; the callback needs its order id in the path.
 * Nothing here checks arguments or looks at an answer, so both are left to the caller and the
 * worker.
 */
#include "paymentclient.h"

namespace {

using V = TPaymentVerb;

// Takes an amount already in minor units: 123.45 is passed as 12345 and becomes "12345". The
// result has a value even for 0 ("0"), which is why an amount is sent where an identifier without
// a value is left out. A qint32 ends at 2147483647, or 21474836.47 in major units, so callers must
// convert within that range.
TNullable<QString> amountText(qint32 amount) { return QString::number(amount); }

// W appears only in the return type and cannot be deduced, so each caller names its worker; that
// choice also fixes the response model. Query and body default to empty for routes without them. A
// route with a body but no query still has to pass {} to reach the fourth parameter.
template <class W>
TapiPaymentCall<W> start(const TpaymentClientSettings& s, V verb, const char* path, TPaymentQuery query = {},
                         std::shared_ptr<const IapiModel> body = {})
{
    // The path goes through fromLatin1, so route literals must stay within Latin-1. Query values
    // travel separately from the path, although each path literal ends in "?".
    return W::Begin(s, {.Verb = verb, .Path = QString::fromLatin1(path), .Query = std::move(query), .Body = std::move(body)});
}

} // namespace

// ---- Vipps ------------------------------------------------------------------------------------

TapiPaymentCall<TapiVippsInitiatePaymentThread> TapiVippsClient::BeginInitiatePayment(const TNullable<QString>& phoneNumber,
                                                                                      const TNullable<QString>& orderId, qint32 amount,
                                                                                      const TNullable<QString>& transactionText) const
{
    // The pairs are listed in the order of the parameters. Phone number, order id and text share
    // one type, so swapped arguments compile and would only show up in the request.
    return start<TapiVippsInitiatePaymentThread>(fSettings, V::Post, "vipps/v2/initiatepayment?",
                                                 {{QStringLiteral("phoneNumber"), phoneNumber},
                                                  {QStringLiteral("orderId"), orderId},
                                                  {QStringLiteral("amount"), amountText(amount)},
                                                  {QStringLiteral("transactionText"), transactionText}});
}

// The only route with a placeholder in its path. It bypasses start, which has no argument for
// OrderIdInPath and PathOrderId.
TapiPaymentCall<TapiVippsCallbackThread> TapiVippsClient::BeginCallback(const TNullable<QString>& orderId,
                                                                        std::shared_ptr<const IapiVippsCallback> model) const
{
    // The id goes into PathOrderId and not into Query; the text "{orderId}" in the path and the
    // OrderIdInPath flag belong together, so change them as a pair.
    return TapiVippsCallbackThread::Begin(fSettings, {.Verb = V::Post, .Path = QStringLiteral("vipps/v2/payments/{orderId}?"),
                                                      .Body = std::move(model), .OrderIdInPath = true, .PathOrderId = orderId});
}

// The text comes before the amount here, while the Klarna capture takes the amount first; check
// the order when copying a call from one provider to the other.
TapiPaymentCall<TapiVippsCapturePaymentThread> TapiVippsClient::BeginCapturePayment(const TNullable<QString>& orderId,
                                                                                    const TNullable<QString>& transactionText,
                                                                                    qint32 amount) const
{
    // The order id and amount are the whole instruction: no amount already captured is read or
    // compared before the request starts.
    return start<TapiVippsCapturePaymentThread>(fSettings, V::Post, "vipps/v2/capturepayment?",
                                                {{QStringLiteral("orderId"), orderId},
                                                 {QStringLiteral("transactionText"), transactionText},
                                                 {QStringLiteral("amount"), amountText(amount)}});
}

// Same parameters and query names as the capture; only the path and the worker type tell the two
// apart, and with them the direction the money moves.
TapiPaymentCall<TapiVippsRefundPaymentThread> TapiVippsClient::BeginRefundPayment(const TNullable<QString>& orderId,
                                                                                  const TNullable<QString>& transactionText,
                                                                                  qint32 amount) const
{
    return start<TapiVippsRefundPaymentThread>(fSettings, V::Post, "vipps/v2/refundpayment?",
                                               {{QStringLiteral("orderId"), orderId},
                                                {QStringLiteral("transactionText"), transactionText},
                                                {QStringLiteral("amount"), amountText(amount)}});
}

// Takes no amount, so a caller cannot ask for part of a payment to be cancelled. The verb is PUT,
// unlike the POST of the capture and refund.
TapiPaymentCall<TapiVippsCancelPaymentThread> TapiVippsClient::BeginCancelPayment(const TNullable<QString>& orderId,
                                                                                  const TNullable<QString>& transactionText) const
{
    return start<TapiVippsCancelPaymentThread>(fSettings, V::Put, "vipps/v2/cancelpayment?",
                                               {{QStringLiteral("orderId"), orderId},
                                                {QStringLiteral("transactionText"), transactionText}});
}

// A GET with the order id alone.
TapiPaymentCall<TapiVippsDetailsPaymentThread> TapiVippsClient::BeginDetailsPayment(const TNullable<QString>& orderId) const
{
    return start<TapiVippsDetailsPaymentThread>(fSettings, V::Get, "vipps/v2/detailspayment?", {{QStringLiteral("orderId"), orderId}});
}

// ---- Nets Easy --------------------------------------------------------------------------------

TapiPaymentCall<TapiNetsEasyCreatePaymentThread> TapiNetsEasyClient::BeginCreatePayment(
    std::shared_ptr<const IapiNetsEasyCreatePaymentRequestDTO> model) const
{
    // The payment is described by the model alone; the {} fills the query's place. The move hands
    // on this method's own reference, so a caller that kept its pointer still shares the same
    // model.
    return start<TapiNetsEasyCreatePaymentThread>(fSettings, V::Post, "netseasy/v1/createpayment?", {}, std::move(model));
}

// Keyed by the payment id, as are the other Nets Easy routes except creating a payment and
// refunding.
TapiPaymentCall<TapiNetsEasyGetPaymentThread> TapiNetsEasyClient::BeginGetPayment(const TNullable<QString>& paymentId) const
{
    return start<TapiNetsEasyGetPaymentThread>(fSettings, V::Get, "netseasy/v1/getpayment?", {{QStringLiteral("paymentId"), paymentId}});
}

TapiPaymentCall<TapiNetsEasyChargePaymentThread> TapiNetsEasyClient::BeginChargePayment(
    const TNullable<QString>& paymentId, std::shared_ptr<const IapiNetsEasyChargePaymentRequestDTO> model) const
{
    // The id goes in the query and the rest in the body, so an amount to charge has to be in the
    // model; there is no amount parameter as with Vipps.
    return start<TapiNetsEasyChargePaymentThread>(fSettings, V::Post, "netseasy/v1/chargepayment?",
                                                  {{QStringLiteral("paymentId"), paymentId}}, std::move(model));
}

// Refunds are addressed by charge and not by payment. Both ids are nullable strings, so a payment
// id passed here compiles and is sent under the name chargeId.
TapiPaymentCall<TapiNetsEasyRefundChargeThread> TapiNetsEasyClient::BeginRefundCharge(
    const TNullable<QString>& chargeId, std::shared_ptr<const IapiNetsEasyRefundChargeRequestDTO> model) const
{
    return start<TapiNetsEasyRefundChargeThread>(fSettings, V::Post, "netseasy/v1/refundcharge?",
                                                 {{QStringLiteral("chargeId"), chargeId}}, std::move(model));
}

// Unlike the cancel routes of Vipps and Klarna, this one is a POST and takes a model.
TapiPaymentCall<TapiNetsEasyCancelPaymentThread> TapiNetsEasyClient::BeginCancelPayment(
    const TNullable<QString>& paymentId, std::shared_ptr<const IapiNetsEasyCancelPaymentRequestDTO> model) const
{
    return start<TapiNetsEasyCancelPaymentThread>(fSettings, V::Post, "netseasy/v1/cancelpayment?",
                                                  {{QStringLiteral("paymentId"), paymentId}}, std::move(model));
}

TapiPaymentCall<TapiNetsEasyUpdatePaymentReferenceThread> TapiNetsEasyClient::BeginUpdatePaymentReference(
    const TNullable<QString>& paymentId, std::shared_ptr<const IapiNetsEasyUpdatePaymentReferenceRequestDTO> model) const
{
    // Which reference is set comes from the model; paymentId only selects the payment.
    return start<TapiNetsEasyUpdatePaymentReferenceThread>(fSettings, V::Post, "netseasy/v1/updatepaymentreference?",
                                                           {{QStringLiteral("paymentId"), paymentId}}, std::move(model));
}

TapiPaymentCall<TapiNetsEasyUpdateOrderLinesThread> TapiNetsEasyClient::BeginUpdateOrderLines(
    const TNullable<QString>& paymentId, std::shared_ptr<const IapiNetsEasyUpdateOrderLinesRequestDTO> model) const
{
    // The order lines are carried by the model, so this method neither builds nor totals them.
    return start<TapiNetsEasyUpdateOrderLinesThread>(fSettings, V::Post, "netseasy/v1/updateorderlines?",
                                                     {{QStringLiteral("paymentId"), paymentId}}, std::move(model));
}

// ---- Klarna -----------------------------------------------------------------------------------

TapiPaymentCall<TapiKlarnaCreateOrderThread> TapiKlarnaClient::BeginCreateOrder(std::shared_ptr<const IapiKlarnaCreateOrderDTO> request) const
{
    // There is no order id to pass yet, so the model is the only input.
    return start<TapiKlarnaCreateOrderThread>(fSettings, V::Post, "klarna/v3/createorder?", {}, std::move(request));
}

TapiPaymentCall<TapiKlarnaDetailsPaymentThread> TapiKlarnaClient::BeginDetailsPayment(const TNullable<QString>& orderId) const
{
    // The route is called getorder although the method and worker speak of payment details; search
    // for the path when matching requests to this code.
    return start<TapiKlarnaDetailsPaymentThread>(fSettings, V::Get, "klarna/v3/getorder?", {{QStringLiteral("orderId"), orderId}});
}

// The amount stands second, before the two texts. Swapping transactionText and internalReference
// goes unnoticed by the compiler.
TapiPaymentCall<TapiKlarnaCapturePaymentThread> TapiKlarnaClient::BeginCapturePayment(const TNullable<QString>& orderId, qint32 amount,
                                                                                      const TNullable<QString>& transactionText,
                                                                                      const TNullable<QString>& internalReference) const
{
    return start<TapiKlarnaCapturePaymentThread>(fSettings, V::Post, "klarna/v3/capture?",
                                                 {{QStringLiteral("orderId"), orderId},
                                                  {QStringLiteral("amount"), amountText(amount)},
                                                  {QStringLiteral("transactionText"), transactionText},
                                                  {QStringLiteral("internalReference"), internalReference}});
}

// The variant for captures given by order lines. Unlike BeginCapturePayment it has no separate
// order id or amount, so the request model must identify the order itself.
TapiPaymentCall<TapiKlarnaCapturePaymentWithOrderLinesThread> TapiKlarnaClient::BeginCapturePaymentWithOrderLines(
    std::shared_ptr<const IapiKlarnaCaptureWithOrderLinesRequestDTO> request) const
{
    return start<TapiKlarnaCapturePaymentWithOrderLinesThread>(fSettings, V::Post, "klarna/v3/capturewithorderlines?", {},
                                                               std::move(request));
}

TapiPaymentCall<TapiKlarnaRefundPaymentThread> TapiKlarnaClient::BeginRefundPayment(const TNullable<QString>& orderId, qint32 amount,
                                                                                    const TNullable<QString>& transactionText,
                                                                                    const TNullable<QString>& internalReference) const
{
    // Sends the same four query names as the capture route, so the path is what makes this a
    // refund.
    return start<TapiKlarnaRefundPaymentThread>(fSettings, V::Post, "klarna/v3/refund?",
                                                {{QStringLiteral("orderId"), orderId},
                                                 {QStringLiteral("amount"), amountText(amount)},
                                                 {QStringLiteral("transactionText"), transactionText},
                                                 {QStringLiteral("internalReference"), internalReference}});
}

// Shares its response type with BeginRefundPayment, so a caller can handle both results alike;
// only the input differs.
TapiPaymentCall<TapiKlarnaRefundPaymentWithOrderLinesThread> TapiKlarnaClient::BeginRefundPaymentWithOrderLines(
    std::shared_ptr<const IapiKlarnaRefundWithOrderLinesRequestDTO> request) const
{
    return start<TapiKlarnaRefundPaymentWithOrderLinesThread>(fSettings, V::Post, "klarna/v3/refundwithorderlines?", {},
                                                              std::move(request));
}

// Takes the order id and no amount, so the caller cannot choose how much of the authorization to
// release.
TapiPaymentCall<TapiKlarnaReleaseRemainingAuthorizationThread> TapiKlarnaClient::BeginReleaseRemainingAuthorization(
    const TNullable<QString>& orderId) const
{
    return start<TapiKlarnaReleaseRemainingAuthorizationThread>(fSettings, V::Put, "klarna/v3/releaseremainingauthorization?",
                                                                {{QStringLiteral("orderId"), orderId}});
}

// Has the same shape as the release above but its own route; the two are not interchangeable for
// an order.
TapiPaymentCall<TapiKlarnaCancelOrderThread> TapiKlarnaClient::BeginCancelOrder(const TNullable<QString>& orderId) const
{
    return start<TapiKlarnaCancelOrderThread>(fSettings, V::Put, "klarna/v3/cancelorder?", {{QStringLiteral("orderId"), orderId}});
}
