#include "registerwindows.h"

#include "tfrmattributt.h"
#include "tfrmbeholdningoversikt.h"
#include "tproduktbeskrivelseform.h"
#include "tslettvareform.h"
#include "tvarebilderform.h"
#include "tvareform.h"

#include "core/ui/windowregistry.h"

#include <memory>

namespace ostrel::articles {

void registerWindows()
{
    TWindowRegistry::Register<TVareForm>();
    TWindowRegistry::Register<TfrmAttributt>();
    TDialogRegistry::Register(QStringLiteral("TSlettvareForm"), [](QWidget* owner) {
        std::unique_ptr<TSlettvareForm> dialog(CreateForm<TSlettvareForm>(owner));
        dialog->ShowModal();
    });
    TWindowRegistry::Register<TVarebilderForm>();
    TWindowRegistry::Register<TfrmBeholdningOversikt>();
    TWindowRegistry::Register<TProduktbeskrivelseForm>();
}

} // namespace ostrel::articles
