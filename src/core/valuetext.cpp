/*
 * Converts field values to Norwegian text and typed text back to values. On the way out, valueText
 * picks a formatter by field type, and numbers go through TDecimal, a pair of digit strings that
 * join writes with comma and groups. On the way in, ValueFromText picks a parser by field type;
 * the parsers answer nothing for bad text, and only ValueFromText turns that into an exception
 * with a message. Decimals travel as exact text with a point in both directions, so an edited
 * amount is not rounded by a double. The functions share no mutable state and may be called in any
 * order.
 */
#include "core/valuetext.h"

#include "core/currency.h"
#include "core/dataset.h"
#include "core/exception.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace ostrel {

namespace {

// join puts it in and withoutGroups takes it out, so shown text can be typed back.
const QChar kGroup(0x00A0); // no-break space between thousands

// Digits are kept as text, so a number of any length stays exact. decimalOfText sets up the rules
// below: a zero is never negative, Whole is never empty, and equal numbers have equal fields. join
// and plainText rely on them.
struct TDecimal {
    bool Negative = false;
    QString Whole;    // digits, no leading zeros but one "0"
    QString Fraction; // digits, no trailing zeros
};

// A decimal from exact decimal text with a point ("-12.3400").
std::optional<TDecimal> decimalOfText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    // Both digit runs are optional in the pattern, so "12." and ".5" pass; this check refuses text
    // without any digit, such as "-" or ".".
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return std::nullopt;
    TDecimal d;
    d.Whole = m.captured(2);
    d.Fraction = m.captured(3);
    while (d.Whole.size() > 1 && d.Whole.front() == QLatin1Char('0'))
        d.Whole.remove(0, 1);
    if (d.Whole.isEmpty())
        d.Whole = QStringLiteral("0");
    // Trailing zeros go before the sign is set, since the sign test needs the bare digits: "-0.00"
    // becomes "0" with an empty fraction and loses its minus, while "-007.50" becomes minus, "7",
    // "5".
    while (d.Fraction.endsWith(QLatin1Char('0')))
        d.Fraction.chop(1);
    d.Negative = m.captured(1) == QLatin1String("-") && (d.Whole != QLatin1String("0") || !d.Fraction.isEmpty());
    return d;
}

std::optional<TDecimal> decimalOf(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    // Tested ahead of the switch because the type id of a registered class is not a compile-time
    // constant and cannot be a case label.
    if (value.metaType() == QMetaType::fromType<TCurrency>())
        return decimalOfText(value.value<TCurrency>().ToPlainString());
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Infinity and NaN have no digits; callers then fall back to the variant's own text.
        if (!std::isfinite(d))
            return std::nullopt;
        // The 'f' form never writes an exponent, which decimalOfText would refuse, and the
        // shortest precision gives 0.1 as "0.1" rather than a long binary tail.
        return decimalOfText(QString::number(d, 'f', QLocale::FloatingPointShortest));
    }
    case QMetaType::Int: case QMetaType::Short: case QMetaType::Long: case QMetaType::LongLong:
        return decimalOfText(QString::number(value.toLongLong()));
    case QMetaType::UInt: case QMetaType::UShort: case QMetaType::ULong: case QMetaType::ULongLong:
        return decimalOfText(QString::number(value.toULongLong()));
    case QMetaType::QString: case QMetaType::QByteArray:
        return decimalOfText(value.toString().trimmed());
    default: return std::nullopt;
    }
}

QString join(const TDecimal& d, bool groups, int minFraction)
{
    QString whole = d.Whole;
    // Works from the right so that positions still to come are not shifted: "1234567" gets a space
    // at 4, then at 1, giving "1 234 567". The sign is added afterwards, otherwise "-123" would
    // get a group after its minus.
    if (groups)
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, kGroup);
    // minFraction only pads; a longer fraction is written in full, so rounding must be done before
    // the call.
    QString fraction = d.Fraction;
    if (!fraction.isEmpty() || minFraction > 0)
        while (fraction.size() < minFraction)
            fraction += QLatin1Char('0');
    QString out = d.Negative ? QStringLiteral("-") + whole : whole;
    if (!fraction.isEmpty())
        out += QLatin1Char(',') + fraction;
    return out;
}

