#include "registerwindows.h"

#include "storerapportutvalg.h"
#include "tfrmreportbutikksalg.h"
#include "tfrmreportmanager.h"
#include "tfrmreportposrabatt.h"
#include "tfrmvareetikett.h"

#include "core/report/tfrmrapport.h"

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
    // "Rapport meny": the grid analysis reports.
    TWindowRegistry::Register<TfrmReportManager>();
    TPartRegistry::Register<TfrmReportButikksalg>();
    TfrmReportManager::RegisterReport(QStringLiteral("TfrmReportButikksalg"),
                                      [](QWidget* owner) { return new TfrmReportButikksalg(owner); });
    TPartRegistry::Register<TfrmReportPosRabatt>();
    TfrmReportManager::RegisterReport(QStringLiteral("TfrmReportPosRabatt"),
                                      [](QWidget* owner) { return new TfrmReportPosRabatt(owner); });
    // "Rediger rapporter": the stored reports of every category, run and (by administrators)
    // designed.
    TDialogRegistry::Register(QStringLiteral("TfrmRapport"), [](QWidget* owner) {
        TfrmRapport reports(owner);
        reports.ShowModal();
    });
    // "Butikkdata rapporter": the store reports, shown modally and freed when closed.
    TDialogRegistry::Register(QStringLiteral("TRapportUtvalgForm"), [](QWidget* owner) {
        std::unique_ptr<TRapportUtvalgForm> window(CreateForm<TRapportUtvalgForm>(owner));
        window->setWindowFlag(Qt::Window);
        window->ShowModal();
    });
}

} // namespace ostrel::reporting
