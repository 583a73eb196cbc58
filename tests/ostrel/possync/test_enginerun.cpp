// The engine's own runs on its worker thread as a plain user: the send into one till and the
// stock-count fetch from another through the engine's till list, connection and log, and a
// cancel in the middle of either run, which ends it silently with the next till untouched.
#include "ostrel/possync/ostrelpos.h"

#include "enginethread.h"
#include "sendfixture.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>

#include <gtest/gtest.h>

using namespace ostrel::possync;

namespace {

class EngineRunTest : public SendTest {
protected:
    void SetUp() override
    {
        Erp(QStringLiteral("update InternkundeKasse set Ikk_Aktiv = 0"));
        Erp(QStringLiteral("delete from varetelling where Vt_Ik_Ku_ID = 1000"));
    }
    // Only the given tills in the engine's till list.
    static void OnlyActive(std::initializer_list<const TTillDatabase*> tills)
    {
        Erp(QStringLiteral("update InternkundeKasse set Ikk_Aktiv = 0"));
        for (const TTillDatabase* t : tills)
            Erp(QStringLiteral("update InternkundeKasse set Ikk_Aktiv = 1 where Ikk_Ik_Ku_ID = $1 and Ikk_Kassenummer = $2"),
                {t->IkKuId(), t->KasseNr()});
    }
    // The department's stock counts of the period: made by, and article:quantity of the lines.
    static QString Counts()
    {
        return Text(ErpValue(QStringLiteral(
            "select string_agg(concat_ws(',', v.Vt_InsBruker, (select string_agg(l.VL_Va_ID || ':' || trim_scale(l.VL_Antall), ' ' "
            "order by l.VL_Va_ID) from varetellinglinje l where l.VL_Vt_ID = v.Vt_ID)), ';' order by v.Vt_ID) "
            "from varetelling v where v.Vt_Ik_Ku_ID = 1000 and v.Vt_Periode = 202612")));
    }
    static QString Stamped(const TTillDatabase& till)
    {
        return Text(TillValue(till, QStringLiteral("select coalesce(string_agg(Op_Id::text, ',' order by Op_Id), '') from Oppgjor "
                                                   "where Op_OppdatertTidspunkt is not null")));
    }
    // Stock-count settlements 10 (two receipts) and 11 on the till, of articles of the send's rows.
    static void AddStockCounts(const TTillDatabase& till)
    {
        Till(till, QStringLiteral(R"(
insert into Oppgjor (Op_Id, Op_Type, Op_Tidspunkt, Op_OppdatertTidspunkt) values
  (10, 'VARETELLING', '2026-12-02 08:00', null), (11, 'VARETELLING', '2026-12-03 08:00', null);
insert into Ordre (Or_Id, Or_Op_Id, Or_Status, Or_Tidspunkt) values
  (100, 10, 0, '2026-12-02 08:00'), (101, 10, 0, '2026-12-02 08:05'), (110, 11, 0, '2026-12-03 08:00');
insert into Ordrelinje (Ol_Id, Ol_Or_Id, Ol_Va_Id, Ol_Antall, Ol_Salgspris) values
  (1000, 100, 'SND-1', 2.5, 0), (1001, 101, 'SND-1', 1, 0), (1100, 110, 'SND-2', 4, 0);
)"));
    }
};

TEST_F(EngineRunTest, TheEngineSendsToOneTillAndFetchesTheStockCountOfAnother)
{
    TTillDatabase& sendTill = NewTill();
    TTillDatabase& countTill = NewTill();
    AddStockCounts(countTill);

    OnlyActive({&sendTill});
    const TEngineRunLog send = RunOnWorkerThread(NewEngine(), "ExecuteDTSToPos", QStringLiteral("Fullført sending til kassene"));
    ASSERT_TRUE(send.Done) << send.Lines.join('\n').toStdString();
    EXPECT_EQ(send.Errors, QStringList{});
    EXPECT_EQ(Text(TillValue(sendTill, "SELECT Va_Pris::text || '/' || Va_Vgr_Id FROM Vare WHERE Va_Id = 'SND-1'")), "100/901");
    EXPECT_EQ(Text(TillValue(sendTill, "SELECT Ps_Prisen::text FROM Pris WHERE Ps_Va_Id = 'SND-1' AND Ps_Pi_Id = 1")), "100");
    EXPECT_EQ(TillValue(countTill, "SELECT count(*) FROM Vare").toInt(), 0) << "a till not in the list gets nothing";

    OnlyActive({&countTill});
    const TEngineRunLog count = RunOnWorkerThread(NewEngine(), "ExecuteVaretelling", QStringLiteral("fullføRT VARETELLING"));
    ASSERT_TRUE(count.Done) << count.Lines.join('\n').toStdString();
    EXPECT_EQ(count.Errors, QStringList{});
    EXPECT_EQ(Counts(), FUser->Name() + QStringLiteral(",SND-1:3.5 SND-2:4"));
    EXPECT_EQ(Stamped(countTill), QStringLiteral("10,11"));
    EXPECT_EQ(Stamped(sendTill), QString());
}

// With AllowMultiThreading the send is the threaded send: two tills, one worker each, both
// sent through the engine's log and status frame, and the run's end logged after the workers.
TEST_F(EngineRunTest, TheThreadedSendSendsEveryTillOnItsWorkers)
{
    TTillDatabase& a = NewTill();
    TTillDatabase& b = NewTill();
    OnlyActive({&a, &b});
    TOstrelPos* engine = NewEngine();
    engine->AllowMultiThreading = true;
    QStringList done, sent;
    QObject receiver;
    QObject::connect(engine, &TOstrelPos::ThreadDone, &receiver,
                     [&done](int, const QString& description, const QStringList& errors) {
                         done << description + QLatin1Char('/') + errors.join(QLatin1Char(','));
                     }, Qt::QueuedConnection);
    QObject::connect(engine, &TOstrelPos::StatusSet, &receiver, [&sent](const TTillStatus& s) {
        if (s.Type == TOppgjorStatusType::ostSendt && s.Ok == TOKStatus::oksTrue)
            sent << s.KasseNr;
    }, Qt::QueuedConnection);
    const TEngineRunLog log = RunOnWorkerThread(engine, "ExecuteDTSToPos", QStringLiteral("Fullført sending til kassene"));
    ASSERT_TRUE(log.Done) << log.Lines.join('\n').toStdString();
    EXPECT_EQ(log.Errors, QStringList{});
    for (const TTillDatabase* t : {&a, &b})
        EXPECT_EQ(Text(TillValue(*t, "SELECT Ps_Prisen::text FROM Pris WHERE Ps_Va_Id = 'SND-1' AND Ps_Pi_Id = 1")), "100");
    sent.sort();
    QStringList expected{a.KasseNr(), b.KasseNr()};
    expected.sort();
    EXPECT_EQ(sent, expected);
    done.sort();
    EXPECT_EQ(done, (QStringList{QStringLiteral("Tråd nr. 1/"), QStringLiteral("Tråd nr. 2/")}));
}

// A worker that cannot reach the ERP database ends; its error is logged by the engine, in the
// engine's thread, after the workers, and the tills get nothing.
TEST_F(EngineRunTest, AWorkersErrorReachesTheEnginesThread)
{
    TTillDatabase& a = NewTill();
    TTillDatabase& b = NewTill();
    OnlyActive({&a, &b});
    TOstrelPos* engine = NewEngine();
    engine->AllowMultiThreading = true;
    QThread* engineThread = nullptr;
    QStringList workerErrorsOn;
    QObject::connect(engine, &TOstrelPos::LogLine, engine, [&](const QString& line, bool isError) {
        if (line.contains(QLatin1String("STARTER sending til kassene")))
            engineThread = QThread::currentThread();
        if (isError && line.contains(QStringLiteral("Tråd nr.")))
            workerErrorsOn << (QThread::currentThread() == engineThread ? QStringLiteral("engine") : QStringLiteral("other"));
    }, Qt::DirectConnection);
    // Room for the engine's own connection to the ERP database, none for the workers': the
    // plain user's connections of the tests before have ended first.
    const QString user = FUser->Name();
    QElapsedTimer waited;
    waited.start();
    while (ErpValue(QStringLiteral("select count(*) from pg_stat_activity where usename = $1"), {user}).toInt() > 0 &&
           waited.elapsed() < 10000)
        QThread::yieldCurrentThread();
    const auto limit = [&user](int n) {
        Erp(QStringLiteral("alter role \"%1\" connection limit %2").arg(user).arg(n));
    };
    limit(1);
    const auto restore = qScopeGuard([&] { limit(-1); });
    const TEngineRunLog log = RunOnWorkerThread(engine, "ExecuteDTSToPos", QStringLiteral("Fullført sending til kassene"));
    ASSERT_TRUE(log.Done) << log.Lines.join('\n').toStdString();
    EXPECT_EQ(workerErrorsOn, (QStringList{QStringLiteral("engine"), QStringLiteral("engine")})) << log.Lines.join('\n').toStdString();
    EXPECT_EQ(log.Errors.size(), 2) << log.Errors.join('\n').toStdString();
    EXPECT_EQ(TillValue(a, "SELECT count(*) FROM Vare").toInt() + TillValue(b, "SELECT count(*) FROM Vare").toInt(), 0);
}

// A cancel while the first till is being worked on ends the run after it: no error, no end
// line, the second till untouched.
TEST_F(EngineRunTest, ACancelEndsTheRunSilentlyAfterTheTillAtHand)
{
    const struct {
        const char* Method;
        const char* FirstTillDone; // the cancel comes with this line of the first till
        const char* EndLine;
    } cases[] = {
        {"ExecuteDTSToPos", "ble utført uten problem", "Fullført sending til kassene"},
        {"ExecuteVaretelling", "Transaksjon commit for kildedatabase", "fullføRT VARETELLING"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Method);
        Erp(QStringLiteral("delete from varetelling where Vt_Ik_Ku_ID = 1000"));
        TTillDatabase& first = NewTill();
        TTillDatabase& second = NewTill();
        AddStockCounts(first);
        AddStockCounts(second);
        OnlyActive({&first, &second});
        TOstrelPos* engine = NewEngine();
        const QString trigger = QString::fromUtf8(c.FirstTillDone);
        QObject::connect(engine, &TOstrelPos::LogLine, engine, [engine, trigger](const QString& line, bool) {
            if (line.contains(trigger))
                engine->CancelRequest = true;
        }, Qt::DirectConnection);
        const TEngineRunLog log = RunOnWorkerThread(engine, c.Method, QStringLiteral("Avbrutt av bruker"));
        ASSERT_TRUE(log.Done) << log.Lines.join('\n').toStdString();
        EXPECT_EQ(log.Errors, QStringList{});
        EXPECT_FALSE(log.Lines.join('\n').contains(QLatin1String(c.EndLine)));
        const bool sending = QLatin1String(c.Method) == QLatin1String("ExecuteDTSToPos");
        EXPECT_EQ(TillValue(first, "SELECT count(*) FROM Vare").toInt() > 0, sending);
        EXPECT_EQ(TillValue(second, "SELECT count(*) FROM Vare").toInt(), 0);
        EXPECT_EQ(Stamped(first), sending ? QString() : QStringLiteral("10,11"));
        EXPECT_EQ(Stamped(second), QString());
        EXPECT_EQ(Counts(), sending ? QString() : FUser->Name() + QStringLiteral(",SND-1:3.5 SND-2:4"));
    }
}

} // namespace
