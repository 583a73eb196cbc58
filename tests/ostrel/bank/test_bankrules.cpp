// The bank settlement's rules as tables of cases: the ini's file formats, the names taken
// from the folder listing, the export names the transfer panel proposes, and the staging
// rows as the database's function reads them.
#include "ostrel/bank/bankimport.h"
#include "ostrel/bank/bankrules.h"
#include "ostrel/bank/bankstaging.h"
#include "ostrel/bank/unattended.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace ostrel::bank;

namespace {

TEST(BankRules, FilformatChoosesTheSystem)
{
    // Formats 3 to 6 each name a system, in an order of their own; 7 and the tested values below 3
    // give -1, no system chosen.
    const std::pair<int, int> cases[] = {{3, 2}, {4, 0}, {5, 1}, {6, 3}, {7, -1}, {-1, -1}, {0, -1}, {2, -1}};
    for (const auto& [filformat, system] : cases)
        EXPECT_EQ(SystemFromFilformat(filformat), system) << filformat;
}

TEST(BankRules, OnlyPlainNamesAreJoinedToTheFolder)
{
    // Blanks around the folder are trimmed, while one inside the file name is kept.
    EXPECT_EQ(FileInFolder(QStringLiteral(" /data/ned "), QStringLiteral("nets 1.csv")), QStringLiteral("/data/ned/nets 1.csv"));
    // Backslash and drive colon are refused as well as the slash, whatever platform the test runs
    // on; the answer is an empty path, not an exception.
    for (const char* name : {"", " ", ".", "..", "../x.csv", "sub/x.csv", "..\\x.csv", "C:x.csv", "/etc/passwd"})
        EXPECT_TRUE(FileInFolder(QStringLiteral("/data/ned"), QString::fromLatin1(name)).isEmpty()) << name;
    EXPECT_EQ(ErrorFolder(QStringLiteral("/data/backup ")), QStringLiteral("/data/backup/Error"));
}

TEST(BankRules, ExportNamesFallBackByTheSystem)
{
    const QDate day(2026, 12, 30);
    // A stored name wins over the proposal. Without one, system 0 gets the company name reduced to
    // plain letters (Åse Øy AS becomes AseOyAS), systems 1 to 3 a dated file name, and -1 nothing.
    const struct {
        int System;
        const char* Stored;
        const char* Expected;
    } cases[] = {{0, "", "AseOyAS"},
                 {0, "F1", "F1"},
                 {1, "", "DIImport2026-12-30_Bank.xml"},
                 {2, "", "VismaBusinessImport2026-12-30_Bank.xml"},
                 {3, "", "UniMIcroImport2026-12-30_Bank.csv"},
                 {3, "/x/u.txt", "/x/u.txt"},
                 {-1, "", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(BankExportName(c.System, QString::fromUtf8(c.Stored), day, QStringLiteral("Åse Øy AS")),
                  QString::fromUtf8(c.Expected))
            << c.System;
    EXPECT_EQ(UnattendedFileName(QStringLiteral("/x/"), day), QStringLiteral("/x/Bankoppgjør30122026.txt"));
}

TEST(BankRules, StagingRowsKeepEveryValueExactly)
{
    TBankoppgjorLinje r;
    r.BrukerstedsNr = 123;
    r.Dato = QDateTime(QDate(2026, 12, 1), QTime(13, 5, 0), Qt::UTC);
    r.Brutto = TCurrency::Parse(QStringLiteral("1234.5678"));
    r.Brand = TBrand::btVipps;
    // Quote, backslash, tab, a control character and a non-ASCII letter: each can spoil the JSON
    // or the text if written unescaped or in the wrong encoding.
    r.Kortnummer = QStringLiteral("\"-1\"\\\t\x01æ");
    r.LinjeType = 27;
    const QJsonDocument doc = QJsonDocument::fromJson(StagingJson({r, TBankoppgjorLinje{}}));
    ASSERT_TRUE(doc.isArray());
    const QJsonObject o = doc.array().at(0).toObject();
    EXPECT_EQ(o.value(QStringLiteral("nr")).toInt(), 123);
    EXPECT_EQ(o.value(QStringLiteral("d")).toString(), QStringLiteral("2026-12-01T13:05:00"));
    // The raw text is searched because reading the number back as a double could hide a rounded
    // amount. Four decimals are written even for -0.05, as -0.0500, and the minus survives a zero
    // whole part.
    EXPECT_TRUE(QString::fromUtf8(StagingJson({r})).contains(QStringLiteral("\"b\":1234.5678,")));
    EXPECT_TRUE(QString::fromUtf8(StagingJson({TBankoppgjorLinje{.Brutto = TCurrency::Parse(QStringLiteral("-0.05"))}})).contains(QStringLiteral("\"b\":-0.0500")));
    EXPECT_EQ(o.value(QStringLiteral("br")).toInt(), 10);
    EXPECT_EQ(o.value(QStringLiteral("kort")).toString(), r.Kortnummer);
    EXPECT_EQ(o.value(QStringLiteral("lt")).toInt(), 27);
    // A default row leaves its unset fields out altogether instead of sending zeros or empty
    // texts.
    const QJsonObject empty = doc.array().at(1).toObject();
    EXPECT_FALSE(empty.contains(QStringLiteral("od")));
    EXPECT_FALSE(empty.contains(QStringLiteral("nr")));
    EXPECT_FALSE(empty.contains(QStringLiteral("kort")));
    EXPECT_FALSE(empty.contains(QStringLiteral("a2")));
    EXPECT_EQ(QString::fromUtf8(StagingJson({})), QStringLiteral("[]"));
}

} // namespace
