#include "possyncmainwindow.h"
#include "possyncstandalone.h"

#include "core/applicationpath.h"
#include "core/datamodul.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/genericform.h"


namespace ostrel::possync {

void ConnectDataModule(const ostrel::db::TPgLogin& login)
{
    if (!dmDataModul)
        new TdmDataModul(); // becomes dmDataModul; it lives as long as the program
    TdmDataModul& dm = *dmDataModul;
    // A server as the login takes it: an IPv6 address in brackets before its port.
    const QString host = login.Host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(login.Host) : login.Host;
    dm.SetsServer(login.Port > 0 ? QStringLiteral("%1:%2").arg(host).arg(login.Port) : login.Host);
    dm.SetsDatabase(login.Database);
    dm.WindowsAuthentication = login.User.isEmpty();
    dm.SetsUserName(login.User);
    dm.SetsPassword(login.Password);
    dm.Connect();
}

QWidget* CreatePosSyncMainWindow(bool startsHidden, const std::function<void(TSyncWindowContext&)>& adjust)
{
    std::optional<TSyncWindowContext> context;
    try {
        context = StandAloneContext(UdlFileName(), GetApplicationFolder() + QStringLiteral("OstrelPosSync.ini"));
    } catch (const Exception& e) {
        ShowError(e.Message());
        throw;
    }
    if (!context)
        return nullptr;
    context->LogFolder = GetApplicationFolder();
    if (adjust)
        adjust(*context);
    // The program's own work beside the engine (the log mail queued for Ostrel.Api) goes over
    // the data module with the same login; a failure is the window's first red line.
    QString connectError;
    try {
        ConnectDataModule(*context->TargetLogin);
    } catch (const Exception& e) {
        connectError = e.Message();
    }
    std::unique_ptr<TfrmOstrelPosSyncMain> window(CreateForm<TfrmOstrelPosSyncMain>(*context, nullptr));
    if (!connectError.isEmpty())
        window->RunOnEngine([connectError](TOstrelPos& engine) { engine.AddLog(connectError, true); });
    ConnectSyncLogFiles(*window);
    TfrmOstrelPosSyncMain* w = window.get();
    QObject::connect(w, &TfrmOstrelPosSyncMain::QuitRequested, w, &QWidget::close);
    // Shown, the window loads them itself.
    if (startsHidden)
        w->LoadWindowSettings();
    return window.release();
}

} // namespace ostrel::possync
