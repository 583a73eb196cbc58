/*
 * Checks how a log entry becomes a text line and a compact JSON object, and how a logger passes
 * entries to its sinks. The entries made by the helper share one fixed time, so expected results
 * are a constant prefix plus the part under test. The text uses local time and matches only when
 * the process runs in Oslo's time zone; the JSON uses UTC and does not depend on it. The logger
 * tests use one sink that keeps what it gets and one that throws.
 */
#include "core/exception.h"
#include "core/logging.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// 17 May 2024 11:45:10.123 UTC is 13:45:10.123 in Oslo (summer time).
const QDateTime kStamp = QDateTime(QDate(2024, 5, 17), QTime(11, 45, 10, 123), Qt::UTC);
// Includes the INF tag, so it fits only entries of level llInformation. The JSON prefix has no
// level, because "@l" comes after the template.
const QString kLocalPrefix = QStringLiteral("2024-05-17T13:45:10.123+02:00 INF ");
const QByteArray kJsonPrefix = R"({"@t":"2024-05-17T11:45:10.123Z",)";

std::shared_ptr<TLogEntry> entry(const QString& tmpl, const QList<QJsonValue>& values, TLogLevel level = llInformation,
                                 const std::exception* e = nullptr)
{
    auto en = std::make_shared<TLogEntry>(level, e, tmpl, values);
    // Replaces the entry's time with the fixed one; without this the prefixes could not match.
    en->SetTimestamp(kStamp);
    return en;
}

struct RenderCase {
    const char* name;
    QString tmpl;
    QList<QJsonValue> values;
    QString text;    // after the time and level
    QByteArray json; // after "@t"
};

class RenderTest : public ::testing::TestWithParam<RenderCase> {};

TEST_P(RenderTest, RendersTextLineAndCompactJson)
{
    const RenderCase& c = GetParam();
    auto e = entry(c.tmpl, c.values);
    EXPECT_EQ(e->FormatTemplate(), kLocalPrefix + c.text);
    EXPECT_EQ(e->FormatCompactJsonUtf8(), kJsonPrefix + c.json);
}

