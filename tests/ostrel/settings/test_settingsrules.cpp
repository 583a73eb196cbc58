// The OCR font of the settings row read from and written to its text.
#include "ostrel/settings/ocrfont.h"

#include <gtest/gtest.h>

using namespace ostrel::settings;

TEST(OcrFont, TextIsReadFieldByField)
{
    struct Case {
        const char* text;
        const char* name;
        int size;
        bool bold, italic, underline, strikeOut;
    };
    const Case cases[] = {
        {"Arial;10;B;", "Arial", 10, true, false, false, false},
        {"OCR-B;12;BU;", "OCR-B", 12, true, false, true, false},
        {"Courier New;x;IS;", "Courier New", 10, false, true, false, true}, // a size that is no number reads 10
        {"Arial;14;BQZ;", "Arial", 14, true, false, false, false},          // other letters ignored
        {"Arial;14;B", "Arial", 14, false, false, false, false},            // a field without its ";" is empty
        {"Arial", "", 10, false, false, false, false},
        {"", "", 10, false, false, false, false},
        {"Arial;-3;;", "Arial", 10, false, false, false, false},
    };
    for (const Case& c : cases) {
        const TOcrFont f = ParseOcrFont(QString::fromUtf8(c.text));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(f.Name, QString::fromUtf8(c.name));
        EXPECT_EQ(f.Size, c.size);
        EXPECT_EQ(f.Bold, c.bold);
        EXPECT_EQ(f.Italic, c.italic);
        EXPECT_EQ(f.Underline, c.underline);
        EXPECT_EQ(f.StrikeOut, c.strikeOut);
    }
}

TEST(OcrFont, WrittenTextReadsBackTheSameFont)
{
    const TOcrFont font{.Name = QStringLiteral("Arial"), .Size = 10, .Bold = true};
    EXPECT_EQ(FormatOcrFont(font), QStringLiteral("Arial;10;B;"));
    const TOcrFont all{.Name = QStringLiteral("OCR-B"), .Size = 11, .Bold = true, .Italic = true, .Underline = true,
                       .StrikeOut = true};
    EXPECT_EQ(FormatOcrFont(all), QStringLiteral("OCR-B;11;BIUS;"));
    const TOcrFont back = ParseOcrFont(FormatOcrFont(all));
    EXPECT_EQ(back.Name, all.Name);
    EXPECT_EQ(back.Size, all.Size);
    EXPECT_TRUE(back.Bold && back.Italic && back.Underline && back.StrikeOut);
}
