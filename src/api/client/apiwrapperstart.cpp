#include "apiwrapperstart.h"

#include "api/client/apiloginticket.h"
#include "core/datamodul.h"
#include "core/dbconnection.h"

std::unique_ptr<TapiWrapper> StartProgramApiWrapper(TdmDataModul& dm)
{
    // The ticket manager logs in as the user did, on a connection of its own.
    const QSqlDatabase db = dm.MainConnection();
    ostrel::db::ConnectionParams p;
    p.host = db.hostName();
    p.port = db.port() > 0 ? db.port() : 0;
    p.user = db.userName();
    p.password = db.password();
    p.database = db.databaseName();
    p.applicationName = dm.WorkstationID();
    TapiClientSettings settings;
    // The address is used as the settings row holds it; routes are appended directly.
    settings.BaseUrl = TapiWrapper::ReadApiUrl(ostrel::db::kMainConnection);
    settings.TicketManager = std::make_shared<TapiLoginTicketManager>(p, dm.RunAsUser);
    auto wrapper = std::make_unique<TapiWrapper>(std::move(settings));
    wrapper->StartCheckAvailable();
    return wrapper;
}
