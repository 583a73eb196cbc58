// Stock counts in the database as a plain user on the demo data: what a count and its lines
// take from the articles, the status commands, the count used as stock and corrected into
// stock with their history, the expected stock, the hand terminal's rows, counts made from
// stock; and two sessions at once on one count.
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/transaction.h"
#include "../possync/textprint.h"
#include "../../support/plainuserfixture.h"
#include "../../support/testdatabase.h"
#include "../../support/testutil.h"

#include <atomic>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>

namespace {

// The session the test body works in. TwoSessions opens its second session under the separate name
// "andre".
const QString kConn = ostrel::db::kMainConnection;

// Fixture for the stock count cases. Set-up leaves count 88001 open for department 1000 in price
// category 2, with no lines, so each case adds just the lines it needs. Results are mostly read
// back as one joined string, which checks values, row order and number of rows in a single
// comparison.
class StockCountDbTest : public PlainUserTest {
protected:
    void SetUp() override
    {
        PlainUserTest::SetUp();
        // Only the articles of the cases have stock in department 1000.
        Sql(QStringLiteral("delete from Beholdning where Bh_Ik_Ku_Id = 1000"));
        // T1 and T2 priced in category 2 with stock in 1000 (which 1001 also takes its stock
        // from), T3 without a price there, T4 without stock; T1 has a barcode; shelves of 1000.
        Sql(QStringLiteral(R"(
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_KostPris, Va_Le_ID, Va_Vu_ID) values
              ('T1', 'Telleskrue', 10, 3, 1, 'NOK'), ('T2', 'Tellemutter', 10, 2, 1, 'NOK'), ('T3', 'Uten pris', 10, 1, 1, 'NOK'),
              ('T4', 'Uten lager', 10, 1, 1, 'NOK');
            insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen) values ('T1', 2, 10), ('T2', 2, 4), ('T4', 2, 7), ('T1', 1, 12);
            insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values
              ('T1', 1000, 12), ('T2', 1000, 5), ('T3', 1000, 8), ('T2', 1001, 9);
            insert into Varealias (Vr_ID, Vr_Va_ID, Vr_Navn) values ('7040000000017', 'T1', 'EAN13');
            insert into Reoler (Ro_ID, Ro_Ik_Ku_ID, Ro_Ret_ID) values ('A1', 1000, 2), ('B2', 1000, 2);
            insert into VareReol (Vr_Ro_ID, Vr_Ro_Ik_Ku_Id, Vr_Va_ID) values ('A1', 1000, 'T1'), ('B2', 1000, 'T1');
            insert into varetelling (Vt_ID, Vt_Ik_Ku_ID, Vt_Periode, Vt_Pi_ID) values (88001, 1000, 202612, 2);)"));
    }
    QVariant Stock(const char* va, int ku = 1000)
    {
        return Value(QStringLiteral("select Bh_Antall::float8 from Beholdning where Bh_Va_Id = :V and Bh_Ik_Ku_Id = :K"),
                     {{QStringLiteral("V"), QString::fromLatin1(va)}, {QStringLiteral("K"), ku}});
    }
    // Vt_Status is a sum of bits: 4 is set when the count is used as stock, 8 when it is corrected
    // into stock and 16 when it is closed. 0 is a count just registered, but a count that does not
    // exist also reads as 0 here.
    int Status(int vt = 88001)
    {
        return Value(QStringLiteral("select Vt_Status from varetelling where Vt_ID = :V"), {{QStringLiteral("V"), vt}}).toInt();
    }
    // The count's lines as "article:name:price:expected:counted" in id order.
    QString Lines(int vt = 88001)
    {
        // The coalesce calls matter: one null joined with || makes the whole line null, and
        // string_agg would then drop it unseen. trim_scale cuts trailing zeros, so the texts do
        // not depend on the scale of the columns. A count without lines gives null, which becomes
        // an empty string.
        return Value(QStringLiteral("select string_agg(VL_Va_ID || ':' || coalesce(VL_Navn, '') || ':' || trim_scale(coalesce(VL_Pris, 0)) "
                                    "|| ':' || trim_scale(VL_TeoretiskAntall) || ':' || trim_scale(VL_Antall), ' ' order by VL_ID) "
                                    "from varetellinglinje where VL_Vt_ID = :V"),
                     {{QStringLiteral("V"), vt}})
            .toString();
    }
    // Posts a line to count 88001 with only article, counted quantity and correction, so that
    // name, price and expected stock must come from the database. A refusal is recorded as a
    // failure with its detail, and the case runs on.
    void Line(const char* va, double antall, double korrigert = 0)
    {
        try {
        TDataSet::Exec(kConn, QStringLiteral("insert into varetellinglinje (VL_Vt_ID, VL_Va_ID, VL_Antall, VL_Korrigert) values (88001, :V, :A, :K)"),
                       {{QStringLiteral("V"), QString::fromLatin1(va)}, {QStringLiteral("A"), antall}, {QStringLiteral("K"), korrigert}});
        } catch (const EDatabaseError& e) { ADD_FAILURE() << e.Detail().toStdString(); }
    }
    // Gives the text of the refusal, or an empty string when the statement went through. An
    // accepted statement keeps its effect for the rest of the case.
    QString AsUser(const QString& sql)
    {
        return RefusalOf([&] { TDataSet::Exec(kConn, sql); });
    }
    // Runs holder in a transaction of this session and waiter in a second session of the same
    // plain user; the transaction commits once the second session waits on a lock (or has
    // ended without waiting). Returns what the second session was told, "ok" when it went
    // through.
    QString TwoSessions(const QString& holder, const QString& waiter)
    {
        // The second session must reach the very database this one is in, so the name is asked for
        // here and replaces the one from the environment.
        const QString db = Value(QStringLiteral("select current_database()")).toString();
        QString told;
        // Polled here while the thread runs, so it is atomic. The plain string told needs no such
        // care, because it is read only after join().
        std::atomic<bool> done = false;
        // Keeps the locks taken by holder until Commit() below. Without an open transaction they
        // would be released as soon as the statement ended, and the second session would have
        // nothing to wait for.
        TScopedTransaction tx(kConn);
        // Runs before the thread is started, which settles who comes first: holder has its locks
        // before waiter is sent.
        TDataSet::Exec(kConn, holder);
        std::thread other([&] {
            // The second session is opened, used and removed within its own thread. kConn stays
            // with the outer thread, which has the transaction open and polls through it at the
            // same time.
            auto p = ostrel::db::FromEnvironment();
            p.database = db;
            ostrel::db::Open(QStringLiteral("andre"), p);
            try {
                // The last argument false makes the role last for the session. With true it would
                // end with this statement's own transaction, and waiter would run under the login
                // role. set_config also accepts a bound value, which SET ROLE does not.
                TDataSet::SelectValue(QStringLiteral("andre"), QStringLiteral("select set_config('role', :R, false)"),
                                      {{QStringLiteral("R"), Role()}});
                // Blocks here for as long as holder's transaction has a lock it needs. A refusal
                // after the commit lands in the catch below and becomes the returned text.
                TDataSet::Exec(QStringLiteral("andre"), waiter);
                told = QStringLiteral("ok");
            } catch (const Exception& e) {
                told = e.Message();
            }
            RemoveConnection(QStringLiteral("andre"));
            done = true;
        });
        // Two ways out: done covers a waiter that finished or was refused without meeting a lock,
        // the query covers one that is blocked. The query counts lock waits in this database only,
        // so work in other databases on the server does not end the polling.
        WaitFor([&] {
            return done || Value(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                                                "and wait_event_type = 'Lock'"))
                                   .toInt() > 0;
        });
        // The commit must come before the join. The other way round, this thread would wait for a
        // session that itself waits for the locks held here, and neither would move.
        tx.Commit();
        other.join();
        return told;
    }
};

