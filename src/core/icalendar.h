// Calendar files in the iCalendar format (RFC 5545), the way the planner exchanges its events
// with the users' mail and calendar programs: VEVENTs with their times, subject, place, text
// and recurrence rule. Reading is bounded and refuses what is no calendar with a Norwegian
// message; parts of a file the planner has no place for are left out.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace ostrel {

struct TCalendarEvent {
    QString Uid;
    QDateTime Start, Finish; // local time
    bool AllDay = false;     // whole days: Start at midnight, Finish at the midnight after the last day
    QString Summary, Location, Description;
    QString RRule;           // without "RRULE:", empty for a single event
};

// A VCALENDAR of the events, lines ending in CR LF and folded at 75 octets.
QByteArray WriteICalendar(const QList<TCalendarEvent>& events);

// The VEVENTs of a calendar file. Throws Exception with a Norwegian message when the text is
// no calendar, too large (more than 16 MB or 100,000 events) or an event has no valid start.
QList<TCalendarEvent> ReadICalendar(const QByteArray& data);

} // namespace ostrel
