// The new mail-order customer dialog's rules as tables: the checks of OK in their order, which
// names search the notes, and the address preview of the similar customers.
#include "ostrel/customers/tnypokundeformrules.h"

#include <gtest/gtest.h>

using namespace ostrel::customers;

// Runs literal tables through three free functions of the dialog's rules, with no window and no
// database. Each expectation prints text from its own row, so a failing case can be told from its
// neighbours.
TEST(NyPoKunde, ChecksInTheirOrder)
{
    struct Case {
        // The members are name, country code, postcode and whether an owner is chosen. The second
        // row lacks the last three at once and still expects the country message, which pins the
        // order of the checks. A value of one blank counts as missing.
        TNyPoKundeInput in;
        const char* message;
        const char* control;
    } cases[] = {
        {{QStringLiteral(" "), QStringLiteral("NO"), QStringLiteral("0150"), true}, "Du må fylle inn et navn", "Ku_Navn"},
        {{QStringLiteral("Ola"), QString(), QString(), false}, "Du må fylle inn en landskode", "Ku_La_Id"},
        {{QStringLiteral("Ola"), QStringLiteral("NO"), QStringLiteral(" "), false}, "Du må fylle inn et postnummer", "Ku_Po_ID"},
        {{QStringLiteral("Ola"), QStringLiteral("NO"), QStringLiteral("0150"), false}, "Du må oppgi kundeeier", "leEier"},
        {{QStringLiteral("Ola"), QStringLiteral("NO"), QStringLiteral("0150"), true}, "", ""},
    };
    for (const Case& c : cases) {
        const TNyPoKundeFault f = CheckNyPoKunde(c.in);
        EXPECT_EQ(f.Message, QString::fromUtf8(c.message)) << c.message;
        // The control name goes with the message; input without a fault gives both as empty
        // strings.
        EXPECT_EQ(f.Control, QString::fromLatin1(c.control)) << c.message;
    }
}

TEST(NyPoKunde, DigitsSearchTheNotes)
{
    // Blanks around the digits are ignored, as in " 0042 ", but a blank between them, as in "12
    // 34", makes it an ordinary name. An empty name is not digits either.
    const std::pair<const char*, bool> cases[] = {{"4711", true}, {" 0042 ", true}, {"47a", false}, {"Ola", false}, {"", false},
                                                  {"12 34", false}};
    for (const auto& [name, notes] : cases)
        EXPECT_EQ(SearchByNotes(QString::fromLatin1(name)), notes) << name;
}

TEST(NyPoKunde, AddressPreview)
{
    // "Storgata 1" has ten characters and stays whole, while "Kirkeveien 123" is cut to its first
    // ten plus two dots. The place keeps eleven: "STOCKHOLM CITY" becomes "STOCKHOLM C..". An
    // empty address line still leaves its separating blank.
    struct Case {
        QStringList lines;
        const char *la, *po, *sted, *expected;
    } cases[] = {
        {{QStringLiteral("Storgata 1"), QString()}, "NO", "0150", "OSLO", "Storgata 1  NO-0150 OSLO"},
        {{QStringLiteral("Kirkeveien 123"), QStringLiteral("Postboks 7")}, "NO", "0150", "OSLO", "Kirkeveien.. Postboks 7 NO-0150 OSLO"},
        {{QString(), QString()}, "SE", "11122", "STOCKHOLM CITY", "  SE-11122 STOCKHOLM C.."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewField(c.lines, QString::fromLatin1(c.la), QString::fromLatin1(c.po), QString::fromLatin1(c.sted)),
                  QString::fromLatin1(c.expected))
            << c.expected;
}
