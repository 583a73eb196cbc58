// The send into a till database as a plain user: what arrives (articles with their prices,
// groups, components and product texts, the approved offer, the valid gift card, the blocked
// customer), what does not (the unapproved offer's lines, the expired card), what the ERP
// database records (the offer line and the card per till), a second send changing nothing, a
// changed price arriving with a send of the changed articles, the version gates, and a
// failure in each kind of step.
#include "sendfixture.h"

#include "core/dataset.h"
#include "core/exception.h"

#include <latch>

using ostrel::possync::TItemUpdateSelection;

TEST_F(SendTest, ArticlesPricesTheApprovedOfferAndTheCardArriveTheUnapprovedOfferDoesNot)
{
    TTillDatabase& till = NewTill();
    Send(till, TItemUpdateSelection::iusAll);

    EXPECT_EQ(Text(TillValue(till, "SELECT Va_Pris::text || '/' || Va_Vgr_Id || '/' || Va_P_Navn || '/' || Va_Fargenavn "
                                   "|| '/' || Va_InfoEkstern FROM Vare WHERE Va_Id = 'SND-1'")),
              "100/901/Produktnavn/Rød/intern");
    EXPECT_EQ(Text(TillValue(till, "SELECT Vgr_Hoved_Vgr_Id FROM VareGrp WHERE Vgr_Id = '901'")), "900");
    EXPECT_EQ(Text(TillValue(till, "SELECT Dv_Antall::text || '/' || Dv_Utskriftsregel FROM Delvare "
                                   "WHERE Dv_Hoved_Va_Id = 'SND-1' AND Dv_Delvare_Va_Id = 'SND-2'")),
              "2/3");
    EXPECT_EQ(Text(TillValue(till, "SELECT Ps_Prisen::text FROM Pris WHERE Ps_Va_Id = 'SND-1' AND Ps_Pi_Id = 1")), "100");
    EXPECT_EQ(Text(TillValue(till, "SELECT string_agg(Pr_Id::text, ',' ORDER BY Pr_Id) FROM Pristilbud WHERE Pr_Id > 9000")),
              "9001");
    EXPECT_EQ(Text(TillValue(till, "SELECT string_agg(Pl_Pr_Id || ':' || Pl_Va_Id || ':' || Pl_Pris, ',') FROM Pristilbudlinje "
                                   "WHERE Pl_Pr_Id > 9000")),
              "9001:SND-1:80");
    EXPECT_EQ(Text(TillValue(till, "SELECT string_agg(Ga_Id || ':' || Ga_Belop, ',') FROM Gavekort")), "1234567890123:500");
    EXPECT_EQ(TillValue(till, "SELECT Ku_Sperret FROM Kunde WHERE Ku_Id = 990001").toInt(), 1);
    EXPECT_EQ(Text(TillValue(till, "SELECT In_Avdnr || '/' || In_Kassenr || '/' || In_ApiPassord FROM Innstillinger")),
              QStringLiteral("1/%1/api-hemmelig").arg(till.KasseNr()));

    // What the ERP database keeps of the send: the line and the card that reached this till,
    // and no export rows.
    EXPECT_EQ(Text(ErpValue("SELECT string_agg(Ptl_Pl_Pr_ID || ':' || Ptl_Pl_Va_ID, ',') FROM Pristilbudlogg "
                            "WHERE Ptl_Ikk_Ik_Ku_ID = 1000 AND Ptl_Ikk_kassenummer = $1 AND Ptl_Pl_Pr_ID > 9000",
                            {till.KasseNr()})),
              "9001:SND-1");
    EXPECT_EQ(Text(ErpValue("SELECT string_agg(Ikko_Type || ':' || Ikko_Id || ':' || Ikko_AvdNr || ':' || Ikko_Kassenr, ',') "
                            "FROM InternkundeKasseOverfort WHERE Ikko_Ikk_Ik_Ku_ID = 1000 AND Ikko_Ikk_Kassenummer = $1",
                            {till.KasseNr()})),
              "G:1234567890123:1:11");
    EXPECT_EQ(ExportRows(till), 0);
    EXPECT_TRUE(ErpValue("SELECT Ikk_SistVareEksport IS NOT NULL FROM InternkundeKasse "
                         "WHERE Ikk_Ik_Ku_ID = 1000 AND Ikk_Kassenummer = $1",
                         {till.KasseNr()})
                    .toBool());
}

