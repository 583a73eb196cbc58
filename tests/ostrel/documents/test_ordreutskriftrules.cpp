// The order print dialog's rules as tables of cases: the job an order's status suggests, the
// checks of the picking-list and packing-slip selections and the conditions they give.
#include "ostrel/documents/tordreutskriftformrules.h"

#include <gtest/gtest.h>

using namespace ostrel::documents;

namespace {

TEST(OrdreUtskriftRules, TheOrdersStatusSuggestsTheJob)
{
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
    EXPECT_EQ(JobSettingsGroup(jobPakkseddel), QStringLiteral("Windows/OrdreUtskriftForm/Pa&kkseddel"));
    EXPECT_TRUE(IsTplLogin(QStringLiteral("tplager")));
    EXPECT_FALSE(IsTplLogin(QStringLiteral("atpl")));
}

TEST(OrdreUtskriftRules, PickingListSelectionsAreCheckedInOrder)
{
    using U = TPlukklisteUtvalg;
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
        EXPECT_EQ(CheckPlukkliste(u), QString::fromUtf8(c.fault)) << c.fault;
    }
    // Three orders of the work list from two customers give those two, once each.
    EXPECT_EQ(FirstCustomers({5, 7, 5, 9}, 3), QList<int>({5, 7}));
    EXPECT_EQ(FirstCustomers({5}, 3), QList<int>({5}));
}

TEST(OrdreUtskriftRules, PackingSlipChecksAndTheFieldThatSelects)
{
    using U = TPakkseddelUtvalg;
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
    c = PakkseddelCondition(u);
    EXPECT_TRUE(c.Clause.startsWith(QStringLiteral("AND or_fakturanummer between"))) << c.Clause.toStdString();
}

} // namespace
