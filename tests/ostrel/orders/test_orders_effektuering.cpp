// Effectuation, un-effectuation, back orders, the invoice fee, part-article expansion and the
// price look-up in the database, as a plain user on the demo database.
#include "ostrel/orders/effektuering.h"
#include "ostrel/orders/orderlinetools.h"
#include "outcome.h"

#include "core/currency.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/transaction.h"
#include "../../support/plainuserfixture.h"
#include "../../support/testdatabase.h"
#include "../../support/testutil.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace ostrel::orders;

namespace {

// Runs the database's order functions and the C++ calls around them against one small order, and
// reads the tables afterwards to see status, stock, reservations and history. SetUp builds order
// 500 with its articles, prices and stock; many tests then walk a table of steps where a step
// starts from what the one before left, so the order of the rows matters. ToSesjoner adds a second
// session for the cases where two users meet on the same rows. Small helpers turn several rows
// into one short text, so that one comparison covers them together.
const QString kConn = ostrel::db::kMainConnection;

// Order 500 is the common ground: E1 4 of 4 delivered, E2 2 of 5, E3 0 of 2, from warehouse 1000
// with 10 E1 and 3 E2. Many expected numbers in the tests are worked out from these, so a change
// in SetUp changes them too.
class OrderEffectuationTest : public PlainUserTest {
protected:
    void SetUp() override
    {
        PlainUserTest::SetUp();
        // E3 gets no stock row here, yet the tests find 2 of it in orders, so writing an order
        // line makes the row when it is missing. GEB costs 50 and EGEB 25 in price category 2,
        // which is the order's. Reason 9001 belongs to group 12 and 9002 to group 3, so that the
        // complaint test has one reason to accept and one to refuse.
        Sql(QStringLiteral(R"(
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_KostPris) values
              ('E1', 'Lampe', 10, 100), ('E2', 'Skjerm', 10, 50), ('E3', 'Pære', 10, 5),
              ('GEB', 'Fakturagebyr', 10, 0), ('EGEB', 'E-fakturagebyr', 10, 0);
            insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen) values
              ('E1', 2, 400), ('E2', 2, 150), ('E3', 2, 20), ('GEB', 2, 50), ('EGEB', 2, 25);
            insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('E1', 1000, 10), ('E2', 1000, 3);
            update Innstillinger set In_Fakturagebyr_Va_ID = 'GEB', In_EFakturagebyr_Va_ID = 'EGEB';
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Status, Or_MvaSats, Or_Bb_ID, Or_Lb_ID, Or_An_ID)
              values (500, 10002, 1000, 1000, 2, 'NOK', 0, 25, 2, 1, 'ADM');
            insert into Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris) values
              (500, 'E1', 4, 4, 400), (500, 'E2', 5, 2, 150), (500, 'E3', 2, 0, 20);
            insert into PosGrunn (Pos_Gr_Id, Pos_Gr_Gt_Id, Pos_Gr_Navn) values (9001, 12, 'Knust'), (9002, 3, 'Feil farge');)"));
    }
    QVariant Stock(const char* va)
    {
        return Value(QStringLiteral("select Bh_Antall from Beholdning where Bh_Va_Id = :V and Bh_Ik_Ku_Id = 1000"),
                     {{QStringLiteral("V"), QString::fromLatin1(va)}});
    }
    int Count(const QString& sql) { return Value(sql).toInt(); }
    // A goods receipt of till 1 of department 1000, not yet set off against an order.
    void TillReceipt(int vmId, const QList<std::pair<const char*, int>>& lines)
    {
        // The lines repeat the head's key values: receipt number, department 1000, till '1' and 7.
        // The tests hand the first three to TaInnPosVaremottak, so a value changed here must be
        // changed there too.
        Sql(QStringLiteral("insert into PosVareMottak (POS_VM_ID, POS_VM_Op_Ik_Ku_ID, POS_VM_Op_KasseNr, POS_VM_OP_ID) "
                           "values (:V, 1000, '1', 7)"),
            {{QStringLiteral("V"), vmId}});
        for (const auto& [va, antall] : lines)
            Sql(QStringLiteral("insert into PosVareMottakLinje (POS_VML_VM_ID, POS_VML_Op_Ik_Ku_ID, POS_VML_Op_KasseNr, "
                               "POS_VML_OP_ID, POS_VML_VA_ID, POS_VML_ANTALL) values (:V, 1000, '1', 7, :A, :N)"),
                {{QStringLiteral("V"), vmId}, {QStringLiteral("A"), QString::fromLatin1(va)}, {QStringLiteral("N"), antall}});
    }
    QString Delivered(int orId)
    {
        // Gives article=delivered/ordered, as in E2=2/5. Sorting on the ordered quantity, largest
        // first, keeps two lines of one article in a fixed order, and the float8 cast drops
        // trailing zeros so that 2.000 reads as 2.
        return Value(QStringLiteral("select string_agg(Ol_Va_ID || '=' || Ol_Levert::float8 || '/' || Ol_Bestilt::float8, ',' "
                                    "order by Ol_Va_ID, Ol_Bestilt desc) from Ordrelinje where Ol_Or_ID = :O"),
                     {{QStringLiteral("O"), orId}})
            .toString();
    }
    int Status(int orId)
    {
        return Value(QStringLiteral("select Or_Status from Ordre where Or_ID = :I"), {{QStringLiteral("I"), orId}}).toInt();
    }
    // Runs holder in a transaction of this session and waiter in a second session of the same
    // plain user; the transaction commits once the second session waits on a lock (or has
    // ended without waiting). Returns what the second session was told, "ok" when it went
    // through.
    QString ToSesjoner(const QString& holder, const QString& waiter)
    {
        // The database name is read before the thread starts, so that the second session opens the
        // same database as this one instead of the one named in the environment.
        const QString db = Value(QStringLiteral("select current_database()")).toString();
        QString svar;
        // Read by this thread while the other still runs, so it is atomic. svar needs no such
        // care, since it is read only after join.
        std::atomic<bool> ferdig = false;
        TScopedTransaction tx(kConn);
        // The holder has run before the thread starts, so its locks are in place when the waiter's
        // statement arrives.
        TDataSet::Exec(kConn, holder);
        std::thread other([&] {
            auto p = ostrel::db::FromEnvironment();
            p.database = db;
            ostrel::db::Open(QStringLiteral("annen"), p);
            try {
                // The second session opens with the environment's parameters and then takes the
                // plain user's role. The false makes the setting last for the session; with true
                // it would end with this statement's own transaction, and the waiter would run
                // with other rights.
                TDataSet::SelectValue(QStringLiteral("annen"), QStringLiteral("select set_config('role', :R, false)"),
                                      {{QStringLiteral("R"), Role()}});
                TDataSet::Exec(QStringLiteral("annen"), waiter);
                svar = QStringLiteral("ok");
            } catch (const Exception& e) {
                svar = e.Message();
            }
            RemoveConnection(QStringLiteral("annen"));
            // Set after a refusal as well as after success. A waiter that meets no lock ends at
            // once, and the wait below would otherwise go on looking for a lock that never comes.
            ferdig = true;
        });
        WaitFor([&] {
            return ferdig || Count(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                                                  "and wait_event_type = 'Lock'")) > 0;
        });
        // Commit must come before join: the other session may be waiting for a lock this
        // transaction holds, and joining first would leave both standing.
        tx.Commit();
        other.join();
        return svar;
    }
};

TEST_F(OrderEffectuationTest, TwoSessionsEffectuatingOneOrderGiveOneEffectuation)
{
    // The other session waits on the order until this one commits.
    const QString second = ToSesjoner(QStringLiteral("select * from dbo.EffektuerOrdre(500, false)"),
                                      QStringLiteral("select * from dbo.EffektuerOrdre(500, false)"));
    EXPECT_TRUE(second.contains(QStringLiteral("Kan ikke effektueres da noen har endret den i mellomtiden"))) << second.toStdString();
    EXPECT_EQ(Status(500), 4);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from OrdreEffektuert where Oe_Or_ID = 500")), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from OrdreHistorikk where Ok_Or_ID = 500")), 1);
    EXPECT_EQ(Stock("E1").toDouble(), 6) << "the delivered 4 left the stock once";
}

