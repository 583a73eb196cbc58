/*
 * Enters the purchasing classes in two registries with one call: the supplier and purchase-order
 * windows go to TWindowRegistry, the other forms and dialogs to TPartRegistry. Each class is
 * passed as a template argument, so a new one needs its declaration included here.
 */
#include "registerwindows.h"

#include "tleverandorform.h"
#include "tbestillingendringform.h"
#include "tfrmbestillingaliasdlg.h"
#include "tfrmlagbestfraordredlg.h"
#include "tfrmsplittbestillingslinje.h"
#include "tkopierbestilling.h"
#include "tlagsamlebestilling.h"
#include "tvelgbestillingsrapportform.h"
#include "tframottaksregistrering.h"
#include "tfrmbestillingendreforpakning.h"
#include "tqrvaremottakskontrollform.h"
#include "tbestillingform.h"
#include "bestillingverktoy.h"

#include "core/ui/windowregistry.h"

namespace ostrel::purchasing {

void registerWindows()
{
    TWindowRegistry::Register<TLeverandorForm>();
    TPartRegistry::Register<TfrmLagBestFraOrdreDlg>();
    TPartRegistry::Register<TKopierBestilling>();
    TPartRegistry::Register<TLagSamlebestilling>();
    TPartRegistry::Register<TfrmSplittBestillingslinje>();
    TPartRegistry::Register<TBestillingEndringForm>();
    TPartRegistry::Register<TfrmBestillingAliasDlg>();
    TPartRegistry::Register<TVelgBestillingsrapportForm>();
    TPartRegistry::Register<TfraMottaksregistrering>();
    TPartRegistry::Register<TfrmBestillingEndreForpakning>();
    TPartRegistry::Register<TQRVaremottakskontrollForm>();
    TWindowRegistry::Register<TBestillingForm>();
    // No include above is named after this class, so its declaration arrives through one of the
    // other headers; dropping an include that seems unrelated can break this line.
    TPartRegistry::Register<TfrmEtikettAntallDlg>();
}

} // namespace ostrel::purchasing