TEST_F(SendTest, ASecondSendChangesNothingAndAChangedPriceArrivesAlone)
{
    TTillDatabase& till = NewTill();
    Send(till, TItemUpdateSelection::iusAll);
    const QStringList first = TillSnapshot(till);
    const int logged = ErpValue("SELECT count(*) FROM Pristilbudlogg WHERE Ptl_Ikk_kassenummer = $1", {till.KasseNr()}).toInt();
    const int cards =
        ErpValue("SELECT count(*) FROM InternkundeKasseOverfort WHERE Ikko_Ikk_Kassenummer = $1", {till.KasseNr()}).toInt();

    Send(till, TItemUpdateSelection::iusAll);
    const QStringList second = TillSnapshot(till);
    ASSERT_EQ(second.size(), first.size());
    for (int i = 0; i < first.size(); ++i)
        EXPECT_EQ(second[i], first[i]);
    EXPECT_EQ(ErpValue("SELECT count(*) FROM Pristilbudlogg WHERE Ptl_Ikk_kassenummer = $1", {till.KasseNr()}).toInt(), logged);
    EXPECT_EQ(ErpValue("SELECT count(*) FROM InternkundeKasseOverfort WHERE Ikko_Ikk_Kassenummer = $1", {till.KasseNr()}).toInt(),
              cards);

    Erp("UPDATE Pris SET Ps_Prisen = 120, Ps_UpdDato = localtimestamp WHERE Ps_Va_ID = 'SND-1' AND Ps_Pi_ID = 1");
    const QStringList log = Send(till, TItemUpdateSelection::iusChanged);
    Erp("UPDATE Pris SET Ps_Prisen = 100 WHERE Ps_Va_ID = 'SND-1' AND Ps_Pi_ID = 1");
    EXPECT_EQ(Text(TillValue(till, "SELECT Va_Pris::text FROM Vare WHERE Va_Id = 'SND-1'")), "120");
    EXPECT_TRUE(log.filter(QStringLiteral("Fullført overføring av 1 poster i tabellen VARE.")).size() == 1) << log.join('\n').toStdString();

    // A customer released in the ERP database after it reached the till is released there too.
    Erp("UPDATE Kunde SET Ku_Sperret = 0, Ku_UpdDato = localtimestamp WHERE Ku_ID = 990001");
    Send(till, TItemUpdateSelection::iusChanged);
    Erp("UPDATE Kunde SET Ku_Sperret = 1 WHERE Ku_ID = 990001");
    EXPECT_EQ(TillValue(till, "SELECT Ku_Sperret FROM Kunde WHERE Ku_Id = 990001").toInt(), 0);
}

// The version gates, by what a till of each version has after a send: offers from 178, the
// components' print rule from 192, the group hierarchy from 211, the payment forms' limits
// from 213, the product, colour and size names from 225.
struct TGateCase {
    int Version;
    bool Offers, PrintRule, Hierarchy, PaymentLimits, Names;
};

class SendGateTest : public SendTest, public ::testing::WithParamInterface<TGateCase> {};

TEST_P(SendGateTest, TheTillGetsWhatItsVersionKnows)
{
    const TGateCase c = GetParam();
    TTillDatabase& till = NewTill(c.Version);
    Till(till, "INSERT INTO BetalingForm (Bf_Id, Bf_Navn) VALUES (1, 'Kontant')");
    Send(till, TItemUpdateSelection::iusAll);
    EXPECT_EQ(TillValue(till, "SELECT count(*) FROM Pristilbud WHERE Pr_Id = 9001").toInt() == 1, c.Offers);
    EXPECT_EQ(!TillValue(till, "SELECT Dv_Utskriftsregel FROM Delvare WHERE Dv_Hoved_Va_Id = 'SND-1'").isNull(), c.PrintRule);
    EXPECT_EQ(!TillValue(till, "SELECT Vgr_Hoved_Vgr_Id FROM VareGrp WHERE Vgr_Id = '901'").isNull(), c.Hierarchy);
    EXPECT_EQ(!TillValue(till, "SELECT Bf_Min_Belop FROM BetalingForm WHERE Bf_Id = 1").isNull(), c.PaymentLimits);
    EXPECT_EQ(!TillValue(till, "SELECT Va_P_Navn FROM Vare WHERE Va_Id = 'SND-1'").isNull(), c.Names);
}

