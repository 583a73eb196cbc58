#include "kundenummer.h"

#include "tkundeformrules.h"

#include "core/dataset.h"
#include "core/exception.h"

namespace ostrel::customers {

int NewCustomerNumber(const QString& connectionName, int type)
{
    const QString counter = CustomerCounter(type);
    if (counter.isEmpty())
        throw Exception(QStringLiteral("Kundetype %1 har ingen nummerserie").arg(type));
    for (;;) {
        const QVariant id = TDataSet::SelectValue(connectionName, QStringLiteral("select GetID(:Counter)"),
                                                  {{QStringLiteral("Counter"), counter}});
        if (id.isNull())
            throw Exception(QStringLiteral("Finner ikke nummerserien %1").arg(counter));
        const bool used = TDataSet::SelectValue(connectionName, QStringLiteral("select count(*) from Kunde where Ku_ID = :Id"),
                                                {{QStringLiteral("Id"), id}})
                              .toInt() > 0;
        if (!used)
            return id.toInt();
    }
}

} // namespace ostrel::customers
