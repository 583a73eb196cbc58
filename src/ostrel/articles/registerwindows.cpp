/*
 * Enters the articles area in three registries in one call to registerWindows. The window registry
 * receives the forms that are record windows, and the dialog registry receives one dialog under a
 * text key with a function that runs it. The part registry receives the frames and dialogs that
 * are used inside or on top of other windows. The calls hand over only the class, as a template
 * argument, so each class must be complete here, which is why every form's header is included.
 */
#include "registerwindows.h"

#include "tandrevarenrform.h"
#include "tfraalternativforpakning.h"
#include "tfraauditlist.h"
#include "tfrabeholdningframe.h"
#include "tfradelvare.h"
#include "tfrahvemharkjopt.h"
#include "tfrainternetvarekategori.h"
#include "tfrakalkyle.h"
#include "tfrakonkurrentanalyseframe.h"
#include "tfrapris.h"
#include "tfraproduktbeholdning.h"
#include "tfraprodusent.h"
#include "tfraregnskapsenhetkostpris.h"
#include "tfraregnskapsenhetkostprishistorikk.h"
#include "tfrasortimentsplan.h"
#include "tfrasymbolvelger.h"
#include "tfravareattributt.h"
#include "tfravarebeholdningframe.h"
#include "tfravarebeskrivelse.h"
#include "tfravarebeskrivelse2.h"
#include "tfravarebilder.h"
#include "tfravaredimensjoner.h"
#include "tfravareleverandor.h"
#include "tfravarerelasjon.h"
#include "tfravarestatistikk.h"
#include "tfrmattributt.h"
#include "tfrmattributtendringdlg.h"
#include "tfrmbeholdningoversikt.h"
#include "tfrmbeholdningstransaksjonerapi.h"
#include "tfrmbestillingstatistikk.h"
#include "tfrmendrevarebeskrivelserdlg.h"
#include "tfrmgenereeandlg.h"
#include "tfrmimportbilde.h"
#include "tfrmlagerjustering.h"
#include "tfrmlagerjusteringutvalgdlg.h"
#include "tfrmledigeproduktid.h"
#include "tfrmmottakutleveringinfo.h"
#include "tfrmnyvareellerprodukt.h"
#include "tfrmpsykologiskpris.h"
#include "tfrmregnskapsenhetkostprisendring.h"
#include "tfrmvarebeskrivelsedlg.h"
#include "tfrmvaredokument.h"
#include "tfrmvarekampanje.h"
#include "tfrmvaremarked.h"
#include "tfrmvareplakat.h"
#include "tkopivareform.h"
#include "tproduktbeskrivelseform.h"
#include "tslettvareform.h"
#include "tvarebilderform.h"
#include "tvareform.h"
#include "tvareiordreform.h"
#include "tvaresymboldlg.h"

#include "core/ui/windowregistry.h"

#include <memory>

namespace ostrel::articles {

// Makes no form itself; it only adds entries. A new form class in the area needs its include above
// and a line in the registry that matches how it is opened. A class left out still compiles, so
// nothing at build time tells that its entry is missing.
void registerWindows()
{
    TWindowRegistry::Register<TVareForm>();
    TWindowRegistry::Register<TfrmAttributt>();
    // The key is plain text, so renaming the class does not change it; callers that ask for the
    // dialog by name must use exactly this spelling. The function runs at each request, not at
    // registration, and makes a fresh form for the owner it is given.
    TDialogRegistry::Register(QStringLiteral("TSlettvareForm"), [](QWidget* owner) {
        // The unique_ptr owns the form although it also gets an owner widget, so it is destroyed
        // as soon as ShowModal has returned or thrown, and does not pile up under a long-lived
        // owner. The modal result is not passed on.
        std::unique_ptr<TSlettvareForm> dialog(CreateForm<TSlettvareForm>(owner));
        dialog->ShowModal();
    });
    TWindowRegistry::Register<TVarebilderForm>();
    TWindowRegistry::Register<TfrmBeholdningOversikt>();
    TWindowRegistry::Register<TProduktbeskrivelseForm>();

    // Every frame and dialog class of the area, so that the self-check makes each one.
    TPartRegistry::Register<TAndreVarenrForm>();
    TPartRegistry::Register<TfraAlternativForpakning>();
    TPartRegistry::Register<TfraAuditList>();
    TPartRegistry::Register<TfraBeholdningFrame>();
    TPartRegistry::Register<TfraDelvare>();
    TPartRegistry::Register<TfraHvemHarKjopt>();
    TPartRegistry::Register<TfraInternetVareKategori>();
    TPartRegistry::Register<TfraKalkyle>();
    TPartRegistry::Register<TfraKonkurrentAnalyseFrame>();
    TPartRegistry::Register<TfraPris>();
    TPartRegistry::Register<TfraProduktBeholdning>();
    TPartRegistry::Register<TfraProdusent>();
    TPartRegistry::Register<TfraRegnskapsenhetKostpris>();
    TPartRegistry::Register<TfraRegnskapsenhetKostprisHistorikk>();
    // Declared in tfrasortimentsplan.h; the class name has "Vare" in it, the header name does not.
    TPartRegistry::Register<TfraVareSortimentsplan>();
    TPartRegistry::Register<TfraSymbolVelger>();
    TPartRegistry::Register<TfraVareAttributt>();
    TPartRegistry::Register<TfraVarebeholdningFrame>();
    TPartRegistry::Register<TfraVarebeskrivelse>();
    TPartRegistry::Register<TfraVarebeskrivelse2>();
    TPartRegistry::Register<TfraVarebilder>();
    TPartRegistry::Register<TfraVaredimensjoner>();
    TPartRegistry::Register<TfraVareLeverandor>();
    TPartRegistry::Register<TfraVarerelasjon>();
    TPartRegistry::Register<TfraVareStatistikk>();
    TPartRegistry::Register<TfrmAttributtEndringDlg>();
    TPartRegistry::Register<TfrmBeholdningstransaksjonerAPI>();
    TPartRegistry::Register<TfrmBestillingStatistikk>();
    TPartRegistry::Register<TfrmEndreVarebeskrivelserDlg>();
    TPartRegistry::Register<TfrmGenererEanDlg>();
    TPartRegistry::Register<TfrmImportBilde>();
    TPartRegistry::Register<TfrmLagerjustering>();
    TPartRegistry::Register<TfrmLagerjusteringUtvalgDlg>();
    TPartRegistry::Register<TfrmLedigeProduktID>();
    TPartRegistry::Register<TfrmMottakUtleveringInfo>();
    TPartRegistry::Register<TfrmNyVareEllerProdukt>();
    TPartRegistry::Register<TfrmPsykologiskPris>();
    TPartRegistry::Register<TfrmRegnskapsenhetKostPrisEndring>();
    TPartRegistry::Register<TfrmVarebeskrivelseDlg>();
    TPartRegistry::Register<TfrmVareDokument>();
    TPartRegistry::Register<TfrmVareKampanje>();
    TPartRegistry::Register<TfrmVareMarked>();
    TPartRegistry::Register<TfrmVarePlakat>();
    TPartRegistry::Register<TKopiVareForm>();
    // The same class as in the dialog registry above. The two entries are separate: that one runs
    // the dialog, this one lets the form be made as a part.
    TPartRegistry::Register<TSlettvareForm>();
    TPartRegistry::Register<TVareIOrdreForm>();
    TPartRegistry::Register<TVareSymbolDlg>();
}

} // namespace ostrel::articles
