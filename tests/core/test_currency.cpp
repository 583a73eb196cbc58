#include "core/currency.h"
#include "core/exception.h"

#include <gtest/gtest.h>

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

} // namespace
