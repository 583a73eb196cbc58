// "vare.txt" without a database: every line is 55 characters (number cut to 15, name to 30,
// the price right-aligned in 10 with the Norwegian separators and cut to 10), the lines sorted
// without regard to case, CR LF after each, Windows-1252.
#include "ostrel/store/haandterminalregister.h"

#include <gtest/gtest.h>

using namespace ostrel::store;

namespace {

// Text followed by blanks up to width.
QString Pad(const char* text, int width)
{
    return QString::fromUtf8(text) + QString(width - QString::fromUtf8(text).size(), QLatin1Char(' '));
}

TEST(VareRegister, EachLineIsFiftyFiveCharactersInItsThreeFields)
{
    const QString nbsp(QChar(0x00A0));
    const struct {
        TVareRegisterRad Rad;
        QString Number, Name, Price; // 15, 30 and 10 characters
    } cases[] = {
        {{"100001", "Ullsokk", 49.9}, Pad("100001", 15), Pad("Ullsokk", 30), "     49,90"},
        {{" 7040000000017 ", "  Genser strikket  ", 1234.5}, Pad("7040000000017", 15), Pad("Genser strikket", 30), "  1" + nbsp + "234,50"},
        // A number longer than 15 and a name longer than 30 are cut.
        {{"1234567890123456789", "Et svært langt varenavn som ikke får plass", 0}, "123456789012345", "Et svært langt varenavn som ik",
         "      0,00"},
        // A price too wide for its field keeps its first ten characters.
        {{"9", "Dyr", 123456789.25}, Pad("9", 15), Pad("Dyr", 30), "123" + nbsp + "456" + nbsp + "78"},
        {{"R-1", "Retur", -12.5}, Pad("R-1", 15), Pad("Retur", 30), "    -12,50"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.Number.size() + c.Name.size() + c.Price.size(), 55);
        EXPECT_EQ(VareRegisterLinje(c.Rad), c.Number + c.Name + c.Price) << VareRegisterLinje(c.Rad).toStdString();
    }
}

TEST(VareRegister, TheFileIsSortedWithoutCaseInWindows1252WithCrLf)
{
    const QByteArray bytes = SkrivVareRegister({{"b-2", "Bånd", 1}, {"A-9", "Alfa", 2}, {"a-1", "alfa", 3}, {"B-1", "Beta", 4}});
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines.last().isEmpty()); // CR LF after the last line too
    QStringList numbers;
    for (qsizetype i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].size(), 56) << i; // 55 and the CR
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
        numbers << QString::fromLatin1(lines[i].left(15)).trimmed();
    }
    EXPECT_EQ(numbers, (QStringList{"a-1", "A-9", "B-1", "b-2"}));
    // "å" is one byte of the code page, not two of UTF-8.
    EXPECT_TRUE(bytes.contains(QByteArray("B\xe5nd ")));
    EXPECT_EQ(SkrivVareRegister({}), QByteArray());
}

} // namespace
