// The accumulation of till data as a plain user runs it: the sales of valid receipts and
// lines summed per department, article and sales day, the statistics brought up to date, a
// second run adding nothing, and a cancel midway leaving the database as it was.
#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"

#include "core/dataset.h"
#include "core/serverbatch.h"

#include <QSignalSpy>
#include <QSqlQuery>

using ostrel::db::TBatchOutcome;
using ostrel::db::TServerBatch;

namespace {

// Fills a database with a small set of till sales whose sums are worked out by hand, runs the
// accumulation through TServerBatch and compares the tables with those sums. SetUp inserts
// settlements, receipts and lines that hang together by their ids, so a changed number there moves
// the expected values in the tests. A test starts a batch, lets Finish wait for its outcome and
// then reads the tables. State takes a text snapshot, which shows that a repeated, cancelled or
// failed run left the data alone.
class PosAccumulationTest : public TPlainUserWindowTest {
protected:
    int dep1 = 0, dep2 = 0;

    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        dep1 = Value(QStringLiteral("select min(ik_ku_id) from internkunde")).toInt();
        dep2 = Value(QStringLiteral("select max(ik_ku_id) from internkunde")).toInt();
        // With a single department min and max give the same id; the fatal failure here then keeps
        // the test body from running.
        ASSERT_NE(dep1, dep2);
        const QVariantHash p{{QStringLiteral("D1"), dep1}, {QStringLiteral("D2"), dep2}};
        // Settlements 1-3 of till 1 of the first department, 1 of till 2 of the second, a stock
        // count that is no sale, and a settlement accumulated before.
        Sql(QStringLiteral(R"(
insert into PosOppgjor (Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr, Pos_Op_Tidspunkt, Pos_Op_Type, Pos_Op_Akkumulert) values
  (1, :D1, '1', '2030-05-02 10:00', 'NORMAL', null), (2, :D1, '1', '2030-05-02 18:00', 'NORMAL', null),
  (3, :D1, '1', '2030-05-03 18:00', 'NORMAL', null), (1, :D2, '2', '2031-01-10 20:00', 'NORMAL', null),
  (4, :D1, '1', '2030-05-04 18:00', 'VARETELLING', null), (5, :D1, '1', '2030-04-01 18:00', 'NORMAL', '2030-04-02'))"), p);
        // Settlement number 1 exists for both departments, so a receipt finds its settlement only
        // by department, till and number together. Receipt 900002 has status 1 and must not count;
        // 900006 belongs to the stock count and 900007 to the settlement already accumulated.
        Sql(QStringLiteral(R"(
insert into Posordre (Pos_Id, Pos_Or_Ik_Ku_Id, Pos_Or_KasseNr, Pos_Or_Op_Id, Pos_Or_Status) values
  (900001, :D1, '1', 1, 0), (900002, :D1, '1', 1, 1), (900003, :D1, '1', 2, 0), (900004, :D1, '1', 3, 0),
  (900005, :D2, '2', 1, 0), (900006, :D1, '1', 4, 0), (900007, :D1, '1', 5, 0))"), p);
        // The quantities left out of the sums (5, 9, 7 and 8) are large, so a line counted by
        // mistake shows at once in the result. The line of 9 is marked deleted although its
        // receipt is valid. The quantity -1 is a return, and 900005 has neither VAT nor a cost
        // price.
        Sql(QStringLiteral(R"(
insert into PosOrdrelinje (Pos_Ol_Pos_Id, Pos_Ol_Id, Pos_Ol_Va_Id, Pos_Ol_Antall, Pos_Ol_Salgspris, Pos_Ol_Rabatt,
                           Pos_Ol_Mvasats, Pos_Ol_Kostpris, Pos_Ol_Slettet) values
  (900001, 1, 'TSTPOS1', 2, 125, 0, 25, 60, 0), (900001, 2, 'TSTPOS2', 1, 50, 10, 25, 20, 0),
  (900002, 1, 'TSTPOS1', 5, 125, 0, 25, 60, 0),
  (900003, 1, 'TSTPOS1', 1, 125, 0, 25, 60, 0), (900003, 2, 'TSTPOS2', 9, 50, 0, 25, 20, 1),
  (900004, 1, 'TSTPOS1', -1, 125, 0, 25, 60, 0),
  (900005, 1, 'TSTPOS1', 3, 100, 0, 0, null, 0),
  (900006, 1, 'TSTPOS1', 7, 125, 0, 25, 60, 0), (900007, 1, 'TSTPOS1', 8, 125, 0, 25, 60, 0))"));
        // A month that already holds figures shows that the update adds to a row instead of
        // replacing it.
        Sql(QStringLiteral("insert into Varestatistikk2 (V2_Va_Id, V2_Ik_Ku_Id, V2_Aar, V2_Mnd, V2_Antall, V2_OmsEksMva) "
                           "values ('TSTPOS1', :D1, 2030, 5, 10, 1000)"),
            {{QStringLiteral("D1"), dep1}});
    }

    // Everything the accumulation may change, as text.
    QString State()
    {
        // The fixed order inside each string_agg makes two snapshots comparable as plain text. The
        // settlement's time is reduced to set or not set, and concat_ws leaves out a table that
        // has no rows.
        return Value(QStringLiteral(R"(
select concat_ws(' | ',
  (select string_agg(concat_ws(',', Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_Akkumulert is not null), ';'
                     order by Pos_Op_Id, Pos_Op_Ik_Ku_ID)
     from PosOppgjor),
  (select string_agg(concat_ws(',', Psd_Ik_Ku_Id, Psd_Va_Id, Psd_Dato, Psd_Antall, Psd_AntallUtenforStatistikk), ';'
                     order by Psd_Ik_Ku_Id, Psd_Va_Id, Psd_Dato) from PosSalgDag),
  (select string_agg(concat_ws(',', V2_Va_Id, V2_Ik_Ku_Id, V2_Aar, V2_Mnd, V2_Antall, V2_OmsEksMva), ';'
                     order by V2_Va_Id, V2_Ik_Ku_Id, V2_Aar, V2_Mnd)
     from Varestatistikk2 where V2_Va_Id like 'TSTPOS%')))")).toString();
    }

    // Runs the batch to its end; its outcome and error.
    static std::pair<TBatchOutcome, QString> Finish(TServerBatch& batch, QSignalSpy& finished)
    {
        // QSignalSpy::wait only notices a signal that comes after the call, so an outcome already
        // recorded must be looked for first, or the wait would run its full 30 seconds.
        if (finished.isEmpty()) {
            EXPECT_TRUE(finished.wait(30000));
        }
        if (finished.isEmpty())
            return {TBatchOutcome::Failed, QStringLiteral("no answer")};
        // Taking the entry out empties the spy, so the same spy can wait for the next run of the
        // batch.
        const QList<QVariant> args = finished.takeFirst();
        return {args[0].value<TBatchOutcome>(), args[1].toString()};
    }
};

const QStringList kBoth{QStringLiteral("select AccumulatePosData(0)"), QStringLiteral("select UpdateVarestatistikk()")};

} // namespace

TEST_F(PosAccumulationTest, SalesOfValidReceiptsAreSummedPerDepartmentArticleAndDayAndCountedOnce)
{
    TServerBatch batch(ostrel::db::kMainConnection);
    // The spies are attached before Start so that no signal can be missed.
    QSignalSpy finished(&batch, &TServerBatch::Finished);
    QSignalSpy progress(&batch, &TServerBatch::Progress);
    batch.Start(kBoth, 600);
    const auto [outcome, error] = Finish(batch, finished);
    ASSERT_EQ(outcome, TBatchOutcome::Done) << error.toStdString();
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_DOUBLE_EQ(progress.last().at(0).toDouble(), 100.0);

    struct Row {
        int dep;
        const char* va;
        const char* day;
        const char* antall;
        const char* inkl;
        const char* eks;
        const char* db;
    };
    // First row: 2 + 1 pieces at 125 give 375, without 25 percent VAT 300, less 3 x 60 in cost
    // 120. Third row: 50 less 10 percent is 45, without VAT 36, less 20 in cost 16. In the last
    // row the cost price is null and counts as zero, so the whole 300 remains.
    const Row rows[] = {
        {dep1, "TSTPOS1", "2030-05-02", "3", "375", "300", "120"},
        {dep1, "TSTPOS1", "2030-05-03", "-1", "-125", "-100", "-40"},
        {dep1, "TSTPOS2", "2030-05-02", "1", "45", "36", "16"},
        {dep2, "TSTPOS1", "2031-01-10", "3", "300", "300", "300"},
    };
    // The exact count catches rows that the loop below would not look for.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from PosSalgDag")).toInt(), int(std::size(rows)));
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.va) + " " + r.day);
        // The casts to float8 give numbers without trailing zero decimals, so they can be compared
        // as text.
        const QString got = Value(QStringLiteral(R"(
select concat_ws(' ', Psd_Antall::float8, Psd_OmsInklMva::float8, Psd_OmsEksMva::float8, Psd_DB::float8, Psd_AntallUtenforStatistikk::float8)
  from PosSalgDag where Psd_Ik_Ku_Id = :D and Psd_Va_Id = :Va and Psd_Dato = cast(:Dag as date))"),
                                  {{QStringLiteral("D"), r.dep}, {QStringLiteral("Va"), QString::fromLatin1(r.va)},
                                   {QStringLiteral("Dag"), QString::fromLatin1(r.day)}})
                                .toString();
        // The closing 0 says that no quantity is left outside the statistics once the second step
        // has run.
        EXPECT_EQ(got, QStringLiteral("%1 %2 %3 %4 0").arg(QLatin1String(r.antall), QLatin1String(r.inkl),
                                                            QLatin1String(r.eks), QLatin1String(r.db)));
    }
    // The monthly statistics gain what the tills sold, on top of what they held.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(concat_ws(',', case when V2_Ik_Ku_Id = :D1 then 'D1' else 'D2' end, V2_Aar, "
                                   "V2_Mnd, V2_Antall::float8, V2_OmsEksMva::float8, V2_Dekningsbidrag::float8), ';' order by V2_Aar) "
                                   "from Varestatistikk2 where V2_Va_Id = 'TSTPOS1'"),
                    {{QStringLiteral("D1"), dep1}})
                  .toString(),
              QStringLiteral("D1,2030,5,12,1200,80;D2,2031,1,3,300,300"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from PosOppgjor where Pos_Op_Akkumulert is null")).toInt(), 1)
        << "only the stock count stays";

    // A second run finds nothing new and changes nothing.
    const QString after = State();
    batch.Start(kBoth, 600);
    EXPECT_EQ(Finish(batch, finished).first, TBatchOutcome::Done);
    EXPECT_EQ(State(), after);
}

