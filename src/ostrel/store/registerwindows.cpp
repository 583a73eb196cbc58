#include "registerwindows.h"

#include "tfrmbestillfrahaandterminal.h"
#include "tfrmhaandterminal.h"
#include "tfrmhaandterminalvelgvare.h"

#include "core/ui/windowregistry.h"

namespace ostrel::store {

void registerWindows()
{
    TWindowRegistry::Register<TfrmHaandTerminal>();
    TPartRegistry::Register<TfrmHaandTerminalVelgVare>();
    TPartRegistry::Register<TfrmBestillFraHaandTerminal>();
}

} // namespace ostrel::store
