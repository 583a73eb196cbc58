// The price calculation rules as tables of cases.
#include "ostrel/articles/tfrakalkylerules.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace ostrel::articles;

namespace {

// Lets the case tables below write amounts as text and keep "no value" apart from zero: a null
// pointer becomes an empty optional, while "0" becomes an amount of 0. The rules treat the two
// differently, and the same helper turns a null expected result into "no price". Each table is run
// through one rule function, with the case named in the trace on failure.
TOptCurrency C(const char* text)
{
    return text ? TOptCurrency(TCurrency::Parse(QString::fromLatin1(text))) : std::nullopt;
}

TEST(KalkyleRules, NameOfANewCalculation)
{
    // The first number tried is the count of listed calculations plus one, and it goes up while
    // the name is taken. With two listed, 3 is tried first, so a free "Kalkyle 2" is passed over.
    const struct {
        int listed;
        QSet<QString> open;
        const char* name;
    } cases[] = {
        {0, {}, "Kalkyle 1"},
        {2, {"Kalkyle 1", "Kalkyle 3"}, "Kalkyle 4"}, // counting starts at 3, which is taken
        {1, {"Tilbud"}, "Kalkyle 2"},
        {2, {"Kalkyle 3", "Kalkyle 4", "Kalkyle 5"}, "Kalkyle 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QSet<QString> open = c.open;
        EXPECT_EQ(NyKalkyleNavn(c.listed, [&open](const QString& n) { return open.contains(n); }), QString::fromLatin1(c.name));
    }
}

TEST(KalkyleRules, CostPriceFromThePlannedInputs)
{
    // The inputs are in the order price, rate, duty, other costs, freight, currency and ratio. The
    // first case is 100 x 1.10 x 1.05 x 11.5 = 1328.25, plus 20. A ratio of 100 divides the rate,
    // and a missing ratio counts 1 just as 0 does. A currency of blanks counts as none.
    const struct {
        const char* what;
        TKalkyleInput in;
        const char* expected;
    } cases[] = {
        {"100 EUR, duty 10, freight 5, rate 11.5, misc 20", {C("100"), C("11.5"), C("10"), C("20"), C("5"), "EUR", C("1")}, "1348.25"},
        {"rate per 100 units", {C("100"), C("98.5"), C("0"), C("0"), C("0"), "SEK", C("100")}, "98.5"},
        {"a ratio of 0 counts 1", {C("10"), C("2"), C("0"), C("1"), C("0"), "USD", C("0")}, "21"},
        {"negative duty is left out", {C("100"), C("1"), C("-5"), C("0"), C("0"), "NOK", C("1")}, "100"},
        {"freight 0 adds nothing", {C("100"), C("1"), C("0"), C("0"), C("0"), "NOK", {}}, "100"},
        {"no duty: no cost price", {C("100"), C("1"), {}, C("0"), C("0"), "NOK", C("1")}, nullptr},
        {"no currency: no cost price", {C("100"), C("1"), C("0"), C("0"), C("0"), " ", C("1")}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KalkyleKostpris(c.in), C(c.expected));
    }
}

TEST(KalkyleRules, FreightANewCalculationStartsWith)
{
    // The terms hold fractions and the calculation per cent, so 0.04 becomes 4.
    EXPECT_EQ(KalkyleFraktPaaslag(true, C("0.04"), C("0.05")), TCurrency(4)) << "the surcharge for calculations";
    EXPECT_EQ(KalkyleFraktPaaslag(true, {}, C("0.05")), TCurrency(5)) << "else the cost factor";
    EXPECT_EQ(KalkyleFraktPaaslag(true, {}, {}), TCurrency(0));
    EXPECT_EQ(KalkyleFraktPaaslag(false, C("0.04"), C("0.05")), TCurrency(0)) << "no terms";
}

TEST(KalkyleRules, CostPriceOfARowOfACostPriceType)
{
    // Unlike the calculation itself, a row takes a missing duty as 0 and still gets a price. The
    // rates follow the freight in the order they stand in for the row's own: first the relation's
    // calculation rate, then its ordinary one. With 100 x 1.10 x 1.05 = 115.5, the rates 12, 10.5
    // and 11 give 1386, 1212.75 and 1270.5.
    const struct {
        const char* what;
        TKostradInput in;
        const char* expected;
    } cases[] = {
        {"the row's own rate", {C("100"), C("12"), C("10"), {}, C("5"), "KXE", "KXS", C("10.5"), C("11"), C("1")}, "1386"},
        {"else the relation's calculation rate", {C("100"), {}, C("10"), {}, C("5"), "KXE", "KXS", C("10.5"), C("11"), C("1")}, "1212.75"},
        {"else the relation's rate", {C("100"), {}, C("10"), {}, C("5"), "KXE", "KXS", {}, C("11"), C("1")}, "1270.5"},
        {"no duty, costs or freight count 0", {C("100"), C("2"), {}, {}, {}, "KXE", "KXS", {}, {}, C("1")}, "200"},
        {"costs added after the rate", {C("100"), C("2"), {}, C("14"), {}, "KXE", "KXS", {}, {}, C("1")}, "214"},
        {"the relation's ratio", {C("100"), C("98.5"), {}, {}, {}, "KXE", "KXS", {}, {}, C("100")}, "98.5"},
        {"a type without currency takes the calculation's", {C("100"), C("2"), {}, {}, {}, "KXE", "", {}, {}, {}}, "200"},
        {"no currency at all", {C("100"), C("2"), {}, {}, {}, "", "", {}, {}, {}}, nullptr},
        {"no rate at all", {C("100"), {}, {}, {}, {}, "KXE", "KXS", {}, {}, C("1")}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KostradKostpris(c.in), C(c.expected));
    }
}

TEST(KalkyleRules, StartRateAndTemplatePrices)
{
    // The first rate present wins, and with none the result stays empty instead of becoming 0 or
    // 1.
    EXPECT_EQ(KalkyleStartKurs(C("11.2"), C("11.4"), C("11.6")), C("11.2"));
    EXPECT_EQ(KalkyleStartKurs({}, C("11.4"), C("11.6")), C("11.4"));
    EXPECT_EQ(KalkyleStartKurs({}, {}, C("11.6")), C("11.6"));
    EXPECT_EQ(KalkyleStartKurs({}, {}, {}), std::nullopt);

    // The currency rate is applied before the decimals are cut: 100 x 98.5 / 100 = 98.5, cut to
    // 98, plus 0.5 gives 98.5 again. MalKurs prefers its first rate to its second, takes a ratio
    // of 0 as 1, and gives 1 when nothing is known.
    const struct {
        const char* source;
        const char *factor, *fixed;
        TCurrency rate;
        const char* expected;
    } cases[] = {
        {"100", "1.1", "0.9", TCurrency(1), "110.9"},
        {"99.99", "1.1", "0.9", TCurrency(1), "109.9"},
        {"100", nullptr, nullptr, TCurrency(1), "100"},
        {"100", "1", "0.5", MalKurs({}, C("98.5"), C("100")), "98.5"},
        {"100", "1", nullptr, MalKurs(C("1.2"), C("1.5"), C("0")), "120"},
        {"100", "1", nullptr, MalKurs({}, {}, {}), "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Source and expected are dereferenced, so a new row must fill in both; factor and fixed
        // decimals may be null.
        EXPECT_EQ(MalPris(*C(c.source), C(c.factor), c.rate, C(c.fixed)), *C(c.expected));
    }
}

} // namespace
