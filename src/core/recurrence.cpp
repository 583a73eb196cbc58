/*
 * Turns a recurrence into rule text, into a Norwegian sentence and into actual dates, and reads
 * rule text back. FromRule refuses a rule that the fields cannot hold instead of dropping the part
 * it does not know, so reading and writing a rule does not silently change its meaning.
 * Occurrences walks the candidate days in ascending order and lets one lambda decide what is
 * listed and when to stop.
 */
#include "core/recurrence.h"

#include "core/valuetext.h"

#include <QStringList>

namespace ostrel {

namespace {

// Monday is index 0, and bit i of WeekDays stands for entry i. Both tables must keep this order,
// which is also Qt's dayOfWeek() minus 1.
const char* const kDays[7] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
const char* const kDayNames[7] = {"mandag", "tirsdag", "onsdag", "torsdag", "fredag", "lørdag", "søndag"};
// Bits 0 to 4, Monday to Friday: 1 + 2 + 4 + 8 + 16 = 31.
constexpr int kWeekdayMask = 0x1F;
// However far back an event started, walking its rule stops here.
constexpr int kMaxSteps = 200000;

std::optional<TRecurrence> refuse(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

// The match is exact, so callers pass upper case. A code with a position, such as "1MO", gives -1
// and makes FromRule refuse the rule.
int dayIndex(const QString& code)
{
    for (int i = 0; i < 7; ++i)
        if (code == QLatin1String(kDays[i]))
            return i;
    return -1;
}

} // namespace

// Parts are written only where the frequency uses them. Weekly with Interval 2, WeekDays 5 (bits 0
// and 2) and a Count of 10 gives "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=10".
QString TRecurrence::ToRule() const
{
    QStringList parts;
    switch (Frequency) {
    case TFrequency::Daily:
        // Written as a weekly rule on five days, which FromRule turns back into the EveryWeekday
        // flag.
        if (EveryWeekday)
            parts << QStringLiteral("FREQ=WEEKLY") << QStringLiteral("BYDAY=MO,TU,WE,TH,FR");
        else
            parts << QStringLiteral("FREQ=DAILY");
        break;
    case TFrequency::Weekly: {
        parts << QStringLiteral("FREQ=WEEKLY");
        break;
    }
    case TFrequency::Monthly:
        parts << QStringLiteral("FREQ=MONTHLY");
        break;
    case TFrequency::Yearly:
        parts << QStringLiteral("FREQ=YEARLY");
        break;
    }
    // An interval of 1 is the format's default and is left out. Every weekday takes no interval
    // either: with one, the text would read back as a plain weekly rule.
    if (Interval > 1 && !(Frequency == TFrequency::Daily && EveryWeekday))
        parts << QStringLiteral("INTERVAL=%1").arg(Interval);
    if (Frequency == TFrequency::Weekly && WeekDays != 0) {
        QStringList days;
        for (int i = 0; i < 7; ++i)
            if (WeekDays & (1 << i))
                days << QLatin1String(kDays[i]);
        parts << QStringLiteral("BYDAY=") + days.join(QLatin1Char(','));
    }
    if ((Frequency == TFrequency::Monthly || Frequency == TFrequency::Yearly) && DayOfMonth > 0)
        parts << QStringLiteral("BYMONTHDAY=%1").arg(DayOfMonth);
    if (Frequency == TFrequency::Yearly && Month > 0)
        parts << QStringLiteral("BYMONTH=%1").arg(Month);
    if (End == TEnd::AfterCount)
        parts << QStringLiteral("COUNT=%1").arg(Count);
    else if (End == TEnd::OnDate)
        parts << QStringLiteral("UNTIL=") + Until.toString(QStringLiteral("yyyyMMdd"));
    return parts.join(QLatin1Char(';'));
}

// On refusal the result is empty and the error, if asked for, holds a Norwegian sentence; on
// success the error string is not touched.
std::optional<TRecurrence> TRecurrence::FromRule(const QString& ruleText, QString* error)
{
    QString text = ruleText.trimmed();
    if (text.startsWith(QLatin1String("RRULE:"), Qt::CaseInsensitive))
        text = text.mid(6);
    if (text.isEmpty())
        return refuse(error, QStringLiteral("Gjentagelsesmønsteret er tomt."));
    TRecurrence r;
    QString freq;
    bool seen[7] = {};
    // These values index seen, whose size must follow their number. Inside this function they also
    // hide the fields of the same name, which are reached through r.
    enum { Freq, Interval, ByDay, ByMonthDay, ByMonth, Count, Until };
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return refuse(error, QStringLiteral("Gjentagelsesmønsteret \"%1\" kan ikke leses.").arg(ruleText));
        const QString key = part.left(eq).trimmed().toUpper();
        const QString value = part.mid(eq + 1).trimmed().toUpper();
        const int slot = key == QLatin1String("FREQ")         ? Freq
                         : key == QLatin1String("INTERVAL")   ? Interval
                         : key == QLatin1String("BYDAY")      ? ByDay
                         : key == QLatin1String("BYMONTHDAY") ? ByMonthDay
                         : key == QLatin1String("BYMONTH")    ? ByMonth
                         : key == QLatin1String("COUNT")      ? Count
                         : key == QLatin1String("UNTIL")      ? Until
                                                              : -1;
        // An unknown key, such as WKST, or a repeated one refuses the whole rule.
        if (slot < 0 || seen[slot])
            return refuse(error, QStringLiteral("Gjentagelsesmønsteret \"%1\" kan ikke vises her.").arg(ruleText));
        seen[slot] = true;
        bool ok = true;
        switch (slot) {
        case Freq:
            freq = value;
            break;
        case Interval:
            r.Interval = value.toInt(&ok);
            ok = ok && r.Interval >= 1 && r.Interval <= 999;
            break;
        case ByDay:
            // An empty value splits into one empty code and is refused; a repeated day just sets
            // the same bit again.
            for (const QString& d : value.split(QLatin1Char(','))) {
                const int i = dayIndex(d.trimmed());
                if (i < 0) {
                    ok = false;
                    break;
                }
                r.WeekDays |= 1 << i;
            }
            break;
        case ByMonthDay:
            r.DayOfMonth = value.toInt(&ok);
            // Refuses the negative days that count from the month's end; a list such as "1,15"
            // already fails in toInt.
            ok = ok && r.DayOfMonth >= 1 && r.DayOfMonth <= 31;
            break;
        case ByMonth:
            r.Month = value.toInt(&ok);
            ok = ok && r.Month >= 1 && r.Month <= 12;
            break;
        case Count:
            r.End = TEnd::AfterCount;
            r.Count = value.toInt(&ok);
            ok = ok && r.Count >= 1 && r.Count <= 9999;
            break;
        case Until:
            r.End = TEnd::OnDate;
            // Only the date is kept: a time after it, as in "T120000Z", is cut off, and the whole
            // day counts.
            r.Until = QDate::fromString(value.left(8), QStringLiteral("yyyyMMdd"));
            ok = r.Until.isValid();
            break;
        }
        if (!ok)
            return refuse(error, QStringLiteral("Gjentagelsesmønsteret \"%1\" har en ugyldig verdi i %2.").arg(ruleText, key));
    }
    // End holds one choice, so without this test the later of the two parts would win.
    if (seen[Count] && seen[Until])
        return refuse(error, QStringLiteral("Gjentagelsesmønsteret \"%1\" kan ikke ha både antall og sluttdato.").arg(ruleText));
    if (freq == QLatin1String("DAILY"))
        r.Frequency = TFrequency::Daily;
    else if (freq == QLatin1String("WEEKLY"))
        r.Frequency = TFrequency::Weekly;
    else if (freq == QLatin1String("MONTHLY"))
        r.Frequency = TFrequency::Monthly;
    else if (freq == QLatin1String("YEARLY"))
        r.Frequency = TFrequency::Yearly;
    else
        return refuse(error, QStringLiteral("Gjentagelsesmønsteret \"%1\" har ingen kjent frekvens.").arg(ruleText));
    const bool weekly = r.Frequency == TFrequency::Weekly;
    // Tested after the loop because FREQ may come after the parts that depend on it. BYDAY goes
    // with weekly, BYMONTHDAY with monthly or yearly, and BYMONTH with yearly only.
    if ((seen[ByDay] && !weekly) || (seen[ByMonthDay] && (weekly || r.Frequency == TFrequency::Daily))
        || (seen[ByMonth] && r.Frequency != TFrequency::Yearly))
        return refuse(error, QStringLiteral("Gjentagelsesmønsteret \"%1\" kan ikke vises her.").arg(ruleText));
    // Monday to Friday every week is the editor's "every weekday".
    if (weekly && r.WeekDays == kWeekdayMask && r.Interval == 1) {
        // The flag now carries the days, so the mask is cleared. With INTERVAL=2 the same five
        // days stay a weekly rule.
        r.Frequency = TFrequency::Daily;
        r.EveryWeekday = true;
        r.WeekDays = 0;
    }
    return r;
}

// Weekly with Interval 2, WeekDays 5 and a Count of 10 reads "Hver 2. uke på mandag, onsdag, 10
// ganger".
QString TRecurrence::Describe() const
{
    QString text;
    switch (Frequency) {
    case TFrequency::Daily:
        text = EveryWeekday ? QStringLiteral("Hver ukedag")
               : Interval == 1 ? QStringLiteral("Hver dag")
                               : QStringLiteral("Hver %1. dag").arg(Interval);
        break;
    case TFrequency::Weekly: {
        QStringList days;
        for (int i = 0; i < 7; ++i)
            if (WeekDays & (1 << i))
                days << QString::fromUtf8(kDayNames[i]);
        text = Interval == 1 ? QStringLiteral("Hver uke") : QStringLiteral("Hver %1. uke").arg(Interval);
        if (!days.isEmpty())
            text += QStringLiteral(" på ") + days.join(QStringLiteral(", "));
        break;
    }
    case TFrequency::Monthly:
        text = Interval == 1 ? QStringLiteral("Hver måned") : QStringLiteral("Hver %1. måned").arg(Interval);
        if (DayOfMonth > 0)
            text += QStringLiteral(" den %1.").arg(DayOfMonth);
        break;
    case TFrequency::Yearly:
        text = Interval == 1 ? QStringLiteral("Hvert år") : QStringLiteral("Hvert %1. år").arg(Interval);
        // The day is named only together with its month.
        if (DayOfMonth > 0 && Month > 0)
            text += QStringLiteral(" den %1. %2").arg(DayOfMonth).arg(MonthName(Month));
        break;
    }
    if (End == TEnd::AfterCount)
        text += QStringLiteral(", %1 ganger").arg(Count);
    else if (End == TEnd::OnDate)
        text += QStringLiteral(", til og med ") + FormatDate(Until);
    return text;
}

// The window includes from and excludes to. Each index is the occurrence's number counted from the
// event itself, also when the window opens later.
QList<TOccurrence> Occurrences(const TRecurrence& rule, const QDateTime& first, const QDateTime& from,
                               const QDateTime& to, int limit)
{
    QList<TOccurrence> result;
    if (!first.isValid() || !(from < to))
        return result;
    const QTime time = first.time();
    const QDate start = first.date();
    int index = 0;
    // Each candidate day in order; the first occurrence is the event itself.
    const auto take = [&](const QDate& day) -> bool {
        if (day < start)
            return true;
        // The end date itself still has an occurrence.
        if (rule.End == TRecurrence::TEnd::OnDate && day > rule.Until)
            return false;
        if (rule.End == TRecurrence::TEnd::AfterCount && index >= rule.Count)
            return false;
        const QDateTime at(day, time);
        if (!(at < to))
            return false;
        // Occurrences before the window are not listed but still counted. With a Count of 3 and a
        // window opening after the second, only index 2 is returned.
        if (!(at < from))
            result.append({index, at});
        ++index;
        return int(result.size()) < limit;
    };
    // The event's own day is taken even when the rule does not match it: a Tuesday start with
    // BYDAY=MO gives that Tuesday, then the Mondays.
    if (!take(start))
        return result;
    // An interval of 0 would keep the loops below on the same day, week or month.
    const int interval = std::max(1, rule.Interval);
    int steps = 0;
    switch (rule.Frequency) {
    case TRecurrence::TFrequency::Daily:
        for (QDate d = start.addDays(rule.EveryWeekday ? 1 : interval); steps < kMaxSteps;
             d = d.addDays(rule.EveryWeekday ? 1 : interval), ++steps) {
            if (rule.EveryWeekday && d.dayOfWeek() > 5)
                continue;
            if (!take(d))
                break;
        }
        break;
    case TRecurrence::TFrequency::Weekly: {
        // Without chosen days the start's own weekday is used: a Wednesday gives 1 << 2 = 4.
        const int mask = rule.WeekDays != 0 ? rule.WeekDays : 1 << (start.dayOfWeek() - 1);
        // Weeks are counted from the Monday of the start's week. With MO and WE every second week,
        // a Wednesday start is followed by the Monday 12 days later.
        const QDate monday = start.addDays(1 - start.dayOfWeek());
        bool going = true;
        for (int week = 0; going && steps < kMaxSteps; week += interval, ++steps)
            for (int i = 0; i < 7 && going; ++i) {
                const QDate d = monday.addDays(qint64(week) * 7 + i);
                // Leaves out the start, already taken above, and the earlier days of its week.
                if ((mask & (1 << i)) && d > start)
                    going = take(d);
            }
        break;
    }
    case TRecurrence::TFrequency::Monthly:
    case TRecurrence::TFrequency::Yearly: {
        const bool yearly = rule.Frequency == TRecurrence::TFrequency::Yearly;
        const int day = rule.DayOfMonth > 0 ? rule.DayOfMonth : start.day();
        const int month = yearly && rule.Month > 0 ? rule.Month : start.month();
        for (int n = 0; steps < kMaxSteps; n += interval, ++steps) {
            // Counted from the first of the start's month or year and not from the last hit, so a
            // rule for the 31st skips April and is back on the 31st in May. For a day that never
            // comes, such as 30 February, only kMaxSteps ends the loop.
            const QDate base = yearly ? QDate(start.year() + n, month, 1) : QDate(start.year(), start.month(), 1).addMonths(n);
            // A month without the day (the 31st in April) has no occurrence.
            if (day > base.daysInMonth())
                continue;
            const QDate d(base.year(), base.month(), day);
            if (d <= start)
                continue;
            if (!take(d))
                break;
        }
        break;
    }
    }
    return result;
}

} // namespace ostrel
