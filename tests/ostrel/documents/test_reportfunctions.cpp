// The program's report functions as layouts call them: the check digits of KID numbers, their
// argument checks, the standard-terms flag and the ledger's open-items flag.
#include "ostrel/documents/reportfunctions.h"

#include "core/report/reportexpression.h"

#include <gtest/gtest.h>

using namespace ostrel::report;

namespace {

// Runs one expression through the steps a layout uses: parse, bind, evaluate, and turn into text.
// The functions are registered on every call, so each test can run alone and in any order, and
// registering again must do no harm.
QString Eval(const QString& text)
{
    ostrel::documents::RegisterReportFunctions();
    auto e = TExpression::Parse(text);
    e->Bind({});
    return e->Evaluate(TEvalContext{}).ToText();
}

TEST(ReportFunctions, CheckDigitsOfKnownNumbers)
{
    // For modulus 10 every second digit is doubled from the right and its digits added: '12' gives
    // 4 + 1 = 5, so the check digit is 10 - 5 = 5. For modulus 11 the weights 2, 3, 4 and on run
    // from the right: '123' gives 6 + 6 + 4 = 16, remainder 5, so 11 - 5 = 6. A remainder of 1
    // would need the digit 10 and gives a dash.
    struct Case {
        const char* expression;
        const char* expected;
    } cases[] = {
        {"MODULUS10('123')", "0"},
        {"MODULUS10('12')", "5"},
        {"MODULUS10('')", "0"},
        {"MODULUS10('1a2b3')", "0"},        // letters are skipped
        {"MODULUS10('7992739871')", "3"},   // the well-known Luhn example 79927398713
        {"MODULUS10('1234567')", "4"},      // KID 12345674
        {"MODULUS11('6')", "-"},            // weighted sum 12, remainder 1
        {"MODULUS11('0')", "0"},
        {"MODULUS11('12')", "4"},
        {"MODULUS11('123')", "6"},
        {"MODULUS11('8601111794')", "7"},   // account number 8601.11.17947
        {"'KID ' + '1234567' + MODULUS10('1234567')", "KID 12345674"},
        {"MODULUS11('12a')", "Error converting"},
        {"MODULUS10('1', '2')", "Only allows 1 Agrument for MODULUS10"},
        {"MODULUS11('1', '2')", "Only allows 1 Agrument for MODULUS11"},
        {"MODULUS10(123)", "Agrument needs to be a String"},
        {"MODULUS11(123)", "Argument needs to be a String"},
    };
    // Bad arguments do not throw: the message is the function's result and would be printed in the
    // report. Letters are skipped by modulus 10, but make modulus 11 answer with an error text.
    for (const Case& c : cases)
        EXPECT_EQ(Eval(QString::fromUtf8(c.expression)), QString::fromUtf8(c.expected)) << c.expression;
}

TEST(ReportFunctions, AreRegisteredWithTheirDescriptionsAndArguments)
{
    ostrel::documents::RegisterReportFunctions();
    struct Case {
        const char* name;
        const char* spec;
        const char* description;
    } cases[] = {
        {"TOTALPAGECOUNT", "0", "TOTALPAGECOUNT|Returns the total number of pages as a String"},
        {"MODULUS10", "7S", "MODULUS10(<S>)|Returns modulus 10 String MODULUS10 <X> as a String"},
        {"MODULUS11", "7S", "MODULUS11(<S>)|Returns modulus 11 String MODULUS11 <X> as a String"},
        {"INCSTDTERMS", "0", "INCSTDTERMS|Returns wether standard terms should be displayed (true/false)"},
        {"ISOPENITEMSONLY", "0", "ISOPENITEMSONLY|Returns true if users has checked for open items only Boolean"},
    };
    for (const Case& c : cases) {
        const TReportFunctionInfo* info = TReportFunctions::Instance().Find(QString::fromLatin1(c.name));
        // Stops the test at an unknown name, before the pointer is used.
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(info->ArgSpec, QString::fromLatin1(c.spec));
        EXPECT_EQ(info->Description, QString::fromLatin1(c.description));
    }
}

TEST(ReportFunctions, TheStandardTermsFlagHoldsTheLastValueGiven)
{
    // The flag is shared by the whole process, so the test sets it before each reading and leaves
    // it false for the tests that follow.
    ostrel::documents::SetIncludeStandardTermsFlag(false);
    EXPECT_EQ(Eval(QStringLiteral("IF(INCSTDTERMS, 'med', 'uten')")), QStringLiteral("uten"));
    ostrel::documents::SetIncludeStandardTermsFlag(true);
    EXPECT_EQ(Eval(QStringLiteral("IF(INCSTDTERMS, 'med', 'uten')")), QStringLiteral("med"));
    // Used on its own, the flag is printed as the Norwegian word for yes.
    EXPECT_EQ(Eval(QStringLiteral("INCSTDTERMS")), QStringLiteral("Ja"));
    ostrel::documents::SetIncludeStandardTermsFlag(false);
}

} // namespace
