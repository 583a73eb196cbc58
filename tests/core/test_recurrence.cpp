// The planner's recurrence rules: read and written back as RRULE text, refused when the editor
// could not show them, and the occurrences they give in a window of time.
#include "core/recurrence.h"

#include <gtest/gtest.h>

using ostrel::Occurrences;
using ostrel::TRecurrence;

namespace {

QList<QDate> Days(const QString& rule, const QDateTime& first, const QDateTime& from, const QDateTime& to)
{
    const std::optional<TRecurrence> r = TRecurrence::FromRule(rule);
    EXPECT_TRUE(r) << rule.toStdString();
    QList<QDate> days;
    for (const ostrel::TOccurrence& o : Occurrences(*r, first, from, to)) {
        EXPECT_EQ(o.Start.time(), first.time());
        days << o.Start.date();
    }
    return days;
}

QDateTime At(int y, int m, int d, int h = 9) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }

} // namespace

TEST(Recurrence, RulesReadAndWrittenBack)
{
    for (const char* rule : {"FREQ=DAILY", "FREQ=DAILY;INTERVAL=3;COUNT=4", "FREQ=WEEKLY;BYDAY=MO,WE,FR",
                             "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU;UNTIL=20270301",
                             "FREQ=MONTHLY;BYMONTHDAY=31", "FREQ=YEARLY;BYMONTHDAY=17;BYMONTH=5;COUNT=3"}) {
        const std::optional<TRecurrence> r = TRecurrence::FromRule(QString::fromLatin1(rule));
        ASSERT_TRUE(r) << rule;
        EXPECT_EQ(r->ToRule(), QString::fromLatin1(rule));
        EXPECT_EQ(TRecurrence::FromRule(r->ToRule()), r);
    }
    // Monday to Friday every week is the editor's "every weekday".
    EXPECT_TRUE(TRecurrence::FromRule(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"))->EveryWeekday);
    EXPECT_EQ(TRecurrence::FromRule(QStringLiteral("RRULE:freq=weekly;byday=sa"))->WeekDays, 1 << 5);
}

TEST(Recurrence, RulesTheEditorCannotShowAreRefused)
{
    for (const char* rule : {"", "FREQ=HOURLY", "FREQ=DAILY;BYDAY=MO", "FREQ=WEEKLY;BYDAY=XX", "FREQ=DAILY;INTERVAL=0",
                             "FREQ=DAILY;COUNT=2;UNTIL=20270101", "FREQ=MONTHLY;BYMONTHDAY=32", "FREQ=DAILY;WKST=MO",
                             "FREQ=DAILY;FREQ=WEEKLY", "FREQ=MONTHLY;BYMONTH=2", "FREQ=DAILY;UNTIL=2027"}) {
        QString error;
        EXPECT_FALSE(TRecurrence::FromRule(QString::fromLatin1(rule), &error)) << rule;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Gjentagelsesmønsteret"))) << error.toStdString();
    }
}

TEST(Recurrence, OccurrencesOfEachPattern)
{
    const QDateTime jan1 = At(2027, 1, 1), feb1 = At(2027, 2, 1, 0);
    struct Case {
        const char* Rule;
        QDateTime First, From, To;
        QList<QDate> Expected;
    } cases[] = {
        {"FREQ=DAILY;INTERVAL=3;COUNT=4", jan1, jan1, feb1, {{2027, 1, 1}, {2027, 1, 4}, {2027, 1, 7}, {2027, 1, 10}}},
        // Every weekday: Friday the 1st, then Monday to Friday.
        {"FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", jan1, jan1, At(2027, 1, 8, 0),
         {{2027, 1, 1}, {2027, 1, 4}, {2027, 1, 5}, {2027, 1, 6}, {2027, 1, 7}}},
        // Every other week on Tuesday, until the 26th: the first is the event's own day.
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU;UNTIL=20270126", jan1, jan1, feb1, {{2027, 1, 1}, {2027, 1, 12}, {2027, 1, 26}}},
        // The 31st: months without one have no occurrence.
        {"FREQ=MONTHLY;BYMONTHDAY=31", At(2027, 1, 31), At(2027, 1, 1), At(2027, 6, 1), {{2027, 1, 31}, {2027, 3, 31}, {2027, 5, 31}}},
        {"FREQ=YEARLY;BYMONTHDAY=29;BYMONTH=2", At(2024, 2, 29), At(2024, 1, 1), At(2033, 1, 1), {{2024, 2, 29}, {2028, 2, 29}, {2032, 2, 29}}},
        // A window far from the start: counting still starts at the first occurrence.
        {"FREQ=DAILY;COUNT=40", jan1, At(2027, 2, 8, 0), At(2027, 3, 1, 0), {{2027, 2, 8}, {2027, 2, 9}}},
        {"FREQ=WEEKLY", jan1, At(2027, 3, 1, 0), At(2027, 3, 15, 0), {{2027, 3, 5}, {2027, 3, 12}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Days(QString::fromLatin1(c.Rule), c.First, c.From, c.To), c.Expected) << c.Rule;
}

TEST(Recurrence, IndexesCountFromTheFirstOccurrence)
{
    const TRecurrence weekly = *TRecurrence::FromRule(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TH"));
    const QList<ostrel::TOccurrence> list = Occurrences(weekly, At(2027, 1, 4), At(2027, 1, 11, 0), At(2027, 1, 15, 0));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].Index, 2); // Mon 4th = 0, Thu 7th = 1, Mon 11th = 2
    EXPECT_EQ(list[1].Index, 3);
    // A rule without end, shown over a century, stops at the limit.
    EXPECT_EQ(Occurrences(*TRecurrence::FromRule(QStringLiteral("FREQ=DAILY")), At(2027, 1, 1), At(2027, 1, 1), At(2127, 1, 1), 100).size(), 100);
}
