// The order's rules as tables of cases: status texts and locks from the status bits, the
// effectuation command and the offer switch, what a new order starts with, what a save needs
// and completes and what follows it, what refuses a delete and what it asks, and the header's
// typed numbers, customer, owner, currency, VAT, terms, credit warning and line columns.
#include "ostrel/orders/ordrestatus.h"
#include "ostrel/orders/tordreformrules.h"
#include "ostrel/orders/tordreheaderrules.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace ostrel::orders;

// Calls the order rules as plain functions on values built in memory, with no window or database
// behind them. Most tests walk a table of cases and compare the whole result, so order and extra
// entries count as much as content. Save, delete and header rules return decisions, such as
// faults, questions or field values, and leave carrying them out to the caller. Gyldig, Given and
// Fields are shared helpers: the first builds an input that passes, the other two pick a list of
// field values apart.
TEST(OrdreStatus, TextFollowsTheBits)
{
    // The status is a sum of bits, and the texts come in bit order after "Registrert". 13 is 1 + 4
    // + 8, giving pick list, effectuated and invoiced; 71 is 64 + 4 + 2 + 1 and ends with the
    // offer text. Once 64 and 8 are both set, as in 72 and 124, the cancelled text replaces all
    // the others.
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
    // The texts are decoded as UTF-8 because "Bokført" has a letter outside ASCII, which a Latin-1
    // reading would split in two.
    for (const auto& c : cases)
        EXPECT_EQ(OrdreStatusTekst(c.status, c.inserting), QString::fromUtf8(c.text)) << c.status;
}

// Bit 4 locks an order unless the user may edit after invoicing, and that right opens 15 as well,
// but 16 stays locked even with it. An offer, 64, is open by itself and locked once another bit
// joins it, as in 65 = 64 + 1. Just the statuses without bit 4 and higher, or the bare offer, can
// be deleted here: 0, 3 and 64.
TEST(OrdreStatus, LockDeleteEffectuationAndOfferSwitch)
{
    const struct {
        int status;
        bool canEditAfterInvoiced;
        bool locked, deletable;
        // The caption follows bit 4 and the enabling follows the rest: 7 offers "Opphev", 8 shows
        // a disabled "Effektuer", and 15, with both bits 4 and 8, shows a disabled "Opphev".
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
        // Unsaved edits disable effectuation whatever the status, so an order cannot be
        // effectuated from values that are not in the database yet.
        EXPECT_FALSE(EffektuerState(c.status, true).Enabled);
        EXPECT_EQ(TilbudEndringEnabled(c.status), c.offerSwitch);
        // The switch has a new status to give exactly when its button is enabled, so the two
        // functions must be changed together.
        EXPECT_EQ(TilbudEndring(c.status).has_value(), c.offerSwitch);
    }
    // The switch toggles between the bare statuses 0 and 64. A status with further bits, such as
    // 1, gets a caption but has no new status to switch to.
    EXPECT_EQ(TilbudEndring(0), 64);
    EXPECT_EQ(TilbudEndring(64), 0);
    EXPECT_EQ(TilbudEndringCaption(64), QStringLiteral("Endre tilbud til ordre"));
    EXPECT_EQ(TilbudEndringCaption(1), QStringLiteral("Endre ordre til tilbud"));
}

namespace {

// The smallest input that passes every save check: terms, user code, an order type that is not a
// direct order, and warehouses. Cases change just what they are about, so a fault in the result
// comes from that change. A new mandatory field has to be filled in here too, or unrelated cases
// will fail.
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

// Compares the field names of the faults in the order they are reported, which is not the order of
// the input members: with everything blank the delivery terms come first, then the user code, then
// the payment terms. The fault texts are not compared here.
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
             // One value is cleared and the others hold spaces only; blanks must count as missing
             // just like an empty string.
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
             // The from-warehouse 0 counts as none, so the owner 1002 is filled in before the
             // check. 1002 is also the automated warehouse, hence the fault. Checking first and
             // completing afterwards would let this order through. The supplier is given so that
             // its own fault does not mix in.
             i.Ordretype = kDirekteordre;
             i.LeId = 1;
             i.FraIkKuId = 0;
             i.EierIkKuId = 1002;
             i.AutostoreIkKuId = 1002;
         },
         {"Or_Fra_Ik_Ku_ID"}},
        {"to-warehouse changed to the automated warehouse with lines",
         [](TOrdreSaveInput& i) {
             // Three things must coincide for this fault: the new to-warehouse is the automated
             // one, it differs from the previous 1001, and the order has lines. The next case
             // drops the lines alone and passes.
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
        // A fresh valid input for each case, so that one case's change cannot leak into the next.
        TOrdreSaveInput in = Gyldig();
        c.change(in);
        const TOrdreSaveDecision d = CheckOrdreBeforeSave(in);
        QStringList fields;
        for (const TFault& f : d.Faults)
            fields << f.FieldName;
        EXPECT_EQ(fields, c.fields);
    }
}

