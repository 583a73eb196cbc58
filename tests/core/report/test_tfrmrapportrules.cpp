// The stored-report window's rules: the values its date prompts start with and hand to the
// statement (an end of a period as "< next day"), the printer alias and the PDF file's name.
#include "core/report/tfrmrapportrules.h"

#include <gtest/gtest.h>

using namespace ostrel::report;

namespace {

// A fixed day stands in for the clock, so every expected value below can be written out and holds
// whenever the tests run.
const QDate kToday(2026, 3, 14);

// The name alone decides the time. "til" at its start or end, in either case, marks an end of a
// period and gives 23:59:59, while other names, such as Utvalg, give midnight.
TEST(StoredReportRules, PromptsStartAtTheDaysStartOrItsLastSecond)
{
    const struct {
        const char* Name;
        QTime Start;
    } cases[] = {{"FraDato", QTime(0, 0)},     {"TilDato", QTime(23, 59, 59)}, {"datotil", QTime(23, 59, 59)},
                 {"Til", QTime(23, 59, 59)},   {"Dato", QTime(0, 0)},          {"Utvalg", QTime(0, 0)}};
    for (const auto& c : cases)
        EXPECT_EQ(PromptDefault(QString::fromLatin1(c.Name), kToday), QDateTime(kToday, c.Start)) << c.Name;
}

// Two kinds of end move on to the next midnight: a "date" prompt, whose time of day is dropped,
// and a "datetime" prompt still at 23:59:59. A time the user chose, such as 14:30, goes as it is,
// and an empty date becomes a null value.
TEST(StoredReportRules, AnEndOfAPeriodShownAsAWholeDayGoesAsTheNextDaysStart)
{
    const QDateTime nextDay(kToday.addDays(1), QTime(0, 0));
    const struct {
        const char* Name;
        const char* Type;
        QDateTime Shown;
        QVariant Expected;
    } cases[] = {
        {"TilDato", "datetime", QDateTime(kToday, QTime(23, 59, 59)), nextDay},
        {"TilDato", "date", QDateTime(kToday, QTime(12, 0)), nextDay},
        {"TilDato", "datetime", QDateTime(kToday, QTime(14, 30)), QDateTime(kToday, QTime(14, 30))},
        {"FraDato", "datetime", QDateTime(kToday, QTime(6, 15)), QDateTime(kToday, QTime(6, 15))},
        {"FraDato", "date", QDateTime(kToday, QTime(6, 15)), QDateTime(kToday, QTime(0, 0))},
        {"TilDato", "datetime", QDateTime(), QVariant()},
        // The last day of a year and of a leap February go on to the next month and year.
        {"TilDato", "date", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), QDateTime(QDate(2027, 1, 1), QTime(0, 0))},
        {"TilDato", "date", QDateTime(QDate(2028, 2, 28), QTime(0, 0)), QDateTime(QDate(2028, 2, 29), QTime(0, 0))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PromptQueryValue(QString::fromLatin1(c.Name), QString::fromLatin1(c.Type), c.Shown), c.Expected)
            << c.Name << ' ' << c.Type << ' ' << c.Shown.toString(Qt::ISODate).toStdString();
}

TEST(StoredReportRules, BlastPrintersAndPdfNames)
{
    EXPECT_TRUE(IsDefaultPrinterAlias(QStringLiteral("BLAST")));
    EXPECT_TRUE(IsDefaultPrinterAlias(QStringLiteral("kontor-Blaster-2")));
    EXPECT_FALSE(IsDefaultPrinterAlias(QStringLiteral("Lager")));
    EXPECT_FALSE(IsDefaultPrinterAlias(QString()));
    const struct {
        const char* Given;
        const char* Written;
    } names[] = {{"utskrift/rapport", "utskrift/rapport.pdf"}, {"utskrift/rapport.txt", "utskrift/rapport.pdf"},
                 {"utskrift/rapport.pdf", "utskrift/rapport.pdf"}, {"utskrift/mai.2026.xls", "utskrift/mai.2026.pdf"},
                 {" utskrift/b.PDF ", "utskrift/b.pdf"}};
    for (const auto& n : names)
        EXPECT_EQ(PdfFileName(QString::fromLatin1(n.Given)), QString::fromLatin1(n.Written)) << n.Given;
}

} // namespace
