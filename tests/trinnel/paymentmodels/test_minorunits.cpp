// Amounts as they travel to the payment providers: minor units and two-decimal amounts,
// with the rounding each provider is sent.
#include "trinnel/paymentmodels/minorunits.h"

#include "core/exception.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using ostrel::payment::AeraAmount;
using ostrel::payment::ArvatoAmountText;
using ostrel::payment::FromMinorUnits;
using ostrel::payment::RoundHalfEven;
using ostrel::payment::ToMinorUnits;

// The amounts are given as decimal digits and not as double literals, which cannot hold a value
// such as 123.445 exactly.
TCurrency Amount(const char* text)
{
    return TCurrency::Parse(QString::fromLatin1(text));
}

struct RoundingCase {
    const char* name;
    const char* amount;
    qint32 minorUnits; // Vipps, Nets Easy and Klarna
    const char* aera;  // two decimals, halves to even
    // Compared as text, unlike the others, so the two decimals and the missing thousands separator
    // count. Halves go away from zero: 0.125 gives 0.13 and -0.125 gives -0.13, where the minor
    // units are 12 and -12.
    const char* arvato;
};

class ProviderRounding : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(ProviderRounding, EachProviderGetsItsOwnRounding)
{
    const RoundingCase& c = GetParam();
    EXPECT_EQ(ToMinorUnits(Amount(c.amount)), c.minorUnits);
    EXPECT_EQ(AeraAmount(Amount(c.amount)), Amount(c.aera));
    EXPECT_EQ(ArvatoAmountText(Amount(c.amount)), QString::fromLatin1(c.arvato));
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, ProviderRounding,
    ::testing::Values(
        RoundingCase{"half_down_to_even", "0.125", 12, "0.12", "0.13"},
        RoundingCase{"half_up_to_even", "0.375", 38, "0.38", "0.38"},
        // 12344.5 and 12345.5 minor units: the even neighbour either way.
        RoundingCase{"minor_half_to_even_below", "123.445", 12344, "123.44", "123.45"},
        RoundingCase{"minor_half_to_even_above", "123.455", 12346, "123.46", "123.46"},
        RoundingCase{"whole", "249.5", 24950, "249.5", "249.50"},
        RoundingCase{"beyond_half", "0.1251", 13, "0.13", "0.13"},
        RoundingCase{"negative_half_to_even", "-0.125", -12, "-0.12", "-0.13"},
        RoundingCase{"negative_half_up", "-0.375", -38, "-0.38", "-0.38"},
        RoundingCase{"arvato_no_thousands_separator", "1234.5", 123450, "1234.5", "1234.50"},
        RoundingCase{"arvato_negative", "-99", -9900, "-99", "-99.00"},
        RoundingCase{"zero", "0", 0, "0", "0.00"}),
    [](const ::testing::TestParamInfo<RoundingCase>& param) { return std::string(param.param.name); });

TEST(MinorUnits, WholeNumbersRoundHalvesToEven)
{
    EXPECT_EQ(RoundHalfEven(Amount("12344.5"), 0), Amount("12344"));
    EXPECT_EQ(RoundHalfEven(Amount("12345.5"), 0), Amount("12346"));
    EXPECT_EQ(RoundHalfEven(Amount("-12345.5"), 0), Amount("-12346"));
    // Past the half there is no tie to settle, so the even rule does not apply and the value goes
    // to the nearer 12346.
    EXPECT_EQ(RoundHalfEven(Amount("12345.5001"), 0), Amount("12346"));
}

TEST(MinorUnits, ComeBackAsTheAmount)
{
    EXPECT_EQ(FromMinorUnits(12900), Amount("129"));
    EXPECT_EQ(FromMinorUnits(-1), Amount("-0.01"));
    // 21474836.47 is 2147483647 minor units, the largest qint32, so the trip there and back is
    // checked at the upper end.
    EXPECT_EQ(FromMinorUnits(ToMinorUnits(Amount("21474836.47"))), Amount("21474836.47"));
}

TEST(MinorUnits, AnAmountBeyondTheRoutesRangeIsRefused)
{
    // One minor unit past either end of qint32 is refused rather than wrapped. The negative side
    // reaches one unit further, so -21474836.48 still converts while 21474836.48 throws.
    EXPECT_THROW(ToMinorUnits(Amount("21474836.48")), Exception);
    EXPECT_THROW(ToMinorUnits(Amount("-21474836.49")), Exception);
    EXPECT_EQ(ToMinorUnits(Amount("-21474836.48")), std::numeric_limits<qint32>::min());
}

} // namespace