TEST_F(StockCountDbTest, ANewCountIsCheckedAndStartsRegisteredInTheUsersName)
{
    const struct {
        const char* values;
        const char* told;
    } cases[] = {
        {"(88002, null, 202605, 2)", "Du må oppgi en avdeling for denne varetellingen"},
        {"(88002, 1000, 202605, null)", "Du må oppgi en priskategori for denne varetellingen"},
        {"(88002, 1000, null, 2)", "Du må oppgi en periode for denne varetellingen"},
        {"(88002, 1000, 201013, 2)", "Perioden er feil."},
        {"(88002, 1000, 20105, 2)", "Perioden er feil."},
        {"(88002, 1000, 201000, 2)", "Perioden er feil."},
        {"(88002, 1000, 2010051, 2)", ""},
        {"(88003, 1000, 20100501, 2)", ""},
    };
    // The refused rows share id 88002 with the first accepted one, which works only because a
    // refused insert leaves nothing behind. The bad periods are month 13, a month of one digit and
    // month 00. The accepted ones carry a running number of one or two digits after the month.
    for (const auto& c : cases)
        EXPECT_EQ(AsUser(QStringLiteral("insert into varetelling (Vt_ID, Vt_Ik_Ku_ID, Vt_Periode, Vt_Pi_ID) values %1").arg(QString::fromLatin1(c.values))),
                  QString::fromUtf8(c.told))
            << c.values;
    // What the database keeps is its own, whatever the writer sent.
    EXPECT_EQ(AsUser(QStringLiteral("insert into varetelling (Vt_ID, Vt_Ik_Ku_ID, Vt_Periode, Vt_Pi_ID, Vt_Status, Vt_InsBruker, Vt_AntallKorrigert) "
                                    "values (88004, 1000, 202605, 2, 20, 'XX', 9)")),
              QString());
    // The status sent was 20, which is 16 + 4, a count closed and used as stock. It is stored as
    // 0, and the 9 sent as number of corrections is stored as 0 too.
    EXPECT_EQ(Value(QStringLiteral("select Vt_Status || ':' || Vt_AntallKorrigert || ':' || (Vt_InsBruker = dbo.GetCurrentUser()) "
                                   "from varetelling where Vt_ID = 88004"))
                  .toString(),
              QStringLiteral("0:0:false"));
    // Only the fact of a refusal is checked, not its wording. The status moves through the dbo
    // functions, not through a direct update by the user.
    EXPECT_EQ(AsUser(QStringLiteral("update varetelling set Vt_Status = 4 where Vt_ID = 88001")).isEmpty(), false);
    EXPECT_EQ(Status(), 0);
}

