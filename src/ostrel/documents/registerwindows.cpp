#include "registerwindows.h"

#include "tfrmformularutskrift.h"
#include "tfrmvelgformularmanueltdlg.h"
#include "tordreutskriftform.h"

#include "core/ui/windowregistry.h"

namespace ostrel::documents {

void registerWindows()
{
    // Every dialog of the area, so that the self-check makes each one.
    TPartRegistry::Register<TfrmFormularUtskrift>();
    TPartRegistry::Register<TfrmVelgFormularManueltDlg>();
    // The order print dialog, made by the order window.
    TPartRegistry::Register<TOrdreUtskriftForm>();
}

} // namespace ostrel::documents
