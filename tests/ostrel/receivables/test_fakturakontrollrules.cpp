// The invoice control's rules as tables of cases: the status text by kind and approval, the
// editing and approval rules by status, the head's differences with and without VAT, which
// differences show red, and the line sums.
#include "ostrel/receivables/fakturakontrollrules.h"

#include <gtest/gtest.h>

using namespace ostrel::receivables;

namespace {

TCurrency C(const char* text)
{
    return TCurrency::Parse(QString::fromLatin1(text));
}

} // namespace

TEST(FakturakontrollRules, StatusTextsAndCommandsByStatus)
{
    const struct {
        int status;
        const char* text;
        const char* caption;
        bool canChange, boxEnabled, editingWhenTicked;
    } cases[] = {
        {0, "Ordre Sendt (Ikke godkjent)", "Godkjenn", true, true, true},
        {1, "Ordre bekreftet (Ikke godkjent)", "Godkjenn", true, true, true},
        {2, "Faktura mottatt (Ikke godkjent)", "Godkjenn", true, true, true},
        {7, " (Ikke godkjent)", "Godkjenn", true, true, true},
        {8, "Ordre Sendt (Godkjent)", "Opphev godkjenning", true, false, false},
        {10, "Faktura mottatt (Godkjent)", "Opphev godkjenning", true, false, false},
        {26, "Faktura mottatt (Godkjent)", "Opphev godkjenning", false, false, false},
        {16, "Ordre Sendt (Godkjent)", "Opphev godkjenning", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(FakturakontrollStatusTekst(c.status), QString::fromUtf8(c.text));
        EXPECT_EQ(GodkjennCaption(c.status), QString::fromUtf8(c.caption));
        EXPECT_EQ(StatusKanEndres(c.status), c.canChange);
        EXPECT_EQ(TillatRedigeringAktiv(c.status), c.boxEnabled);
        EXPECT_EQ(RedigeringTillatt(true, c.status), c.editingWhenTicked);
        EXPECT_FALSE(RedigeringTillatt(false, c.status));
    }
    // No control shown: nothing to approve or edit.
    EXPECT_FALSE(StatusKanEndres(-1));
    EXPECT_FALSE(RedigeringTillatt(true, -1));
}

TEST(FakturakontrollRules, HeadDifferencesAndVat)
{
    // B ordered 1000, D delivered 800 from the order; the control has C 900, E 800, F 1000.
    THodeDiff r = HodeDiff(C("1000"), C("800"), C("900"), C("800"), C("1000"), true, C("25"));
    EXPECT_EQ(r.DiffBekr, C("100"));
    EXPECT_EQ(r.DiffMottatt, C("0"));
    EXPECT_EQ(r.DiffFakt, C("-200"));
    EXPECT_TRUE(r.HarMva);
    EXPECT_EQ(r.Mva, C("200")); // 1000 − 1000 / 1.25
    // Nothing invoiced yet: the VAT of the received total.
    r = HodeDiff(C("0"), C("0"), C("0"), C("500"), C("0"), true, C("25"));
    EXPECT_EQ(r.Mva, C("100"));
    // No rate: no VAT shown.
    EXPECT_FALSE(HodeDiff(C("1"), C("1"), C("1"), C("1"), C("1"), false, C("0")).HarMva);

    const struct {
        const char* diff;
        bool red, faktRed;
    } colours[] = {{"0", false, false}, {"0.05", true, false}, {"0.1", true, false}, {"0.11", true, true}, {"-0.01", true, true}};
    for (const auto& c : colours) {
        SCOPED_TRACE(c.diff);
        EXPECT_EQ(DiffRod(C(c.diff)), c.red);
        EXPECT_EQ(DiffFaktRod(C(c.diff)), c.faktRed);
    }
}

TEST(FakturakontrollRules, LineDifferencesAndRedCells)
{
    const TLinjeDiff d = LinjeDiff(C("12.5"), C("10"), C("12"), C("13"), LinjeSum(C("12"), C("13")));
    EXPECT_EQ(d.DiffMottFaktAntall, C("2"));
    EXPECT_EQ(d.DiffBestFaktPris, C("0.5"));
    EXPECT_EQ(d.MottattSum, C("125"));
    EXPECT_EQ(d.DiffFakt, C("31"));
    EXPECT_EQ(LinjeSum(C("3"), C("0.3333")), C("0.9999")); // four decimals

    const struct {
        QVariant value;
        bool red;
    } cells[] = {{QVariant(), true}, {QStringLiteral(""), true}, {QStringLiteral("0"), false}, {QStringLiteral("3"), false},
                 {QStringLiteral("-1"), true}, {QStringLiteral("2.5"), true}, {QStringLiteral("abc"), true}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(LinjeDiffRod(c.value), c.red);
    }
}
