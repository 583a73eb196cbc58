// The product wizard's rules as tables of cases: number and name pieces, the fitting of
// numbers to the mask, the mask check, the variant matrix and the checks of the matrix page.
#include "ostrel/newproducts/tfrmproduktwizardrules.h"
#include "ostrel/newproducts/tfrmvarevariantendringrules.h"

#include <gtest/gtest.h>

using namespace ostrel::newproducts;

namespace {

// Both getters walk the pieces by ascending priority, but a number is joined without a separator
// and a name with spaces. Among equal priorities the piece added last comes first: "01" and "R"
// both have priority 1 and "R" was added later, so the number is R, 01, XL.
TEST(ProduktWizardRules, PiecesComeInPriorityOrderTheLaterOfEqualPrioritiesFirst)
{
    TVa_IdCollection number;
    number.Add(2, "XL");
    number.Add(1, "01");
    number.Add(1, "R");
    EXPECT_EQ(number.GetVa_Id(), "R01XL");
    // Reading takes the pieces out, so a caller must keep the returned string. The second
    // GetVa_Navn below shows the same: it gives an empty string, not the name again.
    EXPECT_TRUE(number.IsEmpty());

    TVa_IdCollection name;
    name.Add(5, "Large");
    name.Add(3, "Rød");
    EXPECT_EQ(name.GetVa_Navn(), "Rød Large");
    EXPECT_EQ(name.GetVa_Navn(), "");
}

// The mask's places minus the length of one part give the room left for the other. With 6 places,
// product 1234 and codes 01XL: ShortenProduct keeps 6 - 4 = 2 characters of the product,
// ShortenLeadingAttribute the last 2 of the codes (XL), ShortenLastAttribute the first 2 (01).
// None joins both parts whole, even beyond the mask. When the codes are the part cut, a product
// number longer than the mask stays uncut and the codes vanish.
TEST(ProduktWizardRules, NumbersAreFittedToTheMaskLength)
{
    struct Case {
        const char* mask;
        const char* product;
        const char* codes;
        TNumberFitting fitting;
        const char* expected;
    } cases[] = {
        {"AAAAAA;0;_", "1234", "01XL", TNumberFitting::None, "123401XL"},
        {"AAAAAA;0;_", "1234", "01XL", TNumberFitting::ShortenProduct, "1201XL"},
        {"AAAAAA;0;_", "1234", "01XL", TNumberFitting::ShortenLeadingAttribute, "1234XL"},
        {"AAAAAA;0;_", "1234", "01XL", TNumberFitting::ShortenLastAttribute, "123401"},
        {"", "1234", "01XL", TNumberFitting::ShortenProduct, "123401XL"},            // no mask: no fitting
        {"AAA-AAA;0;_", "12", "01XL", TNumberFitting::ShortenProduct, "1201XL"},      // "-" is no place with ";0"
        {"<AAAA>", "12", "01XL", TNumberFitting::ShortenProduct, "01XL"},             // "<" and ">" are no places
        {"AAAAAA;0;_", "12", "01", TNumberFitting::ShortenLastAttribute, "1201"},     // fitting applies also when short
        {"AAAAAA;0;_", "1234567", "01", TNumberFitting::ShortenLastAttribute, "1234567"}, // no room for codes
        {"AAAAAA;0;_", " 1234 ", "01XL", TNumberFitting::None, "123401XL"},           // the product number trimmed
    };
    // MaskLength turns the mask text into the count of places that the fitting works with. For an
    // empty mask ComposeArticleNumber must take that count as "no limit" rather than as zero room,
    // or the product number would be cut away.
    for (const Case& c : cases)
        EXPECT_EQ(ComposeArticleNumber(c.product, c.codes, MaskLength(c.mask), c.fitting), c.expected)
            << c.mask << " " << c.product << " " << int(c.fitting);
}

// Each mask character decides what its place in the number accepts: "#" takes digits, "L" letters
// of either case, "_" a space, and "-" stands for itself unless ";0" drops it from the number. An
// empty mask accepts any number. A number longer than the places never fits, while a shorter one
// fits only if the remaining places are optional or the mask has no ";" part.
TEST(ProduktWizardRules, MaskCheckPlaceByPlace)
{
    struct Case {
        const char* mask;
        const char* number;
        bool fits;
    } cases[] = {
        {"", "anything at all", true},
        {"AAAAAA;0;_", "1234XL", true},
        {"AAAAAA;0;_", "123401XL", false},   // longer than the mask's places
        {"AAAAAA;0;_", "1234", false},       // required places left
        {"aaaaaa;0;_", "1234", true},        // optional places may stay empty
        {"######", "12345", true},           // without ";" the rest is not examined
        {"###", "12a", false},
        {"LL##", "ab12", true},
        {"LL##", "1b12", false},
        {"99", "12", false},                 // "9" takes no character
        {"CC", "%&", true},
        {"##-##;0;_", "1234", true},         // "-" removed with ";0"
        {"##-##", "12-34", true},            // kept without ";0"
        {"##-##", "12.34", false},
        {"#_#", "1 2", true},
        {"#!#", "1x2", false},
        {"AAA", "ÆØÅ", false},               // letters A to Z only
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitsMask(QString::fromUtf8(c.number), c.mask), c.fits) << c.mask << " / " << c.number;
}

// The values are handed over by position, so the order must follow the members of
// TWizardAttribute. prio places the attribute's code in the article number and namePrio its value
// in the article name; the two are independent, so number and name may list the attributes in
// opposite order.
TWizardAttribute Attribute(int id, const char* name, int prio, QList<TWizardValue> values, bool inName = false, int namePrio = 0)
{
    return {id, name, prio, inName, namePrio, values};
}

TEST(ProduktWizardRules, MatrixOfTwoAttributesGoesThroughEveryCombinationTheFirstOutermost)
{
    TMatrixInput in;
    in.ProductNumber = "P";
    in.ProductName = "Genser";
    in.Attributes = {Attribute(1, "Farge", 1, {{11, "Rød", "R"}, {12, "Blå", "B"}, {13, "Grønn", "G"}}, true, 1),
                     Attribute(2, "Str", 2, {{21, "S", "S"}, {22, "M", "M"}, {23, "L", "L"}, {24, "XL", "X"}}, true, 2)};
    // -1 can't come from the progress callback, so it still standing afterwards proves that the
    // callback was not called.
    int told = -1;
    const TMatrix m = BuildMatrix(in, [&told](int n) { told = n; });
    // An assertion that ends the test, because row 8 is read by index below.
    ASSERT_EQ(m.Rows.size(), 12);
    EXPECT_EQ(m.Combinations, 12);
    EXPECT_EQ(told, -1); // fewer than 50 combinations
    // Sorted by number; every combination once with its links, text and name.
    QStringList numbers;
    for (const TMatrixRow& r : m.Rows)
        numbers << r.Va_Id;
    EXPECT_EQ(numbers.join(' '), "PBL PBM PBS PBX PGL PGM PGS PGX PRL PRM PRS PRX");
    // Index 8 is PRL, the first of the Rød rows after four Blå and four Grønn ones. Its value ids
    // follow the order of the attributes: 11 for Rød, then 23 for L.
    const TMatrixRow& rm = m.Rows[8];
    EXPECT_EQ(rm.Values, (QList<int>{11, 23}));
    EXPECT_EQ(rm.Va_AttributterTekst, "Farge: Rød, Str: L");
    EXPECT_EQ(rm.Va_Navn, "Genser Rød L");
    // With no articles and no default article in the input, a generated row is removable and is
    // not the standard.
    EXPECT_TRUE(rm.KanSlettes);
    EXPECT_FALSE(rm.Standard);
}

TEST(ProduktWizardRules, MatrixNamesNumbersAndMergedArticles)
{
    // Built anew for each case, so that one case's change can't leak into the next. Farge comes
    // first in the number but second in the name, which gives 123401XL but "Jakke Large Rød". The
    // plain number has 8 characters against a mask of 6 places, so BuildMatrix itself doesn't
    // enforce the mask; CheckMatrix does.
    const auto base = [] {
        TMatrixInput in;
        in.ProductNumber = "1234";
        in.ProductName = "Jakke";
        in.Mask = "AAAAAA;0;_";
        in.Attributes = {Attribute(1, "Farge", 1, {{11, "Rød", "01"}}, true, 2),
                         Attribute(2, "Str", 2, {{21, "Large", "XL"}, {22, "Small", "S"}}, true, 1)};
        return in;
    };
    struct Case {
        const char* what;
        std::function<void(TMatrixInput&)> change;
        const char* rows; // number=name [*: standard] [!: not new], by number
    } cases[] = {
        {"plain", [](TMatrixInput&) {}, "123401S=Jakke Small Rød 123401XL=Jakke Large Rød"},
        {"product name on all", [](TMatrixInput& in) { in.ProductNameOnAll = true; }, "123401S=Jakke 123401XL=Jakke"},
        {"group word", [](TMatrixInput& in) { in.GroupName = " herre "; },
         "123401S=Jakke herre Small Rød 123401XL=Jakke herre Large Rød"},
        {"fitted", [](TMatrixInput& in) { in.Fitting = TNumberFitting::ShortenProduct; },
         "1201XL=Jakke Large Rød 12301S=Jakke Small Rød"},
        {"same priorities: the later attribute first",
         [](TMatrixInput& in) { in.Attributes[1].VarenrPrioritet = 1; }, "1234S01=Jakke Small Rød 1234XL01=Jakke Large Rød"},
        {"an article of the product keeps its number and name, and is the standard",
         [](TMatrixInput& in) {
             // The article is matched by its value ids: {11, 21} is Rød and Large, so it replaces
             // the generated 123401XL instead of standing beside it. The default article is
             // compared without regard to case.
             in.Articles = {{"J-R-XL", "Jakke rød XL gammel", {11, 21}}};
             in.ArticlesAtStart = {"J-R-XL"};
             in.DefaultArticle = "j-r-xl";
         },
         "123401S=Jakke Small Rød J-R-XL=Jakke rød XL gammel*!"},
        {"an article of the product outside the chosen values is merged in",
         [](TMatrixInput& in) {
             // Value 99 belongs to neither attribute, so no combination matches and the article
             // gets a row of its own. Being listed in ArticlesAtStart, not merely in Articles, is
             // what makes a row impossible to remove; the next case leaves that list empty and the
             // mark is gone.
             in.Articles = {{"0001", "Jakke gammel", {99}}};
             in.ArticlesAtStart = {"0001"};
         },
         "0001=Jakke gammel! 123401S=Jakke Small Rød 123401XL=Jakke Large Rød"},
        {"an article added to the product since the wizard opened can go",
         [](TMatrixInput& in) { in.Articles = {{"0001", "Jakke gammel", {99}}}; },
         "0001=Jakke gammel 123401S=Jakke Small Rød 123401XL=Jakke Large Rød"},
    };
    for (const Case& c : cases) {
        TMatrixInput in = base();
        c.change(in);
        QStringList rows;
        // Each row becomes one string, so a wrong number, name, flag or order shows in a single
        // comparison. In the fitted case the product is cut row by row: XL leaves 6 - 4 = 2
        // characters (1201XL), S leaves 6 - 3 = 3 (12301S).
        for (const TMatrixRow& r : BuildMatrix(in).Rows)
            rows << r.Va_Id + "=" + r.Va_Navn + (r.Standard ? "*" : "") + (r.KanSlettes ? "" : "!");
        EXPECT_EQ(rows.join(' '), c.rows) << c.what;
    }
}

TEST(ProduktWizardRules, LongNamesAreCutAndWarnedOncePerRun)
{
    TMatrixInput in;
    in.ProductNumber = "9";
    in.ProductName = QString(93, 'n');
    in.Attributes = {Attribute(1, "Farge", 1, {{11, "Rødrød", "R"}, {12, "Blå", "B"}}, true, 1),
                     Attribute(2, "Str", 2, {{21, "S", "S"}, {22, "M", "M"}}, true, 2)};
    const TMatrix m = BuildMatrix(in);
    // "Rødrød S" and "Rødrød M" make 102 characters: one warning for the run of Rødrød; Blå fits.
    ASSERT_EQ(m.Warnings.size(), 1);
    // The warning names 9RS although 9RM sorts before it: warnings arise while the combinations
    // are built, in the order of the values, and the rows are sorted by number afterwards.
    EXPECT_EQ(m.Warnings[0], "Lengden på varenavnet overstiges. Maks lengde er 100. Lengden på 9RS er 102.");
    for (const TMatrixRow& r : m.Rows)
        EXPECT_EQ(r.Va_Navn.size(), kVa_NavnWidth);
}

TEST(ProduktWizardRules, ProgressIsToldEveryFiftyCombinations)
{
    TMatrixInput in;
    in.ProductNumber = "P";
    QList<TWizardValue> a, b;
    // Two-digit codes here and one-digit codes below give each of the 12 x 10 combinations its own
    // number, P000 to P119.
    for (int i = 0; i < 12; ++i)
        a.append({100 + i, QString::number(i), QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))});
    for (int i = 0; i < 10; ++i)
        b.append({200 + i, QString::number(i), QString::number(i)});
    in.Attributes = {Attribute(1, "A", 1, a), Attribute(2, "B", 2, b)};
    QList<int> told;
    EXPECT_EQ(BuildMatrix(in, [&told](int n) { told << n; }).Rows.size(), 120);
    // Only full fifties are reported; the remaining 20 combinations bring no closing call with
    // 120.
    EXPECT_EQ(told, (QList<int>{50, 100}));
}

