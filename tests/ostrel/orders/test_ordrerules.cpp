// The order's rules as tables of cases: status texts and locks from the status bits, the
// effectuation command and the offer switch, what a save needs and completes, what refuses a
// delete, and the header's currency, VAT, terms and credit warning.
#include "ostrel/orders/ordrestatus.h"
#include "ostrel/orders/tordreformrules.h"
#include "ostrel/orders/tordreheaderrules.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ostrel::orders;

TEST(OrdreStatus, TextFollowsTheBits)
{
    const struct {
        int status;
        bool inserting;
        const char* text;
    } cases[] = {
        {0, true, "Under registrering"},
        {0, false, "Registrert"},
        {13, false, "Registrert,Plukkliste,Effektuert,Fakturert"},
        {71, false, "Registrert,Plukkliste,Pakkseddel,Effektuert,Tilbud"},
        {63, false, "Registrert,Plukkliste,Pakkseddel,Effektuert,Fakturert,Journal,Bokført"},
        {72, false, "Kansellert"},
        {124, false, "Kansellert"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrdreStatusTekst(c.status, c.inserting), QString::fromUtf8(c.text)) << c.status;
}

TEST(OrdreStatus, LockDeleteEffectuationAndOfferSwitch)
{
    const struct {
        int status;
        bool canEditAfterInvoiced;
        bool locked, deletable;
        TEffektuerState effektuer; // while not edited
        bool offerSwitch;
    } cases[] = {
        {0, false, false, true, {true, "Effektuer"}, true},
        {3, false, false, true, {true, "Effektuer"}, false},
        {4, false, true, false, {true, "Opphev"}, false},
        {4, true, false, false, {true, "Opphev"}, false},
        {7, false, true, false, {true, "Opphev"}, false},
        {8, false, true, false, {false, "Effektuer"}, false},
        {15, true, false, false, {false, "Opphev"}, false},
        {16, true, true, false, {false, "Effektuer"}, false},
        {64, false, false, true, {false, "Effektuer"}, true},
        {64, true, false, true, {false, "Effektuer"}, true},
        {65, false, true, false, {false, "Effektuer"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(OrdreErLaast(c.status, c.canEditAfterInvoiced), c.locked);
        EXPECT_EQ(OrdreKanSlettes(c.status), c.deletable);
        EXPECT_EQ(EffektuerState(c.status, false), c.effektuer);
        EXPECT_FALSE(EffektuerState(c.status, true).Enabled);
        EXPECT_EQ(TilbudEndringEnabled(c.status), c.offerSwitch);
        EXPECT_EQ(TilbudEndring(c.status).has_value(), c.offerSwitch);
    }
    EXPECT_EQ(TilbudEndring(0), 64);
    EXPECT_EQ(TilbudEndring(64), 0);
    EXPECT_EQ(TilbudEndringCaption(64), QStringLiteral("Endre tilbud til ordre"));
    EXPECT_EQ(TilbudEndringCaption(1), QStringLiteral("Endre ordre til tilbud"));
}

namespace {

TOrdreSaveInput Gyldig()
{
    TOrdreSaveInput in;
    in.LbId = QStringLiteral("1");
    in.BbId = QStringLiteral("2");
    in.AnId = QStringLiteral("ADM");
    in.Ordretype = 1;
    in.FraIkKuId = 1000;
    in.EierIkKuId = 1000;
    return in;
}

} // namespace

TEST(OrdreSave, EachOrderShowsItsFaultsInOrder)
{
    const struct {
        const char* name;
        std::function<void(TOrdreSaveInput&)> change;
        QStringList fields;
    } cases[] = {
        {"valid", [](TOrdreSaveInput&) {}, {}},
        {"blocked customer", [](TOrdreSaveInput& i) { i.KundeSperret = true; }, {"Or_Ku_ID"}},
        {"no terms, no user code",
         [](TOrdreSaveInput& i) {
             i.LbId.clear();
             i.BbId = QStringLiteral(" ");
             i.AnId = QStringLiteral("   ");
         },
         {"Or_Lb_ID", "Or_An_ID", "Or_Bb_ID"}},
        {"customer cleared, so no rate", [](TOrdreSaveInput& i) { i.HarKurs = false; }, {"Or_Vu_Kurs"}},
        {"direct order without supplier and no default",
         [](TOrdreSaveInput& i) { i.Ordretype = kDirekteordre; },
         {"Or_Le_Id"}},
        {"from-warehouse is the automated warehouse",
         [](TOrdreSaveInput& i) { i.AutostoreIkKuId = 1000; },
         {"Or_Fra_Ik_Ku_ID"}},
        {"direct order from nowhere takes the owner before the warehouse check",
         [](TOrdreSaveInput& i) {
             i.Ordretype = kDirekteordre;
             i.LeId = 1;
             i.FraIkKuId = 0;
             i.EierIkKuId = 1002;
             i.AutostoreIkKuId = 1002;
         },
         {"Or_Fra_Ik_Ku_ID"}},
        {"to-warehouse changed to the automated warehouse with lines",
         [](TOrdreSaveInput& i) {
             i.AutostoreIkKuId = 1002;
             i.TilIkKuId = 1002;
             i.PrevTilIkKuId = 1001;
             i.HarLinjer = true;
         },
         {"Or_Til_Ik_Ku_ID"}},
        {"to-warehouse changed to the automated warehouse without lines",
         [](TOrdreSaveInput& i) {
             i.AutostoreIkKuId = 1002;
             i.TilIkKuId = 1002;
             i.PrevTilIkKuId = 1001;
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TOrdreSaveInput in = Gyldig();
        c.change(in);
        const TOrdreSaveDecision d = CheckOrdreBeforeSave(in);
        QStringList fields;
        for (const TFault& f : d.Faults)
            fields << f.FieldName;
        EXPECT_EQ(fields, c.fields);
    }
}

TEST(OrdreSave, ADirectOrderIsCompletedFromTheSettingsAndTheOwner)
{
    TOrdreSaveInput in = Gyldig();
    in.Ordretype = kDirekteordre;
    in.FraIkKuId.reset();
    in.DirekteordreLeId = 7;
    const TOrdreSaveDecision d = CheckOrdreBeforeSave(in);
    EXPECT_TRUE(d.Faults.isEmpty());
    EXPECT_EQ(d.LeId, 7);
    EXPECT_EQ(d.FraIkKuId, 1000);
    EXPECT_EQ(d.Warning,
              QStringLiteral("Denne ordren er en direkte ordre, men manglet leverandør. Denne er automatisk satt til leverandørnr. 7"));
    // Refused for another reason: nothing is completed, nothing said.
    in.LbId.clear();
    const TOrdreSaveDecision refused = CheckOrdreBeforeSave(in);
    EXPECT_FALSE(refused.LeId);
    EXPECT_TRUE(refused.Warning.isEmpty());
    // A supplier of its own stays.
    in = Gyldig();
    in.Ordretype = kDirekteordre;
    in.LeId = 2;
    in.DirekteordreLeId = 7;
    EXPECT_FALSE(CheckOrdreBeforeSave(in).LeId);
}

TEST(OrdreSave, TheWarehouseManagementSystemKeepsTheFromWarehouse)
{
    const QString boelge = QStringLiteral("Du kan ikke endre \"Fra lager\" fordi ordren allerede er med på en plukkbølge i WMS");
    const QString oppdrag = QStringLiteral("Du kan ikke endre \"Fra lager\" fordi ordren allerede er med i et oppdrag i WMS");
    const QString plukket =
        QStringLiteral("Du kan ikke endre \"Fra lager\" fordi det er et WMS lager og ordren allerede har plukkede ordrelinjer");
    const struct {
        const char* name;
        TWmsStatus wms;
        QString nekt;
    } cases[] = {
        {"free", {}, {}},
        {"pick wave first", {true, true, true, true}, boelge},
        {"open mission", {false, false, true, false}, oppdrag},
        {"picked in a WMS warehouse", {true, false, false, true}, plukket},
        {"delivered outside WMS", {false, false, false, true}, {}},
        {"WMS warehouse, nothing picked", {true, false, false, false}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FraLagerNekt(c.wms), c.nekt);
        TOrdreSaveInput in = Gyldig();
        in.PrevFraIkKuId = 1001;
        in.Wms = c.wms;
        const TFaultList faults = CheckOrdreBeforeSave(in).Faults;
        const TFaultList forventet = c.nekt.isEmpty() ? TFaultList{} : TFaultList{{c.nekt, QStringLiteral("Or_Fra_Ik_Ku_ID")}};
        EXPECT_EQ(faults, forventet);
        // Only a change of a saved order's from-warehouse is checked.
        in.PrevFraIkKuId = in.FraIkKuId;
        EXPECT_TRUE(CheckOrdreBeforeSave(in).Faults.isEmpty());
    }
}

TEST(OrdreDelete, RefusalsComeInTheirOrder)
{
    const struct {
        int status;
        bool autostore, samleordre;
        const char* text;
    } cases[] = {
        {0, false, false, ""},
        {3, false, false, ""},
        {64, false, false, ""},
        {4, false, false, "Ordren kan ikke slettes, fordi den er effektuert."},
        {65, false, false, "Ordren kan ikke slettes, fordi den er effektuert."},
        {4, true, true, "Du kan ikke slette en Autostore-ordre"},
        {0, false, true, "Ordren kan ikke slettes/endres, fordi den er koblet til en samleordre"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrdreSlettNekt(c.status, c.autostore, c.samleordre), QString::fromUtf8(c.text)) << c.status;
    EXPECT_EQ(OrdreSlettSporsmaal(1042), QStringLiteral("Er du sikker på at du vil slette ordrenr 1042 ?"));
}

TEST(OrdreTotals, CurrencySumIsTheLocalSumAtTheOrdersRate)
{
    const struct {
        const char *sum, *kurs, *forhold, *valuta;
    } cases[] = {
        {"1000", "1", "1", "1000"},
        {"985", "98.5", "100", "1000"},
        {"1145", "11.45", "0", "100"}, // an unknown ratio counts 1
        {"1000", "0", "1", "0"},       // no rate: 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValutaSum(TCurrency::Parse(QString::fromLatin1(c.sum)), TCurrency::Parse(QString::fromLatin1(c.kurs)),
                            TCurrency::Parse(QString::fromLatin1(c.forhold))),
                  TCurrency::Parse(QString::fromLatin1(c.valuta)))
            << c.sum << " / " << c.kurs;
}

TEST(Ordrelevering, HalvmarkByCompanyNameAndApprovalOnlyWithAWorkList)
{
    const struct {
        const char* firma;
        bool halvmark;
    } firmaer[] = {{"Halvmark Selskap AS", true}, {"Kantine Halvmark", true}, {"HALVMARK AS", false}, {"", false}};
    for (const auto& c : firmaer)
        EXPECT_EQ(HalvmarkInstallasjon(QString::fromUtf8(c.firma)), c.halvmark) << c.firma;
    const struct {
        int status;
        bool arbeidsliste;
        bool nekt;
    } cases[] = {{0, false, false}, {1, false, true}, {1, true, false}, {2, false, false}};
    for (const auto& c : cases)
        EXPECT_EQ(OrdreleveringLagreNekt(c.status, c.arbeidsliste),
                  c.nekt ? QStringLiteral("Du kan ikke godkjenne en ordre uten at den tilhører en arbeidsliste") : QString())
            << c.status << c.arbeidsliste;
}

TEST(OrdreHeader, TermsComeFromTheCustomerOrTheSupplier)
{
    const struct {
        bool halvmark;
        int ordretype;
        std::optional<int> le, standardLe;
        TBetingelserFra fra;
    } cases[] = {
        {false, 1, std::nullopt, 7, TBetingelserFra::Kunde},
        {false, kDirekteordre, 7, 7, TBetingelserFra::Kunde},
        {false, kDirekteordre, 2, 7, TBetingelserFra::Leverandor},
        {false, kDirekteordre, std::nullopt, std::nullopt, TBetingelserFra::Leverandor},
        {true, 1, std::nullopt, 7, TBetingelserFra::Ingen},
        {true, kDirekteordre, 2, 7, TBetingelserFra::Ingen},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrdreBetingelserFra(c.halvmark, c.ordretype, c.le, c.standardLe), c.fra) << c.ordretype;
}

TEST(OrdreHeader, CreditWarningOnlyForANewOrderOfACustomerWithoutCredit)
{
    const std::optional<TCurrency> ingen = TCurrency(0), igjen = TCurrency(500), ingenGrense;
    const struct {
        int dager;
        std::optional<TCurrency> tilgjengelig;
        bool inserting, avdeling, ikkeVis, varsel;
    } cases[] = {
        {14, ingen, true, false, false, true},       {14, TCurrency(-10), true, false, false, true},
        {14, igjen, true, false, false, false},      {14, ingenGrense, true, false, false, false},
        {0, ingen, true, false, false, false},       {14, ingen, false, false, false, false},
        {14, ingen, true, true, false, false},       {14, ingen, true, false, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VisKredittAdvarsel(c.dager, c.tilgjengelig, c.inserting, c.avdeling, c.ikkeVis), c.varsel);
}

TEST(OrdreHeader, CurrencyFollowsThePriceCategory)
{
    EXPECT_EQ(ValutaForPriskategori(QString(), QStringLiteral("NOK"), std::nullopt), (TValutaValg{"NOK", 1, false}));
    EXPECT_EQ(ValutaForPriskategori(QStringLiteral("SEK"), QStringLiteral("NOK"), TCurrency::Parse(QStringLiteral("98.5"))),
              (TValutaValg{"SEK", TCurrency::Parse(QStringLiteral("98.5")), false}));
    EXPECT_EQ(ValutaForPriskategori(QStringLiteral("USD"), QStringLiteral("NOK"), std::nullopt), (TValutaValg{"USD", 1, true}));
    EXPECT_EQ(VuForhold(std::nullopt), TCurrency(1));
    EXPECT_EQ(VuForhold(TCurrency(0)), TCurrency(1));
    EXPECT_EQ(VuForhold(TCurrency(100)), TCurrency(100));
}

TEST(OrdreHeader, VatOfTheOrder)
{
    const TCurrency t25 = 25, t15 = 15, t0;
    const struct {
        bool paa;
        TCurrency sats, generell, ny;
    } bytte[] = {{true, t0, t25, t25}, {true, t15, t25, t15}, {false, t25, t25, t0}, {false, t0, t25, t0}};
    for (const auto& c : bytte)
        EXPECT_EQ(MvaSatsVedBytte(c.paa, c.sats, c.generell), c.ny);
    EXPECT_EQ(KundeMva(true, true, t25), (TKundeMva{false, t0}));
    EXPECT_EQ(KundeMva(false, true, t25), (TKundeMva{true, t25}));
    EXPECT_EQ(KundeMva(false, false, t0), (TKundeMva{false, t0}));
}

TEST(OrdreHeader, CurrencyColumnsOfTheLines)
{
    EXPECT_FALSE(ValutaKolonnerSynlige("NOK", "NOK", "NOK", true));
    EXPECT_FALSE(ValutaKolonnerSynlige("NOK", "NOK", "", true));
    EXPECT_TRUE(ValutaKolonnerSynlige("SEK", "NOK", "", true));
    EXPECT_TRUE(ValutaKolonnerSynlige("NOK", "NOK", "EUR", true));
    EXPECT_FALSE(ValutaKolonnerSynlige("SEK", "NOK", "SEK", false));
    EXPECT_FALSE(ValutaKolonnerSynlige("nok", "NOK", "", true));
}