TEST_F(StockCountDbTest, ALineTakesNameValueAndStockFromTheArticle)
{
    Line("T1", 5);             // priced, stock in 1000
    Line("7040000000017", 2);  // the barcode of T1
    Line("T3", 1);             // no price in category 2
    Line("T4", 1);             // no stock row
    // Name, price and expected stock come together or not at all. T3 has 8 in stock but no price
    // in category 2, T4 has a price of 7 but no stock row, and both lines end up without a name
    // and with 0 for price and expected. The barcode is stored as the article it belongs to, T1.
    EXPECT_EQ(Lines(), QStringLiteral("T1:Telleskrue:10:12:5 T1:Telleskrue:10:12:2 T3::0:0:1 T4::0:0:1"));
    EXPECT_EQ(AsUser(QStringLiteral("insert into varetellinglinje (VL_Vt_ID, VL_Va_ID) values (88001, 'FINNESIKKE')")),
              QStringLiteral("Ugyldig varenummer: FINNESIKKE"));

    // A change of the counted quantity keeps what the database gave; a new article takes its own.
    TDataSet::Exec(kConn, QStringLiteral("update varetellinglinje set VL_Antall = 6, VL_Navn = 'Annet' where VL_Vt_ID = 88001 and VL_Antall = 5"));
    // A new article on an existing line triggers a fresh lookup: T4 had nothing, T2 brings its
    // name, price 4 and stock 5. The counted 1 stays on the line.
    TDataSet::Exec(kConn, QStringLiteral("update varetellinglinje set VL_Va_ID = 'T2' where VL_Vt_ID = 88001 and VL_Va_ID = 'T4'"));
    EXPECT_EQ(Lines(), QStringLiteral("T1:Telleskrue:10:12:6 T1:Telleskrue:10:12:2 T3::0:0:1 T2:Tellemutter:4:5:1"));

    // Department 1001 takes its stock from 1000; the cost-price category prices at cost.
    Sql(QStringLiteral("insert into Priskategori (Pi_ID, Pi_Navn, Pi_Vu_ID) values (-1, 'Kostpris', 'NOK');"
                       "insert into varetelling (Vt_ID, Vt_Ik_Ku_ID, Vt_Periode, Vt_Pi_ID) values (88002, 1001, 202612, -1)"));
    TDataSet::Exec(kConn, QStringLiteral("insert into varetellinglinje (VL_Vt_ID, VL_Va_ID, VL_Antall) values (88002, 'T3', 1), (88002, 'T2', 1)"));
    // T2 expects the 5 of department 1000, not the 9 in 1001's own row. T3, which got nothing in
    // category 2, now has its cost price of 1 and with it name and stock.
    EXPECT_EQ(Lines(88002), QStringLiteral("T3:Uten pris:1:8:1 T2:Tellemutter:2:5:1"));
}

