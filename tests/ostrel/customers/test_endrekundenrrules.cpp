// The rules of "Endring av kundenummer": the text beside a number field, when OK may be
// pressed, the numbers taken and the question asked.
#include "ostrel/customers/tendrekundenrformrules.h"

#include <gtest/gtest.h>

using namespace ostrel::customers;

// A name of nullopt stands for a number no customer has. In a merge that gives the not-found text,
// but for a new number it gives the old customer's name, since 13 is then free to take.
TEST(EndreKundenrRules, TheTextBesideANumberSaysWhoHasIt)
{
    struct Case {
        const char* Typed;
        std::optional<QString> Name;
        bool NewNumber;
        QString Expected;
    };
    const QString old = QStringLiteral("Kari Nordmann");
    const Case cases[] = {
        {"", std::nullopt, false, QString()},
        {"  ", QStringLiteral("Ola"), true, QString()},
        {"12", QStringLiteral("Ola"), false, QStringLiteral("Ola")},
        {"12", QStringLiteral("Ola"), true, QStringLiteral("Ola")},
        {"13", std::nullopt, false, kIkkeFunnet},
        {"13", std::nullopt, true, old},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CustomerNumberText(QString::fromLatin1(c.Typed), c.Name, c.NewNumber, old), c.Expected) << c.Typed;
    // Only the not-found text blocks OK, on either side; an empty text does not.
    EXPECT_TRUE(CustomerNumberOkAllowed(old, QString()));
    EXPECT_FALSE(CustomerNumberOkAllowed(kIkkeFunnet, old));
    EXPECT_FALSE(CustomerNumberOkAllowed(old, kIkkeFunnet));
}

TEST(EndreKundenrRules, OnlyWholeNumbersAreTaken)
{
    EXPECT_EQ(ParseCustomerNumber(QStringLiteral(" 12001 ")), 12001);
    // A negative number parses: the function judges the form of the text, not whether such a
    // customer can exist.
    EXPECT_EQ(ParseCustomerNumber(QStringLiteral("-5")), -5);
    // The last value has only digits but is too large for a 32-bit integer.
    for (const char* bad : {"", "12a", "1.5", "1 2", "99999999999"})
        EXPECT_FALSE(ParseCustomerNumber(QString::fromLatin1(bad))) << bad;
}

TEST(EndreKundenrRules, TheQuestionSaysWhatHappensToWhomAndWhatMoves)
{
    // The %2 inside the name must come out as typed, not be taken as a placeholder when the text
    // is filled in. The trailing space is trimmed.
    EXPECT_EQ(CustomerNumberQuestion(true, 12001, QStringLiteral("Lie %2 AS "), 12002, QStringLiteral("Kari"),
                                     QStringLiteral("ordrer (4), relasjoner (1)")),
              QStringLiteral("All historikk flyttes fra kunde 12001 Lie %2 AS til kunde 12002 Kari, og kunde 12001 slettes "
                             "deretter.\nDette flyttes til kundenummer 12002: ordrer (4), relasjoner (1).\n"
                             "Dette kan ikke angres. Vil du fortsette?"));
    EXPECT_EQ(CustomerNumberQuestion(false, 5, QStringLiteral("Ola %3"), 6, QString(), QString()),
              QStringLiteral("Kunde 5 Ola %3 får det nye kundenummeret 6.\nIngenting annet viser til kunde 5.\n"
                             "Dette kan ikke angres. Vil du fortsette?"));
}
