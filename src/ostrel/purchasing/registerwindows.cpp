#include "registerwindows.h"

#include "tleverandorform.h"

#include "core/ui/windowregistry.h"

namespace ostrel::purchasing {

void registerWindows()
{
    TWindowRegistry::Register<TLeverandorForm>();
}

} // namespace ostrel::purchasing
