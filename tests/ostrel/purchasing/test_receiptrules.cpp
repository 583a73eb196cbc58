// The rules of goods receipt by tables of cases.
#include "ostrel/purchasing/tframottaksregistreringrules.h"

#include <gtest/gtest.h>

using namespace ostrel::purchasing;

namespace {

// Feeds the rules of goods receipt plain values (a status, flags, amounts, a bit mask) and
// compares the refusals, decisions and texts they return, with no window or database involved.
// Each test walks a table whose row holds both the input and the answer, so a new case is a new
// row. An empty text stands for no refusal or no question. Amounts are written with a point here,
// while the Norwegian texts under test show them with a comma and two decimals.
TCurrency C(const char* text) { return TCurrency::Parse(QString::fromLatin1(text)); }

const QString kControlled = QStringLiteral("Kan ikke endre et mottak som er kontrollert.");
// The line break inside the sentence belongs to the expected text: the comparison is exact, so
// joining the two halves fails every status 0 row.
const QString kNotReady = QStringLiteral("Kan ikke registrere antall på et mottak som ikke er klart for \nkontroll.");

} // namespace

TEST(ReceiptRules, WhatMayBeTypedInEachStatus)
{
    // One row drives five rules at once. Only status 1 takes a controlled quantity, and only
    // status 0 a received one.
    const struct {
        int status;
        bool hasValue, rateConfirmed;
        QString received;         // refusal of a received quantity
        TControlledStep step;     // a controlled quantity
        QString controlled;       // its refusal
        QString post;             // refusal of saving a line with a controlled quantity
        // True in a single row: a confirmed rate lasts only while the line has a value in status
        // 1.
        bool rateStays;
        QString fill;
    } cases[] = {
        {0, true, false, {}, TControlledStep::Refuse, kNotReady, kNotReady, false, QStringLiteral("Bld_MottattAntall")},
        {0, false, false, {}, TControlledStep::Refuse, kNotReady, kNotReady, false, QStringLiteral("Bld_MottattAntall")},
        {1, true, false, QStringLiteral("Kan ikke registrere mottatt antall på et mottak som er klart for kontroll."),
         TControlledStep::ConfirmRate, {}, {}, false, QStringLiteral("Bld_Antall")},
        {1, true, true, QStringLiteral("Kan ikke registrere mottatt antall på et mottak som er klart for kontroll."),
         TControlledStep::Accept, {}, {}, true, QStringLiteral("Bld_Antall")},
        // Clearing the value asks nothing and forgets the confirmed rate.
        {1, false, true, QStringLiteral("Kan ikke registrere mottatt antall på et mottak som er klart for kontroll."),
         TControlledStep::Accept, {}, {}, false, QStringLiteral("Bld_Antall")},
        {2, true, true, kControlled, TControlledStep::Refuse, kControlled, kControlled, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << " value " << c.hasValue << " rate " << c.rateConfirmed);
        EXPECT_EQ(ReceivedQuantityRefusal(c.status), c.received);
        const TControlledDecision d = ControlledQuantityDecision(c.status, c.hasValue, c.rateConfirmed);
        EXPECT_EQ(d.Step, c.step);
        EXPECT_EQ(d.Refusal, c.controlled);
        // The flag is fixed to true, so this column speaks of lines with a controlled quantity;
        // the opposite case stands after the loop.
        EXPECT_EQ(LinePostRefusal(c.status, true), c.post);
        EXPECT_EQ(RateStaysConfirmed(c.rateConfirmed, c.hasValue, c.status), c.rateStays);
        EXPECT_EQ(FillColumn(c.status), c.fill);
    }
    EXPECT_EQ(LinePostRefusal(0, false), QString()) << "a received quantity alone is saved in status 0";
    // The position in the list is the status number, so the order of the texts matters as much as
    // their wording.
    EXPECT_EQ(ReceiptStatusTexts(), (QStringList{QStringLiteral("Under registrering"), QStringLiteral("Klart for kontroll"),
                                                 QStringLiteral("Kontrollert")}));
}

