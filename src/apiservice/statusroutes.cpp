// Status and test routes.
#include "apihandlers.h"

using namespace ostrel::api;

void RegisterStatusRoutes(TApiRouteRegistry& registry)
{
    // The ticket was just checked in the database, so the database answers; whether the user
    // may use the programs is the role membership.
    registry.Add<routes::StatusGetStatus>([](TApiServiceCall& call) {
        auto status = std::make_shared<TapiStatusDto>();
        status->SetIsAvailable(true);
        status->SetIsOstrelUser(
            TDataSet::SelectValue(call.Connection, QStringLiteral("select dbo.ApiErOstrelBruker()")).toBool());
        return status;
    });
    registry.Add<routes::TestTest>([](TApiServiceCall&) { return TNullable<QString>(QStringLiteral("Ostrel.Api")); });
    registry.Add<routes::TestPost>([](TApiServiceCall&, const TNullable<QString>& greet, const TNullable<QString>& audience) {
        return TNullable<QString>((greet.GetValueOrDefault() + QLatin1Char(' ') + audience.GetValueOrDefault()).trimmed());
    });
}
