#include "registerwindows.h"

#include "tbehtiltellform.h"
#include "tfrmbestillfrahaandterminal.h"
#include "tfrmhaandterminal.h"
#include "tfrmhaandterminalvelgvare.h"
#include "tfrmplasseringshistorikk.h"
#include "tlagerkasseform.h"
#include "tqrvaretelling.h"
#include "tvaretellingform.h"
#include "tvaretellingrapportform.h"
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
    // "Plasseringshistorikk" as a tab, and modally for one article in one warehouse.
    TWindowRegistry::Register<TfrmPlasseringshistorikk>();
    TPartRegistry::Register<TfrmPlasseringshistorikk>();
    // "Lagerkasser" as a tab, and modally for one article from the shelf window.
    TWindowRegistry::Register<TLagerKasseForm>();
    TPartRegistry::Register<TLagerKasseForm>();
    // "Varetelling": the stock counts, with the dialogs of their commands.
    TWindowRegistry::Register<TVaretellingForm>();
    TPartRegistry::Register<TfrmVaretellingTilBeholdning>();
    TPartRegistry::Register<TVaretellingSokForm>();
    TPartRegistry::Register<TBehTilTellForm>();
    TPartRegistry::Register<TVaretellingRapportForm>();
    TPartRegistry::Register<TQRBeholdningslisteForm>();
    TPartRegistry::Register<TQRVaretellListeForm>();
    TPartRegistry::Register<TQRVaretellListe2Form>();
}

} // namespace ostrel::store
