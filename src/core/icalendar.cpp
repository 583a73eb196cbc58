/*
 * Turns planner events into iCalendar text and such text back into events. Writing sends each line
 * through one folding step, which also adds the line ending, with free text escaped first. Reading
 * goes the other way: the lines are unfolded first, then a single pass fills one current event
 * between its BEGIN and END and appends it once its end time is settled. A bad start time or a
 * broken limit throws, so the caller gets the complete list or none.
 */
#include "core/icalendar.h"

#include "core/exception.h"

#include <QRegularExpression>
#include <QStringList>

namespace ostrel {

namespace {

constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;
constexpr int kMaxEvents = 100000;

// Escapes the characters that have a meaning in iCalendar text. A carriage return is dropped, so a
// CR LF in a description becomes a single \n escape.
QString escapeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case ';': out += QLatin1String("\\;"); break;
        case ',': out += QLatin1String("\\,"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': break;
        default: out += c;
        }
    }
    return out;
}

// Undoes escapeText in one pass from the left, so an escaped backslash followed by n gives a
// backslash and an n, not a line break. Before any other character the backslash simply falls
// away, and a lone one at the end of the text is kept.
QString unescapeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar n = text[++i];
        out += n == QLatin1Char('n') || n == QLatin1Char('N') ? QChar(QLatin1Char('\n')) : n;
    }
    return out;
}

// One content line folded: at most 75 octets a line, never inside a UTF-8 sequence.
void appendFolded(QByteArray& out, const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    qsizetype start = 0;
    bool first = true;
    while (start < bytes.size()) {
        // Continuation lines take 74 bytes because the leading space counts towards the 75.
        qsizetype end = std::min(bytes.size(), start + (first ? 75 : 74));
        // Step back while the cut would fall on a UTF-8 continuation byte (10xxxxxx). With a
        // two-byte "å" at bytes 74 and 75, end goes from 75 to 74 and the whole letter moves to
        // the next line.
        while (end < bytes.size() && end > start && (uchar(bytes[end]) & 0xC0) == 0x80)
            --end;
        if (!first)
            out += ' ';
        out += bytes.mid(start, end - start);
        out += "\r\n";
        start = end;
        first = false;
    }
    if (bytes.isEmpty())
        out += "\r\n";
}

