// The stock count's rules without a database: status text, period check and display, and the
// values calculated per line.
#include "ostrel/store/varetellingrules.h"

#include "../possync/textprint.h"

#include <gtest/gtest.h>

using namespace ostrel::store;

// The second argument overrides the bits: 31 with true gives only "Under registrering". Otherwise
// "Registrert" comes first, followed by the set bits from the lowest up, so 16 | 4 | 1 is listed
// as 1, 4, 16.
TEST(StockCountRules, StatusTextNamesEachBitInOrder)
{
    EXPECT_EQ(VaretellingStatusTekst(0, false), QStringLiteral("Registrert"));
    EXPECT_EQ(VaretellingStatusTekst(31, true), QStringLiteral("Under registrering"));
    EXPECT_EQ(VaretellingStatusTekst(16 | 4 | 1, false),
              QStringLiteral("Registrert,Oppdatert fra kasse,Overført til beholdning,Avsluttet"));
    EXPECT_EQ(VaretellingStatusTekst(2 | 8, false), QStringLiteral("Registrert,Avviksliste utskrevet,Korrigert overført til beholdning"));
}

TEST(StockCountRules, PeriodIsYearMonthAndRunningNumber)
{
    const struct {
        const char* Periode;
        bool Gyldig;
        const char* Vist;
    } cases[] = {
        {"201005", true, "2010-05"},     {"2010051", true, "2010-05-1"}, {"20100501", true, "2010-05-01"},
        {"201013", false, "2010-13"},    {"201000", false, "2010-00"},   {"20105", false, "2010-5"},
        {"2010a5", false, "2010-a5"},    {"", false, ""},
    };
    // Display does not depend on validity. The text is split after the fourth and sixth characters
    // whatever it holds, so a faulty period can still be shown.
    for (const auto& c : cases) {
        EXPECT_EQ(VaretellingPeriodeGyldig(QString::fromLatin1(c.Periode)), c.Gyldig) << c.Periode;
        EXPECT_EQ(VaretellingPeriodeVist(QString::fromLatin1(c.Periode)), QString::fromLatin1(c.Vist)) << c.Periode;
    }
}

TEST(StockCountRules, LineValues)
{
    // Counted 5, expected 4, price 10 and a write-down of 20 percent: 5 x 10 = 50, less 20
    // percent, is 40.
    const auto v = VaretellingLinjeVerdier(5, 4, 10, 20);
    EXPECT_EQ(v.Avvik, 1);
    EXPECT_EQ(v.Avvikkr, 10);
    EXPECT_EQ(v.OpptaltVerdi, 50);
    EXPECT_EQ(v.TeoretiskVerdi, 40);
    EXPECT_EQ(v.OpptaltVerdiEtterNedskrivning, 40);
    // The deviation of 1 is measured against the expected 4, hence 25 percent. With an expected
    // quantity of 0 or less there is no base to divide by, and the value is null.
    EXPECT_EQ(v.AbsAvvikProsent.toDouble(), 25);
    EXPECT_TRUE(VaretellingLinjeVerdier(5, 0, 10, 0).AbsAvvikProsent.isNull());
    EXPECT_TRUE(VaretellingLinjeVerdier(5, -2, 10, 0).AbsAvvikProsent.isNull());
}
