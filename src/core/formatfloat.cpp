/*
 * Turns numbers and date-times into display text from a format string. For numbers, Format picks a
 * section by the sign of the value, ParsePattern reads it into a TPattern, and Compose fits the
 * digits into that pattern. The two FormatFloat overloads differ in how they make the digits: each
 * passes a callback that is asked for the absolute value with as many decimals as the pattern
 * allows. Dates take a separate path, a single left-to-right scan over runs of equal letters. No
 * state is kept between calls.
 */
#include "core/formatfloat.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

const QChar kGroupSeparator(0x00A0);
const QChar kDecimalSeparator(u',');

// Splits at semicolons outside quotes. The quotes stay in the text, since ParsePattern needs them
// to tell literals from placeholders: 0;;"a;b" gives 0, an empty section and "a;b".
QStringList Sections(const QString& format)
{
    QStringList out;
    QString current;
    QChar quote;
    for (QChar c : format) {
        // Only the character that opened the quote closes it, so an apostrophe inside double
        // quotes is plain text.
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            current += c;
        } else if (c == u';') {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // Added unconditionally, so there is at least one section, even for an empty format.
    out << current;
    return out;
}

// One parsed section. 'kr' #,##0.00 gives Prefix "kr " with its space, Thousands on, MinInteger 1,
// and MinDecimals and MaxDecimals both 2.
struct TPattern {
    QString Prefix, Suffix;
    // False for a section of text alone, which is then shown without the number.
    bool HasDigits = false;
    bool Thousands = false;
    int MinInteger = 0;
    int MinDecimals = 0; // '0' after the point
    int MaxDecimals = 0; // '0' and '#' after the point
};

TPattern ParsePattern(const QString& section)
{
    TPattern p;
    bool afterPoint = false;
    bool seenDigits = false;
    QChar quote;
    QString literal; // literal text seen since the last placeholder
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (c == u'0' || c == u'#') {
            if (!seenDigits) {
                p.Prefix = literal;
                seenDigits = true;
            }
            // Starts afresh at every placeholder, so that what remains at the end is the text
            // after the last one: the suffix.
            literal.clear();
            if (afterPoint) {
                ++p.MaxDecimals;
                // A '0' also makes the '#' places before it compulsory: 0.#0 requires two
                // decimals.
                if (c == u'0')
                    p.MinDecimals = p.MaxDecimals;
            } else if (c == u'0') {
                ++p.MinInteger;
            }
        } else if (c == u'.' && seenDigits && !afterPoint) {
            afterPoint = true;
        } else if (c == u',' && seenDigits && !afterPoint) {
            p.Thousands = true;
        } else {
            literal += c;
        }
    }
    p.HasDigits = seenDigits;
    if (seenDigits)
        p.Suffix = literal;
    else
        p.Prefix = literal;
    return p;
}

