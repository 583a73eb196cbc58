#include "registerwindows.h"

#include "core/ui/windowregistry.h"

namespace ostrel::settings {

void registerWindows()
{
}

} // namespace ostrel::settings
