// Invoicing runs of several sessions at once, each on its own connection logged in as a plain
// user, over the same effectuated orders: every order is invoiced once, no number is given
// twice and none is skipped, a second run waits for the first, and a run that fails leaves
// no order invoiced and no number used. Two sessions collecting one customer's open orders
// at once collect each order once, under one order.
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/transaction.h"
#include "../../support/testdatabase.h"
#include "refuseinvoicing.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace {

const QString kOppsett = QStringLiteral("oppsett");
constexpr int kFirst = 800;
constexpr int kOrders = 60;

class InvoicingConcurrencyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FDb = CopyTestDatabase(TDemoDatabase::Name()); }
    static void TearDownTestSuite()
    {
        DropTestDatabase(FDb);
        FDb.clear();
    }
    void SetUp() override
    {
        auto p = ostrel::db::FromEnvironment();
        p.database = FDb;
        ostrel::db::Open(kOppsett, p);
        // Effectuated orders of Butikk Bergen AS (a company customer) owned by department 1000,
        // each with one delivered line.
        Exec(QStringLiteral(R"(
            delete from OrdreHistorikk where Ok_Or_ID between 800 and 859;
            delete from Ordre where Or_ID between 800 and 859;
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Bb_ID, Or_Lb_ID, Or_An_ID, Or_Pi_ID, Or_Vu_ID,
                               Or_Status)
            select o, 10002, 1000, 1000, 2, 1, 'ADM', 2, 'NOK', 4 from generate_series(800, 859) o;
            insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris)
            select o * 10, o, '100001', 2, 2, 100 from generate_series(800, 859) o;)"));
        FStart = Value(QStringLiteral("select greatest(Fns_NesteNummer, (select coalesce(max(Or_Fakturanummer), 0) + 1 from Ordre)) "
                                      "from Fakturanummerserie where Fns_Ik_Ku_ID = 0"))
                     .toInt();
    }
    void TearDown() override { RemoveConnection(kOppsett); }
    static void Exec(const QString& sql) { TDataSet::Exec(kOppsett, sql); }
    static QVariant Value(const QString& sql) { return TDataSet::SelectValue(kOppsett, sql); }

    // The invoicing of the range in one transaction on the connection; returns the orders invoiced.
    static QList<int> Invoice(const QString& conn, int from, int to)
    {
        QList<int> ids;
        TScopedTransaction tx(conn);
        TDataSet q;
        q.SetConnectionName(conn);
        q.SetSQL(QStringLiteral("select ordrenummer from dbo.LagFaktura(0, 1, 1000, null, :Fra, :Til)"));
        q.ParamByName(QStringLiteral("Fra")).SetValue(from);
        q.ParamByName(QStringLiteral("Til")).SetValue(to);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            ids.append(q.FieldByName(QStringLiteral("ordrenummer"))->AsInteger());
        tx.Commit();
        return ids;
    }

    // What the orders hold: invoiced orders, distinct numbers, the lowest and highest number,
    // history rows, and the series' next number.
    void ExpectInvoicedOnceWithoutHoles(int invoiced)
    {
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordre where Or_ID between 800 and 859 and Or_Status = 12 "
                                       "and Or_Fakturanummer is not null")).toInt(), invoiced);
        EXPECT_EQ(Value(QStringLiteral("select count(distinct Or_Fakturanummer) from Ordre where Or_ID between 800 and 859"))
                      .toInt(), invoiced);
        if (invoiced > 0) {
            EXPECT_EQ(Value(QStringLiteral("select min(Or_Fakturanummer) from Ordre where Or_ID between 800 and 859")).toInt(), FStart);
            EXPECT_EQ(Value(QStringLiteral("select max(Or_Fakturanummer) from Ordre where Or_ID between 800 and 859")).toInt(),
                      FStart + invoiced - 1);
        }
        EXPECT_EQ(Value(QStringLiteral("select count(*) from OrdreHistorikk where Ok_Or_ID between 800 and 859 "
                                       "and Ok_Type = 'FAKTURERT'")).toInt(), invoiced);
        if (invoiced > 0) {
            EXPECT_EQ(Value(QStringLiteral("select Fns_NesteNummer from Fakturanummerserie where Fns_Ik_Ku_ID = 0")).toInt(),
                      FStart + invoiced);
        }
    }

    // Opens the connection with the parameters; returns its server process.
    static int OpenSession(const QString& conn, const ostrel::db::ConnectionParams& params)
    {
        ostrel::db::Open(conn, params);
        return TDataSet::SelectValue(conn, QStringLiteral("select pg_backend_pid()")).toInt();
    }

    // Whether the session pid (once known) is seen waiting for a lock that blocker holds.
    static bool SeenWaitingFor(const std::atomic<int>& pid, int blocker)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000) {
            if (pid != 0
                && Value(QStringLiteral("select count(*) from pg_stat_activity where pid = %1 and wait_event_type = 'Lock' "
                                        "and %2 = any(pg_blocking_pids(pid))")
                             .arg(pid.load())
                             .arg(blocker))
                           .toInt()
                       == 1)
                return true;
            QThread::yieldCurrentThread();
        }
        return false;
    }

    static inline QString FDb;
    int FStart = 0;
};

