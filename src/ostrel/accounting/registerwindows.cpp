#include "registerwindows.h"

#include "tbutikksalgtilregnskapdlg.h"
#include "tfrmdagsoppgjor.h"
#include "tfrmmoms.h"
#include "tqrmomsrapportform.h"
#include "ttilregnskapdlgform.h"

#include "core/ui/windowregistry.h"

namespace ostrel::accounting {

void registerWindows()
{
    // "Moms oversikt...": a tab of the main window.
    TWindowRegistry::Register<TfrmMoms>();
    // "Dagsoppgjør": a tab of the main window.
    TWindowRegistry::Register<TfrmDagsoppgjor>();
    // "&Eksporter fakturaer til regnskap" and "Momsrapport" of the main window.
    TDialogRegistry::RegisterModal<TTilRegnskapDlgForm>();
    // "Eksport av butikksalg til regnskap..." of the main window.
    TDialogRegistry::RegisterModal<TButikksalgTilRegnskapDlg>();
    TDialogRegistry::Register(QStringLiteral("TQRMomsrapportForm"), [](QWidget* owner) {
        std::unique_ptr<TQRMomsrapportForm> report(CreateForm<TQRMomsrapportForm>(owner));
        report->Execute();
    });
    TPartRegistry::Register<TQRMomsrapportForm>();
}

} // namespace ostrel::accounting
