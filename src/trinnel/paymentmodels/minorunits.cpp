#include "minorunits.h"

#include "core/exception.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ostrel::payment {

namespace {

// value / unit rounded to the nearest whole number, a half to the even one.
std::int64_t DivideHalfEven(std::int64_t value, std::int64_t unit)
{
    std::int64_t quotient = value / unit;
    const std::int64_t remainder = value % unit;
    const std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
    if (twice > unit || (twice == unit && quotient % 2 != 0))
        quotient += value < 0 ? -1 : 1;
    return quotient;
}

} // namespace

TCurrency RoundHalfEven(TCurrency amount, int decimals)
{
    std::int64_t unit = 1;
    for (int i = std::clamp(decimals, 0, 4); i < 4; ++i)
        unit *= 10;
    return TCurrency::FromScaled(DivideHalfEven(amount.Scaled(), unit) * unit);
}

qint32 ToMinorUnits(TCurrency amount)
{
    // A minor unit is a hundredth: 100 of the four-decimal steps.
    const std::int64_t minor = DivideHalfEven(amount.Scaled(), TCurrency::Scale / 100);
    if (minor > std::numeric_limits<qint32>::max() || minor < std::numeric_limits<qint32>::min())
        throw Exception(QStringLiteral("Beløpet %1 er for stort til å sendes til betalingsleverandøren")
                            .arg(amount.ToString(2)));
    return qint32(minor);
}

TCurrency FromMinorUnits(qint64 minorUnits)
{
    // minorUnits ten-thousandths times 100; the product throws beyond TCurrency's range.
    return TCurrency::FromScaled(minorUnits) * TCurrency(100);
}

TCurrency AeraAmount(TCurrency amount)
{
    return RoundHalfEven(amount, 2);
}

QString ArvatoAmountText(TCurrency amount)
{
    return amount.ToString(2);
}

} // namespace ostrel::payment