TEST_F(InvoicingConcurrencyTest, RunsAtOnceOverOverlappingOrdersInvoiceEachOrderOnceWithoutHoles)
{
    const TPlainUser user;
    const auto params = user.Params(FDb);
    constexpr int kClients = 6;
    std::vector<QList<int>> got(kClients);
    std::vector<QString> failed(kClients);
    {
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i)
            clients.emplace_back([&, i] {
                const QString conn = QStringLiteral("klient%1").arg(i);
                ostrel::db::Open(conn, params);
                std::mt19937 random(7919u * unsigned(i + 1));
                try {
                    // Overlapping ranges, then the whole set, so that every order is taken.
                    for (int round = 0; round < 4; ++round) {
                        const int from = kFirst + std::uniform_int_distribution<int>(0, kOrders - 1)(random);
                        got[size_t(i)] += Invoice(conn, from, std::min(from + 25, kFirst + kOrders - 1));
                    }
                    got[size_t(i)] += Invoice(conn, kFirst, kFirst + kOrders - 1);
                } catch (const Exception& e) {
                    failed[size_t(i)] = e.Message();
                }
                RemoveConnection(conn);
            });
        for (std::thread& t : clients)
            t.join();
    }
    QList<int> all;
    for (int i = 0; i < kClients; ++i) {
        EXPECT_TRUE(failed[size_t(i)].isEmpty()) << failed[size_t(i)].toStdString();
        all += got[size_t(i)];
    }
    // Each order came back from exactly one run.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all.size(), kOrders);
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    ExpectInvoicedOnceWithoutHoles(kOrders);
}

TEST_F(InvoicingConcurrencyTest, ASecondRunWaitsForTheFirstAndTakesOnlyWhatIsLeft)
{
    const TPlainUser user;
    const auto params = user.Params(FDb);
    const int firstPid = OpenSession(QStringLiteral("forste"), params);
    QList<int> second;
    std::atomic<int> secondPid{0};
    {
        TScopedTransaction tx(QStringLiteral("forste"));
        TDataSet q;
        q.SetConnectionName(QStringLiteral("forste"));
        q.SetSQL(QStringLiteral("select ordrenummer from dbo.LagFaktura(0, 1, 1000, null, 800, 829)"));
        q.Open();
        EXPECT_EQ(q.RecordCount(), 30);

        std::thread other([&] {
            secondPid = OpenSession(QStringLiteral("andre"), params);
            second = Invoice(QStringLiteral("andre"), 820, 859);
            RemoveConnection(QStringLiteral("andre"));
        });
        // The second run is seen waiting for the first one's lock before the first commits.
        EXPECT_TRUE(SeenWaitingFor(secondPid, firstPid));
        tx.Commit();
        other.join();
    }
    RemoveConnection(QStringLiteral("forste"));
    // The orders the first run took are not invoiced again; the rest follow its numbers.
    EXPECT_EQ(second.size(), 30);
    EXPECT_EQ(second.first(), 830);
    EXPECT_EQ(Value(QStringLiteral("select Or_Fakturanummer from Ordre where Or_ID = 830")).toInt(), FStart + 30);
    ExpectInvoicedOnceWithoutHoles(kOrders);
}

