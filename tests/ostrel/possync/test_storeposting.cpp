// The posting of a fetched settlement as a plain user: the store sales summed per article and
// line status equal the receipts, per hour and per department as well, the stock moves once; a
// second posting of the same settlement, or two sessions posting it at once, change nothing
// more; the line status reaches the database only where both the till and the ERP database
// know it.
#include "ostrel/possync/storeposting.h"

#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/pgconnection.h"
#include "textprint.h"
#include "../../support/plainuserfixture.h"
#include "../../support/testdatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::possync;

namespace {

// Settlement 700 of till 11 of department 1000: receipts 1-3 valid, 4 cancelled; receipt 1 has
// a line with 10 % discount, receipt 2 sells article 100001 under its alias "alias1" and with
// line status 2, receipt 3 has a deleted line.
const char* const kFixture = R"(
insert into PosOppgjor (Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr, Pos_Op_Tidspunkt) values (700, 1000, '11', '2030-05-02 20:00');
insert into Posordre (Pos_Id, Pos_Or_Id, Pos_Or_Ik_Ku_Id, Pos_Or_KasseNr, Pos_Or_Op_Id, Pos_Or_Tidspunkt, Pos_Or_Status) values
  (800001, 1, 1000, '11', 700, '2030-05-02 10:15', 0), (800002, 2, 1000, '11', 700, '2030-05-02 10:45', 0),
  (800003, 3, 1000, '11', 700, '2030-05-02 14:05', 0), (800004, 4, 1000, '11', 700, '2030-05-02 15:00', 1);
insert into PosOrdrelinje (Pos_Ol_Pos_Id, Pos_Ol_Id, Pos_Ol_Va_Id, Pos_Ol_Antall, Pos_Ol_Salgspris, Pos_Ol_Rabatt,
                           Pos_Ol_Mvasats, Pos_Ol_Slettet, Pos_Ol_Status) values
  (800001, 1, '100001', 2, 50, 10, 25, 0, 1), (800001, 2, '200001 ', 1, 80, 0, 15, 0, 1),
  (800002, 1, 'alias1', 1, 50, 0, 25, 0, 1), (800002, 2, '100001', 1, 50, 0, 25, 0, 2),
  (800003, 1, '200001', 3, 80, 0, 15, 0, 1), (800003, 2, '200001', 9, 80, 0, 15, 1, 1),
  (800004, 1, '100001', 5, 50, 0, 25, 0, 1);
)";

TSettlementRef Settlement(int tillVersion = 225)
{
    return {.IkKuId = 1000, .KasseNr = QStringLiteral("11"), .OppgjorId = 700, .TillDbVersion = tillVersion,
            .BetalingVaId = QStringLiteral("BETALING")};
}

