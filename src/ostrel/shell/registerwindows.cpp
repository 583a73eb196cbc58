#include "registerwindows.h"

#include "brukerroller.h"
#include "feilloggdlg.h"
#include "hentostrelfranett.h"
#include "om.h"
#include "onlineusers.h"
#include "sendmessagedlg.h"
#include "sysusertilgang.h"
#include "intranet.h"
#include "pivot.h"
#include "queryanalyzer.h"
#include "setupwizard.h"
#include "splash.h"
#include "startup.h"
#include "vareimport.h"
#include "mainform.h"

#include "core/datamodul.h"
#include "core/report/tfrmrapport.h"
#include "core/dialogs.h"
#include "core/ui/windowregistry.h"

#include <QPushButton>
#include <memory>

namespace ostrel::shell {

void registerWindows()
{
    // The shell's own record windows; the start-up, the login, the main window and the
    // dialogs are no record windows.
    TWindowRegistry::Register<TfrmQueryAnalyzer>();
    TWindowRegistry::Register<TfrmBrukerroller>();
    TWindowRegistry::Register<TIntranetForm>();
    TWindowRegistry::Register<TfrmPivot>();
    TDialogRegistry::RegisterModal<TfrmOnlineusers>();
    TDialogRegistry::RegisterModal<TOmForm>();
    TDialogRegistry::RegisterModal<TFeilloggDlgForm>();
    TDialogRegistry::RegisterModal<TfrmSendMessageDlg>();
    TDialogRegistry::RegisterModal<TfrmHentOstrelFraNett>();
    // "Import av varer": "Tilpass..." shows the server function to administrators only.
    TDialogRegistry::Register(QStringLiteral("TVareimportForm"), [](QWidget* owner) {
        std::unique_ptr<TVareimportForm> form(CreateForm<TVareimportForm>(owner));
        form->btnCustomize->setEnabled(dmDataModul && dmDataModul->IsOstrelAdmin());
        form->ShowModal();
    });
    // The rights picker stays open beside the program; it frees itself when closed.
    TDialogRegistry::Register(QStringLiteral("TfrmSysUserTilgang"), [](QWidget* owner) {
        (new TfrmSysUserTilgang(owner))->show();
    });

    // The report buttons of the band run a stored report by the name they keep, and let the
    // user choose it in "Rapporter" (shift-click, or a button without a report yet).
    TMainForm::StoredReports = {[](const QString& name, QWidget* owner) {
                                    TfrmRapport reports(owner);
                                    reports.LocateAndRunReport(name);
                                },
                                [](const QString& current, QWidget* owner) -> std::optional<QString> {
                                    TfrmRapport reports(owner);
                                    reports.LocateReport(current);
                                    if (reports.ShowModal() != TModalResult::mrOk || reports.CurrentReportName().isEmpty())
                                        return std::nullopt;
                                    return reports.CurrentReportName();
                                }};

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
