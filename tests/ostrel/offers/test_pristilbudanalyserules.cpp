// The rules of judging a campaign as tables of cases: the comparison period's warnings, the
// target breakdown's whole numbers (halves to even), the page captions and the colours of a
// competitor's price.
#include "ostrel/offers/pristilbudanalyserules.h"

#include "core/exception.h"

#include <gtest/gtest.h>

using namespace ostrel::offers;

namespace {
TCurrency C(const char* v)
{
    return TCurrency::Parse(QLatin1String(v));
}
} // namespace

TEST(PristilbudAnalyseRules, ComparisonWarnings)
{
    const QDate k1(2026, 3, 2), k7(2026, 3, 8);
    const struct {
        QDate from, to;
        const char* length;
        bool overlap;
    } cases[] = {
        // 7 days against 14 days, apart.
        {QDate(2025, 3, 3), QDate(2025, 3, 16), "Kampanjeperioden er 7 dager, men sammenlignes med en periode på 14 dager!", false},
        // Equal lengths, apart: nothing.
        {QDate(2025, 3, 3), QDate(2025, 3, 9), "", false},
        // Equal lengths sharing the campaign's last day.
        {QDate(2026, 3, 8), QDate(2026, 3, 14), "", true},
        // Ending the day before the campaign begins does not overlap.
        {QDate(2026, 2, 23), QDate(2026, 3, 1), "", false},
        // One day inside the campaign.
        {QDate(2026, 3, 5), QDate(2026, 3, 5), "Kampanjeperioden er 7 dager, men sammenlignes med en periode på 1 dager!", true},
    };
    for (const auto& c : cases) {
        const TComparisonWarnings w = CompareWarnings(k1, k7, c.from, c.to);
        EXPECT_EQ(w.Length, QString::fromUtf8(c.length)) << c.from.toString().toStdString();
        EXPECT_EQ(!w.Overlap.isEmpty(), c.overlap) << c.from.toString().toStdString();
    }
    EXPECT_EQ(CompareWarnings(k1, k7, QDate(2026, 4, 1), QDate(2026, 4, 1)).Overlap, QString());
    try {
        CompareWarnings(k1, k7, QDate(2025, 3, 9), QDate(2025, 3, 3));
        ADD_FAILURE() << "an end before the start was taken";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ugyldig datointervall oppgitt"));
    }
    const auto [f, t] = DefaultComparison(QDate(2026, 2, 23), QDate(2026, 3, 1));
    EXPECT_EQ(f, QDate(2025, 2, 23));
    EXPECT_EQ(t, QDate(2025, 3, 1));
}

TEST(PristilbudAnalyseRules, WholeNumbersRoundHalvesToEven)
{
    const struct {
        const char* value;
        qint64 whole;
    } cases[] = {{"0.5", 0}, {"1.5", 2}, {"2.5", 2}, {"2.5001", 3}, {"-2.5", -2}, {"-3.5", -4}, {"7.4999", 7}, {"10", 10}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(C(c.value)), c.whole) << c.value;
}

TEST(PristilbudAnalyseRules, TargetsPerGroupAndPage)
{
    // Target 100 000: a group with 12.5 % estimated at 13 000 for 400 units.
    TTargetFigures g = GroupTargets(C("100000"), C("12.5"), C("13000"), C("400"));
    EXPECT_EQ(g.OmsetningEtterMaal, 12500);
    EXPECT_EQ(g.Avvik, C("500"));
    EXPECT_EQ(g.Snittpris, 32); // 32.5 to the even number
    // An estimated volume of 0 shows the estimated turnover as the average price.
    g = GroupTargets(C("100000"), C("10"), C("8000"), C("0"));
    EXPECT_EQ(g.Snittpris, 8000);
    EXPECT_EQ(g.Avvik, C("-2000"));
    // Target 2 025 with 10 %: 202.5 goes to 202.
    EXPECT_EQ(GroupTargets(C("2025"), C("10"), C("0"), C("0")).OmsetningEtterMaal, 202);

    // A page: its share of all pages, and no average price without a volume.
    TTargetFigures p = PageTargets(C("100000"), C("20"), C("25000"), C("0"), C("200000"));
    EXPECT_EQ(p.OmsetningEtterMaal, 20000);
    EXPECT_EQ(p.Avvik, C("5000"));
    EXPECT_EQ(p.AndelAvKampanje, 12); // 12.5 to the even number
    EXPECT_FALSE(p.Snittpris.has_value());
    // No turnover on any page: the total is taken as 1.
    p = PageTargets(C("0"), C("0"), C("3"), C("2"), C("0"));
    EXPECT_EQ(p.AndelAvKampanje, 300);
    EXPECT_EQ(p.Snittpris, 2); // 1.5 to the even number
}

TEST(PristilbudAnalyseRules, PageCaptions)
{
    const struct {
        int page, last;
        const char* caption;
    } cases[] = {{1, 8, "Forside"}, {8, 8, "Siste side"}, {4, 8, "Side 4"}, {1, 1, "Forside"}, {3, 0, "Side 3"}};
    for (const auto& c : cases)
        EXPECT_EQ(PageCaption(c.page, c.last), QLatin1String(c.caption)) << c.page;
}

TEST(PristilbudAnalyseRules, CompetitorColours)
{
    const struct {
        QVariant best, theirs;
        unsigned colour;
    } cases[] = {{QVariant(QStringLiteral("199.00")), QVariant(QStringLiteral("189.50")), kLightRed},
                 {QVariant(QStringLiteral("179.00")), QVariant(QStringLiteral("189.50")), kLightGreen},
                 {QVariant(QStringLiteral("189.50")), QVariant(QStringLiteral("189.5")), 0},
                 {QVariant(), QVariant(QStringLiteral("189.50")), 0},
                 {QVariant(QStringLiteral("189.50")), QVariant(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CompetitorCellColour(c.best, c.theirs), c.colour) << c.best.toString().toStdString();
}
