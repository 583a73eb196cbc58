// The GS1-128 decoder as a table of scanned texts: where reading starts, how an element ends
// (separator before fixed length), which identifiers are kept, and what a call leaves from the
// one before.
#include "ostrel/orders/tdecodeean128.h"

#include <gtest/gtest.h>

namespace {

const QString kGtin = QStringLiteral("07312345678906");
const QString kGS = QString(QChar(29));

QString Ch(int code)
{
    return QString(QChar(code));
}

} // namespace

TEST(DecodeEAN128, TableOfScans)
{
    const struct {
        QString code;
        bool ok;
        QString ean;
        double count, units;
    } cases[] = {
        // symbology prefix, three elements ended by GS
        {"]C101" + kGtin + kGS + "3012" + kGS + "3724", true, kGtin, 12, 24},
        // leading GS; 01 cut at its fixed length 16, the weight element skipped
        {kGS + "01" + kGtin + "3102001250", true, kGtin, -1, -1},
        // the written-out and the one-character forms of the separator
        {"]C101" + kGtin + "~204" + "3015", true, kGtin, 15, -1},
        {"]C101" + kGtin + Ch(202) + "376", true, kGtin, -1, 6},
        {"]C101" + kGtin + Ch(215) + "3009", true, kGtin, 9, -1},
        {"]C101" + kGtin + "~213" + "3703", true, kGtin, -1, 3},
        // "~206" is no separator: the rest after the fixed-length GTIN does not start with digits
        {"]C101" + kGtin + "~2063001", false, kGtin, -1, -1},
        // a separator wins over the fixed length: batch 10 stays inside the 01 element
        {"]C101" + kGtin + "10ABC12" + kGS + "305", true, kGtin + "10ABC12", 5, -1},
        // no prefix: reading starts after the first separator, so the GTIN is not read
        {"01" + kGtin + kGS + "3020", true, "", 20, -1},
        // a stray letter after the last separator fails after storing what came before
        {"]C101" + kGtin + kGS + "3007" + kGS + "X", false, kGtin, 7, -1},
        // fixed lengths of 00 (20), 17 (8) and identifier lengths 3 (240) and 4 (3102)
        {"]C100" + QString(18, u'1') + "3007", true, "", 7, -1},
        {"]C1172612313010", true, "", 10, -1},
        {"]C1240ABC" + kGS + "3011", true, "", 11, -1},
        {"]C102" + kGtin + "3712", true, "", -1, 12},
        // data that is no 32-bit integer stores -1; an empty 01 stores nothing
        {"]C1309999999999" + kGS + "3705", true, "", -1, 5},
        {"]C101" + kGS + "3004", true, "", 4, -1},
        // a short 01 runs to the end of the text
        {"]C101234", true, "234", -1, -1},
        {"12", true, "", -1, -1},
        // nothing to read
        {"", false, "", -1, -1},
        {"]C1", false, "", -1, -1},
        {"]C1AB01" + kGtin, false, "", -1, -1},
        {"4", false, "", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        TDecodeEAN128 d;
        EXPECT_EQ(d.Decode(c.code), c.ok);
        EXPECT_EQ(d.DecodedEAN13(), c.ean);
        EXPECT_EQ(d.CountOfItems(), c.count);
        EXPECT_EQ(d.NumberOfUnitsContained(), c.units);
    }
}

TEST(DecodeEAN128, ValuesLastUntilACodeCarriesThem)
{
    TDecodeEAN128 d;
    ASSERT_TRUE(d.Decode("]C101" + kGtin + kGS + "3012" + kGS + "3724"));
    // only a GTIN: count and units stay from the first scan
    ASSERT_TRUE(d.Decode("]C10100000000000017"));
    EXPECT_EQ(d.DecodedEAN13(), QStringLiteral("00000000000017"));
    EXPECT_EQ(d.CountOfItems(), 12);
    EXPECT_EQ(d.NumberOfUnitsContained(), 24);
    // a count of letters is -1, the GTIN stays
    ASSERT_TRUE(d.Decode("]C130AB"));
    EXPECT_EQ(d.CountOfItems(), -1);
    EXPECT_EQ(d.DecodedEAN13(), QStringLiteral("00000000000017"));
    // a failed scan keeps everything
    EXPECT_FALSE(d.Decode("]C1"));
    EXPECT_EQ(d.NumberOfUnitsContained(), 24);
}

TEST(DecodeEAN128, LongTextOfSeparatedElements)
{
    // Many elements in one text: read in one pass, the last count wins.
    QString code = "]C1";
    for (int i = 0; i < 20000; ++i)
        code += "30" + QString::number(i % 100) + kGS;
    code += "3777";
    TDecodeEAN128 d;
    EXPECT_TRUE(d.Decode(code));
    EXPECT_EQ(d.CountOfItems(), 99);
    EXPECT_EQ(d.NumberOfUnitsContained(), 77);
}