// The decimal as exact text with a point ("-12.5").
QString plainText(const TDecimal& d)
{
    const QString whole = d.Negative ? QStringLiteral("-") + d.Whole : d.Whole;
    return d.Fraction.isEmpty() ? whole : whole + QLatin1Char('.') + d.Fraction;
}

// A typed number without its group separators.
QString withoutGroups(const QString& text)
{
    // Group sizes are not checked: "12 34" reads as 1234. The narrow no-break space (U+202F) is
    // taken as well as the plain and the no-break one.
    QString t = text.trimmed();
    t.remove(QLatin1Char(' ')).remove(kGroup).remove(QChar(0x202F));
    return t;
}

bool isWhole(TFieldType type)
{
    return type == TFieldType::ftSmallint || type == TFieldType::ftInteger || type == TFieldType::ftLargeint;
}

bool isDecimal(TFieldType type) { return type == TFieldType::ftFloat || type == TFieldType::ftBCD; }

bool isDate(TFieldType type) { return type == TFieldType::ftDate || type == TFieldType::ftDateTime; }

int twoDigitYear(int yy, const QDate& today)
{
    // The hundred years that end nineteen years from now.
    const int last = today.year() + 19;
    // Puts yy in the century of the last allowed year, then steps back if it lies beyond. With
    // today in 2025 the last year is 2044: 44 gives 2044, while 45 gives 2045, which is too late
    // and becomes 1945.
    int year = (last / 100) * 100 + yy;
    if (year > last)
        year -= 100;
    return year;
}

} // namespace

QString FormatNumber(const QVariant& value, bool groups)
{
    const std::optional<TDecimal> d = decimalOf(value);
    // A value that is no number is shown as its own text rather than hidden.
    if (!d)
        return value.isNull() ? QString() : value.toString();
    // Fractions are shown with at least two decimals: 12,50 rather than 12,5.
    return join(*d, groups, d->Fraction.isEmpty() ? 0 : 2);
}

QString FormatFixed(const QVariant& value, int decimals, bool groups)
{
    std::optional<TDecimal> d = decimalOf(value);
    if (!d)
        return value.isNull() ? QString() : value.toString();
    // Callers give TCurrency::ToString(decimals); a value with more decimals is rounded as it rounds.
    TCurrency rounded;
    // Rounding is needed only when there are too many decimals. decimalOfText drops the zeros that
    // ToString wrote and join pads them again, so "11.500" passes through as "11" and "5" and ends
    // as "11,500". When TryParse refuses the number it stays unrounded and shows all its decimals.
    if (d->Fraction.size() > decimals && TCurrency::TryParse(plainText(*d), rounded))
        d = decimalOfText(rounded.ToString(decimals));
    return join(*d, groups, decimals);
}

std::optional<QString> ParseDecimal(const QString& text)
{
    QString t = withoutGroups(text);
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        // With a comma present, a second comma or any point makes the text ambiguous, so
        // "1.234,50" is refused. A point alone is a decimal point: "1.234" is a little over one,
        // not a thousand.
        if (t.indexOf(QLatin1Char(','), comma + 1) >= 0 || t.contains(QLatin1Char('.')))
            return std::nullopt;
        t[comma] = QLatin1Char('.');
    }
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!pattern.match(t).hasMatch())
        return std::nullopt;
    const std::optional<TDecimal> d = decimalOfText(t);
    if (!d)
        return std::nullopt;
    // Goes through TDecimal so that the result has one form: "+01 234,50" gives "1234.5" and ",5"
    // gives "0.5".
    return plainText(*d);
}