QString Resolve(const QString& va)
{
    if (va.compare(QStringLiteral("alias1"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("100001");
    return va;
}

class StorePostingTest : public PlainUserTest {
protected:
    void SetUp() override
    {
        PlainUserTest::SetUp();
        Sql(QString::fromLatin1(kFixture));
    }

    // The stock of department 1000 in an article.
    double Stock(const QString& va)
    {
        return Value(QStringLiteral("select coalesce(sum(Bh_Antall), 0) from Beholdning where Bh_Ik_Ku_Id = 1000 and Bh_Va_Id = :Va"),
                     {{QStringLiteral("Va"), va}})
            .toDouble();
    }
    // Everything a posting writes, as text.
    QString State()
    {
        return Value(QStringLiteral(R"(
select concat_ws(' | ',
  (select string_agg(concat_ws(',', Bu_Va_Id, Bu_Status, trim_scale(Bu_Antall), trim_scale(Bu_Omsetning), trim_scale(Bu_Kostpris)),
                     ';' order by Bu_Va_Id, Bu_Status) from Butikksalg where Bu_Dato >= '2030-01-01'),
  (select string_agg(concat_ws(',', Pos_AvdDagVare_Va_Id, trim_scale(Pos_AvdDagVare_AntallSolgt),
                               trim_scale(Pos_AvdDagVare_OmsInklMva), Pos_AvdDagVare_AntallBonger), ';' order by Pos_AvdDagVare_Va_Id)
     from PosSalgPrAvdPrDagPrVare where Pos_AvdDagVare_Dato = '2030-05-02'),
  (select string_agg(concat_ws(',', trim_scale(Pos_Dag_OmsInklMva), Pos_Dag_AntBonger, trim_scale(Pos_Dag_AntSolgtTotalt)), ';')
     from PosSalgPrDag where Pos_Dag_Dato = '2030-05-02'),
  (select string_agg(concat_ws(',', Ts_Time, Ts_AntallSalg, trim_scale(Ts_Omsetning)), ';' order by Ts_Time)
     from timesalg where Ts_Dato = '2030-05-02 20:00'),
  (select string_agg(Pos_Id || ':' || (Pos_Or_OppdatertBeholdning is not null), ',' order by Pos_Id)
     from Posordre where Pos_Id between 800001 and 800004))
)"))
            .toString();
    }
    int Post(TSettlementRef s = Settlement(), const QString& traceFolder = QString())
    {
        ostrel::db::TPgConnection erp;
        erp.OpenAsMainConnection(QStringLiteral("test_storeposting"));
        TStorePosting posting(Resolve, {});
        posting.TraceFolder = traceFolder;
        erp.Begin();
        const int sums = posting.PostStoreSales(erp, s);
        erp.Commit();
        return sums;
    }
};

TEST_F(StorePostingTest, TheSumsPerArticleHourAndDepartmentEqualTheReceiptsAndTheStockMovesOnce)
{
    const double stock100001 = Stock(QStringLiteral("100001")), stock200001 = Stock(QStringLiteral("200001"));
    EXPECT_EQ(Post(), 3);
    // Per article and line status: 100001 status 1 is 2 x 50 less 10 % and 1 x 50 under its alias
    // (3 at cost 120), status 2 the other line of receipt 2; 200001 the lines of receipts 1 and 3,
    // not the deleted one. The cancelled receipt 4 counts nowhere.
    const QString sales = QStringLiteral("100001,1,3,140,360;100001,2,1,50,120;200001,1,4,320,180");
    // Per department, day and article with the receipts that had it; per day; per hour.
    const QString perArticle = QStringLiteral("100001,4,190,2;200001,4,320,2");
    const QString perDay = QStringLiteral("510,3,8");
    const QString perHour = QStringLiteral("10,2,270;14,1,240");
    const QString marked = QStringLiteral("800001:true,800002:true,800003:true,800004:true");
    EXPECT_EQ(State(), QStringList({sales, perArticle, perDay, perHour, marked}).join(QStringLiteral(" | ")));
    // The stock of the department gives what was sold, once.
    EXPECT_EQ(Stock(QStringLiteral("100001")), stock100001 - 4);
    EXPECT_EQ(Stock(QStringLiteral("200001")), stock200001 - 4);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Beholdningshistorikk h join Beholdningstransaksjon t on t.Bht_Id = h.Bhh_Bht_Id "
                                   "where t.Bht_RefType = 2 and t.Bht_Ref_Id = '1000/11/700'"))
                  .toInt(),
              3)
        << "one stock change per sum";

    // Posted again (a settlement fetched once more): nothing changes, hourly sales included.
    const QString after = State();
    EXPECT_EQ(Post(), 0);
    EXPECT_EQ(State(), after);
    EXPECT_EQ(Stock(QStringLiteral("100001")), stock100001 - 4);
    EXPECT_EQ(Stock(QStringLiteral("200001")), stock200001 - 4);
}

TEST_F(StorePostingTest, TwoSessionsPostingTheSettlementAtOncePostItOnce)
{
    const QString database = QSqlDatabase::database(ostrel::db::kMainConnection).databaseName();
    const auto failed = RunAsTwoPlainUsers(database, QStringLiteral("butikksalg"), [](const QString& conn, int) {
        QSqlQuery q(QSqlDatabase::database(conn));
        if (!q.exec(QStringLiteral("select dbo.PostButikksalg(1000, '11', 700, 225, '{alias1}', '{100001}')")))
            throw Exception(q.lastError().text());
    });
    EXPECT_TRUE(failed[0].isEmpty() && failed[1].isEmpty()) << failed[0].toStdString() << " / " << failed[1].toStdString();
    EXPECT_EQ(Value(QStringLiteral("select string_agg(concat_ws(',', Bu_Va_Id, Bu_Status, trim_scale(Bu_Antall)), ';' order by Bu_Va_Id, Bu_Status) "
                                   "from Butikksalg where Bu_Dato >= '2030-01-01'"))
                  .toString(),
              QStringLiteral("100001,1,3;100001,2,1;200001,1,4"));
    EXPECT_EQ(Value(QStringLiteral("select string_agg(concat_ws(',', Ts_Time, Ts_AntallSalg, trim_scale(Ts_Omsetning)), ';' order by Ts_Time) "
                                   "from timesalg where Ts_Dato = '2030-05-02 20:00'"))
                  .toString(),
              QStringLiteral("10,2,270;14,1,240"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Beholdningshistorikk h join Beholdningstransaksjon t on t.Bht_Id = h.Bhh_Bht_Id "
                                   "where t.Bht_RefType = 2 and t.Bht_Ref_Id = '1000/11/700'"))
                  .toInt(),
              3);
}

