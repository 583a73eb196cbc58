/*
 * One call enters the area's classes in two registries: TWindowRegistry gets the record windows,
 * TPartRegistry the frames and dialogs. Several frames are reached both ways, inside a host window
 * and as a class of their own. Each class is named as a template argument, so it needs its header
 * above and its own line below; nothing is found automatically.
 */
#include "registerwindows.h"

#include "articlegroups.h"
#include "plainregisters.h"
#include "priceregisters.h"
#include "registerhostforms.h"
#include "shippingregisters.h"
#include "tfrabetalingstilbyder.h"
#include "tfrageneraledit.h"
#include "tfrakundegrupperabatt.h"
#include "tframenusettingsframe.h"
#include "tfraposgrunn.h"
#include "tfraregnskapsenhet.h"
#include "tfraressurs.h"
#include "tfrasertifisering.h"
#include "tfrasymbol.h"
#include "tfravaluta.h"
#include "tfrminternettkategori.h"
#include "tfrmregion.h"
#include "tfrmstil.h"
#include "tfrmtimebudsjett.h"
#include "tinnstillform.h"

#include "core/ui/windowregistry.h"

namespace ostrel::settings {

void registerWindows()
{
    TWindowRegistry::Register<TInnstillForm>();
    TWindowRegistry::Register<TSesongGenericForm>();
    TWindowRegistry::Register<TBankGenericForm>();
    TWindowRegistry::Register<TfrmStilGeneric>();
    TWindowRegistry::Register<TPrisrolleGenericForm>();
    // This window hosts a bare TfraRegister built from a declaration, so there is no brand frame
    // class to list among the parts.
    TWindowRegistry::Register<TfrmVaremerke>();
    TWindowRegistry::Register<TPriskategoriGenericForm>();
    TWindowRegistry::Register<TValutaforholdGenericForm>();
    TWindowRegistry::Register<TSkipningsstedGenericForm>();
    TWindowRegistry::Register<TfrmInternettKategori>();
    TWindowRegistry::Register<TfrmVaregruppe>();
    TWindowRegistry::Register<TfrmTimebudsjett>();
    TWindowRegistry::Register<TfrmRegion>();

    // Every frame and dialog class of the area, so that the self-check makes each one.
    TPartRegistry::Register<TfraLand>();
    TPartRegistry::Register<TfraProfil>();
    TPartRegistry::Register<TfraFraktOgGebyr>();
    TPartRegistry::Register<TfraMarked>();
    TPartRegistry::Register<TfraSesong>();
    TPartRegistry::Register<TfraButikKonsept>();
    TPartRegistry::Register<TfraPrisrolle>();
    TPartRegistry::Register<TfraTransportoer>();
    TPartRegistry::Register<TfraVarestil>();
    TPartRegistry::Register<TfraSalgskanal>();
    TPartRegistry::Register<TfraBank>();
    TPartRegistry::Register<TfraVareForpakningType>();
    // TPriskategoriGenericForm above already hosts this frame; the separate entry has it made on
    // its own as well.
    TPartRegistry::Register<TfraPriskategori>();
    TPartRegistry::Register<TfraKostprisType>();
    TPartRegistry::Register<TfraValutaForhold>();
    // Derives from TfraGeneric directly and returns no main dataset, so it is not one of the
    // frames hosted in registerhostforms.cpp.
    TPartRegistry::Register<TfraInternkundeKalkylePriskategori>();
    TPartRegistry::Register<TfraSkipningssted>();
    TPartRegistry::Register<TfraTollOgKvote>();
    TPartRegistry::Register<TfraBetalingstilbyder>();
    TPartRegistry::Register<TfraGeneralEdit>();
    TPartRegistry::Register<TfraKundegruppeRabatt>();
    TPartRegistry::Register<TfraMenuSettingsFrame>();
    TPartRegistry::Register<TfraPosGrunn>();
    TPartRegistry::Register<TfraRegnskapsenhet>();
    TPartRegistry::Register<TfraRessurs>();
    TPartRegistry::Register<TfraSertifisering>();
    TPartRegistry::Register<TfraSymbol>();
    TPartRegistry::Register<TfraValuta>();
    TPartRegistry::Register<TfraInternetVaregruppeKategori>();
    // Not to be confused with TfrmStilGeneric above, which is a window around TfraVarestil; this
    // class is entered as a part.
    TPartRegistry::Register<TfrmStil>();
}

} // namespace ostrel::settings
