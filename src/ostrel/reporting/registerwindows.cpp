#include "registerwindows.h"

#include "tfrmvareetikett.h"

#include "core/ui/windowregistry.h"

#include <memory>

namespace ostrel::reporting {

void registerWindows()
{
    // Made by class name for the windows that hand it their lines, and run from the main
    // window's "Etiketter" with an empty list to type into.
    TPartRegistry::Register<TfrmVareEtikett>();
    TDialogRegistry::Register(QStringLiteral("TfrmVareEtikett"), [](QWidget* owner) {
        std::unique_ptr<TfrmVareEtikett> labels(CreateForm<TfrmVareEtikett>(owner));
        labels->Execute(nullptr, QString(), QString(), QString(), QString());
    });
}

} // namespace ostrel::reporting
