/*
 * Finds out in the background whether the API service can be used and remembers the latest outcome
 * in FAvailable. StartCheckAvailable adds a Check to FChecks, its callback marks it done and
 * stores the answer through SetAvailable, and a queued call then removes it. The destructor
 * empties the list itself, before the members go.
 */
#include "api/client/apiwrapper.h"
#include "core/dataset.h"

#include <algorithm>

namespace {
TapiWrapper* gInstance = nullptr;
}

TapiWrapper* TapiWrapper::Instance()
{
    return gInstance;
}

void TapiWrapper::SetInstance(TapiWrapper* wrapper)
{
    // Only the pointer is kept; ownership stays with the caller, who has to reset it before the
    // wrapper is destroyed.
    gInstance = wrapper;
}

TapiWrapper::TapiWrapper(TapiClientSettings settings)
    : FSettings(std::move(settings)),
      FStatus(FSettings),
      FTest(FSettings),
      FSms(FSettings),
      FEwcs(FSettings),
      FDistribution(FSettings),
      FSorvex(FSettings),
      FProductItemOffer(FSettings),
      FProductOrderDelivery(FSettings),
      FProductOrder(FSettings),
      FProduct(FSettings),
      FOstrelPos(FSettings),
      FProductOrderParcel(FSettings),
      FIban(FSettings),
      FReport(FSettings),
      FTransportAutomation(FSettings)
{
}

TapiWrapper::~TapiWrapper()
{
    for (Check& check : FChecks) {
        // Callbacks go first, because they hold pointers to this wrapper and to the list node.
        check.Call->ClearCallbacks();
        // A worker that has not made its HTTP client yet cannot be cancelled; it makes it
        // within moments, before it fetches its ticket.
        while (!check.Call->Completed()) {
            try {
                // The loop ends after one cancel that does not throw, or once the worker has
                // completed by itself.
                check.Call->CancelRequest(QStringLiteral("Avsluttes"));
                break;
            } catch (const Exception&) {
                check.Call->WaitForThreadEnd(10);
            }
        }
    }
    FChecks.clear(); // joins the workers
}

QString TapiWrapper::ReadApiUrl(const QString& connectionName)
{
    return TDataSet::SelectValue(connectionName, QStringLiteral("select In_ApiUrl from dbo.Innstillinger limit 1"))
        .toString();
}

bool TapiWrapper::Available()
{
    StartCheckAvailable();
    // Until a first check has completed this is false, the field's initial value.
    return FAvailable;
}

void TapiWrapper::StartCheckAvailable()
{
    if (FSettings.BaseUrl.trimmed().isEmpty()) {
        FAvailable = false;
        return;
    }
    Check& check = FChecks.emplace_back(Check{FStatus.BeginGetStatus()});
    Check* self = &check; // list nodes stay put until released
    check.Call->WithCallback(
        [this, self](const std::shared_ptr<IapiStatusDto>& status) {
            // Marked before SetAvailable, whose queued clean-up removes only checks that are done.
            // A null status, as from an empty answer, counts as not available.
            self->CallbackDone = true;
            SetAvailable(status && status->GetIsAvailable() && status->GetIsOstrelUser());
        },
        [this, self](const QString&) {
            self->CallbackDone = true;
            SetAvailable(false);
        });
}

bool TapiWrapper::Checking() const
{
    // The flag decides, not the list size: a finished check stays listed until the queued clean-up
    // runs.
    return std::any_of(FChecks.begin(), FChecks.end(), [](const Check& check) { return !check.CallbackDone; });
}

void TapiWrapper::SetAvailable(bool value)
{
    FAvailable = value;
    // The call object runs this callback: free it afterwards, never from inside.
    QMetaObject::invokeMethod(&FContext, [this] { ReleaseFinishedChecks(); }, Qt::QueuedConnection);
}

void TapiWrapper::ReleaseFinishedChecks()
{
    FChecks.remove_if([](const Check& check) { return check.CallbackDone; });
}
