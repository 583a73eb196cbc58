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
    ostrel::db::Open(QStringLiteral("forste"), params);
    const int firstPid = TDataSet::SelectValue(QStringLiteral("forste"), QStringLiteral("select pg_backend_pid()")).toInt();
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
            ostrel::db::Open(QStringLiteral("andre"), params);
            secondPid = TDataSet::SelectValue(QStringLiteral("andre"), QStringLiteral("select pg_backend_pid()")).toInt();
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
    ostrel::db::Open(QStringLiteral("forste"), params);
    const int firstPid = TDataSet::SelectValue(QStringLiteral("forste"), QStringLiteral("select pg_backend_pid()")).toInt();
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
