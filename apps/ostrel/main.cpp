// Ostrel, the back-office program.
#include "core/applicationpath.h"
#include "core/datamodul.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/loggingsetup.h"
#include "core/programoptions.h"
#include "core/report/genericqr.h"
#include "core/ui/katalog.h"
#include "core/ui/messageboxservice.h"
#include "core/ui/searchenginekunde.h"
#include "core/ui/searchengineordre.h"
#include "core/ui/searchenginevare.h"
#include "core/ui/qttexts.h"
#include "api/client/apiwrapper.h"
#include "api/client/ui/apiwaitdialog.h"
#include "ostrel/shell/exceptionhandler.h"
#include "ostrel/shell/mainform.h"
#include "ostrel/shell/startup.h"
#include "ostrel/shell/styles.h"
#include "ostrelwindows.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScreen>
#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <thread>

namespace {

TProgramUsage Usage()
{
    return {.Program = QStringLiteral("ostrel"),
            .Description = QStringLiteral("Ostrel, forretningssystemet for butikkjeden."),
            .Arguments = {{QStringLiteral("server"), QStringLiteral("Databaseserveren.")},
                          {QStringLiteral("database"), QStringLiteral("Databasen.")},
                          {QStringLiteral("bruker"), QStringLiteral("Brukernavnet.")},
                          {QStringLiteral("passord"), QStringLiteral("Passordet.")},
                          {QStringLiteral("AUTOLOGIN"), QStringLiteral("Logg inn uten å vente på brukeren.")}},
            // The password may be any text.
            .FirstArgumentOnly = true};
}

} // namespace

int main(int argc, char* argv[])
{
    if (const auto exitCode = AnswerHelpOrVersion(argc, argv, Usage()))
        return *exitCode;
    // The system's font configuration (fontconfig parsing its files, some 10 ms) is read on a
    // thread of its own while Qt connects to the window system; fontconfig's initialisation is
    // thread-safe and done once, so the first widget that needs a font finds it read, or reads
    // it itself if it comes first.
    std::thread fontConfiguration([] { FcInit(); });
    const auto joinFontConfiguration = qScopeGuard([&fontConfiguration] { fontConfiguration.join(); });
    TOstrelApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    ostrel::shell::InstallKitStyle();
    InstallNorwegianQtTexts();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    ostrel::shell::HidePasswordArgument(argc, argv);
    const bool unattended = ostrel::shell::IsUnattendedRun();
    if (!unattended) {
        SetDialogService(std::make_shared<TMessageBoxService>());
        InstallApiWaitDialog(); // REST API calls started by the user wait behind it
    }
    SetApplicationPathNotifier([](const QString& text) { ShowWarning(text); });

    StartProgramLogging(QStringLiteral("Ostrel"));
    // The folder that holds the program file, not the one deploy.ini may point at.
    Logger().WithProperty(QStringLiteral("OstrelName"), QFileInfo(GetExeName()).absoluteDir().dirName());
    ostrel::shell::InstallCrashHandlers();
    ostrel::shell::InstallGuardReporter();

    int exitCode = 0;
    try {
        RegisterOstrelWindows();
        // The search catalogue and the pickers of the main window's article, customer and order searches.
        TMainForm::CatalogueFactory = [] { return static_cast<QWidget*>(CreateForm<TKatalogForm>()); };
        TMainForm::VareSearchRunner = [](QWidget* caller, const QString& searchText) {
            std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>(caller, nullptr));
            panel->ExecuteModal(searchText);
        };
        TMainForm::KundeSearchRunner = [](QWidget* caller) {
            std::unique_ptr<TfrmSearchEngineKunde> panel(CreateForm<TfrmSearchEngineKunde>(caller, nullptr));
            panel->ExecuteModal();
        };
        TMainForm::OrdreSearchRunner = [](QWidget* caller) {
            std::unique_ptr<TfrmSearchEngineOrdre> panel(CreateForm<TfrmSearchEngineOrdre>(caller, nullptr));
            panel->ExecuteModal();
        };
        ostrel::report::InstallListPrinting(); // list windows print their list
        if (ostrel::shell::LoginToDatabase(arguments, unattended)) {
            Logger()
                .WithProperty(QStringLiteral("Username"), dmDataModul->sUserName())
                .WithProperty(QStringLiteral("DatabaseServer"), dmDataModul->sServer())
                .WithProperty(QStringLiteral("Database"), dmDataModul->sDatabase());
            ostrel::shell::StartMainProgram();
            std::unique_ptr<TapiWrapper> wrapper = ostrel::shell::StartApiWrapper();
            ostrel::shell::SetApiWrapper(wrapper.get());
            if (unattended) {
                // Says so on standard output, for whoever times the start, then closes.
                QObject::connect(MainForm, &TMainForm::Shown, MainForm, [] {
                    std::fputs("Hovedvinduet vises\n", stdout);
                    std::fflush(stdout);
                });
                QObject::connect(MainForm, &TMainForm::Shown, MainForm, [] { MainForm->close(); }, Qt::QueuedConnection);
            }
            // Fills the screen also where no window manager maximises it.
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                MainForm->setGeometry(screen->availableGeometry());
            MainForm->showMaximized();
            QApplication::exec();
            ostrel::shell::SetApiWrapper(nullptr);
            wrapper.reset();
        }
        Logger().LogInformation(QStringLiteral("Ostrel finished normally"));
    } catch (const std::exception& e) {
        // The system's own exceptions and the library's alike end the run with exit code 1.
        exitCode = 1;
        Logger().LogError(e, QStringLiteral("Error in Ostrel"));
    }
    ostrel::shell::FreeMainProgram();
    Logger().ClearSinks();
    return exitCode;
}