INSTANTIATE_TEST_SUITE_P(Versions, SendGateTest,
                         ::testing::Values(TGateCase{177, false, false, false, false, false},
                                           TGateCase{178, true, false, false, false, false},
                                           TGateCase{192, true, true, false, false, false},
                                           TGateCase{210, true, true, false, false, false},
                                           TGateCase{211, true, true, true, false, false},
                                           TGateCase{212, true, true, true, false, false},
                                           TGateCase{213, true, true, true, true, false},
                                           TGateCase{224, true, true, true, true, false},
                                           TGateCase{225, true, true, true, true, true}),
                         [](const auto& info) { return "v" + std::to_string(info.param.Version); });

// A failure in a step: the error names the step's label; the till keeps what the steps before
// did and nothing after; cards are recorded as received only after their merge; the export
// rows stay and the till's next send of changed articles still starts from before.
struct TFailureCase {
    int Step;
    const char* Label;
    bool Articles;    // step 32 done
    bool Offers;      // step 34 done
    bool CardOnTill;  // step 36 done
};

class SendFailureTest : public SendTest, public ::testing::WithParamInterface<TFailureCase> {};

TEST_P(SendFailureTest, TheTillKeepsTheStepsBeforeTheFailureAndNothingAfter)
{
    const TFailureCase c = GetParam();
    TTillDatabase& till = NewTill();
    QString message;
    try {
        Send(till, TItemUpdateSelection::iusAll, true, [&c](int step) {
            if (step == c.Step)
                throw Exception(QStringLiteral("Innsatt feil"));
        });
    } catch (const Exception& e) {
        message = e.Message();
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("OstrelToPOS failed: %1 SessionID: ").arg(QLatin1String(c.Label))))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral(" Innsatt feil"))) << message.toStdString();
    EXPECT_EQ(TillValue(till, "SELECT count(*) FROM Vare WHERE Va_Id = 'SND-1'").toInt() == 1, c.Articles);
    EXPECT_EQ(TillValue(till, "SELECT count(*) FROM Pristilbud WHERE Pr_Id = 9001").toInt() == 1, c.Offers);
    EXPECT_EQ(TillValue(till, "SELECT count(*) FROM Gavekort").toInt() == 1, c.CardOnTill);
    EXPECT_EQ(ErpValue("SELECT count(*) FROM InternkundeKasseOverfort WHERE Ikko_Ikk_Kassenummer = $1", {till.KasseNr()}).toInt(), 0);
    EXPECT_GT(ExportRows(till), 0);
    EXPECT_TRUE(ErpValue("SELECT Ikk_SistVareEksport IS NULL FROM InternkundeKasse WHERE Ikk_Ik_Ku_ID = 1000 "
                         "AND Ikk_Kassenummer = $1",
                         {till.KasseNr()})
                    .toBool());
}

INSTANTIATE_TEST_SUITE_P(Steps, SendFailureTest,
                         ::testing::Values(TFailureCase{5, "VAREGRUPPE", false, false, false},
                                           TFailureCase{22, "Rabattmatrise", false, false, false},
                                           TFailureCase{33, "Vare", true, false, false},
                                           TFailureCase{36, "Rabattmatrise", true, true, false},
                                           TFailureCase{38, "Tilgodelapp", true, true, true}),
                         [](const auto& info) { return "step" + std::to_string(info.param.Step); });

