/*
 * Picks the status by the first test that fits, so their order matters: 100 authorised with 40
 * confirmed gets past the first two and gives "Trukket delvis".
 */
#include "betalingstatus.h"

QString BetalingStatus(TCurrency autorisert, TCurrency bekreftet)
{
    if (autorisert > TCurrency(0) && bekreftet == TCurrency(0))
        return QStringLiteral("Reservert");
    if (autorisert <= bekreftet)
        return QStringLiteral("Trukket");
    if (bekreftet > TCurrency(0))
        return QStringLiteral("Trukket delvis");
    return QStringLiteral("Ukjent status. Se beløp");
}
