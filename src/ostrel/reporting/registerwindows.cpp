#include "registerwindows.h"

#include "core/ui/windowregistry.h"

namespace ostrel::reporting {

void registerWindows()
{
}

} // namespace ostrel::reporting
