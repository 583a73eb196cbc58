#include "registerwindows.h"

#include "articlegroups.h"
#include "registerhostforms.h"
#include "tfrminternettkategori.h"
#include "tfrmregion.h"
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
    TWindowRegistry::Register<TfrmVaremerke>();
    TWindowRegistry::Register<TPriskategoriGenericForm>();
    TWindowRegistry::Register<TValutaforholdGenericForm>();
    TWindowRegistry::Register<TSkipningsstedGenericForm>();
    TWindowRegistry::Register<TfrmInternettKategori>();
    TWindowRegistry::Register<TfrmVaregruppe>();
    TWindowRegistry::Register<TfrmTimebudsjett>();
    TWindowRegistry::Register<TfrmRegion>();
}

} // namespace ostrel::settings
