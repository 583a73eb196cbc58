// The rules of the article window and its price frame as tables of cases.
#include "ostrel/articles/ean13rules.h"
#include "ostrel/articles/tfraprisrules.h"
#include "ostrel/articles/tkopivareformrules.h"
#include "ostrel/articles/tvareformrules.h"

#include <gtest/gtest.h>

using namespace ostrel::articles;

namespace {

// Lets the tables write nullptr for a value that is not there, which the rules treat differently
// from "0" in several places. Where a caller adds value(), the text must not be null.
std::optional<TCurrency> C(const char* text)
{
    if (!text)
        return std::nullopt;
    return TCurrency::Parse(QString::fromLatin1(text));
}

TEST(VareFormRules, ChecksBeforeSavingNameEveryFaultWithItsField)
{
    // The values are given by position, so a new or moved member of TVareSaveInput shifts them
    // all. The last one, the fixed margin, is empty and still passes: it is optional, but must be
    // above 0 once given.
    TVareSaveInput complete{"100", "Pute", "11", "120", "NOK", "1", "3", "1", ""};
    EXPECT_TRUE(CheckArticleBeforeSave(complete).isEmpty());
    struct Case {
        const char* what;
        std::function<void(TVareSaveInput&)> change;
        QStringList fields;
    } cases[] = {
        {"blanks only", [](TVareSaveInput& v) { v.VaId = "  "; v.Navn = " "; }, {"Va_ID", "Va_Navn"}},
        {"no group, purchase price or currency", [](TVareSaveInput& v) { v.VgId.clear(); v.PrisInn.clear(); v.VuId.clear(); },
         {"Va_Vg_ID", "Va_PrisInn", "Va_Vu_ID"}},
        {"no supplier or terms", [](TVareSaveInput& v) { v.LeId.clear(); v.BbId.clear(); v.LbId.clear(); },
         {"Va_Le_ID", "Va_Bb_ID", "Va_Lb_ID"}},
        {"fixed margin 0", [](TVareSaveInput& v) { v.FastDekningsgrad = "0"; }, {"Va_FastDekningsgrad"}},
        {"fixed margin below 0", [](TVareSaveInput& v) { v.FastDekningsgrad = "-5"; }, {"Va_FastDekningsgrad"}},
        {"fixed margin 0.01", [](TVareSaveInput& v) { v.FastDekningsgrad = "0.01"; }, {}},
        {"purchase price not a number", [](TVareSaveInput& v) { v.PrisInn = "tolv"; }, {"Va_PrisInn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy of the valid article, so the faults found come from
        // its own change alone.
        TVareSaveInput v = complete;
        c.change(v);
        QStringList fields;
        for (const TFault& f : CheckArticleBeforeSave(v))
            fields << f.FieldName;
        // Comparing whole lists also fixes the order of the faults and catches any extra one.
        EXPECT_EQ(fields, c.fields);
    }
    TVareSaveInput bad = complete;
    bad.FastDekningsgrad = "0";
    EXPECT_EQ(CheckArticleBeforeSave(bad).Messages(),
              QStringList{"Fast dekningsgrad skal oppgis i %, og må være > 0 hvis den oppgis."});
}

TEST(VareFormRules, NewNumbersDefaultsAndCaption)
{
    // The prefix is put in front of the running number, 12 and 4711 giving 124711, unless the
    // second argument is "0". An empty setting works like "1", and an empty prefix leaves the bare
    // number.
    EXPECT_EQ(NewArticleNumber("12", "", 4711), "124711");
    EXPECT_EQ(NewArticleNumber("12", "1", 4711), "124711");
    EXPECT_EQ(NewArticleNumber("12", "0", 4711), "4711");
    EXPECT_EQ(NewArticleNumber("", "1", 4711), "4711");
    // The first currency that is not empty wins, with NOK as the last resort.
    EXPECT_EQ(DefaultCurrency("SEK", "NOK"), "SEK");
    EXPECT_EQ(DefaultCurrency("", "EUR"), "EUR");
    EXPECT_EQ(DefaultCurrency("", ""), "NOK");
    EXPECT_EQ(ArticleCaption(true, "1", false), "<Ny>");
    EXPECT_EQ(ArticleCaption(false, "100001", true), "Vare: 100001 (SLETTET !!)");
    EXPECT_TRUE(OnWebShop(1));
    EXPECT_FALSE(OnWebShop(2));
    EXPECT_FALSE(OnWebShop(0));
}

TEST(VareFormRules, NotesOnDeviationDatesLaterThanNow)
{
    // The current time is passed in as a fixed value, so the results do not depend on the clock of
    // the machine. A date that is not set gives no note.
    const QDateTime now(QDate(2026, 12, 17), QTime(12, 0));
    const QString opened = QStringLiteral("NB! Opprettet avviksdato er oppgitt fremover i tid.");
    const QString closed = QStringLiteral("NB! Avsluttet avviksdato er oppgitt fremover i tid.");
    const struct {
        std::optional<QDateTime> opened, closed;
        QStringList notes;
    } cases[] = {
        {std::nullopt, std::nullopt, {}},
        {now, now, {}}, // now is not later than now
        {now.addDays(-3), now.addDays(-1), {}},
        {now.addSecs(60), std::nullopt, {opened}},
        {std::nullopt, now.addDays(1), {closed}},
        {now.addDays(1), now.addDays(2), {opened, closed}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProductDeviationNotes(c.opened, c.closed, now), c.notes);
}

TEST(VareFormRules, RateOfANewPurchaseCurrency)
{
    // The three rates stand in order of preference and the first one present is taken. With the
    // leading flag false there is no rate, even though all three are given.
    EXPECT_EQ(RateForNewCurrency({true, C("9.5"), C("9.7"), C("9.9")}), C("9.5"));
    EXPECT_EQ(RateForNewCurrency({true, std::nullopt, C("9.7"), C("9.9")}), C("9.7"));
    EXPECT_EQ(RateForNewCurrency({true, std::nullopt, std::nullopt, C("9.9")}), C("9.9"));
    EXPECT_EQ(RateForNewCurrency({false, C("9.5"), C("9.7"), C("9.9")}), std::nullopt);
}

TEST(VareFormRules, EffectiveRate)
{
    // The rate is the cost price with duty and freight taken out, divided by the purchase price
    // and multiplied by the units: 121 / 1.1 / 1.1 / 10 = 10, and 980 / 10 * 100 = 9800. A last
    // receipt rate overrides this: the first row would otherwise give 500 / 40 = 12.5. Duty of
    // -100 % would make the divisor 0, so that step is skipped and 100 / 50 = 2 remains. In the
    // last two rows the quotient is 1 and the calculation rate 0; only the main currency then
    // keeps 1, the other gets 0.
    struct Case {
        const char* what;
        TEffectiveRateInput in;
        const char* rate;
    } cases[] = {
        {"last receipt rate wins", {C("10.5"), {}, {}, TCurrency(500), {}, {}, {}, TCurrency(40), TCurrency(9)}, "10.5"},
        // a cost price of 121 with 10 % duty and 10 % freight on a purchase price of 10: rate 10
        {"from the cost price", {{}, C("0.1"), C("1"), TCurrency(121), {}, {}, TCurrency(10), TCurrency(10), TCurrency(9)}, "10"},
        {"missing freight factor counts as 0", {{}, {}, {}, TCurrency(110), {}, {}, TCurrency(10), TCurrency(10), TCurrency(9)}, "10"},
        {"per 100 units", {{}, {}, C("100"), TCurrency(980), {}, {}, {}, TCurrency(10), TCurrency(0)}, "9800"},
        {"no purchase price: calculation rate", {{}, {}, {}, TCurrency(100), {}, {}, {}, TCurrency(0), C("11.45").value()}, "11.45"},
        {"duty -100 is not divided by", {{}, {}, {}, TCurrency(100), {}, {}, TCurrency(-100), TCurrency(50), TCurrency(0)}, "2"},
        {"main currency without a calculation rate", {{}, {}, {}, TCurrency(100), {}, {}, {}, TCurrency(100), TCurrency(0), true}, "1"},
        {"another currency without one", {{}, {}, {}, TCurrency(100), {}, {}, {}, TCurrency(100), TCurrency(0), false}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EffectiveRate(c.in), C(c.rate).value());
    }
}

TEST(PrisRules, CostPriceFromThePurchaseInputs)
{
    // Freight is a fraction and duty a percentage: 100 * 1.05 * 1.10 = 115.5. Misc and quota are
    // added before the factor is applied, (100 + 5 + 3) * 1.1 = 118.8. Of the four rates the first
    // usable one counts, and an article rate of 0 is passed over like a missing one. Zero is not
    // treated alike everywhere: a ratio of 0 counts as 1, whereas a factor of 0 makes the whole
    // price 0.
    struct Case {
        const char* what;
        TKostprisInput in;
        const char* cost;
    } cases[] = {
        {"local currency", {C("100"), {}, {}, {}, {}, {}, C("1"), C("1"), C("1"), {}, {}}, "100"},
        {"freight 5 % and duty 10 %", {C("100"), C("0.05"), C("10"), {}, {}, {}, C("1"), C("1"), C("1"), {}, {}}, "115.5"},
        {"negative freight and duty are left out", {C("100"), C("-0.05"), C("-10"), {}, {}, {}, C("1"), C("1"), C("1"), {}, {}}, "100"},
        {"last receipt rate of the article first", {C("10"), {}, {}, C("11"), C("12"), C("13"), C("14"), C("1"), C("1"), {}, {}}, "110"},
        {"article rate 0: calculation rate", {C("10"), {}, {}, C("0"), C("12"), C("13"), C("14"), C("1"), C("1"), {}, {}}, "120"},
        {"then the currency's receipt rate", {C("10"), {}, {}, {}, {}, C("13"), C("14"), C("1"), C("1"), {}, {}}, "130"},
        {"then its general rate", {C("10"), {}, {}, {}, {}, {}, C("14"), C("1"), C("1"), {}, {}}, "140"},
        {"rate per 100 units", {C("200"), {}, {}, {}, {}, {}, C("98.5"), C("100"), C("1"), {}, {}}, "197"},
        {"ratio 0 counts as 1", {C("10"), {}, {}, {}, {}, {}, C("2"), C("0"), C("1"), {}, {}}, "20"},
        {"factor, misc and quota", {C("100"), {}, {}, {}, {}, {}, C("1"), C("1"), C("1.1"), C("5"), C("3")}, "118.8"},
        {"missing factor counts as 1", {C("100"), {}, {}, {}, {}, {}, C("1"), C("1"), {}, {}, {}}, "100"},
        {"factor 0 gives 0", {C("100"), {}, {}, {}, {}, {}, C("1"), C("1"), C("0"), {}, {}}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CalculateCostPrice(c.in), C(c.cost).value());
    }
    // The cost price of a cost-price type.
    EXPECT_EQ(CalculateTypeCostPrice({C("10"), C("99"), C("0.1"), C("10"), C("9"), C("1"), C("2")}), C("110.9"));
    // A first price of 0 gives way to the second: 10 * 98.5 / 100 = 9.85. In the call before, the
    // first price is 10, so 99 is ignored: 10 * 9 = 90, plus 10 % freight is 99, plus 10 % duty is
    // 108.9, plus 2 is 110.9.
    EXPECT_EQ(CalculateTypeCostPrice({C("0"), C("10"), {}, {}, C("98.5"), C("100"), {}}), C("9.85"));
}

TEST(PrisRules, MarginOfAPriceRow)
{
    // TMargin holds the percentage of the net price first, then the amount. With VAT included, 125
    // / 1.25 = 100, less 50 leaves 50, or 50 %. The currency row compares 20 * 10 = 200 with a
    // cost of 100, and gives the amount back in the currency, 10. A missing or zero cost, a zero
    // price or a zero rate gives no margin at all rather than a margin of 0.
    struct Case {
        const char* what;
        TPrisRadInput in;
        std::optional<TMargin> margin;
    } cases[] = {
        {"VAT included", {TCurrency(125), C("50"), true, TCurrency(25), false, {}, {}}, TMargin{TCurrency(50), TCurrency(50)}},
        {"VAT excluded", {TCurrency(200), C("150"), false, TCurrency(25), false, {}, {}}, TMargin{TCurrency(25), TCurrency(50)}},
        {"no cost price", {TCurrency(200), std::nullopt, false, TCurrency(25), false, {}, {}}, std::nullopt},
        {"cost price 0", {TCurrency(200), C("0"), false, TCurrency(25), false, {}, {}}, std::nullopt},
        {"price 0", {TCurrency(0), C("10"), false, TCurrency(25), false, {}, {}}, std::nullopt},
        {"currency at 10 per unit", {TCurrency(20), C("100"), false, {}, true, TCurrency(10), TCurrency(1)}, TMargin{TCurrency(50), TCurrency(10)}},
        {"currency without a rate", {TCurrency(20), C("100"), false, {}, true, TCurrency(0), TCurrency(1)}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RowMargin(c.in), c.margin);
    }
    // The price is 125 / 1.25 = 100 without VAT and the cost 5 * 10 = 50, which leaves 50, or 50
    // %.
    EXPECT_EQ(CountryMargin(TCurrency(125), TCurrency(25), TCurrency(5), TCurrency(10), TCurrency(1)),
              (TMargin{TCurrency(50), TCurrency(50)}));
    // Unlike RowMargin, a price of 0 still gives a result here: the percentage is 0, as there is
    // nothing to divide by, and the amount is the full cost as a loss. The last argument of 0 acts
    // like 1.
    EXPECT_EQ(CountryMargin(TCurrency(0), TCurrency(25), TCurrency(5), TCurrency(10), TCurrency(0)),
              (TMargin{TCurrency(0), TCurrency(-50)}));
}

TEST(PrisRules, EnteredPricesAreStoredInTheirCurrency)
{
    // Two prices are stored: prisen in local currency and valuta in the foreign one. A foreign
    // entry is kept as typed and also converted, 259 * 98.5 / 100 = 255.115, without rounding. A
    // ratio of 0 cannot convert, so the old local price of 210 stays. An entry in NOK clears the
    // currency price, while an entry with no currency leaves an old one of 5 alone.
    struct Case {
        const char* what;
        const char* currency;
        const char* entered;
        const char* kurs;
        const char* forhold;
        const char* oldPrisen;
        const char* oldValuta;
        const char* prisen;
        const char* valuta;
    } cases[] = {
        {"foreign at 10", "EUR", "20", "10", "1", "150", "15", "200", "20"},
        {"foreign 0 is null", "EUR", "0", "10", "1", "150", "15", "0", nullptr},
        {"per 100 units", "SEK", "259", "98.5", "100", "1", "1", "255.115", "259"},
        {"ratio 0 keeps the local price", "SEK", "259", "98.5", "0", "210", "215", "210", "259"},
        {"local currency", "NOK", "99.9", "1", "1", "79", nullptr, "99.9", nullptr},
        {"no currency keeps a currency price", "", "99.9", "1", "1", "79", "5", "99.9", "5"},
        {"a currency price of 0 becomes null", "", "99.9", "1", "1", "79", "0", "99.9", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StoredPrice(QString::fromLatin1(c.currency), "NOK", C(c.entered).value(), C(c.kurs).value(),
                              C(c.forhold).value(), C(c.oldPrisen), C(c.oldValuta)),
                  (TStoredPrice{C(c.prisen), C(c.valuta)}));
    }
    EXPECT_EQ(ShownPrice("SEK", "NOK", C("210"), C("215")), TCurrency(215));
    EXPECT_EQ(ShownPrice("NOK", "NOK", C("210"), C("215")), TCurrency(210));
    // An empty currency is shown like the local one. The missing local price becomes 0 and is not
    // replaced by the currency price of 215.
    EXPECT_EQ(ShownPrice("", "NOK", std::nullopt, C("215")), TCurrency(0));
    // The first price present is taken, 70 before 80; with the flag false there is none.
    EXPECT_EQ(WeightedCostPrice(true, std::nullopt, C("80"), C("90")), C("80"));
    EXPECT_EQ(WeightedCostPrice(true, C("70"), C("80"), C("90")), C("70"));
    EXPECT_EQ(WeightedCostPrice(false, C("70"), C("80"), C("90")), std::nullopt);
}

// The purchase panel's texts: the freight in per cent, the effective rate in three decimals,
// the weighted cost price in two; what is not there (a rate of 0) is shown as empty.
TEST(PrisRules, PurchaseFactsAsShown)
{
    // Zero and missing differ by column. Freight and the weighted price show 0 as "0,00" and are
    // empty only when missing, while an effective rate of 0 is shown as empty. The freight
    // fraction 0.05 is turned into per cent, "5,00". In the second row the purchase price is 0, so
    // the calculation rate of 11.45 is shown.
    struct Case {
        const char* what;
        TEffectiveRateInput rate;
        const char* weighted;
        TPurchaseFactTexts shown;
    } cases[] = {
        {"freight and a receipt rate", {C("10.5"), C("0.05"), {}, TCurrency(500), {}, {}, {}, TCurrency(40), TCurrency(9)}, "123.456",
         {"5,00", "10,500", "123,46"}},
        {"no terms, no weighted price", {{}, {}, {}, TCurrency(100), {}, {}, {}, TCurrency(0), C("11.45").value()}, nullptr,
         {"", "11,450", ""}},
        {"terms without surcharge", {{}, C("0"), {}, TCurrency(100), {}, {}, {}, TCurrency(0), TCurrency(1)}, "0", {"0,00", "1,000", "0,00"}},
        {"no rate at all", {{}, {}, {}, TCurrency(100), {}, {}, {}, TCurrency(0), TCurrency(0)}, nullptr, {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PurchaseFactTexts(c.rate, C(c.weighted)), c.shown);
    }
    EXPECT_EQ(RateCaption(QStringLiteral("Kalkylekurs: %1"), C("11.5")), QStringLiteral("Kalkylekurs: 11,500"));
    // A caption says N/A for a missing rate, where the panel's texts stay empty.
    EXPECT_EQ(RateCaption(QStringLiteral("Generell kurs: %1"), std::nullopt), QStringLiteral("Generell kurs: N/A"));
}

TEST(Ean13Rules, CodesFromTheSeries)
{
    // Digits are weighted 1 and 3 in turn from the left: 20 + 3 * 23 = 89, and 1 is missing to
    // reach 90. The input must be exactly 12 digits; 11 digits or a letter give -1.
    EXPECT_EQ(Ean13CheckDigit("400638133393"), 1); // 4006381333931
    EXPECT_EQ(Ean13CheckDigit("70700001000"), -1);
    EXPECT_EQ(Ean13CheckDigit("70700001000x"), -1);
    // Zeros fill the gap between stem and number up to 12 digits, and the check digit follows:
    // 70123 and 45 become 701230000045, then 4. Input that cannot give 12 digits yields an empty
    // code, never a shortened one.
    struct Case {
        const char* stem;
        qint64 n;
        const char* code;
    } cases[] = {
        {"70123", 45, "7012300000454"},
        {"7012345", 4711, "7012345047117"},  // one zero between
        {"701234567", 4711, ""},              // 13 digits before the check digit: refused
        {"7012345678901", 1, ""},
        {"70a23", 45, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        EXPECT_EQ(Ean13Code(c.stem, c.n), QString::fromLatin1(c.code));
    }
    // The body is joined without a length check, 13 digits here; Ean13Code is what refuses it.
    // Ean13Sample puts a readable word where the code would be empty.
    EXPECT_EQ(Ean13Body("701234567", 4711), "7012345674711");
    EXPECT_EQ(Ean13Sample("7012345678901", 1), "Ugyldig");
}

TEST(KopiVareRules, NewNumberAndChecks)
{
    // The part with the lower order number comes first, and blanks around the product number are
    // trimmed. Parts that are empty add nothing.
    EXPECT_EQ(BuildCopyArticleNumber(" P10 ", "RD", 1, "XL", 2), "P10RDXL");
    EXPECT_EQ(BuildCopyArticleNumber("P10", "RD", 2, "XL", 1), "P10XLRD");
    EXPECT_EQ(BuildCopyArticleNumber("P10", "RD", 1, "XL", 1), "P10XLRD"); // equal: size first
    EXPECT_EQ(BuildCopyArticleNumber("P10", "", std::nullopt, "", std::nullopt), "P10");
    EXPECT_EQ(CheckCopy({false, " ", "", ""}).Messages(), QStringList{"Du må oppgi et varenummer for den nye varen."});
    // The product number and name are checked only when the leading flag is true; a blank counts
    // as missing.
    EXPECT_EQ(CheckCopy({true, "X", " ", "Navn"}).Messages(), QStringList{"Du må oppgi et produktnummer for det nye produktet."});
    EXPECT_EQ(CheckCopy({true, "X", "P1", ""}).Messages(), QStringList{"Du må oppgi navn for det nye produktet."});
    EXPECT_TRUE(CheckCopy({true, "X", "P1", "Navn"}).isEmpty());
    // The number has 16 characters, one above the limit. The empty product fields raise no message
    // because the flag is false.
    EXPECT_EQ(CheckCopy({false, "1234567890123456", "", ""}).Messages(),
              QStringList{"Varenummeret kan ikke være lengre enn 15 tegn."});
}

} // namespace
