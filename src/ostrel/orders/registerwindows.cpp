#include "registerwindows.h"

#include "tfrmcanbedelivered.h"
#include "tfrmleggvarepaaannenordre.h"
#include "tordreform.h"

#include "core/ui/windowregistry.h"

namespace ostrel::orders {

void registerWindows()
{
    TWindowRegistry::Register<TOrdreForm>();

    // Every frame and dialog class of the area, so that the self-check makes each one.
    TPartRegistry::Register<TfrmCanBeDelivered>();
    TPartRegistry::Register<TfrmLeggVarePaaAnnenOrdre>();
}

} // namespace ostrel::orders