// The case runs the transfer three times: a first run that is accepted, a repeat that is refused,
// and a repeat that is asked for and also clears what was not counted.
TEST_F(StockCountDbTest, UsingTheCountAsStockSetsTheCountedQuantitiesWithHistory)
{
    Line("T1", 3);
    Line("T1", 4); // a second shelf: the article's lines are summed
    Line("T4", 2);
    Line("T3", 0);
    // Four lines but three articles, so the result is 3. The second argument false leaves articles
    // without a line alone, which is why T2 keeps its 5. T4 had no stock row and gets one with 2,
    // and T3 counted as 0 really goes to 0.
    EXPECT_EQ(Value(QStringLiteral("select dbo.MakeBeholdningFromVaretelling(88001, false)")).toInt(), 3);
    EXPECT_EQ(Stock("T1").toDouble(), 7);
    EXPECT_EQ(Stock("T4").toDouble(), 2);
    EXPECT_EQ(Stock("T3").toDouble(), 0);
    EXPECT_EQ(Stock("T2").toDouble(), 5) << "not counted, kept";
    EXPECT_EQ(Stock("T2", 1001).toDouble(), 9) << "another department";
    // Only the bit for "used as stock" is tested, so other bits in the status would not disturb
    // this check.
    EXPECT_EQ(Status() & 4, 4);
    EXPECT_TRUE(Value(QStringLiteral("select Vt_OverTilBeholdning is not null from varetelling where Vt_ID = 88001")).toBool());
    // Every change left history under the count's stock transaction and an adjustment line.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(h.Bhh_Va_ID || '=' || trim_scale(h.Bhh_Antall), ' ' order by h.Bhh_Va_ID) "
                                   "from Beholdningshistorikk h join Beholdningstransaksjon t on t.Bht_Id = h.Bhh_Bht_Id "
                                   "where t.Bht_RefType = 4 and t.Bht_Ref_Id = '88001'"))
                  .toString(),
              QStringLiteral("T1=12 T3=8 T4=0"));
    // The history keeps the quantity before the change, while the adjustment line has both sides.
    // T4, which had no stock row, is written as coming from 0.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ljl_Va_Id || ':' || trim_scale(Ljl_FraAntall) || '>' || trim_scale(Ljl_TilAntall), ' ' order by Ljl_Va_Id) "
                                   "from LagerjusteringLinje where Ljl_Kommentar = 'Varetelling 88001'"))
                  .toString(),
              QStringLiteral("T1:12>7 T3:8>0 T4:0>2"));

    // Again only when asked; then the department's articles not counted go to 0.
    EXPECT_EQ(AsUser(QStringLiteral("select dbo.MakeBeholdningFromVaretelling(88001, true)")),
              QStringLiteral("Denne tellingen er allerede overført til beholdning"));
    // The refused call had asked for uncounted articles to be cleared, so an untouched 5 shows
    // that the refusal came before any stock was moved.
    EXPECT_EQ(Stock("T2").toDouble(), 5);
    TDataSet::Exec(kConn, QStringLiteral("select dbo.MakeBeholdningFromVaretelling(88001, true, true)"));
    EXPECT_EQ(Stock("T2").toDouble(), 0);
    // Still 7 after a second run, since the counted sum replaces the stock. Added to it, the
    // result would have been 14.
    EXPECT_EQ(Stock("T1").toDouble(), 7);
    EXPECT_EQ(Stock("T2", 1001).toDouble(), 9);
}

