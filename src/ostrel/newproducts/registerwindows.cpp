#include "registerwindows.h"

#include "tfrmproduktwizard.h"
#include "tfrmvaretolltariffnummer2.h"

#include "core/ui/windowregistry.h"

namespace ostrel::newproducts {

void registerWindows()
{
    // The article window makes the wizard by class name for a new product or a product's variants.
    TPartRegistry::Register<TfrmProduktWizard>();
    // The article window's customs tariff numbers from the integrated catalogue.
    TPartRegistry::Register<TfrmVaretolltariffnummer2>();
}

} // namespace ostrel::newproducts
