/*
 * Does the arithmetic and text conversion behind the fixed-point amounts. Products, quotients and
 * rounded values are worked out in 128 bits and pass through FromWide, which throws when the
 * result no longer fits 64 bits. Text is read digit by digit without a detour through double,
 * except when it has an exponent. Writing rounds first and then cuts digits from the scaled
 * integer.
 */
#include "core/currency.h"
#include "core/exception.h"

#include <cmath>
#include <limits>

namespace {

constexpr __int128 kMax = std::numeric_limits<std::int64_t>::max();

// The quotient rounded half away from zero.
__int128 roundDiv(__int128 num, __int128 den)
{
    // Works on magnitudes and puts the sign back last: 25 / 10 gives 3 and -25 / 10 gives -3. The
    // divisor must not be zero.
    const bool neg = (num < 0) != (den < 0);
    if (num < 0)
        num = -num;
    if (den < 0)
        den = -den;
    __int128 q = num / den;
    if ((num % den) * 2 >= den)
        ++q;
    return neg ? -q : q;
}

} // namespace

void TCurrency::ThrowOutOfRange()
{
    throw Exception(QStringLiteral("Beløpet er for stort: største beløp som kan regnes med er 922 337 203 685 477"));
}

TCurrency TCurrency::FromWide(__int128 scaled)
{
    // The range is symmetric, leaving out the lowest 64-bit value, so ToString can negate what
    // Rounded returns.
    if (scaled > kMax || scaled < -kMax)
        ThrowOutOfRange();
    return FromScaled(std::int64_t(scaled));
}

TCurrency TCurrency::FromDouble(double value)
{
    const double scaled = std::round(value * Scale);
    // 2^63 is the first double past the range; NaN fails the test as well.
    if (!(std::fabs(scaled) < 9223372036854775808.0))
        ThrowOutOfRange();
    return FromScaled(std::int64_t(scaled));
}

// Leaves out untouched when it returns false: on empty text, stray characters or an amount beyond
// the range.
bool TCurrency::TryParse(const QString& input, TCurrency& out)
{
    QString text = input.trimmed();
    // A comma is a decimal separator, not a thousands separator: "1,234.5" ends up with two points
    // and is refused.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.isEmpty())
        return false;
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        // The limit lies inside the range, so FromDouble does not throw here.
        if (!ok || !std::isfinite(d) || std::fabs(d) > 9.2e14)
            return false;
        out = FromDouble(d);
        return true;
    }
    int i = 0;
    bool neg = false;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        neg = text[0] == QLatin1Char('-');
        i = 1;
    }
    __int128 whole = 0;
    int digits = 0;
    for (; i < text.size() && text[i].isDigit(); ++i, ++digits) {
        whole = whole * 10 + text[i].digitValue();
        // Tested at each digit, so a very long number stops before the sum can overflow.
        if (whole > 922337203685477)
            return false;
    }
    __int128 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        for (++i; i < text.size() && text[i].isDigit(); ++i, ++digits) {
            // Four decimals are kept, the fifth decides the rounding and later ones are just
            // passed over: "1.23456" gives 12345 plus 1, that is 1.2346.
            if (fracDigits < 4) {
                frac = frac * 10 + text[i].digitValue();
                ++fracDigits;
            } else if (fracDigits == 4) {
                roundUp = text[i].digitValue() >= 5;
                ++fracDigits;
            }
        }
    }
    // Refuses "12x", "-" and "."; "12." and ".5" are accepted.
    if (i != text.size() || digits == 0)
        return false;
    // Fills up to four decimals: "12.5" has frac 5, which becomes 5000, and scaled 125000.
    for (int k = std::min(fracDigits, 4); k < 4; ++k)
        frac *= 10;
    __int128 scaled = whole * Scale + frac + (roundUp ? 1 : 0);
    // The whole part may pass its own test and the decimals still go too far: 922337203685477.5807
    // fits, .5808 does not.
    if (scaled > kMax)
        return false;
    out = FromScaled(std::int64_t(neg ? -scaled : scaled));
    return true;
}

TCurrency TCurrency::Parse(const QString& text)
{
    TCurrency c;
    if (!TryParse(text, c))
        throw Exception(QStringLiteral("'%1' er ikke et gyldig beløp").arg(text));
    return c;
}

TCurrency TCurrency::FromVariant(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.canConvert<TCurrency>() && value.metaType() == QMetaType::fromType<TCurrency>())
        return value.value<TCurrency>();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
        // Widened before the multiplication, so a large integer throws instead of wrapping around.
        return FromWide(__int128(value.toLongLong()) * Scale);
    case QMetaType::Double:
    case QMetaType::Float:
        return FromDouble(value.toDouble());
    default:
        return Parse(value.toString());
    }
}

TCurrency TCurrency::Rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    std::int64_t unit = 1;
    // The step in scaled units: two decimals give 100, so 12.345 goes from 123450 to 1235 steps,
    // 12.35.
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    return FromWide(roundDiv(FScaled, unit) * unit);
}

QString TCurrency::ToString(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    // The sign is taken after rounding, so -0.004 with two decimals is written "0.00".
    const std::int64_t v = Rounded(decimals).FScaled;
    const std::int64_t a = v < 0 ? -v : v;
    QString text = QString::number(a / Scale);
    if (decimals > 0) {
        QString frac = QStringLiteral("%1").arg(a % Scale, 4, 10, QLatin1Char('0'));
        text += QLatin1Char('.') + frac.left(decimals);
    }
    return v < 0 ? QLatin1Char('-') + text : text;
}

QString TCurrency::ToPlainString() const
{
    QString text = ToString(4);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

TCurrency TCurrency::operator*(TCurrency o) const
{
    // The product carries the scale twice; one is divided away: 1.5 * 2 is 15000 * 20000 / 10000 =
    // 30000.
    return FromWide(roundDiv(__int128(FScaled) * o.FScaled, Scale));
}

TCurrency TCurrency::operator/(TCurrency o) const
{
    if (o.FScaled == 0)
        throw Exception(QStringLiteral("Divisjon med null"));
    // Scaled up before dividing to keep four decimals: 1 / 3 gives 3333, that is 0.3333.
    return FromWide(roundDiv(__int128(FScaled) * Scale, o.FScaled));
}