TEST_F(InvoicingConcurrencyTest, ARunThatFailsHalfwayLeavesNoOrderInvoicedAndNoNumberUsed)
{
    // An order whose invoicing the database refuses, in the middle of the range.
    Exec(RefuseInvoicingOf(815));
    const int next = Value(QStringLiteral("select Fns_NesteNummer from Fakturanummerserie where Fns_Ik_Ku_ID = 0")).toInt();
    const TPlainUser user;
    ostrel::db::Open(QStringLiteral("feiler"), user.Params(FDb));
    QString message;
    try {
        Invoice(QStringLiteral("feiler"), 800, 829);
    } catch (const Exception& e) {
        message = e.Message();
    }
    RemoveConnection(QStringLiteral("feiler"));
    Exec(AllowInvoicing());

    EXPECT_TRUE(message.contains(QStringLiteral("Ordre 815 kan ikke faktureres"))) << message.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordre where Or_ID between 800 and 859 and "
                                   "(Or_Status <> 4 or Or_Fakturanummer is not null)")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select Fns_NesteNummer from Fakturanummerserie where Fns_Ik_Ku_ID = 0")).toInt(), next);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from OrdreHistorikk where Ok_Or_ID between 800 and 859")).toInt(), 0);
}

// A run locks its orders as rows: the server's lock table holds no entry per order, so a run
// of thousands does not fill it for every session of the server.
TEST_F(InvoicingConcurrencyTest, ARunTakesNoLockTableEntryPerOrder)
{
    const TPlainUser user;
    ostrel::db::Open(QStringLiteral("laaser"), user.Params(FDb));
    {
        TScopedTransaction tx(QStringLiteral("laaser"));
        TDataSet q;
        q.SetConnectionName(QStringLiteral("laaser"));
        q.SetSQL(QStringLiteral("select ordrenummer from dbo.LagFaktura(0, 1, 1000, null, 800, 859)"));
        q.Open();
        EXPECT_EQ(q.RecordCount(), kOrders);
        // Tables and indexes, the transaction's own ids: nothing per order, advisory or other.
        EXPECT_EQ(TDataSet::SelectValue(QStringLiteral("laaser"),
                                        QStringLiteral("select string_agg(locktype, ', ') from pg_locks where pid = pg_backend_pid() "
                                                       "and locktype not in ('relation', 'virtualxid', 'transactionid')"))
                      .toString()
                      .toStdString(),
                  "");
        tx.Commit();
    }
    RemoveConnection(QStringLiteral("laaser"));
    ExpectInvoicedOnceWithoutHoles(kOrders);
}

