// The payment dialog's wrappers of the payment routes, one per provider: each operation starts
// its route's worker, waits for it while the user-interface thread processes events, judges
// the envelope's statusCode (200 is success), writes its log entry and frees the worker (also
// after a time-out, which therefore returns only once the request has ended).
//
//   TVippsV2            10000 ms; errors of the wait reach the caller; refusals give false
//   TNetsEasy           10000 ms; nothing is raised: every failure is a log entry and an empty
//                       or false result (LastCallUncertain tells a refusal from no answer)
//   TKlarnaCheckoutV3   60000 ms; a refused charge or refund shows its error box; errors of
//                       the wait reach the caller
//
// Amounts are minor units, made from the order's TCurrency amounts by ToMinorUnits.
#pragma once

#include "paymentclient.h"

#include <memory>

class TVippsV2 {
public:
    static constexpr int kTimeoutMs = 10000;
    explicit TVippsV2(const TpaymentClientSettings& settings) : paymentClientSettings(settings) {}
    TVippsV2(const QString& baseURL, const QString& Username, const QString& Password)
        : TVippsV2(TpaymentClientSettings{.BaseUrl = baseURL, .Username = Username, .Password = Password})
    {
    }

    const TapiVippsClient& VippsClient();

    bool Capture(const TNullable<QString>& AOrderId, qint32 AAmount, const TNullable<QString>& AtransactionText);
    bool Refund(const TNullable<QString>& AOrderId, qint32 AAmount, const TNullable<QString>& AtransactionText);
    // Always with the transaction text "Avbrutt".
    bool CancelPayment(const TNullable<QString>& AOrderId);
    // The envelope's payment details whatever the status; nil when the answer held none.
    std::shared_ptr<IapiVippsDetailsResponse> DetailsPayment(const TNullable<QString>& AOrderId);

    // The provider's error messages of an envelope, joined with ", ".
    static QString ErrorText(const TapiModelList<IapiVippsErrorModel>& errors);

private:
    std::unique_ptr<TapiVippsClient> fapiVippsClient;
    TpaymentClientSettings paymentClientSettings;
};

class TNetsEasy {
public:
    static constexpr int kTimeoutMs = 10000;
    explicit TNetsEasy(const TpaymentClientSettings& settings)
        : fNetsEasyClient(std::make_unique<TapiNetsEasyClient>(settings)), fPaymentClientSettings(settings)
    {
    }
    TNetsEasy(const QString& BaseUrl, const QString& Username, const QString& Password)
        : TNetsEasy(TpaymentClientSettings{.BaseUrl = BaseUrl, .Username = Username, .Password = Password})
    {
    }

    const TapiNetsEasyClient& NetsEasyClient() const { return *fNetsEasyClient; }

    // The charge id, or empty when the charge failed.
    QString ChargePayment(const TNullable<QString>& ApaymentId, std::shared_ptr<const IapiNetsEasyChargePaymentRequestDTO> AModel);
    bool RefundCharge(const TNullable<QString>& ApaymentId, std::shared_ptr<const IapiNetsEasyRefundChargeRequestDTO> AModel);
    bool CancelPayment(const TNullable<QString>& ApaymentId, std::shared_ptr<const IapiNetsEasyCancelPaymentRequestDTO> AModel);
    std::shared_ptr<IapiNetsEasyGetPaymentResponsePaymentDTO> GetPayment(const TNullable<QString>& ApaymentId);

    // The last operation failed without an answer (time-out, transport error, an HTTP error of
    // the service that may have acted), so the provider may have done it.
    bool LastCallUncertain() const { return FLastUncertain; }
    // The message of the last failure, empty after a success.
    const QString& LastError() const { return FLastError; }

    // The message of an envelope status other than 200.
    static QString StatusMessage(int statusCode);

private:
    template <class Call, class Judge>
    bool Run(const char* operationTemplate, const TNullable<QString>& paymentId, Call&& start, Judge&& judge,
             const IapiModel* model = nullptr);

    std::unique_ptr<TapiNetsEasyClient> fNetsEasyClient;
    TpaymentClientSettings fPaymentClientSettings;
    bool FLastUncertain = false;
    QString FLastError;
};

class TKlarnaCheckoutV3 {
public:
    static constexpr int kTimeoutMs = 60000;
    explicit TKlarnaCheckoutV3(const TpaymentClientSettings& settings)
        : fKlarnaClient(std::make_unique<TapiKlarnaClient>(settings)), fPaymentClientSettings(settings)
    {
    }
    TKlarnaCheckoutV3(const QString& BaseUrl, const QString& Username, const QString& Password)
        : TKlarnaCheckoutV3(TpaymentClientSettings{.BaseUrl = BaseUrl, .Username = Username, .Password = Password})
    {
    }

    const TapiKlarnaClient& KlarnaClient() const { return *fKlarnaClient; }

    bool ChargePayment(const QString& AReference, qint32 AAmount, const TNullable<QString>& ATransactionText,
                       const TNullable<QString>& InternalReference);
    bool RefundPayment(const QString& AReference, qint32 AAmount, const TNullable<QString>& ATransactionText,
                       const TNullable<QString>& InternalReference);
    bool ReleaseRemainingAutorization(const QString& AReference);
    bool CancelOrder(const QString& AReference);
    std::shared_ptr<IapiKlarnaOrderDTO> DetailsPayment(const QString& AReference);

private:
    std::unique_ptr<TapiKlarnaClient> fKlarnaClient;
    TpaymentClientSettings fPaymentClientSettings;
};

namespace ostrel::payment {
// Whether a failed call may have reached the provider: every failure but an address refused
// before sending, a missing address and an HTTP 4xx answer of the service.
bool MayHaveActed(const QString& callError);
} // namespace ostrel::payment