TEST_F(StorePostingTest, TheLineStatusIsPostedOnlyWhereTillAndDatabaseKnowIt)
{
    // UpdateButikksalg2 takes the status as its eighth argument from version 1051 of the ERP
    // database (one that records no version has this schema): an older one gets the sums of
    // each status without it. Tills above 110 have the status: an older one's lines are all
    // status 1, so both lines of 100001 are one sum.
    const struct {
        const char* ErpVersion;
        int TillVersion;
        const char* Statuses;
    } cases[] = {
        {"null", 225, "100001:1,100001:2,200001:1"}, {"1051", 111, "100001:1,100001:2,200001:1"},
        {"1050", 225, "100001:1,100001:1,200001:1"}, {"1051", 110, "100001:1,200001:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ErpVersion) + " / " + std::to_string(c.TillVersion));
        Sql(QStringLiteral("update Innstillinger set In_DbVersjon = %1").arg(QLatin1String(c.ErpVersion)));
        Sql(QStringLiteral("delete from Butikksalg where Bu_Dato >= '2030-01-01'; "
                           "update Posordre set Pos_Or_OppdatertBeholdning = null where Pos_Id between 800001 and 800004"));
        Post(Settlement(c.TillVersion));
        EXPECT_EQ(Value(QStringLiteral("select string_agg(Bu_Va_Id || ':' || Bu_Status, ',' order by Bu_Va_Id, Bu_Status) "
                                       "from Butikksalg where Bu_Dato >= '2030-01-01'"))
                      .toString(),
                  QLatin1String(c.Statuses));
        EXPECT_EQ(Value(QStringLiteral("select trim_scale(sum(Bu_Antall)) from Butikksalg where Bu_Dato >= '2030-01-01' and Bu_Va_Id = '100001'"))
                      .toString(),
                  QStringLiteral("4"));
    }
}

TEST_F(StorePostingTest, ASettlementThatCannotBePostedChangesNothing)
{
    const QString before = State();
    const struct {
        TSettlementRef Settlement;
        const char* Message;
    } cases[] = {
        {{.IkKuId = 1000, .KasseNr = QStringLiteral("99"), .OppgjorId = 700, .TillDbVersion = 225}, "1 er ikke en gyldig avdeling"},
        {{.IkKuId = 1000, .KasseNr = QStringLiteral("11"), .OppgjorId = 701, .TillDbVersion = 225}, "Du må oppgi en salgsdato først"},
    };
    QTemporaryDir traces;
    for (const auto& c : cases) {
        EXPECT_EQ(RefusalOf([&] { Post(c.Settlement, traces.path()); }), QString::fromUtf8(c.Message));
        // The posting's statement is left for diagnosis also when it fails.
        QFile trace(QDir(traces.path()).filePath(QStringLiteral("Pluliste.1.txt")));
        ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(trace.readAll());
        EXPECT_TRUE(text.startsWith(QLatin1String("select dbo.PostButikksalg("))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("$3 = %1").arg(c.Settlement.OppgjorId))) << text.toStdString();
    }
    // An article the replacement cannot resolve fails the posting before anything is written.
    ostrel::db::TPgConnection erp;
    erp.OpenAsMainConnection(QStringLiteral("test_storeposting"));
    TStorePosting posting(
        [](const QString& va) -> QString {
            if (va == QLatin1String("alias1"))
                throw Exception(QStringLiteral("Finner ikke varenummer alias1 eller erstatningsnummer "));
            return va;
        },
        {});
    erp.Begin();
    EXPECT_EQ(RefusalOf([&] { posting.PostSettlement(erp, Settlement()); }),
              QStringLiteral("Finner ikke varenummer alias1 eller erstatningsnummer "));
    erp.Rollback();
    EXPECT_EQ(State(), before);
}

} // namespace