TEST_F(OrderEffectuationTest, ALineWrittenBesideAnEffectuationIsSerialisedWithIt)
{
    // Order 500 from warehouse 1000: E1 4 of 4 delivered, E2 2 of 5, E3 0 of 2; stock E1 10, E2 3.
    // Each case goes on from the one before. Effectuated orders are closed for lines.
    Sql(QStringLiteral("update Innstillinger set In_KanEndreFakturertOrdre = 0"));
    // First case: E2's delivery goes from 2 to 5, so 10 - 4 leaves 6 E1 and 3 - 5 leaves -2 E2,
    // with nothing in orders. Second: the goods come back, E2 is fully delivered and has no rest,
    // and E3 has 2 from its old line and 3 - 1 from the new one, 4 in orders. Third: the new
    // line's delivered 1 takes E3 to -1, and the waiter's change to E2 does not show.
    const struct {
        const char* name;
        const char* holder; // in a transaction that commits once the other waits
        const char* waiter; // the other session
        const char* told;
        const char* expected; // status, stock and "in orders" afterwards
    } cases[] = {
        {"a line written first is effectuated with the rest",
         "update Ordrelinje set Ol_Levert = 5 where Ol_Or_ID = 500 and Ol_Va_ID = 'E2'",
         "select * from dbo.EffektuerOrdre(500, false)", "ok", "4: E1=6/0,E2=-2/0,E3=0/0"},
        {"a new line during the un-effectuation is reserved after it", "select dbo.OpphevEffektuering(500)",
         "insert into Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) values (500, 'E3', 3, 1)", "ok",
         "0: E1=10/0,E2=3/0,E3=0/4"},
        {"a line written during the effectuation finds the order effectuated",
         "select * from dbo.EffektuerOrdre(500, false)",
         "update Ordrelinje set Ol_Levert = 2 where Ol_Or_ID = 500 and Ol_Va_ID = 'E2'",
         "Ordrelinjen kan ikke slettes/endres, fordi ordren er effektuert.", "4: E1=6/0,E2=-2/0,E3=-1/0"},
    };
    // The left join keeps an article without a stock row in the text as 0/0, so the three articles
    // are in the result whether or not they have a row.
    const auto tilstand = [this] {
        return QStringLiteral("%1: %2").arg(Status(500)).arg(Value(QStringLiteral(
            "select string_agg(v.Va_ID || '=' || coalesce(b.Bh_Antall, 0)::float8 || '/' || coalesce(b.Bh_I_Ordre, 0)::float8, ',' "
            "order by v.Va_ID) from Vare v left join Beholdning b on b.Bh_Va_Id = v.Va_ID and b.Bh_Ik_Ku_Id = 1000 "
            "where v.Va_ID in ('E1', 'E2', 'E3')")).toString()).toStdString();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString told = ToSesjoner(QString::fromLatin1(c.holder), QString::fromLatin1(c.waiter));
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << told.toStdString();
        EXPECT_EQ(tilstand(), c.expected);
    }
}

