/*
 * Collects the characters after "/@" into two number strings and gives a pair only when both
 * convert.
 */
#include "tfrakundegeolokasjonframerules.h"

namespace ostrel::customers {

std::optional<std::pair<double, double>> KoordinaterFraLenke(const QString& lenke)
{
    const QString text = lenke.trimmed();
    const qsizetype at = text.indexOf(QStringLiteral("/@"));
    if (at < 0)
        return std::nullopt;
    QString numbers[2];
    int current = 0;
    for (const QChar c : text.mid(at + 2)) {
        // In "/@59.91,-10.75,15z" the first comma moves on to the second number; the second ends
        // the loop before current could index past the array.
        if (c == QLatin1Char(',')) {
            if (++current > 1)
                break;
            continue;
        }
        if (c.isDigit() || c == QLatin1Char('.') || (c == QLatin1Char('-') && numbers[current].isEmpty()))
            numbers[current] += c;
    }
    if (numbers[0].isEmpty() || numbers[1].isEmpty())
        return std::nullopt;
    bool okLat = false, okLon = false;
    const double lat = numbers[0].toDouble(&okLat);
    const double lon = numbers[1].toDouble(&okLon);
    // Digits and points alone may still be no number, as in "1.2.3".
    if (!okLat || !okLon)
        return std::nullopt;
    return std::pair{lat, lon};
}

} // namespace ostrel::customers
