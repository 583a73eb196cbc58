// The engine's rules as tables of cases: what a service is told of a log line, the log
// line's form, the schedule's minute, the article-number resolution and the ERP login's
// connection-string fragments.
#include "ostrel/possync/enginerules.h"
#include "ostrel/possync/ostrelpos.h"

#include <gtest/gtest.h>

using namespace ostrel::possync;

namespace {

// The status numbers follow no order of severity: an error gives 1, a warning 2. klsNone gives 4,
// not the 0 of kls_OK, so a line without severity stays distinct from one that went well.
TEST(EngineRules, AServiceIsToldOfWarningsAndErrorsOnly)
{
    const struct {
        TKasseLogSeverity Severity;
        int Status;
    } cases[] = {{TKasseLogSeverity::kls_OK, 0}, {TKasseLogSeverity::kls_Warning, 2}, {TKasseLogSeverity::kls_Error, 1},
                 {TKasseLogSeverity::klsNone, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(TEngineRules::ServiceStatus(c.Severity), c.Status) << int(c.Severity);

    // The till number carries a trailing blank on purpose: the text expected below has just one
    // blank between 11 and the colon.
    TTillRow row;
    row.IkKuId = 1000;
    row.KasseNr = QStringLiteral("11 ");
    EXPECT_EQ(TEngineRules::ServiceText(QStringLiteral("Feil"), &row), QStringLiteral("AvdID 1000, KasseNr 11 : Feil"));
    // Without a till row the message passes through with no prefix.
    EXPECT_EQ(TEngineRules::ServiceText(QStringLiteral("Feil"), nullptr), QStringLiteral("Feil"));
    // A blank message gives an empty text even with a row, so the till prefix never stands alone.
    EXPECT_EQ(TEngineRules::ServiceText(QStringLiteral("  "), &row), QString());
}

TEST(EngineRules, TheLogLineAndTheScheduledMinute)
{
    // Day, month and the time parts are all single digits here, which pins the zero padding; two
    // blanks stand before the colon.
    EXPECT_EQ(TEngineRules::LogLine(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)), QStringLiteral("STARTER oppgjør")),
              QStringLiteral("04.03.2026 05:06:07  : STARTER oppgjør"));
    // Hour and minute must both match, while seconds are ignored on either side: 02:30:59 fires
    // for a start of 02:30:40, but 02:31:00 does not fire for 02:30. An invalid start time, the
    // default QTime, never fires.
    const struct {
        QTime Now, Start;
        bool Fires;
    } cases[] = {
        {QTime(2, 30, 0), QTime(2, 30), true},        {QTime(2, 30, 59), QTime(2, 30, 40), true},
        {QTime(2, 31, 0), QTime(2, 30), false},       {QTime(14, 30), QTime(2, 30), false},
        {QTime(2, 30), QTime(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TEngineRules::IsScheduledMinute(c.Now, c.Start), c.Fires)
            << c.Now.toString().toStdString() << " / " << c.Start.toString().toStdString();
}

TEST(EngineRules, ATillsArticleNumberIsResolvedInOrder)
{
    // QSet and QHash compare case-sensitively and these keys are lower case, so ABC-1 and ERST-1
    // below are found only because the resolver disregards case.
    const QSet<QString> articles{QStringLiteral("100001"), QStringLiteral("200001"), QStringLiteral("abc-1")};
    const QHash<QString, QString> aliases{{QStringLiteral("7071234500001"), QStringLiteral("100001")},
                                          {QStringLiteral("erst-1"), QStringLiteral("200001")}};
    using R = TEngineRules::TResolved;
    // The order is own number, its alias, the replacement, then the replacement's alias.
    // 7071234500001 also has a valid replacement, 200001, yet its alias wins and gives 100001. An
    // own match keeps the till's spelling, trimmed; when nothing matches, the trimmed own number
    // comes back, not the replacement.
    const struct {
        QString VaId, Replacement;
        R Resolved;
        QString Result;
    } cases[] = {
        {QStringLiteral(" 100001  "), QString(), R::Own, QStringLiteral("100001")},
        {QStringLiteral("ABC-1"), QStringLiteral("200001"), R::Own, QStringLiteral("ABC-1")},
        {QStringLiteral("7071234500001"), QStringLiteral("200001"), R::Alias, QStringLiteral("100001")},
        {QStringLiteral("999"), QStringLiteral(" 200001 "), R::Replacement, QStringLiteral("200001")},
        {QStringLiteral("999"), QStringLiteral("ERST-1"), R::ReplacementAlias, QStringLiteral("200001")},
        {QStringLiteral(" 999 "), QStringLiteral("888"), R::None, QStringLiteral("999")},
        {QStringLiteral("999"), QString(), R::None, QStringLiteral("999")},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a result left by one case cannot satisfy the next.
        QString result;
        EXPECT_EQ(TEngineRules::ResolveItemNumber(articles, aliases, c.VaId, c.Replacement, result), c.Resolved)
            << c.VaId.toStdString() << " / " << c.Replacement.toStdString();
        EXPECT_EQ(result, c.Result) << c.VaId.toStdString();
    }
}

// Values that would change what libpq reads are quoted: a blank, a quote or a backslash
// cannot start another keyword.
TEST(EngineRules, ConnectionStringFragmentsAreQuotedAsLibpqReadsThem)
{
    // An empty value yields no fragment at all, not an empty host. Inside the quotes, a quote or
    // backslash gets a backslash before it: c:\x becomes 'c:\\x', which the C++ literal doubles
    // once more.
    const struct {
        QString Value, Fragment;
    } cases[] = {
        {QStringLiteral("erp.example.no"), QStringLiteral("host=erp.example.no")},
        {QString(), QString()},
        {QStringLiteral("a b"), QStringLiteral("host='a b'")},
        {QStringLiteral("x password=y"), QStringLiteral("host='x password=y'")},
        {QStringLiteral("o'neil"), QStringLiteral("host='o\\'neil'")},
        {QStringLiteral("c:\\x"), QStringLiteral("host='c:\\\\x'")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TEngineRules::ConnInfoFragment(QStringLiteral("host"), c.Value), c.Fragment) << c.Value.toStdString();
}

// The engine writes its ERP login as those fragments; never a password.
TEST(EngineRules, TheEnginesLoginFragmentsHoldNoPassword)
{
    // Host and port share the server text, and port 0 adds no port fragment, so the second case
    // expects an empty server text.
    const struct {
        QString Host;
        int Port;
        QString User, Database, Server, UserText, Catalog;
    } cases[] = {
        {QStringLiteral("erp.example.no"), 5433, QStringLiteral("kari"), QStringLiteral("ostrel"),
         QStringLiteral("host=erp.example.no port=5433"), QStringLiteral("user=kari"), QStringLiteral("dbname=ostrel")},
        {QString(), 0, QString(), QStringLiteral("Ostrel AS"), QString(), QString(), QStringLiteral("dbname='Ostrel AS'")},
    };
    for (const auto& c : cases) {
        TOstrelPos engine;
        ostrel::db::TPgLogin login;
        login.Host = c.Host;
        login.Port = c.Port;
        login.User = c.User;
        login.Database = c.Database;
        // A password is set so that the empty text expected from TargetPassword shows it being
        // withheld, not merely absent.
        login.Password = QStringLiteral("hemmelig");
        engine.SetTargetLogin(login);
        EXPECT_EQ(engine.TargetServerName(), c.Server);
        EXPECT_EQ(engine.TargetUserName(), c.UserText);
        EXPECT_EQ(engine.TargetCatalog(), c.Catalog);
        EXPECT_EQ(engine.TargetPassword(), QString());
    }
}

} // namespace
