// The article price label's rules as tables of cases: stored file names, template names,
// prices and sizes on the label, preview file names and the wash labels' files.
#include "ostrel/documents/prislappvarerules.h"

#include <gtest/gtest.h>

using namespace ostrel::documents;

// Each case gives a root folder, an article number and the full path expected from them. An empty
// expected path means the number was refused, so no file may be read or written for it.
TEST(PrislappVareRules, StoredFilesAreTheArticleNumberInTheFolderAndNeverLeaveIt)
{
    struct Case {
        const char* root;
        const char* vaId;
        const char* file;
    };
    // Blanks around the root and a trailing separator make no difference to the result, and a
    // backslash root is joined with a backslash. An empty number is not refused here and gives
    // /srv/prisfiler/.pdf, while a slash, a backslash or two dots in the number give an empty
    // string.
    for (const Case& c : {Case{"/srv/prisfiler", "100001", "/srv/prisfiler/100001.pdf"},
                          Case{"  /srv/prisfiler/ ", "100001", "/srv/prisfiler/100001.pdf"},
                          Case{"P:\\Prisfiler\\", "100001", "P:\\Prisfiler\\100001.pdf"},
                          Case{"/srv/prisfiler", "", "/srv/prisfiler/.pdf"},
                          Case{"/srv/prisfiler", "../x", ""},
                          Case{"/srv/prisfiler", "a\\b", ""},
                          Case{"/srv/prisfiler", "..", ""}})
        EXPECT_EQ(StoredPriceFile(QString::fromUtf8(c.root), QString::fromUtf8(c.vaId)), QString::fromUtf8(c.file)) << c.vaId;
}

TEST(PrislappVareRules, TemplatesNameTheirComponentsAndNoChoiceIsTheFirst)
{
    EXPECT_EQ(PriceTagTemplates().value(1), QStringLiteral("Kun strekkode"));
    // The list counts from 0 and the component names from 1, so index 1 becomes PriceTag2 and
    // index 3 becomes PriceTag4. Index -1, which a combo box reports when nothing is chosen, falls
    // back to PriceTag1, the same as index 0.
    const QList<std::pair<int, const char*>> cases = {{-1, "PriceTag1"}, {0, "PriceTag1"}, {1, "PriceTag2"}, {3, "PriceTag4"}};
    for (const auto& [index, name] : cases)
        EXPECT_EQ(PriceTagComponentName(index), QString::fromLatin1(name)) << index;
}

TEST(PrislappVareRules, PricesHaveSpaceGroupsAndADecimalComma)
{
    // Amounts are rounded to two decimals before the digits are grouped: 999.999 carries over into
    // 1 000,00 and so gains a group. The minus sign is not counted as a digit, so -123456 becomes
    // -123 456,00 with no space after the sign.
    const QList<std::pair<TCurrency, const char*>> cases = {
        {TCurrency::Parse(QStringLiteral("1234.5")), "1 234,50"}, {TCurrency(0), "0,00"},
        {TCurrency::Parse(QStringLiteral("999.999")), "1 000,00"}, {TCurrency::Parse(QStringLiteral("1234567.05")), "1 234 567,05"},
        {TCurrency::Parse(QStringLiteral("-12.5")), "-12,50"}, {TCurrency::Parse(QStringLiteral("-123456")), "-123 456,00"}};
    for (const auto& [price, text] : cases)
        EXPECT_EQ(LabelPriceText(price), QString::fromUtf8(text)) << text;
}

TEST(PrislappVareRules, AMissingSizeComesFromTheArticleNumber)
{
    // The length of the number decides which characters are the size. Nine characters give the
    // fifth to the seventh (567), ten give the seventh to the ninth (789), and eight have only two
    // left from the seventh on (78). An empty number still gets the unit, with its leading space.
    const QList<std::pair<const char*, const char*>> cases = {
        {"123456789", "567 cm"}, {"1234567890", "789 cm"}, {"12345678", "78 cm"}, {"", " cm"}};
    for (const auto& [vaId, size] : cases)
        EXPECT_EQ(SizeFromArticleNumber(QString::fromLatin1(vaId)), QString::fromLatin1(size)) << vaId;
}

TEST(PrislappVareRules, PreviewFilesStayInTheirFolder)
{
    // The id is put in with its braces, between the base name and the extension, so two previews
    // of the same template get different names.
    const QString id = QStringLiteral("{0b6e2c1a-0000-4000-8000-000000000001}");
    EXPECT_EQ(PreviewFileName(QStringLiteral("/srv/butikk"), QStringLiteral("PdfPriceTagFennik.pdf"), id),
              QStringLiteral("/srv/butikk/PdfPriceTagFennik-") + id + QStringLiteral(".pdf"));
    // Only the last part of the given name is kept, so the ../../etc/ in front of tag.pdf cannot
    // move the file out of the preview folder.
    EXPECT_EQ(PreviewFileName(QStringLiteral("/srv/butikk"), QStringLiteral("../../etc/tag.pdf"), id), QStringLiteral("/srv/butikk/tag-") + id + QStringLiteral(".pdf"));
    // Without an extension the name ends with the id, and no lone dot is added.
    EXPECT_EQ(PreviewFileName(QStringLiteral("/srv/butikk"), QStringLiteral("tag"), id), QStringLiteral("/srv/butikk/tag-") + id);
}

TEST(PrislappVareRules, WashLabelFilesStayInTheirFolders)
{
    // Wash labels lie one level deeper than price labels, in a subfolder that matches the first
    // two characters of the number: 100001 is found under 10. The root is put in front as it
    // stands, with no separator added. Unlike for the price files, an empty number gives no path.
    struct Case {
        const char* root;
        const char* vaId;
        const char* file;
    };
    // The root as stored: the settings keep folders with their trailing separator.
    for (const Case& c : {Case{"/srv/prisfiler/", "100001", "/srv/prisfiler/Vaskelapper/10/100001va.pdf"},
                          Case{"/srv/prisfiler", "100001", "/srv/prisfilerVaskelapper/10/100001va.pdf"},
                          Case{"/srv/prisfiler/", "../x", ""},
                          Case{"/srv/prisfiler/", "", ""}})
        EXPECT_EQ(StoredWashLabelFile(QString::fromUtf8(c.root), QString::fromUtf8(c.vaId)), QString::fromUtf8(c.file)) << c.vaId;

    // A template name is taken unchanged, blanks included, but must be a bare file name: a slash
    // or a backslash in it, or an empty name, gives an empty path.
    const QList<std::pair<const char*, const char*>> templates = {{"Vaskemal 1.pdf", "/srv/maler/Vaskelapper/Vaskemal 1.pdf"},
                                                                  {"../Vaskemal.pdf", ""},
                                                                  {"a\\Vaskemal.pdf", ""},
                                                                  {"", ""}};
    for (const auto& [name, file] : templates)
        EXPECT_EQ(WashLabelTemplateFile(QStringLiteral("/srv/maler"), QString::fromUtf8(name)), QString::fromUtf8(file)) << name;
    // With no template folder set the answer is empty, not a path relative to the current
    // directory.
    EXPECT_EQ(WashLabelTemplateFile(QString(), QStringLiteral("Vaskemal 1.pdf")), QString());
}
