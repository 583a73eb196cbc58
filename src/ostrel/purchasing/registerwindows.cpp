#include "registerwindows.h"

#include "core/ui/windowregistry.h"

namespace ostrel::purchasing {

void registerWindows()
{
}

} // namespace ostrel::purchasing