// The deletion of articles the ERP database no longer has: lines get the replacement number,
// the article goes, a gift-card article stays; a failure inside changes nothing.
TEST_F(SendTest, DeletedArticlesLeaveTheTillInOneTransaction)
{
    Erp("UPDATE Innstillinger SET In_Slett_Va_ID = 'SND-2'");
    TTillDatabase& till = NewTill();
    Till(till, "INSERT INTO Vare (Va_Id) VALUES ('BORTE'), ('GAVE');"
               "INSERT INTO GavekortVare (Gav_Va_Id) VALUES ('GAVE');"
               "INSERT INTO Ordrelinje (Ol_Id, Ol_Va_Id) VALUES (1, 'BORTE'), (2, 'SND-1')");
    try {
        Till(till, "ALTER TABLE Plumedlem RENAME TO Plumedlem_x");
        EXPECT_THROW(Send(till, TItemUpdateSelection::iusAll, false, {}, true), Exception);
        EXPECT_EQ(Text(TillValue(till, "SELECT string_agg(Ol_Va_Id, ',' ORDER BY Ol_Id) FROM Ordrelinje")), "BORTE,SND-1");
        EXPECT_EQ(TillValue(till, "SELECT count(*) FROM Vare WHERE Va_Id = 'BORTE'").toInt(), 1);
        Till(till, "ALTER TABLE Plumedlem_x RENAME TO Plumedlem");

        Send(till, TItemUpdateSelection::iusAll, false, {}, true);
        EXPECT_EQ(Text(TillValue(till, "SELECT string_agg(Ol_Va_Id, ',' ORDER BY Ol_Id) FROM Ordrelinje")), "SND-2,SND-1");
        EXPECT_EQ(Text(TillValue(till, "SELECT string_agg(Va_Id, ',' ORDER BY Va_Id) FROM Vare WHERE Va_Id IN ('BORTE', 'GAVE')")),
                  "GAVE");
        EXPECT_EQ(TillValue(till, "SELECT count(*) FROM VareDeleteLogg WHERE Vdl_Va_Id = 'BORTE' AND Vdl_Vdlt_Id = 2").toInt(), 1);
    } catch (...) {
        Erp("UPDATE Innstillinger SET In_Slett_Va_ID = NULL");
        throw;
    }
    Erp("UPDATE Innstillinger SET In_Slett_Va_ID = NULL");
}

// Two sends to one till at the same moment log an offer line and record a card once, and get
// session ids of their own; the functions refuse what they do not know.
TEST_F(SendTest, TwoSessionsLogALineAndACardOnceAndDrawTheirOwnSessions)
{
    std::latch both(2);
    QString sessions[2];
    const auto failed = RunAsTwoPlainUsers(FErpName, QStringLiteral("send_two_"), [&](const QString& conn, int i) {
        sessions[i] = TDataSet::SelectValue(conn, QStringLiteral("SELECT dbo.VareEksportNySesjon()")).toString();
        both.arrive_and_wait();
        TDataSet::Exec(conn, QStringLiteral("SELECT dbo.PristilbudloggSkriv(1000, '11', ARRAY[9001], ARRAY['SND-1']::citext[])"));
        TDataSet::Exec(conn, QStringLiteral("SELECT dbo.InternkundeKasseOverfortSkriv(1000, '11', 'G', ARRAY['1234567890123']::citext[], "
                                            "ARRAY['1']::citext[], ARRAY['11']::citext[])"));
    });
    EXPECT_EQ(failed[0], QString());
    EXPECT_EQ(failed[1], QString());
    EXPECT_NE(sessions[0], sessions[1]);
    EXPECT_EQ(ErpValue("SELECT count(*) FROM Pristilbudlogg WHERE Ptl_Ikk_kassenummer = '11' AND Ptl_Pl_Pr_ID = 9001").toInt(), 1);
    EXPECT_EQ(ErpValue("SELECT count(*) FROM InternkundeKasseOverfort WHERE Ikko_Ikk_Kassenummer = '11'").toInt(), 1);

    // A plain user writes none of it directly, and the functions refuse unknown values.
    const TPlainUser user;
    const QString conn = QStringLiteral("send_plain");
    ostrel::db::Open(conn, user.Params(FErpName));
    const std::pair<const char*, const char*> refused[] = {
        {"INSERT INTO VareEksport (Ve_SesjonId, Ve_Va_Id, Ve_Pris, Ve_Varegruppe) VALUES ('1', 'SND-1', 1, '')", nullptr},
        {"DELETE FROM InternkundeKasseOverfort", nullptr},
        {"SELECT dbo.KasseVareAlle(1000, '77', true, '123', 2)", "Kasse 77 finnes ikke i avdelingen."},
        {"SELECT dbo.KasseVareAlle(1000, '11', true, '123', 3)", "Ukjent utvalg av varer til kassen: 3"},
        {"SELECT dbo.InternkundeKasseKommandoLegg('1', '11', 'SLETT_ALT', NULL)", "Ukjent kommando til kassen: SLETT_ALT"},
    };
    for (const auto& [sql, message] : refused) {
        const QString refusal = RefusalOf([&] { TDataSet::Exec(conn, QString::fromLatin1(sql)); });
        if (message)
            EXPECT_EQ(refusal, QString::fromUtf8(message)) << sql;
        else
            EXPECT_FALSE(refusal.isEmpty()) << sql;
    }
    RemoveConnection(conn);
}