// The rows a run reads grow with the orders it invoices, not with the invoices, lines and
// ledger rows the database already holds: twenty orders read as much after 5,000 invoiced
// orders of history as before them.
TEST_F(InvoicingConcurrencyTest, WhatARunReadsDoesNotGrowWithTheInvoicedHistory)
{
    const TPlainUser user;
    ostrel::db::Open(QStringLiteral("leser"), user.Params(FDb));
    // Rows read by scans and index fetches in the run's own transaction, over every table.
    const auto rowsRead = [](int from, int to) {
        TScopedTransaction tx(QStringLiteral("leser"));
        const QString read = QStringLiteral("select sum(seq_tup_read + coalesce(idx_tup_fetch, 0)) from pg_stat_xact_user_tables");
        const qint64 before = TDataSet::SelectValue(QStringLiteral("leser"), read).toLongLong();
        TDataSet q;
        q.SetConnectionName(QStringLiteral("leser"));
        q.SetSQL(QStringLiteral("select ordrenummer from dbo.LagFaktura(0, 1, 1000, null, %1, %2)").arg(from).arg(to));
        q.Open();
        EXPECT_EQ(q.RecordCount(), to - from + 1);
        const qint64 read_ = TDataSet::SelectValue(QStringLiteral("leser"), read).toLongLong() - before;
        tx.Commit();
        return read_;
    };
    const qint64 withoutHistory = rowsRead(800, 819);
    Exec(QStringLiteral(R"(
        set session_replication_role = replica;
        insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Bb_ID, Or_Lb_ID, Or_An_ID, Or_Pi_ID, Or_Vu_ID,
                           Or_Status, Or_Fakturanummer, Or_Fakturaserie, Or_Fakturadato)
        select o, 10002, 1000, 1000, 2, 1, 'ADM', 2, 'NOK', 12, o + 200000, 0, localtimestamp
          from generate_series(500000, 504999) o;
        insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris)
        select o * 10 + l, o, '100001', 1, 1, 100 from generate_series(500000, 504999) o, generate_series(1, 4) l;
        insert into Reskontro (Re_ID, Re_Ku_ID, Re_Type, Re_Dato, Re_Belop, Re_Kobling_Re_ID, Re_Eier_Ik_Ku_ID)
        select o + 200000, 10002, 0, localtimestamp, 500, o + 200000, 1000 from generate_series(500000, 504999) o;
        insert into OrdreHistorikk (Ok_Or_ID, Ok_Tid, Ok_Type, Ok_Bruker, Ok_Beskrivelse)
        select o, localtimestamp, 'FAKTURERT', 'ADM', 'Fakturanr. ' || (o + 200000) from generate_series(500000, 504999) o;
        set session_replication_role = origin;
        analyze Ordre; analyze Ordrelinje; analyze Reskontro; analyze OrdreHistorikk;)"));
    const qint64 withHistory = rowsRead(820, 839);
    Exec(QStringLiteral(R"(
        set session_replication_role = replica;
        delete from OrdreHistorikk where Ok_Or_ID between 500000 and 504999;
        delete from Reskontro where Re_ID between 700000 and 704999;
        delete from Ordrelinje where Ol_Or_ID between 500000 and 504999;
        delete from Ordre where Or_ID between 500000 and 504999;
        set session_replication_role = origin;)"));
    RemoveConnection(QStringLiteral("leser"));
    EXPECT_LE(withHistory, withoutHistory + withoutHistory / 5 + 50)
        << withHistory << " rows read with the history against " << withoutHistory << " without it";
}