TEST_F(OrderEffectuationTest, LinesOfAClosedOrderAreKeptByTheDatabase)
{
    // Closed from status 4, or from 16 where the installation lets effectuated and invoiced
    // orders be changed; an offer stays open.
    const struct {
        // The pairs sit on the limits: with the setting off 3 is open and 4 closed, with it on 15
        // is open and 16 closed. 64 is open either way, but 65 is closed with the setting off, so
        // an offer is told by the whole value and not by a single bit.
        int status;
        int kanEndre; // In_KanEndreFakturertOrdre
        bool open;
    } cases[] = {
        {0, 0, true},   {3, 0, true},   {4, 0, false},  {7, 0, false}, {12, 0, false}, {64, 0, true}, {65, 0, false},
        {124, 0, false}, {4, 1, true},  {12, 1, true},  {15, 1, true}, {16, 1, false}, {64, 1, true}, {124, 1, false},
    };
    const struct {
        const char* sql; // by the plain user
        const char* refusal;
    } writes[] = {
        {"update Ordrelinje set Ol_Pris = Ol_Pris + 1 where Ol_Or_ID = 500 and Ol_Va_ID = 'E3'",
         "Ordrelinjen kan ikke slettes/endres, fordi ordren er effektuert."},
        {"insert into Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Bestilt) values (500, 'E3', 1)",
         "Du kan ikke legge til ordrelinjer, fordi ordren er effektuert."},
        {"delete from Ordrelinje where Ol_Or_ID = 500 and Ol_Va_ID = 'E3'",
         "Ordrelinjen kan ikke slettes/endres, fordi ordren er effektuert."},
    };
    for (const auto& c : cases) {
        Sql(QStringLiteral("update Ordre set Or_Status = :S where Or_ID = 500"), {{QStringLiteral("S"), c.status}});
        Sql(QStringLiteral("update Innstillinger set In_KanEndreFakturertOrdre = :K"), {{QStringLiteral("K"), c.kanEndre}});
        for (const auto& w : writes) {
            SCOPED_TRACE(QStringLiteral("status %1, setting %2: %3").arg(c.status).arg(c.kanEndre).arg(QString::fromLatin1(w.sql))
                             .toStdString());
            // PostgreSQL takes no more statements in a transaction after an error, which is one
            // more reason for a new transaction around each write.
            TScopedTransaction tx(kConn); // not committed: every write is tried on the same lines
            QString told = QStringLiteral("ok");
            try {
                TDataSet::Exec(kConn, QString::fromLatin1(w.sql));
            } catch (const Exception& e) {
                told = e.Message();
            }
            if (c.open)
                EXPECT_EQ(told, QStringLiteral("ok"));
            else
                EXPECT_TRUE(told.contains(QString::fromUtf8(w.refusal))) << told.toStdString();
        }
    }
    // The database's own functions that run as their owner still move the lines of an invoiced
    // order: an article deleted into its replacement.
    Sql(QStringLiteral("update Ordre set Or_Status = 12 where Or_ID = 500; update Innstillinger set In_KanEndreFakturertOrdre = 0"));
    // E3's line becomes a second E2 line on the order, so two are counted, the original and the
    // one moved. The user's own update of such a line is refused at status 12 with the setting
    // off.
    TDataSet::Exec(kConn, QStringLiteral("select SlettVare('E3', 0, 'E2')"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Ordrelinje where Ol_Or_ID = 500 and Ol_Va_ID = 'E2'")), 2);
}

TEST_F(OrderEffectuationTest, UnEffectuationReturnsTheGoodsToTheWarehouseTheyLeft)
{
    Sql(QStringLiteral("update Innstillinger set In_KanEndreFakturertOrdre = 1"));
    // Crossing the articles with both warehouses gives four entries each time, with 0 where no
    // stock row exists, so goods landing in the wrong warehouse would show.
    const auto lager = [this] {
        return Value(QStringLiteral("select string_agg(v.Va_ID || '@' || k.k || '=' || coalesce(b.Bh_Antall, 0)::float8, ',' "
                                    "order by v.Va_ID, k.k) from Vare v cross join (values (1000), (1001)) k (k) "
                                    "left join Beholdning b on b.Bh_Va_Id = v.Va_ID and b.Bh_Ik_Ku_Id = k.k "
                                    "where v.Va_ID in ('E1', 'E2')"))
            .toString()
            .toStdString();
    };
    // Where the installation lets effectuated orders be changed, the from-warehouse too: the
    // goods that left warehouse 1000 go back there, and a changed delivery moves stock there.
    const struct {
        // Warehouse 1000 starts at 10 and 3. The effectuation takes 4 and 2; changing the order's
        // warehouse moves nothing; one more E1 delivered is taken from 1000, leaving 5. Taking
        // back returns 5 and 2 to 1000, which gives 10 and 3 again. Only the next effectuation
        // uses 1001, which had none and ends at -5 and -2, so stock may go below zero.
        const char* name;
        const char* sql; // by the plain user
        const char* expected;
    } steps[] = {
        {"effectuated", "select * from dbo.EffektuerOrdre(500, false)", "E1@1000=6,E1@1001=0,E2@1000=1,E2@1001=0"},
        {"another from-warehouse", "update Ordre set Or_Fra_Ik_Ku_ID = 1001 where Or_ID = 500",
         "E1@1000=6,E1@1001=0,E2@1000=1,E2@1001=0"},
        {"more delivered", "update Ordrelinje set Ol_Levert = 5 where Ol_Or_ID = 500 and Ol_Va_ID = 'E1'",
         "E1@1000=5,E1@1001=0,E2@1000=1,E2@1001=0"},
        {"taken back", "select dbo.OpphevEffektuering(500)", "E1@1000=10,E1@1001=0,E2@1000=3,E2@1001=0"},
        {"effectuated from the new warehouse", "select * from dbo.EffektuerOrdre(500, false)",
         "E1@1000=10,E1@1001=-5,E2@1000=3,E2@1001=-2"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        TDataSet::Exec(kConn, QString::fromLatin1(s.sql));
        EXPECT_EQ(lager(), s.expected);
    }
}

TEST_F(OrderEffectuationTest, EffectuationWithBackOrderAndBack)
{
    // The true asks for a back order. The rest of the lines goes there: E2 5 - 2 = 3 and E3 2 - 0
    // = 2, while E1 is fully delivered and gives no line. On order 500 the ordered quantities are
    // cut to the delivered ones, so E3 stays as a line of 0.
    const TEffektueringResultat r = EffektuerOrdre(kConn, 500, true);
    EXPECT_EQ(r.NyStatus, 4);
    ASSERT_TRUE(r.Restordre.has_value());
    const int rest = *r.Restordre;
    EXPECT_EQ(Status(rest), 0);
    EXPECT_EQ(Value(QStringLiteral("select Or_Ku_ID from Ordre where Or_ID = :I"), {{QStringLiteral("I"), rest}}).toInt(), 10002);
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ol_Va_ID || '=' || Ol_Bestilt::float8 || '/' || Ol_Levert::float8, ',' "
                                   "order by Ol_Va_ID) from Ordrelinje where Ol_Or_ID = :I"),
                    {{QStringLiteral("I"), rest}})
                  .toString(),
              QStringLiteral("E2=3/0,E3=2/0"));
    // The filter on E leaves out GEB, the fee line that the effectuation adds.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ol_Va_ID || '=' || Ol_Bestilt::float8, ',' order by Ol_Va_ID) "
                                   "from Ordrelinje where Ol_Or_ID = 500 and Ol_Va_ID like 'E%'"))
                  .toString(),
              QStringLiteral("E1=4,E2=2,E3=0"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Restordre where Reo_Or_ID = 500")), 1);
    EXPECT_EQ(Stock("E1").toDouble(), 6);
    EXPECT_EQ(Stock("E2").toDouble(), 1);
    // The user written in the history is the database role the session runs as.
    EXPECT_EQ(Value(QStringLiteral("select Ok_Type || '/' || Ok_Beskrivelse || '/' || Ok_Bruker from OrdreHistorikk "
                                   "where Ok_Or_ID = 500")).toString(),
              QStringLiteral("EFFEKTUERT/Ostrel UI/") + Role());

    EXPECT_THROW(EffektuerOrdre(kConn, 500, false), Exception) << "effectuated once only";

    // The result is the status the order ends with. An order with nothing to take back gives no
    // value and writes no history, so the count further down stays at one effectuation and one
    // taking back.
    EXPECT_EQ(OpphevEffektuering(kConn, 500), std::optional<int>(0));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from OrdreEffektuert where Oe_Or_ID = 500")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from OrdreHistorikk where Ok_Or_ID = 500 and Ok_Type = 'DEEFFEKTUERT'")), 1);
    // The ordered quantities were cut, but stock follows the delivered ones, so 6 + 4 and 1 + 2
    // come back to the start.
    EXPECT_EQ(Stock("E1").toDouble(), 10);
    EXPECT_EQ(Stock("E2").toDouble(), 3);
    EXPECT_EQ(Status(rest), 0) << "the back order stays";

    EXPECT_EQ(OpphevEffektuering(kConn, 500), std::nullopt) << "not effectuated: nothing written";
    EXPECT_EQ(Count(QStringLiteral("select count(*) from OrdreHistorikk where Ok_Or_ID = 500")), 2);
    Sql(QStringLiteral("update Ordre set Or_Status = 12 where Or_ID = 500"));
    try {
        OpphevEffektuering(kConn, 500);
        ADD_FAILURE() << "an invoiced order keeps its effectuation";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Du kan ikke endre effektuert-status på denne ordren")));
    }
    EXPECT_EQ(Status(500), 12);
}

