// The send's progress as its caller sees it: a row step tells every 1000th row and its end,
// the copy tells a new label and then only ten points more, the cancel switch stops either;
// and which steps a till's version and the options let run.
#include "ostrel/possync/sendrun.h"
#include "ostrel/possync/tdmostreltopos.h"

#include "core/exception.h"

#include <gtest/gtest.h>

using namespace ostrel::possync;

namespace {

// Progress calls are recorded as two parallel lists, percentages and texts, and compared with the
// exact sequence expected, so a report too many fails as surely as one too few. The other tests
// put version numbers, options and dates to the functions that choose the steps and the deletion
// days. Nothing here opens a database.
struct TTold {
    QList<int> Percent;
    QStringList Text;
};

// The callback keeps a reference to told, so told must outlive the returned object.
TSendProgress Recording(TTold& told)
{
    TSendProgress p;
    p.OnProgress = [&told](int percent, const QString& text) {
        told.Percent << percent;
        told.Text << text;
    };
    return p;
}

QList<int> RunningSteps(const TSendConditions& c)
{
    QList<int> out;
    // Numbers are collected in table order and compared with ascending lists, so the tests also
    // hold SendSteps() to ascending numbers.
    for (const auto& s : SendSteps())
        if (SendStepRuns(s, c))
            out << s.No;
    return out;
}

} // namespace

TEST(SendProgress, ARowStepTellsEveryThousandthRowAndItsEnd)
{
    TTold told;
    TSendProgress p = Recording(told);
    for (int row = 1; row <= 2500; ++row)
        p.ReportProgress(QStringLiteral("Overfører Priskategori"), row, 2500, false);
    // The loop's own call for row 2500 told nothing, since 2500 is no multiple of 1000; the last
    // argument marks the end and forces the report.
    p.ReportProgress(QStringLiteral("Overfører Priskategori"), 2500, 2500, true);
    EXPECT_EQ(told.Text, QStringList({"Overfører Priskategori: 1000 av 2500", "Overfører Priskategori: 2000 av 2500",
                                      "Overfører Priskategori: 2500 av 2500"}));
    EXPECT_EQ(told.Percent, QList<int>({40, 80, 100}));

    told = {};
    p.ReportProgress(QStringLiteral("Overfører VARE"), 0, 0, true); // an empty source tells nothing
    EXPECT_TRUE(told.Text.isEmpty());
}

TEST(SendProgress, TheCopyTellsANewLabelAndThenTenPointsMore)
{
    TTold told;
    TSendProgress p = Recording(told);
    p.SetCurrentTransformation(QStringLiteral("VARE"));
    // After 5 is told the next report is due at 15, so 9 and 12 are silent; 21 is only six above
    // 15, and 100 is told again.
    for (int percent : {5, 9, 12, 15, 21, 100})
        p.LoaderProgress(percent);
    p.SetCurrentTransformation(QStringLiteral("Kunder"));
    p.ResetLoader();
    p.LoaderProgress(3);
    EXPECT_EQ(told.Text, QStringList({"Forbereder overføring av VARE... ", "VARE", "VARE", "VARE",
                                      "Forbereder overføring av Kunder... ", "Kunder"}));
    EXPECT_EQ(told.Percent, QList<int>({0, 5, 15, 100, 0, 3}));
}

TEST(SendProgress, TheCancelSwitchStopsAtTheNextReport)
{
    TSendProgress p;
    p.CheckForCancel = true;
    // This call stands outside the try blocks: setting a label must not throw even with the switch
    // on.
    p.SetCurrentTransformation(QStringLiteral("VARE"));
    try {
        // Row 3 of 10 would not be reported, yet the cancel is raised, so the switch is checked
        // apart from the thousand-row rule.
        p.ReportProgress(QStringLiteral("Overfører VARE"), 3, 10, false);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Avbrutt av bruker. Avbrutt oppgave: (Overfører VARE: 3 av 10)"));
    }
    try {
        p.LoaderProgress(40);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Avbrutt av bruker. Avbrutt oppgave: (VARE: 40)"));
    }
}

TEST(SendSteps, TheVersionAndTheOptionsDecideWhichStepsRun)
{
    const QList<int> always{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 30, 32,
                            36, 37, 38, 39, 40, 48};
    auto with = [&always](QList<int> more) {
        QList<int> all = always + more;
        std::sort(all.begin(), all.end());
        return all;
    };
    // The braces fill the version first and then the options in order, the rest staying off.
    // Version 177 brings no extra steps, so the option cases below show the option's steps alone.
    EXPECT_EQ(RunningSteps({177}), always);
    EXPECT_EQ(RunningSteps({178}), with({33, 34}));
    EXPECT_EQ(RunningSteps({212}), with({33, 34}));
    EXPECT_EQ(RunningSteps({213}), with({10, 31, 33, 34}));
    EXPECT_EQ(RunningSteps({177, true}), with({25, 26, 27, 28, 29, 35}));
    EXPECT_EQ(RunningSteps({177, false, true}), with({41, 42, 43, 44}));
    EXPECT_EQ(RunningSteps({177, false, false, true}), with({45, 46, 47}));
}

TEST(SendSteps, ArticlesAreDeletedOnlyOnTheListedWeekdays)
{
    // Days are listed as Qt's weekday numbers in text, Monday "1" to Sunday "7". An invalid date
    // has weekday 0 and matches none.
    const QDate monday(2026, 12, 28), tuesday(2026, 12, 29), sunday(2027, 1, 3);
    const struct {
        QStringList Days;
        QDate Today;
        bool Deletes;
    } cases[] = {
        {{"1"}, monday, true}, {{"1"}, tuesday, false}, {{"2", "7"}, sunday, true}, {{}, monday, false}, {{"1"}, QDate(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeleteItemsThisDay(c.Days, c.Today), c.Deletes) << c.Days.join(',').toStdString() << " " << c.Today.toString().toStdString();
}
