#include "registerwindows.h"

#include "reportfunctions.h"

#include "tfrmcargonizerprinterselectdlg.h"
#include "tfrmformular.h"
#include "tfrmformularregel.h"
#include "tfrmformularveiviser.h"
#include "tfrmformularutskrift.h"
#include "tfraprislapparkiv.h"
#include "tfrmprislapp.h"
#include "tfrmvelgformularmanueltdlg.h"
#include "tordreutskriftform.h"
#include "tprislappdlgform.h"
#include "tprislappfrabestillingdlg.h"
#include "tqrsamleplukklisteform.h"

#include "core/report/reportdesigner.h"
#include "core/ui/windowregistry.h"

namespace ostrel::documents {

void registerWindows()
{
    RegisterReportFunctions();
    // Every dialog of the area, so that the self-check makes each one.
    TPartRegistry::Register<TfrmFormularUtskrift>();
    TPartRegistry::Register<TfrmFormularRegel>();
    TPartRegistry::Register<TfrmFormular>();
    TPartRegistry::Register<TfrmFormularVeiviser>();
    TPartRegistry::Register<TfrmReportDesigner>();
    TPartRegistry::Register<TfrmVelgFormularManueltDlg>();
    // The order print dialog, made by the order window.
    TPartRegistry::Register<TOrdreUtskriftForm>();
    // The shipping service's label printers, chosen from the order print dialog.
    TPartRegistry::Register<TfrmCargonizerPrinterSelectDlg>();
    // "&Prislapper" of the main window; the packing-slip job drives it too.
    TDialogRegistry::RegisterModal<TPrislappDlgForm>();
    TPartRegistry::Register<TPrislappDlgForm>();
    // The price label of one article, opened from the article window.
    TWindowRegistry::Register<TfrmPrislapp>();
    // The label archive of an article or a purchase order, on a page of the article window
    // (and of the purchase-order window), and the labels queued from a purchase order.
    TPartRegistry::Register<TfraPrislappArkiv>();
    TPartRegistry::Register<TPrislappFraBestillingDlg>();
    // The batch picking list of the picking-list job.
    TPartRegistry::Register<TQRSamlePlukklisteForm>();
}

} // namespace ostrel::documents