// The change window of a send of changed articles: customers changed within the last n days
// go (none with 0 days: the change would have to lie ahead); every send of another selection
// gives them all.
TEST_F(SendTest, ASendOfChangedArticlesGivesTheCustomersChangedWithinItsWindow)
{
    const struct {
        TItemUpdateSelection Selection;
        int Days;
        const char* Customers;
    } cases[] = {
        {TItemUpdateSelection::iusChanged, 7, "990001"},
        {TItemUpdateSelection::iusChanged, 9, "990001,990002"},
        {TItemUpdateSelection::iusChanged, 0, ""},
        {TItemUpdateSelection::iusAll, 7, "990001,990002"},
        {TItemUpdateSelection::iusNone, 7, "990001,990002"},
    };
    for (const auto& c : cases) {
        TTillDatabase& till = NewTill();
        Send(till, c.Selection, false, {}, false, c.Days);
        EXPECT_EQ(Text(TillValue(till, "SELECT coalesce(string_agg(Ku_Id::text, ',' ORDER BY Ku_Id), '') FROM Kunde "
                                       "WHERE Ku_Id > 990000")),
                  QString::fromLatin1(c.Customers))
            << int(c.Selection) << " " << c.Days;
    }
}

// Offers that leave the ERP selection: one no longer approved loses its lines and goes; one
// with coupons on the till stays (without its lines); one without lines and coupons goes.
TEST_F(SendTest, OffersThatLeaveTheSelectionGoUnlessTheTillHasCouponsForThem)
{
    TTillDatabase& till = NewTill();
    Till(till, "CREATE TABLE IF NOT EXISTS Kupong (Kup_Id integer PRIMARY KEY);"
               "ALTER TABLE Kupong ADD COLUMN IF NOT EXISTS Kup_Pr_Id integer;"
               "GRANT SELECT ON Kupong TO \"r_OstrelKasse\";"
               "INSERT INTO Vare (Va_Id) VALUES ('SND-2');"
               "INSERT INTO Pristilbud (Pr_Id) VALUES (9002), (7777), (7778);"
               "INSERT INTO Pristilbudlinje (Pl_Pr_Id, Pl_Va_Id, Pl_Pris) VALUES (9002, 'SND-2', 40), (7777, 'SND-2', 1);"
               "INSERT INTO Kupong (Kup_Id, Kup_Pr_Id) VALUES (1, 7777)");
    Send(till, TItemUpdateSelection::iusAll);
    EXPECT_EQ(Text(TillValue(till, "SELECT string_agg(Pr_Id::text, ',' ORDER BY Pr_Id) FROM Pristilbud WHERE Pr_Id > 7000")),
              "7777,9001");
    EXPECT_EQ(Text(TillValue(till, "SELECT string_agg(Pl_Pr_Id || ':' || Pl_Va_Id, ',' ORDER BY Pl_Pr_Id) FROM Pristilbudlinje "
                                   "WHERE Pl_Pr_Id > 7000")),
              "9001:SND-1");
}