// A direct order may lack its supplier and from-warehouse if they can be derived: supplier 7 comes
// from the settings and warehouse 1000 from the owner. The decision's LeId and FraIkKuId hold what
// is to be written, so an empty value means leave the order as it is. The user is told when the
// supplier was filled in.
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
    // The input still lacks a supplier; the cleared delivery terms alone turn the completion off.
    // Completing a refused order would change it, and announce a change, although nothing was
    // saved.
    const TOrdreSaveDecision refused = CheckOrdreBeforeSave(in);
    EXPECT_FALSE(refused.LeId);
    EXPECT_TRUE(refused.Warning.isEmpty());
    // A supplier of its own stays.
    in = Gyldig();
    in.Ordretype = kDirekteordre;
    in.LeId = 2;
    in.DirekteordreLeId = 7;
    // An empty result here means that supplier 2 on the order is kept, even though the settings
    // name 7.
    EXPECT_FALSE(CheckOrdreBeforeSave(in).LeId);
}

// The four flags of the status are, in order: a WMS warehouse, a pick wave, an open mission, and
// something picked. A pick wave is reported before the others even when all four are set. A
// mission blocks the change outside a WMS warehouse too, while picked lines block it only together
// with the first flag.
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
        // The previous warehouse 1001 differs from the 1000 of the valid input, which makes this a
        // change of warehouse and brings the WMS rule into play.
        in.PrevFraIkKuId = 1001;
        in.Wms = c.wms;
        const TFaultList faults = CheckOrdreBeforeSave(in).Faults;
        // The refusal must reach the save as a single fault carrying the same text and tied to the
        // from-warehouse field, so the window can point at it.
        const TFaultList forventet = c.nekt.isEmpty() ? TFaultList{} : TFaultList{{c.nekt, QStringLiteral("Or_Fra_Ik_Ku_ID")}};
        EXPECT_EQ(faults, forventet);
        // Only a change of a saved order's from-warehouse is checked.
        in.PrevFraIkKuId = in.FraIkKuId;
        EXPECT_TRUE(CheckOrdreBeforeSave(in).Faults.isEmpty());
    }
}

// The automated warehouse is checked first: status 4 with both flags set gives its text and not
// the effectuated one. 4 and 65 share one refusal text, and an empty text means that the order may
// be deleted. The collective order blocks deletion even at status 0.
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

// The sum is multiplied by the ratio and divided by the rate: 985 * 100 / 98.5 = 1000. A ratio of
// 0 is replaced by 1, so 1145 / 11.45 = 100 instead of 0. A rate of 0 gives 0, which avoids
// dividing by it.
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
    // The amounts are parsed from text so that a value such as 11.45, which a binary double cannot
    // hold exactly, enters the calculation unrounded.
    for (const auto& c : cases)
        EXPECT_EQ(ValutaSum(TCurrency::Parse(QString::fromLatin1(c.sum)), TCurrency::Parse(QString::fromLatin1(c.kurs)),
                            TCurrency::Parse(QString::fromLatin1(c.forhold))),
                  TCurrency::Parse(QString::fromLatin1(c.valuta)))
            << c.sum << " / " << c.kurs;
}

