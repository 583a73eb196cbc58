#include "registerwindows.h"

#include "tfraordreplukkscanner.h"
#include "tfrmcanbedelivered.h"
#include "tfrmekstralevertdlg.h"
#include "tfrmfeilkvantumlevertdlg.h"
#include "tfrmhentibutikkordrelinkdlg.h"
#include "tfrmleggvarepaaannenordre.h"
#include "tfrmnumpad.h"
#include "tfrmvelgvare2.h"
#include "tordreform.h"
// The small dialogs and the detail pages.
#include "tfraordrehistorikkframe.h"
#include "tfraordrerelasjon.h"
#include "tfrmedistatus.h"
#include "tfrmendreantkolli.h"
#include "tfrmendreordreetterfakturering.h"
#include "tfrmoppdateror_inngfaktgodkjentdlg.h"
#include "tfrmordrealiasdlg.h"
#include "tfrmposvaremottak.h"
#include "tfrmprisinklmva.h"
#include "tfrmvisbeholdninger.h"
#include "tpakkenummerform.h"
#include "tvisbildeform.h"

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
    // The small dialogs and the detail pages of the order window.
    TPartRegistry::Register<TPakkeNummerForm>();
    TPartRegistry::Register<TfrmEndreAntKolli>();
    TPartRegistry::Register<TfrmEndreOrdreEtterFakturering>();
    TPartRegistry::Register<TfrmEdiStatus>();
    TPartRegistry::Register<TfrmPosVaremottak>();
    TPartRegistry::Register<TfrmPrisInklMva>();
    TPartRegistry::Register<TVisBildeForm>();
    TPartRegistry::Register<TfrmVisBeholdninger>();
    TPartRegistry::Register<TfraOrdrehistorikkFrame>();
    TPartRegistry::Register<TfraOrdrerelasjon>();
    TPartRegistry::Register<TfrmOrdreAliasDlg>();
    TPartRegistry::Register<TfrmOppdaterOr_InngFaktGodkjentDlg>();
}

} // namespace ostrel::orders
