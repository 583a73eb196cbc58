// Test main for programs without windows. Tests run in the users' time zone, with a home
// of their own (testhome.h).
#include <QCoreApplication>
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
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
