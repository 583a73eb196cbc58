#include "registerwindows.h"

#include "tordreform.h"

#include "core/ui/windowregistry.h"

namespace ostrel::orders {

void registerWindows()
{
    TWindowRegistry::Register<TOrdreForm>();
}

} // namespace ostrel::orders
