/*
 * Runs the program from the start of logging to the exit code. RunTrinnel shows the splash window,
 * creates the data module and the main form, connects, installs the API wrapper and the payment
 * steps, and then enters the message loop; each step relies on the ones before it. A failed
 * connection ends the run early with 0, and an error caught by the outer handler gives 1.
 */
#include "trinnelstartup.h"
#include "tfrmordreenkel.h"
#include "providersteps.h"

#include "api/client/apiwrapper.h"
#include "api/client/apiwrapperstart.h"
#include "core/applicationpath.h"
#include "core/datamodul.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/loggingsetup.h"
#include "core/verinfo.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

// The splash has no parent, so the caller owns it and must delete it.
QWidget* CreateTrinnelSplash()
{
    auto* splash = new QFrame(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    splash->setObjectName(QStringLiteral("frmSplash"));
    splash->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(splash);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* name = new QLabel(QStringLiteral("Trinnel"), splash);
    name->setObjectName(QStringLiteral("lblProgram"));
    QFont font = name->font();
    font.setPointSizeF(font.pointSizeF() * 2);
    font.setBold(true);
    name->setFont(font);
    name->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(QStringLiteral("Versjon: ") + ProgramFileVersion(), splash);
    version->setObjectName(QStringLiteral("VersjonLabel"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    layout->addWidget(version);
    // 360 by 140 is a minimum: a size hint of 300 by 180 gives 360 by 180.
    splash->resize(std::max(360, splash->sizeHint().width()), std::max(140, splash->sizeHint().height()));
    return splash;
}

int RunTrinnel(const TTrinnelRun& run)
{
    StartProgramLogging(QStringLiteral("Trinnel"));
    int exitCode = 0;
    // Declared outside the try so that both outlive it and can be released in a fixed order at the
    // end: the form first, since its dataset uses the module's connection.
    std::unique_ptr<TdmDataModul> dm;
    std::unique_ptr<TfrmOrdreEnkel> mainForm;
    try {
        std::unique_ptr<QWidget> splash(CreateTrinnelSplash());
        splash->show();
        // The message loop is not running yet, so the splash is painted here before the blocking
        // work starts.
        QCoreApplication::processEvents();
        if (run.WhenSplashShown)
            run.WhenSplashShown(*splash);

        dm = std::make_unique<TdmDataModul>();
        mainForm = std::make_unique<TfrmOrdreEnkel>(GetApplicationFolder() + QStringLiteral("Trinnel.ini"));
        // Covers the first search as well, which FormCreate makes, so an Exception from that query
        // also ends the program this way. The splash is closed before the message is shown.
        try {
            mainForm->FormCreate();
            dm->SecondConnection();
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
        // Only a raw pointer is registered; the unique_ptr keeps ownership, so the wrapper has to
        // outlive its use through the instance.
        TapiWrapper::SetInstance(wrapper.get());
        // The providers reached through the payment routes; Netaxept, Aera and the invoice
        // providers stay unavailable until their services are bound.
        SetDefaultPaymentSteps(std::make_shared<TProviderPaymentSteps>());
        splash.reset();
        mainForm->show();
        QCoreApplication::processEvents();
        if (run.WhenShown)
            run.WhenShown(*mainForm);
        // The close is queued until exec() is running, so that closing the last window can end the
        // loop. With the form as context, the call is dropped if the form is destroyed first.
        if (run.CloseWhenShown)
            QTimer::singleShot(0, mainForm.get(), [form = mainForm.get()] { form->close(); });
        QApplication::exec();
        // Taken down in reverse order of setup: the registered instance is cleared before the
        // wrapper it points to is destroyed.
        SetDefaultPaymentSteps(nullptr);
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
