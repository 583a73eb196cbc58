/*
 * Unlocks one value with another: the first statement's result becomes a parameter of the second.
 */
#include "core/secretticket.h"

#include "core/statements.h"
#include "core/transaction.h"

QVariant SecretByTicket(const TStatement& ticket, const TStatement& secret, const QVariantHash& args,
                        const QString& connection)
{
    const QString on = connection.isEmpty() ? ticket.ConnectionName() : connection;
    TScopedTransaction transaction(on);
    QVariantHash withTicket = args;
    // Goes into a copy of args, replacing any Billett the caller passed.
    withTicket.insert(QStringLiteral("Billett"), ticket.Value(args, on));
    const QVariant value = secret.Value(withTicket, on);
    transaction.Commit();
    return value;
}
