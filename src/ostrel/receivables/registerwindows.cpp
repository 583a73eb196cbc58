#include "registerwindows.h"

#include "tinnbetalingform.h"

#include "core/ui/windowregistry.h"

namespace ostrel::receivables {

void registerWindows()
{
    TWindowRegistry::Register<TInnbetalingForm>();
}

} // namespace ostrel::receivables
