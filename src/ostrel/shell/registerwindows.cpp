#include "registerwindows.h"

#include "brukerroller.h"
#include "intranet.h"
#include "pivot.h"
#include "queryanalyzer.h"
#include "setupwizard.h"
#include "splash.h"
#include "startup.h"

#include "core/datamodul.h"
#include "core/dialogs.h"
#include "core/ui/windowregistry.h"

namespace ostrel::shell {

void registerWindows()
{
    // The shell's own record windows; the start-up, the login, the main window and the
    // dialogs are no record windows.
    TWindowRegistry::Register<TfrmQueryAnalyzer>();
    TWindowRegistry::Register<TfrmBrukerroller>();
    TWindowRegistry::Register<TIntranetForm>();
    TWindowRegistry::Register<TfrmPivot>();

    // A database that has not been set up yet gets the first-run setup after the login.
    TSplashForm::SetupWizard = [] {
        if (IsUnattendedRun()) {
            // Nobody is there to answer the wizard.
            ShowInformation(QStringLiteral("Databasen %1 er ikke satt opp ennå. Start Ostrel på vanlig måte for å "
                                           "kjøre oppstartsveiviseren.")
                                .arg(dmDataModul->sDatabase()));
            return false;
        }
        TfrmSetupWizard wizard;
        return wizard.Execute(true);
    };
}

} // namespace ostrel::shell
