// The rules of copying and moving order lines: the target orders' status text and the
// buttons offered, as tables of cases.
#include "ostrel/orders/kopierflyttrules.h"

#include <gtest/gtest.h>

using namespace ostrel::orders;

TEST(KopierFlyttRules, StatusTextNamesEverySetBitInOrder)
{
    const struct {
        int status;
        const char* text;
    } cases[] = {
        {0, "Registrert"},
        {1, "Registrert, Plukkliste"},
        {3, "Registrert, Plukkliste, Pakkseddel"},
        {12, "Registrert, Effektuert, Fakturert"},
        {64, "Registrert, Tilbud"},
        {127, "Registrert, Plukkliste, Pakkseddel, Effektuert, Fakturert, Journal, Bokført, Tilbud"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KopierFlyttStatustekst(c.status), QString::fromUtf8(c.text)) << c.status;
}

TEST(KopierFlyttRules, ButtonsFollowTheChoiceAndTheSourceStatus)
{
    const struct {
        int linjer, ordrer, status, kilde;
        bool kopier, flytt, kopierNy, flyttNy;
    } cases[] = {
        {2, 1, 0, 5, true, true, true, true},
        {2, 1, 4, 5, true, false, true, true},   // an effectuated source gives nothing away
        {2, 0, 0, 5, false, false, true, true},  // no other open order: only a new one
        {0, 1, 0, 5, false, false, false, false}, // a batch filter no line has
        {1, 1, 3, 0, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.linjer << " " << c.ordrer << " " << c.status << " " << c.kilde);
        const TKopierFlyttKnapper k = KopierFlyttKnapper(c.linjer, c.ordrer, c.status, c.kilde);
        EXPECT_EQ(k.Kopier, c.kopier);
        EXPECT_EQ(k.Flytt, c.flytt);
        EXPECT_EQ(k.KopierNy, c.kopierNy);
        EXPECT_EQ(k.FlyttNy, c.flyttNy);
    }
    EXPECT_EQ(ValgteLinjerTekst(2, 3), QStringLiteral("Det er valgt 2 av 3 linjer."));
}
