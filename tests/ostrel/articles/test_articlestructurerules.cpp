// The measure and component rules of the article window's pages as tables of cases.
#include "ostrel/articles/tfraalternativforpakningrules.h"
#include "ostrel/articles/varemaalrules.h"

#include <QHash>
#include <QLocale>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace ostrel::articles;

namespace {

TEST(VareMaalRules, VolumesAndWeights)
{
    // The volume is the product of the three measures divided by 1000: 12.5 x 8 x 4 = 400 gives
    // 0.4 dm³. That case also passes a measure as text, with a point as the decimal mark.
    const struct {
        QVariant h, b, l;
        double dm3, m3;
    } cases[] = {
        {10, 20, 30, 6, 0.006},
        {40, 30, 20, 24, 0.024},
        {QStringLiteral("12.5"), 8, 4, 0.4, 0.0004},
        {{}, 20, 30, 0, 0}, // an empty operand counts 0
        {0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h.toString().toStdString());
        EXPECT_DOUBLE_EQ(VolumDm3(c.h, c.b, c.l), c.dm3);
        // The result of the first function is fed to the second, which divides by 1000 once more.
        EXPECT_DOUBLE_EQ(DmTilM3(VolumDm3(c.h, c.b, c.l)), c.m3);
    }
    EXPECT_DOUBLE_EQ(GramTilKg(1500), 1.5);
    EXPECT_DOUBLE_EQ(GramTilKg(QVariant()), 0);
    EXPECT_EQ(MaalTekst(0), QString()) << "zero shows as empty";
    // Without a second argument the text gets two decimals; with one, as in the next check, that
    // many.
    EXPECT_EQ(MaalTekst(1234.5), QStringLiteral("1\u00A0234,50"));
    EXPECT_EQ(MaalTekst(0.006, 4), QStringLiteral("0,0060"));
}

TEST(VareMaalRules, KilogramBoxes)
{
    // Read the Norwegian way whatever the process's locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Restores the process-wide default even if an ASSERT ends the test early.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(saved); });
    // A comma is the decimal mark even with three digits behind it, so "1,234" is 1234 g and not
    // 1234 kg. Thousands may be parted by a plain or a no-break space. Empty text and text with a
    // unit give no value at all, which keeps them apart from a weight of 0.
    const struct {
        const char* text;
        std::optional<double> gram;
    } cases[] = {
        {"1,5", 1500},
        {"2,5", 2500},
        {"0,001", 1},
        {"2.5", 2500},
        {"35", 35000},
        {"1 234,5", 1234500},
        {"1\u00a0234,5", 1234500},
        {"1,234", 1234},
        {"", std::nullopt},
        {"tre", std::nullopt},
        {"1,5 kg", std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        const auto g = KgTekstTilGram(QString::fromUtf8(k.text));
        // Whether there is a value is settled before it is read; reading an empty optional would
        // be undefined.
        ASSERT_EQ(g.has_value(), k.gram.has_value());
        if (g) {
            EXPECT_DOUBLE_EQ(*g, *k.gram);
        }
    }
}

TEST(VareMaalRules, RequiredMeasureGroups)
{
    const TMaalVerdier filled{.Kartong = {40, 30, 20}, .Dpak = {1, 2, 3}, .Brutto = {10, 20, 30}};
    // The variants are copies of the filled set with one measure taken out, so a message can only
    // be due to that one gap.
    TMaalVerdier twoCarton = filled;
    twoCarton.Kartong[2] = QVariant();
    TMaalVerdier blankDpak = filled;
    blankDpak.Dpak[0] = QStringLiteral(" ");
    TMaalVerdier none;
    // An empty message means that nothing stands in the way of saving. A measure of blanks counts
    // as missing, and a gap matters only in a group that is required. With all groups required and
    // empty, only the carton's message is given.
    const struct {
        const char* what;
        TMaalKrav krav;
        TMaalVerdier verdier;
        const char* message;
    } cases[] = {
        {"nothing required", {}, none, ""},
        {"all filled", {true, true, true}, filled, ""},
        {"two of three carton measures", {.Kartong = true}, twoCarton, "Du må oppgi kartongmål for å lagre"},
        {"carton not required", {.Dpak = true}, twoCarton, ""},
        {"blank D-PAK", {.Dpak = true}, blankDpak, "Du må oppgi DPAK-mål for å lagre"},
        {"gross", {.Brutto = true}, none, "Du må oppgi bruttomål for å lagre"},
        {"carton is checked first", {true, true, true}, none, "Du må oppgi kartongmål for å lagre"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SjekkPakrevdeMaal(c.krav, c.verdier), QString::fromUtf8(c.message));
    }
}

TEST(DelvareRules, ComponentStructureNeverLeadsBackOnItsPath)
{
    using Tree = QHash<QString, QStringList>;
    // The tree maps an article to its direct components. What matters is a repeat on one path: D
    // reached through both Y and Z is fine, but X > Y > X is refused even though M is not part of
    // it, since following it would not end.
    const struct {
        const char* what;
        Tree tree;
        const char* main;
        const char* component;
        TDelvareSjekk expected;
    } cases[] = {
        {"A -> B -> C, then C gets A", {{"A", {"B"}}, {"B", {"C"}}}, "C", "A", TDelvareSjekk::Rekursjon},
        {"diamond: X has Y and Z, both have D", {{"X", {"Y", "Z"}}, {"Y", {"D"}}, {"Z", {"D"}}}, "M", "X", TDelvareSjekk::Ok},
        {"itself in lower case", {}, "AB100", "ab100", TDelvareSjekk::SegSelv},
        {"the main article deep below", {{"X", {"Y"}}, {"Y", {"Z"}}, {"Z", {"m"}}}, "M", "X", TDelvareSjekk::Rekursjon},
        {"a cycle below that misses the main article", {{"X", {"Y"}}, {"Y", {"X"}}}, "M", "X", TDelvareSjekk::Rekursjon},
        {"a number that is no article", {}, "M", "FINNES-IKKE", TDelvareSjekk::Ok},
        {"shared leaf on two levels", {{"X", {"D", "Y"}}, {"Y", {"D"}}}, "M", "X", TDelvareSjekk::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Tree tree = c.tree;
        // The rule gets the components through a function, so it runs here without a database.
        // QHash::value returns an empty list for an unknown key, which makes a number that is no
        // article a plain leaf.
        EXPECT_EQ(SjekkDelvare(QString::fromLatin1(c.main), QString::fromLatin1(c.component),
                               [&tree](const QString& a) { return tree.value(a); }),
                  c.expected);
    }
}

TEST(ForpakningRules, AssortmentLeavesWithTheirPath)
{
    // A row is its id, its name and its parent's id. Only rows without children are expected, each
    // with the names from the top joined by points. "Løs" comes first in its rows but last in the
    // result, so the paths do not follow the row order. Z is not in the circle of X and Y but
    // hangs below it, and is lifted to the top as well.
    const struct {
        const char* what;
        QList<TKategoriRad> rows;
        QStringList leaves;
    } cases[] = {
        {"children before their parent", {{3, "Bord", 1}, {1, "Møbler", {}}, {2, "Stoler", 1}}, {"Møbler.Bord", "Møbler.Stoler"}},
        {"three levels", {{1, "A", {}}, {2, "B", 1}, {3, "C", 2}, {4, "D", {}}}, {"A.B.C", "D"}},
        {"a missing parent stands at the top", {{5, "Løs", 99}, {1, "A", {}}}, {"A", "Løs"}},
        {"parents in a circle stand at the top", {{1, "X", 2}, {2, "Y", 1}, {3, "Z", 1}}, {"X", "Y", "Z"}},
        {"itself as parent", {{7, "Selv", 7}}, {"Selv"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList got;
        for (const TKategoriBlad& leaf : KategoriBlader(c.rows))
            got << leaf.Sti;
        EXPECT_EQ(got, c.leaves);
    }
}

} // namespace
