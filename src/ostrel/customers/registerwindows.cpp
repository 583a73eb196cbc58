#include "registerwindows.h"

#include "tfrakundestatistikk.h"
#include "tfrakundevare.h"
#include "tkundeform.h"

#include "core/ui/statistikkgridcontainer.h"

#include "core/ui/windowregistry.h"

#include <memory>

namespace ostrel::customers {

void registerWindows()
{
    TWindowRegistry::Register<TKundeForm>();
    // "Kunde statistikk": the customer statistics in the statistics window.
    TDialogRegistry::Register(QStringLiteral("TfraKundeStatistikk"), [](QWidget* owner) {
        std::unique_ptr<TfrmStatistikkGridContainer> window(CreateForm<TfrmStatistikkGridContainer>(owner));
        window->Execute([](QWidget* frameOwner) { return CreateFrame<TfraKundeStatistikk>(frameOwner); });
    });
    // "Regler" on the article window: the department rules of one article.
    TPartRegistry::Register(QStringLiteral("TfraKundeVare"), [](QWidget* owner) { return CreateFrame<TfraKundeVare>(owner); });
}

} // namespace ostrel::customers
