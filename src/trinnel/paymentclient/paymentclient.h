// The endpoint clients of the payment routes: one start operation per route (Begin...), each
// returning the route's running worker, which belongs to the caller (wait, then free it).
// Identifier parameters are sent only when they have a value; amounts are minor units and
// always sent.
#pragma once

#include "paymentclientbase.h"
#include "trinnel/paymentmodels/klarnacreateordermodels.h"
#include "trinnel/paymentmodels/klarnamodels.h"
#include "trinnel/paymentmodels/netseasymodels.h"
#include "trinnel/paymentmodels/vippsmodels.h"

// Pastes Name into the worker's alias and Model into the names of its result interface and class.
// With VippsCapturePayment and VippsCaptureResponseDTO it gives TapiVippsCapturePaymentThread, a
// TapiPaymentThread over std::shared_ptr<IapiVippsCaptureResponseDTO> and
// TapiVippsCaptureResponseDTO. Both pasted model names must exist in the included model headers,
// letter for letter.
#define OSTREL_PAY_WORKER(Name, Model) using Tapi##Name##Thread = TapiPaymentThread<std::shared_ptr<Iapi##Model>, Tapi##Model>;
// One row per route that answers with a model. Rows with the same model give the same type under
// two names: the two Klarna captures do, and so do the two Klarna refunds. Such pairs cannot be
// told apart by overloads or template specializations.
OSTREL_PAY_WORKER(VippsInitiatePayment, VippsInitiatePaymentResponseDTO)
OSTREL_PAY_WORKER(VippsCapturePayment, VippsCaptureResponseDTO)
OSTREL_PAY_WORKER(VippsRefundPayment, VippsRefundResponseDTO)
OSTREL_PAY_WORKER(VippsCancelPayment, VippsCancelResponseDTO)
OSTREL_PAY_WORKER(VippsDetailsPayment, VippsDetailsResponseDTO)
OSTREL_PAY_WORKER(NetsEasyCreatePayment, NetsEasyCreatePaymentResponseDTO)
OSTREL_PAY_WORKER(NetsEasyGetPayment, NetsEasyGetPaymentResponseDTO)
OSTREL_PAY_WORKER(NetsEasyChargePayment, NetsEasyChargePaymentResponseDTO)
OSTREL_PAY_WORKER(NetsEasyRefundCharge, NetsEasyRefundChargeResponseDTO)
OSTREL_PAY_WORKER(NetsEasyCancelPayment, NetsEasyCancelPaymentResponseDTO)
OSTREL_PAY_WORKER(NetsEasyUpdatePaymentReference, NetsEasyUpdatePaymentReferenceResponseDTO)
OSTREL_PAY_WORKER(NetsEasyUpdateOrderLines, NetsEasyUpdateOrderLinesResponseDTO)
OSTREL_PAY_WORKER(KlarnaCreateOrder, KlarnaCreateOrderResponseDTO)
OSTREL_PAY_WORKER(KlarnaDetailsPayment, KlarnaGetOrderResponseDTO)
OSTREL_PAY_WORKER(KlarnaCapturePayment, KlarnaCaptureResponseDTO)
OSTREL_PAY_WORKER(KlarnaCapturePaymentWithOrderLines, KlarnaCaptureResponseDTO)
OSTREL_PAY_WORKER(KlarnaRefundPayment, KlarnaRefundResponseDTO)
OSTREL_PAY_WORKER(KlarnaRefundPaymentWithOrderLines, KlarnaRefundResponseDTO)
OSTREL_PAY_WORKER(KlarnaReleaseRemainingAuthorization, KlarnaReleaseRemainingAutorizationResponseDTO)
OSTREL_PAY_WORKER(KlarnaCancelOrder, KlarnaCancelOrderResponseDTO)
#undef OSTREL_PAY_WORKER
using TapiVippsCallbackThread = TapiPaymentThread<TNullable<QString>>;

// Another name for TapiCallPtr and not a new type, so a call can be passed wherever a TapiCallPtr
// of the same worker is expected.
template <class W>
using TapiPaymentCall = TapiCallPtr<W>;

// Adds no state to the base client: it inherits the constructors, and its const methods read the
// base's settings. Every route but the callback is keyed or described by query values alone.
class TapiVippsClient : public ostrel::payment::TapiBaseClient {
public:
    using ostrel::payment::TapiBaseClient::TapiBaseClient;
    // The only Vipps method that does not take the order id first; the phone number leads.
    TapiPaymentCall<TapiVippsInitiatePaymentThread> BeginInitiatePayment(const TNullable<QString>& phoneNumber,
                                                                         const TNullable<QString>& orderId, qint32 amount,
                                                                         const TNullable<QString>& transactionText) const;
    // Its worker's result is a nullable string and not a response model, so its alias is written
    // out below the macro rows.
    TapiPaymentCall<TapiVippsCallbackThread> BeginCallback(const TNullable<QString>& orderId,
                                                           std::shared_ptr<const IapiVippsCallback> model) const;
    // The amount is in minor units, so 99.50 is passed as 9950; passing 99 would ask for 0.99.
    TapiPaymentCall<TapiVippsCapturePaymentThread> BeginCapturePayment(const TNullable<QString>& orderId,
                                                                       const TNullable<QString>& transactionText, qint32 amount) const;
    // Has the same signature as BeginCapturePayment, so the compiler will not notice if one is
    // called for the other.
    TapiPaymentCall<TapiVippsRefundPaymentThread> BeginRefundPayment(const TNullable<QString>& orderId,
                                                                     const TNullable<QString>& transactionText, qint32 amount) const;
    // The text is nullable, as in the capture and refund.
    TapiPaymentCall<TapiVippsCancelPaymentThread> BeginCancelPayment(const TNullable<QString>& orderId,
                                                                     const TNullable<QString>& transactionText) const;
    // Starts a read; the figures come with the worker's result and not from this call.
    TapiPaymentCall<TapiVippsDetailsPaymentThread> BeginDetailsPayment(const TNullable<QString>& orderId) const;
};

