/*
 * Holds the process-wide default steps for payment providers, the display texts of providers and
 * operation kinds, and the fallback steps that refuse each operation. Code that asks for steps
 * gets the shared object behind defaultSteps, which is the fallback until SetDefaultPaymentSteps
 * puts in another.
 */
#include "paymentsteps.h"

namespace {

std::shared_ptr<IPaymentProviderSteps>& defaultSteps()
{
    // Made on the first call, so code that runs during static initialisation in another file still
    // finds a valid object.
    static std::shared_ptr<IPaymentProviderSteps> steps = std::make_shared<TUnavailablePaymentSteps>();
    return steps;
}

} // namespace

QString BetalingstilbyderNavn(TBetalingstilbyder provider)
{
    switch (provider) {
    case TBetalingstilbyder::Nets: return QStringLiteral("Nets");
    case TBetalingstilbyder::Arvato: return QStringLiteral("Arvato");
    case TBetalingstilbyder::AfterPay: return QStringLiteral("AfterPay");
    case TBetalingstilbyder::Vipps: return QStringLiteral("Vipps");
    case TBetalingstilbyder::Aera: return QStringLiteral("Aera");
    case TBetalingstilbyder::NetsEasy: return QStringLiteral("Nets Easy");
    case TBetalingstilbyder::KlarnaCheckout: return QStringLiteral("Klarna Checkout");
    case TBetalingstilbyder::Ingen: break;
    }
    // Ingen and a number outside the enum both end here, so a message text always has a name to
    // insert.
    return QStringLiteral("ingen betalingstilbyder");
}

QString PaymentOperationKindText(TPaymentOperationKind kind)
{
    switch (kind) {
    case TPaymentOperationKind::Capture: return QStringLiteral("CAPTURE");
    case TPaymentOperationKind::Credit: return QStringLiteral("CREDIT");
    case TPaymentOperationKind::Cancel: return QStringLiteral("CANCEL");
    case TPaymentOperationKind::Release: return QStringLiteral("RELEASE");
    case TPaymentOperationKind::Invoice: return QStringLiteral("INVOICE");
    }
    return QString();
}

QString TUnavailablePaymentSteps::Unavailable(TBetalingstilbyder provider) const
{
    return QStringLiteral("Betaling via %1 er ikke tilgjengelig i denne versjonen av Trinnel")
        .arg(BetalingstilbyderNavn(provider));
}

void TUnavailablePaymentSteps::Refresh(TBetaleModel&, TBetalingstilbyder, const TRefresh&)
{
}

TStepResult TUnavailablePaymentSteps::Run(TBetaleModel&, TBetalingstilbyder provider, const TPaymentCall&)
{
    // Failed and not Uncertain: nothing was sent, so there is nothing to settle afterwards.
    return {.Outcome = TStepOutcome::Failed, .Message = Unavailable(provider)};
}

TStepOutcome TUnavailablePaymentSteps::Settle(TBetaleModel&, TBetalingstilbyder, const TUnsettledOperation&)
{
    return TStepOutcome::Uncertain;
}

std::shared_ptr<IPaymentProviderSteps> DefaultPaymentSteps()
{
    return defaultSteps();
}

void SetDefaultPaymentSteps(std::shared_ptr<IPaymentProviderSteps> steps)
{
    // Null puts the fallback back, so DefaultPaymentSteps never returns null.
    defaultSteps() = steps ? std::move(steps) : std::make_shared<TUnavailablePaymentSteps>();
}
