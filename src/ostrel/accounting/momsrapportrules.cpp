/*
 * Works out the VAT report's dates by going to the first of a month before adding months, and
 * turns a checked pair of dates into times.
 */
#include "momsrapportrules.h"

#include "core/exception.h"

namespace ostrel::accounting {

std::pair<QDate, QDate> MomsrapportForslag(const QDate& today)
{
    const QDate previous = QDate(today.year(), today.month(), 1).addMonths(-1);
    // For 15 March 2024, previous is 1 February, giving 1 January to 29 February.
    return {previous.addMonths(-1), previous.addDays(previous.daysInMonth() - 1)};
}

QDate MomsrapportTilDato(const QDate& fra)
{
    const QDate next = QDate(fra.year(), fra.month(), 1).addMonths(1);
    return next.addDays(next.daysInMonth() - 1);
}

std::pair<QDateTime, QDateTime> MomsrapportIntervall(const QDate& fra, const QDate& til, const QDateTime& now)
{
    if (fra > til)
        throw Exception(QStringLiteral("Fra dato må være mindre enn til dato"));
    if (fra.startOfDay() > now)
        throw Exception(QStringLiteral("Fra dato kan ikke være større enn nåværende tidspunkt"));
    return {fra.startOfDay(), til.startOfDay().addSecs(86399)};
}

} // namespace ostrel::accounting
