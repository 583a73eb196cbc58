// OstrelPosSync, the till synchronisation program: logging, whether the window starts hidden
// behind its notification-area icon, the synchronisation window as the main window, and the
// message loop until it closes.
#include "core/applicationpath.h"
#include "core/dialogs.h"
#include "core/logging.h"
#include "core/loggingsetup.h"
#include "core/programoptions.h"
#include "core/ui/messageboxservice.h"
#include "core/ui/qttexts.h"
#include "ostrel/possync/possyncmainwindow.h"
#include "ostrel/possync/possyncstandalone.h"
#include "ostrel/possync/registerwindows.h"
#include "ostrel/possync/syncpreferencestore.h"

#include <QApplication>
#include <QDate>
#include <QSystemTrayIcon>
#include <memory>

int main(int argc, char* argv[])
{
    if (const auto exitCode = AnswerHelpOrVersion(
            argc, argv,
            {.Program = QStringLiteral("ostrelpossync"), .Description = QStringLiteral("OstrelPosSync, synkroniseringen med butikkenes kasser.")}))
        return *exitCode;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OstrelPosSync"));
    InstallNorwegianQtTexts();
    // Unattended (tests, scripts) the boxes go to the log.
    if (qEnvironmentVariable("OSTREL_UNATTENDED") != QLatin1String("1"))
        SetDialogService(std::make_shared<TMessageBoxService>());

    // The log folder is the one of the day the program started, however long it runs.
    SetupLogging(QStringLiteral("OstrelPosSync"), GetApplicationFolder() + QStringLiteral("OstrelPosSync.ini"),
                 ostrel::possync::PosSyncLogFile(QDate::currentDate()), QString());
    Logger().WithProperty(QStringLiteral("OstrelPosSyncName"), ostrel::possync::OstrelPosSyncName(GetExeName()));

    int exitCode = 0;
    try {
        ostrel::possync::registerWindows();
        const bool hidden = ostrel::possync::StartsHidden(ostrel::possync::SystemTrayWanted(*ostrel::possync::SyncSettings()),
                                                          QSystemTrayIcon::isSystemTrayAvailable());
        std::unique_ptr<QWidget> window(ostrel::possync::CreatePosSyncMainWindow(hidden));
        if (window) {
            std::unique_ptr<ostrel::possync::TPosSyncTray> tray;
            if (QSystemTrayIcon::isSystemTrayAvailable())
                tray = std::make_unique<ostrel::possync::TPosSyncTray>(window.get());
            if (!hidden)
                window->show();
            // Hidden behind the icon no window is open: the loop ends when the window closes.
            QApplication::exec();
        }
        Logger().LogInformation(QStringLiteral("Done."));
    } catch (const std::exception& e) {
        exitCode = 1;
        Logger().LogError(e, QStringLiteral("Error in OstrelPosSync"));
    }
    Logger().ClearSinks();
    return exitCode;
}
