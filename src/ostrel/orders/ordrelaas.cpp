#include "ordrelaas.h"

#include "core/dataset.h"
#include "core/logging.h"

#include <utility>

namespace ostrel::orders {

TOrdreLaas::TOrdreLaas(QString connectionName) : FConnection(std::move(connectionName)) {}

TOrdreLaas::~TOrdreLaas()
{
    try {
        Frigi();
    } catch (const std::exception& e) {
        // The session's end lets go of the lock anyway.
        Logger().LogWarning(e, QStringLiteral("Klarte ikke å frigi ordrelåsen"));
    }
}

TOrdreLaas::TResultat TOrdreLaas::Laas(int orId)
{
    if (FOrId && *FOrId != orId)
        Frigi();
    TDataSet q(nullptr, QStringLiteral("spLaasOrdre"));
    q.SetConnectionName(FConnection);
    q.SetSQL(QStringLiteral("select Melding, Or_Status from dbo.LaasOrdre(:Or_Id)"));
    q.ParamByName(QStringLiteral("Or_Id")).SetValue(orId);
    q.Open();
    TResultat r;
    r.Melding = q.FieldByName(QStringLiteral("Melding"))->AsString();
    r.Status = q.FieldByName(QStringLiteral("Or_Status"))->AsInteger();
    if (r.Melding.isEmpty())
        FOrId = orId;
    return r;
}

void TOrdreLaas::Frigi()
{
    if (!FOrId)
        return;
    const int orId = *FOrId;
    FOrId.reset();
    TDataSet::Exec(FConnection, QStringLiteral("select dbo.FrigiOrdre(:Or_Id)"), {{QStringLiteral("Or_Id"), orId}});
}

} // namespace ostrel::orders
