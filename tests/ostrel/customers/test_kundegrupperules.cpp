// The rules of "Kundegruppefunksjoner": digits only in the target, the group list's texts and
// the checks before a mass update.
#include "ostrel/customers/tkundegruppeformrules.h"

#include <gtest/gtest.h>

using namespace ostrel::customers;

TEST(KundeGruppeRules, TheTargetKeepsItsDigitsInOrder)
{
    // Only the digits 0 to 9 are kept. The last case starts with an Arabic-Indic three, which
    // Unicode also counts as a digit, and it is dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"12", "12"}, {"a1b2", "12"}, {" 3-4,5 ", "345"}, {"abc", ""}, {"٣7", "7"}};
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(GroupDigitsOnly(QString::fromUtf8(typed)), QString::fromLatin1(kept)) << typed;
}

TEST(KundeGruppeRules, IdsStandRightAlignedInTheWidthOfTheHighest)
{
    // The width is the number of digits in the highest id: 9 gives one place, 100 gives three, so
    // 7 gets two leading spaces.
    EXPECT_EQ(GroupListText(7, QStringLiteral("Storkunder"), GroupIdWidth(9)), QStringLiteral("7  Storkunder"));
    EXPECT_EQ(GroupListText(7, QStringLiteral("Storkunder"), GroupIdWidth(100)), QStringLiteral("  7  Storkunder"));
    // A name of 51 characters is cut to 50.
    EXPECT_EQ(GroupListText(100, QString(51, QLatin1Char('x')), GroupIdWidth(100)),
              QStringLiteral("100  ") + QString(50, QLatin1Char('x')));
}

TEST(KundeGruppeRules, AMassUpdateNeedsATargetAndASource)
{
    // With both missing, the target is asked for first.
    EXPECT_EQ(GroupChangeFault(QString(), false), QStringLiteral("Du må velge en kundegruppe du vil endre til."));
    EXPECT_EQ(GroupChangeFault(QStringLiteral("2"), false), QStringLiteral("Du må velge en kundegruppe du vil endre fra."));
    EXPECT_TRUE(GroupChangeFault(QStringLiteral("2"), true).isEmpty());
}
