/*
 * Runs report expressions from source text to printed text, and separately checks that malformed
 * ones are refused while being parsed. The valid cases all pass through one helper that parses,
 * binds with nothing and evaluates against a fixed context, so clock and page number never vary.
 * Two further tests register a function by name and exercise number formatting directly.
 */
#include "core/exception.h"
#include "core/formatfloat.h"
#include "core/report/reportexpression.h"

#include <gtest/gtest.h>

using namespace ostrel::report;

namespace {

struct TCase {
    const char* Expression;
    const char* Expected; // the printed text
};

// The clock is fixed at 7 March 2026 14:05:09, which the DATE and NOW cases depend on: DATE + 1
// must print 08.03.2026.
TEvalContext Context()
{
    TEvalContext ctx;
    ctx.PageNumber = 3;
    ctx.ReportTitle = QStringLiteral("Vareliste");
    ctx.Now = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9));
    return ctx;
}

// Binding with an empty argument leaves a name such as Ukjent unresolved, and the failure then
// comes back as printed text from ToText. Syntax faults are different: they throw out of Parse.
QString Eval(const char* text)
{
    auto e = TExpression::Parse(QString::fromUtf8(text));
    e->Bind({});
    return e->Evaluate(Context()).ToText();
}

class ExpressionCases : public ::testing::TestWithParam<TCase> {};

TEST_P(ExpressionCases, PrintsTheExpectedText)
{
    EXPECT_EQ(Eval(GetParam().Expression), QString::fromUtf8(GetParam().Expected)) << GetParam().Expression;
}

const QString nbsp = QString(QChar(0x00A0));

// Input uses a decimal point, output a decimal comma. COPY counts from 1, so position 8 of 'Ostrel
// rapport' is the r of "rap". In the zero-section case the five quotes are two doubled quotes plus
// the closing one; the format's third section is therefore an empty literal and 0 prints nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ExpressionCases,
    ::testing::Values(
        TCase{"1 + 2 * 3", "7"}, TCase{"(1 + 2) * 3", "9"}, TCase{"10 / 4", "2,5"}, TCase{"-2.5 + 1", "-1,5"},
        TCase{"0.1 + 0.2 = 0.3", "Ja"}, // fixed point: no binary rounding
        TCase{"'Side ' + STR(PAGENUMBER)", "Side 3"}, TCase{"'Side ' + PAGENUMBER()", "Side 3"},
        TCase{"'Det''s'", "Det's"}, TCase{"REPORTTITLE", "Vareliste"}, TCase{"UPPER('blåbær')", "BLÅBÆR"},
        TCase{"COPY('Ostrel rapport', 8, 3)", "rap"}, TCase{"TRIM('  x  ') + '|'", "x|"},
        TCase{"IF(2 > 1, 'ja', 'nei')", "ja"}, TCase{"IF(NOT (1 = 1) OR FALSE, 'ja', 'nei')", "nei"},
        TCase{"'abc' < 'abd'", "Ja"}, TCase{"3 <> 3", "Nei"}, TCase{"2 >= 2 AND 1 <= 0", "Nei"},
        TCase{"INT(7.9)", "7"}, TCase{"FRAC(7.25)", "0,25"}, TCase{"ROUND(2.345, 2)", "2,35"},
        TCase{"FORMATNUMERIC('#,##0.00', 1234567.891)", "1\u00A0234\u00A0567,89"},
        TCase{"FORMATNUMERIC('#,##0;-#,##0;''''', 0)", ""}, TCase{"FORMATNUMERIC('0.0', -3)", "-3,0"},
        TCase{"FORMATDATETIME('dd.mm.yyyy hh:nn', NOW)", "07.03.2026 14:05"},
        TCase{"'Utskrevet den ' + FORMATDATETIME('d. mmmm yyyy', DATE)", "Utskrevet den 7. mars 2026"},
        TCase{"DATE + 1", "08.03.2026"}, TCase{"ISNULL(Ukjent)", "Ukjent navn Ukjent"},
        TCase{"1 / 0", "Deling på null"}, TCase{"STR(1, 2)", "STR skal ha 1 argument(er)"},
        TCase{"TOTALPAGECOUNT", "\xEE\x80\x80"})); // completed when the pages are drawn

struct TBadCase {
    const char* Expression;
    const char* Fault;
};

class BadExpressions : public ::testing::TestWithParam<TBadCase> {};

TEST_P(BadExpressions, AreRefusedWithANorwegianMessage)
{
    try {
        TExpression::Parse(QString::fromUtf8(GetParam().Expression));
        // Reached only when parsing succeeded; FAIL also leaves the test body.
        FAIL() << "parsed: " << GetParam().Expression;
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(GetParam().Fault))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Feil i uttrykket"))) << e.Message().toStdString();
    }
}

// An unknown function is refused here, during parsing, while an unknown plain name parses and
// fails only on evaluation. "1 2" shows that text left over after a complete expression is a
// fault.
INSTANTIATE_TEST_SUITE_P(Table, BadExpressions,
                         ::testing::Values(TBadCase{"1 +", "slutter for tidlig"}, TBadCase{"'open", "avsluttende"},
                                           TBadCase{"(1 + 2", "mangler «)»"}, TBadCase{"NOSUCH(1)", "ukjent funksjon NOSUCH"},
                                           TBadCase{"1 2", "uventet «2»"}, TBadCase{"SUM()", "SUM må ha et argument"},
                                           TBadCase{"", "tomt"}, TBadCase{"qry.", "mangler feltnavn"}));

TEST(ReportFunctions, ProgramsAddFunctionsThatLayoutsCallByName)
{
    // How a feature area adds a function at start-up: its own name, argument check and result.
    TReportFunctions::Instance().Register(
        QStringLiteral("TestDobbel"), QStringLiteral("TESTDOBBEL(<N>)|To ganger N"), QStringLiteral("1N"),
        [](const QList<TReportValue>& args, const TEvalContext&) {
            // A wrong argument count is returned as an error value instead of thrown, so its text
            // prints in place of a result.
            if (args.size() != 1)
                return TReportValue::MakeError(QStringLiteral("Only allows 1 Agrument for %1").arg(QStringLiteral("TESTDOBBEL")));
            return TReportValue::FromNumber(args[0].ToNumber() + args[0].ToNumber());
        });
    // Registered in mixed case, called in lower case: lookup ignores case.
    EXPECT_EQ(Eval("testdobbel(21)"), QStringLiteral("42"));
    EXPECT_EQ(Eval("TESTDOBBEL(1, 2)"), QStringLiteral("Only allows 1 Agrument for TESTDOBBEL"));
    EXPECT_EQ(TReportFunctions::Instance().Find(QStringLiteral("testdobbel"))->ArgSpec, QStringLiteral("1N"));
}

TEST(FormatFloat, SectionsAndSeparators)
{
    using ostrel::FormatFloat;
    // With an empty negative section the first one is used and a minus is added.
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0;;''"), TCurrency(-1500)), QStringLiteral("-1") + nbsp + QStringLiteral("500"));
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0;;''"), TCurrency(0)), QString());
    // A negative section of its own replaces the sign, so -2 becomes (2,00).
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00;(#,##0.00)"), TCurrency(-2)), QStringLiteral("(2,00)"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0.##"), TCurrency::Parse(QStringLiteral("1.5"))), QStringLiteral("1,5"));
    EXPECT_EQ(FormatFloat(QStringLiteral("kr 0"), TCurrency(12)), QStringLiteral("kr 12"));
    EXPECT_EQ(FormatFloat(QStringLiteral("000"), 7.0), QStringLiteral("007"));
}

} // namespace