// In orders is the sum of ordered less delivered, not below zero for a line, over the lines of
// open orders, by the order's from-warehouse. The steps change one part of that at a time, and an
// expected text includes what earlier steps left.
TEST_F(OrderEffectuationTest, InOrdersFollowsTheLines)
{
    // What the test articles' stock rows hold in orders, by warehouse.
    const auto reservert = [this] {
        // Rows at zero are left out, and coalesce turns no rows into an empty text, so an empty
        // expectation means that none of these articles is reserved in any warehouse.
        return Value(QStringLiteral("select coalesce(string_agg(Bh_Va_Id || '@' || Bh_Ik_Ku_Id || '=' || Bh_I_Ordre::float8, ',' "
                                    "order by Bh_Va_Id, Bh_Ik_Ku_Id), '') from Beholdning "
                                    "where Bh_Va_Id in ('E1', 'E2', 'E3', 'NEI') and Bh_I_Ordre <> 0"))
            .toString()
            .toStdString();
    };
    // Order 500 from warehouse 1000: E1 4 of 4 delivered, E2 2 of 5, E3 0 of 2.
    EXPECT_EQ(reservert(), "E2@1000=3,E3@1000=2");
    TillReceipt(1, {{"E2", 1}, {"E3", 2}});
    const struct {
        const char* name;
        // The copy of the E2 line reserves 5 in 1001, the whole ordered quantity, though the
        // original has 2 delivered: the copy starts undelivered. Moving E3 takes its 2 from 1000
        // to 1001, and moving 50 percent back leaves 1 in each. Deleting order 501 frees what it
        // had reserved in 1001.
        const char* sql; // run by the plain user
        // Once order 501 is gone, order 500 has 3 of E2 and 1 of E3 open. The receipt's 1 E2
        // leaves 2, and its 2 E3 are more than the rest, so E3 goes to 0. After the effectuation
        // with a back order the same 2 E2 are still reserved, now by the back order, and they go
        // when it is deleted.
        const char* expected;
    } steps[] = {
        {"a new line", "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) values (9100, 500, 'E1', 3, 1)",
         "E1@1000=2,E2@1000=3,E3@1000=2"},
        {"more delivered", "update Ordrelinje set Ol_Levert = 2 where Ol_ID = 9100", "E1@1000=1,E2@1000=3,E3@1000=2"},
        {"more delivered than ordered", "update Ordrelinje set Ol_Levert = 5 where Ol_ID = 9100", "E2@1000=3,E3@1000=2"},
        {"more ordered", "update Ordrelinje set Ol_Bestilt = 7 where Ol_ID = 9100", "E1@1000=2,E2@1000=3,E3@1000=2"},
        {"another article", "update Ordrelinje set Ol_Va_ID = 'E3' where Ol_ID = 9100", "E2@1000=3,E3@1000=4"},
        {"lines without a known article", "insert into Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Bestilt) values (500, null, 5), (500, 'NEI', 5)",
         "E2@1000=3,E3@1000=4"},
        {"the line deleted", "delete from Ordrelinje where Ol_ID = 9100", "E2@1000=3,E3@1000=2"},
        // Articles dropped on the line grid come as lines without a quantity, an article twice.
        {"one article dropped twice", "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt) values (9101, 500, 'E1', 0), (9102, 500, 'E1', 0)",
         "E2@1000=3,E3@1000=2"},
        {"quantities typed on both", "update Ordrelinje set Ol_Bestilt = 2 where Ol_ID in (9101, 9102)", "E1@1000=4,E2@1000=3,E3@1000=2"},
        {"the dropped lines deleted", "delete from Ordrelinje where Ol_ID in (9101, 9102)", "E2@1000=3,E3@1000=2"},
        {"another from-warehouse", "update Ordre set Or_Fra_Ik_Ku_ID = 1001 where Or_ID = 500", "E2@1001=3,E3@1001=2"},
        {"no from-warehouse", "update Ordre set Or_Fra_Ik_Ku_ID = null where Or_ID = 500", ""},
        {"the warehouse back", "update Ordre set Or_Fra_Ik_Ku_ID = 1000 where Or_ID = 500", "E2@1000=3,E3@1000=2"},
        {"a direct order", "update Ordre set Or_OrdreType = 3 where Or_ID = 500", ""},
        {"an order again", "update Ordre set Or_OrdreType = 0 where Or_ID = 500", "E2@1000=3,E3@1000=2"},
        {"a second order", "insert into Ordre (Or_ID, Or_Ku_ID, Or_Fra_Ik_Ku_ID) values (501, 10002, 1001)", "E2@1000=3,E3@1000=2"},
        {"a line copied", "select dbo.KopierOrdreLinje((select min(Ol_ID) from Ordrelinje where Ol_Or_ID = 500 and Ol_Va_ID = 'E2'), 501, 100, false)",
         "E2@1000=3,E2@1001=5,E3@1000=2"},
        {"a line moved", "select dbo.FlyttOrdreLinje(501, 500, (select min(Ol_ID) from Ordrelinje where Ol_Or_ID = 500 and Ol_Va_ID = 'E3'), 100, false)",
         "E2@1000=3,E2@1001=5,E3@1001=2"},
        {"half of it moved back", "select dbo.FlyttOrdreLinje(500, 501, (select min(Ol_ID) from Ordrelinje where Ol_Or_ID = 501 and Ol_Va_ID = 'E3'), 50, false)",
         "E2@1000=3,E2@1001=5,E3@1000=1,E3@1001=1"},
        {"the second order deleted", "delete from Ordre where Or_ID = 501", "E2@1000=3,E3@1000=1"},
        {"an offer", "select dbo.EndreTilbudStatus(500, 0)", ""},
        {"an order again", "select dbo.EndreTilbudStatus(500, 64)", "E2@1000=3,E3@1000=1"},
        // A till's goods receipt of 1 E2 and 2 E3 delivers them on the order's lines.
        {"a till's goods receipt", "select dbo.TaInnPosVaremottak(500, 1, 1000, '1', true)", "E2@1000=2"},
        // The line tools leave stock and reservations alone.
        {"a discount on every line", "select dbo.SettOrdreRabatt(500, 10)", "E2@1000=2"},
        {"serial numbers of a delivered line",
         "select dbo.LagreSerienummer((select min(Ol_ID) from Ordrelinje where Ol_Or_ID = 500 and Ol_Va_ID = 'E1'), "
         "array['S1', 'S2', 'S3', 'S4'])",
         "E2@1000=2"},
        {"a complaint on a line",
         "select dbo.ReklamasjonOrdrelinje(0, (select min(Ol_ID) from Ordrelinje where Ol_Or_ID = 500 and Ol_Va_ID = 'E1'), "
         "9001, 'B1', 'Knust', 0, 0)",
         "E2@1000=2"},
        {"effectuated", "select * from dbo.EffektuerOrdre(500, false)", ""},
        {"taken back", "select dbo.OpphevEffektuering(500)", "E2@1000=2"},
        {"effectuated with a back order", "select * from dbo.EffektuerOrdre(500, true)", "E2@1000=2"},
        {"the back order deleted", "delete from Ordre where Or_ID in (select Reo_Rest_Or_ID from Restordre where Reo_Or_ID = 500)", ""},
        {"invoiced", "select * from dbo.LagFaktura(0, 1, 1000, null, 500, 500)", ""},
        {"credited", "select dbo.LagKreditnotaAvFaktura((select Or_Fakturanummer from Ordre where Or_ID = 500), 'Retur', true)", ""},
        {"complaints on the returned lines",
         "select dbo.ReklamasjonOrdrelinje(0, Ol_ID, 9001, null, 'Retur', 1, 0) from Ordrelinje where Ol_Levert < 0", ""},
        // A returned serial number comes back on the credit note though it went out before.
        {"the returned serial numbers",
         "select dbo.LagreSerienummer(Ol_ID, array['S1', 'S2', 'S3', 'S4']) from Ordrelinje where Ol_Levert = -4 and Ol_Va_ID = 'E1'",
         ""},
    };
    // The steps share order 500, and later ones use lines and serial numbers that earlier ones
    // made, so a step cannot be moved or run alone without new expected figures.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        TDataSet::Exec(kConn, QString::fromLatin1(s.sql));
        EXPECT_EQ(reservert(), s.expected);
    }
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Beholdning where Bh_Va_Id = 'NEI'")), 0);
    // 10 less the 4 of the effectuation that stands: the one before it was taken back, and the
    // credit note has not put goods back at this point.
    EXPECT_EQ(Stock("E1").toDouble(), 6) << "the figure leaves the stock itself alone";
    EXPECT_EQ(Count(QStringLiteral("select count(*) from OrdrelinjeSerienummer where Ols_SerieNr = 'S3'")), 2);
    // One complaint comes from the single step on the E1 line, and one more for each line with a
    // negative delivery that the credit note made.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Ordrelinjereklamasjon")), 1 + Count(QStringLiteral("select count(*) from Ordrelinje where Ol_Levert < 0")));
}

