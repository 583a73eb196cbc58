#include "registerwindows.h"

#include "tfrmbankoppgjor.h"

#include "core/ui/windowregistry.h"

namespace ostrel::bank {

void registerWindows()
{
    // "Bankoppgjør": a tab of the main window.
    TWindowRegistry::Register<TfrmBankOppgjor>();
}

} // namespace ostrel::bank
