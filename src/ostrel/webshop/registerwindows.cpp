#include "registerwindows.h"

#include "tfrmcommerce.h"
#include "tfrminternetinnstill.h"

#include "core/ui/windowregistry.h"

namespace ostrel::webshop {

void registerWindows()
{
    // The document page of the article window makes it, unshown, to send a document.
    TPartRegistry::Register(QStringLiteral("TfrmCommerce"), [](QWidget* owner) -> QWidget* {
        return CreateForm<TfrmCommerce>(owner);
    });
    // "Internett butikk" of a department's card.
    TPartRegistry::Register<TfrmInternetInnstill>();
}

} // namespace ostrel::webshop
