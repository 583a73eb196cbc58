#include "registerwindows.h"

#include "core/ui/windowregistry.h"

namespace ostrel::possync {

void registerWindows()
{
}

} // namespace ostrel::possync