// The correction adds the sum of VL_Korrigert to the stock and leaves the counted quantity out of
// it. The lines here are counted as 0, yet T1 goes from 12 to 12 + 2 - 5 = 9 and T2 from 5 to 8.
TEST_F(StockCountDbTest, TheCorrectionAddsOncePerCount)
{
    Line("T1", 0, 2);
    Line("T1", 0, -5);
    Line("T2", 0, 3);
    Line("T4", 0, 0);
    EXPECT_EQ(Value(QStringLiteral("select dbo.MakeBeholdningCorrectionFromVaretelling(88001)")).toInt(), 3);
    EXPECT_EQ(Stock("T1").toDouble(), 9);
    EXPECT_EQ(Stock("T2").toDouble(), 8);
    // A correction of 0 creates no stock row for an article that had none.
    EXPECT_TRUE(Stock("T4").isNull());
    EXPECT_EQ(Value(QStringLiteral("select Vt_Status || ':' || Vt_AntallKorrigert from varetelling where Vt_ID = 88001")).toString(),
              QStringLiteral("8:3"));
    // Refused by the status bit 8 set the first time. Since the correction adds, a second run
    // would have taken T1 from 9 down to 6.
    EXPECT_EQ(AsUser(QStringLiteral("select dbo.MakeBeholdningCorrectionFromVaretelling(88001)")),
              QStringLiteral("Denne tellingen er allerede korrigert til beholdning"));
    EXPECT_EQ(Stock("T1").toDouble(), 9);
}

TEST_F(StockCountDbTest, AClosedCountMovesNoStockAndTakesNoLines)
{
    Line("T1", 3, 1);
    // True when this call closed the count, false when it was closed already. Opening it again
    // further down answers in the same way.
    EXPECT_TRUE(Value(QStringLiteral("select dbo.SettVaretellingAvsluttet(88001)")).toBool());
    EXPECT_FALSE(Value(QStringLiteral("select dbo.SettVaretellingAvsluttet(88001)")).toBool()) << "closed once";
    EXPECT_EQ(Status(), 16);
    // Stock transfers, recalculations, the terminal and direct changes to the lines must all give
    // the same refusal. The first entry passes true for a repeated transfer, and even that does
    // not get past a closed count.
    const char* refused[] = {
        "select dbo.MakeBeholdningFromVaretelling(88001, false, true)",
        "select dbo.MakeBeholdningCorrectionFromVaretelling(88001)",
        "select dbo.OppdaterVaretellingTeoretisk(88001)",
        "select dbo.KorrigerVaretellingTeoretiskAntall(88001)",
        "select dbo.HentVaretellPris(88001, 1)",
        "select dbo.VaretellingFraHaandterminal(true, 88001, 'T1', 1, null, null)",
        "insert into varetellinglinje (VL_Vt_ID, VL_Va_ID) values (88001, 'T2')",
        "update varetellinglinje set VL_Antall = 9 where VL_Vt_ID = 88001",
        "delete from varetellinglinje where VL_Vt_ID = 88001",
    };
    for (const char* sql : refused)
        EXPECT_EQ(AsUser(QString::fromLatin1(sql)), QStringLiteral("Du kan ikke gjøre dette fordi tellingen er avsluttet")) << sql;
    // The line had both a counted 3 and a correction of 1. Stock still at 12 and the line
    // unchanged show that none of the statements above had an effect.
    EXPECT_EQ(Stock("T1").toDouble(), 12);
    EXPECT_EQ(Lines(), QStringLiteral("T1:Telleskrue:10:12:3"));

    // Re-opened while no later count of the department was begun.
    EXPECT_TRUE(Value(QStringLiteral("select dbo.OpphevVaretellingAvsluttet(88001)")).toBool());
    EXPECT_FALSE(Value(QStringLiteral("select dbo.OpphevVaretellingAvsluttet(88001)")).toBool());
    EXPECT_EQ(Status(), 0);
    TDataSet::Exec(kConn, QStringLiteral("select dbo.SettVaretellingAvsluttet(88001)"));
    // The registration time is put a minute ahead, so that this count is certain to be later than
    // 88001 even when both are made in the same moment.
    Sql(QStringLiteral("insert into varetelling (Vt_ID, Vt_Ik_Ku_ID, Vt_Periode, Vt_Pi_ID, Vt_InsDato) values (88009, 1000, 202701, 2, localtimestamp + interval '1 minute')"));
    EXPECT_EQ(AsUser(QStringLiteral("select dbo.OpphevVaretellingAvsluttet(88001)")),
              QStringLiteral("Du kan ikke oppheve \"Avsluttet\" status for denne tellingen, fordi det er påbegynt andre tellinger på samme avdeling."));
    EXPECT_EQ(Status(), 16);
}

