/*
 * Draws numbers from the counter of a customer type until one comes up that no row of Kunde holds.
 * CustomerCounter names the counter, and both statements run on the caller's connection.
 */
#include "kundenummer.h"

#include "tkundeformrules.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"

namespace ostrel::customers {

namespace {

const TStatement kNesteNummer{{.Name = "Kunder.NesteNummer", .SQL = "select GetID(:Counter)",
                               .Params = {{"Counter", TParamType::Text}}}};
const TStatement kNummerBrukt{{.Name = "Kunder.NummerBrukt", .SQL = "select count(*) from Kunde where Ku_ID = :Id",
                               .Params = {{"Id", TParamType::Integer}}}};

} // namespace

int NewCustomerNumber(const QString& connectionName, int type)
{
    const QString counter = CustomerCounter(type);
    if (counter.isEmpty())
        throw Exception(QStringLiteral("Kundetype %1 har ingen nummerserie").arg(type));
    // Each pass draws a new number: if the counter gives 500 and Kunde already has 500, the next
    // pass asks again and tests what comes then. A null answer ends the loop with an exception.
    for (;;) {
        const QVariant id = kNesteNummer.Value({{QStringLiteral("Counter"), counter}}, connectionName);
        if (id.isNull())
            throw Exception(QStringLiteral("Finner ikke nummerserien %1").arg(counter));
        const bool used = kNummerBrukt.Value({{QStringLiteral("Id"), id}}, connectionName).toInt() > 0;
        if (!used)
            return id.toInt();
    }
}

} // namespace ostrel::customers
