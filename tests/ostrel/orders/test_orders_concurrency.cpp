// Several clients at once on a few shared orders, each on its own connection logged in as a
// plain user: effectuation, un-effectuation and line writes of every kind the programs make.
// When all have finished, the stock, the "in orders" figure and the stock history must agree
// with the orders as they stand.
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/transaction.h"
#include "../../support/testdatabase.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int kKlienter = 8;
constexpr int kRunder = 40;
const QString kArtikler = QStringLiteral("('SAMT1', 'SAMT2', 'SAMT3', 'SAMT4')");
const QString kOppsett = QStringLiteral("oppsett");

class OrderConcurrencyTest : public ::testing::Test {
protected:
    // A copy of the demo database of its own: the shared copy of the plain user's tests keeps
    // each table before its first change under a lock of the table, which would line the
    // clients up table by table.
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
        // Four orders of the same four articles, each with its lines in another order of
        // articles, from warehouse 1000 that holds 1000 of each. Lines of effectuated orders
        // may be changed (the stock follows them at once); no invoice fee.
        TDataSet::Exec(kOppsett, QStringLiteral(R"(
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID) values
              ('SAMT1', 'Samtidig 1', 10), ('SAMT2', 'Samtidig 2', 10), ('SAMT3', 'Samtidig 3', 10), ('SAMT4', 'Samtidig 4', 10);
            insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall)
            select Va_ID, 1000, 1000 from Vare where Va_ID like 'SAMT_';
            update Innstillinger set In_Fakturagebyr_Va_ID = null, In_EFakturagebyr_Va_ID = null, In_KanEndreFakturertOrdre = 1;
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Status)
            select o, 10002, 1000, 1000, 2, 'NOK', 0 from generate_series(700, 703) o;
            insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert)
            select o * 100 + n, o, 'SAMT' || (array[[1, 2, 3, 4], [4, 3, 2, 1], [2, 4, 1, 3], [3, 1, 4, 2]])[o - 699][n], 20, 5
              from generate_series(700, 703) o, generate_series(1, 4) n;)"));
    }
    void TearDown() override { RemoveConnection(kOppsett); }
    static std::string Value(const QString& sql) { return TDataSet::SelectValue(kOppsett, sql).toString().toStdString(); }

    static inline QString FDb;
};

// One client's run: kRunder writes, chosen by its own seeded generator. Returns what the
// database refused, other than effectuating an order that is effectuated already and a
// statement that still met another in a deadlock after it was sent once more (told in
// Norwegian).
QStringList Klient(const ostrel::db::ConnectionParams& params, int nr)
{
    const QString conn = QStringLiteral("klient%1").arg(nr);
    ostrel::db::Open(conn, params);
    std::mt19937 tilfeldig(7919u * unsigned(nr + 1));
    const auto tall = [&tilfeldig](int fra, int til) { return std::uniform_int_distribution<int>(fra, til)(tilfeldig); };
    QStringList nektet;
    for (int runde = 0; runde < kRunder; ++runde) {
        const int orId = tall(700, 703);
        // The n-th line of the order, counted round.
        const QString linje = QStringLiteral("(select Ol_ID from Ordrelinje where Ol_Or_ID = :Or order by Ol_ID "
                                             "offset :N % greatest((select count(*) from Ordrelinje where Ol_Or_ID = :Or), 1) "
                                             "limit 1)");
        QVariantHash p{{QStringLiteral("Or"), orId}, {QStringLiteral("N"), tall(0, 99)}, {QStringLiteral("A"), tall(0, 20)}};
        try {
            switch (tall(0, 7)) {
            case 0:
            case 1:
                TDataSet::Exec(conn, QStringLiteral("select * from dbo.EffektuerOrdre(:Or, false)"), {{QStringLiteral("Or"), orId}});
                break;
            case 2:
                TDataSet::Exec(conn, QStringLiteral("select dbo.OpphevEffektuering(:Or)"), {{QStringLiteral("Or"), orId}});
                break;
            case 3: // a delivered quantity typed into a line
                TDataSet::Exec(conn, QStringLiteral("update Ordrelinje set Ol_Levert = :A where Ol_ID = ") + linje, p);
                break;
            case 4: // an ordered quantity
                TDataSet::Exec(conn, QStringLiteral("update Ordrelinje set Ol_Bestilt = :A + 10 where Ol_ID = ") + linje, p);
                break;
            case 5: // delivered equal to ordered on every line, in one statement
                TDataSet::Exec(conn, QStringLiteral("update Ordrelinje set Ol_Levert = Ol_Bestilt where Ol_Or_ID = :Or"),
                               {{QStringLiteral("Or"), orId}});
                break;
            case 6: { // a delivery as the REST service writes it: the line locked, checked, then written
                TScopedTransaction tx(conn);
                p.remove(QStringLiteral("A"));
                const QVariant olId = TDataSet::SelectValue(
                    conn, QStringLiteral("select Ol_ID from Ordrelinje where Ol_ID = ") + linje + QStringLiteral(" for update"), p);
                TDataSet::Exec(conn, QStringLiteral("update Ordrelinje set Ol_Levert = Ol_Levert + 1 where Ol_ID = :Ol"),
                               {{QStringLiteral("Ol"), olId}});
                tx.Commit();
                break;
            }
            default: // a new line, or the last line gone
                if (tall(0, 1) == 0)
                    TDataSet::Exec(conn, QStringLiteral("insert into Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) "
                                                        "values (:Or, 'SAMT' || (1 + :N % 4), 8, :A % 9)"),
                                   p);
                else
                    TDataSet::Exec(conn, QStringLiteral("delete from Ordrelinje where Ol_ID = (select max(Ol_ID) from Ordrelinje "
                                                        "where Ol_Or_ID = :Or)"),
                                   {{QStringLiteral("Or"), orId}});
            }
        } catch (const Exception& e) {
            if (!e.Message().contains(QStringLiteral("Kan ikke effektueres da noen har endret den i mellomtiden")) &&
                !e.Message().startsWith(QStringLiteral("Endringen ble ikke lagret fordi andre brukere endret de samme "
                                                       "dataene samtidig. Prøv igjen.")))
                nektet << e.Message();
        }
    }
    RemoveConnection(conn);
    return nektet;
}

