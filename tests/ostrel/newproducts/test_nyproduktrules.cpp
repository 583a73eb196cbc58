// The new-product window's rules as tables of cases: size text and code, article numbers and
// their shown form, names, complete rows, cost prices (through the shared article price rules),
// category prices and their staged form, margins, volumes and the checks before creation.
#include "ostrel/newproducts/tnyproduktvareformrules.h"

#include <gtest/gtest.h>

using namespace ostrel::newproducts;

namespace {

// Amounts are written as decimal text with a point, so an expected value such as 140.6 is handed
// to TCurrency as text and not as a double literal.
TCurrency M(const char* text) { return TCurrency::Parse(QString::fromLatin1(text)); }

// The code comes from the second measure as three digits: 7 is padded to 007, 12.5 loses its
// separator and becomes 125, and 1234 is cut to 123. The text keeps the number as entered, with a
// decimal comma. In the diameter row the second measure is missing; the expected code 300 then
// equals the fourth measure, while the text shows the sixth. In the first row the fourth measure,
// 0.5, appears in neither result. No measures give two empty strings, not a code of zeros.
TEST(NyProduktRules, SizeTextAndCodeFromTheNetMeasures)
{
    struct Case {
        TNetMeasures m;
        const char* text;
        const char* code;
    } cases[] = {
        {{20, 30, 40, 0.5, 500, std::nullopt}, "20x30x40 cm 500 ml", "030"},
        {{std::nullopt, 25, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "25 cm", "025"},
        {{std::nullopt, 12.5, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "12,5 cm", "125"},
        {{std::nullopt, 7, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "7 cm", "007"},
        {{std::nullopt, 1234, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "1234 cm", "123"},
        {{std::nullopt, std::nullopt, std::nullopt, 300, std::nullopt, 3}, "ø 3", "300"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        // The text needs UTF-8 because of the ø, while the codes are plain digits. The size code
        // has no label of its own, so a failure prints the size text beside it.
        EXPECT_EQ(DimensionText(c.m), QString::fromUtf8(c.text));
        EXPECT_EQ(DimensionCode(c.m), QString::fromLatin1(c.code)) << c.text;
    }
}

// The number is the trimmed product number, then the size part, then the colour part. "25 cm" is
// not in the lookup list, so its part is the code of the measures, 025; "rød" finds "Rød" in spite
// of the case and gives 01, which makes 1000 + 025 + 01. "Large" is in the list, so its text L is
// used although the measures would give 025.
TEST(NyProduktRules, ArticleNumberFromProductSizeAndColour)
{
    // The first number tells the kinds apart, 0 for the two colours and 1 for the size. The last
    // text is what goes into the article number, so Sort contributes SOR, not its name.
    const QList<TLookupValue> lookup{{0, 1, 11, QStringLiteral("Rød"), QStringLiteral("01")},
                                     {0, 1, 12, QStringLiteral("Sort"), QStringLiteral("SOR")},
                                     {1, 2, 21, QStringLiteral("Large"), QStringLiteral("L")}};
    const TNetMeasures l25{std::nullopt, 25, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    struct Case {
        const char* size;
        const char* colour;
        TNetMeasures m;
        // With open false the size and colour add nothing, even when both could be resolved. With
        // fennik true the listed size text is passed over, but the colour text is still taken from
        // the list.
        bool open, fennik;
        const char* number;
    } cases[] = {
        {"25 cm", "rød", l25, true, false, "100002501"},
        {"Large", "Sort", l25, true, false, "1000LSOR"},
        {"Large", "Sort", l25, true, true, "1000025SOR"}, // Fennik: the size code from the measures
        {"25 cm", "Grønn", l25, true, false, "1000025"},  // a colour outside the list adds nothing
        {"25 cm", "Rød", l25, false, false, "1000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildArticleNumber(QStringLiteral(" 1000 "), QString::fromUtf8(c.size), QString::fromUtf8(c.colour), c.m, lookup,
                                     c.open, c.fennik),
                  QString::fromLatin1(c.number))
            << c.size << " " << c.colour;
    // Nine characters are shown in groups of 4, 3 and 2. The seven-character number, which has no
    // colour part, comes back without hyphens.
    EXPECT_EQ(ShownArticleNumber(QStringLiteral("100002501")), "1000-025-01");
    EXPECT_EQ(ShownArticleNumber(QStringLiteral("1000025")), "1000025");
    // The flag narrows the choice: 01 is offered without it and refused with it, while SOR passes
    // even with spaces around it.
    EXPECT_TRUE(OfferColour(QStringLiteral("01"), false));
    EXPECT_FALSE(OfferColour(QStringLiteral("01"), true));
    EXPECT_TRUE(OfferColour(QStringLiteral(" SOR "), true));
}

TEST(NyProduktRules, NamesAndCompleteRows)
{
    // Stray spaces in the product name and the colour do not reach the result; the size comes
    // before the colour, and the colour is put in lower case.
    EXPECT_EQ(BuildVariantName(QStringLiteral("Jakke "), QStringLiteral("Jakke Herre"), QStringLiteral("Herre"),
                               QStringLiteral("25 cm"), QStringLiteral(" Rød "), QString()),
              QStringLiteral("Jakke Herre 25 cm rød"));
    // With no name part in the third argument the fuller name still leads. The empty colour leaves
    // no double space, and the last argument closes the name.
    EXPECT_EQ(BuildVariantName(QStringLiteral("Jakke"), QStringLiteral("Jakke Dame"), QString(), QStringLiteral("M"),
                               QString(), QStringLiteral("ny")),
              "Jakke Dame M ny");
    // Fifty x, a space and y would be 52 characters, so this pins the cap of 50 on a variant name.
    EXPECT_EQ(BuildVariantName(QString(50, QLatin1Char('x')), {}, QStringLiteral("y"), {}, {}, {}).size(), 50);
    EXPECT_EQ(FullProductName(QStringLiteral(" Jakke "), QStringLiteral(" Herre ")), "Jakke Herre");
    // Article number, colour and size must each hold something other than spaces. The three
    // refused rows blank one of them at a time.
    struct Case {
        const char *va, *colour, *size;
        bool savable;
    } cases[] = {{"100002501", "Rød", "25 cm", true}, {" ", "Rød", "25 cm", false},
                 {"1000", "", "25 cm", false},       {"1000", "Rød", " ", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsSavable(QString::fromLatin1(c.va), QString::fromUtf8(c.colour), QString::fromLatin1(c.size)), c.savable)
            << c.va << "/" << c.size;
}

// Freight is passed here as a fraction (0.05) but duty in percent (10), so the two arguments
// cannot be swapped. The miscellaneous cost is added last, outside the rate: 1155 + 5 = 1160. A
// negative duty is ignored: 80 with duty -1 and cost 1 gives 81, not 80.2.
TEST(NyProduktRules, CostPricesOfTheProductAndOfACostPriceType)
{
    TCurrencyRate ten{true, std::nullopt, std::nullopt, M("10"), M("1")};
    // 5 + 100 × 1,05 × 1,10 × 10: duty on the amount freight raised.
    EXPECT_EQ(VariantCostPrice(std::nullopt, M("100"), M("0.05"), M("10"), ten, M("5")), M("1160"));
    // The row's own purchase price wins; the calculation rate before the register's rate.
    TCurrencyRate calc{true, M("2"), M("3"), M("10"), M("1")};
    EXPECT_EQ(VariantCostPrice(M("50"), M("100"), std::nullopt, std::nullopt, calc, std::nullopt), M("100"));
    // The received rate 3 goes before the register's 10. A ratio of 0 counts as 1 and is not
    // divided by: 50 × 3 = 150.
    TCurrencyRate received{true, std::nullopt, M("3"), M("10"), M("0")};
    EXPECT_EQ(VariantCostPrice(M("50"), std::nullopt, std::nullopt, std::nullopt, received, std::nullopt), M("150"));
    // A currency not in the register counts rate 1, ratio 1.
    EXPECT_EQ(VariantCostPrice(std::nullopt, M("80"), std::nullopt, M("-1"), TCurrencyRate{}, M("1")), M("81"));

    // For a cost price type the freight factor is in percent too: 100 × 1.05 × 1.10 × 1.2 / 1 =
    // 138.6, and the miscellaneous 2 makes 140.6.
    TKostprisType t;
    t.Lb_Kostprisfaktor = M("5");
    t.Vak_Toll = M("10");
    t.Vak_Kurs = M("1.2");
    t.Vaf_Forhold = M("1");
    t.Vak_Diversekost = M("2");
    EXPECT_EQ(TypeCostPrice(t, M("100")), M("140.6"));
    t.Vak_Kurs.reset(); // no relation from the purchase currency: the miscellaneous cost alone
    EXPECT_EQ(TypeCostPrice(t, M("100")), M("2"));
    EXPECT_EQ(TypeCostPrice(TKostprisType{}, std::nullopt), M("0"));
}

TEST(NyProduktRules, CategoryPricesTheirStagedFormAndMargins)
{
    // The seventh and eighth values are the rate and its ratio: 95 local units for 100 SEK. The
    // category without a currency uses 1 and 1, so its price is simply cost times markup.
    TPriceCategory local{1, QStringLiteral("Ordinær"), M("2"), true, false, QString(), 1, 1, std::nullopt};
    TPriceCategory sek{2, QStringLiteral("Sverige"), M("2.5"), true, false, QStringLiteral("SEK"), M("95"), M("100"), 7};
    EXPECT_EQ(CategoryPrice(local, M("100")), M("200"));
    EXPECT_EQ(CategoryPrice(sek, M("95")), M("250")); // 95 × 2,5 × 100 / 95
    EXPECT_EQ(CategoryPrice(local, std::nullopt), M("0"));
    EXPECT_EQ(StagedPrice(local, M("199.90")), (TStagedPrice{M("199.90"), std::nullopt}));
    // Staging turns the conversion round: 250 SEK × 95 / 100 = 237.5 as the local price, with the
    // 250 kept beside it. Without a currency the second value stays empty, and a missing price
    // gives an empty pair, not a zero.
    EXPECT_EQ(StagedPrice(sek, M("250")), (TStagedPrice{M("237.5"), M("250")}));
    EXPECT_EQ(StagedPrice(sek, std::nullopt), TStagedPrice{});

    // With inkl set, VAT is taken out of the price first: 125 / 1.25 = 100, less cost 50 leaves
    // 50, which is 50 % of 100. Without it 100 is already net, so 40 remains and the VAT rate has
    // no effect.
    struct Case {
        const char *price, *cost;
        bool inkl;
        const char* mva;
        const char *db, *dg;
    } cases[] = {
        {"125", "50", true, "25", "50", "50"},
        {"100", "60", false, "25", "40", "40"},
        {"0", "60", true, "25", "-60", "100"}, // a sales price of 0 gives 100 %
        {"100", "60", true, "0", "40", "40"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VariantMargin(M(c.price), M(c.cost), c.inkl, M(c.mva)), (TVariantMargin{M(c.db), M(c.dg)})) << c.price;
}

TEST(NyProduktRules, VolumesAndDescriptionInfo)
{
    // The assertion ends the test before the next line would dereference an empty result. 10 × 20
    // × 30 cm is 6000 cm³, or 6 dm³.
    ASSERT_TRUE(VolumeDm3(10, 20, 30));
    EXPECT_DOUBLE_EQ(*VolumeDm3(10, 20, 30), 6.0);
    EXPECT_FALSE(VolumeDm3(10, std::nullopt, 30));
    // Both comma and point are read as the decimal mark, but a trailing unit makes the text no
    // number at all and gives no weight.
    EXPECT_EQ(KilogramsToGrams(QStringLiteral("1,5")), 1500.0);
    EXPECT_EQ(KilogramsToGrams(QStringLiteral("0.25")), 250.0);
    EXPECT_FALSE(KilogramsToGrams(QStringLiteral("1,5 kg")));
    // The question comes only above the limit: 20000 against 20000 asks nothing. A limit of 0
    // switches it off, and a missing weight is not questioned.
    EXPECT_EQ(GrossWeightQuestion(25000, 20000), QStringLiteral("Oppgitt verdi er større enn 20000 gram er dette korrekt?"));
    EXPECT_EQ(GrossWeightQuestion(25000, 0), "");
    EXPECT_EQ(GrossWeightQuestion(20000, 20000), "");
    EXPECT_EQ(GrossWeightQuestion(std::nullopt, 20000), "");
    // Kind 3 is a percentage: the sign is added once, after trimming, and not to an empty value.
    // Kind 2 keeps its text.
    EXPECT_EQ(DescriptionInfo(3, QStringLiteral(" 80 ")), "80%");
    EXPECT_EQ(DescriptionInfo(3, QStringLiteral("80%")), "80%");
    EXPECT_EQ(DescriptionInfo(2, QStringLiteral("80")), "80");
    EXPECT_EQ(DescriptionInfo(3, QString()), "");
}

// The faultless input from which the cases below each break one thing. A new check in
// CheckEntryForm needs its field filled in here, or every case gets an extra fault.
TEntryFormInput Complete()
{
    TEntryFormInput in;
    in.P_Id = QStringLiteral("1000");
    in.P_Navn = QStringLiteral("Jakke");
    in.P_Vg_Id = 11;
    in.P_Agr_Id = 800;
    in.P_Vk_Id = 1;
    in.P_Ses_Id = 1;
    in.P_Sti_Id = 1;
    in.P_Pg_Id = 1;
    in.Certifications = 1;
    in.P_AntPrEnhet = 1;
    in.P_MengdePrKartong = 10;
    // Zero is an answer: minimum stock 0, like duty 0 below, counts as filled in, and only an
    // empty QVariant is a fault.
    in.P_MinLager = 0;
    in.P_Le_Id = 1;
    in.P_Vu_Id = QStringLiteral("NOK");
    in.P_La_Id = QStringLiteral("NO");
    in.P_Toll = 0;
    in.TariffSelections = 1;
    // The first two numbers are the count per unit, 1, and the full shelf, 6. The blank second row
    // must pass without weights.
    in.Variants = {{QStringLiteral("100002501"), QStringLiteral("Rød"), QStringLiteral("25 cm"), 1, 6, 500, 400},
                   {QString(), QString(), QString(), {}, {}, {}, {}}};
    in.Symbols = 1;
    return in;
}

TEST(NyProduktRules, ChecksBeforeCreation)
{
    using P = TNyProduktPage;
    // A fault carries its message, the page and control to go to and, for a variant, the row
    // index. In the second version the missing duty points to the prices page instead of the
    // product page.
    struct Case {
        const char* what;
        std::function<void(TEntryFormInput&)> change;
        TEntryFault fault;
    } cases[] = {
        {"number", [](auto& in) { in.P_Id = QStringLiteral("  "); }, {"Produkt nummer må fylles ut", P::Product, "edP_Id"}},
        {"name", [](auto& in) { in.P_Navn.clear(); }, {"Produkt navn må fylles ut", P::Product, "edP_navn"}},
        {"group", [](auto& in) { in.P_Vg_Id = QVariant(); }, {"Varegruppe må fylles ut", P::Product, "lcVg_Id"}},
        {"attribute group", [](auto& in) { in.P_Agr_Id = QVariant(); }, {"Attributt gruppe må fylles ut", P::Product, "lcP_Agr_Id"}},
        {"assortment", [](auto& in) { in.P_Vk_Id = QVariant(); }, {"Sortiment må fylles ut", P::Product, "lcSortiment"}},
        {"season", [](auto& in) { in.P_Ses_Id = QVariant(); }, {"Sesong må fylles ut", P::Product, "cbSesong"}},
        {"style", [](auto& in) { in.P_Sti_Id = QVariant(); }, {"Stil må fylles ut", P::Product, "cbStil"}},
        {"ladder", [](auto& in) { in.P_Pg_Id = QVariant(); }, {"Prisstige må fylles ut", P::Product, "lcP_Pg_Id"}},
        {"certification", [](auto& in) { in.Certifications = 0; },
         {"Du må velge minst 1 sertifisering", P::Product, "ccmbSertifisering"}},
        {"per unit", [](auto& in) { in.P_AntPrEnhet = QVariant(); }, {"Ant. pr. enhet må fylles ut", P::Product, "edP_AntPrEnhet"}},
        {"per carton", [](auto& in) { in.P_MengdePrKartong = QVariant(); },
         {"Ant. pr. kartong må fylles ut", P::Product, "edP_MengdePrKartong"}},
        {"min stock", [](auto& in) { in.P_MinLager = QVariant(); }, {"Min. lager må fylles ut", P::Product, "edP_MinLager"}},
        {"supplier", [](auto& in) { in.P_Le_Id = QVariant(); }, {"Leverandør må fylles ut", P::Product, "lcP_Le_Id"}},
        {"currency", [](auto& in) { in.P_Vu_Id = QVariant(); }, {"Valuta må fylles ut", P::Product, "lcP_Vu_Id"}},
        {"origin", [](auto& in) { in.P_La_Id = QVariant(); }, {"Opprinnelsesland må fylles ut", P::Product, "lcP_La_Id"}},
        {"duty", [](auto& in) { in.P_Toll = QVariant(); }, {"Toll må fylles ut", P::Product, "edP_Toll"}},
        {"duty, second version", [](auto& in) { in.P_Toll = QVariant(); in.SecondVersion = true; },
         {"Toll må fylles ut", P::Prices, "edP_Toll"}},
        {"required attribute", [](auto& in) { in.RequiredAttributeMissing = true; },
         {"Du må velge en verdi for hver attributt som er påkrevd", P::Product, "grProduktAttributt"}},
        {"tariff", [](auto& in) { in.TariffSelections = 0; }, {"Du må velge minst et tolltariff-nummer", P::Tariff, ""}},
        {"no variant", [](auto& in) { in.Variants = {{QString(), QStringLiteral("Rød"), QStringLiteral("M"), {}, {}, {}, {}}}; },
         {"Du må opprette minst 1 variant (vare)", P::Variants, ""}},
        {"full shelf", [](auto& in) { in.Variants[0].AntPrEnhet = 12; },
         {"Du kan ikke sette \"Full hylle\" lavere enn \"Ant. pr. enhet\"", P::Variants, "Va_FullBehIButikk", 0}},
        {"gross weight", [](auto& in) { in.Variants[0].Bruttovekt.reset(); },
         {"Du må oppgi bruttovekt for varenr. 100002501", P::Variants, "Va_Vd_bruttovekt", 0}},
        {"net weight", [](auto& in) { in.Variants[0].Nettovekt.reset(); },
         {"Du må oppgi nettovekt for varenr. 100002501", P::Variants, "Va_Vd_nettovekt", 0}},
        {"symbol", [](auto& in) { in.Symbols = 0; }, {"Du må velge minst et symbol", P::Symbols, ""}},
    };
    EXPECT_EQ(CheckEntryForm(Complete()), QList<TEntryFault>{});
    for (const Case& c : cases) {
        TEntryFormInput in = Complete();
        c.change(in);
        // The whole list is compared, so a change that also sets off a second check fails here.
        EXPECT_EQ(CheckEntryForm(in), QList<TEntryFault>{c.fault}) << c.what;
    }
    // An incomplete row is not checked: no weights asked for it.
    TEntryFormInput in = Complete();
    // Nine per unit against a full shelf of 1 would also be a fault in a complete row; the empty
    // colour keeps this row out of that check as well.
    in.Variants[1] = {QStringLiteral("1000X"), QString(), QStringLiteral("M"), 9, 1, {}, {}};
    EXPECT_EQ(CheckEntryForm(in), QList<TEntryFault>{});
    // Every fault is reported, in the order of the checks.
    in.P_Navn.clear();
    in.Symbols = 0;
    // The incomplete row is still in the input, so the two faults come from the cleared name and
    // the missing symbol alone.
    const QList<TEntryFault> all = CheckEntryForm(in);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].Control, "edP_navn");
    EXPECT_EQ(all[1].Page, P::Symbols);
}

} // namespace