// A till's goods receipt goes into the order as a whole: the newest line of an article takes
// its quantity, an article not on the order becomes a line, the stock moves with the lines,
// and a receipt set off against the order is not taken a second time, also by a session that
// waited for the first.
TEST_F(OrderEffectuationTest, ATillsGoodsReceiptIsTakenIntoTheOrderOnce)
{
    // The newest line of E2, whatever numbers the lines before it have.
    Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris) values "
                       "(2000000000, 500, 'E2', 1, 0, 150)"));
    // The newest E2 line takes the 2 although it ordered 1 and the older line still lacks 3, so
    // the quantity is not spread over the lines. GEB is not on the order and becomes a line with 1
    // delivered and 0 ordered.
    TillReceipt(2, {{"E2", 2}, {"GEB", 1}});
    // The last argument tells whether the receipt is set off: true marks it as used, false leaves
    // it open for another order.
    const QString taInn = QStringLiteral("select dbo.TaInnPosVaremottak(500, 2, 1000, '1', true)");
    EXPECT_EQ(ToSesjoner(taInn, taInn), QStringLiteral("Varemottaket 2 er allerede motregnet"));
    EXPECT_EQ(Delivered(500), QStringLiteral("E1=4/4,E2=2/5,E2=2/1,E3=0/2,GEB=1/0"));
    EXPECT_EQ(Value(QStringLiteral("select Ol_Pris::float8 from Ordrelinje where Ol_Or_ID = 500 and Ol_Va_ID = 'GEB'")).toDouble(), 50)
        << "priced as the article entry prices it";
    EXPECT_EQ(Count(QStringLiteral("select count(*) from PosVareMottak where POS_VM_ID = 2 and POS_VM_MOTREGNET is not null")), 1);

    // Left open, a receipt may be taken into another order; one that fails changes nothing.
    TillReceipt(3, {{"E3", 1}, {"NEI", 1}});
    // NEI is no article, so the whole receipt fails. Its E3 line would do on its own, and the
    // unchanged 0/2 below shows that it was not taken either.
    EXPECT_THROW(TDataSet::Exec(kConn, QStringLiteral("select dbo.TaInnPosVaremottak(500, 3, 1000, '1', false)")), Exception);
    EXPECT_EQ(Delivered(500), QStringLiteral("E1=4/4,E2=2/5,E2=2/1,E3=0/2,GEB=1/0"));
    Sql(QStringLiteral("delete from PosVareMottakLinje where POS_VML_VA_ID = 'NEI'"));
    TDataSet::Exec(kConn, QStringLiteral("select dbo.TaInnPosVaremottak(500, 3, 1000, '1', false)"));
    EXPECT_EQ(Delivered(500), QStringLiteral("E1=4/4,E2=2/5,E2=2/1,E3=1/2,GEB=1/0"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from PosVareMottak where POS_VM_ID = 3 and POS_VM_MOTREGNET is null")), 1);

    // An effectuated order takes no receipt.
    TDataSet::Exec(kConn, QStringLiteral("select * from dbo.EffektuerOrdre(500, false)"));
    // Receipt 3 is still open, so the refusal must come from the order's status and not from the
    // receipt. The full text is compared, which EXPECT_THROW cannot do.
    try {
        TDataSet::Exec(kConn, QStringLiteral("select dbo.TaInnPosVaremottak(500, 3, 1000, '1', false)"));
        ADD_FAILURE() << "taken into an effectuated order";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Du kan ikke legge til ordrelinjer, fordi ordren er effektuert."));
    }
}

// Two sessions sending one order to the automated warehouse at once: the second waits for the
// first, finds its lines covered and is refused; cancelling removes the list not started.
TEST_F(OrderEffectuationTest, APickListCoversTheOrderOnce)
{
    Sql(QStringLiteral("update Innstillinger set In_Autostore_Ik_Ku_Id = 1001"));
    const QString send = QStringLiteral("select dbo.EwcsEksporterPlukkliste(500)");
    EXPECT_EQ(ToSesjoner(send, send), QStringLiteral("Ordre 500 har ingen varer som gjenstår å plukke"));
    // The list takes what remains on the lines, 5 - 2 = 3 of E2 and 2 - 0 = 2 of E3; E1 is fully
    // delivered and is left out. Had both sessions written a list, each article would stand here
    // twice.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(l.Ol_Va_ID || '=' || pl.Ewcs_Pll_Antall::float8, ',' order by l.Ol_ID) "
                                   "from EwcsPlukklisteLinje pl join Ordrelinje l on l.Ol_ID = pl.Ewcs_Pll_Original_Ol_Id"))
                  .toString(),
              QStringLiteral("E2=3,E3=2"));
    EXPECT_EQ(TDataSet::SelectValue(kConn, QStringLiteral("select dbo.EwcsAvbrytPlukklister(500, false)")).toInt(), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from EwcsPlukklisteLinje")), 0);
    // The plain user writes the lists only through the functions.
    EXPECT_THROW(TDataSet::Exec(kConn, QStringLiteral("insert into EwcsPlukkliste (Ewcs_Pl_Original_Or_Id) values (500)")),
                 Exception);
}

TEST_F(OrderEffectuationTest, StockHistoryNamesTheOrder)
{
    // A history row holds the balance before its change, not the change itself: E1 reads 10, then
    // 6, so the row with 10 took 4 out. A row with no stock transaction behind it is shown as
    // Saldo.
    const auto historikk = [this] {
        return Value(QStringLiteral("select string_agg(h.Bhh_Va_ID || ' ' || h.Bhh_Antall::float8 || ' ' || "
                                    "coalesce(t.Bht_RefType || ':' || t.Bht_Ref_Id, 'Saldo'), ',' order by h.Bhh_Id) "
                                    "from Beholdningshistorikk h left join Beholdningstransaksjon t on t.Bht_Id = h.Bhh_Bht_Id "
                                    "where h.Bhh_Va_ID in ('E1', 'E2') and h.Bhh_Ik_Ku_ID = 1000"))
            .toString()
            .toStdString();
    };
    {
        // Effectuation and adjustment share one transaction on purpose: a reference to the order
        // that lasted until the commit would reach the adjustment too, and its row, E1 6, must
        // read Saldo and not 1:500.
        TScopedTransaction tx(kConn);
        EffektuerOrdre(kConn, 500, false);
        // A change after the effectuation in the same transaction (a stock adjustment) is not the order's.
        TDataSet::Exec(kConn, QStringLiteral("select dbo.BokforLagerjustering('[{\"id\": 1, \"ik_ku_id\": 1000, \"va_id\": \"E1\", "
                                             "\"fra_bh_antall\": 6, \"til_bh_antall\": 7}]')"));
        tx.Commit();
    }
    OpphevEffektuering(kConn, 500);
    // The balances before each change: the rows made by the set-up, effectuation (4 and 3 out),
    // the change after it, and the taking back.
    EXPECT_EQ(historikk(), "E1 0 Saldo,E2 0 Saldo,E1 10 1:500,E2 3 1:500,E1 6 Saldo,E1 7 1:500,E2 1 1:500");
}

TEST_F(OrderEffectuationTest, ChangedDeliveriesOfAnEffectuatedOrderMoveTheStock)
{
    const auto lager = [this] {
        return QStringLiteral("E1=%1,E2=%2").arg(Stock("E1").toDouble()).arg(Stock("E2").toDouble()).toStdString();
    };
    // Lines of an effectuated order may change where the installation allows changes after
    // invoicing; the stock follows each change, and taking the effectuation back returns it all.
    Sql(QStringLiteral("update Innstillinger set In_KanEndreFakturertOrdre = 1"));
    EffektuerOrdre(kConn, 500, false);
    ASSERT_EQ(lager(), "E1=6,E2=1");
    const struct {
        // E1 starts at 6 and E2 at 1. One more E1 delivered gives 5, and a new E2 line of 1 gives
        // E2 0. When that line becomes E1, E2 gets its 1 back and E1 falls to 4, and deleting the
        // line gives 5. The fee line moves neither. Taking back returns the 5 E1 and 2 E2 now
        // delivered, and a delivery changed after that leaves the stock alone.
        const char* name;
        const char* sql; // run by the plain user
        const char* expected;
    } steps[] = {
        {"more delivered", "update Ordrelinje set Ol_Levert = 5 where Ol_Or_ID = 500 and Ol_Va_ID = 'E1'", "E1=5,E2=1"},
        {"a new delivered line", "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) values (9200, 500, 'E2', 1, 1)",
         "E1=5,E2=0"},
        {"the line takes another article", "update Ordrelinje set Ol_Va_ID = 'E1' where Ol_ID = 9200", "E1=4,E2=1"},
        {"the line deleted", "delete from Ordrelinje where Ol_ID = 9200", "E1=5,E2=1"},
        {"an invoice fee line", "insert into Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) values (500, 'GEB', 1, 1)",
         "E1=5,E2=1"},
        {"taken back", "select dbo.OpphevEffektuering(500)", "E1=10,E2=3"},
        {"changed while not effectuated", "update Ordrelinje set Ol_Levert = 2 where Ol_Or_ID = 500 and Ol_Va_ID = 'E1'",
         "E1=10,E2=3"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        TDataSet::Exec(kConn, QString::fromLatin1(s.sql));
        EXPECT_EQ(lager(), s.expected);
    }
    // The inner join leaves out the set-up's row, which has no stock transaction, so that only
    // changes booked on the order are counted. The steps that moved E2 alone, the fee line and the
    // last step add nothing for E1.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Beholdningshistorikk h join Beholdningstransaksjon t on t.Bht_Id = h.Bhh_Bht_Id "
                                   "where h.Bhh_Va_ID = 'E1' and t.Bht_RefType = 1 and t.Bht_Ref_Id = '500'")),
              5)
        << "effectuation, the three changes of E1 and the taking back, each under the order";
}