// Nets Easy requests carry their content in a model, with at most one id beside it. The ids are of
// two kinds: a payment id in most methods, a charge id for the refund.
class TapiNetsEasyClient : public ostrel::payment::TapiBaseClient {
public:
    using ostrel::payment::TapiBaseClient::TapiBaseClient;
    // Model parameters are shared pointers to const, so the client cannot alter a request through
    // them.
    TapiPaymentCall<TapiNetsEasyCreatePaymentThread> BeginCreatePayment(std::shared_ptr<const IapiNetsEasyCreatePaymentRequestDTO> model) const;
    TapiPaymentCall<TapiNetsEasyGetPaymentThread> BeginGetPayment(const TNullable<QString>& paymentId) const;
    TapiPaymentCall<TapiNetsEasyChargePaymentThread> BeginChargePayment(const TNullable<QString>& paymentId,
                                                                        std::shared_ptr<const IapiNetsEasyChargePaymentRequestDTO> model) const;
    // The caller needs the id of the charge to refund; a payment id alone is not enough to call
    // this.
    TapiPaymentCall<TapiNetsEasyRefundChargeThread> BeginRefundCharge(const TNullable<QString>& chargeId,
                                                                      std::shared_ptr<const IapiNetsEasyRefundChargeRequestDTO> model) const;
    TapiPaymentCall<TapiNetsEasyCancelPaymentThread> BeginCancelPayment(const TNullable<QString>& paymentId,
                                                                        std::shared_ptr<const IapiNetsEasyCancelPaymentRequestDTO> model) const;
    // Takes the payment id beside the model, so the payment to change is not read from the model
    // here.
    TapiPaymentCall<TapiNetsEasyUpdatePaymentReferenceThread> BeginUpdatePaymentReference(
        const TNullable<QString>& paymentId, std::shared_ptr<const IapiNetsEasyUpdatePaymentReferenceRequestDTO> model) const;
    TapiPaymentCall<TapiNetsEasyUpdateOrderLinesThread> BeginUpdateOrderLines(
        const TNullable<QString>& paymentId, std::shared_ptr<const IapiNetsEasyUpdateOrderLinesRequestDTO> model) const;
};

// Captures and refunds come in two forms: by order id and amount, or by a request model with order
// lines. Both forms give the same response type.
class TapiKlarnaClient : public ostrel::payment::TapiBaseClient {
public:
    using ostrel::payment::TapiBaseClient::TapiBaseClient;
    TapiPaymentCall<TapiKlarnaCreateOrderThread> BeginCreateOrder(std::shared_ptr<const IapiKlarnaCreateOrderDTO> request) const;
    TapiPaymentCall<TapiKlarnaDetailsPaymentThread> BeginDetailsPayment(const TNullable<QString>& orderId) const;
    // The amount is minor units as a qint32, placed before the texts, unlike the Vipps capture.
    TapiPaymentCall<TapiKlarnaCapturePaymentThread> BeginCapturePayment(const TNullable<QString>& orderId, qint32 amount,
                                                                        const TNullable<QString>& transactionText,
                                                                        const TNullable<QString>& internalReference) const;
    TapiPaymentCall<TapiKlarnaCapturePaymentWithOrderLinesThread> BeginCapturePaymentWithOrderLines(
        std::shared_ptr<const IapiKlarnaCaptureWithOrderLinesRequestDTO> request) const;
    TapiPaymentCall<TapiKlarnaRefundPaymentThread> BeginRefundPayment(const TNullable<QString>& orderId, qint32 amount,
                                                                      const TNullable<QString>& transactionText,
                                                                      const TNullable<QString>& internalReference) const;
    TapiPaymentCall<TapiKlarnaRefundPaymentWithOrderLinesThread> BeginRefundPaymentWithOrderLines(
        std::shared_ptr<const IapiKlarnaRefundWithOrderLinesRequestDTO> request) const;
    // Separate from BeginCancelOrder, with its own response model, so the two results cannot be
    // handled as one type.
    TapiPaymentCall<TapiKlarnaReleaseRemainingAuthorizationThread> BeginReleaseRemainingAuthorization(const TNullable<QString>& orderId) const;
    TapiPaymentCall<TapiKlarnaCancelOrderThread> BeginCancelOrder(const TNullable<QString>& orderId) const;
};
