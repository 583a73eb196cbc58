// The provider steps of the payment dialog for Netaxept, Vipps, Nets Easy and Klarna
// Checkout: each call creates its provider's wrapper with the endpoint and credentials the
// payment row resolves to and the key of the open payment operation, makes the call, and
// reads the provider's view of the payment back into the summary. Aera, Arvato and AfterPay
// are not reachable here; Netaxept only with a service (its SOAP binding) set.
//
// Outcomes: a refusal is Failed; a call without an answer (a time-out, a transport error, an
// HTTP error of the service that may have acted) is Uncertain, and the next operation on the
// row first settles it from the provider's state (Settle) without sending it again.
#pragma once

#include "betalemodel.h"
#include "netaxept.h"
#include "paymentsteps.h"

#include "api/models/nullable.h"
#include "core/currency.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

struct TpaymentClientSettings;

// One order item of a Nets Easy charge, refund or cancellation, in minor units.
struct TNetsEasyOrderItem {
    QString Reference, ProductName;
    qint32 Quantity = 0;
    QString ProductUnit;
    qint32 UnitPrice = 0, TaxRate = 0, TaxAmount = 0, GrossTotalAmount = 0, NetTotalAmount = 0;
    friend bool operator==(const TNetsEasyOrderItem&, const TNetsEasyOrderItem&) = default;
};
enum class TNetsEasyItemsFor { Charge, Refund, Cancel };

class TProviderPaymentSteps : public IPaymentProviderSteps {
public:
    explicit TProviderPaymentSteps(std::shared_ptr<INetaxept> netaxept = nullptr) : FNetaxept(std::move(netaxept)) {}

    QString Unavailable(TBetalingstilbyder provider) const override;
    void Refresh(TBetaleModel& model, TBetalingstilbyder provider, const TRefresh& refresh) override;
    TStepResult Run(TBetaleModel& model, TBetalingstilbyder provider, const TPaymentCall& call) override;
    TStepOutcome Settle(TBetaleModel& model, TBetalingstilbyder provider, const TUnsettledOperation& operation) override;

    // ---- the steps, as the dialog's manual operations call them too ------------------------
    // Raises "Maks beløp er %s. Du forsøker %s med beløp %s" above the maximum by more than
    // 0.005, else returns the amount to send (the maximum when just above it).
    static TCurrency CheckedAmount(const TBetalingSammendrag& summary, const QString& operation, TCurrency amount);

    TStepResult NetsProcess(TBetaleModel& model, const QString& reference, const QString& operation, const QString& description,
                            TCurrency amount, const QString& operationKey);
    void NetsQuery(TBetaleModel& model, const QString& reference, bool writeConfirmed);

    TStepResult VippsProcess(TBetaleModel& model, const QString& reference, const QString& operation, bool silent,
                             const QString& description, TCurrency amount, const QString& operationKey);
    // writeConfirmed with an amount writes it, without one the captured amount.
    void VippsDetails(TBetaleModel& model, const QString& reference, bool writeConfirmed, std::optional<TCurrency> amount);

    // The order items of an order for a charge or refund (delivered lines) or a cancellation
    // (the undelivered rest), foreign-currency prices converted at the order's rate.
    static QList<TNetsEasyOrderItem> NetsEasyOrderItems(int orId, TNetsEasyItemsFor purpose);
    TStepResult NetsEasyChargePayment(TBetaleModel& model, const QString& paymentId, int orderId, bool silent, TCurrency amount,
                                      const QString& operationKey);
    TStepResult NetsEasyRefundCharge(TBetaleModel& model, const QString& chargeId, int orderId, bool silent, TCurrency amount,
                                     const QString& operationKey);
    TStepResult NetsEasyCancelPayment(TBetaleModel& model, const QString& paymentId, int orderId, bool silent, TCurrency amount,
                                      const QString& operationKey);
    void NetsEasyDetails(TBetaleModel& model, bool writeConfirmed, std::optional<TCurrency> amount);

    TStepResult KlarnaChargePayment(TBetaleModel& model, const QString& reference, const QString& text, TCurrency amount,
                                    const QString& operationKey);
    TStepResult KlarnaRefundPayment(TBetaleModel& model, const QString& reference, const QString& text, TCurrency amount,
                                    const QString& operationKey);
    TStepResult KlarnaReleaseRemainingAutorization(TBetaleModel& model, const QString& reference, const QString& operationKey);
    TStepResult KlarnaCancelOrder(TBetaleModel& model, const QString& reference, const QString& operationKey);
    // ProductOrder/ProcessPayment of the REST API service; raises on a time-out or transport error.
    static bool KlarnaProcessPayment(int orId);
    // Tells the REST API service that the order's payment changed; never raises.
    static void CaptureNotifyOstrelAPI(int orId);
    void KlarnaDetails(TBetaleModel& model, bool writeConfirmed, std::optional<TCurrency> amount);
    // No other order with the same Klarna reference has a confirmed amount.
    static bool KlarnaCanCancel(TBetaleModel& model);

    static QString KlarnaStatusText(int status);

private:
    static TpaymentClientSettings VippsSettings(const TBetaleModel& model, const QString& operationKey);
    static TpaymentClientSettings NetsEasySettings(const TBetaleModel& model, const QString& operationKey);
    static TpaymentClientSettings KlarnaSettings(const TBetaleModel& model, const QString& operationKey);

    std::shared_ptr<INetaxept> FNetaxept;
    // Netaxept: what the transaction had captured and credited before the first attempt of
    // an operation, so a retry first asks whether an earlier attempt went through.
    QHash<QString, std::pair<TCurrency, TCurrency>> FNetsBefore;
};