// CheckMatrix returns the first fault it meets, so the order of its checks decides which message
// the user sees. Row is the index of the row at fault, or -1 when the fault belongs to no single
// row.
TEST(ProduktWizardRules, MatrixChecksInTheirOrder)
{
    // Two new variants and one article that existed before, with a standard set: a matrix that
    // passes, so that each case breaks only what it changes.
    const auto rows = [] {
        QList<TMatrixRow> r(3);
        r[0].Va_Id = "1234R";
        r[1].Va_Id = "1234B";
        r[2].Va_Id = "OLD1";
        r[2].KanSlettes = false;
        r[0].Standard = true;
        return r;
    };
    // Stands for the lookup that returns those of the given numbers which are already in use
    // elsewhere; here none are.
    const auto none = [](const QStringList&) { return QStringList(); };
    struct Case {
        const char* what;
        std::function<void(QList<TMatrixRow>&)> change;
        QString mask;
        bool editing;
        std::function<QStringList(const QStringList&)> used;
        QString message; // empty: no fault
        int row;
    } cases[] = {
        {"all fine", [](QList<TMatrixRow>&) {}, "", true, none, "", -1},
        {"empty number", [](QList<TMatrixRow>& r) { r[1].Va_Id = "  "; r[0].Va_Id = r[2].Va_Id; }, "", true, none,
         "Alle varer må ha et varenummer", 1},
        {"a number twice, case aside", [](QList<TMatrixRow>& r) { r[1].Va_Id = "1234r"; }, "", true, none,
         "Varenummer 1234r kan ikke brukes på to forskjellige varianter", 1},
        {"numbers of other products", [](QList<TMatrixRow>&) {}, "", true,
         [](const QStringList& n) { return n; }, "Varenummer(ene) 1234R,1234B er allerede brukt.", -1},
        {"a number outside the mask", [](QList<TMatrixRow>&) {}, "#####", true, none,
         "Du må oppgi en gyldig formattering av varenummeret", 0},
        {"an existing article outside the mask too", [](QList<TMatrixRow>& r) { r[0].Va_Id = "12345"; r[1].Va_Id = "12346"; },
         "#####", true, none, "Du må oppgi en gyldig formattering av varenummeret", 2},
        {"an existing article removed", [](QList<TMatrixRow>& r) { r.removeLast(); }, "", true, none,
         "Du kan ikke fjerne varianter. Varenummer OLD1 må også være med.", -1},
        {"no standard", [](QList<TMatrixRow>& r) { r[0].Standard = false; }, "", true, none, "Du må angi en standard variant", -1},
    };
    for (const Case& c : cases) {
        QList<TMatrixRow> r = rows();
        c.change(r);
        const auto fault = CheckMatrix(r, {"OLD1"}, c.mask, c.editing, c.used);
        EXPECT_EQ(fault ? fault->Message : QString(), c.message) << c.what;
        // Row can be read only when there is a fault; a passing matrix returns nothing to look
        // into.
        if (fault)
            EXPECT_EQ(fault->Row, c.row) << c.what;
    }
    // Only numbers that were no article of the product are asked about.
    QStringList asked;
    // OLD1 is left out of the question, since it would otherwise be reported as used by its own
    // product. The numbers are passed on in row order.
    CheckMatrix(rows(), {"OLD1"}, "", true, [&asked](const QStringList& n) { asked = n; return QStringList(); });
    EXPECT_EQ(asked, (QStringList{"1234R", "1234B"}));
}

} // namespace

