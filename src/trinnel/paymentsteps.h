// The steps of each payment provider behind one small interface: the payment dialog's rules
// (TBetaleModel) decide what is captured, credited, invoiced or released and for how much;
// the steps talk to the provider. Each operation carries the key of the operation row the
// database started for it (dbo.StartBetalingOperasjon), so a call that is repeated after a
// time-out can be recognised by the provider side, and none runs twice.
#pragma once

#include "core/currency.h"

#include <QString>
#include <memory>

class TBetaleModel;

// The providers the dialog knows; any other (or none) has no provider operation.
enum class TBetalingstilbyder { Ingen, Nets, Arvato, AfterPay, Vipps, Aera, NetsEasy, KlarnaCheckout };

// The provider's name as the messages give it.
QString BetalingstilbyderNavn(TBetalingstilbyder provider);

// What one provider call is.
enum class TPaymentStep {
    NetsProcess,                        // Netaxept: capture or credit of a transaction
    AeraProcess,                        // Aera: capture, collect or refund
    ArvatoCreateInvoice,                // Arvato: the invoice of the order
    AfterPayCreateInvoice,              // AfterPay: the invoice of the order
    VippsProcess,                       // Vipps: capture or credit
    NetsEasyChargePayment,              // Nets Easy: a charge of the payment
    NetsEasyRefundCharge,               // Nets Easy: a refund against a charge
    KlarnaProcessPayment,               // Klarna Checkout: the whole order captured by the REST service
    KlarnaChargePayment,                // Klarna Checkout: a capture
    KlarnaRefundPayment,                // Klarna Checkout: a refund
    KlarnaReleaseRemainingAutorization, // Klarna Checkout: the rest of the reservation released
    KlarnaCancelOrder,                  // Klarna Checkout: the order cancelled
};

// The operation kinds of dbo.StartBetalingOperasjon.
enum class TPaymentOperationKind { Capture, Credit, Cancel, Release, Invoice };
QString PaymentOperationKindText(TPaymentOperationKind kind); // "CAPTURE", "CREDIT", ...

struct TPaymentCall {
    TPaymentStep Step = TPaymentStep::NetsProcess;
    QString OperationKey;         // the open operation's key
    int OrId = 0;
    int OrbId = 0;
    QString Reference;            // the provider's reference the call works on
    QString Operation;            // "CAPTURE" or "CREDIT" for Netaxept and Vipps
    QString Text;                 // the transaction text, naming the database login
    TCurrency Amount;             // two decimals; Aera's refund is negative
    TCurrency Vat;                // Aera
    TCurrency Net;                // Aera
    bool Partial = false;         // Aera: a capture of part of the payment, with the delivered lines
    bool CaptureProduct = false;  // Aera: product 15 captures instead of collecting
    QString Currency;             // Aera: the order's currency
};

enum class TStepOutcome {
    Done,      // the provider did it
    Failed,    // the provider refused it, or it was never sent
    Uncertain, // no answer (time-out, transport error): the provider may have done it
};

struct TStepResult {
    TStepOutcome Outcome = TStepOutcome::Failed;
    QString Message; // why it failed, in Norwegian; no secret ever
    bool Ok() const { return Outcome == TStepOutcome::Done; }
};

// How the summary is read again after an operation: with Write the confirmed amount of the
// current payment row is written too, Amount when it is set, else what the provider has captured.
struct TRefresh {
    bool Write = false;
    bool HasAmount = false;
    TCurrency Amount;
};

struct TUnsettledOperation {
    QString Key;
    QString Kind; // "CAPTURE", ...
    TCurrency Amount;
};

class IPaymentProviderSteps {
public:
    virtual ~IPaymentProviderSteps() = default;
    // Empty when the provider's steps can run here; else why not, in Norwegian.
    virtual QString Unavailable(TBetalingstilbyder provider) const = 0;
    // Reads the provider's view of the current payment row into the model's summary.
    virtual void Refresh(TBetaleModel& model, TBetalingstilbyder provider, const TRefresh& refresh) = 0;
    // One provider call. A step that cannot tell whether the provider did it answers Uncertain.
    virtual TStepResult Run(TBetaleModel& model, TBetalingstilbyder provider, const TPaymentCall& call) = 0;
    // How an operation left uncertain ended, read from the provider's state; Uncertain when
    // the provider cannot tell yet.
    virtual TStepOutcome Settle(TBetaleModel& model, TBetalingstilbyder provider, const TUnsettledOperation& operation) = 0;
};

// The steps of this build: no provider is reachable yet. Every provider answers that it is not
// available; nothing is sent and nothing written, and a refresh leaves the summary empty.
class TUnavailablePaymentSteps : public IPaymentProviderSteps {
public:
    QString Unavailable(TBetalingstilbyder provider) const override;
    void Refresh(TBetaleModel& model, TBetalingstilbyder provider, const TRefresh& refresh) override;
    TStepResult Run(TBetaleModel& model, TBetalingstilbyder provider, const TPaymentCall& call) override;
    TStepOutcome Settle(TBetaleModel& model, TBetalingstilbyder provider, const TUnsettledOperation& operation) override;
};

// The steps new dialogs and models get; tests put in a double.
std::shared_ptr<IPaymentProviderSteps> DefaultPaymentSteps();
void SetDefaultPaymentSteps(std::shared_ptr<IPaymentProviderSteps> steps);
