/*
 * Turns a period button and a day into a first and last date, and a row count into a caption, with
 * no clock or widget involved.
 */
#include "tfrmkundedialogrules.h"

namespace ostrel::customers {

std::pair<QDate, QDate> Kjoepsperiode(TKjoepsperiode periode, const QDate& idag)
{
    // Qt numbers Monday 1 to Sunday 7, so Wednesday the 15th gives 1 - 3 = -2 and Monday the 13th;
    // last week is then the 6th to the 12th.
    const QDate mandag = idag.addDays(1 - idag.dayOfWeek());
    const QDate forsteIMaaned(idag.year(), idag.month(), 1);
    switch (periode) {
    case TKjoepsperiode::DenneUke:
        return {mandag, std::min(mandag.addDays(6), idag)};
    case TKjoepsperiode::ForrigeUke:
        return {mandag.addDays(-7), mandag.addDays(-1)};
    case TKjoepsperiode::DenneMaaned:
        return {forsteIMaaned, std::min(forsteIMaaned.addMonths(1).addDays(-1), idag)};
    case TKjoepsperiode::ForrigeMaaned:
        // The day before the 1st is the previous month's last day, whatever its length.
        return {forsteIMaaned.addMonths(-1), forsteIMaaned.addDays(-1)};
    }
    return {idag, idag};
}

QString SendSmsTekst(int valgte)
{
    return valgte > 0 ? QStringLiteral("Send SMS til %1 mottakere").arg(valgte) : QStringLiteral("Send SMS...");
}

} // namespace ostrel::customers