TEST_F(StockCountDbTest, TwoSessionsUsingOneCountAsStockMoveItOnce)
{
    Line("T1", 7);
    // The second sees the count used when the first commits and is refused.
    const QString told = TwoSessions(QStringLiteral("select dbo.MakeBeholdningFromVaretelling(88001, false)"),
                                     QStringLiteral("select dbo.MakeBeholdningFromVaretelling(88001, false)"));
    EXPECT_EQ(told, QStringLiteral("Denne tellingen er allerede overført til beholdning"));
    // The stock alone could not prove this: a second transfer would set T1 to 7 again. A single
    // stock transaction for the count shows that it was moved once.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Beholdningstransaksjon where Bht_RefType = 4 and Bht_Ref_Id = '88001'")).toInt(), 1);
    EXPECT_EQ(Stock("T1").toDouble(), 7);

    // A receipt that books while the count is used again waits for it and adds to the counted.
    const QString receipt = TwoSessions(QStringLiteral("select dbo.MakeBeholdningFromVaretelling(88001, false, true)"),
                                        QStringLiteral("select count(*) from dbo.OppdaterBestillingerFraTerminal('ADM', 1000, '{T1}', '{2}')"));
    EXPECT_EQ(receipt, QStringLiteral("ok"));
    // The counted 7 plus the 2 received. Had the receipt been booked before the transfer, the
    // count would have put the stock back to 7 and the receipt would be lost.
    EXPECT_EQ(Stock("T1").toDouble(), 9);
}

// Closing and posting are run in both orders. Whichever comes first is completed, and the other
// one acts on the result, so no line can slip into a count that is already closed.
TEST_F(StockCountDbTest, ALinePostedWhileTheCountIsClosedIsRefused)
{
    EXPECT_EQ(TwoSessions(QStringLiteral("select dbo.SettVaretellingAvsluttet(88001)"),
                          QStringLiteral("insert into varetellinglinje (VL_Vt_ID, VL_Va_ID, VL_Antall) values (88001, 'T1', 1)")),
              QStringLiteral("Du kan ikke gjøre dette fordi tellingen er avsluttet"));
    EXPECT_EQ(Lines(), QString());
    // A line being posted holds the close back until it is stored.
    TDataSet::Exec(kConn, QStringLiteral("select dbo.OpphevVaretellingAvsluttet(88001)"));
    // Here the line comes first. The close waits for it and then goes through, leaving a closed
    // count with the line in it.
    EXPECT_EQ(TwoSessions(QStringLiteral("insert into varetellinglinje (VL_Vt_ID, VL_Va_ID, VL_Antall) values (88001, 'T1', 1)"),
                          QStringLiteral("select dbo.SettVaretellingAvsluttet(88001)")),
              QStringLiteral("ok"));
    EXPECT_EQ(Lines(), QStringLiteral("T1:Telleskrue:10:12:1"));
    EXPECT_EQ(Status(), 16);
}