TEST_F(OrderEffectuationTest, InvoiceFee)
{
    struct Case {
        const char* name;
        // A department, type 0 here, gets no fee. With fjernGebyr set, fee lines already on the
        // order are taken off and none is added.
        int kundeType, fjernGebyr;
        // Null gives the paper fee GEB, and the 1 used here gives the electronic fee EGEB instead.
        QVariant format;
        const char* eksisterende; // fee lines the order has before
        // The fee needs goods: with 0 here and the other lines set to 0 in the loop, the order has
        // no delivery and gets no fee.
        const char* levert;       // delivered of line E1
        const char* handling;
        int papir, elektronisk;
        const char* linjer;       // fee lines afterwards
        const char* melding;
    } cases[] = {
        {"paper invoice", 1, 0, {}, "", "4", "LAGT_TIL", 1, 0, "GEB=50", "Fakturagebyr ble lagt til ordren"},
        {"e-mail invoice", 1, 0, 1, "", "4", "LAGT_TIL", 0, 1, "EGEB=25", "Fakturagebyr for elektronisk faktura ble lagt til ordren"},
        {"already there", 1, 0, {}, "GEB", "4", "", 0, 0, "GEB=50", ""},
        {"department", 0, 0, {}, "", "4", "", 0, 0, "", ""},
        {"nothing delivered", 1, 0, {}, "", "0", "", 0, 0, "", ""},
        {"no fees: paper fee removed", 1, 1, {}, "GEB", "4", "SLETTET", 1, 0, "", "Fakturagebyr ble fjernet fra ordren"},
        {"no fees: both removed", 1, 1, 1, "GEB,EGEB", "4", "SLETTET", 1, 1, "",
         "Fakturagebyr og fakturagebyr for elektronisk faktura ble fjernet fra ordren"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sql(QStringLiteral("update Ordre set Or_Status = 0 where Or_ID = 500"));
        Sql(QStringLiteral("delete from Ordrelinje where Ol_Or_ID = 500 and Ol_Va_ID in ('GEB', 'EGEB')"));
        Sql(QStringLiteral("update Ordrelinje set Ol_Levert = cast(:L as numeric) where Ol_Or_ID = 500 and Ol_Va_ID = 'E1'"),
            {{QStringLiteral("L"), QString::fromLatin1(c.levert)}});
        Sql(QStringLiteral("update Ordrelinje set Ol_Levert = 0 where Ol_Or_ID = 500 and Ol_Va_ID <> 'E1'"));
        Sql(QStringLiteral("update Kunde set Ku_Type = :T, Ku_FjernGebyr = :F, Ku_Epost_Faktura_Format = :E where Ku_ID = 10002"),
            {{QStringLiteral("T"), c.kundeType}, {QStringLiteral("F"), c.fjernGebyr}, {QStringLiteral("E"), c.format}});
        // Empty text makes no fee lines, since SkipEmptyParts drops the one empty part that split
        // would return.
        for (const QString& va : QString::fromLatin1(c.eksisterende).split(QLatin1Char(','), Qt::SkipEmptyParts))
            Sql(QStringLiteral("insert into Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris) values (500, :V, 1, 1, 50)"),
                {{QStringLiteral("V"), va}});

        const TEffektueringResultat r = EffektuerOrdre(kConn, 500, false);
        EXPECT_EQ(r.GebyrHandling, QString::fromLatin1(c.handling));
        EXPECT_EQ(r.GebyrPapir, c.papir);
        EXPECT_EQ(r.GebyrElektronisk, c.elektronisk);
        EXPECT_EQ(FakturagebyrMelding(r), QString::fromUtf8(c.melding));
        EXPECT_EQ(Value(QStringLiteral("select coalesce(string_agg(Ol_Va_ID || '=' || Ol_Pris::float8, ',' order by Ol_Va_ID), '') "
                                       "from Ordrelinje where Ol_Or_ID = 500 and Ol_Va_ID in ('GEB', 'EGEB')"))
                      .toString(),
                  QString::fromLatin1(c.linjer));
        // The next case must start from an order taken back through the function, which is what
        // returns the goods; E1 is checked to be at 10 after the last one.
        OpphevEffektuering(kConn, 500);
    }
    EXPECT_EQ(Stock("E1").toDouble(), 10) << "fee lines carry no stock, and every case was taken back";
}

TEST_F(OrderEffectuationTest, PartArticleExpansion)
{
    // SETT has D1, D2 and D3 as parts, and D2 and D3 have parts of their own. D3 is marked to come
    // without its parts, so D31 must not appear; agreement 77 marks D1 to be left out.
    Sql(QStringLiteral(R"(insert into Vare (Va_ID, Va_Navn) values ('SETT', 'Sett'), ('D1', 'Del 1'), ('D2', 'Del 2'),
                             ('D21', 'Del 2.1'), ('D3', 'Del 3'), ('D31', 'Del 3.1');
        insert into Delvare (Dv_Hoved_Va_Id, Dv_Delvare_Va_Id, Dv_Antall, Dv_Pris, Dv_IkkeTaMedDelVarer) values
          ('SETT', 'D1', 2, 10, 0), ('SETT', 'D2', 1.5, null, 0), ('D2', 'D21', 3, null, 0),
          ('SETT', 'D3', 1, null, 1), ('D3', 'D31', 1, null, 0);
        insert into KundeAvtale (Kav_Id) values (77);
        insert into KundeAvtaleVare (Kava_Kav_Id, Kava_Va_ID, Kava_IkkeInkluderFraUnderVare) values (77, 'D1', 1);)"));
    // Gives one word for each row, with level, article, quantity and price, in the order the
    // function returns them: 1:D1x6@10 is level 1, 3 x 2 = 6 of D1 at 10. A part without a price
    // ends in @, and a null kav means no agreement.
    const auto tre = [](const QString& va, int mult, const QVariant& kav) {
        TDataSet q(nullptr);
        q.SetConnectionName(kConn);
        q.SetSQL(QStringLiteral("select * from dbo.DelvareUtvidelse(:Va, :M, :Kav)"));
        q.ParamByName(QStringLiteral("Va")).SetValue(va);
        q.ParamByName(QStringLiteral("M")).SetValue(mult);
        q.ParamByName(QStringLiteral("Kav")).SetValue(kav);
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << QStringLiteral("%1:%2x%3@%4")
                        .arg(q.FieldByName(QStringLiteral("Nivaa"))->AsInteger())
                        .arg(q.FieldByName(QStringLiteral("Va_Id"))->AsString())
                        .arg(q.FieldByName(QStringLiteral("Antall"))->AsCurrency().ToPlainString())
                        .arg(q.FieldByName(QStringLiteral("Pris"))->AsString());
        return rows.join(QLatin1Char(' '));
    };
    // D2's parts take the head multiplier times 1.5 rounded (3 x 1.5 = 4.5 -> 5), so 3 x 5 = 15;
    // D3 keeps its own parts out.
    EXPECT_EQ(tre(QStringLiteral("SETT"), 3, {}), QStringLiteral("1:D1x6@10 1:D2x4.5@ 2:D21x15@ 1:D3x3@"));
    EXPECT_EQ(tre(QStringLiteral("SETT"), 3, 77), QStringLiteral("1:D2x4.5@ 2:D21x15@ 1:D3x3@"))
        << "the agreement keeps D1 out";
    EXPECT_EQ(tre(QStringLiteral("D1"), 1, {}), QString());

    // Rows written before the article window refused rings (or by two users at once) still
    // make one; the database's own check is put aside to write it.
    Sql(QStringLiteral("alter table Delvare disable trigger DelvareSjekk; "
                       "insert into Delvare (Dv_Hoved_Va_Id, Dv_Delvare_Va_Id) values ('D21', 'SETT'); "
                       "alter table Delvare enable trigger DelvareSjekk"));
    // Following a ring has no natural end, so the function has to notice it. The message gives the
    // whole path, which ends with the article it began with.
    try {
        tre(QStringLiteral("SETT"), 1, {});
        ADD_FAILURE() << "a ring of parts is refused";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Delvarene til varen SETT går i ring: SETT > D2 > D21 > SETT")))
            << e.Message().toStdString();
    }
    Sql(QStringLiteral("delete from Delvare where Dv_Hoved_Va_Id = 'D21'"));

    // A chain of 11 levels under K0 is too deep; 10 is not.
    for (int i = 0; i <= 11; ++i)
        Sql(QStringLiteral("insert into Vare (Va_ID) values (:V)"), {{QStringLiteral("V"), QStringLiteral("K%1").arg(i)}});
    // Ten links, from K0 to K1 up to K9 to K10, put K10 on level 10 below K0. K11 has no link yet.
    for (int i = 0; i < 10; ++i)
        Sql(QStringLiteral("insert into Delvare (Dv_Hoved_Va_Id, Dv_Delvare_Va_Id) values (:H, :D)"),
            {{QStringLiteral("H"), QStringLiteral("K%1").arg(i)}, {QStringLiteral("D"), QStringLiteral("K%1").arg(i + 1)}});
    // A row holds one colon, so counting colons counts the rows.
    EXPECT_EQ(tre(QStringLiteral("K0"), 1, {}).count(QLatin1Char(':')), 10);
    // The eleventh link puts K11 on level 11, one beyond the limit named in the message.
    Sql(QStringLiteral("insert into Delvare (Dv_Hoved_Va_Id, Dv_Delvare_Va_Id) values ('K10', 'K11')"));
    try {
        tre(QStringLiteral("K0"), 1, {});
        ADD_FAILURE() << "too deep nesting is refused";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Delvarene til varen K0 er lagt i flere enn 10 nivåer")))
            << e.Message().toStdString();
    }
}

TEST_F(OrderEffectuationTest, PartLinesFollowTheirHead)
{
    Sql(QStringLiteral(R"(insert into Vare (Va_ID) values ('SETT'), ('D1'), ('D11');
        insert into Delvare (Dv_Hoved_Va_Id, Dv_Delvare_Va_Id, Dv_Antall) values ('SETT', 'D1', 2), ('D1', 'D11', 3);
        insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID) values (9001, 500, 'SETT');
        insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Hoved_Ol_ID) values (9002, 500, 'D1', 9001), (9003, 500, 'D11', 9002);)"));
    // The arguments are the head line, delivered 1 and ordered 4. D1 goes in twice, which makes 8
    // ordered and 2 delivered, and D11 three times for each D1, which makes 24 and 6. The answer
    // is 1 though two part lines change, so it is not their number.
    EXPECT_EQ(TDataSet::SelectValue(kConn, QStringLiteral("select dbo.OppdaterDelvarelinjer(9001, 1, 4)")).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ol_Va_ID || '=' || Ol_Bestilt::float8 || '/' || Ol_Levert::float8, ',' "
                                   "order by Ol_ID) from Ordrelinje where Ol_ID between 9002 and 9003"))
                  .toString(),
              QStringLiteral("D1=8/2,D11=24/6"));
    EXPECT_EQ(TDataSet::SelectValue(kConn, QStringLiteral("select dbo.OppdaterDelvarelinjer(0, 1, 4)")).toInt(), 0);
    // Deleting the head takes the part lines on both levels with it. The answer is 2 while three
    // lines are gone, the head and the two below it.
    EXPECT_EQ(TDataSet::SelectValue(kConn, QStringLiteral("select dbo.SlettOrdrelinje(9001)")).toInt(), 2);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Ordrelinje where Ol_ID between 9001 and 9003")), 0);
}

