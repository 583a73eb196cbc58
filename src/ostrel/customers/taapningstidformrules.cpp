/*
 * Normalises a typed time by reading its digits at positions 0, 1, 3 and 4, with the separator at
 * 2.
 */
#include "taapningstidformrules.h"

namespace ostrel::customers {

namespace {

bool Blank(QChar c)
{
    return c == QLatin1Char('_') || c == QLatin1Char(' ');
}

QChar Digit(QChar c)
{
    return Blank(c) ? QLatin1Char('0') : c;
}

} // namespace

TTidKontroll KontrollerTid(const QString& shown)
{
    TTidKontroll result{true, shown, {}};
    // Padded to five characters so that the fixed positions exist even for an empty text.
    const QString t = shown.leftJustified(5, QLatin1Char('_')).left(5);
    QChar h1 = t.at(0), h2 = t.at(1), m1 = t.at(3), m2 = t.at(4);
    const int minuteNumber = (QString(Digit(m1)) + Digit(m2)).toInt();
    // "__:12" becomes "12:00" and "__:1_" becomes "01:00", while "__:45" is no hour and stays a
    // minute count, "00:45".
    if (Blank(h1) && Blank(h2) && minuteNumber >= 1 && minuteNumber <= 23) {
        // An hour typed into the minutes.
        if (Blank(m2)) {
            h1 = QLatin1Char('0');
            h2 = m1;
        } else {
            h1 = m1;
            h2 = m2;
        }
        m1 = m2 = QLatin1Char('0');
    } else if (!Blank(h1) && Blank(h2)) {
        h2 = h1;
        h1 = QLatin1Char('0');
    }
    const QString normalised = QString(Digit(h1)) + Digit(h2) + QLatin1Char(':') + Digit(m1) + Digit(m2);
    const int hours = normalised.left(2).toInt();
    const int minutes = normalised.mid(3, 2).toInt();
    // Midnight and an empty field look alike once blanks count as zeros, so both return the text
    // as it was shown.
    if (hours == 0 && minutes == 0)
        return result;
    if (hours > 23 || minutes > 59)
        return {false, shown, QStringLiteral("Ugyldig tidspunkt: ") + normalised};
    result.Tekst = normalised;
    return result;
}

} // namespace ostrel::customers
