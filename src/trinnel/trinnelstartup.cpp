#include "trinnelstartup.h"
#include "tfrmordreenkel.h"

#include "api/client/apiwrapper.h"
#include "api/client/apiwrapperstart.h"
#include "core/applicationpath.h"
#include "core/datamodul.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/loggingsetup.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <memory>

int RunTrinnel(const TTrinnelRun& run)
{
    StartProgramLogging(QStringLiteral("Trinnel"));
    int exitCode = 0;
    std::unique_ptr<TdmDataModul> dm;
    std::unique_ptr<TfrmOrdreEnkel> mainForm;
    try {
        auto splash = std::make_unique<QLabel>(QStringLiteral("Trinnel starter ..."));
        splash->setObjectName(QStringLiteral("frmSplash"));
        splash->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        splash->setAlignment(Qt::AlignCenter);
        splash->resize(360, 120);
        splash->show();
        QCoreApplication::processEvents();

        dm = std::make_unique<TdmDataModul>();
        mainForm = std::make_unique<TfrmOrdreEnkel>(GetApplicationFolder() + QStringLiteral("Trinnel.ini"));
        try {
            mainForm->FormCreate();
        } catch (const Exception& e) {
            // A refused connection: told, and the program ends.
            splash.reset();
            Logger().LogError(e, QStringLiteral("Trinnel fikk ikke koblet til databasen"));
            ShowError(QStringLiteral("Følgende er feil:\n%1").arg(e.Message()));
            mainForm.reset();
            dm.reset();
            Logger().ClearSinks();
            return 0;
        }
        Logger()
            .WithProperty(QStringLiteral("Username"), dm->sUserName())
            .WithProperty(QStringLiteral("DatabaseServer"), dm->sServer())
            .WithProperty(QStringLiteral("Database"), dm->sDatabase());
        std::unique_ptr<TapiWrapper> wrapper = StartProgramApiWrapper(*dm);
        TapiWrapper::SetInstance(wrapper.get());
        splash.reset();
        mainForm->show();
        QCoreApplication::processEvents();
        if (run.WhenShown)
            run.WhenShown(*mainForm);
        if (run.CloseWhenShown)
            QTimer::singleShot(0, mainForm.get(), [form = mainForm.get()] { form->close(); });
        QApplication::exec();
        TapiWrapper::SetInstance(nullptr);
        wrapper.reset();
        Logger().LogInformation(QStringLiteral("Trinnel finished normally"));
    } catch (const std::exception& e) {
        exitCode = 1;
        Logger().LogError(e, QStringLiteral("Error in Trinnel"));
    }
    mainForm.reset();
    dm.reset();
    Logger().ClearSinks();
    return exitCode;
}