TEST_F(PosAccumulationTest, ACancelMidwayLeavesTheDatabaseAsItWas)
{
    const QString before = State();
    // Another session holds the third settlement: the run stops there after the first two.
    QSqlDatabase lock = ostrel::db::Open(QStringLiteral("PosAccumulationLock"), FParams);
    QSqlQuery q(lock);
    // Without an open transaction the row lock would be gone as soon as the select ended.
    ASSERT_TRUE(q.exec(QStringLiteral("begin")));
    ASSERT_TRUE(q.exec(QStringLiteral("select 1 from PosOppgjor where Pos_Op_Id = 3 for update")));

    TServerBatch batch(ostrel::db::kMainConnection);
    QSignalSpy finished(&batch, &TServerBatch::Finished);
    QSignalSpy progress(&batch, &TServerBatch::Progress);
    batch.Start(kBoth, 600);
    // Two of four settlements are done: half of the first of two steps.
    while (progress.isEmpty() || progress.last().at(0).toDouble() < 25.0)
        ASSERT_TRUE(progress.wait(30000));
    // The batch stands still at the locked row, so the progress cannot move past 25 before it is
    // read.
    EXPECT_DOUBLE_EQ(progress.last().at(0).toDouble(), 25.0);
    EXPECT_TRUE(finished.isEmpty());
    batch.Cancel();
    // The lock is still held here, so the cancel has to break off a statement that is waiting for
    // it.
    const auto [outcome, error] = Finish(batch, finished);
    EXPECT_EQ(outcome, TBatchOutcome::Cancelled) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    q.exec(QStringLiteral("rollback"));
    q.finish();
    lock.close();
    RemoveConnection(QStringLiteral("PosAccumulationLock"));
    // The two settlements finished before the cancel are open again as well.
    EXPECT_EQ(State(), before);
}

TEST_F(PosAccumulationTest, AFailingStepUndoesTheStepsBeforeIt)
{
    const QString before = State();
    TServerBatch batch(ostrel::db::kMainConnection);
    QSignalSpy finished(&batch, &TServerBatch::Finished);
    // The first step succeeds by itself; the second calls a function the database does not have,
    // so the failure comes after sums have been written.
    batch.Start({QStringLiteral("select AccumulatePosData(0)"), QStringLiteral("select UkjentFunksjon()")}, 600);
    const auto [outcome, error] = Finish(batch, finished);
    EXPECT_EQ(outcome, TBatchOutcome::Failed);
    EXPECT_EQ(error, QStringLiteral("Det oppstod en feil i en databasespørring.")); // the server's text is logged
    EXPECT_EQ(State(), before);
}
