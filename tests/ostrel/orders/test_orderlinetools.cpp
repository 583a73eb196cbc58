// The serial-number list's range rules and the order discount's input, without a database.
#include "ostrel/orders/orderlinetools.h"
#include "outcome.h"

#include "core/currency.h"

#include <gtest/gtest.h>

using namespace ostrel::orders;

// Feeds the order-line functions text as a user would type it and compares what they return, or
// the message Outcome gives back, with fixed expectations. No state passes between the tests, and
// within a table each row starts from its own list or text.
TEST(OrderLineTools, SerialNumberRanges)
{
    // The range must fit in what is left of the quantity: three numbers held plus one more is 4
    // against 3 and refused, one held plus two is 3 and taken.
    const struct {
        const char* name;
        QStringList list;
        const char* fra;
        const char* til;
        int qty;
        const char* message;
        QStringList after;
    } cases[] = {
        {"fills the quantity", {}, "100", "102", 3, "ok", {"100", "101", "102"}},
        {"one more than the quantity", {"100", "101", "102"}, "103", "103", 3, "Ugyldig intervall", {"100", "101", "102"}},
        {"the rest of the quantity", {"7"}, "100", "101", 3, "ok", {"7", "100", "101"}},
        {"an end before the start adds nothing", {}, "5", "4", 3, "ok", {}},
        {"not a whole number", {}, "1,5", "3", 3, "Ugyldig intervall", {}},
        {"a blank end", {}, "1", "", 3, "Ugyldig intervall", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList list = c.list;
        EXPECT_EQ(Outcome([&] { LeggTilIntervall(list, QString::fromLatin1(c.fra), QString::fromLatin1(c.til), c.qty); }),
                  QString::fromLatin1(c.message));
        EXPECT_EQ(list, c.after);
    }
    // 100 goes, 101 is not in the list and is passed over, and X7 stays because it is no number in
    // the range.
    QStringList list{QStringLiteral("99"), QStringLiteral("100"), QStringLiteral("X7"), QStringLiteral("102")};
    FjernIntervall(list, QStringLiteral("100"), QStringLiteral("101"));
    EXPECT_EQ(list, (QStringList{QStringLiteral("99"), QStringLiteral("X7"), QStringLiteral("102")}));
    EXPECT_EQ(Outcome([&] { FjernIntervall(list, QStringLiteral("a"), QStringLiteral("1")); }), QStringLiteral("Ugyldig intervall"));
}

TEST(OrderLineTools, ProposedEndOfARange)
{
    // Both ends count, so 500 + 4 - 1 = 503.
    EXPECT_EQ(ForeslaattTil(QStringLiteral("500"), 4), std::optional<QString>(QStringLiteral("503")));
    // Blank text gives a present but empty proposal, while text that is no number gives none at
    // all, so a caller must tell the two apart.
    EXPECT_EQ(ForeslaattTil(QStringLiteral(" "), 4), std::optional<QString>(QString()));
    EXPECT_EQ(ForeslaattTil(QStringLiteral("5x"), 4), std::nullopt);
}

TEST(OrderLineTools, OrderDiscountInput)
{
    const struct {
        const char* text;
        const char* value; // empty: refused
    } cases[] = {{"0", "0"}, {"100", "100"}, {"12,5", "12.5"}, {"", "0"}, {"100,01", ""}, {"-0,01", ""}, {"tolv", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (*c.value)
            EXPECT_EQ(OrdreRabattFraTekst(QString::fromUtf8(c.text)), TCurrency::Parse(QString::fromLatin1(c.value)));
        else
            EXPECT_EQ(Outcome([&] { OrdreRabattFraTekst(QString::fromUtf8(c.text)); }),
                      QStringLiteral("Gyldig rabatt intervall er mellom 0 og 100% rabatt"));
    }
}
