#include "registerwindows.h"
#include "tfraoppgjorstatus.h"

#include "core/ui/windowregistry.h"

namespace ostrel::possync {

void registerWindows()
{
    TPartRegistry::Register<TfraOppgjorStatus>();
}

} // namespace ostrel::possync