// Runs of two series at once: a department with a series of its own invoices while the common
// series' run is still open, and both keep their numbers gapless.
TEST_F(InvoicingConcurrencyTest, RunsOfTwoSeriesGoSideBySide)
{
    Exec(QStringLiteral(R"(
        delete from Reskontro where Re_ID between 900000 and 900099;
        insert into Fakturanummerserie (Fns_Ik_Ku_ID, Fns_NesteNummer) values (1001, 900000)
            on conflict (Fns_Ik_Ku_ID) do update set Fns_NesteNummer = 900000;
        update Ordre set Or_Eier_Ik_Ku_ID = 1001 where Or_ID between 830 and 859;)"));
    const TPlainUser user;
    const auto params = user.Params(FDb);
    ostrel::db::Open(QStringLiteral("felles"), params);
    std::atomic<bool> done{false};
    QList<int> own;
    QString failure;
    {
        TScopedTransaction tx(QStringLiteral("felles"));
        TDataSet q;
        q.SetConnectionName(QStringLiteral("felles"));
        q.SetSQL(QStringLiteral("select ordrenummer from dbo.LagFaktura(0, 1, 1000, null, 800, 859)"));
        q.Open();
        EXPECT_EQ(q.RecordCount(), 30);
        std::thread other([&] {
            ostrel::db::Open(QStringLiteral("egen"), params);
            try {
                TScopedTransaction tx2(QStringLiteral("egen"));
                TDataSet q2;
                q2.SetConnectionName(QStringLiteral("egen"));
                q2.SetSQL(QStringLiteral("select ordrenummer from dbo.LagFaktura(0, 1, 1001, null, 800, 859)"));
                q2.Open();
                for (q2.First(); !q2.Eof(); q2.Next())
                    own.append(q2.FieldByName(QStringLiteral("ordrenummer"))->AsInteger());
                tx2.Commit();
            } catch (const Exception& e) {
                failure = e.Message();
            }
            RemoveConnection(QStringLiteral("egen"));
            done = true;
        });
        // The department's run ends while the common series' run is still open.
        QElapsedTimer waited;
        waited.start();
        while (!done && waited.elapsed() < 20000)
            QThread::yieldCurrentThread();
        EXPECT_TRUE(done.load()) << "the run of the department's own series waited for the common series' run";
        tx.Commit();
        other.join();
    }
    RemoveConnection(QStringLiteral("felles"));
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(own.size(), 30);
    // Each series' numbers follow one another without a hole.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(s || ':' || hel, ',' order by s) from (select Or_Fakturaserie s, "
                                   "max(Or_Fakturanummer) - min(Or_Fakturanummer) + 1 = count(*) hel from Ordre "
                                   "where Or_ID between 800 and 859 group by Or_Fakturaserie) x")).toString(),
              QStringLiteral("0:true,1001:true"));
    EXPECT_EQ(Value(QStringLiteral("select min(Or_Fakturanummer) from Ordre where Or_ID between 830 and 859")).toInt(), 900000);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Reskontro r join Ordre o on o.Or_Fakturanummer = r.Re_ID "
                                   "where o.Or_ID between 800 and 859")).toInt(), kOrders);
    Exec(QStringLiteral("delete from Fakturanummerserie where Fns_Ik_Ku_ID = 1001"));
}

// Effectuation taken back and invoicing of the same order exclude each other: each waits for
// the other's row lock, and the second then finds the order as the first left it.
TEST_F(InvoicingConcurrencyTest, TakingBackEffectuationAndInvoicingOfOneOrderExcludeEachOther)
{
    const TPlainUser user;
    const auto params = user.Params(FDb);
    const int firstPid = OpenSession(QStringLiteral("forste"), params);
    // Un-effectuation first: the run waits for it and leaves the order it took back.
    {
        QList<int> invoiced;
        std::atomic<int> runPid{0};
        TScopedTransaction tx(QStringLiteral("forste"));
        EXPECT_EQ(TDataSet::SelectValue(QStringLiteral("forste"), QStringLiteral("select dbo.OpphevEffektuering(805)")).toInt(), 0);
        std::thread run([&] {
            runPid = OpenSession(QStringLiteral("andre"), params);
            invoiced = Invoice(QStringLiteral("andre"), 800, 809);
            RemoveConnection(QStringLiteral("andre"));
        });
        EXPECT_TRUE(SeenWaitingFor(runPid, firstPid));
        tx.Commit();
        run.join();
        EXPECT_EQ(invoiced, (QList<int>{800, 801, 802, 803, 804, 806, 807, 808, 809}));
        EXPECT_EQ(Value(QStringLiteral("select Or_Status from Ordre where Or_ID = 805")).toInt(), 0);
        EXPECT_EQ(Value(QStringLiteral("select max(Or_Fakturanummer) - min(Or_Fakturanummer) from Ordre "
                                       "where Or_ID between 800 and 809")).toInt(), 8);
    }
    // Invoicing first: taking back the effectuation waits for the run and is then refused.
    {
        std::atomic<int> backPid{0};
        QString refused;
        TScopedTransaction tx(QStringLiteral("forste"));
        EXPECT_EQ(TDataSet::SelectValue(QStringLiteral("forste"),
                                        QStringLiteral("select count(*) from dbo.LagFaktura(0, 1, 1000, null, 810, 819)")).toInt(),
                  10);
        std::thread back([&] {
            backPid = OpenSession(QStringLiteral("andre"), params);
            try {
                TDataSet::Exec(QStringLiteral("andre"), QStringLiteral("select dbo.OpphevEffektuering(815)"));
            } catch (const Exception& e) {
                refused = e.Message();
            }
            RemoveConnection(QStringLiteral("andre"));
        });
        EXPECT_TRUE(SeenWaitingFor(backPid, firstPid));
        tx.Commit();
        back.join();
        EXPECT_TRUE(refused.contains(QStringLiteral("Du kan ikke endre effektuert-status"))) << refused.toStdString();
        EXPECT_EQ(Value(QStringLiteral("select Or_Status from Ordre where Or_ID = 815")).toInt(), 12);
    }
    RemoveConnection(QStringLiteral("forste"));
}