namespace {

TEST(VareVariantEndringRules, TheFieldListAndThePlanOfACopy)
{
    // The list's order matters beyond display: PlanCopy takes its ticks by position in it.
    const QList<TUpdateItem>& items = UpdateItems();
    ASSERT_EQ(items.size(), 59);
    EXPECT_EQ(items.first().Caption, "Navn");
    EXPECT_EQ(items.last().Caption, "Dokumenter");
    // Commas, semicolons and spaces all separate names, and several in a row leave no empty name
    // between them.
    EXPECT_EQ(SplitColumnNames("Va_Vu_Id, Va_SisteVaremottakKurs;Va_Toll  Va_Navn"),
              (QStringList{"Va_Vu_Id", "Va_SisteVaremottakKurs", "Va_Toll", "Va_Navn"}));
    const auto index = [&items](const char* caption) {
        for (int i = 0; i < items.size(); ++i)
            if (items[i].Caption == QString::fromUtf8(caption))
                return i;
        return -1;
    };
    // A ticked field adds either columns of the article or a group named after a related table;
    // "Valuta og kurs" alone adds two columns. The groups come out in a fixed order, not in that
    // of the ticks: Priser is ticked before Tolltariffnummer, yet VareTollTariff precedes Pris.
    struct Case {
        QStringList ticked;
        QStringList columns, groups;
    } cases[] = {
        {{}, {}, {}},
        {{"Valuta og kurs"}, {"Va_Vu_Id", "Va_SisteVaremottakKurs"}, {}},
        {{"Priser", "Navn", "Dokumenter", "Tolltariffnummer"}, {"Va_Navn"}, {"VareTollTariff", "Pris", "DokumentVare"}},
        {{"Mål og vekt", "Partinummer", "Plassering", "Internetvaretype", "Varebilder"}, {"Va_PartiNr"},
         {"VareVarebilde", "VareDimensjoner", "VareReol", "InternetVareVaretype"}},
    };
    for (const Case& c : cases) {
        QList<bool> ticked(items.size(), false);
        for (const QString& caption : c.ticked) {
            // Stops at a caption that isn't in the list, before its index of -1 is used to write
            // into the ticks.
            ASSERT_GE(index(caption.toUtf8().constData()), 0) << caption.toStdString();
            ticked[index(caption.toUtf8().constData())] = true;
        }
        const TCopyPlan plan = PlanCopy(ticked);
        EXPECT_EQ(plan.Columns, c.columns) << c.ticked.join(',').toStdString();
        EXPECT_EQ(plan.Groups, c.groups) << c.ticked.join(',').toStdString();
        EXPECT_EQ(plan.IsEmpty(), c.ticked.isEmpty());
    }
}

} // namespace