// Timed values carry no "Z", so parseTime reads them back as local time with the same clock
// reading.
QString formatTime(const QDateTime& t, bool allDay)
{
    return allDay ? t.date().toString(QStringLiteral("yyyyMMdd")) : t.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

// A DATE or DATE-TIME value; UTC times ("Z") become local time, others are taken as local.
QDateTime parseTime(const QString& value, bool& dateOnly)
{
    // The length alone decides: "20240301" is a date, "20240301T090000" a time. The VALUE=DATE
    // parameter is not consulted.
    dateOnly = value.size() == 8;
    if (dateOnly) {
        const QDate d = QDate::fromString(value, QStringLiteral("yyyyMMdd"));
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    const bool utc = value.endsWith(QLatin1Char('Z'));
    const QDateTime t = QDateTime::fromString(utc ? value.chopped(1) : value, QStringLiteral("yyyyMMdd'T'HHmmss"));
    if (!t.isValid())
        return {};
    if (!utc)
        return t;
    // The digits are read as UTC before converting: 20240701T100000Z becomes 12:00 on a machine
    // set to Norwegian summer time.
    return QDateTime(t.date(), t.time(), Qt::UTC).toLocalTime();
}

} // namespace

QByteArray WriteICalendar(const QList<TCalendarEvent>& events)
{
    QByteArray out;
    appendFolded(out, QStringLiteral("BEGIN:VCALENDAR"));
    appendFolded(out, QStringLiteral("VERSION:2.0"));
    appendFolded(out, QStringLiteral("PRODID:-//Ostrel//Planlegger//NO"));
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    for (const TCalendarEvent& e : events) {
        appendFolded(out, QStringLiteral("BEGIN:VEVENT"));
        appendFolded(out, QStringLiteral("UID:") + escapeText(e.Uid));
        appendFolded(out, QStringLiteral("DTSTAMP:") + stamp);
        // The parameter must match what formatTime writes: a bare date is announced by VALUE=DATE,
        // a date with time needs none.
        const QString date = e.AllDay ? QStringLiteral(";VALUE=DATE:") : QStringLiteral(":");
        appendFolded(out, QStringLiteral("DTSTART") + date + formatTime(e.Start, e.AllDay));
        appendFolded(out, QStringLiteral("DTEND") + date + formatTime(e.Finish, e.AllDay));
        appendFolded(out, QStringLiteral("SUMMARY:") + escapeText(e.Summary));
        if (!e.Location.isEmpty())
            appendFolded(out, QStringLiteral("LOCATION:") + escapeText(e.Location));
        if (!e.Description.isEmpty())
            appendFolded(out, QStringLiteral("DESCRIPTION:") + escapeText(e.Description));
        // The rule is written unescaped, since its semicolons and commas are syntax, as in
        // FREQ=WEEKLY;BYDAY=MO,WE.
        if (!e.RRule.isEmpty())
            appendFolded(out, QStringLiteral("RRULE:") + e.RRule);
        appendFolded(out, QStringLiteral("END:VEVENT"));
    }
    appendFolded(out, QStringLiteral("END:VCALENDAR"));
    return out;
}

QList<TCalendarEvent> ReadICalendar(const QByteArray& data)
{
    // Checked before decoding and splitting, which would multiply the memory used.
    if (data.size() > kMaxBytes)
        throw Exception(QStringLiteral("Kalenderfilen er for stor (over 16 MB)."));
    // Unfold: a line starting with a space or tab continues the one before.
    QStringList lines;
    for (const QString& raw : QString::fromUtf8(data).split(QLatin1Char('\n'))) {
        QString line = raw.endsWith(QLatin1Char('\r')) ? raw.chopped(1) : raw;
        if (!lines.isEmpty() && (line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))))
            lines.last() += line.mid(1);
        else if (!line.isEmpty())
            lines.append(line);
    }
    if (lines.isEmpty() || lines.first().trimmed().compare(QLatin1String("BEGIN:VCALENDAR"), Qt::CaseInsensitive) != 0)
        throw Exception(QStringLiteral("Filen er ikke en kalenderfil (iCalendar)."));

    QList<TCalendarEvent> events;
    TCalendarEvent current;
    bool inEvent = false, hasEnd = false;
    int depth = 0; // components nested in the event (alarms), whose lines are not the event's
    // In seconds; -1 means that no usable DURATION was seen, so a duration of 0 still counts as
    // given.
    qint64 duration = -1;
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        const QString head = line.left(colon);
        const QString value = line.mid(colon + 1);
        // DTSTART;VALUE=DATE:20240301 gives the name DTSTART; the parameters after the first
        // semicolon are not used.
        const QStringList params = head.split(QLatin1Char(';'));
        const QString name = params.first().trimmed().toUpper();
        if (name == QLatin1String("BEGIN")) {
            // A BEGIN inside an open event, whatever its component, only raises the depth. The
            // per-event state is reset here so that nothing carries over from the event before.
            if (value.trimmed().compare(QLatin1String("VEVENT"), Qt::CaseInsensitive) == 0 && !inEvent) {
                inEvent = true;
                hasEnd = false;
                duration = -1;
                current = {};
            } else if (inEvent) {
                ++depth;
            }
            continue;
        }
        if (name == QLatin1String("END")) {
            // An END inside a nested component closes that level without comparing names; the
            // event itself can end only at depth 0.
            if (inEvent && depth > 0) {
                --depth;
            } else if (inEvent && value.trimmed().compare(QLatin1String("VEVENT"), Qt::CaseInsensitive) == 0) {
                if (!current.Start.isValid())
                    throw Exception(QStringLiteral("Avtale %1 i kalenderfilen har ingen gyldig starttid.").arg(events.size() + 1));
                // The end is settled here because DTEND, DURATION and DTSTART may come in any
                // order. DTEND wins over DURATION; with neither, an all-day event on 1 March ends
                // at midnight on 2 March and a timed one ends when it starts.
                if (!hasEnd)
                    current.Finish = duration >= 0 ? current.Start.addSecs(duration)
                                     : current.AllDay ? current.Start.addDays(1)
                                                      : current.Start;
                // An end before the start is pulled up to it, so Finish is never earlier than
                // Start in the result.
                if (current.Finish < current.Start)
                    current.Finish = current.Start;
                // Tested before appending: the 100,000th event is accepted and the next one
                // throws.
                if (events.size() >= kMaxEvents)
                    throw Exception(QStringLiteral("Kalenderfilen har flere enn %1 avtaler.").arg(kMaxEvents));
                events.append(current);
                inEvent = false;
            }
            continue;
        }
        if (!inEvent || depth > 0)
            continue;
        if (name == QLatin1String("DTSTART") || name == QLatin1String("DTEND")) {
            bool dateOnly = false;
            const QDateTime t = parseTime(value.trimmed(), dateOnly);
            if (name == QLatin1String("DTSTART")) {
                current.Start = t;
                current.AllDay = dateOnly;
            } else if (t.isValid()) {
                // An unreadable DTEND leaves hasEnd false, so DURATION or the default end applies.
                current.Finish = t;
                hasEnd = true;
            }
        } else if (name == QLatin1String("DURATION")) {
            // Only the plain forms: P<n>D, PT<n>H<n>M<n>S and P<n>W.
            static const QRegularExpression re(QStringLiteral("^P(?:(\\d+)W)?(?:(\\d+)D)?(?:T(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+)S)?)?$"));
            // Parts left out count as 0: P1DT2H gives 86400 + 7200 = 93600 seconds. Text that does
            // not match, such as a negative duration, leaves the value as it was.
            const QRegularExpressionMatch m = re.match(value.trimmed().toUpper());
            if (m.hasMatch())
                duration = m.captured(1).toLongLong() * 604800 + m.captured(2).toLongLong() * 86400
                           + m.captured(3).toLongLong() * 3600 + m.captured(4).toLongLong() * 60 + m.captured(5).toLongLong();
        } else if (name == QLatin1String("SUMMARY")) {
            current.Summary = unescapeText(value);
        } else if (name == QLatin1String("LOCATION")) {
            current.Location = unescapeText(value);
        } else if (name == QLatin1String("DESCRIPTION")) {
            current.Description = unescapeText(value);
        } else if (name == QLatin1String("UID")) {
            current.Uid = unescapeText(value);
        } else if (name == QLatin1String("RRULE")) {
            current.RRule = value.trimmed();
        }
    }
    return events;
}

} // namespace ostrel