// Two sessions collect the open orders of one customer from one warehouse at once: the second
// waits for the first and then finds them collected, so each order is collected once, under
// the oldest; orders of another warehouse or already picked stay out.
TEST_F(InvoicingConcurrencyTest, TwoSessionsCollectingOneCustomersOrdersCollectEachOnce)
{
    Exec(QStringLiteral(R"(
        delete from OrdreHistorikk where Ok_Or_ID between 860 and 869;
        delete from Ordre where Or_ID between 860 and 869;
        insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Bb_ID, Or_Lb_ID, Or_An_ID, Or_Pi_ID, Or_Vu_ID,
                           Or_Status, Or_Ordretype)
        select o, 10003, 1000, case when o = 867 then 1001 else 1000 end, 2, 1, 'ADM', 2, 'NOK', case when o = 866 then 1 else 0 end, 1
          from generate_series(860, 867) o;)"));
    const TPlainUser user;
    const auto params = user.Params(FDb);
    const int firstPid = OpenSession(QStringLiteral("forste"), params);
    std::atomic<int> secondPid{0};
    QVariant first, second;
    QString failure;
    {
        TScopedTransaction tx(QStringLiteral("forste"));
        first = TDataSet::SelectValue(QStringLiteral("forste"), QStringLiteral("select dbo.LagSamleordre(10003, 1000)"));
        std::thread other([&] {
            ostrel::db::Open(QStringLiteral("andre"), params);
            try {
                secondPid = TDataSet::SelectValue(QStringLiteral("andre"), QStringLiteral("select pg_backend_pid()")).toInt();
                TScopedTransaction tx2(QStringLiteral("andre"));
                second = TDataSet::SelectValue(QStringLiteral("andre"), QStringLiteral("select dbo.LagSamleordre(10003, 1000)"));
                tx2.Commit();
            } catch (const Exception& e) {
                failure = e.Message();
            }
            RemoveConnection(QStringLiteral("andre"));
        });
        EXPECT_TRUE(SeenWaitingFor(secondPid, firstPid));
        tx.Commit();
        other.join();
    }
    RemoveConnection(QStringLiteral("forste"));
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(first.toInt(), 860);
    EXPECT_EQ(second.toInt(), 860) << "the second finds the collective order and adds nothing";
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Or_ID || ':' || coalesce(Or_Or_Id::text, '-'), ' ' order by Or_ID) "
                                   "from Ordre where Or_ID between 860 and 867")).toString(),
              QStringLiteral("860:860 861:860 862:860 863:860 864:860 865:860 866:- 867:-"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from OrdreHistorikk where Ok_Or_ID between 860 and 867 "
                                   "and Ok_Type = 'SAMLEORDRE'")).toInt(), 6);
    // One open order alone is no collective order.
    EXPECT_EQ(Value(QStringLiteral("select dbo.LagSamleordre(10003, 1001)")).toInt(), 0);
    EXPECT_TRUE(Value(QStringLiteral("select Or_Or_Id from Ordre where Or_ID = 867")).isNull());
}

} // namespace