// The company name is matched on a word that may stand first or last, and the match is
// case-sensitive: the same name in capitals does not count.
TEST(Ordrelevering, HalvmarkByCompanyNameAndApprovalOnlyWithAWorkList)
{
    const struct {
        const char* firma;
        bool halvmark;
    } firmaer[] = {{"Halvmark Selskap AS", true}, {"Kantine Halvmark", true}, {"HALVMARK AS", false}, {"", false}};
    for (const auto& c : firmaer)
        EXPECT_EQ(HalvmarkInstallasjon(QString::fromUtf8(c.firma)), c.halvmark) << c.firma;
    // Just status 1 without a work list is refused. Status 0 and 2 pass without one, so the check
    // is tied to approval itself and not to having any status set.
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

// Two different words in the company name turn pack quantities on, again with case taken into
// account. LinesInPacks goes by the installation's name instead, so the two answers are
// independent of each other.
TEST(OrdreInstallation, PackQuantitiesAndTheMainCurrency)
{
    const struct {
        const char* firma;
        bool pack;
    } firmaer[] = {{"Fennik Engros AS", true}, {"Tolvmar Handel", true}, {"FENNIK AS", false}, {"Halvmark AS", false}};
    for (const auto& c : firmaer)
        EXPECT_EQ(PackQuantityInstallation(QString::fromUtf8(c.firma)), c.pack) << c.firma;
    EXPECT_TRUE(LinesInPacks(QStringLiteral("OstrelNorge")));
    EXPECT_FALSE(LinesInPacks(QStringLiteral("OstrelSverige")));
    // The first currency wins when it is given; an empty one falls back to the second.
    EXPECT_EQ(MainCurrencyOfOrders(QStringLiteral("SEK"), QStringLiteral("NOK")), QStringLiteral("SEK"));
    EXPECT_EQ(MainCurrencyOfOrders(QString(), QStringLiteral("NOK")), QStringLiteral("NOK"));
}

// A direct order takes its terms from the supplier unless that supplier is the default one, in
// which case the customer's apply: 7 against 7 gives the customer, 2 against 7 the supplier. With
// neither set the answer is still the supplier, so two empty values must not be taken for a match.
// The first flag overrides all this and leaves the terms alone.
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

// The first two rows warn, with 0 and with -10 left. Each of the others breaks one condition:
// credit remaining, no limit, no credit days, an order already saved, a department as customer, or
// the warning switched off.
TEST(OrdreHeader, CreditWarningOnlyForANewOrderOfACustomerWithoutCredit)
{
    // Zero left and no limit are different values here: 0 means that the credit is used up and
    // warns, while an empty optional means that there is no limit to exceed and stays silent.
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

// An empty price category currency falls back to the local one at rate 1. A currency without a
// known rate also gets rate 1, but with the last member true, so the caller can tell an assumed
// rate from a real one: SEK with 98.5 leaves it false, USD without a rate sets it.
TEST(OrdreHeader, CurrencyFollowsThePriceCategory)
{
    EXPECT_EQ(ValutaForPriskategori(QString(), QStringLiteral("NOK"), std::nullopt), (TValutaValg{"NOK", 1, false}));
    EXPECT_EQ(ValutaForPriskategori(QStringLiteral("SEK"), QStringLiteral("NOK"), TCurrency::Parse(QStringLiteral("98.5"))),
              (TValutaValg{"SEK", TCurrency::Parse(QStringLiteral("98.5")), false}));
    EXPECT_EQ(ValutaForPriskategori(QStringLiteral("USD"), QStringLiteral("NOK"), std::nullopt), (TValutaValg{"USD", 1, true}));
    // A missing ratio and a ratio of 0 both become 1, which keeps the ratio neutral when amounts
    // are converted.
    EXPECT_EQ(VuForhold(std::nullopt), TCurrency(1));
    EXPECT_EQ(VuForhold(TCurrency(0)), TCurrency(1));
    EXPECT_EQ(VuForhold(TCurrency(100)), TCurrency(100));
}

// Switching VAT on fills in the general rate only where the order has none: 0 becomes 25, but a
// rate of 15 is kept. Switching it off always gives 0, so the earlier rate is not remembered.
TEST(OrdreHeader, VatOfTheOrder)
{
    const TCurrency t25 = 25, t15 = 15, t0;
    const struct {
        bool paa;
        TCurrency sats, generell, ny;
    } bytte[] = {{true, t0, t25, t25}, {true, t15, t25, t15}, {false, t25, t25, t0}, {false, t0, t25, t0}};
    for (const auto& c : bytte)
        EXPECT_EQ(MvaSatsVedBytte(c.paa, c.sats, c.generell), c.ny);
    // When the first flag is true it wins over the second: no VAT and rate 0, although the second
    // flag is set and the rate is 25. VAT is on, with the given rate, when the first is false and
    // the second true.
    EXPECT_EQ(KundeMva(true, true, t25), (TKundeMva{false, t0}));
    EXPECT_EQ(KundeMva(false, true, t25), (TKundeMva{true, t25}));
    EXPECT_EQ(KundeMva(false, false, t0), (TKundeMva{false, t0}));
}

// The columns show if the order's currency or the price category's differs from the main one,
// provided that prices are shown at all. An empty price category currency does not count as
// foreign, and "nok" equals "NOK", so the comparison ignores case.
TEST(OrdreHeader, CurrencyColumnsOfTheLines)
{
    EXPECT_FALSE(ValutaKolonnerSynlige("NOK", "NOK", "NOK", true));
    EXPECT_FALSE(ValutaKolonnerSynlige("NOK", "NOK", "", true));
    EXPECT_TRUE(ValutaKolonnerSynlige("SEK", "NOK", "", true));
    EXPECT_TRUE(ValutaKolonnerSynlige("NOK", "NOK", "EUR", true));
    EXPECT_FALSE(ValutaKolonnerSynlige("SEK", "NOK", "SEK", false));
    EXPECT_FALSE(ValutaKolonnerSynlige("nok", "NOK", "", true));
}

namespace {

// The value a rule gives that field, and whether quietly; nothing when it gives none.
std::optional<TFieldValue> Given(const TFieldValues& values, const char* field)
{
    std::optional<TFieldValue> found;
    // Goes through the whole list instead of stopping at the first hit, so that a field set twice
    // is reported. With duplicates the second value would silently overwrite the first when the
    // list is carried out.
    for (const TFieldValue& v : values)
        if (v.Field == QLatin1String(field)) {
            EXPECT_FALSE(found) << field << " given twice";
            found = v;
        }
    return found;
}

// Keeps the order of the list, since the order in which fields are set is part of what the tests
// check.
QStringList Fields(const TFieldValues& values)
{
    QStringList f;
    for (const TFieldValue& v : values)
        f << v.Field;
    return f;
}

} // namespace

// Department -1 stands for none chosen in the main window. Most starting values are the same for
// all cases; what varies is the parcel count, which is 0 with pack quantities and otherwise 1, the
// currency, the user code and the sending department.
TEST(OrdreNew, ANewOrderStartsFromTheLoginAndTheInstallation)
{
    // A fixed time is passed in, so the date on the order can be compared exactly instead of
    // against a moving clock.
    const QDateTime now(QDate(2026, 3, 4), QTime(9, 30));
    const struct {
        const char* name;
        bool pack;
        QString currency;
        QString userCode;
        int department;
        int parcels;
        QVariant vuId;
        std::optional<int> fromWarehouse;
    } cases[] = {
        {"plain installation", false, "NOK", "ADM", -1, 1, QString("NOK"), std::nullopt},
        {"pack quantities count no parcels", true, "NOK", "ADM", -1, 0, QString("NOK"), std::nullopt},
        {"no main currency leaves the currency empty", false, "", "", -1, 1, QVariant(), std::nullopt},
        {"the main window's department sends it", false, "SEK", "KN", 1003, 1, QString("SEK"), 1003},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TNewOrderInput in;
        in.OrId = 5001;
        in.PackQuantities = c.pack;
        in.MainWarehouse = 1000;
        in.ProposedType = 2;
        in.MainCurrency = c.currency;
        in.Now = now;
        in.UserCode = c.userCode;
        in.ActiveDepartment = c.department;
        const TNewOrder n = NewOrderValues(in);
        // value(0) returns a default element for an empty list, so a rule that gives nothing fails
        // the comparison instead of crashing the test.
        EXPECT_EQ(n.Values.value(0), (TFieldValue{"Or_ID", 5001})); // the number first: the rules that follow read it
        EXPECT_EQ(Given(n.Values, "Or_AntKolli")->Value, c.parcels);
        // The main warehouse is both owner and from-warehouse; the owner's rule then runs.
        EXPECT_EQ(Given(n.Values, "Or_Fra_Ik_Ku_ID"), (TFieldValue{"Or_Fra_Ik_Ku_ID", 1000}));
        // The comparison includes the quiet flag, which is false when left out. Making this value
        // quiet would fail here, because the owner's rule would then no longer run.
        EXPECT_EQ(Given(n.Values, "Or_Eier_Ik_Ku_ID"), (TFieldValue{"Or_Eier_Ik_Ku_ID", 1000}));
        EXPECT_EQ(Given(n.Values, "Or_Ordretype")->Value, 2);
        // The main currency does not give way to a price category's, as a currency chosen by hand would.
        EXPECT_EQ(Given(n.Values, "Or_Vu_ID"), (TFieldValue{"Or_Vu_ID", c.vuId, true}));
        EXPECT_EQ(Given(n.Values, "Or_Vu_Kurs")->Value, 1);
        EXPECT_EQ(Given(n.Values, "Or_Dato")->Value, now);
        // VAT on, freight computed by the database, price labels printed.
        EXPECT_EQ(Given(n.Values, "Or_MvaBeregnes")->Value, 1);
        EXPECT_EQ(Given(n.Values, "Or_OverstyrPorto")->Value, 0);
        EXPECT_EQ(Given(n.Values, "Or_Prislapp")->Value, 1);
        // The user code and the department's warehouse are returned beside the field values and
        // not among them. With department 1003 the list still sets warehouse 1000, and
        // FromWarehouse carries 1003 separately for the caller to apply.
        EXPECT_FALSE(Given(n.Values, "Or_An_ID"));
        EXPECT_EQ(n.UserCode, c.userCode);
        EXPECT_EQ(n.FromWarehouse, c.fromWarehouse);
    }
}

// The completions are listed in the order they are set: freight and empty counts, then VAT for a
// department, then the registration stamp of a new order, and last the update stamp, which every
// save gets. Freight is reset to 0 unless it was set by hand, and a freight that is also empty is
// listed once, not twice.
TEST(OrdreSave, TheSaveCompletesTheOrderQuietly)
{
    const QDateTime now(QDate(2026, 3, 4), QTime(9, 30));
    // The name is deliberately longer than what is stored: its first 15 characters,
    // "ostrel_bruker_m", are expected below.
    const QString user = QStringLiteral("ostrel_bruker_med_langt_navn");
    const struct {
        const char* name;
        bool overridden;
        QStringList empty;
        bool department, inserting;
        QStringList fields; // in the order they are set
    } cases[] = {
        {"edited order: freight cleared, audit updated", false, {}, false, false, {"Or_Porto", "Or_UpdDato", "Or_UpdBruker"}},
        {"freight cleared once though it was empty", false, {"Or_Porto", "Or_Rabatt"}, false, false,
         {"Or_Porto", "Or_Rabatt", "Or_UpdDato", "Or_UpdBruker"}},
        {"freight by hand kept", true, {}, false, false, {"Or_UpdDato", "Or_UpdBruker"}},
        {"freight by hand but empty becomes 0", true, {"Or_Porto", "Or_OverstyrPorto"}, false, false,
         {"Or_Porto", "Or_OverstyrPorto", "Or_UpdDato", "Or_UpdBruker"}},
        {"a department pays no VAT", true, {}, true, false, {"Or_MvaBeregnes", "Or_MvaSats", "Or_UpdDato", "Or_UpdBruker"}},
        {"a new order is registered", true, {}, false, true, {"Or_InsDato", "Or_InsBruker", "Or_UpdDato", "Or_UpdBruker"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSaveCompletionInput in;
        in.PortoOverridden = c.overridden;
        in.EmptyFields = c.empty;
        in.Department = c.department;
        in.Inserting = c.inserting;
        in.User = user;
        in.Now = now;
        const TFieldValues v = SaveCompletions(in);
        EXPECT_EQ(Fields(v), c.fields);
        // The expected value follows from the end of the field name: a user field gets the cut
        // name, a date field the given time, and the rest 0. All are quiet, because a save that
        // triggered the field rules would start changing the order again.
        for (const TFieldValue& f : v) {
            EXPECT_TRUE(f.Quiet) << f.Field.toStdString();
            if (f.Field.endsWith(QLatin1String("Bruker")))
                EXPECT_EQ(f.Value, QStringLiteral("ostrel_bruker_m"));
            else if (f.Field.endsWith(QLatin1String("Dato")))
                EXPECT_EQ(f.Value, now);
            else
                EXPECT_EQ(f.Value, 0);
        }
    }
    // Every count and switch the save fills in is one the user may leave empty.
    EXPECT_EQ(ZeroWhenEmptyFields(), (QStringList{"Or_Porto", "Or_Rabatt", "Or_AntPaller", "Or_AntPlastPaller",
                                                  "Or_AntPlastKasser", "Or_OverstyrPorto", "Or_Suppleringsordre"}));
}

// The first result asks for the freight to be computed and the second for the commission data to
// be dropped. Freight follows for status 0 and 7 but stops at 8, and an order without a number
// gets neither. Dropping needs an edit of a saved order whose type went from commission to
// something else.
TEST(OrdreSave, WhatFollowsTheSaveAndASavedLine)
{
    const struct {
        const char* name;
        int orId, status;
        bool wasEdit;
        int before, now;
        TAfterSave after;
    } saves[] = {
        {"registered order", 12, 0, true, 1, 1, {true, false}},
        {"effectuated, not invoiced", 12, 7, true, 1, 1, {true, false}},
        {"invoiced keeps its freight", 12, 8, true, 1, 1, {false, false}},
        {"no number yet", 0, 0, false, 1, 1, {false, false}},
        {"commission order made a plain one", 12, 0, true, kKommisjonsordre, 1, {true, true}},
        {"still a commission order", 12, 0, true, kKommisjonsordre, kKommisjonsordre, {true, false}},
        {"new order: nothing to drop", 12, 0, false, kKommisjonsordre, 1, {true, false}},
    };
    for (const auto& c : saves)
        EXPECT_EQ(AfterOrderSave(c.orId, c.status, c.wasEdit, c.before, c.now), c.after) << c.name;

    // After a saved line, freight set by hand is left alone in any state. For the rest it depends
    // on the order: at rest it is computed directly, under edit the order is saved first, and a
    // new order that is not stored yet gets nothing. Inserting is tested before editing, since the
    // third row has both set.
    const struct {
        bool overridden, inserting, editing;
        TFreightAfterLine freight;
    } lines[] = {
        {false, false, false, TFreightAfterLine::Compute},
        {false, false, true, TFreightAfterLine::SaveOrder},
        {false, true, true, TFreightAfterLine::None},
        {true, false, false, TFreightAfterLine::None},
        {true, false, true, TFreightAfterLine::None},
    };
    for (const auto& c : lines)
        EXPECT_EQ(FreightAfterLine(c.overridden, c.inserting, c.editing), c.freight)
            << c.overridden << c.inserting << c.editing;
}

// The confirmation with the order number is asked in all four cases; the others join it when their
// condition holds. Bookings and aliases come before it and delivered lines after it. The leading
// flag is true for bookings and delivered lines and false for the other two, and it takes part in
// the comparison.
TEST(OrdreDelete, TheQuestionsComeInTheirOrder)
{
    const TDeleteQuestion booking{true, QStringLiteral("Ordren du prøver å slette har en eller flere bookinger koblet til seg. "
                                                       "Vil du likevel slette?")};
    const TDeleteQuestion alias{false, QStringLiteral("Det eksisterer koblinger til eksterne systemer (alias). Vil du slette "
                                                      "ordren likevel?")};
    const TDeleteQuestion sikker{false, QStringLiteral("Er du sikker på at du vil slette ordrenr 77 ?")};
    const TDeleteQuestion levert{true, QStringLiteral("Ordren du prøver å slette har linjer med levert antall. Vil du likevel "
                                                      "slette?")};
    const struct {
        bool bookings, aliases, delivered;
        QList<TDeleteQuestion> questions;
    } cases[] = {
        {false, false, false, {sikker}},
        {true, true, true, {booking, alias, sikker, levert}},
        {false, true, false, {alias, sikker}},
        {true, false, true, {booking, sikker, levert}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeleteQuestions(77, c.bookings, c.aliases, c.delivered), c.questions)
            << c.bookings << c.aliases << c.delivered;
}

// Empty text is no number and no fault, so a cleared field is accepted. "10O01" contains the
// letter O, and 99999999999 exceeds a 32-bit integer; both give the same kind of fault, quoting
// what was typed. A minus sign is allowed at this stage.
TEST(OrdreHeader, TypedNumbers)
{
    const struct {
        const char* text;
        std::optional<int> number;
        const char* fault;
    } cases[] = {
        {"", std::nullopt, ""},
        {"10001", 10001, ""},
        {"-3", -3, ""},
        {"10O01", std::nullopt, "'10O01' er ikke et gyldig kundenummer"},
        {"99999999999", std::nullopt, "'99999999999' er ikke et gyldig kundenummer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypedNumber(QString::fromLatin1(c.text)), (TTypedNumber{c.number, QString::fromLatin1(c.fault)})) << c.text;
    // Only text of exactly two characters is read as a department, so "1" and "123" give nothing.
    // "07" becomes 7. "ab" has the right length but no number and gives 0, which is a value and
    // not an empty result.
    const struct {
        const char* text;
        std::optional<int> department;
    } departments[] = {{"12", 12}, {"07", 7}, {"1", std::nullopt}, {"123", std::nullopt}, {"ab", 0}};
    for (const auto& c : departments)
        EXPECT_EQ(TypedDepartmentNumber(QString::fromLatin1(c.text)), c.department) << c.text;
}

// Choosing a customer writes the agreement and, if it differs, the price category. A customer
// number of 0 or less clears the four fields whatever facts are passed, whereas a positive number
// that was not found leaves the order alone. The two cases must not be merged, or a mistyped
// number would wipe the order's currency.
TEST(OrdreHeader, ACustomerBringsItsAgreementAndPriceCategory)
{
    const TCustomerFacts kunde{.PriceCategoryId = 2, .Type = 1, .AgreementId = 40, .CreditDays = 14};
    // Copies the base customer and changes the copy, so each case states just its own difference
    // and the shared one stays as it is.
    const auto med = [&kunde](auto endre) {
        TCustomerFacts k = kunde;
        endre(k);
        return k;
    };
    // All four are quiet, so clearing the customer does not set off the rules that normally follow
    // a changed currency or price category. The price category becomes 0 here, not null.
    const TFieldValues clear{{"Or_Kav_Id", QVariant(), true}, {"Or_Vu_ID", QVariant(), true}, {"Or_Vu_Kurs", QVariant(), true},
                             {"Or_Pi_ID", 0, true}};
    // Categories are compared by value: "2" read as text equals 2, and a null equals a missing
    // one, so neither counts as a change. A customer without a category does change an order that
    // has 2, to null. A missing agreement is skipped instead of written, which keeps the order's
    // own.
    const struct {
        const char* name;
        int kuId;
        std::optional<TCustomerFacts> facts;
        std::optional<int> piId;
        TFieldValues values;
        bool piChanged;
        std::optional<int> creditDays, type;
    } cases[] = {
        {"no customer clears quietly", 0, std::nullopt, 2, clear, false, std::nullopt, std::nullopt},
        {"a negative number is none", -4, kunde, 2, clear, false, std::nullopt, std::nullopt},
        {"customer not found changes nothing", 10001, std::nullopt, 2, {}, false, std::nullopt, std::nullopt},
        {"same price category", 10001, kunde, 2, {{"Or_Kav_Id", 40}}, false, 14, 1},
        {"another price category", 10001, kunde, 3, {{"Or_Kav_Id", 40}, {"Or_Pi_ID", 2}}, true, 14, 1},
        {"the same category read as text", 10001, med([](auto& k) { k.PriceCategoryId = QStringLiteral("2"); }), 2,
         {{"Or_Kav_Id", 40}}, false, 14, 1},
        {"neither has a category", 10001, med([](auto& k) { k.PriceCategoryId = QVariant(); }), std::nullopt,
         {{"Or_Kav_Id", 40}}, false, 14, 1},
        {"no agreement keeps the order's", 10001, med([](auto& k) { k.AgreementId = QVariant(); }), 2, {}, false, 14, 1},
        {"no price category clears it", 10001, med([](auto& k) { k.PriceCategoryId = QVariant(); k.Type = 0; }), 2,
         {{"Or_Kav_Id", 40}, {"Or_Pi_ID", QVariant()}}, true, 14, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TCustomerChange change = CustomerChangeValues(c.kuId, c.facts, c.piId);
        EXPECT_EQ(change.Values, c.values);
        EXPECT_EQ(change.PriceCategoryChanged, c.piChanged);
        EXPECT_EQ(change.CreditDays, c.creditDays);
        EXPECT_EQ(change.Type, c.type);
    }
    EXPECT_EQ(DeliveryAddressValues(QStringLiteral("Lagerveien 4"), QStringLiteral("Port 2")),
              (TFieldValues{{"Or_LevAdr1", QStringLiteral("Lagerveien 4")}, {"Or_LevAdr2", QStringLiteral("Port 2")}}));
    // A blank first line means that there is no delivery address, so the second line is not taken
    // over on its own.
    EXPECT_TRUE(DeliveryAddressValues(QStringLiteral("  "), QStringLiteral("Port 2")).isEmpty());
}

// With pack quantities, order type 2 goes out from the mail order warehouse, even without an owner
// or with a department chosen; this is decided first. Otherwise the owner's inventory is used, but
// only if there is an owner and no department is active. In the remaining cases the from-warehouse
// stays, so 1003 chosen in the main window is not overwritten.
TEST(OrdreHeader, TheOwnerSendsTheOrderFromItsWarehouse)
{
    const struct {
        bool pack;
        int ordretype, department;
        std::optional<int> owner;
        TFromWarehouseAfterOwner from;
    } cases[] = {
        {true, 2, -1, 1000, TFromWarehouseAfterOwner::MailOrderWarehouse},
        {true, 2, 1003, std::nullopt, TFromWarehouseAfterOwner::MailOrderWarehouse},
        {true, 1, -1, 1000, TFromWarehouseAfterOwner::OwnersInventory},
        {false, 2, -1, 1000, TFromWarehouseAfterOwner::OwnersInventory},
        {false, 1, -1, std::nullopt, TFromWarehouseAfterOwner::Keep},
        {false, 1, 1003, 1000, TFromWarehouseAfterOwner::Keep},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FromWarehouseAfterOwner(c.pack, c.ordretype, c.department, c.owner), c.from)
            << c.pack << " " << c.ordretype << " " << c.department;
}

// The order and the treatment of missing terms depend on the source. A customer sets payment, then
// delivery, and writes nulls, so an earlier customer's terms do not linger. A supplier sets
// delivery, then payment, and leaves out what it lacks: with just delivery terms 5, the order's
// payment terms stay. Nothing is written when no terms could be read or when the source is none.
TEST(OrdreHeader, TermsTakenFromTheirSource)
{
    const TSupplierTerms begge{.DeliveryTermsId = 1, .PaymentTermsId = 2};
    const TSupplierTerms ingen{};
    const TSupplierTerms lb{.DeliveryTermsId = 5, .PaymentTermsId = QVariant()};
    const struct {
        const char* name;
        TBetingelserFra fra;
        std::optional<TSupplierTerms> terms;
        TFieldValues values;
    } cases[] = {
        {"customer: payment, then delivery", TBetingelserFra::Kunde, begge, {{"Or_Bb_ID", 2}, {"Or_Lb_ID", 1}}},
        {"customer without terms clears them", TBetingelserFra::Kunde, ingen,
         {{"Or_Bb_ID", QVariant()}, {"Or_Lb_ID", QVariant()}}},
        {"supplier: delivery, then payment", TBetingelserFra::Leverandor, begge, {{"Or_Lb_ID", 1}, {"Or_Bb_ID", 2}}},
        {"supplier keeps what it lacks", TBetingelserFra::Leverandor, lb, {{"Or_Lb_ID", 5}}},
        {"nothing read", TBetingelserFra::Kunde, std::nullopt, {}},
        {"kept as they are", TBetingelserFra::Ingen, begge, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TermsValues(c.fra, c.terms), c.values) << c.name;
}

// The price category's currency takes over from the one chosen by hand. Without one the local
// currency is used with its surrounding spaces removed, so " NOK " becomes "NOK". If both are
// empty the result is empty too.
TEST(OrdreHeader, ACurrencyChosenByHandGivesWay)
{
    const struct {
        const char *pi, *lokal, *vu;
    } cases[] = {{"SEK", "NOK", "SEK"}, {"", " NOK ", "NOK"}, {"", "", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CurrencyOfOrder(QString::fromLatin1(c.pi), QString::fromLatin1(c.lokal)), QString::fromLatin1(c.vu)) << c.pi;
}

// Each group of columns is decided by itself, and a rule returns hidden columns as well as shown
// ones, so that a column is turned off again when the order changes. The comparison covers the
// order of the columns.
TEST(OrdreHeader, LineColumnsFollowTheOrder)
{
    using V = QList<TColumnVisibility>;
    const struct {
        const char* name;
        TLineColumns which;
        std::function<void(TLineColumnInput&)> change;
        V columns;
    } cases[] = {
        {"picked: hidden", TLineColumns::Picked, [](auto&) {}, V{{"Ol_Plukket", false}}},
        {"picked: replenishment", TLineColumns::Picked, [](auto& i) { i.Replenishment = true; }, V{{"Ol_Plukket", true}}},
        {"packs: hidden", TLineColumns::PackQuantities, [](auto&) {}, V{{"Va_AntPrEnhet", false}, {"Ol_PlukketAv", false}}},
        {"packs: pack installation", TLineColumns::PackQuantities, [](auto& i) { i.PackQuantities = true; },
         V{{"Va_AntPrEnhet", true}, {"Ol_PlukketAv", true}}},
        {"automated warehouse not installed", TLineColumns::Autostore, [](auto&) {},
         V{{"TilAutoPlukk", false}, {"AutoLevert", false}}},
        {"installed, order not picked there", TLineColumns::Autostore, [](auto& i) { i.AutostoreInstalled = true; },
         V{{"TilAutoPlukk", false}, {"AutoLevert", true}}},
        {"picked there", TLineColumns::Autostore,
         [](auto& i) {
             // With the automated warehouse installed, AutoLevert shows for any order, while
             // TilAutoPlukk also needs the order to be picked there or to replenish it. The two
             // cases above show both columns hidden without the installation and just AutoLevert
             // with it.
             i.AutostoreInstalled = true;
             i.AutostorePicked = true;
         },
         V{{"TilAutoPlukk", true}, {"AutoLevert", true}}},
        {"filling it", TLineColumns::Autostore,
         [](auto& i) {
             i.AutostoreInstalled = true;
             i.Replenishment = true;
         },
         V{{"TilAutoPlukk", true}, {"AutoLevert", true}}},
        {"commission order", TLineColumns::Commission, [](auto& i) { i.Ordretype = kKommisjonsordre; },
         V{{"Olk_Opptalt", true}, {"Olk_Solgt", true}, {"Olk_Retur", true}}},
        {"other order type", TLineColumns::Commission, [](auto& i) { i.Ordretype = kDirekteordre; },
         V{{"Olk_Opptalt", false}, {"Olk_Solgt", false}, {"Olk_Retur", false}}},
        {"foreign order currency", TLineColumns::Currency, [](auto& i) { i.OrderCurrency = "SEK"; },
         V{{"Ol_ValutaPris", true}, {"ValutaLinjeSum", true}}},
        {"foreign price category currency", TLineColumns::Currency, [](auto& i) { i.PriceCategoryCurrency = "EUR"; },
         V{{"Ol_ValutaPris", true}, {"ValutaLinjeSum", true}}},
        {"foreign but the price hidden", TLineColumns::Currency,
         [](auto& i) {
             // The order is in a foreign currency, which alone would show the columns. Hidden
             // prices must win, or the currency amounts would reveal them.
             i.OrderCurrency = "SEK";
             i.PriceShown = false;
         },
         V{{"Ol_ValutaPris", false}, {"ValutaLinjeSum", false}}},
        {"main currency", TLineColumns::Currency, [](auto&) {}, V{{"Ol_ValutaPris", false}, {"ValutaLinjeSum", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLineColumnInput in;
        // Both currencies start equal and prices start visible, so the currency columns are hidden
        // until a case makes one currency foreign. Without the visible prices the foreign cases
        // could not show anything.
        in.OrderCurrency = in.MainCurrency = QStringLiteral("NOK");
        in.PriceShown = true;
        c.change(in);
        EXPECT_EQ(LineColumns(c.which, in), c.columns);
    }
}

// Two empty optionals compare equal in C++, so a bare comparison would call an order without a
// warehouse a match when none is named. The rule has to require a named warehouse first.
TEST(OrdreRules, NamedWarehouse)
{
    EXPECT_TRUE(IsNamedWarehouse(10005, 10005));
    EXPECT_FALSE(IsNamedWarehouse(10005, 10000));
    EXPECT_FALSE(IsNamedWarehouse(10005, std::nullopt)) << "no warehouse on the order";
    EXPECT_FALSE(IsNamedWarehouse(std::nullopt, std::nullopt)) << "none named: not even an order without one";
}
