/*
 * Enters the price-offer window in the window registry and the area's dialogs in the part
 * registry, each by its type alone, so nothing is constructed by name here.
 */
#include "registerwindows.h"

#include "tdlgpristilbudpriskategori.h"
#include "tfrmlagbestillingerfrapristilbud.h"
#include "tfrmpristilbudbestillingqr.h"
#include "tfrmpristilbudimport.h"
#include "tfrmpristilbudprodukter.h"
#include "tfrmpristilbudvissomtilbud.h"
#include "tfrmpristilbudsalgpransattqr.h"
#include "tpristilbudrapportform.h"
#include "tqrannonseinfoform.h"
#include "tqrsalgprvareform.h"
#include "tqrutgvarepaasalgform.h"
#include "tpristilbudform.h"

#include "core/ui/windowregistry.h"

namespace ostrel::offers {

void registerWindows()
{
    // Only this window goes to TWindowRegistry. A new dialog of the area needs its header included
    // above and a line of its own among the part registrations below, or the self-check will not
    // make it.
    TWindowRegistry::Register<TPristilbudForm>();
    // Every dialog of the area, so that the self-check makes each one.
    TPartRegistry::Register<TfrmPristilbudImport>();
    TPartRegistry::Register<TfrmPristilbudProdukter>();
    TPartRegistry::Register<TfrmPristilbudVisSomTilbud>();
    TPartRegistry::Register<TdlgPristilbudPriskategori>();
    TPartRegistry::Register<TfrmLagBestillingerFraPristilbud>();
    TPartRegistry::Register<TPristilbudRapportForm>();
    TPartRegistry::Register<TQRAnnonseInfoForm>();
    TPartRegistry::Register<TQRUtgVarePaaSalgForm>();
    TPartRegistry::Register<TQRSalgPrVareForm>();
    TPartRegistry::Register<TfrmPristilbudBestillingQR>();
    TPartRegistry::Register<TfrmPristilbudSalgPrAnsattQR>();
}

} // namespace ostrel::offers