TEST(ReceiptRules, TheRateALineTakes)
{
    const struct {
        bool confirmed, lineHasRate;
        const char* rate;
        // nullopt means that the line's rate is left alone, which is not the same as stamping a
        // rate of 0.
        std::optional<TCurrency> expected;
    } cases[] = {
        {true, true, "11.5", C("11.5")},
        {false, false, "11.5", C("11.5")},
        {false, true, "11.5", std::nullopt}, // a rate stamped before stays
        {true, false, "-1", std::nullopt},   // a cancelled question stamps nothing
        {false, false, "0", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineRate(c.confirmed, c.lineHasRate, C(c.rate)), c.expected) << c.confirmed << c.lineHasRate << c.rate;
    // Case and a trailing blank do not make another currency, but an empty currency does count as
    // another one and is asked about.
    EXPECT_FALSE(RateMustBeAsked(QStringLiteral("NOK"), QStringLiteral("nok ")));
    EXPECT_TRUE(RateMustBeAsked(QStringLiteral("NOK"), QStringLiteral("EUR")));
    EXPECT_TRUE(RateMustBeAsked(QStringLiteral("NOK"), QString()));
}

TEST(ReceiptRules, ThePackagingCheckAndItsQuestions)
{
    // The edge lies just above one half: 0.5 needs no check and 0.51 does, while 2.5 still does.
    // Zero, negative amounts and a setting that is off never ask.
    const struct {
        bool setting;
        const char* quantity;
        bool expected;
    } checks[] = {{true, "1", true},  {true, "0.5", false}, {true, "0.51", true}, {true, "1.5", true},
                  {true, "2.5", true}, {true, "0", false},   {true, "-3", false},  {false, "12", false}};
    for (const auto& c : checks)
        EXPECT_EQ(PackagingCheckNeeded(c.setting, C(c.quantity)), c.expected) << c.setting << " " << c.quantity;

    // The values come in pairs, first what the article card holds and then what would replace it:
    // 6 to 6 for the unit, missing to 0 for the carton.
    const TPackaging same{C("6"), C("6"), std::nullopt, C("0")};
    EXPECT_FALSE(AntPrEnhetDiffers(same));
    EXPECT_FALSE(MengdePrKartongDiffers(same)) << "a missing value counts as 0";
    const TPackaging other{C("6"), C("12"), C("24"), std::nullopt};
    EXPECT_TRUE(AntPrEnhetDiffers(other));
    EXPECT_TRUE(MengdePrKartongDiffers(other));
    EXPECT_EQ(AntPrEnhetQuestion(other), QStringLiteral("Vil du endre \"Ant. pr. enhet\" i varekortet fra 6,00 til 12,00"));
    EXPECT_EQ(MengdePrKartongQuestion(other), QStringLiteral("Vil du endre \"Mengde pr. kartong\" i varekortet fra 24,00 til 0,00"));
}

TEST(ReceiptRules, DeviationBitsAndTheQuestionsOfControl)
{
    const struct {
        // 64 bits wide because the last row sets bit 40, which an int could not hold.
        qint64 mask;
        QList<bool> checks;
    } cases[] = {
        {0, {false, false, false}},
        {5, {true, false, true}},
        {qint64(1) << 40, QList<bool>(40, false) << true},
    };
    // Bit i of the mask is check i, so 5 (1 + 4) ticks the first and third boxes. Each row is
    // converted both ways, and the list's length tells how many bits to show.
    for (const auto& c : cases) {
        EXPECT_EQ(DeviationChecks(c.mask, int(c.checks.size())), c.checks) << c.mask;
        EXPECT_EQ(DeviationMask(c.checks), c.mask);
    }
    // 6 is bits 1 and 2; a list of two covers bits 0 and 1, so only its second box is ticked.
    EXPECT_EQ(DeviationChecks(6, 2), (QList<bool>{false, true})) << "bits past the list are not shown";

    // No uncontrolled lines gives an empty text, so there is nothing to ask.
    EXPECT_EQ(UncontrolledLinesQuestion(0), QString());
    EXPECT_EQ(UncontrolledLinesQuestion(3),
              QStringLiteral("Det er 3 linjer som ikke har kontrollert antall, skal statusen likevel settes til kontrollert?"));
    EXPECT_EQ(ControlFormOrderBy(false, false), QStringLiteral("order by bl_id"));
    EXPECT_EQ(ControlFormOrderBy(false, true), QStringLiteral("order by bl_va_id"));
    EXPECT_EQ(ControlFormOrderBy(true, true), QStringLiteral("order by p_id,bl_va_id"));
}
