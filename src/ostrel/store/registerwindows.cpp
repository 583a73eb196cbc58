#include "registerwindows.h"

#include "tfrmbestillfrahaandterminal.h"
#include "tfrmhaandterminal.h"
#include "tfrmhaandterminalvelgvare.h"
#include "tvelgreolform.h"

#include "core/ui/windowregistry.h"

namespace ostrel::store {

void registerWindows()
{
    TWindowRegistry::Register<TfrmHaandTerminal>();
    TPartRegistry::Register<TfrmHaandTerminalVelgVare>();
    TPartRegistry::Register<TfrmBestillFraHaandTerminal>();
    // "Tildeling av lokasjon" as a tab, and made by class name for ShowMe of one article.
    TWindowRegistry::Register<TVelgReolForm>();
    TPartRegistry::Register<TVelgReolForm>();
}

} // namespace ostrel::store
