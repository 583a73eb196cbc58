#include "registerwindows.h"

#include "tinnstillform.h"

#include "core/ui/windowregistry.h"

namespace ostrel::settings {

void registerWindows()
{
    TWindowRegistry::Register<TInnstillForm>();
}

} // namespace ostrel::settings
