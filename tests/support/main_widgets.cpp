// Test main for programs with windows: offscreen, in the users' time zone, with a home of
// its own (testhome.h).
#include <QApplication>
#include "testhome.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    setenv("TZ", "Europe/Oslo", 1);
    // The database sessions too: the server's dates (current_date, now()) then fall on the
    // client's, also in the hour after 23:00 UTC.
    setenv("PGTZ", "Europe/Oslo", 1);
    tzset();
    const TTestHome home;
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
