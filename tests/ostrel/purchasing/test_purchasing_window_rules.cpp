// The purchase-order window's rules as tables of cases: the checks of a save in their order,
// the status guards, the sent-date and free-freight questions, the defaults of a new order and
// what a supplier brings, the caption and the address label, and the line rules.
#include "ostrel/purchasing/bestillingmodelrules.h"
#include "ostrel/purchasing/tbestillingformrules.h"

#include "core/exception.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace ostrel::purchasing;

namespace {

// Amounts are given as text so that a value such as 4999.5 is parsed as a decimal and never passes
// through a binary double, which matters where a test sits exactly on a rounding limit.
TCurrency C(const char* text)
{
    return TCurrency::Parse(QString::fromLatin1(text));
}

// The baseline for the save checks: every required field is filled and the flags stay at their
// defaults. A case changes one thing in a copy of it, so a fault can be traced to that change. A
// new required field has to be filled here too, or every case will fail.
TBestillingSaveInput Complete()
{
    TBestillingSaveInput in;
    in.Le_ID = 4014;
    in.An_Id = QStringLiteral("ADM");
    in.Eier_Ik_Ku_ID = 1000;
    in.Ik_Ku_ID = 1000;
    in.Vu_ID = QStringLiteral("NOK");
    in.Bb_ID = QStringLiteral("1");
    in.Lb_ID = QStringLiteral("2");
    in.Vu_Kurs = 1;
    return in;
}

// Two views of the same checks: first an input that breaks all of them, to fix the order of the
// faults, then single changes to a complete input, to fix each message and its condition.
TEST(PurchaseOrderRules, SaveChecksInTheirOrder)
{
    // Without this, a fault already present in the baseline would be mistaken for the effect of a
    // case below.
    EXPECT_TRUE(CheckBestillingBeforeSave(Complete()).isEmpty());

    TBestillingSaveInput empty;
    // A blocked supplier counts only on a new order, so this flag is needed for that fault to
    // appear in the list.
    empty.Inserting = true;
    empty.LeverandorSperret = true;
    empty.BestillingstypeKreves = true;
    // Two spaces, not an empty string: Be_An_Id is still reported below, so blank text counts as
    // missing.
    empty.An_Id = QStringLiteral("  ");
    QStringList fields;
    for (const TFault& f : CheckBestillingBeforeSave(empty))
        fields << f.FieldName;
    // The checks gather all faults instead of stopping at the first. Be_Le_ID stands twice because
    // it can fail in two ways, first as missing and later, after the rate, as blocked. The order
    // type comes last.
    EXPECT_EQ(fields, (QStringList{"Be_Le_ID", "Be_An_Id", "Be_Eier_Ik_Ku_ID", "Be_Ik_Ku_ID", "Be_Vu_ID", "Be_Bb_ID", "Be_Lb_ID",
                                   "be_vu_kurs", "Be_Le_ID", "Be_Bet_Id"}));

    const struct {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*change)(TBestillingSaveInput&);
        const char* fault; // empty: saves
    } cases[] = {
        {"no currency", [](TBestillingSaveInput& i) { i.Vu_ID.clear(); }, "Du må velge en valuta før bestillingen kan lagres"},
        {"no rate", [](TBestillingSaveInput& i) { i.Vu_Kurs = QVariant(); }, "Du må velge en valutakurs før bestillingen kan lagres"},
        {"a blocked supplier on a new order",
         [](TBestillingSaveInput& i) { i.Inserting = i.LeverandorSperret = true; }, kLeverandorSperret},
        {"a blocked supplier on a saved order", [](TBestillingSaveInput& i) { i.LeverandorSperret = true; }, ""},
        {"a type where it is required", [](TBestillingSaveInput& i) { i.BestillingstypeKreves = true; },
         "Du må oppgi bestillingstype før du kan lagre bestillingen"},
        {"a type given", [](TBestillingSaveInput& i) { i.BestillingstypeKreves = true; i.Bet_Id = 2; }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so one case's change doesn't reach the next.
        TBestillingSaveInput in = Complete();
        c.change(in);
        const TFaultList faults = CheckBestillingBeforeSave(in);
        if (!*c.fault) {
            EXPECT_TRUE(faults.isEmpty());
        } else {
            // Fatal on purpose: first() on an empty list is not allowed, so the message may be
            // read only once the size is known. Exactly one fault also shows that the change did
            // not set off a second check.
            ASSERT_EQ(faults.size(), 1);
            EXPECT_EQ(faults.first().Message, QString::fromUtf8(c.fault));
        }
    }
}

TEST(PurchaseOrderRules, StatusGuardsAndSentDate)
{
    // Leaving status 0 asks, and going back to 0 from a later status is refused. Staying at 0 or
    // moving from 1 to 2 does neither. With allowed set, the same moves pass without question or
    // refusal, as the last two rows show.
    const struct {
        int before, now;
        bool allowed;
        bool asks;
        bool refused;
    } guards[] = {
        {0, 1, false, true, false}, {0, 4, false, true, false}, {0, 0, false, false, false}, {1, 2, false, false, false},
        {1, 0, false, false, true}, {3, 0, false, false, true}, {0, 1, true, false, false}, {1, 0, true, false, false},
    };
    for (const auto& g : guards) {
        SCOPED_TRACE(testing::Message() << g.before << " -> " << g.now << (g.allowed ? " allowed" : ""));
        const TStatusVakt v = StatusVakt(g.before, g.now, g.allowed);
        EXPECT_EQ(v.Spor, g.asks);
        // Nekt holds the text of the refusal, so an empty text means the change may go on.
        EXPECT_EQ(!v.Nekt.isEmpty(), g.refused);
    }

    // The question depends on the status and on whether a sent date exists. Statuses 1 to 3
    // without a date offer today's, status 0 with a date offers to remove it, and status 4 asks
    // nothing either way.
    const struct {
        int status;
        bool sentDate;
        TSendtDatoSporsmal question;
    } dates[] = {
        {1, false, TSendtDatoSporsmal::SettDagensDato}, {2, false, TSendtDatoSporsmal::SettDagensDato},
        {3, false, TSendtDatoSporsmal::SettDagensDato}, {4, false, TSendtDatoSporsmal::Ingen},
        {4, true, TSendtDatoSporsmal::Ingen},           {0, true, TSendtDatoSporsmal::FjernSendtDato},
        {0, false, TSendtDatoSporsmal::Ingen},          {1, true, TSendtDatoSporsmal::Ingen},
    };
    for (const auto& d : dates)
        EXPECT_EQ(SendtDatoSporsmal(d.status, d.sentDate), d.question) << d.status << " " << d.sentDate;
}

// The question comes only on the step from 0 to 1, with a threshold, when the rounded value lies
// below it. 4999.5 rounds to 5000 and passes silently. 5000.5 also rounds to 5000, so against 5001
// it still asks, where rounding halves up would have reached the threshold.
TEST(PurchaseOrderRules, FreeFreightUsesTheValueRoundedHalfToEven)
{
    const struct {
        int before, now;
        const char* threshold; // null: the supplier has none
        const char* value;
        const char* question;
    } cases[] = {
        {0, 1, "5000", "4999.4",
         "Du vil oppnå gratis frakt ved å bestille varer for 5000. Bestillingen er nå på 4999. Vil du likevel sende bestillingen?"},
        {0, 1, "5000", "4999.5", ""},
        {0, 1, "5000", "5000", ""},
        {0, 1, "5001", "5000.5",
         "Du vil oppnå gratis frakt ved å bestille varer for 5001. Bestillingen er nå på 5000. Vil du likevel sende bestillingen?"},
        {0, 1, nullptr, "10", ""},
        {0, 2, "5000", "10", ""},
        {1, 1, "5000", "10", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A null pointer becomes an empty optional, which keeps a supplier without a threshold
        // apart from one whose threshold is zero.
        const std::optional<TCurrency> threshold = c.threshold ? std::optional(C(c.threshold)) : std::nullopt;
        EXPECT_EQ(GratisFraktSporsmal(c.before, c.now, threshold, C(c.value)), QString::fromUtf8(c.question));
    }
    // Negative halves go to the even neighbour too: -2.5 moves towards zero and -3.5 away from it,
    // so neither truncation nor rounding away from zero would satisfy both lines.
    EXPECT_EQ(HeltallHalvTilPar(C("-2.5")), -2);
    EXPECT_EQ(HeltallHalvTilPar(C("-3.5")), -4);
    EXPECT_EQ(HeltallHalvTilPar(C("12.5")), 12);
}

TEST(PurchaseOrderRules, DefaultsCaptionAndAddress)
{
    // The first usable value from the left wins. A null and a text of only spaces both count as
    // missing, so the third call falls through to its last argument.
    EXPECT_EQ(NyBestillingEier(1003, 1002, 1000), 1003);
    EXPECT_EQ(NyBestillingEier(QVariant(), 1002, 1000), 1002);
    EXPECT_EQ(NyBestillingEier(QStringLiteral(" "), QVariant(), 1000), 1000);

    // Bfr_ID is null here and gives no pair at all, so a caller that applies the pairs leaves that
    // field of the order as it is instead of emptying it.
    const auto fields = LeverandorFelter({.Lb_ID = 2, .Bb_ID = 3, .Vu_ID = QStringLiteral("EUR"), .Bfr_ID = QVariant(), .Ss_ID = 7});
    QStringList names;
    for (const auto& [name, value] : fields)
        names << name;
    EXPECT_EQ(names, (QStringList{"Be_Lb_ID", "Be_Bb_ID", "Be_Vu_ID", "Be_Ss_ID"}));

    // For a new order the number is ignored, even though one is passed.
    EXPECT_EQ(BestillingCaption(true, 5), QStringLiteral("<Ny>"));
    EXPECT_EQ(BestillingCaption(false, 10001), QStringLiteral("Bestilling: 10001"));
    // Two functions differ only in the case of one letter and are not interchangeable:
    // BestillingStatusTekst has a text for 4 and writes "Restbestilling" in one word, while
    // BestillingStatustekst gives nothing for 4 and writes it in two.
    EXPECT_EQ(BestillingStatusTekst(4), QStringLiteral("Avbestilt"));
    EXPECT_EQ(BestillingStatustekst(4), QString());
    EXPECT_EQ(BestillingStatustekst(2), QStringLiteral("Rest bestilling"));
    EXPECT_EQ(BestillingStatusTekst(2), QStringLiteral("Restbestilling"));

    // Parts are trimmed and empty ones leave no separator behind. With both address lines filled,
    // each stands on a line of its own. With only the first filled, it is joined to the town by a
    // comma. An address with no parts gives an empty label.
    const struct {
        TLeverandorPostadresse address;
        const char* label;
    } addresses[] = {
        {{" Storgata 1 ", "Bakgården", "0150", "Oslo", "NO"}, "Storgata 1\nBakgården\n0150, Oslo, NO"},
        {{"Storgata 1", "", "", "Oslo", ""}, "Storgata 1, Oslo"},
        {{"", "", "0150", "Oslo", "NO"}, "0150, Oslo, NO"},
        {{"", "", "", "", "SE"}, "SE"},
        {{}, ""},
    };
    for (const auto& a : addresses)
        EXPECT_EQ(LeverandorAdresseTekst(a.address), QString::fromUtf8(a.label));
}

TEST(PurchaseOrderRules, TotalsAndLineSum)
{
    const TBestillingTotaler t = BestillingTotaler(C("1000"), C("400"), C("900"), C("360"), C("10.5"), C("100"));
    // The currency totals are the amount times 10.5 / 100: 1000 gives 105 here, and the discounted
    // 900 gives 94.5 below.
    EXPECT_EQ(t.ValutaTotal, C("105"));
    EXPECT_EQ(t.ValutaTotalMedRabatt, C("94.5"));
    // Without the last argument there is nothing to divide by, and the total is left empty rather
    // than shown as zero.
    EXPECT_FALSE(BestillingTotaler(C("1000"), {}, {}, {}, C("10.5"), {}).ValutaTotal);

    // 12.5 % counts as 12 % on the line; 13.5 % as 14 %.
    EXPECT_EQ(Linjesum(C("2"), C("100"), C("12.5")), C("176"));
    // Both discounts go to the even whole percent: 200 less 14 % is 172 here, and 200 less 12 % is
    // 176 above. Rounding halves up would give 13 % and 174 in the first case.
    EXPECT_EQ(Linjesum(C("2"), C("100"), C("13.5")), C("172"));
    // A missing discount is no discount: 3 × 10 = 30.
    EXPECT_EQ(Linjesum(C("3"), C("10"), {}), C("30"));

    // 20 × 12.5 / 1000 = 0.25. A first argument of 4 gives zero whatever the other two are, and so
    // does a zero in the second.
    EXPECT_EQ(M3Bestilt(1, C("20"), C("12.5")), C("0.25"));
    EXPECT_EQ(M3Bestilt(4, C("20"), C("12.5")), C("0"));
    EXPECT_EQ(M3Bestilt(0, C("0"), C("12.5")), C("0"));
}

TEST(PurchaseOrderRules, PackagingTransitAndNewLines)
{
    // The quantity goes up to whole cartons: 7 becomes 24 and 25 becomes 48 with 24 to a carton.
    // With no carton size, 7 and 1.5 stay as they are. A unit of 0 skips the check of unit against
    // carton, while 5 does not divide 12 and is refused.
    const struct {
        const char *ordered, *unit, *carton, *result; // result null: refused
    } packs[] = {
        {"7", "6", "24", "24"}, {"7", "0", "12", "12"}, {"7", "0", "0", "7"}, {"7", "5", "12", nullptr},
        {"25", "6", "24", "48"}, {"1.5", "0.5", "0", "1.5"},
    };
    for (const auto& p : packs) {
        SCOPED_TRACE(testing::Message() << p.ordered << " " << p.unit << " " << p.carton);
        if (p.result) {
            EXPECT_EQ(AvrundTilForpakning(C(p.ordered), C(p.unit), C(p.carton), QStringLiteral("V1")), C(p.result));
        } else {
            try {
                AvrundTilForpakning(C(p.ordered), C(p.unit), C(p.carton), QStringLiteral("V1"));
                // Reached only if the call above did not throw. It records a failure without
                // throwing, so the handler below can't swallow it.
                ADD_FAILURE() << "not refused";
            } catch (const Exception& e) {
                // The message names unit and carton with two decimals and a point. The numbers are
                // those of the 5 and 12 row, so another refused row would need a text of its own.
                EXPECT_EQ(e.Message(), QStringLiteral("Klarte ikke å avrunde bestilt antall fordi antall pr. enhet (5.00) går "
                                                      "ikke opp med mengde pr. kartong (12.00) for varenummer V1"));
            }
        }
    }

    const QDate d(2026, 3, 10);
    // The flag tells which date was changed. True keeps the first and moves the second forward, 10
    // March + 14 = 24 March. False keeps the second and moves the first back, to 24 February.
    EXPECT_EQ(DatoerEtterTransitt({d, std::nullopt}, true, 14).Eta, QDate(2026, 3, 24));
    EXPECT_EQ(DatoerEtterTransitt({std::nullopt, d}, false, 14).Etd, d.addDays(-14));
    EXPECT_EQ(DatoerEtterTransitt({d, d.addDays(3)}, true, 0).Eta, d.addDays(3)) << "no transit days change nothing";

    // The first date wins if it is given, otherwise the second is used, and with neither the new
    // line gets no date.
    EXPECT_EQ(NyLinjeEtd(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(NyLinjeEtd(d, d.addDays(5)), d);
    EXPECT_EQ(NyLinjeEtd(std::nullopt, d.addDays(5)), d.addDays(5));

    // Entries are parted by semicolons, and *** yields no column. In the last entry the quotes
    // hold the caption together, the text after them is dropped, and the name is the caption
    // without its space.
    const auto aliases = AliasKolonner(QStringLiteral("LEVNR;***;\"Gml nr\" EXTRA"));
    // Fatal, because the two lines below index into the list.
    ASSERT_EQ(aliases.size(), 2);
    EXPECT_EQ(aliases[0], (std::pair<QString, QString>{"LEVNR", "LEVNR"}));
    EXPECT_EQ(aliases[1], (std::pair<QString, QString>{"Gmlnr", "Gml nr"}));

    // The three marks are set independently. Status 4 gives grey, the red needs both utgaatt and
    // markere, and gjeldende alone gives bold. The last row is grey and red at once, so neither
    // mark excludes the other.
    const struct {
        int status;
        bool utgaatt, markere, gjeldende;
        bool graa, rod, fet;
    } stiler[] = {{4, false, false, false, true, false, false}, {1, true, true, true, false, true, true},
                  {1, true, false, false, false, false, false}, {4, true, true, false, true, true, false}};
    for (const auto& st : stiler) {
        const TLinjeStil s = BestillingslinjeStil(st.status, st.utgaatt, st.markere, st.gjeldende);
        EXPECT_EQ(std::tuple(s.Graa, s.LyseRod, s.Fet), std::tuple(st.graa, st.rod, st.fet)) << st.status << st.utgaatt << st.markere;
    }

    // Equal quantities make the line delivered only when the flag is set and the quantity is not
    // zero. The last call shows that 0 of 0 does not count.
    EXPECT_TRUE(LinjeBlirLevert(true, C("5"), C("5")));
    EXPECT_FALSE(LinjeBlirLevert(false, C("5"), C("5")));
    EXPECT_FALSE(LinjeBlirLevert(true, C("5"), C("4")));
    EXPECT_FALSE(LinjeBlirLevert(true, C("0"), C("0")));
}

} // namespace

TEST(PurchaseOrderRules, DeleteGuardsPriceAndArticleWarnings)
{
    // An empty text means the order may be deleted. From status 1 it is refused unless the second
    // argument lifts the guard, as it does for status 3 below.
    EXPECT_TRUE(SlettBestillingNekt(0, false).isEmpty());
    EXPECT_EQ(SlettBestillingNekt(1, false),
              QStringLiteral("Denne bestillingen kan ikke slettes fordi den er sendt. Du kan sette status til \"Avbestilt\""));
    EXPECT_TRUE(SlettBestillingNekt(3, true).isEmpty()) << "the settings allow changes after sending";
    // No lines means an empty text, so there is nothing extra to ask. Otherwise the question names
    // the number of lines.
    EXPECT_TRUE(SlettBestillingLinjerSporsmal(0).isEmpty());
    EXPECT_EQ(SlettBestillingLinjerSporsmal(3),
              QStringLiteral("NB! Denne bestillingen inneholder 3 varelinjer. Vil du virkelig slette det likevel?"));
    // The first row is refused, and each of the others changes one of its values and is let
    // through. All three conditions are therefore needed: a status other than 0, sent, and no
    // right to change.
    const struct {
        int status;
        bool sendt, kanEndre, nekt;
    } linjer[] = {{1, true, false, true}, {0, true, false, false}, {1, false, false, false}, {1, true, true, false}};
    for (const auto& c : linjer)
        EXPECT_EQ(!SlettLinjeNekt(c.status, c.sendt, c.kanEndre).isEmpty(), c.nekt) << c.status << c.sendt << c.kanEndre;

    const QVariant null;
    // A process price other than 0 comes first, then the calculation, then the article's own
    // price. An article in another currency gets price 0 and a flag instead of a converted amount,
    // and an empty article currency counts as the order's own.
    const struct {
        const char *vareVu, *bestVu;
        QVariant kalkyle, prisInn, prosess;
        const char* pris;
        bool annenValuta;
    } priser[] = {
        {"EUR", "NOK", 12, 10, 0, "0", true},
        {"eur", "EUR", 12, 10, 0, "12", false},   // letter case aside
        {"", "NOK", null, 10, null, "10", false}, // no calculation: the article's price
        {"NOK", "NOK", 12, 10, 7, "7", false},    // a process price before both
        {"NOK", "NOK", null, null, null, "0", false},
    };
    for (const auto& p : priser) {
        const TVarePris r = VarePrisForLinje({.VareValuta = QString::fromLatin1(p.vareVu),
                                              .BestillingValuta = QString::fromLatin1(p.bestVu),
                                              .KalkylePris = p.kalkyle,
                                              .PrisInn = p.prisInn,
                                              .ProsessPris = p.prosess});
        EXPECT_EQ(TCurrency::FromVariant(r.Pris), C(p.pris)) << p.vareVu << p.bestVu;
        // The price is always a real value: the row with no price at all expects 0, not null, so
        // the line's field can be filled without a null check.
        EXPECT_FALSE(r.Pris.isNull());
        EXPECT_EQ(r.AnnenValuta, p.annenValuta) << p.vareVu << p.bestVu;
    }

    // The article's supplier is the first argument, the order's the second and the direct-order
    // supplier the third, where 0 stands for none.
    EXPECT_TRUE(VareHarAnnenLeverandor(4014, 4020, 0));
    EXPECT_FALSE(VareHarAnnenLeverandor(4014, 4014, 0));
    EXPECT_FALSE(VareHarAnnenLeverandor(null, 4020, 0)) << "an article without supplier";
    EXPECT_FALSE(VareHarAnnenLeverandor(4014, 4020, 4020)) << "the direct-order supplier takes every article";
    // The arguments are the other way round from the supplier check: the article's producer comes
    // second. A missing value is also treated differently, since an article without producer does
    // count here while an article without supplier does not.
    EXPECT_TRUE(VareKanHaAnnenProdusent(5000, null)) << "an article without producer";
    EXPECT_FALSE(VareKanHaAnnenProdusent(null, 5001));
    EXPECT_FALSE(VareKanHaAnnenProdusent(5000, 5000));

    // The day is passed in rather than read from the clock, so the results are the same whenever
    // the test runs.
    const QDate idag(2026, 3, 10);
    EXPECT_TRUE(LinjeDatoPassert(idag.addDays(-1), std::nullopt, idag));
    EXPECT_TRUE(LinjeDatoPassert(std::nullopt, idag.addDays(-1), idag));
    // Today itself has not passed. One earlier date, in either place, is enough for true, and a
    // line without dates is never late.
    EXPECT_FALSE(LinjeDatoPassert(idag, idag.addDays(4), idag));
    EXPECT_FALSE(LinjeDatoPassert(std::nullopt, std::nullopt, idag));
}