// digits: the absolute value as "123.4500" with '.' and exactly MaxDecimals decimals.
QString Compose(const TPattern& p, const QString& digits, bool minus)
{
    if (!p.HasDigits)
        return p.Prefix;
    QString integer = digits.section(u'.', 0, 0);
    QString fraction = digits.section(u'.', 1);
    // Drops optional zeros only: with 0.0## the digits 2.500 become 2,5, while 2.000 keeps one
    // decimal and becomes 2,0.
    while (fraction.size() > p.MinDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // Plain loops, not regular expressions: a report or a window formats thousands of numbers,
    // and each expression would be compiled again for every one.
    qsizetype zeros = 0;
    // All leading zeros go first and MinInteger puts back those required, so 0.50 becomes ,50 with
    // #.00 and 0,50 with 0.00.
    while (zeros < integer.size() && integer[zeros] == u'0')
        ++zeros;
    integer.remove(0, zeros);
    while (integer.size() < p.MinInteger)
        integer.prepend(u'0');
    // Comes after the padding, so filled-in zeros are grouped too. A separator goes where the
    // digits left are a multiple of three: 1234567 is split before the 2 and the 5.
    if (p.Thousands && integer.size() > 3) {
        QString grouped;
        for (int i = 0; i < integer.size(); ++i) {
            if (i > 0 && (integer.size() - i) % 3 == 0)
                grouped += kGroupSeparator;
            grouped += integer[i];
        }
        integer = grouped;
    }
    QString number = integer;
    if (!fraction.isEmpty())
        number += kDecimalSeparator + fraction;
    // Looks at the rounded digits, so -0.004 with 0.00 becomes 0,00 and not -0,00. The sign stands
    // between prefix and number.
    if (minus && std::any_of(number.cbegin(), number.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        number.prepend(u'-');
    return p.Prefix + number + p.Suffix;
}

// digitsOf is a callback because the number of decimals is known only once the section is chosen
// and parsed.
template <typename Digits>
QString Format(const QString& format, int sign, const Digits& digitsOf)
{
    const QStringList sections = Sections(format);
    QString section = sections.value(0);
    bool minus = sign < 0;
    // A negative section replaces the minus sign: -5 with 0;(0) becomes (5).
    if (sign < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        minus = false;
    } else if (sign == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
        section = sections[2];
    }
    const TPattern p = ParsePattern(section);
    return Compose(p, digitsOf(p.MaxDecimals), minus);
}

} // namespace

QString FormatFloat(const QString& format, TCurrency value)
{
    if (format.isEmpty())
        return value.ToPlainString().replace(u'.', kDecimalSeparator);
    const TCurrency a = value < TCurrency() ? -value : value;
    return Format(format, value.Scaled() > 0 ? 1 : value.Scaled() < 0 ? -1 : 0, [&](int decimals) {
        // At most four decimals are requested from TCurrency; a longer pattern is filled up with
        // zeros.
        QString text = a.ToString(std::min(decimals, 4));
        if (decimals > 4)
            text += QString(decimals - 4, u'0');
        if (decimals == 0)
            text += u'.';
        return text;
    });
}

QString FormatFloat(const QString& format, double value)
{
    // Without a format the value gets up to 15 significant digits, and very large or small ones
    // appear with an exponent.
    if (format.isEmpty())
        return QString::number(value, 'g', 15).replace(u'.', kDecimalSeparator);
    const double a = std::fabs(value);
    return Format(format, value > 0 ? 1 : value < 0 ? -1 : 0, [&](int decimals) {
        QString text = QString::number(a, 'f', decimals);
        if (decimals == 0)
            text += u'.';
        return text;
    });
}

QString FormatDateTime(const QString& format, const QDateTime& value)
{
    static const char* const months[] = {"januar", "februar", "mars",     "april",   "mai",      "juni",
                                         "juli",   "august",  "september", "oktober", "november", "desember"};
    static const char* const days[] = {"mandag", "tirsdag", "onsdag", "torsdag", "fredag", "lørdag", "søndag"};
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    // Set by an hour and cleared by the minutes that follow, so in dd.mm.yyyy hh:mm the first mm
    // is the month and the second the minutes.
    bool afterHour = false;
    int i = 0;
    const QString f = format;
    // Length of the run of one letter from position i, upper and lower case alike.
    const auto run = [&](QChar c) {
        int n = 0;
        while (i + n < f.size() && f[i + n].toLower() == c)
            ++n;
        return n;
    };
    while (i < f.size()) {
        const QChar c = f[i].toLower();
        if (f[i] == u'\'' || f[i] == u'"') {
            // A quote that is never closed takes the rest of the format as text.
            const int end = f.indexOf(f[i], i + 1);
            out += f.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? int(f.size()) : end + 1;
            continue;
        }
        const int n = (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u'n' || c == u's') ? run(c) : 0;
        if (c == u'd') {
            // Qt counts weekdays from Monday as 1, hence the subtraction. Decoding before left(3)
            // makes it cut characters, not bytes: lørdag gives lør.
            if (n >= 4)
                out += QString::fromUtf8(days[d.dayOfWeek() - 1]);
            else if (n == 3)
                out += QString::fromUtf8(days[d.dayOfWeek() - 1]).left(3);
            else
                out += n == 2 ? QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) : QString::number(d.day());
        } else if (c == u'm' && afterHour && n <= 2) {
            out += n == 2 ? QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0')) : QString::number(t.minute());
            afterHour = false;
        } else if (c == u'm') {
            if (n >= 4)
                out += QString::fromUtf8(months[d.month() - 1]);
            else if (n == 3)
                out += QString::fromUtf8(months[d.month() - 1]).left(3);
            else
                out += n == 2 ? QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')) : QString::number(d.month());
        } else if (c == u'y') {
            // One or two letters give the last two digits, three or more the whole year.
            out += n <= 2 ? QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0')) : QString::number(d.year());
        } else if (c == u'h') {
            out += n == 2 ? QStringLiteral("%1").arg(t.hour(), 2, 10, QLatin1Char('0')) : QString::number(t.hour());
            afterHour = true;
        } else if (c == u'n') {
            out += n == 2 ? QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0')) : QString::number(t.minute());
        } else if (c == u's') {
            out += n == 2 ? QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0')) : QString::number(t.second());
        } else {
            out += f[i];
        }
        // A run is consumed whole; a character that is no date letter has n = 0 and moves the scan
        // by one.
        i += n > 0 ? n : 1;
    }
    return out;
}

} // namespace ostrel