// The steps build on each other: the expected stock is first spread over the shelves, then summed
// up, then fetched anew together with new prices. In the summary the deviations are 7 + 4 + 0 = 11
// of 17 expected, or 64.71 percent, and 2 of 3 lines deviate, or 66.67 percent.
TEST_F(StockCountDbTest, ExpectedStockPricesAndTheSummary)
{
    Line("T1", 5); // shelf A1
    Line("T1", 4); // shelf B2
    Line("T2", 5);
    Line("T3", 1); // priced 0: outside the summary
    // Counted on two shelves, T1 is expected once.
    EXPECT_EQ(Value(QStringLiteral("select dbo.KorrigerVaretellingTeoretiskAntall(88001)")).toInt(), 1);
    // The first T1 line keeps the 12 and the second is set to 0. That one changed line is the 1
    // returned above.
    EXPECT_EQ(Lines(), QStringLiteral("T1:Telleskrue:10:12:5 T1:Telleskrue:10:0:4 T2:Tellemutter:4:5:5 T3::0:0:1"));
    // Deviating lines: T1 (5 of 12), T1 (4 of 0); |5-12| + |4-0| + 0 of 17.
    EXPECT_EQ(Value(QStringLiteral("select Avvik || ':' || AntLinjer || ':' || round(AbsProsentavvik, 2) || ':' || round(ProsentMedAvvik, 2) "
                                   "from dbo.VaretellingAvvik(88001)"))
                  .toString(),
              QStringLiteral("2:3:64.71:66.67"));

    Sql(QStringLiteral("update Beholdning set Bh_Antall = 20 where Bh_Va_Id = 'T1' and Bh_Ik_Ku_Id = 1000"));
    // Fetches the stock again for all four lines, so both T1 lines show 20 and the spread over
    // shelves is undone. T3 now gets its 8 as well, since this step does not ask for a price.
    EXPECT_EQ(Value(QStringLiteral("select dbo.OppdaterVaretellingTeoretisk(88001)")).toInt(), 4);
    EXPECT_EQ(Value(QStringLiteral("select dbo.HentVaretellPris(88001, 1)")).toInt(), 4);
    // In price category 1 only T1 has a price, 12. T2 therefore falls from 4 to 0 instead of
    // keeping the old price, while its name stays.
    EXPECT_EQ(Lines(), QStringLiteral("T1:Telleskrue:12:20:5 T1:Telleskrue:12:20:4 T2:Tellemutter:0:5:5 T3::0:8:1"));
    EXPECT_EQ(Value(QStringLiteral("select Vt_Pi_ID from varetelling where Vt_ID = 88001")).toInt(), 1);

    // A negative expected stock counts as 0; no expected stock leaves the percentage empty.
    Sql(QStringLiteral("insert into varetelling (Vt_ID, Vt_Ik_Ku_ID, Vt_Periode, Vt_Pi_ID) values (88005, 1000, 202612, 2);"
                       "insert into varetellinglinje (VL_Vt_ID, VL_Va_ID, VL_Antall, VL_Pris, VL_TeoretiskAntall) values (88005, 'T1', 0, 10, -2)"));
    // With -2 taken as 0 and 0 counted there is no deviation. The percentage would need a division
    // by 0 and is null, and without the coalesce that null would empty the whole text.
    EXPECT_EQ(Value(QStringLiteral("select Avvik || ':' || AntLinjer || ':' || coalesce(AbsProsentavvik::text, '-') from dbo.VaretellingAvvik(88005)")).toString(),
              QStringLiteral("0:1:-"));
}

