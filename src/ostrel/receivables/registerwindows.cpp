/*
 * Makes the area's forms known to the core by type, main windows in one registry and dialogs and
 * report forms in another.
 */
#include "registerwindows.h"

#include "tfrmeksporttilfactoring.h"
#include "tfrmendreeierdlg.h"
#include "tfrmfactoringqr.h"
#include "tfrmendreforfallsdato.h"
#include "tfrmfakturakontroll.h"
#include "tfrmfakturakontrollavvikqr.h"
#include "tfrmfakturakontrollutskrift.h"
#include "tfrminnbetalingkonto.h"
#include "tfrmreskontro2.h"
#include "tinnbetalingform.h"
#include "tqrinnbetalingsjournalform.h"
#include "treskontrosokform.h"
#include "tfrmvelgvare.h"

#include "core/ui/windowregistry.h"

namespace ostrel::receivables {

// Nothing is registered at static start-up; the forms are entered only when this function is
// called.
void registerWindows()
{
    // Each class is a template argument, so its header must be included above; a new form needs
    // both the include and a line here.
    TWindowRegistry::Register<TInnbetalingForm>();
    TWindowRegistry::Register<TfrmReskontro2>();
    TWindowRegistry::Register<TfrmFakturakontroll>();
    TWindowRegistry::Register<TfrmEksportTilFactoring>();
    // Every dialog of the area, so that the self-check makes each one.
    TPartRegistry::Register<TfrmEndreForfallsdato>();
    TPartRegistry::Register<TfrmEndreEierDlg>();
    TPartRegistry::Register<TQRInnbetalingsjournalForm>();
    TPartRegistry::Register<TfrmFactoringQR>();
    TPartRegistry::Register<TfrmInnbetalingKonto>();
    TPartRegistry::Register<TReskontroSokForm>();
    TPartRegistry::Register<TfrmFakturakontrollUtskrift>();
    TPartRegistry::Register<TfrmFakturakontrollAvvikQR>();
    TPartRegistry::Register<TfrmVelgVare>();
}

} // namespace ostrel::receivables
