// Money and quantities in fixed point: four decimals in a 64-bit integer, so sums and
// stored amounts never carry binary rounding. Parsed from and written as decimal text,
// the form the database driver hands numeric columns over in. A result beyond the range
// (about ±9.2e14) throws Exception with a Norwegian message instead of wrapping around.
#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

class TCurrency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr TCurrency() = default;
    constexpr TCurrency(int units) : FScaled(std::int64_t(units) * Scale) {}
    static constexpr TCurrency FromScaled(std::int64_t scaled) { TCurrency c; c.FScaled = scaled; return c; }
    // Rounds half away from zero to four decimals; throws beyond the range.
    static TCurrency FromDouble(double value);
    // Accepts "-12.5", "12,50", "1e3"; throws Exception on anything else.
    static TCurrency Parse(const QString& text);
    static bool TryParse(const QString& text, TCurrency& out);
    static TCurrency FromVariant(const QVariant& value); // null gives 0

    constexpr std::int64_t Scaled() const { return FScaled; }
    double ToDouble() const { return double(FScaled) / Scale; }
    // Decimal text with "." and the given number of decimals (rounded half away from zero).
    QString ToString(int decimals = 2) const;
    // Shortest exact text ("12.5", "3"), as stored in numeric columns.
    QString ToPlainString() const;
    TCurrency Rounded(int decimals) const;

    // Every operation throws Exception when its result is out of range.
    constexpr TCurrency operator-() const { return TCurrency() - *this; }
    constexpr TCurrency operator+(TCurrency o) const
    {
        TCurrency r;
        if (__builtin_add_overflow(FScaled, o.FScaled, &r.FScaled))
            ThrowOutOfRange();
        return r;
    }
    constexpr TCurrency operator-(TCurrency o) const
    {
        TCurrency r;
        if (__builtin_sub_overflow(FScaled, o.FScaled, &r.FScaled))
            ThrowOutOfRange();
        return r;
    }
    TCurrency operator*(TCurrency o) const; // rounded to four decimals
    TCurrency operator/(TCurrency o) const; // rounded to four decimals; throws on zero
    TCurrency& operator+=(TCurrency o) { return *this = *this + o; }
    TCurrency& operator-=(TCurrency o) { return *this = *this - o; }
    constexpr auto operator<=>(const TCurrency&) const = default;

private:
    [[noreturn]] static void ThrowOutOfRange();
    static TCurrency FromWide(__int128 scaled);

    std::int64_t FScaled = 0;
};

Q_DECLARE_METATYPE(TCurrency)
