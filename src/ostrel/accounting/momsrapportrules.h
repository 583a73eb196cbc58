// The period of the VAT report: two whole months, proposed as the two months before the
// current one, and kept two months long when the from-date changes.
#pragma once

#include <QDate>
#include <QDateTime>
#include <utility>

namespace ostrel::accounting {

// The first day of the month before the previous month, and the last day of the previous month.
std::pair<QDate, QDate> MomsrapportForslag(const QDate& today);
// The last day of the month after the from-date's month.
QDate MomsrapportTilDato(const QDate& fra);
// Raises "Fra dato må være mindre enn til dato" or "Fra dato kan ikke være større enn
// nåværende tidspunkt"; otherwise the interval from the start of the from-day to the last
// second of the to-day.
std::pair<QDateTime, QDateTime> MomsrapportIntervall(const QDate& fra, const QDate& til, const QDateTime& now);

} // namespace ostrel::accounting
