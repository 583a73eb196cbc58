#include "registerwindows.h"

#include "tkundeform.h"

#include "core/ui/windowregistry.h"

namespace ostrel::customers {

void registerWindows()
{
    TWindowRegistry::Register<TKundeForm>();
}

} // namespace ostrel::customers
