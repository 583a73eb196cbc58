// The rule of a recurring calendar event, stored and exchanged as an iCalendar RRULE
// ("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=10"), and the occurrences it gives. Only the
// patterns the planner's recurrence editor offers are read; any other rule is refused, so a
// rule that cannot be shown is never changed by saving it again.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace ostrel {

struct TRecurrence {
    enum class TFrequency { Daily, Weekly, Monthly, Yearly };
    enum class TEnd { Never, AfterCount, OnDate };

    TFrequency Frequency = TFrequency::Weekly;
    int Interval = 1;           // every Interval days, weeks, months or years
    bool EveryWeekday = false;  // daily: Monday to Friday only (Interval is then 1)
    int WeekDays = 0;           // weekly: bit (day - 1) for Qt's day of week 1 (Monday) .. 7
    int DayOfMonth = 0;         // monthly and yearly: the day, 0 for the start's day
    int Month = 0;              // yearly: the month, 0 for the start's month
    TEnd End = TEnd::Never;
    int Count = 0;              // AfterCount: occurrences in all
    QDate Until;                // OnDate: the last day an occurrence may start

    // The RRULE text (without "RRULE:").
    QString ToRule() const;
    // A rule of ToRule's form; nullopt with a Norwegian reason in *error otherwise.
    static std::optional<TRecurrence> FromRule(const QString& rule, QString* error = nullptr);
    // Norwegian text for the editor's "Gjentagelse:" line.
    QString Describe() const;

    bool operator==(const TRecurrence&) const = default;
};

struct TOccurrence {
    int Index = 0; // counted from 0, the first occurrence being the event's own start
    QDateTime Start;
};

// The occurrences of an event starting at first whose start lies in [from, to), in order, at
// most limit of them. The first occurrence is the event itself, whatever the rule's days.
QList<TOccurrence> Occurrences(const TRecurrence& rule, const QDateTime& first, const QDateTime& from,
                               const QDateTime& to, int limit = 5000);

} // namespace ostrel
