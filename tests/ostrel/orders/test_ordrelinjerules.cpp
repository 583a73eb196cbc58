// The line rules that need no database, as tables of cases.
#include "ostrel/orders/ordrelinjerules.h"

#include <gtest/gtest.h>

using namespace ostrel::orders;

namespace {

TCurrency C(const char* text)
{
    return TCurrency::Parse(QString::fromLatin1(text));
}

TEST(OrderLineRules, CalculatedColumns)
{
    struct Case {
        const char* name;
        TLinjeGrunnlag l;
        const char *antall, *linjesum, *prisInkl, *db;
        std::optional<TCurrency> dg, valutasum;
        const char* rest;
        int plukk;
    };
    TLinjeGrunnlag basis;
    basis.Bestilt = 4;
    basis.Pris = C("199.90");
    basis.Rabatt = 10;
    basis.Kostpris = 100;
    basis.Mvasats = 25;
    const auto med = [&basis](auto endre) {
        TLinjeGrunnlag l = basis;
        endre(l);
        return l;
    };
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
        SCOPED_TRACE(c.name);
        const TLinjeBeregning b = BeregnLinje(c.l);
        EXPECT_EQ(b.Antall, C(c.antall));
        EXPECT_EQ(b.Linjesum, C(c.linjesum));
        EXPECT_EQ(b.PrisInklMva, C(c.prisInkl));
        EXPECT_EQ(b.DB, C(c.db));
        EXPECT_EQ(b.DG, c.dg);
        EXPECT_EQ(b.ValutaLinjeSum, c.valutasum);
        EXPECT_EQ(b.Rest, C(c.rest));
        EXPECT_EQ(b.PlukkStatus, c.plukk);
    }
}

TEST(OrderLineRules, AccountingUnitCostsAndInfoSymbol)
{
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

TEST(OrderLineRules, CurrencyConversionAndFixedMargin)
{
    // SEK at 98.50 per 100: 215 SEK is 211.775 NOK and back.
    EXPECT_EQ(LokalPrisAvValuta(215, C("98.5"), 100), C("211.775"));
    EXPECT_EQ(ValutaPrisAvLokal(C("211.775"), C("98.5"), 100), 215);
    EXPECT_EQ(ValutaPrisAvLokal(100, C("11.45"), 1), C("8.7336"));
    EXPECT_EQ(KostprisVedFastDekningsgrad(200, 35), 130);
}

TEST(OrderLineRules, SaveChecks)
{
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
    EXPECT_EQ(MaksRabattSpoersmaal(TCurrency(30), C("35.5")),
              QStringLiteral("Denne varen har en maksimal rabatt på 30,00. Vil du likevel rabattere 35,50?"));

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
    const QString bruker = QStringLiteral("en_veldig_lang_brukerid");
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

} // namespace
