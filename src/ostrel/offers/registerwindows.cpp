#include "registerwindows.h"

#include "tfrmpristilbudimport.h"
#include "tpristilbudform.h"

#include "core/ui/windowregistry.h"

namespace ostrel::offers {

void registerWindows()
{
    TWindowRegistry::Register<TPristilbudForm>();
    // Every dialog of the area, so that the self-check makes each one.
    TPartRegistry::Register<TfrmPristilbudImport>();
}

} // namespace ostrel::offers
