// The grid reports' shared rules as tables of cases: the period of whole days, the choice of
// article groups, the group levels (also deeper and wider than three-digit numbering holds),
// the groups left out of sales, DG's divisor and the article a row opens.
#include "ostrel/reporting/gridreportrules.h"

#include "core/exception.h"

#include <gtest/gtest.h>

using ostrel::reporting::TGridReportRules;

namespace {

QString Refusal(const std::function<void()>& run)
{
    try {
        run();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

TEST(GridReportRules, APeriodRunsFromTheFirstDaysStartToTheStartOfTheDayAfterTheLast)
{
    const struct {
        std::optional<QDate> From, To;
        QDateTime ExpectedFrom, ExpectedTo;
    } cases[] = {
        {QDate(2026, 3, 1), QDate(2026, 3, 1), QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 2), QTime(0, 0))},
        {QDate(2026, 12, 1), QDate(2026, 12, 31), QDateTime(QDate(2026, 12, 1), QTime(0, 0)), QDateTime(QDate(2027, 1, 1), QTime(0, 0))},
        // Across the change to summer time the day still ends at the next midnight.
        {QDate(2026, 3, 29), QDate(2026, 3, 29), QDateTime(QDate(2026, 3, 29), QTime(0, 0)), QDateTime(QDate(2026, 3, 30), QTime(0, 0))},
    };
    for (const auto& c : cases) {
        const auto p = TGridReportRules::Period(c.From, c.To);
        EXPECT_EQ(p.From, c.ExpectedFrom);
        EXPECT_EQ(p.ToExclusive, c.ExpectedTo);
    }
    const std::optional<QDate> missing[][2] = {{std::nullopt, QDate(2026, 3, 1)}, {QDate(2026, 3, 1), std::nullopt},
                                               {QDate(), QDate(2026, 3, 1)}};
    for (const auto& m : missing)
        EXPECT_EQ(Refusal([&] { TGridReportRules::Period(m[0], m[1]); }), QStringLiteral("Datointerval mangler"));
}

TEST(GridReportRules, ChosenGroupsCountOnceInTheOrderChosen)
{
    EXPECT_EQ(TGridReportRules::GroupSelection({11, 10, 11, 12, 10}, true), (QList<int>{11, 10, 12}));
    EXPECT_EQ(TGridReportRules::GroupSelection({}, false), QList<int>());
    EXPECT_EQ(Refusal([] { TGridReportRules::GroupSelection({}, true); }), QStringLiteral("Du må velge minst 1 varegruppe"));
}

TEST(GridReportRules, GroupLevelsFollowTheParentsHoweverManyGroupsThereAre)
{
    QHash<int, TGridReportRules::TGroup> groups{
        {1, {0, "Mat"}}, {10, {1, "Frukt "}}, {101, {10, "Epler"}}, {1011, {101, "Røde epler"}}, {2, {0, "Drikke"}},
        {20, {2, "Brus"}}, {7, {99, "Foreldreløs"}}, {8, {9, "Ring a"}}, {9, {8, "Ring b"}}};
    // A chain of 1,200 groups under group 3: far past what three-digit numbering could tell apart.
    groups.insert(3, {0, "Lang"});
    for (int i = 0; i < 1200; ++i)
        groups.insert(5000 + i, {i == 0 ? 3 : 5000 + i - 1, QStringLiteral("Ledd %1").arg(i)});
    const struct {
        int Group;
        const char* Level1;
        const char* Level2;
    } cases[] = {
        {1, "1 Mat", "1 Mat"},                 // a root stands for both levels
        {10, "1 Mat", "10 Frukt"},             // under a root: level 2 is itself
        {101, "1 Mat", "10 Frukt"},
        {1011, "1 Mat", "10 Frukt"},
        {20, "2 Drikke", "20 Brus"},
        {7, "7 Foreldreløs", "7 Foreldreløs"}, // its parent is not there: a root
        {6199, "3 Lang", "5000 Ledd 0"},
        {8, "9 Ring b", "8 Ring a"},           // a loop ends the walk instead of running forever
    };
    for (const auto& c : cases) {
        const auto levels = TGridReportRules::GroupLevels(groups, c.Group);
        EXPECT_EQ(levels.Level1, QString::fromUtf8(c.Level1)) << c.Group;
        EXPECT_EQ(levels.Level2, QString::fromUtf8(c.Level2)) << c.Group;
    }
    EXPECT_EQ(TGridReportRules::GroupLevels(groups, 4242).Level1, QString()) << "a group that is not there";
}

TEST(GridReportRules, ReportFlagMoneyTermsAndTheArticleARowOpens)
{
    const struct {
        int Flag;
        bool Out;
    } flags[] = {{0, false}, {1, true}, {2, false}, {3, true}, {-1, true}};
    for (const auto& f : flags)
        EXPECT_EQ(TGridReportRules::LeftOutOfSales(f.Flag), f.Out) << f.Flag;
    const QHash<int, TGridReportRules::TGroup> groups{{5, {0, "Pant"}}, {2, {0, "Gebyr "}}, {3, {0, "Mat"}}};
    EXPECT_EQ(TGridReportRules::LeftOutNote(groups, {{5, 1}, {2, 3}, {3, 2}}),
              QStringLiteral("Følgende varegrupper er utelatt: 2 Gebyr, 5 Pant"));
    EXPECT_EQ(TGridReportRules::LeftOutNote(groups, {{3, 2}}), QString());

    const struct {
        double Turnover, Cost, DB, DG;
    } money[] = {{200, 150, 50, 25}, {0, 30, -30, -3000}, {100, 120, -20, -20}, {80, 0, 80, 100}};
    for (const auto& m : money) {
        EXPECT_DOUBLE_EQ(TGridReportRules::DB(m.Turnover, m.Cost), m.DB);
        EXPECT_DOUBLE_EQ(TGridReportRules::DG(TGridReportRules::DB(m.Turnover, m.Cost), m.Turnover), m.DG);
    }
    EXPECT_EQ(TGridReportRules::ArticleToOpen(QStringLiteral(" 100234  ")), std::optional<QString>(QStringLiteral("100234")));
    EXPECT_EQ(TGridReportRules::ArticleToOpen(QStringLiteral("   ")), std::nullopt);
}

} // namespace
