// The order print dialog's rules as tables of cases: the job an order's status suggests, the
// checks of the picking-list and packing-slip selections and the conditions they give, and
// what a job's kept settings read back as.
#include "ostrel/documents/ordreutskriftmodel.h"
#include "ostrel/documents/tordreutskriftformrules.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::documents;

namespace {

TEST(OrdreUtskriftRules, TheOrdersStatusSuggestsTheJob)
{
    // Bit 2 settles it between packing slip and invoice: 5 (1 + 4) still suggests the slip, while
    // 6 (2 + 4) goes on to the invoice. Bit 8 turns the invoice into a copy, as in 63, but 64
    // comes before it: 72 is 64 + 8 and is still an offer.
    struct Case {
        int status, ordretype, kuType;
        int job;
        bool copy;
    } cases[] = {
        {0, 1, 1, jobPlukkliste, false},
        {0, 3, 1, jobPlukklisteEksternlager, false},
        {1, 1, 1, jobPakkseddel, false},
        {5, 1, 1, jobPakkseddel, false},
        {2, 1, 0, jobInternfaktura, false},
        {3, 1, 1, jobEksternfaktura, false},
        {6, 1, 2, jobInternettfaktura, false},
        {8, 1, 1, jobEksternfaktura, true},
        {63, 1, 0, jobInternfaktura, true},
        {64, 1, 1, jobTilbud, false},
        {72, 1, 1, jobTilbud, false},
    };
    for (const Case& c : cases) {
        const TJobChoice choice = PreselectJob(c.status, c.ordretype, c.kuType);
        EXPECT_EQ(choice.Job, c.job) << c.status;
        EXPECT_EQ(choice.InvoiceCopy, c.copy) << c.status;
    }
    // The ampersand is part of the group's name. Without it the settings would be looked for in
    // another group, and what users have kept would no longer be found.
    EXPECT_EQ(JobSettingsGroup(jobPakkseddel), QStringLiteral("Windows/OrdreUtskriftForm/Pa&kkseddel"));
    EXPECT_TRUE(IsTplLogin(QStringLiteral("tplager")));
    // The letters must stand at the start of the login; having them further in is not enough.
    EXPECT_FALSE(IsTplLogin(QStringLiteral("atpl")));
}

TEST(OrdreUtskriftRules, PickingListSelectionsAreCheckedInOrder)
{
    using U = TPlukklisteUtvalg;
    // When a number is to be typed and both fields are blank, the general fault comes first; a
    // single space counts as blank. Only when the other field is filled does the fault name the
    // one missing. With a count chosen, both fields may be empty.
    struct Case {
        U::TChoice choice;
        const char* kunde;
        const char* ordre;
        int antall;
        const char* fault;
    } cases[] = {
        {U::None, "", "1", 1, "Du må først velge enten kundenummer, ordrenummer eller et antall kunder"},
        {U::Ordrenummer, " ", "", 1, "Du må enten velge et kundenummer eller et ordrenummer"},
        {U::Kundenummer, "", "7", 1, "Du må taste et kundenummer"},
        {U::Ordrenummer, "10002", "", 1, "Du må taste et ordrenummer"},
        {U::EtAntall, "", "", -1, "Du må taste et antall ordre"},
        {U::EtAntall, "", "", 3, ""},
        {U::Ordrenummer, "", "900001", 1, ""},
    };
    for (const Case& c : cases) {
        U u;
        u.Choice = c.choice;
        u.Kunde = QString::fromLatin1(c.kunde);
        u.Ordre = QString::fromLatin1(c.ordre);
        u.Antall = c.antall;
        // The faults hold Norwegian letters, so they are read as UTF-8; fromLatin1 would turn each
        // such letter into two wrong ones.
        EXPECT_EQ(CheckPlukkliste(u), QString::fromUtf8(c.fault)) << c.fault;
    }
    // Three orders of the work list from two customers give those two, once each.
    EXPECT_EQ(FirstCustomers({5, 7, 5, 9}, 3), QList<int>({5, 7}));
    // Fewer orders than asked for is no fault: the customers there are get returned.
    EXPECT_EQ(FirstCustomers({5}, 3), QList<int>({5}));
}

TEST(OrdreUtskriftRules, PackingSlipChecksAndTheFieldThatSelects)
{
    using U = TPakkseddelUtvalg;
    // Each choice is checked only on its own fields, first for what is missing and then for the
    // order of from and to. The store is asked for with a customer number but not with an order
    // range, as the last row passes with store 0.
    struct Case {
        U::TChoice choice;
        const char *fra, *til, *kunde, *fraF, *tilF;
        int lager;
        const char* fault;
    } cases[] = {
        {U::Ordrenummer, "", "", "", "", "", 0, "Du må velge fra ordrenummer"},
        {U::Ordrenummer, "100", "", "", "", "", 0, "Du må velge til ordrenummer"},
        {U::Ordrenummer, "105", "100", "", "", "", 0, "Fra ordrenummer må være mindre eller lik til ordrenummer"},
        {U::Kundenummer, "", "", "", "", "", 1000, "Du må velge et kundenummer"},
        {U::Kundenummer, "", "", "10002", "", "", 0, "Du må velge et lager"},
        {U::Fakturanummer, "", "", "", "", "9", 0, "Du må velge fra fakturanummer"},
        {U::Fakturanummer, "", "", "", "9", "8", 0, "Fra fakturanummer må være mindre eller lik til fakturanummer"},
        {U::Ordrenummer, "100", "105", "", "", "", 0, ""},
    };
    for (const Case& c : cases) {
        U u;
        u.Choice = c.choice;
        u.FraOrdre = QString::fromLatin1(c.fra);
        u.TilOrdre = QString::fromLatin1(c.til);
        u.Kunde = QString::fromLatin1(c.kunde);
        u.FraFaktura = QString::fromLatin1(c.fraF);
        u.TilFaktura = QString::fromLatin1(c.tilF);
        u.Lager = c.lager;
        EXPECT_EQ(CheckPakkseddel(u), QString::fromUtf8(c.fault)) << c.fault;
    }
    // From here one selection is filled in step by step, and each check builds on the fields set
    // before it. No choice is set, as these functions go by which fields hold something.
    U u;
    EXPECT_EQ(CheckPakkseddelFields(u), QStringLiteral("Du må taste inn flere opplysninger for å skrive ut pakkseddel"));
    u.FraOrdre = QStringLiteral("100");
    EXPECT_EQ(CheckPakkseddelFields(u), QStringLiteral("Du må taste inn både fra og til ordrenummer"));
    u.TilOrdre = QStringLiteral("105");
    u.Kunde = QStringLiteral("10002");
    EXPECT_EQ(CheckPakkseddelFields(u), QString());
    // The order range comes before the customer; only effectuated orders, numbers bound.
    TCondition c = PakkseddelCondition(u);
    EXPECT_EQ(c.Clause, QStringLiteral("and or_id between :FraOrdre and :TilOrdre and or_status>=4"));
    EXPECT_EQ(c.Params.value(QStringLiteral("TilOrdre")).toLongLong(), 105);
    // An invoice range comes first of all.
    u.FraFaktura = QStringLiteral("7");
    u.TilFaktura = QStringLiteral("8");
    // The order range and the customer are still filled in from above, so this shows which of the
    // three wins.
    c = PakkseddelCondition(u);
    EXPECT_TRUE(c.Clause.startsWith(QStringLiteral("AND or_fakturanummer between"))) << c.Clause.toStdString();
}

TEST(OrdreUtskriftRules, EachJobShowsItsPanel)
{
    // Panels not named in a row keep their default, and the whole struct is compared, so a panel
    // shown too many fails as surely as one missing. Job -1 stands for no job chosen, where
    // nothing can be printed.
    const struct {
        int job;
        TJobPanels panels;
    } cases[] = {
        {-1, {}},
        {jobOrdrebekreftelse, {.CanPrint = true, .Ordrebekreftelse = true}},
        {jobPlukkliste, {.CanPrint = true, .Plukkliste = true}},
        {jobPlukklisteEksternlager, {.CanPrint = true, .Plukkliste = true}},
        {jobPakkseddel, {.CanPrint = true, .Pakkseddel = true}},
        {jobInternfaktura, {.CanPrint = true, .Faktura = true}},
        {jobEksternfaktura, {.CanPrint = true, .Faktura = true, .StdBetingelser = true}},
        {jobInternettfaktura, {.CanPrint = true, .Faktura = true}},
        {jobFakturajournal, {.CanPrint = true, .Fakturajournal = true}},
        {jobTilbud, {.CanPrint = true, .Tilbud = true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PanelsOfJob(c.job), c.panels) << c.job;
    // Both picking-list jobs share one panel, and the external one gets no caption of its own.
    EXPECT_EQ(PanelCaption(jobPlukklisteEksternlager), QStringLiteral("Plukkliste:"));
    EXPECT_EQ(PanelCaption(jobTilbud), QStringLiteral("Tilbud:"));
}

TEST(OrdreUtskriftRules, CopiesAndTheInvoiceJournalsDates)
{
    // Zero is a number like any other and must be kept apart from text that is none, which gives
    // no value at all. WriteJobSettings relies on that difference.
    EXPECT_EQ(TypedCopies(QStringLiteral(" 2 ")), 2);
    EXPECT_EQ(TypedCopies(QStringLiteral("0")), 0);
    EXPECT_EQ(TypedCopies(QStringLiteral("to")), std::nullopt);
    EXPECT_EQ(TypedCopies(QString()), std::nullopt);

    // The time is passed in rather than read from the clock, so the cases hold on any day. At 9:30
    // a to date of the same day is accepted, as it counts from midnight; the next day is refused.
    const QDateTime now(QDate(2026, 3, 10), QTime(9, 30));
    const QString ahead = QStringLiteral("Du kan ikke lage fakturajournal fremover i tid");
    const QString order = QStringLiteral("Du kan ikke velge et intervall der fra-dato er etter til-dato");
    const struct {
        QDate fom, tom;
        bool utvalg;
        QString fault;
    } cases[] = {
        {QDate(2026, 3, 1), QDate(2026, 3, 10), true, {}}, // today, from its start
        {QDate(2026, 3, 1), QDate(2026, 3, 11), true, ahead},
        {QDate(2026, 3, 9), QDate(2026, 3, 8), true, order},
        {QDate(2026, 3, 9), QDate(2026, 3, 8), false, {}}, // no interval chosen
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckFakturajournal(c.fom, c.tom, c.utvalg, now), c.fault) << c.tom.toString(Qt::ISODate).toStdString();
}

TEST(OrdreUtskriftRules, OrderConditionsBindTheirNumbers)
{
    // The typed text is trimmed and turned into a number, and only the parameter names stand in
    // the clause.
    const TCondition range = OrdreIntervallCondition(QStringLiteral(" 10 "), QStringLiteral("12"));
    EXPECT_EQ(range.Clause, QStringLiteral("and or_id between :FraOrdre and :TilOrdre"));
    EXPECT_EQ(range.Params.value(QStringLiteral("FraOrdre")).toInt(), 10);
    EXPECT_EQ(range.Params.value(QStringLiteral("TilOrdre")).toInt(), 12);
    const TCondition list = OrdrerCondition({3, 5});
    // The whole list is bound as one parameter, written as a PostgreSQL array, so the clause stays
    // the same however many orders there are.
    EXPECT_EQ(list.Params.value(QStringLiteral("Ordrer")).toString(), QStringLiteral(R"({"3","5"})"));
    EXPECT_EQ(OrdreCondition(7).Params.value(QStringLiteral("Or_ID")).toInt(), 7);
    const TCondition tpl = TplPlukklisteCondition(8);
    EXPECT_TRUE(tpl.Clause.contains(QStringLiteral("or_fra_ik_ku_id=10001")));
    EXPECT_EQ(tpl.Params.value(QStringLiteral("Or_ID")).toInt(), 8);
    EXPECT_EQ(WorkListOrderTypes(true), QStringLiteral("{2}"));
    EXPECT_EQ(WorkListOrderTypes(false), QStringLiteral("{1,2}"));
    EXPECT_EQ(PakkseddelLineCondition(true), QStringLiteral("AND ol_levert<>0"));
    // With no filter on delivered lines the clause still has to fit after an existing condition,
    // hence a term that changes nothing.
    EXPECT_EQ(PakkseddelLineCondition(false), QStringLiteral("AND true"));
}

TEST(OrdreUtskriftRules, AJobsKeptSettingsReadBackWithTheirDefaults)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Sortings run from 0 to 2 here, since the reader is told there are three; 3 and -1 both fall
    // back to 0. Copies are not corrected that way: a stored 0 stays 0, and 1 is used only when
    // nothing is stored. A missing form selection reads as no value, not as false.
    struct Case {
        QVariantHash stored;
        TJobSettings read;
    } cases[] = {
        {{}, {.Copies = 1, .Sort = 0, .ManualFormSelection = std::nullopt, .CurrentOrder = false}},
        {{{"Copies", 3}, {"cbSort", 2}, {"cbManualFormSelection", false}, {"cbCurrentOrder", true}},
         {.Copies = 3, .Sort = 2, .ManualFormSelection = false, .CurrentOrder = true}},
        // A sorting the chooser has not, and a key written in another case.
        {{{"cbSort", 3}, {"CBMANUALFORMSELECTION", true}}, {.Copies = 1, .Sort = 0, .ManualFormSelection = true}},
        {{{"cbSort", -1}, {"Copies", 0}}, {.Copies = 0, .Sort = 0}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Every case gets its own file in the temporary folder, so none sees the keys of another
        // and the user's settings are left alone. The counter has moved on when a failure prints
        // it, so the first case is reported as 1.
        QSettings reg(dir.filePath(QStringLiteral("%1.ini").arg(n++)), QSettings::IniFormat);
        for (auto it = c.stored.begin(); it != c.stored.end(); ++it)
            reg.setValue(it.key(), it.value());
        EXPECT_EQ(ReadJobSettings(reg, 3), c.read) << n;
    }
}

TEST(OrdreUtskriftRules, CopiesThatAreNoIntegerLeaveTheKeptCopies)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings reg(dir.filePath(QStringLiteral("job.ini")), QSettings::IniFormat);
    WriteJobSettings(reg, {.Copies = 4, .Sort = 1, .ManualFormSelection = true, .CurrentOrder = true});
    // The second write has no value for the copies or for the form selection, yet they are treated
    // differently: the kept 4 copies stay, while the form selection is overwritten and reads back
    // as false.
    WriteJobSettings(reg, {.Copies = TypedCopies(QStringLiteral("fire")), .Sort = 2});
    EXPECT_EQ(ReadJobSettings(reg, 3), (TJobSettings{.Copies = 4, .Sort = 2, .ManualFormSelection = false}));
}

} // namespace
