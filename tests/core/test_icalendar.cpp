// Calendar files: written as other calendar programs read them (escaped, folded, CR LF) and
// read back; foreign files with time zones, durations, alarms and folded lines; what is no
// calendar refused in Norwegian.
#include "core/exception.h"
#include "core/icalendar.h"

#include <gtest/gtest.h>

using ostrel::ReadICalendar;
using ostrel::TCalendarEvent;
using ostrel::WriteICalendar;

TEST(ICalendar, WrittenFilesReadBack)
{
    // The text has every character that needs escaping (comma, semicolon, backslash, line break),
    // and its 120 x's push the line past 75 octets. One value therefore has to survive both
    // escaping and folding.
    const QString longText = QStringLiteral("Æ, ø; å\\ og en lang tekst ") + QString(120, QLatin1Char('x')) + QStringLiteral("\nny linje");
    // The all-day event finishes at midnight on 18 May, the day after, because a calendar's end
    // date is exclusive. The rule's semicolon separates its parts and has to come back unchanged.
    const QList<TCalendarEvent> events = {
        {.Uid = QStringLiteral("a@b"), .Start = QDateTime(QDate(2027, 3, 10), QTime(10, 0)),
         .Finish = QDateTime(QDate(2027, 3, 10), QTime(11, 30)), .Summary = QStringLiteral("Møte, viktig"),
         .Location = QStringLiteral("Rom; 2"), .Description = longText, .RRule = QStringLiteral("FREQ=WEEKLY;BYDAY=WE")},
        {.Uid = QStringLiteral("c@d"), .Start = QDateTime(QDate(2027, 5, 17), QTime(0, 0)),
         .Finish = QDateTime(QDate(2027, 5, 18), QTime(0, 0)), .AllDay = true, .Summary = QStringLiteral("Nasjonaldag")}};
    const QByteArray file = WriteICalendar(events);
    // Splitting at LF leaves the CR at the end of each line. The piece after the last line break
    // is empty, which is why empty lines are let through below.
    for (const QByteArray& line : file.split('\n')) {
        EXPECT_LE(line.size(), 76) << line.toStdString(); // 75 octets and the CR
        if (!line.isEmpty())
            EXPECT_TRUE(line.endsWith('\r'));
    }
    EXPECT_TRUE(file.contains("SUMMARY:Møte\\, viktig\r\n"));
    EXPECT_TRUE(file.contains("DTSTART;VALUE=DATE:20270517\r\n"));
    const QList<TCalendarEvent> read = ReadICalendar(file);
    // Stops here on a wrong count, since the loop below indexes both events.
    ASSERT_EQ(read.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(read[i].Uid, events[i].Uid);
        EXPECT_EQ(read[i].Start, events[i].Start);
        EXPECT_EQ(read[i].Finish, events[i].Finish);
        EXPECT_EQ(read[i].AllDay, events[i].AllDay);
        EXPECT_EQ(read[i].Summary, events[i].Summary);
        EXPECT_EQ(read[i].Location, events[i].Location);
        EXPECT_EQ(read[i].Description, events[i].Description);
        EXPECT_EQ(read[i].RRule, events[i].RRule);
    }
}

TEST(ICalendar, ForeignFilesAreRead)
{
    // This file uses bare LF. The line break and the single space in "Lang\n tekst" are the fold
    // itself and both vanish, giving "Langtekst". The alarm is nested inside the event and has a
    // DESCRIPTION of its own.
    const QByteArray file = "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTIMEZONE\nTZID:Europe/Oslo\nEND:VTIMEZONE\n"
                            "BEGIN:VEVENT\nUID:1\nDTSTART:20270310T090000Z\nDURATION:PT1H30M\nSUMMARY:Lang\n tekst\n"
                            "BEGIN:VALARM\nDESCRIPTION:Alarm\nEND:VALARM\nEND:VEVENT\n"
                            "BEGIN:VEVENT\nDTSTART;TZID=Europe/Oslo:20270311T080000\nSUMMARY:Uten slutt\nEND:VEVENT\n"
                            "END:VCALENDAR\n";
    const QList<TCalendarEvent> read = ReadICalendar(file);
    ASSERT_EQ(read.size(), 2);
    // The Z marks 09:00 as UTC, and the event is expected in local time. PT1H30M is 90 minutes, or
    // 5400 seconds, from start to finish.
    const QDateTime utc(QDate(2027, 3, 10), QTime(9, 0), Qt::UTC);
    EXPECT_EQ(read[0].Start, utc.toLocalTime());
    EXPECT_EQ(read[0].Start.secsTo(read[0].Finish), 5400);
    EXPECT_EQ(read[0].Summary, QStringLiteral("Langtekst"));
    EXPECT_TRUE(read[0].Description.isEmpty()) << "the alarm's text is not the event's";
    EXPECT_EQ(read[1].Start, QDateTime(QDate(2027, 3, 11), QTime(8, 0)));
    // With neither an end nor a duration, the event finishes when it starts.
    EXPECT_EQ(read[1].Finish, read[1].Start);
}

TEST(ICalendar, WhatIsNoCalendarIsRefused)
{
    // The inputs are nothing at all, plain text, another kind of object, a calendar whose event
    // has an unreadable date, and a block one byte larger than 16 MiB.
    for (const QByteArray& bad : {QByteArray(), QByteArray("hei"), QByteArray("BEGIN:VCARD\nEND:VCARD\n"),
                                  QByteArray("BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:igår\nEND:VEVENT\nEND:VCALENDAR\n"),
                                  QByteArray(16 * 1024 * 1024 + 1, 'x')}) {
        // Written out instead of EXPECT_THROW so that the message can be examined. An exception of
        // another type is not caught here and fails the test. Only 40 bytes are printed, which
        // keeps the large input out of the output.
        try {
            ReadICalendar(bad);
            ADD_FAILURE() << bad.left(40).toStdString();
        } catch (const Exception& e) {
            EXPECT_FALSE(e.Message().isEmpty());
        }
    }
}
