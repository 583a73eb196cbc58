// The rules of the order window's automated-warehouse commands, its open purchases and the
// order file as tables of cases.
#include "ostrel/orders/orderautostorerules.h"

#include <gtest/gtest.h>

using namespace ostrel::orders;

TEST(OrderAutostoreRules, TheWarehouseCommandsFollowTheOrder)
{
    // The arguments are installed, order shown, replenishment and order type. Without the
    // installation all three commands are off. With it the first is on, and the shown order
    // decides between the other two: an ordinary one gives the second, a replenishment the third,
    // and order type 3 neither.
    const struct {
        const char* name;
        bool installed, shown, replenishment;
        int ordretype;
        TEwcsCommands expected;
    } cases[] = {
        {"not installed", false, true, false, 0, {false, false, false}},
        {"no order shown", true, false, false, 0, {true, false, false}},
        {"an order picked", true, true, false, 0, {true, true, false}},
        {"a direct order", true, true, false, 3, {true, false, false}},
        {"a replenishment order", true, true, true, 0, {true, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EwcsCommands(c.installed, c.shown, c.replenishment, c.ordretype), c.expected);
    }
}

TEST(OrderAutostoreRules, TheCancellationTellsHowManyListsWent)
{
    // There are three wordings: none cancelled, exactly one, and from two upwards with the number
    // in front.
    EXPECT_EQ(EwcsCancelMessage(0), QStringLiteral("Ingen plukklister avbrutt. Plukklister som er startet kan ikke avbrytes"));
    EXPECT_TRUE(EwcsCancelMessage(1).startsWith(QStringLiteral("Plukkliste avbrutt. Det kan ta opp til 5min")));
    EXPECT_EQ(EwcsCancelMessage(2), QStringLiteral("2 plukklister forsøkt avbrutt. Det kan ta 5min før EWCS bekrefter oppdateringen"));
    EXPECT_EQ(EwcsCancelMessage(11), QStringLiteral("11 plukklister forsøkt avbrutt. Det kan ta 5min før EWCS bekrefter oppdateringen"));
}

TEST(OrderAutostoreRules, AnOpenPurchaseIsItsRemainderRightAlignedAndItsDate)
{
    const QDateTime mai(QDate(2025, 5, 1), QTime(13, 30));
    // The amount is padded to ten characters, then come three spaces and the date without its
    // time. "6,00" has four characters and gets six spaces; "12 345 678,00" has thirteen and is
    // not cut. Without a date the three spaces remain.
    const struct {
        TCurrency rest;
        QDateTime dato;
        QString caption;
    } cases[] = {
        {TCurrency(6), mai, QStringLiteral("      6,00   01.05.2025")},
        {TCurrency::Parse(QStringLiteral("1234.5")), mai, QStringLiteral("  1\u00A0234,50   01.05.2025")},
        {TCurrency(123456), mai, QStringLiteral("123\u00A0456,00   01.05.2025")},       // ten characters: no spaces
        {TCurrency(12345678), QDateTime(), QStringLiteral("12\u00A0345\u00A0678,00   ")}, // longer, no date known
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenPurchaseCaption(c.rest, c.dato), c.caption);
}

TEST(OrderAutostoreRules, TheOrderFileIsSemicolonSeparatedAnsiWithCrLf)
{
    const QList<TOrderFileLine> lines{
        {7, 10002, QStringLiteral("BLÅ-1"), QStringLiteral("7070000000002"), QStringLiteral("LEV-Ø"), TCurrency::Parse(QStringLiteral("2.5"))},
        {7, 10002, QStringLiteral("100002"), QString(), QString(), TCurrency(1)}, // no EAN-13, no supplier's number
    };
    // Å and Ø are one byte each (C5 and D8), where UTF-8 would use two. The missing EAN-13 and
    // supplier's number leave empty fields, so the quantity stays in the sixth column.
    EXPECT_EQ(OrderFileBytes(lines), QByteArray("7;10002;BL\xC5-1;7070000000002;LEV-\xD8;2,50\r\n7;10002;100002;;;1,00\r\n"));
    // No lines give no bytes at all, not even a heading.
    EXPECT_TRUE(OrderFileBytes({}).isEmpty());
    EXPECT_EQ(OrderFilePath(QStringLiteral("/opt/ostrel/"), 42), QStringLiteral("/opt/ostrel/Bestillinger/Ordre_42.txt"));
}
