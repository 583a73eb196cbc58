// The budget files' lines: fields in order, numbers cleaned of everything but digits, "-" and
// the decimal comma and kept as exact decimal text, a header first line, and the 1-based number of the first faulty line.
#include "ostrel/shell/budgetimport.h"

#include <gtest/gtest.h>

using namespace ostrel::shell;

namespace {
// A machine that is not set up in Norwegian reads the files all the same.
class BudgetLines : public ::testing::Test {
protected:
    // US English uses the point as decimal sign and the comma to group thousands, so a reader that
    // leaned on the default locale would take "42,5" wrongly. The Norwegian forms below must
    // therefore read by the parser's own rules.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(FSaved); }

private:
    // Filled when the fixture is constructed, before SetUp runs, so it holds the default locale
    // from before the change. QLocale::setDefault acts on the whole process, and TearDown needs
    // this value to leave other tests unaffected.
    QLocale FSaved = QLocale();
};
} // namespace

// The rest starts at the first field that does not convert: in "12;31.02.2026;100;20" the 12 is
// taken, the date does not exist, and "31.02.2026;100;20" is left. A line that stops too early
// leaves an empty rest, since there is nothing more to show.
TEST_F(BudgetLines, FieldsConvertOrTheRestOfTheLineIsGiven)
{
    struct Case {
        TBudgetKind kind;
        const char* line;
        QVariantList values; // empty: does not read
        const char* rest;
    };
    // Amounts are expected as text, so "15 000,50" must keep its last zero as "15000.50", which a
    // double would lose. Letters before or after a number are dropped, as in "kr 1 500,00" and
    // "100 kr", but "1e308" is refused and not cleaned into 1308. Fields beyond those the kind
    // needs are ignored.
    const Case cases[] = {
        {TBudgetKind::Budget, "12;01.03.2026;15 000,50;42,5", {12, QDate(2026, 3, 1), "15000.50", "42.5"}, ""},
        {TBudgetKind::Budget, "12;1.3.2026;kr 1 500,00;-3\r", {12, QDate(2026, 3, 1), "1500.00", "-3"}, ""},
        {TBudgetKind::Budget, "12;2026-03-01;100;20;ekstra", {12, QDate(2026, 3, 1), "100", "20"}, ""},
        {TBudgetKind::Budget, "12;31.02.2026;100;20", {}, "31.02.2026;100;20"},
        {TBudgetKind::Budget, "12;01.03.2026;100", {}, ""},
        {TBudgetKind::Budget, "Avd;Dato;Belop;DG", {}, "Avd;Dato;Belop;DG"},
        {TBudgetKind::SalesBudget, "7;05.01.2026;250,75;1000;800", {7, QDate(2026, 1, 5), "250.75", "1000", "800"}, ""},
        {TBudgetKind::SalesBudget, "7;05.01.2026;250;;800", {}, ";800"},
        {TBudgetKind::SalesBudget, "7;05.01.2026;250;1000", {}, ""},
        {TBudgetKind::Budget, "12;01.03.2026;1e308;20", {}, "1e308;20"},
        {TBudgetKind::Budget, "12;01.03.2026;100;2E5", {}, "2E5"},
        {TBudgetKind::Budget, "1x2;01.03.2026;100;20", {}, "1x2;01.03.2026;100;20"},
        {TBudgetKind::Budget, "12;01.03.2026;100 kr;20", {12, QDate(2026, 3, 1), "100", "20"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The mark stands for "not written". A failing line with an empty rest must really set it
        // to empty, or the comparison with "" fails.
        QString rest = QStringLiteral("?");
        const std::optional<QVariantList> values = ParseBudgetLine(c.kind, QString::fromUtf8(c.line), &rest);
        if (c.values.isEmpty()) {
            ASSERT_FALSE(values.has_value());
            EXPECT_EQ(rest, QString::fromUtf8(c.rest));
        } else {
            ASSERT_TRUE(values.has_value());
            EXPECT_EQ(*values, c.values);
        }
    }
}

TEST_F(BudgetLines, AHeaderIsSkippedAndTheFirstFaultyLineStopsTheFile)
{
    struct Case {
        QStringList lines;
        int stored;
        int read;
        const char* error;
    };
    const Case cases[] = {
        {{"Kunde;Dato;DB;Belop;EksMva", "7;05.01.2026;1;2;3", "8;06.01.2026;1;2;3"}, 2, 3, ""},
        {{"7;05.01.2026;1;2;3", "", "8;06.01.2026;1;2;3"}, 2, 3, ""},
        {{"Kunde;Dato;DB;Belop;EksMva", "7;05.01.2026;1;2;3", "8;I morgen;1;2;3", "9;06.01.2026;1;2;3"},
         0,
         3,
         "Kunne ikke lese inn rad nr. 3: \"I morgen;1;2;3\". Avbryter innlesningen."},
        {{"7;05.01.2026;1;2;3", "8;06.01.2026;1e308;2;3"},
         0,
         2,
         "Kunne ikke lese inn rad nr. 2: \"1e308;2;3\". Avbryter innlesningen."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join(QLatin1Char('|')).toStdString());
        const TBudgetFile file = ParseBudgetFile(TBudgetKind::SalesBudget, c.lines);
        EXPECT_EQ(file.Lines.size(), c.stored);
        EXPECT_EQ(file.LinesRead, c.read);
        EXPECT_EQ(file.Error, QString::fromUtf8(c.error));
    }
}
