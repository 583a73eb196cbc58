// The accumulation the synchronisation window runs after a fetch, as plain users: the day sums
// of the settlements not yet accumulated and, when asked, the article statistics; a second run
// finds nothing; two sessions at once count every settlement once.
#include "core/databaseallows.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "../../support/plainuserfixture.h"
#include "../../support/testdatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Two settlements of till 11 of department 1000 on two days, a stock count that is no sale,
// and statistics the month held before.
const char* const kFixture = R"(
insert into PosOppgjor (Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr, Pos_Op_Tidspunkt, Pos_Op_Type) values
  (801, 1000, '11', '2032-02-02 20:00', 'NORMAL'), (802, 1000, '11', '2032-02-03 20:00', 'NORMAL'),
  (803, 1000, '11', '2032-02-04 20:00', 'VARETELLING');
insert into Posordre (Pos_Id, Pos_Or_Ik_Ku_Id, Pos_Or_KasseNr, Pos_Or_Op_Id, Pos_Or_Status) values
  (880001, 1000, '11', 801, 0), (880002, 1000, '11', 802, 0), (880003, 1000, '11', 803, 0);
insert into PosOrdrelinje (Pos_Ol_Pos_Id, Pos_Ol_Id, Pos_Ol_Va_Id, Pos_Ol_Antall, Pos_Ol_Salgspris, Pos_Ol_Rabatt,
                           Pos_Ol_Mvasats, Pos_Ol_Kostpris, Pos_Ol_Slettet) values
  (880001, 1, 'SYNCAKK', 2, 125, 0, 25, 60, 0), (880002, 1, 'SYNCAKK', 1, 125, 0, 25, 60, 0),
  (880003, 1, 'SYNCAKK', 9, 125, 0, 25, 60, 0);
insert into Varestatistikk2 (V2_Va_Id, V2_Ik_Ku_Id, V2_Aar, V2_Mnd, V2_Antall, V2_OmsEksMva) values ('SYNCAKK', 1000, 2032, 2, 10, 1000);
)";

class SyncAccumulationTest : public PlainUserTest {
protected:
    void SetUp() override
    {
        PlainUserTest::SetUp();
        Sql(QString::fromLatin1(kFixture));
    }
    // The day sums and the month's statistics of the article.
    QString Sums()
    {
        return Value(QStringLiteral(R"(
select concat_ws(' | ',
  (select string_agg(concat_ws(',', Psd_Dato, trim_scale(Psd_Antall), trim_scale(Psd_OmsEksMva), trim_scale(Psd_AntallUtenforStatistikk)),
                     ';' order by Psd_Dato) from PosSalgDag where Psd_Va_Id = 'SYNCAKK'),
  (select concat_ws(',', trim_scale(V2_Antall), trim_scale(V2_OmsEksMva)) from Varestatistikk2
    where V2_Va_Id = 'SYNCAKK' and V2_Aar = 2032 and V2_Mnd = 2),
  (select count(*) from PosOppgjor where Pos_Op_Id between 801 and 803 and Pos_Op_Akkumulert is null)))"))
            .toString();
    }
    // The rounds of one run as the plain user of the data module.
    static int Run(bool statistics)
    {
        return MainValue(QStringLiteral("select dbo.AkkumulerKassedata(:S)"), {{QStringLiteral("S"), statistics}}).toInt();
    }
};

TEST_F(SyncAccumulationTest, TheDaySumsThenTheStatisticsWhenAskedAndNothingTwice)
{
    EXPECT_EQ(Run(false), 1);
    EXPECT_EQ(Sums(), QStringLiteral("2032-02-02,2,200,2;2032-02-03,1,100,1 | 10,1000 | 1"))
        << "the statistics wait; only the stock count is left";
    EXPECT_EQ(Run(true), 0) << "nothing is left to accumulate";
    EXPECT_EQ(Sums(), QStringLiteral("2032-02-02,2,200,0;2032-02-03,1,100,0 | 13,1300 | 1"));
    EXPECT_EQ(Run(true), 0);
    EXPECT_EQ(Sums(), QStringLiteral("2032-02-02,2,200,0;2032-02-03,1,100,0 | 13,1300 | 1"));
}

// The main program offers "Send/Hent til kasser" to the logins the database lets run the
// accumulation: a plain user among them.
TEST_F(SyncAccumulationTest, APlainUserMayRunIt)
{
    EXPECT_TRUE(ostrel::DatabaseAllows(QStringLiteral("AkkumulerKassedata(boolean)")));
}

TEST_F(SyncAccumulationTest, TwoSessionsAtOnceCountEverySettlementOnce)
{
    const QString database = QSqlDatabase::database(ostrel::db::kMainConnection).databaseName();
    const auto failed = RunAsTwoPlainUsers(database, QStringLiteral("akkumuler"), [](const QString& conn, int) {
        QSqlQuery q(QSqlDatabase::database(conn));
        if (!q.exec(QStringLiteral("select dbo.AkkumulerKassedata(true)")))
            throw Exception(q.lastError().text());
    });
    EXPECT_TRUE(failed[0].isEmpty() && failed[1].isEmpty()) << failed[0].toStdString() << " / " << failed[1].toStdString();
    EXPECT_EQ(Sums(), QStringLiteral("2032-02-02,2,200,0;2032-02-03,1,100,0 | 13,1300 | 1"));
}

} // namespace