TEST_F(OrderConcurrencyTest, ClientsOnSharedOrdersKeepStockAndReservationsRight)
{
    const TPlainUser bruker;
    const auto params = bruker.Params(FDb);
    std::vector<QStringList> nektet(kKlienter);
    {
        std::vector<std::thread> klienter;
        for (int i = 0; i < kKlienter; ++i)
            klienter.emplace_back([&, i] { nektet[size_t(i)] = Klient(params, i); });
        for (std::thread& t : klienter)
            t.join();
    }
    for (int i = 0; i < kKlienter; ++i)
        EXPECT_EQ(nektet[size_t(i)].join(QLatin1Char('\n')).toStdString(), "") << "client " << i;

    // Each article's stock and "in orders" figure, as they are and as the orders say.
    const std::string beholdning = Value(QStringLiteral(R"(
        select string_agg(Bh_Va_Id || ' ' || Bh_Antall::float8 || '/' || Bh_I_Ordre::float8, ', ' order by Bh_Va_Id)
          from Beholdning where Bh_Ik_Ku_Id = 1000 and Bh_Va_Id in %1)").arg(kArtikler));
    const std::string ordrene = Value(QStringLiteral(R"(
        select string_agg(Va_ID || ' ' || (1000 - Ute)::float8 || '/' || Reservert::float8, ', ' order by Va_ID)
          from (select v.Va_ID,
                       coalesce(sum(l.Ol_Levert) filter (where o.Or_Status & 4 = 4), 0) as Ute,
                       coalesce(sum(greatest(l.Ol_Bestilt - l.Ol_Levert, 0)) filter (where o.Or_Status < 4), 0) as Reservert
                  from Vare v
                  left join Ordrelinje l on l.Ol_Va_ID = v.Va_ID
                  left join Ordre o on o.Or_ID = l.Ol_Or_ID
                 where v.Va_ID in %1
                 group by v.Va_ID) t)").arg(kArtikler));
    EXPECT_EQ(beholdning, ordrene) << "stock = start - effectuated deliveries, in orders = open rests";

    // What the stock history booked on each order (the change after each history row is the
    // next row's balance before, or the stock now), beside what the order has delivered when
    // it is effectuated; and its effectuation row.
    const std::string historikk = Value(QStringLiteral(R"(
        with h as (
          select h.Bhh_Bht_Id,
                 coalesce(lead(h.Bhh_Antall) over (partition by h.Bhh_Va_ID order by h.Bhh_Id), b.Bh_Antall) - h.Bhh_Antall as Endring
            from Beholdningshistorikk h
            join Beholdning b on b.Bh_Va_Id = h.Bhh_Va_ID and b.Bh_Ik_Ku_Id = h.Bhh_Ik_Ku_ID
           where h.Bhh_Ik_Ku_ID = 1000 and h.Bhh_Va_ID in %1)
        select string_agg(o.Or_ID || ' ' || coalesce((select sum(h.Endring) from h join Beholdningstransaksjon t on t.Bht_Id = h.Bhh_Bht_Id
                                                       where t.Bht_RefType = 1 and t.Bht_Ref_Id = o.Or_ID::text), 0)::float8
                          || ' ' || exists (select 1 from OrdreEffektuert e where e.Oe_Or_ID = o.Or_ID), ', ' order by o.Or_ID)
          from Ordre o where o.Or_ID between 700 and 703)").arg(kArtikler));
    const std::string levert = Value(QStringLiteral(R"(
        select string_agg(o.Or_ID || ' ' || case when o.Or_Status & 4 = 4
                                                 then -(select coalesce(sum(l.Ol_Levert), 0) from Ordrelinje l where l.Ol_Or_ID = o.Or_ID)
                                                 else 0 end::float8
                          || ' ' || (o.Or_Status & 4 = 4), ', ' order by o.Or_ID)
          from Ordre o where o.Or_ID between 700 and 703)"));
    EXPECT_EQ(historikk, levert) << "the history of each order adds up to what it has delivered";
}

} // namespace
