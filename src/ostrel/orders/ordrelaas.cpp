/*
 * Holds at most one order lock at a time on the named connection. FOrId is set only after Laas got
 * an empty Melding, and Frigi acts on FOrId alone, so a refused lock is never given back.
 */
#include "ordrelaas.h"

#include "core/dataset.h"
#include "core/logging.h"
#include "core/statements.h"

#include <utility>

namespace ostrel::orders {

namespace {

const TStatement kLaas{{.Name = "Ordrelaas.Laas", .SQL = "select Melding, Or_Status from dbo.LaasOrdre(:Or_Id)",
                        .Params = {{"Or_Id", TParamType::Integer}}}};
const TStatement kFrigi{{.Name = "Ordrelaas.Frigi", .SQL = "select dbo.FrigiOrdre(:Or_Id)", .Params = {{"Or_Id", TParamType::Integer}}}};

} // namespace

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
    // With order 10 held and 12 asked for, 10 is given back even if 12 is then refused.
    if (FOrId && *FOrId != orId)
        Frigi();
    const std::unique_ptr<TDataSet> rad = kLaas.Open({{QStringLiteral("Or_Id"), orId}}, FConnection);
    const TDataSet& q = *rad;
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
    // Cleared before the call: if it throws, the destructor does not try the same order again.
    const int orId = *FOrId;
    FOrId.reset();
    kFrigi.Exec({{QStringLiteral("Or_Id"), orId}}, FConnection);
}

} // namespace ostrel::orders
