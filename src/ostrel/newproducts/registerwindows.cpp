#include "registerwindows.h"

#include "tfrmproduktwizard.h"

#include "core/ui/windowregistry.h"

namespace ostrel::newproducts {

void registerWindows()
{
    // The article window makes the wizard by class name for a new product or a product's variants.
    TPartRegistry::Register<TfrmProduktWizard>();
}

} // namespace ostrel::newproducts