TEST_F(StockCountDbTest, TerminalRowsAccumulateOrAddLines)
{
    // Sends one terminal row to count 88001 and gives back what the function returns, which is
    // null when the row was not taken.
    const auto row = [&](bool acc, const char* va, double antall, const char* reol, const char* sone) {
        return TDataSet::SelectValue(kConn, QStringLiteral("select dbo.VaretellingFraHaandterminal(:Acc, 88001, :Va, :A, :R, :S)"),
                                     {{QStringLiteral("Acc"), acc}, {QStringLiteral("Va"), QString::fromLatin1(va)}, {QStringLiteral("A"), antall},
                                      {QStringLiteral("R"), QString::fromLatin1(reol)}, {QStringLiteral("S"), QString::fromLatin1(sone)}});
    };
    // The spaces around the article number are cut. With accumulation on, the next row for T1 in
    // the same zone adds to this line: 2 + 3 = 5.
    EXPECT_FALSE(row(true, " T1 ", 2, "", "A1").isNull());
    EXPECT_FALSE(row(true, "T1", 3, "", "A1").isNull());
    // Without accumulation each row becomes a line of its own. The shelf typed as b2 is stored as
    // B2.
    EXPECT_FALSE(row(false, "T2", 1, "b2", "").isNull());
    EXPECT_FALSE(row(false, "T2", 1, "", "").isNull());
    EXPECT_TRUE(row(true, "T3", 1, "", "").isNull()) << "no price in the count's category";
    EXPECT_TRUE(row(true, "  ", 1, "", "").isNull());
    // Six rows sent, three lines stored. The expected quantity is 0 on all of them although T1 has
    // 12 and T2 has 5 in stock, so terminal lines do not fetch it when they are posted.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(VL_Va_ID || ':' || trim_scale(VL_Antall) || ':' || trim_scale(VL_TeoretiskAntall) || ':' "
                                   "|| coalesce(VL_Reol, '-') || ':' || coalesce(Vl_Soner, '-'), ' ' order by VL_ID) from varetellinglinje where VL_Vt_ID = 88001"))
                  .toString(),
              QStringLiteral("T1:5:0:-:A1 T2:1:0:B2:- T2:1:0:-:-"));
}

TEST_F(StockCountDbTest, CountsFromStockByMethod)
{
    // T1 lies on shelves A1 and B2 and is also put in box K1 on A1. T3 is set to 0 in stock, which
    // keeps it out of the counts below.
    Sql(QStringLiteral("insert into LagerKasse (Lak_Id, Lak_Ro_Id, Lak_Ro_Ik_Ku_Id) values ('K1', 'A1', 1000);"
                       "insert into VareLagerKasse (Valak_Lak_Id, Valak_Va_Id) values ('K1', 'T1');"
                       "update Beholdning set Bh_Antall = 0 where Bh_Va_Id = 'T3'"));
    const struct {
        int method;
        const char* lines; // article:shelf:box=expected
    } cases[] = {
        {0, "T1:-:-=12 T2:-:-=5"},
        {1, "T1:A1:-=12 T1:B2:-=12"},
        {2, "T1:A1:-=12 T1:B2:-=12 T2:-:-=5"},
        {3, "T1:A1:K1=12 T1:B2:-=12"},
    };
    // Method 0 ignores shelves and gives a line per article. Method 1 gives a line per shelf and
    // leaves out T2, which has none, and method 2 brings T2 back without a shelf. Method 3 is like
    // 1 with the box added. T1 expects the full 12 on each shelf.
    for (const auto& c : cases) {
        // With null as the last argument a new count is made, and its id is returned.
        const int vt = TDataSet::SelectValue(kConn, QStringLiteral("select dbo.BeholdningTilVaretell(202612, 1000, '0000', '9999', :M, true, null)"),
                                             {{QStringLiteral("M"), c.method}})
                           .toInt();
        EXPECT_EQ(Value(QStringLiteral("select string_agg(VL_Va_ID || ':' || coalesce(VL_Reol, '-') || ':' || coalesce(Vl_Lagerkasse, '-') || '=' "
                                       "|| trim_scale(VL_TeoretiskAntall), ' ' order by VL_ID) from varetellinglinje where VL_Vt_ID = :V"),
                        {{QStringLiteral("V"), vt}})
                      .toString(),
                  QString::fromLatin1(c.lines))
            << c.method;
        EXPECT_EQ(Status(vt), 0);
    }
    // Outside the group interval nothing is counted and no count is made.
    EXPECT_TRUE(Value(QStringLiteral("select dbo.BeholdningTilVaretell(202612, 1000, '0011', '9999', 0, true, 88001)")).isNull());
    // Month 13 is refused here too, but with a text that has no full stop, unlike the refusal on a
    // direct insert.
    EXPECT_EQ(AsUser(QStringLiteral("select dbo.BeholdningTilVaretell(202613, 1000, '0000', '9999', 0, true, null)")),
              QStringLiteral("Perioden er feil"));
}

} // namespace