TEST_F(OrderEffectuationTest, PriceLookUp)
{
    // 72 is marked "Ikke aktiv"; 73 has its last day today, 74 its first.
    Sql(QStringLiteral(R"(insert into KundeAvtale (Kav_Id, Kav_TilDato) values (70, null), (71, '2000-01-01');
        insert into KundeAvtale (Kav_Id, Kav_Status, Kav_FraDato, Kav_TilDato) values
          (72, 1, null, null), (73, 0, '2000-01-01', current_date), (74, 0, current_date + time '23:59', null);
        insert into KundeAvtaleVare (Kava_Kav_Id, Kava_Va_ID, Kava_Pris, Kava_Rabatt) values (70, 'E1', 350, 10), (71, 'E1', 300, 0),
          (72, 'E1', 300, 0), (73, 'E1', 320, 0), (74, 'E1', 330, 0);
        insert into Vare (Va_ID) values ('UTENPRIS');
        update Kunde set Ku_Pi_ID = null where Ku_ID = 10001;)"));
    struct Case {
        const char* name;
        const char* va;
        // Without a category the customer's own is used. Customer 10001 has had its category
        // removed above, and the price then comes from the owner's.
        QVariant pi, ku, kav;
        // Kept as text so that 9.99 reaches the numeric cast as written. The matrix gives 10
        // percent at 10.00 and 5 at 9.99, so a quantity moved by rounding would change the answer.
        const char* antall;
        // An agreement's price and discount stand beside the other prices: with 70 the best price
        // is still 400 while the agreement's is 350 with 10. An agreement that does not count
        // leaves both empty, which ends the text in two slashes; one with discount 0 ends in 0.
        const char* expected; // DiscountRate/Customer/Best/Agreement price/Agreement discount, or "-" for no row
    } cases[] = {
        {"category price", "100001", 2, 10004, {}, "1.00", "0/199/199//"},
        {"matrix discount by quantity", "100001", 2, 10002, {}, "10.00", "10/199/199//"},
        {"small quantity", "100001", 2, 10002, {}, "9.99", "5/199/199//"},
        {"entered with VAT", "100001", 1, 10002, {}, "1.00", "5/319.2/319.2//"},
        {"the customer's category", "E1", {}, 10002, {}, "1.00", "0/400/400//"},
        {"the owner's category", "100001", {}, 10001, {}, "1.00", "0/319.2/319.2//"},
        {"agreement", "E1", 2, 10002, 70, "1.00", "0/400/400/350/10"},
        {"expired agreement", "E1", 2, 10002, 71, "1.00", "0/400/400//"},
        {"agreement not active", "E1", 2, 10002, 72, "1.00", "0/400/400//"},
        {"the agreement's last day", "E1", 2, 10002, 73, "1.00", "0/400/400/320/0"},
        {"the agreement's first day", "E1", 2, 10002, 74, "1.00", "0/400/400/330/0"},
        {"unknown article", "NEI", 2, 10002, {}, "1.00", "-"},
        {"no price", "UTENPRIS", 2, 10002, {}, "1.00", "-"},
    };
    // Agreement 74 starts today at 23:59 and still counts earlier in the day, and 73 counts on its
    // last day: the date decides and not the clock.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDataSet q(nullptr);
        q.SetConnectionName(kConn);
        q.SetSQL(QStringLiteral("select * from dbo.GetPriceAndDiscount(1000, :Pi, :Va, :Ku, 0, cast(:Antall as numeric), :Kav)"));
        q.ParamByName(QStringLiteral("Pi")).SetValue(c.pi);
        q.ParamByName(QStringLiteral("Va")).SetValue(QString::fromLatin1(c.va));
        q.ParamByName(QStringLiteral("Ku")).SetValue(c.ku);
        q.ParamByName(QStringLiteral("Antall")).SetValue(QString::fromLatin1(c.antall));
        q.ParamByName(QStringLiteral("Kav")).SetValue(c.kav);
        q.Open();
        if (q.IsEmpty()) {
            EXPECT_EQ(QString::fromLatin1(c.expected), QStringLiteral("-"));
            continue;
        }
        // Null becomes an empty part and 0 stays 0, so an absent agreement and an agreement
        // without a discount read differently.
        const auto f = [&q](const char* n) {
            const TField* field = q.FieldByName(QString::fromLatin1(n));
            return field->IsNull() ? QString() : field->AsCurrency().ToPlainString();
        };
        EXPECT_EQ(QStringList({f("DiscountRate"), f("CustomerPriceExVat"), f("BestPriceExVat"), f("AgreementPriceExVat"),
                               f("AgreementDiscountPercentage")})
                      .join(QLatin1Char('/')),
                  QString::fromLatin1(c.expected));
    }
}

} // namespace


