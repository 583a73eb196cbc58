#include "registerwindows.h"

#include "tvareform.h"

#include "core/ui/windowregistry.h"

namespace ostrel::articles {

void registerWindows()
{
    TWindowRegistry::Register<TVareForm>();
}

} // namespace ostrel::articles
