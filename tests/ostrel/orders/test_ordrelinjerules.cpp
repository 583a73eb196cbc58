// The line rules that need no database, as tables of cases: the calculated columns, prices in
// the order's currency, the quantities an article is ordered and priced in, what a new line
// starts with, and the checks and texts of entering, saving and deleting a line.
#include "ostrel/orders/ordrelinjerules.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace ostrel::orders;

namespace {

// Takes the number with a decimal point, as in "199.90". The amounts go in as text, so an expected
// value such as 44.4167 is parsed as decimal digits and doesn't start out as a binary double.
TCurrency C(const char* text)
{
    return TCurrency::Parse(QString::fromLatin1(text));
}

TEST(OrderLineRules, CalculatedColumns)
{
    // Expected columns are text and pass through C() in the loop. `dg` and `valutasum` are
    // optional because an empty column is a different result from 0: the margin percent is empty
    // when the line sum is 0, and the currency sum is empty without a currency price.
    struct Case {
        const char* name;
        TLinjeGrunnlag l;
        const char *antall, *linjesum, *prisInkl, *db;
        std::optional<TCurrency> dg, valutasum;
        const char* rest;
        int plukk;
    };
    // Worked numbers of the base line: 4 x 199.90 = 799.60, less 10 % is 719.64. Cost is 4 x 100 =
    // 400, so DB is 319.64 and DG is 319.64 / 719.64 = 44.4167 %. With 25 % VAT the unit price is
    // 249.875, before any discount. A change to one of these five values moves the expected
    // results of nearly all the cases.
    TLinjeGrunnlag basis;
    basis.Bestilt = 4;
    basis.Pris = C("199.90");
    basis.Rabatt = 10;
    basis.Kostpris = 100;
    basis.Mvasats = 25;
    // Copies the base line, applies one change and returns the copy, so a case differs from
    // `basis` by what its lambda sets and no case can affect another.
    const auto med = [&basis](auto endre) {
        TLinjeGrunnlag l = basis;
        endre(l);
        return l;
    };
    // Two quantities are at work. Antall drives the sums: delivered once it isn't 0 or the order
    // status is 4, otherwise ordered. Rest is ordered minus delivered, so the status 4 case has
    // sum 0 and still rest 4. With AutostorePaafyll, Rest subtracts the picked quantity instead: 4
    // - 1 = 3, though 3 are delivered. The currency sum takes the discount too: 4 x 17.5 less 10 %
    // = 63. PlukkStatus is 2 while something remains, 1 at rest 0, 3 below 0, and 0 when
    // LinjeStatus is 1.
    const Case cases[] = {
        {"ordered counts before delivery", basis, "4", "719.64", "249.875", "319.64", C("44.4167"), {}, "4", 2},
        {"delivered counts once begun", med([](auto& l) { l.Levert = 3; }), "3", "539.73", "249.875", "239.73",
         C("44.4167"), {}, "1", 2},
        {"effectuated: delivered 0 counts", med([](auto& l) { l.OrdreStatus = 4; }), "0", "0", "249.875", "0",
         std::nullopt, {}, "4", 2},
        {"price entered with VAT", med([](auto& l) { l.PrisInklMva = true; }), "4", "719.64", "199.9", "319.64",
         C("44.4167"), {}, "4", 2},
        {"over-delivered", med([](auto& l) { l.Levert = 5; }), "5", "899.55", "249.875", "399.55", C("44.4167"), {}, "-1", 3},
        {"complete", med([](auto& l) { l.Levert = 4; }), "4", "719.64", "249.875", "319.64", C("44.4167"), {}, "0", 1},
        {"no pick status", med([](auto& l) { l.LinjeStatus = 1; }), "4", "719.64", "249.875", "319.64", C("44.4167"), {},
         "4", 0},
        {"currency price", med([](auto& l) { l.ValutaPris = C("17.5"); }), "4", "719.64", "249.875", "319.64", C("44.4167"),
         C("63"), "4", 2},
        {"replenishment counts picked", med([](auto& l) { l.AutostorePaafyll = true; l.Plukket = 1; l.Levert = 3; }), "3",
         "539.73", "249.875", "239.73", C("44.4167"), {}, "3", 2},
    };
    for (const Case& c : cases) {
        // Adds the case name to each failure below. The EXPECT checks don't stop the loop, so one
        // run reports all the columns and cases that differ.
        SCOPED_TRACE(c.name);
        const TLinjeBeregning b = BeregnLinje(c.l);
        EXPECT_EQ(b.Antall, C(c.antall));
        EXPECT_EQ(b.Linjesum, C(c.linjesum));
        EXPECT_EQ(b.PrisInklMva, C(c.prisInkl));
        EXPECT_EQ(b.DB, C(c.db));
        // Compares optional with optional, so an empty DG and a DG of 0 don't match.
        EXPECT_EQ(b.DG, c.dg);
        EXPECT_EQ(b.ValutaLinjeSum, c.valutasum);
        EXPECT_EQ(b.Rest, C(c.rest));
        EXPECT_EQ(b.PlukkStatus, c.plukk);
    }
}

TEST(OrderLineRules, AccountingUnitCostsAndInfoSymbol)
{
    // The three totals use different quantities. The weighted cost follows Antall: 12.5 x 4 = 50
    // before delivery and 12.5 x 3 = 37.5 after. Freight and duty multiply by delivered alone: 0
    // at first, then 1.25 x 3 = 3.75 and 0.4 x 3 = 1.2. A missing unit cost gives an empty total,
    // not 0. The symbol is 0 with internal info and -1 without.
    const struct {
        const char* name;
        std::optional<TCurrency> kost, frakt, toll;
        const char *bestilt, *levert;
        bool info;
        std::optional<TCurrency> vektet, fraktTotal, tollTotal;
        int symbol;
    } cases[] = {
        {"ordered counts for the weighted cost", C("12.5"), C("1.25"), C("0.4"), "4", "0", false, TCurrency(50), TCurrency(0),
         TCurrency(0), -1},
        {"freight and duty follow delivered only", C("12.5"), C("1.25"), C("0.4"), "4", "3", true, C("37.5"), C("3.75"),
         C("1.2"), 0},
        {"no weighted costs: empty", std::nullopt, std::nullopt, std::nullopt, "4", "3", false, std::nullopt, std::nullopt,
         std::nullopt, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh line for each case: what isn't set here keeps the defaults of the struct, and
        // nothing carries over from the case before.
        TLinjeGrunnlag l;
        l.Bestilt = C(c.bestilt);
        l.Levert = C(c.levert);
        l.RegnskapsenhetKostpris = c.kost;
        l.RegnskapsenhetFraktKost = c.frakt;
        l.RegnskapsenhetTollKost = c.toll;
        l.HarInternInfo = c.info;
        const TLinjeBeregning b = BeregnLinje(l);
        EXPECT_EQ(b.VektetKostprisLinjesum, c.vektet);
        EXPECT_EQ(b.RegnskapsenhetFraktKostTotal, c.fraktTotal);
        EXPECT_EQ(b.RegnskapsenhetTollKostTotal, c.tollTotal);
        EXPECT_EQ(b.WarningImageIndex, c.symbol);
    }
}

TEST(OrderLineRules, AutostoreKeepsDeliveredQuantity)
{
    // The four numbers of `a` are two pairs, and a pair whose numbers differ means work is
    // pending. {0, 0, 0, 2} counts as well, so the second number of a pair may be the larger.
    // Pending work holds the line when delivered is above 0 and differs from `forrige`; an empty
    // `forrige` doesn't count as unchanged.
    const struct {
        const char* name;
        TAutostoreLinje a;
        const char* levert;
        std::optional<TCurrency> forrige;
        bool holdes;
    } cases[] = {
        {"nothing pending", {2, 2, 3, 3}, "5", TCurrency(0), false},
        {"receipt pending", {2, 1, 0, 0}, "5", TCurrency(0), true},
        {"picking pending", {0, 0, 3, 1}, "5", TCurrency(0), true},
        {"picked without schedule read", {0, 0, 0, 2}, "2", std::nullopt, true},
        {"unchanged delivered passes", {2, 1, 0, 0}, "5", TCurrency(5), false},
        {"set to 0 passes", {2, 1, 0, 0}, "0", TCurrency(5), false},
        {"negative passes", {2, 1, 0, 0}, "-1", TCurrency(0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AutostoreHolderLinjen(c.a, C(c.levert), c.forrige), c.holdes);
    }
}

// The rate applies per `forhold` units, so local = currency x rate / ratio, here 215 x 98.5 / 100.
TEST(OrderLineRules, CurrencyConversionAndFixedMargin)
{
    // SEK at 98.50 per 100: 215 SEK is 211.775 NOK and back.
    EXPECT_EQ(LokalPrisAvValuta(215, C("98.5"), 100), C("211.775"));
    // The inverse, price x ratio / rate, has to return exactly 215, or a price would drift when
    // converted forth and back.
    EXPECT_EQ(ValutaPrisAvLokal(C("211.775"), C("98.5"), 100), 215);
    // 100 / 11.45 = 8.73362..., which comes out rounded to four decimals.
    EXPECT_EQ(ValutaPrisAvLokal(100, C("11.45"), 1), C("8.7336"));
    // The margin is a share of the price, not a markup on the cost: 200 x (1 - 0.35) = 130.
    EXPECT_EQ(KostprisVedFastDekningsgrad(200, 35), 130);
}

TEST(OrderLineRules, SaveChecks)
{
    // Both limits are inclusive: 100 and a discount equal to the maximum pass. The check against
    // 100 comes first, so 101 with a maximum of 30 gives OverHundre, not OverMaks. An empty
    // maximum means no limit below 100.
    const struct {
        const char* rabatt;
        std::optional<TCurrency> maks;
        TRabattSjekk expected;
    } rabatter[] = {
        {"100", {}, TRabattSjekk::Ok},           {"100.01", {}, TRabattSjekk::OverHundre},
        {"30", TCurrency(30), TRabattSjekk::Ok}, {"30.01", TCurrency(30), TRabattSjekk::OverMaks},
        {"101", TCurrency(30), TRabattSjekk::OverHundre},
    };
    for (const auto& c : rabatter) {
        SCOPED_TRACE(c.rabatt);
        EXPECT_EQ(SjekkRabatt(C(c.rabatt), c.maks), c.expected);
    }
    // Amounts in the questions have a decimal comma and two decimals, whatever the precision
    // passed in: 35.5 reads 35,50.
    EXPECT_EQ(MaksRabattSpoersmaal(TCurrency(30), C("35.5")),
              QStringLiteral("Denne varen har en maksimal rabatt på 30,00. Vil du likevel rabattere 35,50?"));

    // The limit goes by size without sign and is inclusive: 1000000 and -1000000 pass, one
    // hundredth more or a larger return asks.
    const struct {
        const char* levert;
        bool stort;
    } antall[] = {{"1000000", false}, {"-1000000", false}, {"1000000.01", true}, {"-1000001", true}};
    for (const auto& c : antall) {
        SCOPED_TRACE(c.levert);
        EXPECT_EQ(StortLevertAntall(C(c.levert)), c.stort);
    }
    EXPECT_EQ(StortLevertAntallSpoersmaal(C("-1000001")),
              QStringLiteral("Er det virkelig levert et så stort antall som -1\u00a0000\u00a0001,00 enheter?"));
}

TEST(OrderLineRules, Picker)
{
    // Longer than the 15 characters kept of a user id, so the cases that set the picker also show
    // the cut to "en_veldig_lang_".
    const QString bruker = QStringLiteral("en_veldig_lang_brukerid");
    // A positive quantity that differs from `forrige` sets the current user, even over another
    // picker. An unchanged quantity keeps the name, 0 empties it, and a negative quantity, a
    // return, leaves it alone.
    const struct {
        const char* name;
        const char* levert;
        std::optional<TCurrency> forrige;
        const char* plukketAv;
        const char* expected;
    } cases[] = {
        {"delivered now", "2", TCurrency(0), "", "en_veldig_lang_"},
        {"unchanged keeps", "2", TCurrency(2), "ola", "ola"},
        {"changed again", "3", TCurrency(2), "ola", "en_veldig_lang_"},
        {"zero clears", "0", TCurrency(2), "ola", ""},
        {"negative keeps", "-1", TCurrency(0), "ola", "ola"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Plukker(C(c.levert), c.forrige, QString::fromLatin1(c.plukketAv), bruker), QString::fromLatin1(c.expected));
    }
}

TEST(OrderLineRules, CurrencyPriceDeviation)
{
    // With `profilValuta` false, the currency price times the rate is compared with the price, and
    // the difference is taken as a share of the price: 8 x 10 = 80 against 100 is 20 %, which
    // still passes, while 79.99 is 20.01 %. The base matters: 100 against 80 is 25 % of the price
    // but would be 20 % of the converted amount. A missing currency price counts as 0. With the
    // flag true no percentage is worked out: having a currency price is itself the deviation.
    const struct {
        const char* name;
        bool profilValuta;
        const char* pris;
        std::optional<TCurrency> valuta;
        const char* kurs;
        bool avviker;
    } cases[] = {
        {"exactly 20 percent", false, "100", TCurrency(8), "10", false},
        {"20.01 percent", false, "100", C("7.999"), "10", true},
        {"below", false, "80", C("7.5"), "10", false},
        {"other side", false, "80", TCurrency(10), "10", true},
        {"no currency price", false, "80", std::nullopt, "10", true},
        {"zero price divides by 1", false, "0", TCurrency(0), "10", false},
        {"local order with currency price", true, "80", TCurrency(8), "1", true},
        {"local order without", true, "80", std::nullopt, "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ValutaprisAvviker(c.profilValuta, C(c.pris), c.valuta, C(c.kurs)), c.avviker);
    }
}

TEST(OrderLineRules, ANewLineStartsFromTheOrder)
{
    const struct {
        bool mva;
        const char* sats;
        int mvaBeregnes;
        const char* mvasats;
    } cases[] = {{true, "25", 1, "25"}, {false, "0", 0, "0"}, {true, "15.5", 1, "15.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sats);
        const TFieldValues v = NewLineValues(77, c.mva, C(c.sats), QStringLiteral("kari"));
        // The values are gathered by field name so the checks below don't depend on their order.
        QHash<QString, QVariant> given;
        for (const TFieldValue& f : v) {
            // Has to run before the insert: QHash::insert replaces an existing value, so a field
            // given twice would otherwise go unnoticed.
            EXPECT_FALSE(given.contains(f.Field)) << f.Field.toStdString();
            given.insert(f.Field, f.Value);
        }
        EXPECT_EQ(given.value("Ol_Or_ID"), 77);
        EXPECT_EQ(given.value("Ol_MvaBeregnes"), c.mvaBeregnes);
        // Compared as an amount, so 15.5 keeps its decimals and the type held in the variant
        // doesn't matter.
        EXPECT_EQ(TCurrency::FromVariant(given.value("Ol_Mvasats")), C(c.mvasats));
        EXPECT_EQ(given.value("Ol_Utskrift"), 1);
        EXPECT_EQ(given.value("Ol_Status"), 0);
        // These amounts start at a real 0. The separate isNull check keeps a null from passing as
        // 0.
        for (const char* f : {"Ol_Kostpris", "Ol_Pris", "Ol_Rabatt", "Ol_Bestilt", "Ol_Levert"}) {
            ASSERT_TRUE(given.contains(f)) << f;
            EXPECT_EQ(TCurrency::FromVariant(given.value(f)), TCurrency()) << f;
            EXPECT_FALSE(given.value(f).isNull()) << f;
        }
        // No currency price until one is looked up; no fixed margin of an article before it is entered.
        for (const char* f : {"Ol_ValutaPris", "Ol_UpdDato", "Ol_UpdBruker", "Va_FastDekningsgrad"}) {
            // The presence check is what gives the next line its meaning: QHash::value returns an
            // invalid QVariant for a missing key, and that is null too. ASSERT leaves the whole
            // test at the first missing field.
            ASSERT_TRUE(given.contains(f)) << f;
            EXPECT_TRUE(given.value(f).isNull()) << f;
        }
        EXPECT_EQ(given.value("Ol_InsBruker"), QStringLiteral("kari"));
    }
}

TEST(OrderLineRules, QuantitiesAndPacks)
{
    // The delivered quantity sets the price break as soon as it isn't 0, negative ones included
    // (-2 gives -2); at 0 the ordered quantity takes over.
    const struct {
        const char *levert, *bestilt, *pris;
    } priced[] = {{"0", "12", "12"}, {"5", "12", "5"}, {"-2", "12", "-2"}, {"0", "0", "0"}};
    for (const auto& c : priced)
        EXPECT_EQ(PriceQuantity(C(c.levert), C(c.bestilt)), C(c.pris)) << c.levert << " " << c.bestilt;

    // The pack size is text and counts when it is a whole number: blanks around it and zero
    // decimals are accepted, so " 6.000 " is 6. A fraction, a word or null falls back to 1 and
    // leaves the quantity as it is. "0" is a valid number and doesn't fall back, so the ordered
    // quantity becomes 4 x 0 = 0.
    const struct {
        QVariant antPrEnhet;
        int hele;
        const char* maksLager;
        const char* bestilt;
    } packs[] = {
        {QStringLiteral("12"), 12, "4", "48"},    {QStringLiteral(" 6.000 "), 6, "4", "24"},
        {QStringLiteral("2.5"), 1, "4", "4"},     {QStringLiteral("kartong"), 1, "4", "4"},
        {QVariant(), 1, "4", "4"},                {QStringLiteral("0"), 0, "4", "0"},
    };
    for (const auto& c : packs) {
        SCOPED_TRACE(c.antPrEnhet.toString().toStdString());
        EXPECT_EQ(WholeUnitsPerPack(c.antPrEnhet), c.hele);
        EXPECT_EQ(PackOrderedQuantity(C(c.maksLager), c.antPrEnhet), C(c.bestilt));
    }
    // The other warehouse is proposed the maximum stock in packs, a part pack counting.
    EXPECT_EQ(OtherWarehouseQuantity(C("2.5"), C("4")), C("10"));
}

TEST(OrderLineRules, EnteringAnArticle)
{
    // The check applies for 10000 and 10001 when `ekstern` is false. An empty `fra` means no
    // check.
    const struct {
        bool ekstern;
        std::optional<int> fra;
        bool sjekk;
    } deliverable[] = {{false, 10000, true}, {false, 10001, true}, {true, 10000, false},
                       {false, 10002, false}, {false, std::nullopt, false}};
    // The -1 stands for an empty value in the failure text; the function itself gets the optional.
    for (const auto& c : deliverable)
        EXPECT_EQ(CheckDeliverableFrom(c.ekstern, c.fra), c.sjekk) << c.ekstern << " " << c.fra.value_or(-1);

    // Asks when `utgaatt` is exactly 1 and nothing is left in stock. Half a unit is enough to skip
    // the question, negative stock isn't, and the value 2 doesn't count as discontinued.
    const struct {
        int utgaatt;
        const char* beholdning;
        bool spoer;
    } discontinued[] = {{1, "0", true}, {1, "-3", true}, {1, "0.5", false}, {0, "0", false}, {2, "0", false}};
    for (const auto& c : discontinued)
        EXPECT_EQ(AskDiscontinued(c.utgaatt, C(c.beholdning)), c.spoer) << c.utgaatt << " " << c.beholdning;

    // The article's VAT is used when the customer type isn't 0 and `mva` is set; either one
    // missing turns it off.
    const struct {
        int kuType;
        bool mva, artikkel;
    } vat[] = {{1, true, true}, {0, true, false}, {1, false, false}, {2, true, true}};
    for (const auto& c : vat)
        EXPECT_EQ(LineVatFromArticle(c.kuType, c.mva), c.artikkel) << c.kuType << c.mva;

    // Three conditions must hold together: a direct order, an article supplier (6) other than the
    // order's (5), and an order supplier that isn't `direkteLe` (9). An order that still stands on
    // `direkteLe` takes any article without a question.
    const struct {
        int ordretype, ordreLe, direkteLe, vareLe;
        bool spoer;
    } suppliers[] = {
        {kDirekteordre, 5, 9, 6, true},  {kDirekteordre, 5, 9, 5, false}, {kDirekteordre, 9, 9, 6, false},
        {1, 5, 9, 6, false},
    };
    for (const auto& c : suppliers)
        EXPECT_EQ(AskOtherSupplier(c.ordretype, c.ordreLe, c.direkteLe, c.vareLe), c.spoer)
            << c.ordretype << " " << c.ordreLe << " " << c.vareLe;
}

TEST(OrderLineRules, PriceLookUpCurrency)
{
    // A rate of 0 is replaced by 1 while the ratio of a foreign order stays, so the second case
    // ends at 1 per 100. The agreement flag passes through unchanged.
    const struct {
        bool foreign;
        const char *kurs, *forhold;
        bool avtale;
        const char *vKurs, *vForhold;
    } cases[] = {
        {true, "98.5", "100", true, "98.5", "100"},
        {true, "0", "100", false, "1", "100"}, // no rate counts 1
        {false, "1", "100", false, "1", "1"},  // the ratio of a local order is 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kurs);
        const ostrel::TOrderCurrency o = LinePriceCurrency(c.foreign, C(c.kurs), C(c.forhold), c.avtale);
        EXPECT_EQ(o.Foreign, c.foreign);
        EXPECT_EQ(o.Kurs, C(c.vKurs));
        EXPECT_EQ(o.Forhold, C(c.vForhold));
        EXPECT_EQ(o.HasAgreement, c.avtale);
    }
    // Codes are compared without regard to case or surrounding blanks, so " nok " is local. An
    // empty order currency counts as local too, but an empty local currency doesn't make NOK
    // local.
    const struct {
        const char *ordre, *lokal;
        bool foreign;
    } currencies[] = {{"SEK", "NOK", true}, {" nok ", "NOK", false}, {"", "NOK", false}, {"NOK", "", true}};
    for (const auto& c : currencies)
        EXPECT_EQ(ForeignCurrency(QString::fromLatin1(c.ordre), QString::fromLatin1(c.lokal)), c.foreign) << c.ordre;
}

TEST(OrderLineRules, TypedCurrencyPrice)
{
    // Input uses a decimal comma, with plain or no-break spaces between thousands. Zero, empty
    // text and text that is no number all give an empty price, so the caller can't tell them
    // apart; a negative price is kept.
    const struct {
        QString text;
        std::optional<TCurrency> pris;
    } cases[] = {
        {QStringLiteral("12,50"), C("12.5")},
        {QStringLiteral(" 1 234,5 "), C("1234.5")},
        {QStringLiteral("1\u00a0234,50"), C("1234.5")},
        {QStringLiteral("-3"), TCurrency(-3)},
        {QStringLiteral("0,00"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("tolv"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypedCurrencyPrice(c.text), c.pris) << c.text.toStdString();
}

TEST(OrderLineRules, SaveCompletions)
{
    // 18 characters, so the stored picker shows the same cut to 15 as Plukker.
    const QString bruker = QStringLiteral("lagermedarbeider_1");
    // `tomme` names the fields left empty, and `verdier` holds just what must be written besides
    // the user's own input. The second case names Ol_Kostpris first but expects Ol_Rabatt first:
    // the result has an order of its own. When delivered is empty it becomes 0, and since that
    // differs from the earlier 2, the picker is cleared with a null, not with an empty string.
    const struct {
        const char* name;
        QStringList tomme;
        const char* levert;
        std::optional<TCurrency> forrige;
        const char* plukketAv;
        TFieldValues verdier;
    } cases[] = {
        {"nothing to do", {}, "2", TCurrency(2), "ola", {}},
        {"empty amounts become 0", {"Ol_Kostpris", "Ol_Rabatt"}, "2", TCurrency(2), "ola",
         {{"Ol_Rabatt", QStringLiteral("0")}, {"Ol_Kostpris", QStringLiteral("0")}}},
        {"delivered now: the user picked it", {}, "2", TCurrency(0), "", {{"Ol_PlukketAv", QStringLiteral("lagermedarbeide")}}},
        {"delivered empty: nobody picked it", {"Ol_Levert"}, "0", TCurrency(2), "ola",
         {{"Ol_Levert", QStringLiteral("0")}, {"Ol_PlukketAv", QVariant()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LineSaveCompletions(c.tomme, C(c.levert), c.forrige, QString::fromLatin1(c.plukketAv), bruker), c.verdier);
    }
}

TEST(OrderLineRules, AutomatedWarehouseKeepsDeliveredQuantities)
{
    // When the receiving warehouse is automated, either an attempted change or a quantity other
    // than 0 is enough to refuse. For other warehouses neither matters.
    const struct {
        bool tilAutostore, endring;
        const char* levert;
        bool nekt;
    } typed[] = {
        {true, true, "0", true},    {true, false, "2", true}, {true, false, "0", false},
        {false, true, "2", false},
    };
    for (const auto& c : typed)
        EXPECT_EQ(DeliveredRefusedByAutostore(c.tilAutostore, c.endring, C(c.levert)), c.nekt)
            << c.tilAutostore << c.endring << c.levert;

    const QString lagre = QStringLiteral("Du må lagre ordren først.");
    const QString autostore = QStringLiteral("Du kan ikke endre \"Levert antall\" på ordre hvor til-lager er Autostore");
    const QString effektuert = QStringLiteral("Ordren kan ikke endres, fordi den er effektuert.");
    // The first refusal that applies wins: unsaved order, then automated warehouse, then status.
    // That is why the first row, where all three apply, expects the text about saving. Status 4
    // and 65 refuse, while 0, 3 and 64 don't. An empty text means the change is allowed.
    const struct {
        bool inserting, tilAutostore;
        int status;
        QString nekt;
    } asOrdered[] = {
        {true, true, 4, lagre}, {false, true, 4, autostore}, {false, false, 4, effektuert}, {false, false, 3, {}},
        {false, false, 64, {}}, {false, false, 65, effektuert}, {false, false, 0, {}},
    };
    for (const auto& c : asOrdered)
        EXPECT_EQ(DeliveredAsOrderedRefusal(c.inserting, c.tilAutostore, c.status), c.nekt) << c.status;
}

TEST(OrderLineRules, CommissionCountsAndTexts)
{
    // On a commission order the stored counts are deleted when all three quantities are 0. A
    // single one that isn't 0, here a return of 1, is enough to save them. Other order types leave
    // the counts alone, whatever the quantities.
    const struct {
        int ordretype;
        const char *opptalt, *solgt, *retur;
        TCommissionCounts counts;
    } cases[] = {
        {kKommisjonsordre, "0", "0", "0", TCommissionCounts::Delete},
        {kKommisjonsordre, "0", "0", "1", TCommissionCounts::Save},
        {kKommisjonsordre, "5", "2", "0", TCommissionCounts::Save},
        {1, "5", "2", "0", TCommissionCounts::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommissionCountsAfterSave(c.ordretype, C(c.opptalt), C(c.solgt), C(c.retur)), c.counts) << c.ordretype;

    EXPECT_EQ(DeleteDeliveredLineQuestion(C("1.5")),
              QStringLiteral("Linjen du prøver å slette har levert antall 1,50. Vil du likevel slette ?"));
    // An empty text means there is nothing to ask: with 0 delivered the line can be deleted
    // without a question.
    EXPECT_TRUE(DeleteDeliveredLineQuestion(TCurrency()).isEmpty());
    EXPECT_EQ(NewPackagingText("STK", "KRT", "1", "12"),
              QStringLiteral("Det finnes varer med ny forpakning. Enheten bør endres fra STK til KRT og antall pr. enhet bør "
                             "endres fra 1 til 12"));
}

TEST(OrderLineRules, PickStatusAddsUpByLine)
{
    const struct {
        const char* name;
        QList<TPlukkstatusLinje> linjer;
        QHash<int, TPlukkstatus> status;
    } cases[] = {
        {"none", {}, {}},
        {"one list", {{7, 2, 1}}, {{7, {2, 1}}}},
        {"a line on two lists", {{7, 1, 1}, {8, 3, 0}, {7, 2, C("0.5")}}, {{7, {3, C("1.5")}}, {8, {3, 0}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SumPickStatus(c.linjer), c.status) << c.name;
}

TEST(OrderLineRules, PartLinesHangUnderTheirHeads)
{
    // Trace of "back up two levels": 101 at level 1 goes under 100, 102 at level 2 under 101, 103
    // at level 3 under 102. Then 104 at level 1 is back under 100, and 105 at level 2 goes under
    // 104, the latest line one level up, not under 101. With level 2 skipped there is no such line
    // and the head is 0.
    const struct {
        const char* name;
        QList<int> levels;
        QList<int> heads; // the n-th part line is number 101 + n
    } cases[] = {
        {"one level", {1, 1, 1}, {100, 100, 100}},
        {"a part of a part", {1, 2, 2, 1}, {100, 101, 101, 100}},
        {"back up two levels", {1, 2, 3, 1, 2}, {100, 101, 102, 100, 104}},
        {"a skipped level hangs under none", {1, 3}, {100, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One object per list, since it remembers the latest line of each level; 100 is the head
        // article's line, the parent of level 1.
        TPartLineHeads heads(100);
        QList<int> got;
        int olId = 101;
        for (int level : c.levels) {
            // The order of the two calls matters: HeadFor takes the level and gives the parent,
            // then Added reports the id the new line got, so that deeper lines can hang under it.
            got << heads.HeadFor(level);
            heads.Added(olId++);
        }
        EXPECT_EQ(got, c.heads);
    }
}

TEST(OrderLineRules, AgreementAndStockAtEntry)
{
    // A block outranks a warning: with both set the sale is blocked, not put up for confirmation.
    const struct {
        int sperret, advarsel;
        TAgreementSale sale;
    } agreements[] = {{0, 0, TAgreementSale::Allowed}, {1, 0, TAgreementSale::Blocked}, {1, 1, TAgreementSale::Blocked},
                      {0, 1, TAgreementSale::Confirm}};
    for (const auto& c : agreements)
        EXPECT_EQ(AgreementSale(c.sperret, c.advarsel), c.sale) << c.sperret << c.advarsel;

    // A margin of 0 means the article has no fixed margin and gives no cost price, while a price
    // of 0 with a margin gives a real cost price of 0.
    const struct {
        const char *pris, *dg;
        std::optional<TCurrency> kost;
    } margins[] = {{"200", "35", TCurrency(130)}, {"200", "0", std::nullopt}, {"0", "35", TCurrency(0)}};
    for (const auto& c : margins)
        EXPECT_EQ(FixedMarginCostPrice(C(c.pris), C(c.dg)), c.kost) << c.pris << " " << c.dg;

    // Declined: no article and no price are left on the line; every other field stays.
    const TFieldValues declined = DeclinedArticleValues();
    for (const TFieldValue& f : declined)
        EXPECT_EQ(TCurrency::FromVariant(f.Value), TCurrency()) << f.Field.toStdString();
    // The names are collected in list order because the first position is checked as well: the
    // article id must be emptied before the name and prices.
    QStringList fields;
    for (const TFieldValue& f : declined)
        fields << f.Field;
    EXPECT_EQ(fields.first(), QStringLiteral("Ol_Va_ID"));
    for (const char* f : {"Ol_Navn", "Ol_Pris", "Ol_ValutaPris", "Ol_Kostpris"})
        EXPECT_TRUE(fields.contains(f)) << f;
    EXPECT_FALSE(fields.contains("Ol_Bestilt"));

    EXPECT_EQ(StockWarningText(C("-3")), QStringLiteral("Varens beholdning er -3,00"));
}

TEST(OrderLineRules, RowAfterADelete)
{
    // `rows` is the count after the delete. The same row number is kept, now pointing at the line
    // that moved up, and is cut to the last row when it lies beyond the end: row 5 of 4 becomes 4.
    // No rows left gives no row. When part lines went too, the flag is set and no row number is
    // given, whatever the other two numbers are.
    const struct {
        int row, rows, parts;
        TRowAfterDelete after;
    } cases[] = {
        {3, 5, 0, {false, 3}},
        {5, 4, 0, {false, 4}}, // the last went: the new last
        {1, 0, 0, {false, std::nullopt}},
        {3, 5, 2, {true, std::nullopt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowAfterLineDelete(c.row, c.rows, c.parts), c.after) << c.row << " " << c.rows << " " << c.parts;
}

TEST(OrderLineRules, AutomatedWarehouseColumns)
{
    const TPlukkstatus status{C("5"), C("2")};
    // The first column comes from the pick status, or from `mottak` on a replenishment order; the
    // second comes from the pick status in both. A `mottak` of 7 is therefore ignored in the first
    // two cases, and 7 replaces the 5 in the third.
    const struct {
        const char* name;
        bool paafyll;
        std::optional<TCurrency> mottak;
        std::optional<TPlukkstatus> status;
        TAutostoreColumns expected;
    } cases[] = {
        {"no pick status read", false, C("7"), std::nullopt, {std::nullopt, std::nullopt}},
        {"picked by the warehouse", false, C("7"), status, {C("5"), C("2")}},
        {"replenishment shows the goods expected", true, C("7"), status, {C("7"), C("2")}},
        {"replenishment with none expected", true, std::nullopt, std::nullopt, {std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutostoreColumns(c.paafyll, c.mottak, c.status), c.expected) << c.name;

    EXPECT_TRUE(AutostoreWarehouse(10005, 10005));
    EXPECT_FALSE(AutostoreWarehouse(10005, 10000));
    // A null variant converts to 0, so a plain comparison of numbers would match warehouse 0. The
    // missing setting has to be ruled out first.
    EXPECT_FALSE(AutostoreWarehouse(QVariant(), 0)) << "no automated warehouse set up";
}

TEST(OrderLineRules, GridColumns)
{
    // Captions by column name; the column order isn't checked.
    QHash<QString, QString> captions;
    for (const TLineQueryColumn& k : LineQueryColumns())
        captions.insert(k.Name, k.Caption);
    const struct {
        const char* name;
        QString caption; // empty: hidden
    } cases[] = {
        {"Ol_ID", {}},
        {"Or_Or_Id", {}},
        {"TilAutoMottak", {}},
        {"Ol_Va_ID", QStringLiteral("Varenr")},
        {"Ol_Rabatt", QStringLiteral("Rabatt %")},
        {"Miljogebyr", QStringLiteral("Miljøgebyr")},
    };
    for (const auto& c : cases) {
        // Needed before the comparison: a missing column would also give an empty caption and look
        // like a hidden one.
        ASSERT_TRUE(captions.contains(QString::fromLatin1(c.name))) << c.name;
        EXPECT_EQ(captions.value(QString::fromLatin1(c.name)), c.caption) << c.name;
    }

    QHash<QString, TLineCalcColumn> calc;
    for (const TLineCalcColumn& k : LineCalculatedColumns())
        calc.insert(k.Name, k);
    // The percentage has no thousands separator, while the amount has one.
    EXPECT_EQ(calc.value(QStringLiteral("DG")).Format, QStringLiteral("0.00"));
    EXPECT_EQ(calc.value(QStringLiteral("OL_Linjesum")).Format, QStringLiteral("#,##0.00"));
    EXPECT_TRUE(calc.value(QStringLiteral("PlukkStatus")).Integer);
    EXPECT_FALSE(calc.value(QStringLiteral("DB")).Integer);
    EXPECT_FALSE(calc.value(QStringLiteral("AutoLevert")).Visible) << "shown by the window for its orders";
    EXPECT_TRUE(calc.value(QStringLiteral("Ol_Rest")).Visible);
    // The index is the symbol worked out by BeregnLinje: 0 for a line with internal info shows the
    // sign, -1 shows nothing.
    EXPECT_EQ(LineWarningText(0), QStringLiteral("⚠"));
    EXPECT_EQ(LineWarningText(-1), QString());
}

} // namespace