std::optional<qint64> ParseInteger(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?\\d+$"));
    const QString t = withoutGroups(text);
    if (!pattern.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // The pattern bounds the form, not the size; digits beyond the 64-bit range fail here and
    // count as no number.
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

QString FormatDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString FormatTimestamp(const QDateTime& dateTime)
{
    // Seconds are left out of the text, so reading it back gives the start of the minute.
    return dateTime.isValid() ? dateTime.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

QString MonthName(int month, bool shortForm)
{
    // A fixed locale, so the names do not follow the user's system. A month outside 1 to 12 gives
    // empty text.
    static const QLocale norsk(QLocale::NorwegianBokmal, QLocale::Norway);
    return norsk.monthName(month, shortForm ? QLocale::ShortFormat : QLocale::LongFormat);
}

std::optional<QDate> ParseDate(const QString& text, const QDate& today)
{
    const QString t = text.trimmed();
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    // The separators need not match each other, and one closing point is allowed, so "1/2-25" and
    // "1.2." are both dates.
    static const QRegularExpression parts(QStringLiteral("^(\\d{1,2})[./\\- ](\\d{1,2})(?:[./\\- ](\\d{2}|\\d{4}))?\\.?$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    int day = 0, month = 0, year = 0;
    QString yearText;
    if (const QRegularExpressionMatch i = iso.match(t); i.hasMatch()) {
        year = i.captured(1).toInt();
        month = i.captured(2).toInt();
        day = i.captured(3).toInt();
    } else {
        QRegularExpressionMatch m = parts.match(t);
        if (!m.hasMatch())
            m = digits.match(t);
        if (!m.hasMatch())
            return std::nullopt;
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        yearText = m.captured(3);
        // Only the parts pattern can leave the year out. "29.2" is therefore a date or not
        // depending on the year of today.
        year = yearText.isEmpty() ? today.year() : yearText.size() == 2 ? twoDigitYear(yearText.toInt(), today) : yearText.toInt();
    }
    const QDate date(year, month, day);
    // The patterns let 31.2 or month 13 through; the calendar check in QDate refuses them.
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QDateTime> ParseDateTime(const QString& text, const QDate& today)
{
    const QString t = text.trimmed();
    if (const QDateTime iso = QDateTime::fromString(t, Qt::ISODateWithMs); iso.isValid())
        return iso;
    static const QRegularExpression withTime(QStringLiteral("^(.*\\d)[ T](\\d{1,2})[:.](\\d{2})(?:[:.](\\d{2}))?$"));
    if (const QRegularExpressionMatch m = withTime.match(t); m.hasMatch()) {
        const std::optional<QDate> date = ParseDate(m.captured(1), today);
        // Missing seconds are an empty capture, which toInt reads as 0.
        const QTime time(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
        if (date && time.isValid())
            return QDateTime(*date, time);
    }
    // Also reached when the text looked like a date with a time but was not: "1 2.25" splits into
    // "1" and 2:25, "1" is no date, and the whole text is then read as 1 February 2025.
    if (const std::optional<QDate> date = ParseDate(t, today))
        return QDateTime(*date, QTime(0, 0));
    return std::nullopt;
}

QString FormatYesNo(bool value) { return value ? QStringLiteral("Ja") : QStringLiteral("Nei"); }

std::optional<bool> ParseYesNo(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("ja") || t == QLatin1String("j") || t == QLatin1String("1") || t == QLatin1String("true"))
        return true;
    if (t == QLatin1String("nei") || t == QLatin1String("n") || t == QLatin1String("0") || t == QLatin1String("false"))
        return false;
    // Unknown text is nothing, not false, so callers can tell a refusal from a No.
    return std::nullopt;
}

bool IsTypedText(TFieldType type)
{
    return isWhole(type) || isDecimal(type) || isDate(type) || type == TFieldType::ftTime || type == TFieldType::ftBoolean;
}

namespace {

// Shared by DisplayText and EditText, which differ only in groups. The field type decides first;
// the type held by the variant decides only for field types not handled above it.
QString valueText(const QVariant& value, TFieldType type, bool groups)
{
    if (value.isNull())
        return QString();
    // Whole numbers are never grouped, even for display: 1234 stays "1234".
    if (isWhole(type))
        return FormatNumber(value, false);
    if (isDecimal(type))
        return FormatNumber(value, groups);
    if (isDate(type) && value.typeId() == QMetaType::QString) {
        // A date kept as typed shows as typed until it is read or refused.
        const std::optional<QDateTime> typed = ParseDateTime(value.toString());
        if (!typed)
            return value.toString();
        // Calls itself once at most, since the value passed on holds a date or a moment and no
        // longer a string.
        return valueText(type == TFieldType::ftDate ? QVariant(typed->date()) : QVariant(*typed), type, groups);
    }
    switch (type) {
    case TFieldType::ftDate:
        return FormatDate(value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate());
    case TFieldType::ftDateTime: {
        if (value.typeId() == QMetaType::QDate)
            return FormatDate(value.toDate());
        const QDateTime dt = value.toDateTime();
        // A moment at midnight is a day.
        return dt.time() == QTime(0, 0) ? FormatDate(dt.date()) : FormatTimestamp(dt);
    }
    case TFieldType::ftTime: return value.toTime().toString(QStringLiteral("HH:mm"));
    case TFieldType::ftBoolean: {
        if (value.typeId() == QMetaType::Bool)
            return FormatYesNo(value.toBool());
        // Lets a yes/no held as a number or text show alike: 1 becomes "Ja", while 2 is no yes/no
        // and stays "2".
        const std::optional<bool> b = ParseYesNo(value.toString());
        return b ? FormatYesNo(*b) : value.toString();
    }
    default: break;
    }
    // Values of fields without a declared type still read the same.
    switch (value.typeId()) {
    case QMetaType::QDate: return FormatDate(value.toDate());
    case QMetaType::QDateTime: return FormatTimestamp(value.toDateTime());
    case QMetaType::Bool: return FormatYesNo(value.toBool());
    case QMetaType::Double: case QMetaType::Float: return FormatNumber(value, groups);
    default: return value.toString();
    }
}

} // namespace

QString DisplayText(const QVariant& value, TFieldType type) { return valueText(value, type, true); }

QString EditText(const QVariant& value, TFieldType type) { return valueText(value, type, false); }

// What comes back depends on the type: whole numbers as qint64, decimals as exact text with a
// point, dates and times as Qt types. A null variant means nothing was entered and is not an
// error.
QVariant ValueFromText(const QString& text, TFieldType type, const QString& label)
{
    const QString t = text.trimmed();
    const QString who = label.isEmpty() ? QString() : label + QStringLiteral(": ");
    if (t.isEmpty())
        return QVariant();
    if (isWhole(type) || isDecimal(type)) {
        // A sign or separator alone is a number not yet typed.
        static const QRegularExpression signs(QStringLiteral("^[+\\-,.]*$"));
        if (signs.match(withoutGroups(t)).hasMatch())
            return QVariant();
        if (isWhole(type)) {
            if (const std::optional<qint64> v = ParseInteger(t))
                return *v;
            // arg works on the literal before who is joined on, so a percent sign in the label is
            // left alone.
            throw Exception(who + QStringLiteral("«%1» er ikke et helt tall.").arg(t));
        }
        if (const std::optional<QString> v = ParseDecimal(t))
            return *v;
        throw Exception(who + QStringLiteral("«%1» er ikke et tall. Skriv tall med desimalkomma, for eksempel 98,75.").arg(t));
    }
    if (type == TFieldType::ftDate) {
        if (const std::optional<QDate> d = ParseDate(t))
            return *d;
        // A date field also takes a date with a time and drops the time: "1.2.2025 14:30" gives 1
        // February.
        if (const std::optional<QDateTime> d = ParseDateTime(t))
            return d->date();
        throw Exception(who + QStringLiteral("«%1» er ikke en dato. Skriv datoen som dd.mm.åååå.").arg(t));
    }
    if (type == TFieldType::ftDateTime) {
        if (const std::optional<QDateTime> d = ParseDateTime(t))
            return *d;
        throw Exception(who + QStringLiteral("«%1» er ikke en dato. Skriv datoen som dd.mm.åååå.").arg(t));
    }
    if (type == TFieldType::ftTime) {
        // Hours and minutes only; "14:30:00" is refused.
        const QTime time = QTime::fromString(t, QStringLiteral("H:mm"));
        if (time.isValid())
            return time;
        throw Exception(who + QStringLiteral("«%1» er ikke et klokkeslett. Skriv det som tt:mm.").arg(t));
    }
    if (type == TFieldType::ftBoolean) {
        if (const std::optional<bool> b = ParseYesNo(t))
            return *b;
        throw Exception(who + QStringLiteral("«%1» er verken Ja eller Nei.").arg(t));
    }
    // Free text goes back untrimmed, though text of spaces alone has already become null above.
    return text;
}

std::optional<QVariant> TryValueFromText(const QString& text, TFieldType type)
{
    try {
        // An optional holding a null variant means empty input, and an empty optional means
        // refused input; callers must keep the two apart.
        return ValueFromText(text, type, QString());
    } catch (const Exception&) {
        return std::nullopt;
    }
}

} // namespace ostrel