// A serial number goes out on one line of its article: a second user saving the same number
// at the same time waits for the first and is refused, and the refusal changes nothing.
TEST_F(OrderEffectuationTest, TwoUsersCannotTakeTheSameSerialNumber)
{
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Status) values (502, 10002, 1000, 0);"
                       "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) values (9300, 502, 'E1', 2, 2)"));
    const QString first = QStringLiteral("select dbo.LagreSerienummer((select min(Ol_ID) from Ordrelinje where Ol_Or_ID = 500 "
                                         "and Ol_Va_ID = 'E1'), array['A1', 'A2', 'A3', 'A4'])");
    // a3 meets A3, so the comparison ignores case, and the message names the number as A3. B1 in
    // the same list is free, yet the count below must be 0: the list is saved whole or not at all.
    EXPECT_EQ(ToSesjoner(first, QStringLiteral("select dbo.LagreSerienummer(9300, array['B1', 'a3'])")),
              QStringLiteral("Serienummer A3 er allerede registrert på ordre 500"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from OrdrelinjeSerienummer where Ols_Ol_ID = 9300")), 0);
    // The holder's select 1 locks no rows, so the other session goes straight through. B1 is
    // accepted now, which shows that the refused list left no trace of it.
    EXPECT_EQ(ToSesjoner(QStringLiteral("select 1"), QStringLiteral("select dbo.LagreSerienummer(9300, array['B1', 'B2'])")),
              QStringLiteral("ok"));

    // The list must be the delivered quantity, without blanks or repeats; each case on line 9300.
    const struct {
        const char* name;
        // The last case gives the line new numbers while B1 and B2 are registered on it, so a save
        // replaces the list and does not add to it. C2 stands first to show that the numbers are
        // not sorted.
        QStringList nr;
        const char* message;
    } cases[] = {
        {"one too few", {QStringLiteral("B1")}, "Du må registrere 2 serienummer. Det er registrert 1 serienummer"},
        {"one too many", {QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3")}, "Du må registrere 2 serienummer. Det er registrert 3 serienummer"},
        {"a blank", {QStringLiteral("B1"), QStringLiteral(" ")}, "Et serienummer kan ikke være blankt eller lengre enn 100 tegn"},
        {"a repeat", {QStringLiteral("B1"), QStringLiteral("b1")}, "Samme serienummer er oppgitt flere ganger"},
        {"replaced", {QStringLiteral("C2"), QStringLiteral("C1")}, "ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Outcome([&] { LagreSerienummer(9300, c.nr); }), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(Serienummer(9300), (QStringList{QStringLiteral("C2"), QStringLiteral("C1")})) << "kept in the order given";
}

// One discount on every line, beyond the articles' maximum, refused outside 0 to 100 and on
// an order closed for lines, also when the effectuation is another user's at the same time.
TEST_F(OrderEffectuationTest, TheOrderDiscountGoesOnEveryLineOfAnOpenOrder)
{
    // The maximum of 5 percent on E1 must not hold the order discount back: 100 still goes on its
    // line.
    Sql(QStringLiteral("update Vare set Va_MaksRabatt = 5 where Va_ID = 'E1'"));
    const auto rabatter = [this] {
        return Value(QStringLiteral("select string_agg(Ol_Rabatt::float8::text, ',' order by Ol_ID) from Ordrelinje where Ol_Or_ID = 500 "
                                    "and Ol_Va_ID <> 'GEB'"))
            .toString(); // the invoice fee the effectuation adds is a line of its own
    };
    const struct {
        const char* rabatt;
        const char* message;
        // The two refused values come after 100, and the expected lines are still 100, so a
        // refusal writes nothing. 100.01 is a hundredth above the limit.
        const char* lines;
    } cases[] = {
        {"0", "ok", "0,0,0"},
        {"100", "ok", "100,100,100"},
        {"100.01", "Gyldig rabatt intervall er mellom 0 og 100% rabatt", "100,100,100"},
        {"-1", "Gyldig rabatt intervall er mellom 0 og 100% rabatt", "100,100,100"},
        {"12.5", "ok", "12.5,12.5,12.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rabatt);
        EXPECT_EQ(Outcome([&] { SettOrdreRabatt(500, TCurrency::Parse(QString::fromLatin1(c.rabatt))); }), QString::fromUtf8(c.message));
        EXPECT_EQ(rabatter(), QString::fromLatin1(c.lines));
    }
    // The discount waits for the effectuation and then finds the order closed. The three lines
    // keep the 12.5 from the last accepted case.
    EXPECT_EQ(ToSesjoner(QStringLiteral("select * from dbo.EffektuerOrdre(500, false)"), QStringLiteral("select dbo.SettOrdreRabatt(500, 3)")),
              QStringLiteral("Ordren kan ikke endres, fordi den er effektuert."));
    EXPECT_EQ(rabatter(), QStringLiteral("12.5,12.5,12.5"));
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Status) values (503, 10002, 1000, 64);"
                       "insert into Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Bestilt) values (503, 'E1', 1)"));
    EXPECT_EQ(Outcome([] { SettOrdreRabatt(503, TCurrency::Parse(QStringLiteral("3"))); }), QStringLiteral("ok")) << "an offer stays open";
    EXPECT_EQ(Value(QStringLiteral("select Ol_Rabatt::float8 from Ordrelinje where Ol_Or_ID = 503")).toDouble(), 3);
}

// A line's complaint: registered once, changed in place, refused without a type or a reason
// of the complaint group, deleted with its till complaint; and the lines a complaint for the
// whole order reaches.
TEST_F(OrderEffectuationTest, AComplaintOnALine)
{
    Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) values "
                       "(9400, 500, 'E1', -1, -1), (9401, 500, 'E2', -2, -2)"));
    // Order 500 has two E1 lines now; the condition on the delivery picks the one sold, which gets
    // no complaint in this test.
    const int e1 = Value(QStringLiteral("select min(Ol_ID) from Ordrelinje where Ol_Or_ID = 500 and Ol_Va_ID = 'E1' and Ol_Levert > 0")).toInt();
    const struct {
        const char* name;
        // Reason 9002 exists but belongs to group 3, and is refused with the same text as a
        // missing reason.
        QVariant grId;
        int type;
        const char* message;
    } cases[] = {
        {"no type", 9001, -1, "Du må velge status for varen"},
        {"no reason", QVariant(), 0, "Du må velge en reklamasjonsårsak"},
        {"a reason of another group", 9002, 0, "Du må velge en reklamasjonsårsak"},
        {"registered", 9001, 0, "ok"},
        {"changed", 9001, 1, "ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Outcome([&] { LagreReklamasjon(9400, TReklamasjon{c.grId, c.type, QStringLiteral("Knust"), QStringLiteral("B7")}); }),
                  QString::fromUtf8(c.message));
    }
    const std::optional<TReklamasjon> r = LesReklamasjon(9400);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Type, 1);
    EXPECT_EQ(r->GrId.toInt(), 9001);
    EXPECT_EQ(r->BestNr, QStringLiteral("B7"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from PosReklamasjonLinje")), 1) << "changed in place";
    EXPECT_EQ(ReklamasjonLinjer(9400, false), (QList<int>{9400, 9401}));
    EXPECT_EQ(ReklamasjonLinjer(9400, true).size(), 5);
    EXPECT_FALSE(LesReklamasjon(e1));
    SlettReklamasjon(9400);
    EXPECT_FALSE(LesReklamasjon(9400));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from PosReklamasjon")), 0) << "the till complaint goes with its last line";
    // What the functions write is shut for the user's own statements.
    EXPECT_ANY_THROW(TDataSet::Exec(kConn, QStringLiteral("delete from OrdrelinjeSerienummer")));
}
