#include "registerwindows.h"
#include "ostrelpossyncmain.h"
#include "possyncstandalone.h"
#include "tfraoppgjorstatus.h"
#include "velginternkundekasse.h"
#include "tfrmsyncpreferences.h"

#include "core/ui/windowregistry.h"

#include <memory>

namespace ostrel::possync {

void registerWindows()
{
    TPartRegistry::Register<TfraOppgjorStatus>();
    TPartRegistry::Register<TfrmVelgInternkundeKasse>();
    // "Send/Hent til kasser" of the main program: the window with the program's own login,
    // shown modally and freed when it closes.
    TDialogRegistry::Register(QStringLiteral("TfrmOstrelPosSyncMain"), [](QWidget* owner) {
        std::unique_ptr<TfrmOstrelPosSyncMain> window(CreateForm<TfrmOstrelPosSyncMain>(TSyncWindowContext{}, owner));
        ConnectSyncLogFiles(*window);
        window->setWindowFlag(Qt::Window);
        window->ShowModal();
    });
    TPartRegistry::Register<TfrmSyncPreferences>();
}

} // namespace ostrel::possync
