/*
 * Checks how values are encoded for a query string and how TapiRoute joins base address, route,
 * path values and query.
 */
#include "api/client/apiquery.h"

#include <gtest/gtest.h>

namespace {

TEST(ApiQuery, ValuesAsText)
{
    // A space becomes "+", and an escaped character is written as its UTF-8 bytes, so "æ" gives
    // %C3%A6. A null string gives an empty text.
    const struct {
        QString in;
        const char* out;
    } texts[] = {{QString(), ""},
                 {QStringLiteral("Abc-_.~!*'()09"), "Abc-_.~!*'()09"},
                 {QStringLiteral("a b&c=d"), "a+b%26c%3Dd"},
                 {QStringLiteral("/æ"), "%2F%C3%A6"},
                 {QStringLiteral("ø%"), "%C3%B8%25"}};
    for (const auto& t : texts)
        EXPECT_EQ(ApiQueryText(t.in), QLatin1String(t.out)) << t.out;
    EXPECT_EQ(ApiQueryValue(qint64(-42)), QStringLiteral("-42"));
    EXPECT_EQ(ApiQueryValue(qint64(0)), QStringLiteral("0"));
    EXPECT_EQ(ApiQueryValue(true), QStringLiteral("true"));
    EXPECT_EQ(ApiQueryValue(false), QStringLiteral("false"));
}

TEST(ApiQuery, RouteJoinsBaseRouteQueryAndPath)
{
    // The name "orderid" fills the placeholder {OrderId}, so case does not matter there. Each Add
    // closes its pair with "&", which is why the finished address ends in one.
    EXPECT_EQ(TapiRoute(QStringLiteral("https://api/"), QStringLiteral("ProductOrder/{OrderId}/Cancel?"))
                  .Path(QStringLiteral("orderid"), qint64(17))
                  .Add(QStringLiteral("reason"), QStringLiteral("kunde angret"))
                  .Add(QStringLiteral("force"), true)
                  .Url(),
              QStringLiteral("https://api/ProductOrder/17/Cancel?reason=kunde+angret&force=true&"));
    // A base address without "/" is used as stored.
    EXPECT_EQ(TapiRoute(QStringLiteral("https://api"), QStringLiteral("Status/GetStatus?")).Url(),
              QStringLiteral("https://apiStatus/GetStatus?"));
}

} // namespace
