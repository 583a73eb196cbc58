// The supplier card's rules as tables of cases.
#include "ostrel/purchasing/tleverandorformrules.h"

#include <gtest/gtest.h>

using namespace ostrel::purchasing;

namespace {

// Each case leaves out a different value, and the last leaves out all three. A name of three
// blanks counts as missing, like an empty one.
TEST(LeverandorRules, ASaveNeedsNumberNameAndProfile)
{
    const struct {
        QVariant leId;
        const char* navn;
        QVariant proId;
        QStringList fields;
    } cases[] = {
        {4100, "Import AS", 1, {}},
        {QVariant(), "Import AS", 1, {QStringLiteral("Le_ID")}},
        {4100, "   ", 1, {QStringLiteral("Le_Navn")}},
        {4100, "Import AS", QVariant(), {QStringLiteral("Le_Pro_ID")}},
        {QVariant(), "", QVariant(), {QStringLiteral("Le_ID"), QStringLiteral("Le_Navn"), QStringLiteral("Le_Pro_ID")}},
    };
    // The whole list of field names is compared, so the order of the faults counts too: number,
    // name, then profile. A complete card gives an empty list.
    for (const auto& c : cases) {
        QStringList fields;
        for (const TFault& f : CheckLeverandorBeforeSave({.LeId = c.leId, .Navn = QString::fromUtf8(c.navn), .ProId = c.proId}))
            fields << f.FieldName;
        EXPECT_EQ(fields, c.fields) << c.navn;
    }
    EXPECT_EQ(CheckLeverandorBeforeSave({.LeId = QVariant(), .Navn = QStringLiteral("x"), .ProId = 1}).Messages(),
              QStringList{QStringLiteral("Du må oppgi leverandørnummer før du kan lagre")});
}

TEST(LeverandorRules, TheFilterPatternMatchesItsOwnWildcardsLiterally)
{
    // The C++ literals double each backslash. For 50% the pattern is a percent sign, 50, an
    // escaped percent sign and a closing percent sign. A backslash in the text is itself doubled,
    // while an apostrophe passes through unchanged.
    const struct {
        const char* text;
        const char* pattern;
    } cases[] = {
        {"pute", "%pute%"},
        {"50%", "%50\\%%"},
        {"a_b", "%a\\_b%"},
        {"c:\\x", "%c:\\\\x%"},
        {"O'Neil", "%O'Neil%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InneholderMonster(QString::fromUtf8(c.text)), QString::fromUtf8(c.pattern)) << c.text;
}

TEST(LeverandorRules, TitleAndTemplateDataLine)
{
    // The blank after Produsent is dropped before the fixed word is added, so only one blank
    // stands between them.
    EXPECT_EQ(LeverandorOpplysningerTittel(QStringLiteral("Produsent ")), QStringLiteral("Produsent opplysninger"));
    // The four parts are trimmed and joined by tabs in the order name, address, postal code, town.
    EXPECT_EQ(DokumentDatalinje(QStringLiteral("Olsen Import AS "), QStringLiteral("Havnegata 1"), QStringLiteral("0150"), QStringLiteral("OSLO")),
              QStringLiteral("Olsen Import AS\tHavnegata 1\t0150\tOSLO"));
}

} // namespace
