#include "registerwindows.h"

#include "core/ui/windowregistry.h"

namespace ostrel::store {

void registerWindows()
{
}

} // namespace ostrel::store
