#include "registerwindows.h"

#include "tpristilbudform.h"

#include "core/ui/windowregistry.h"

namespace ostrel::offers {

void registerWindows()
{
    TWindowRegistry::Register<TPristilbudForm>();
}

} // namespace ostrel::offers
