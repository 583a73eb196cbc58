#include "registerwindows.h"

#include "tdlgkopierordre.h"
#include "tfraordreplukkscanner.h"
#include "tfrmcanbedelivered.h"
#include "tfrmekstralevertdlg.h"
#include "tfrmfeilkvantumlevertdlg.h"
#include "tfrmhentibutikkordrelinkdlg.h"
#include "tfrmkopierordretilkunder.h"
#include "tfrmleggvarepaaannenordre.h"
#include "tfrmnumpad.h"
#include "tfrmvelgvare2.h"
#include "tordreform.h"

#include "core/ui/tfrmnysms.h"
#include "core/ui/tfrmsendbyemail.h"
#include "core/ui/windowregistry.h"

namespace ostrel::orders {

void registerWindows()
{
    TWindowRegistry::Register<TOrdreForm>();

    // Every frame and dialog class of the area, so that the self-check makes each one.
    TPartRegistry::Register<TfrmCanBeDelivered>();
    TPartRegistry::Register<TfrmLeggVarePaaAnnenOrdre>();
    TPartRegistry::Register<TfraOrdrePlukkScanner>();
    TPartRegistry::Register<TfrmEkstraLevertDlg>();
    TPartRegistry::Register<TfrmFeilKvantumLevertDlg>();
    TPartRegistry::Register<TfrmHentIButikkOrdreLinkDlg>();
    TPartRegistry::Register<TfrmNumPad>();
    TPartRegistry::Register<TfrmVelgVare2>();
    // The copies of an order.
    TPartRegistry::Register<TdlgKopierOrdre>();
    TPartRegistry::Register<TfrmKopierOrdreTilKunder>();
    TPartRegistry::Register<TfrmNySMS>();
    TPartRegistry::Register<TfrmSendByEMail>();
}

} // namespace ostrel::orders
