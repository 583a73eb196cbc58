// How the line grid draws and hides its lines, which keys open the price-including-VAT
// dialog and the last-pick message, without a database.
#include "ostrel/orders/orderlinegridrules.h"

#include <gtest/gtest.h>

using namespace ostrel::orders;

// Feeds the grid's rule functions plain values and compares their answers, with no grid involved.
// Cell values are passed as QVariant, so the tables also cover the null, the blank and the text
// form a rule has to cope with.
TEST(OrderLineGridRules, LineStyle)
{
    // Bold follows the focus alone. Red needs both the mark and a location text that is not blank,
    // and the two styles can meet on one line.
    const struct {
        const char* name;
        bool focused, marked;
        QVariant empty;
        bool bold, red;
    } cases[] = {
        {"focused", true, false, QVariant(), true, false},
        {"an empty location, not marked", false, false, QStringLiteral("B01"), false, false},
        {"an empty location, marked", false, true, QStringLiteral("B01"), false, true},
        {"focused and red", true, true, QStringLiteral("B01, B02"), true, true},
        {"no location marked empty", false, true, QVariant(), false, false},
        {"blank text", false, true, QStringLiteral("  "), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TLinjeStil s = LinjeStil(c.focused, c.marked, c.empty);
        EXPECT_EQ(s.Fet, c.bold);
        EXPECT_EQ(s.Rod, c.red);
    }
}

TEST(OrderLineGridRules, FeeLinesHiddenOnlyBehindTheirColumn)
{
    // Hiding takes all three: the column, a flag of 1 and a head. In doubt the line stays visible,
    // so a null flag shows it, while the text "1" counts as the number.
    const struct {
        const char* name;
        bool column;
        QVariant fee, head;
        bool shown;
    } cases[] = {
        {"a fee part line behind the column", true, 1, 7, false},
        {"the same without the column", false, 1, 7, true},
        {"a fee article as a line of its own", true, 1, QVariant(), true},
        {"a part line of another group", true, 0, 7, true},
        {"an unreadable group flag", true, QVariant(), 7, true},
        {"the flag as text", true, QStringLiteral("1"), 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VisLinjeMedMiljogebyr(c.column, c.fee, c.head), c.shown);
    }
}

TEST(OrderLineGridRules, DigitKeysOpenThePriceDialog)
{
    // The text must be exactly one digit, so "12" and the empty text of a key without a character
    // are turned down. The keypad modifier is accepted because it only tells where the digit was
    // typed; Ctrl makes it another command.
    const struct {
        const char* text;
        Qt::KeyboardModifiers mods;
        bool opens;
    } cases[] = {
        {"7", Qt::NoModifier, true},         {"0", Qt::KeypadModifier, true}, {"a", Qt::NoModifier, false},
        {"", Qt::NoModifier, false},         {"1", Qt::ControlModifier, false}, {"12", Qt::NoModifier, false},
        {",", Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ErSifferTast(QString::fromLatin1(c.text), c.mods), c.opens);
    }
}

TEST(OrderLineGridRules, LastPickText)
{
    EXPECT_EQ(SistePlukkTekst(TSistePlukk{QDateTime(QDate(2026, 1, 9), QTime(7, 5)), QStringLiteral("KNO")}),
              QStringLiteral("Siste plukk fra denne lokasjon er utført 09.01.26 07:05 av KNO"));
    // Without a recorded pick the user gets a full sentence, not the first text with gaps in it.
    EXPECT_EQ(SistePlukkTekst(std::nullopt),
              QStringLiteral("Det er ingen informasjon tilgjengelig om siste plukk tidspunkt på denne varen."));
}
