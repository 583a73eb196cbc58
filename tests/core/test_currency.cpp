#include "core/calculator.h"
#include "core/currency.h"
#include "core/exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

TEST(Currency, ParsesAndWritesExactly)
{
    const struct {
        const char* in;
        const char* plain;
        const char* two;
    } cases[] = {{"12.5", "12.5", "12.50"},     {"12,50", "12.5", "12.50"},     {"-0.005", "-0.005", "-0.01"},
                 {"0.00005", "0.0001", "0.00"}, {"1e3", "1000", "1000.00"},     {"  7 ", "7", "7.00"},
                 {"123456789.1234", "123456789.1234", "123456789.12"}};
    for (const auto& c : cases) {
        const TCurrency v = TCurrency::Parse(QString::fromLatin1(c.in));
        EXPECT_EQ(v.ToPlainString(), QLatin1String(c.plain)) << c.in;
        EXPECT_EQ(v.ToString(2), QLatin1String(c.two)) << c.in;
    }
    for (const char* bad : {"", "abc", "1.2.3", "--1", "9999999999999999"})
        EXPECT_THROW(TCurrency::Parse(QString::fromLatin1(bad)), Exception) << bad;
}

TEST(Currency, SumsWithoutBinaryDrift)
{
    TCurrency sum;
    for (int i = 0; i < 1000; ++i)
        sum += TCurrency::Parse(QStringLiteral("0.1"));
    EXPECT_EQ(sum, TCurrency(100));
    EXPECT_EQ((TCurrency::Parse(QStringLiteral("19.99")) * TCurrency::Parse(QStringLiteral("0.25"))).ToPlainString(),
              QStringLiteral("4.9975"));
    EXPECT_EQ((TCurrency(10) / TCurrency(3)).ToPlainString(), QStringLiteral("3.3333"));
    EXPECT_THROW(TCurrency(1) / TCurrency(), Exception);
}

// Every operation whose result lies beyond the range throws; none wraps around into a wrong amount.
TEST(Currency, OutOfRangeIsAnErrorNeverAWrongAmount)
{
    const TCurrency max = TCurrency::FromScaled(std::numeric_limits<std::int64_t>::max());
    const TCurrency big = TCurrency::Parse(QStringLiteral("500000000000000")); // 5e14
    const TCurrency tenth = TCurrency::Parse(QStringLiteral("0.1"));
    const struct {
        const char* what;
        std::function<TCurrency()> run;
    } cases[] = {
        {"5e14 * 2", [&] { return big * TCurrency(2); }},
        {"5e14 * -2", [&] { return big * TCurrency(-2); }},
        {"5e14 * 5e14", [&] { return big * big; }},
        {"5e14 / 0.1", [&] { return big / tenth; }},
        {"-5e14 / 0.1", [&] { return -big / tenth; }},
        {"max + 0.0001", [&] { return max + TCurrency::FromScaled(1); }},
        {"-max - 0.0002", [&] { return -max - TCurrency::FromScaled(2); }},
        {"max rounded to whole", [&] { return max.Rounded(0); }},
        {"sum +=", [&] { TCurrency s = big; s += big; return s; }},
        {"1e300 from double", [] { return TCurrency::FromDouble(1e300); }},
        {"NaN from double", [] { return TCurrency::FromDouble(std::numeric_limits<double>::quiet_NaN()); }},
        {"integer variant", [] { return TCurrency::FromVariant(QVariant(qlonglong(1) << 60)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            const TCurrency wrong = c.run();
            ADD_FAILURE() << "gave " << wrong.ToPlainString().toStdString();
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Beløpet er for stort"))) << e.what();
        }
    }
    // Within the range the same operations are exact.
    EXPECT_EQ((big * TCurrency(-1)).ToPlainString(), QStringLiteral("-500000000000000"));
    EXPECT_EQ((big / TCurrency(2) * TCurrency(2)), big);
    EXPECT_EQ((max - max + tenth), tenth);
    TCurrency parsed;
    EXPECT_FALSE(TCurrency::TryParse(QStringLiteral("922337203685477.9999"), parsed)) << parsed.ToPlainString().toStdString();
}

} // namespace

// The calculator of the calculator editors: keys pressed from a start value, and what the
// display shows after them.
TEST(Calculator, KeysAndWhatTheDisplayShows)
{
    struct Case {
        const char* start;
        const char* keys;
        const char* display;
    } cases[] = {
        {"0", "12,5", "12,5"},
        {"0", "12,50", "12,50"},          // typing keeps what was typed
        {"0", "12,50=", "12,5"},          // a result is shown exactly
        {"100", "*1,25=", "125"},         // the editor's value is the first operand
        {"0", "7/2=", "3,5"},
        {"0", "1/3=", "0,3333"},          // four decimals, rounded
        {"0", "2/3=", "0,6667"},
        {"0", "2+3*4=", "20"},            // left to right, as a pocket calculator
        {"0", "10-4-3=", "3"},
        {"0", "5+-3=", "2"},              // a second operation key replaces the first
        {"0", "200+10%=", "220"},
        {"0", "200-25%=", "150"},
        {"0", "50*20%=", "10"},
        {"0", "1,23456", "1,2345"},       // no more than four decimals are taken
        {"0", "12,,5", "12,5"},           // one decimal point
        {"0", "125<<", "1"},
        {"0", "5<", "0"},
        {"0", "12~", "-12"},
        {"0", "12~+2=", "-10"},
        {"0", "8/0=", "Feil"},
        {"0", "8/0=5+", "Feil"},          // an error holds until cleared
        {"0", "8/0=C5+1=", "6"},
        {"0", "99999999999999*99999999999999=", "Feil"}, // out of range, never wrapped
        {"0", "123456789012345", "12345678901234"},     // fourteen digits at most
        {"33", "C", "0"},
        {"-4,5", "", "-4,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.keys);
        TCalculator calc;
        calc.Reset(TCurrency::Parse(QString::fromLatin1(c.start)));
        calc.Press(QString::fromLatin1(c.keys));
        EXPECT_EQ(calc.Display(), QString::fromLatin1(c.display));
    }
    TCalculator calc;
    calc.Press(QStringLiteral("0,1+0,2="));
    EXPECT_EQ(calc.Value(), TCurrency::Parse(QStringLiteral("0.3"))); // exact, not 0.30000000000000004
    EXPECT_EQ(calc.Display(QLatin1Char('.')), QStringLiteral("0.3"));
}