// Values fill holes by position, not by name: "{A} og {A}" with 1 and 2 shows both in the text,
// while the JSON has a single A with the later value 2. Braces that are no hole use up no value,
// so in "{a b} {} {X}" the 5 goes to X. Strings are quoted and escaped in the text too, numbers
// are not. The lambda turns each case's name into part of the test's name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Templates, RenderTest,
    ::testing::Values(
        RenderCase{"no_holes", "Ostrel startet", {}, "Ostrel startet",
                   R"("@mt":"Ostrel startet","@l":"Information"})"},
        RenderCase{"strings_and_numbers", "Fil {FileName} ble opprettet for fakturanr. {InvoiceNo}",
                   {QStringLiteral("f.xml"), 1042}, R"(Fil "f.xml" ble opprettet for fakturanr. 1042)",
                   R"("@mt":"Fil {FileName} ble opprettet for fakturanr. {InvoiceNo}","@l":"Information","FileName":"f.xml","InvoiceNo":1042})"},
        RenderCase{"at_sign_binds_plain_name", "Bruker {@User} logget inn", {QStringLiteral("ola")},
                   R"(Bruker "ola" logget inn)", R"("@mt":"Bruker {@User} logget inn","@l":"Information","User":"ola"})"},
        RenderCase{"blank_and_empty_braces_stay_literal", "{a b} {} {X}", {5}, "{a b} {} 5",
                   R"("@mt":"{a b} {} {X}","@l":"Information","X":5})"},
        RenderCase{"same_name_twice_keeps_later_value_in_json", "{A} og {A}", {1, 2}, "1 og 2",
                   R"("@mt":"{A} og {A}","@l":"Information","A":2})"},
        RenderCase{"more_holes_than_values", "{A} {B}", {1}, "1 {B}",
                   R"("@mt":"{A} {B}","@l":"Information","A":1})"},
        RenderCase{"surplus_values_dropped", "{A}", {1, 2, 3}, "1", R"("@mt":"{A}","@l":"Information","A":1})"},
        RenderCase{"escaping", "Sti {Path} tekst {T}",
                   {QStringLiteral("C:\\Prog\\\"x\""), QStringLiteral("Bjørn\n\t\x01")},
                   QStringLiteral(R"(Sti "C:\\Prog\\\"x\"" tekst "Bjørn\n\t\u0001")"),
                   QStringLiteral(R"("@mt":"Sti {Path} tekst {T}","@l":"Information","Path":"C:\\Prog\\\"x\"","T":"Bjørn\n\t\u0001"})")
                       .toUtf8()},
        RenderCase{"other_json_values", "{D} {B} {N} {Big}", {1.5, true, QJsonValue(QJsonValue::Null), 1e21},
                   "1.5 true null 1e+21",
                   R"("@mt":"{D} {B} {N} {Big}","@l":"Information","D":1.5,"B":true,"N":null,"Big":1e+21})"},
        RenderCase{"nested_braces_find_inner_hole", "{{A}}", {7}, "{7}", R"("@mt":"{{A}}","@l":"Information","A":7})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogEntry, LevelTagsAndNames)
{
    const struct {
        TLogLevel level;
        const char* tag;
        const char* name;
    } cases[] = {{llVerbose, "VRB", "Verbose"}, {llDebug, "DBG", "Debug"},   {llInformation, "INF", "Information"},
                 {llWarning, "WRN", "Warning"}, {llError, "ERR", "Error"}, {llFatal, "FTL", "Fatal"}};
    for (const auto& c : cases) {
        auto e = entry(QStringLiteral("x"), {}, c.level);
        // The text carries the three-letter tag, the JSON the full name.
        EXPECT_EQ(e->FormatTemplate(), QStringLiteral("2024-05-17T13:45:10.123+02:00 ") + QLatin1String(c.tag) +
                                           QStringLiteral(" x"));
        EXPECT_EQ(e->FormatCompactJsonUtf8(), kJsonPrefix + R"("@mt":"x","@l":")" + c.name + R"("})");
    }
}

TEST(LogEntry, ExceptionEndsTheLineAndAddsX)
{
    Exception ex(QStringLiteral("Finner ikke ordre 7"));
    // The exception's message is put in parentheses at the end of the text. In the JSON it becomes
    // "@x", between the template and the level.
    auto e = entry(QStringLiteral("Error in Ostrel"), {}, llError, &ex);
    EXPECT_EQ(e->FormatTemplate(), QStringLiteral("2024-05-17T13:45:10.123+02:00 ERR Error in Ostrel (Finner ikke ordre 7)"));
    EXPECT_EQ(e->FormatCompactJsonUtf8(),
              kJsonPrefix + R"("@mt":"Error in Ostrel","@x":"Finner ikke ordre 7","@l":"Error"})");
}

TEST(LogEntry, WinterTimeAndUtcOffsets)
{
    auto e = entry(QStringLiteral("x"), {});
    // Half past eleven at night UTC is 00:30 the next day in Oslo, so the date has to move along
    // with the hour. The 5 milliseconds are padded to "005".
    e->SetTimestamp(QDateTime(QDate(2024, 1, 5), QTime(23, 30, 0, 5), Qt::UTC));
    EXPECT_TRUE(e->FormatTemplate().startsWith(QStringLiteral("2024-01-06T00:30:00.005+01:00 INF")));
    qputenv("TZ", "UTC");
    // Makes the C library read TZ again. At offset zero the text ends its time with "Z" instead of
    // "+00:00".
    tzset();
    EXPECT_TRUE(e->FormatTemplate().startsWith(QStringLiteral("2024-01-05T23:30:00.005Z INF")));
    // Later tests in the same process compare with Oslo time, so the zone must be set back. The
    // checks above are EXPECT and not ASSERT, so a failed one still reaches these lines.
    qputenv("TZ", "Europe/Oslo");
    tzset();
}

TEST(LogEntry, WithArgumentChainsAndComesAfterHoles)
{
    auto e = entry(QStringLiteral("Ordre {Or_Id}"), {17});
    // Arguments without a hole leave the text alone. In the JSON they follow the holes' values in
    // the order they were added.
    e->WithArgument(QStringLiteral("Kunde"), QStringLiteral("K1")).WithArgument(QStringLiteral("Antall"), QVariant(3));
    EXPECT_EQ(e->FormatTemplate(), kLocalPrefix + QStringLiteral("Ordre 17"));
    EXPECT_EQ(e->FormatCompactJsonUtf8(),
              kJsonPrefix + R"("@mt":"Ordre {Or_Id}","@l":"Information","Or_Id":17,"Kunde":"K1","Antall":3})");
}

class RecordingSink : public ILogSink {
public:
    QList<ILogEntryPtr> entries;
    // Keeps a shared pointer, so an entry made inside the logger outlives the call and can be
    // counted afterwards.
    void Write(const ILogEntryPtr& e) override { entries << e; }
    void SyncAndClose() override {}
};

class ThrowingSink : public ILogSink {
public:
    // Throws a standard exception, not the program's own Exception, so a logger that caught only
    // the latter would let it through.
    void Write(const ILogEntryPtr&) override { throw std::runtime_error("disk full"); }
    void SyncAndClose() override {}
};

TEST(Logger, PropertiesFollowArgumentsAndReplaceInPlace)
{
    TLogger log;
    auto sink = std::make_shared<RecordingSink>();
    log.AddSink(sink);
    // Application is set twice and must appear once, with the later value. User is also the name
    // of a hole below, so property and argument meet under one name.
    log.WithProperty(QStringLiteral("Application"), QStringLiteral("Ostrel"))
        .WithProperty(QStringLiteral("User"), QStringLiteral("property"))
        .WithProperty(QStringLiteral("Application"), QStringLiteral("Trinnel"));
    auto e = entry(QStringLiteral("Hei {User}"), {QStringLiteral("hole")});
    // The properties end up on the entry itself: the test formats the same object after the call
    // and finds them there.
    log.Log(e);
    ASSERT_EQ(sink->entries.size(), 1);
    // The text shows the hole's value, the JSON the property's; the property set twice keeps its first place.
    EXPECT_EQ(e->FormatTemplate(), kLocalPrefix + QStringLiteral(R"(Hei "hole")"));
    EXPECT_EQ(e->FormatCompactJsonUtf8(),
              kJsonPrefix + R"("@mt":"Hei {User}","@l":"Information","User":"property","Application":"Trinnel"})");
}

TEST(Logger, FailingSinkDoesNotStopTheNext)
{
    TLogger log;
    auto sink = std::make_shared<RecordingSink>();
    // The throwing sink is added first on purpose; in the other order the recording sink would
    // have its entry before anything failed.
    log.AddSink(std::make_shared<ThrowingSink>());
    log.AddSink(sink);
    EXPECT_NO_THROW(log.LogWarning(QStringLiteral("x")));
    EXPECT_EQ(sink->entries.size(), 1);
    // The test holds its own pointer to the recording sink, so its count can still be read after
    // the logger lets go. It stays at 1, and logging without sinks is no error.
    log.ClearSinks();
    EXPECT_EQ(log.SinkCount(), 0);
    log.LogWarning(QStringLiteral("discarded"));
    EXPECT_EQ(sink->entries.size(), 1);
}

} // namespace
