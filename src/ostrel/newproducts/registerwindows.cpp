#include "registerwindows.h"

#include "tfrmproduktwizard.h"
#include "tfrmvaretolltariffnummer2.h"
#include "tfrmvarevariantendring.h"
#include "tnyproduktvareform.h"

#include "core/ui/windowregistry.h"

namespace ostrel::newproducts {

void registerWindows()
{
    // The article window makes the wizard by class name for a new product or a product's variants.
    TPartRegistry::Register<TfrmProduktWizard>();
    // The article window's customs tariff numbers from the integrated catalogue.
    TPartRegistry::Register<TfrmVaretolltariffnummer2>();
    // The article window's copy of the shown article's data to other variants of its product.
    TPartRegistry::Register<TfrmVareVariantEndring>();
    // The article window's new product on one screen, without and with the integrated tariff catalogue.
    TPartRegistry::Register<TNyProduktVareForm>();
    TPartRegistry::Register<TNyProduktVareForm2>();
}

} // namespace ostrel::newproducts
