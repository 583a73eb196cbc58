/*
 * Pins how names from outside become plain file names: folder parts and unusable characters go,
 * taken names get a number, and web addresses give their decoded last part. Most checks work on
 * strings alone, but FreeNumberedPath looks at the files that exist. Its test therefore builds up
 * one temporary folder step by step, and the order of its writes matters.
 */
#include "archive/documentnames.h"
#include "../support/testutil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::archive;

TEST(DocumentNames, PlainFileNameKeepsOnlyTheLastPlainPart)
{
    // The literal with the control character is split in two because the b is a hex digit and
    // would otherwise be read as part of the escape.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"brev.docx", "brev.docx"},
        {"  brev.docx  ", "brev.docx"},
        {"../../etc/passwd", "passwd"},
        {"..\\..\\windows\\win.ini", "win.ini"},
        {"C:\\Users\\kari\\Tilbud 2024.pdf", "Tilbud 2024.pdf"},
        {"..", ""},
        {".", ""},
        {"mappe/", ""},
        {"a\x01" "b?c*.txt", "abc.txt"},
        {"Ærlig Økonomi å.pdf", "Ærlig Økonomi å.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainFileName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(DocumentNames, NumberedNamesGoBeforeTheExtension)
{
    EXPECT_EQ(NumberedName(QStringLiteral("brev.docx"), 0), QStringLiteral("brev (0).docx"));
    EXPECT_EQ(NumberedName(QStringLiteral("arkiv.tar.gz"), 3), QStringLiteral("arkiv.tar (3).gz"));
    EXPECT_EQ(NumberedName(QStringLiteral("LESMEG"), 0), QStringLiteral("LESMEG (0)"));
}

TEST(DocumentNames, FreeNumberedPathTakesTheFirstFreeNumberAndGivesUpAfter255)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/brev.txt");
    WriteFile(path, "x");
    EXPECT_EQ(FreeNumberedPath(path), dir.path() + QStringLiteral("/brev (0).txt"));
    WriteFile(dir.path() + QStringLiteral("/brev (0).txt"), "x");
    WriteFile(dir.path() + QStringLiteral("/brev (2).txt"), "x");
    EXPECT_EQ(FreeNumberedPath(path), dir.path() + QStringLiteral("/brev (1).txt"));
    // Takes the 256 numbers 0 to 255, so no candidate is left and the result is empty rather than
    // a path.
    for (int n = 0; n <= 255; ++n)
        WriteFile(dir.path() + QStringLiteral("/brev (%1).txt").arg(n), "x");
    EXPECT_FALSE(FreeNumberedPath(path).has_value());
}

TEST(DocumentNames, WebAddressesGiveTheirDecodedPlainFileName)
{
    EXPECT_TRUE(IsWebAddress(QStringLiteral("HTTPS://example.org/a")));
    EXPECT_TRUE(IsWebAddress(QStringLiteral("http://example.org/a")));
    EXPECT_FALSE(IsWebAddress(QStringLiteral("/home/kari/http.txt")));
    EXPECT_EQ(FileNameOfUrl(QStringLiteral("http://h/dok/Mitt%20tilbud.pdf")), QStringLiteral("Mitt tilbud.pdf"));
    EXPECT_EQ(FileNameOfUrl(QStringLiteral("https://h/dok/%C3%86rlig.pdf?x=1")), QString::fromUtf8("Ærlig.pdf"));
    // The %2F must be decoded before the folders are cut off; in the other order the name would
    // come out as ../../etc/passwd.
    EXPECT_EQ(FileNameOfUrl(QStringLiteral("http://h/a/..%2F..%2Fetc%2Fpasswd")), QStringLiteral("passwd"));
    EXPECT_EQ(FileNameOfUrl(QStringLiteral("http://h/")), QStringLiteral("Nedlasting"));
}
