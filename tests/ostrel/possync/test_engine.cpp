// The synchronisation engine against till databases of the test's own: connecting with
// retries, the refusals, the lock per till, the schedule, cancel, the worker thread, the
// health check and the article-number replacement.
#include "ostrel/possync/ostrelpos.h"
#include "ostrel/possync/synchelpers.h"

#include "core/dataset.h"
#include "../../support/testdatabase.h"
#include "../../support/tilldatabase.h"
#include "enginethread.h"

#include <QCoreApplication>
#include <array>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace ostrel::possync;
using ostrel::db::TPgConnection;
using ostrel::db::TPgLogin;

namespace {

// A fetch step that records the tills it was given and runs what the test asks.
class TRecordingStep : public ITillFetchStep {
public:
    QStringList Fetched; // "ikKuId/kasse" of each call
    std::function<void(ITillFetchContext&)> Work;
    void FetchTill(ITillFetchContext& context) override
    {
        Fetched << QStringLiteral("%1/%2").arg(context.Row().IkKuId).arg(context.Row().TrimmedKasseNr());
        if (Work)
            Work(context);
    }
};

class PosEngine : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Erp = new TTestDatabase(QStringLiteral("possync"), "OSTREL_TEST_DEMO");
        Login = new TTillLogin;
    }
    static void TearDownTestSuite()
    {
        RemoveConnection(QStringLiteral("test"));
        delete Login;
        delete Erp;
    }
    void SetUp() override
    {
        Exec(QStringLiteral("update InternkundeKasse set Ikk_Aktiv = 0"));
        Exec(QStringLiteral("update Innstillinger set In_DagligJobbFlagg = null"));
        Exec(QStringLiteral("delete from PosSynkPlanlagtKjoring"));
    }

    static QString ErpConnection() { return Erp->Connection().connectionName(); }
    static void Exec(const QString& sql) { TDataSet::Exec(ErpConnection(), sql); }
    static QVariant Value(const QString& sql) { return TDataSet::SelectValue(ErpConnection(), sql); }

    // An engine on the test's ERP copy that never sleeps: it counts what it would have waited.
    std::unique_ptr<TOstrelPos> NewEngine()
    {
        auto engine = std::make_unique<TOstrelPos>();
        TPgLogin login = ostrel::db::LoginOf(ostrel::db::FromEnvironment());
        login.Database = Erp->Name();
        engine->SetTargetLogin(login);
        engine->SetSleep([this](int ms) {
            Slept += ms;
            if (OnSleep)
                OnSleep();
        });
        engine->RetryWaitTime = 2;
        engine->SetFetchStep(&Step);
        return engine;
    }

    static QString Joined(const TOstrelPos& engine) { return engine.LogLines().join(QLatin1Char('\n')); }

    static TTestDatabase* Erp;
    static TTillLogin* Login;
    TRecordingStep Step;
    int Slept = 0;
    std::function<void()> OnSleep;
};
TTestDatabase* PosEngine::Erp = nullptr;
TTillLogin* PosEngine::Login = nullptr;

void SetLogin(const QString& name, bool canLogIn)
{
    const QString connection = QStringLiteral("test_login_switch");
    auto p = ostrel::db::FromEnvironment();
    p.database = QStringLiteral("postgres");
    ostrel::db::Open(connection, p);
    TDataSet::Exec(connection, QStringLiteral("alter role %1 %2").arg(ostrel::db::QuoteIdent(name),
                                                                    canLogIn ? QStringLiteral("login") : QStringLiteral("nologin")));
    RemoveConnection(connection);
}

// A till that refuses the login and then answers is fetched after the waits; one that never
// answers is reported after RetryCount attempts; RetryCount 0 tries nothing.
TEST_F(PosEngine, ConnectsWithRetries)
{
    struct Case {
        int RetryCount;
        int RefusedAttempts; // the login refused this many times
        bool Fetched;
        int Waits;
    };
    const Case cases[] = {{3, 1, true, 1}, {3, 2, true, 2}, {2, 2, false, 1}, {0, 0, false, 0}, {1, 0, true, 0}};
    TTillDatabase till(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("11"), *Login);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "RetryCount " << c.RetryCount << ", refused " << c.RefusedAttempts);
        Step.Fetched.clear();
        Slept = 0;
        int refused = c.RefusedAttempts;
        SetLogin(Login->Name(), refused == 0);
        // The login comes back during the last wait before the attempt that should succeed.
        int waits = 0;
        OnSleep = [&] {
            if (Slept % 2000 == 0 && ++waits == refused)
                SetLogin(Login->Name(), true);
        };
        auto engine = NewEngine();
        engine->RetryCount = c.RetryCount;
        engine->ExecuteOppgjor();
        SetLogin(Login->Name(), true);
        EXPECT_EQ(Step.Fetched, c.Fetched ? QStringList{QStringLiteral("1000/11")} : QStringList());
        EXPECT_EQ(Slept, c.Waits * 2000);
        EXPECT_EQ(Joined(*engine).count(QStringLiteral("Venter i 2 sekunder på neste forsøk")), c.Waits);
        EXPECT_EQ(Joined(*engine).contains(QStringLiteral("Klarte ikke å koble til avdelingsnummer 1 kassenummer 11)")),
                  !c.Fetched);
        EXPECT_EQ(Joined(*engine).contains(QStringLiteral("Database versjon 225")), c.Fetched);
    }
    OnSleep = nullptr;
}

// SetNoCount has no statement to run on a PostgreSQL till: it opens the till connection of the
// till list's row when it is closed, or says that it could not.
TEST_F(PosEngine, SetNoCountOpensTheTillConnection)
{
    TTillDatabase till(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("11"), *Login);
    for (const int retries : {1, 0}) {
        SCOPED_TRACE(retries);
        auto engine = NewEngine();
        engine->RetryCount = retries;
        TPgLogin login = ostrel::db::LoginOf(ostrel::db::FromEnvironment());
        login.Database = Erp->Name();
        engine->TargetConnection().Open(login);
        engine->Avdeling().Open();
        ASSERT_TRUE(engine->Avdeling().Locate(1000, QStringLiteral("11")));
        if (retries == 0) {
            try {
                engine->SetNoCount(true);
                ADD_FAILURE() << "no connection, no error";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Klarte ikke å koble til avdelingsnummer 1 kassenummer 11)"));
            }
        } else {
            engine->SetNoCount(false);
            EXPECT_TRUE(engine->SourceConnection().IsOpen());
            EXPECT_EQ(engine->DbVersion(), QStringLiteral("225"));
        }
    }
}

// A till in a transaction, with a temporary settlement or marked not to be fetched is
// reported and skipped; the next till is fetched.
TEST_F(PosEngine, RefusesTillsThatAreBusyOrMarked)
{
    TTillDatabase first(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("11"), *Login);
    TTillDatabase second(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("12"), *Login);
    TPgConnection tillProgram;
    tillProgram.Open(first.AdminLogin());
    struct Case {
        const char* Name;
        std::function<void()> Set, Reset;
        QString Message;
        bool Error;
    };
    const Case cases[] = {
        {"open transaction", [&] { tillProgram.Begin(); }, [&] { tillProgram.Rollback(); },
         QStringLiteral("Henter ikke oppgjør (avd. 1, kasse 11), fordi den er i en transaksjon. Kanskje kasseoppgjøret ikke er avsluttet"),
         true},
        {"temporary settlement",
         [&] { tillProgram.Exec(QStringLiteral("insert into oppgjor (op_id, op_type) values (1, 'MIDLERTIDIG')")); },
         [&] { tillProgram.Exec(QStringLiteral("delete from oppgjor")); },
         QStringLiteral("Henter ikke oppgjør (avd. 1, kasse 11), fordi den har midlertidige oppgjør (OP_TYPE=MIDLERTIDIG)"), true},
        {"ik_properties 4", [&] { Exec(QStringLiteral("update Internkunde set Ik_Properties = 4 where Ik_Ku_ID = 1000")); },
         [&] { Exec(QStringLiteral("update Internkunde set Ik_Properties = 0 where Ik_Ku_ID = 1000")); },
         QStringLiteral("Henter ikke oppgjør (avd. 1, kasse 11), fordi den er satt opp slik at den ikke hentes (ik_properties)"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Step.Fetched.clear();
        c.Set();
        auto engine = NewEngine();
        engine->ExecuteOppgjor();
        c.Reset();
        const bool bothMarked = QString::fromLatin1(c.Name) == QLatin1String("ik_properties 4");
        EXPECT_EQ(Step.Fetched, bothMarked ? QStringList() : QStringList{QStringLiteral("1000/12")});
        EXPECT_TRUE(engine->LogLines().join('\n').contains(c.Message)) << Joined(*engine).toStdString();
        EXPECT_EQ(engine->ErrorLines().join('\n').contains(c.Message), c.Error);
    }
}

// Two engines on one till: while the first holds the till's lock in its ERP transaction,
// the second skips the till with the message and goes on.
TEST_F(PosEngine, ASecondEngineSkipsATillTheFirstIsFetching)
{
    TTillDatabase till(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("11"), *Login);
    std::mutex m;
    std::condition_variable cv;
    bool locked = false, release = false;
    QString firstLog;
    std::thread first([&] {
        TRecordingStep step;
        step.Work = [&](ITillFetchContext& c) {
            c.Erp().Begin();
            c.LockTill();
            c.Erp().Exec(QStringLiteral("update InternkundeKasse set Ikk_AntIkkeOppgjorteSalg = 1 "
                                        "where Ikk_Ik_Ku_ID = 1000 and Ikk_Kassenummer = '11'"));
            {
                std::unique_lock l(m);
                locked = true;
                cv.notify_all();
                cv.wait(l, [&] { return release; });
            }
            c.Erp().Commit();
        };
        TOstrelPos engine;
        TPgLogin login = ostrel::db::LoginOf(ostrel::db::FromEnvironment());
        login.Database = Erp->Name();
        engine.SetTargetLogin(login);
        engine.SetSleep([](int) {});
        engine.SetFetchStep(&step);
        engine.ExecuteOppgjor();
        firstLog = engine.LogLines().join('\n');
    });
    {
        std::unique_lock l(m);
        ASSERT_TRUE(cv.wait_for(l, std::chrono::seconds(20), [&] { return locked; }));
    }
    Step.Work = [](ITillFetchContext& c) {
        c.Erp().Begin();
        c.LockTill();
        ADD_FAILURE() << "the second engine took the lock";
    };
    auto second = NewEngine();
    second->ExecuteOppgjor();
    {
        std::lock_guard l(m);
        release = true;
        cv.notify_all();
    }
    first.join();
    const QString skipped =
        QStringLiteral("Henter ikke oppgjør (avd. 1, kasse 11), fordi en annen synkronisering henter fra kassen nå");
    EXPECT_TRUE(Joined(*second).contains(skipped)) << Joined(*second).toStdString();
    EXPECT_FALSE(second->ErrorLines().join('\n').contains(QStringLiteral("Feil i ExecuteOppgjor")));
    EXPECT_FALSE(firstLog.contains(skipped));
    EXPECT_EQ(Value(QStringLiteral("select Ikk_AntIkkeOppgjorteSalg from InternkundeKasse "
                                   "where Ikk_Ik_Ku_ID = 1000 and Ikk_Kassenummer = '11'")).toInt(),
              1);
    // The lock went with the first engine's transaction: a next run fetches the till.
    Step.Work = [](ITillFetchContext& c) {
        c.Erp().Begin();
        c.LockTill();
        c.Erp().Commit();
    };
    Step.Fetched.clear();
    NewEngine()->ExecuteOppgjor();
    EXPECT_EQ(Step.Fetched, QStringList{QStringLiteral("1000/11")});
}

// The schedule runs once for its date and time: not again at the next tick of the minute,
// not by a second engine, and again on the next day. A coordinated run leaves the daily-job
// flag at 3.
TEST_F(PosEngine, TheScheduleRunsOncePerDateAndTime)
{
    TTillDatabase till(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("11"), *Login);
    QDateTime now(QDate(2026, 3, 2), QTime(2, 0, 5));
    const auto scheduled = [&](TOstrelPos& e) {
        e.StartTime = QTime(2, 0);
        e.ReceiveDataOnly = true;
        e.SynchonizedRun = true;
        e.SetClock([&now] { return now; });
    };
    auto engine = NewEngine();
    auto other = NewEngine();
    scheduled(*engine);
    scheduled(*other);
    struct Tick {
        TOstrelPos* Engine;
        QDateTime At;
        int FetchesAfter;
    };
    const Tick ticks[] = {
        {engine.get(), QDateTime(QDate(2026, 3, 2), QTime(1, 59, 40)), 0},
        {engine.get(), QDateTime(QDate(2026, 3, 2), QTime(2, 0, 10)), 1},
        {engine.get(), QDateTime(QDate(2026, 3, 2), QTime(2, 0, 40)), 1},
        {other.get(), QDateTime(QDate(2026, 3, 2), QTime(2, 0, 50)), 1},
        {engine.get(), QDateTime(QDate(2026, 3, 2), QTime(2, 1, 10)), 1},
        {other.get(), QDateTime(QDate(2026, 3, 3), QTime(2, 0, 20)), 2},
    };
    for (const Tick& t : ticks) {
        now = t.At;
        t.Engine->DoOnTimer();
        EXPECT_EQ(Step.Fetched.size(), t.FetchesAfter) << t.At.toString().toStdString();
    }
    EXPECT_TRUE(Joined(*other).contains(QStringLiteral("Planlagt synkronisering 02.03.2026 02:00 er allerede kjørt")));
    EXPECT_EQ(Value(QStringLiteral("select In_DagligJobbFlagg from Innstillinger")).toInt(), 3);
    EXPECT_TRUE(Joined(*engine).contains(QStringLiteral("Oppdaterer neste steg i synkron kjøring fra 1 til 3")));
}

// A cancel during the wait between departments ends the run: the next department's till is
// not fetched, and the log says why.
TEST_F(PosEngine, ACancelDuringTheWaitEndsTheRun)
{
    TTillDatabase a(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("11"), *Login);
    TTillDatabase b(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("12"), *Login);
    TTillDatabase c(ErpConnection(), 1001, QStringLiteral("2"), QStringLiteral("11"), *Login);
    auto engine = NewEngine();
    OnSleep = [&] { engine->CancelRequest = true; };
    engine->ExecuteOppgjor();
    OnSleep = nullptr;
    EXPECT_EQ(Step.Fetched, (QStringList{QStringLiteral("1000/11"), QStringLiteral("1000/12")}))
        << "two tills of one department without a wait between them";
    EXPECT_EQ(Slept, 100) << "the wait ends at its first check";
    EXPECT_TRUE(engine->ErrorLines().join('\n').contains(QStringLiteral("En feil oppstod i rutinen ExecuteOppgjor: Avbrutt av bruker")));
    EXPECT_TRUE(Joined(*engine).contains(QStringLiteral("Avbrutt av bruker")));
    EXPECT_TRUE(engine->Cancelled());
}

// A cancel during the scheduled fetch ends the scheduled run: nothing is sent or counted after it.
TEST_F(PosEngine, ACancelDuringTheScheduledFetchEndsTheScheduledRun)
{
    TTillDatabase a(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("11"), *Login);
    TTillDatabase c(ErpConnection(), 1001, QStringLiteral("2"), QStringLiteral("11"), *Login);
    auto engine = NewEngine();
    QDateTime now(QDate(2026, 5, 4), QTime(4, 30, 0));
    engine->StartTime = QTime(4, 30);
    engine->SetClock([&now] { return now; });
    engine->IncludeVaretellingOnOppgjor = true;
    engine->VaretellingPeriode = QStringLiteral("202605");
    OnSleep = [&] { engine->CancelRequest = true; };
    engine->DoOnTimer();
    OnSleep = nullptr;
    EXPECT_EQ(Step.Fetched, QStringList{QStringLiteral("1000/11")});
    const QString log = Joined(*engine);
    for (const char* line : {"STARTER sending til kassene", "STARTER VARETELLING", "Synkronisering fullført"})
        EXPECT_FALSE(log.contains(QString::fromUtf8(line))) << line;
    TPgConnection till;
    till.Open(c.AdminLogin());
    EXPECT_EQ(till.Value(QStringLiteral("select count(*) from vare")).toInt(), 0);
}

// A failing fetch is two error lines and the run goes on; whatever the step left open on
// either side is rolled back.
TEST_F(PosEngine, AFailingTillIsLoggedAndTheRunGoesOn)
{
    TTillDatabase a(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("11"), *Login);
    TTillDatabase b(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("12"), *Login);
    Step.Work = [](ITillFetchContext& c) {
        if (c.Row().TrimmedKasseNr() != QLatin1String("11"))
            return;
        c.Erp().Begin();
        c.Till().Begin();
        c.Till().Exec(QStringLiteral("insert into oppgjor (op_id) values (5)"));
        c.Erp().Exec(QStringLiteral("update InternkundeKasse set Ikk_AntIkkeOppgjorteSalg = 9"));
        throw Exception(QStringLiteral("Oppgjør 5 kunne ikke posteres"));
    };
    auto engine = NewEngine();
    engine->ExecuteOppgjor();
    EXPECT_EQ(Step.Fetched.size(), 2);
    const QString errors = engine->ErrorLines().join('\n');
    EXPECT_TRUE(errors.contains(QStringLiteral("Feil i ExecuteOppgjor for avd. 1, kasse 11. Se feil nedenfor")));
    EXPECT_TRUE(errors.contains(QStringLiteral("Oppgjør 5 kunne ikke posteres")));
    EXPECT_TRUE(Joined(*engine).contains(QStringLiteral("Fullført oppgjør")));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from InternkundeKasse where Ikk_AntIkkeOppgjorteSalg = 9")).toInt(), 0);
    TPgConnection till;
    till.Open(a.AdminLogin());
    EXPECT_EQ(till.Value(QStringLiteral("select count(*) from oppgjor")).toInt(), 0);
}

// On a worker thread of its own the engine opens its connections there and runs the step
// there; its log reaches this thread queued.
TEST_F(PosEngine, RunsOnAWorkerThreadAndLogsQueued)
{
    TTillDatabase till(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("11"), *Login);
    auto* engine = NewEngine().release();
    std::atomic<Qt::HANDLE> stepThread{nullptr};
    Step.Work = [&](ITillFetchContext&) { stepThread = QThread::currentThreadId(); };
    QStringList received;
    QObject receiver;
    QObject::connect(engine, &TOstrelPos::LogLine, &receiver, [&](const QString& line, bool) {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        received << line;
    }, Qt::QueuedConnection);
    EXPECT_TRUE(RunFetchOnWorkerThread(engine));
    EXPECT_TRUE(received.join('\n').contains(QStringLiteral("Antall kasser som skal behandles: 1")));
    EXPECT_NE(stepThread.load(), nullptr);
    EXPECT_NE(stepThread.load(), QThread::currentThreadId());
}

// The health check: the backup age of each till's database from its archiver, failed jobs
// not available; a till that cannot be reached is an error line and no item.
TEST_F(PosEngine, HealthCheckReportsEachReachableTill)
{
    TTillDatabase a(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("11"), *Login);
    TTillDatabase b(ErpConnection(), 1001, QStringLiteral("2"), QStringLiteral("12"), *Login);
    Exec(QStringLiteral("update InternkundeKasse set Ikk_Database = 'finnes_ikke' where Ikk_Ik_Ku_ID = 1001"));
    auto engine = NewEngine();
    engine->RetryCount = 1;
    const THealthSummary summary = engine->CheckPosHealthStatus();
    ASSERT_EQ(summary.LastBackupDates.size(), 1);
    EXPECT_EQ(summary.LastBackupDates[0].DatabaseName, a.Name());
    EXPECT_EQ(summary.LastBackupDates[0].AvdNr, QStringLiteral("1"));
    EXPECT_EQ(summary.LastBackupDates[0].DaysSinceLastBackup, -1) << "the test cluster archives nothing";
    EXPECT_TRUE(summary.FailedJobs.isEmpty());
    EXPECT_TRUE(Joined(*engine).contains(QStringLiteral("Feilede jobber (avd. 1, kasse 11): ikke tilgjengelig")));
    EXPECT_TRUE(engine->ErrorLines().join('\n').contains(QStringLiteral("Klarte ikke å koble til (avd. 2, kasse 12)")));
    EXPECT_EQ(Slept, 2000) << "a wait between the tills";
}

// The article-number replacement: the article itself, its alias's article, the replacement
// number or its alias's article; case does not matter; nothing found is refused.
TEST_F(PosEngine, ResolvesItemNumbers)
{
    Exec(QStringLiteral("insert into Varealias (Vr_ID, Vr_Va_ID, Vr_Navn) values ('ERST-1', '100010', 'test'), "
                        "('7071234500001', '100001', 'EAN') on conflict do nothing"));
    auto engine = NewEngine();
    TPgLogin login = ostrel::db::LoginOf(ostrel::db::FromEnvironment());
    login.Database = Erp->Name();
    engine->TargetConnection().Open(login);
    engine->LoadVare();
    engine->LoadVareAlias();
    struct Case {
        QString VaId, Replacement, Result, Logged, Refused;
    };
    const Case cases[] = {
        {QStringLiteral("100001"), QString(), QStringLiteral("100001"), QString(), QString()},
        {QStringLiteral(" 100002   "), QString(), QStringLiteral("100002"), QString(), QString()},
        {QStringLiteral("7071234500001"), QString(), QStringLiteral("100001"),
         QStringLiteral("Varenummer 7071234500001 er endret til 100001."), QString()},
        {QStringLiteral("l-4711"), QString(), QStringLiteral("100001"), QStringLiteral("Varenummer l-4711 er endret til 100001."),
         QString()},
        {QStringLiteral("999999"), QStringLiteral(" 200001 "), QStringLiteral("200001"),
         QStringLiteral("Varenummer 999999 er endret til 200001."), QString()},
        {QStringLiteral("999999"), QStringLiteral("erst-1"), QStringLiteral("100010"),
         QStringLiteral("Varenummer 999999 er endret til 100010."), QString()},
        {QStringLiteral("999999"), QString(), QString(), QString(),
         QStringLiteral("Finner ikke varenummer 999999 eller erstatningsnummer ")},
        {QStringLiteral("999999"), QStringLiteral("888888"), QString(), QString(),
         QStringLiteral("Finner ikke varenummer 999999 eller erstatningsnummer 888888")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.VaId.toStdString() + " / " + c.Replacement.toStdString());
        engine->ReplacementVa_Id = c.Replacement;
        const int linesBefore = int(engine->LogLines().size());
        QString result;
        try {
            engine->ResolveItemNumber(c.VaId, result);
            EXPECT_TRUE(c.Refused.isEmpty());
            EXPECT_EQ(result, c.Result);
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.Refused);
        }
        const QStringList added = engine->LogLines().mid(linesBefore);
        if (c.Logged.isEmpty()) {
            EXPECT_TRUE(added.isEmpty()) << added.join('\n').toStdString();
        } else {
            EXPECT_TRUE(added.size() == 1 && added[0].endsWith(c.Logged)) << added.join('\n').toStdString();
        }
    }
}

// A till with a stored password is reached by an administrator's engine, which is handed
// the password for the connection; a plain user's engine is not handed it and reports the
// till it could not reach, unless it is given the override login, with which it reaches
// both without a hand-out. The provider column is ignored, said once. No line shows the
// password.
TEST_F(PosEngine, TheStoredPasswordReachesOnlyAnAdministratorsEngine)
{
    TTillDatabase a(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("11"), *Login, 225, TTillAuth::StoredPassword);
    TTillDatabase b(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("12"), *Login, 225, TTillAuth::StoredPassword);
    Exec(QStringLiteral("update InternkundeKasse set Ikk_Provider = 2 where Ikk_Ik_Ku_ID = 1000"));
    TPlainUser admin({QStringLiteral("r_OstrelAdministrator")});
    TPlainUser user;
    struct Case {
        const TPlainUser* Login;
        bool Override;
        QStringList Fetched;
    };
    const Case cases[] = {{&admin, false, {QStringLiteral("1000/11"), QStringLiteral("1000/12")}},
                          {&user, false, {}},
                          {&user, true, {QStringLiteral("1000/11"), QStringLiteral("1000/12")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Login == &admin ? "administrator" : c.Override ? "plain user, override login" : "plain user");
        Step.Fetched.clear();
        auto engine = NewEngine();
        engine->SetTargetLogin(ostrel::db::LoginOf(c.Login->Params(Erp->Name())));
        engine->RetryCount = 1;
        engine->OverrideSourceUserNameAndPassword = c.Override;
        engine->OverrideSourceUserName = Login->Name();
        engine->OverrideSourcePassword = Login->Password();
        engine->ExecuteOppgjor();
        EXPECT_EQ(Step.Fetched, c.Fetched) << Joined(*engine).toStdString();
        EXPECT_EQ(Joined(*engine).count(QStringLiteral("Ikk_Provider har ingen betydning")), 1);
        EXPECT_EQ(engine->ErrorLines().join('\n').contains(QStringLiteral("Klarte ikke å koble til avdelingsnummer 1 kassenummer 11)")),
                  c.Fetched.isEmpty());
        EXPECT_FALSE(Joined(*engine).contains(Login->Password()));
    }
    EXPECT_EQ(Value(QStringLiteral("select count(*) from KassePassordUtlevering where Kpu_Ik_Ku_ID = 1000")).toInt(), 2);
}

// The ERP connection lost while a till is fetched is opened again before the next till, and
// the run goes on there.
TEST_F(PosEngine, ALostErpConnectionIsOpenedAgainBeforeTheNextTill)
{
    TTillDatabase a(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("11"), *Login);
    TTillDatabase b(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("12"), *Login);
    Step.Work = [](ITillFetchContext& c) {
        if (c.Row().TrimmedKasseNr() != QLatin1String("11"))
            return;
        const int pid = c.Erp().Value(QStringLiteral("select pg_backend_pid()")).toInt();
        TDataSet::Exec(ErpConnection(), QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
    };
    auto engine = NewEngine();
    engine->ExecuteOppgjor();
    EXPECT_EQ(Step.Fetched, (QStringList{QStringLiteral("1000/11"), QStringLiteral("1000/12")}));
    EXPECT_TRUE(Joined(*engine).contains(QStringLiteral("Fullført oppgjør"))) << Joined(*engine).toStdString();
    EXPECT_TRUE(engine->ErrorLines().isEmpty()) << engine->ErrorLines().join('\n').toStdString();
}

// Two sessions that claim one scheduled moment at the same time: one gets it. The daily-job
// flag is a plain user's to set only through its function.
TEST_F(PosEngine, OneSessionOfTwoGetsTheScheduledRun)
{
    std::array<bool, 2> got{};
    const auto failed = RunAsTwoPlainUsers(Erp->Name(), QStringLiteral("claim"), [&got](const QString& conn, int i) {
        got[size_t(i)] = TDataSet::SelectValue(conn, QStringLiteral("select dbo.KrevPlanlagtSynk('2026-05-01 02:00')")).toBool();
    });
    EXPECT_EQ(failed, (std::array<QString, 2>{}));
    EXPECT_NE(got[0], got[1]);
    TPlainUser user;
    TPgConnection conn;
    conn.Open(ostrel::db::LoginOf(user.Params(Erp->Name())));
    EXPECT_THROW(conn.Exec(QStringLiteral("update Innstillinger set In_DagligJobbFlagg = 2")), EDatabaseError);
    conn.Value(QStringLiteral("select dbo.SettDagligJobbFlagg(1)"));
    EXPECT_EQ(conn.Value(QStringLiteral("select dbo.SettDagligJobbFlagg(2)")).toInt(), 1);
    EXPECT_THROW(conn.Value(QStringLiteral("select dbo.SettDagligJobbFlagg(7)")), EDatabaseError);
}

// The till list on the ERP database: the active tills of the till program in department
// order (descending when asked; by pick priority first when asked), the store-type filter,
// and the department look-ups.
TEST_F(PosEngine, TheTillListListsTheActiveTillsInOrder)
{
    TTillDatabase a(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("11"), *Login);
    TTillDatabase b(ErpConnection(), 1001, QStringLiteral("2"), QStringLiteral("11"), *Login);
    TTillDatabase c(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("12"), *Login);
    Exec(QStringLiteral("update InternkundeKasse set Ikk_Aktiv = 0 where Ikk_Ik_Ku_ID = 1000 and Ikk_Kassenummer = '12'"));
    Exec(QStringLiteral("update Internkunde set Ik_Butikktype = 7, Ik_PlukkPrioritet = 1 where Ik_Ku_ID = 1001"));
    Exec(QStringLiteral("update Internkunde set Ik_Butikktype = 3, Ik_PlukkPrioritet = 2 where Ik_Ku_ID = 1000"));
    TPgConnection erp;
    TPgLogin login = ostrel::db::LoginOf(ostrel::db::FromEnvironment());
    login.Database = Erp->Name();
    erp.Open(login);
    struct Case {
        const char* Name;
        bool Plukk, Reverse;
        QString StoreTypes;
        QStringList Tills;
    };
    const Case cases[] = {
        {"fresh", false, false, QString(), {QStringLiteral("1000/11"), QStringLiteral("1001/11")}},
        {"reverse", false, true, QString(), {QStringLiteral("1001/11"), QStringLiteral("1000/11")}},
        {"pick priority", true, false, QString(), {QStringLiteral("1001/11"), QStringLiteral("1000/11")}},
        {"store type 3", false, false, QStringLiteral("3"), {QStringLiteral("1000/11")}},
        {"store types 3, 7", false, false, QStringLiteral("3, 7"), {QStringLiteral("1000/11"), QStringLiteral("1001/11")}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TAvdeling list;
        list.SetConnection(&erp);
        list.SetOrdering(k.Plukk, k.Reverse);
        list.SetButikktyper(k.StoreTypes);
        list.Open();
        QStringList tills;
        for (const TTillRow& r : list.Rows())
            tills << QStringLiteral("%1/%2").arg(r.IkKuId).arg(r.TrimmedKasseNr());
        EXPECT_EQ(tills, k.Tills);
    }
    TAvdeling list;
    list.SetConnection(&erp);
    EXPECT_EQ(list.GetIk_Ku_Id(QStringLiteral(" 2 ")), 1001);
    EXPECT_EQ(list.GetIk_Ku_Id(QStringLiteral("9")), -1);
    EXPECT_EQ(list.AvdelingList().size(), 2);
    ASSERT_TRUE(list.Locate(1001, QStringLiteral("11 ")));
    EXPECT_EQ(list.Avdelingsnummer(), QStringLiteral("2"));
    EXPECT_EQ(list.Row().Database, b.Name());
    Exec(QStringLiteral("update Internkunde set Ik_Butikktype = 0, Ik_PlukkPrioritet = null where Ik_Ku_ID in (1000, 1001)"));
}

// The send run sends each connected till with the engine's options; a till that cannot be
// reached is marked not sent and the run goes on. A scheduled run that also sends does so
// after the fetch.
TEST_F(PosEngine, TheSendRunSendsEachReachableTill)
{
    TTillDatabase a(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("11"), *Login);
    TTillDatabase b(ErpConnection(), 1001, QStringLiteral("2"), QStringLiteral("11"), *Login);
    Exec(QStringLiteral("update InternkundeKasse set Ikk_Database = 'finnes_ikke' where Ikk_Ik_Ku_ID = 1001"));
    auto engine = NewEngine();
    engine->RetryCount = 1;
    engine->VareOppdateringUtvalg = TVareOppdateringUtvalg::vopAlle;
    QList<TTillStatus> statuses;
    QObject::connect(engine.get(), &TOstrelPos::StatusSet, [&statuses](const TTillStatus& s) { statuses << s; });
    engine->ExecuteDTSToPos();
    const QString sent = QStringLiteral("Overføring til Internkunde Id 1000 kasse 11 ble utført uten problem");
    EXPECT_EQ(Joined(*engine).count(sent), 1);
    EXPECT_TRUE(Joined(*engine).contains(QStringLiteral("alle varer")));
    TPgConnection till;
    till.Open(a.AdminLogin());
    EXPECT_GT(till.Value(QStringLiteral("select count(*) from vare")).toInt(), 0) << "the articles arrived";
    ASSERT_EQ(statuses.size(), 2);
    EXPECT_EQ(statuses[0].Ok, TOKStatus::oksTrue);
    EXPECT_EQ(statuses[0].KasseNr, QStringLiteral("11"));
    EXPECT_EQ(statuses[1].Ok, TOKStatus::oksFalse);
    EXPECT_EQ(statuses[1].AvdNr, QStringLiteral("2"));
    EXPECT_EQ(statuses[1].Type, TOppgjorStatusType::ostSendt);
    EXPECT_TRUE(engine->ErrorLines().join('\n').contains(QStringLiteral("Klarte ikke å koble til avdelingsnummer 2 kassenummer 11)")));
    EXPECT_TRUE(Joined(*engine).contains(QStringLiteral("Fullført sending til kassene")));

    QDateTime now(QDate(2026, 4, 1), QTime(3, 15, 0));
    engine->StartTime = QTime(3, 15);
    engine->SetClock([&now] { return now; });
    engine->DoOnTimer();
    EXPECT_EQ(Step.Fetched, QStringList{QStringLiteral("1000/11")});
    const QString log = Joined(*engine);
    EXPECT_EQ(log.count(sent), 2);
    EXPECT_LT(log.lastIndexOf(QStringLiteral("Fullført oppgjør")), log.lastIndexOf(QStringLiteral("STARTER sending til kassene")));
    EXPECT_TRUE(log.contains(QStringLiteral("Synkronisering fullført")));
}

// The till reset script runs on a till's database: the transactions go, the articles go
// only when asked for, and a till with ResetDB runs it instead of the deletes.
TEST_F(PosEngine, TheResetScriptClearsWhatItIsAskedTo)
{
    TTillDatabase till(ErpConnection(), 1000, QStringLiteral("1"), QStringLiteral("11"), *Login);
    TPgConnection t;
    t.Open(till.AdminLogin());
    {
        // On the till's own tables, every item at once, the script runs through.
        QStringList lines;
        BuildResetScript(lines, unsigned(TInitializeItem::nutvOppgjor) | unsigned(TInitializeItem::nutvVare) |
                                    unsigned(TInitializeItem::nutvKunde) | unsigned(TInitializeItem::nutvAnsatt));
        EXPECT_NO_THROW(t.Exec(lines.join(QLatin1Char('\n'))));
    }
    // Then on tables of one row each in place of the till's own, so the counts show what each
    // item clears.
    t.Exec(QStringLiteral("drop table if exists logg, ordre, gavekort, tilgodelapp, timer, vare, kunde, betalingsignatur, "
                          "ResetDBKalt cascade"));
    t.Exec(QStringLiteral(R"(
        create table logg (n int); create table ordre (n int); create table gavekort (n int);
        create table tilgodelapp (n int); create table timer (n int); create table vare (n int);
        create table kunde (n int); create table betalingsignatur (n int); create table ResetDBKalt (n int);
        insert into logg values (1); insert into ordre values (1); insert into gavekort values (1);
        insert into tilgodelapp values (1); insert into timer values (1); insert into vare values (1);
        insert into kunde values (1); insert into betalingsignatur values (1); insert into oppgjor (op_id) values (1);
        update innstillinger set in_nummerserier_synkronisert = 1, in_smartkort_va_id = 'X';)"));
    const QString counts = QStringLiteral(
        "select concat((select count(*) from logg), (select count(*) from ordre), (select count(*) from oppgjor), "
        "(select count(*) from timer), (select count(*) from vare), (select count(*) from kunde), "
        "(select count(*) from betalingsignatur), (select count(*) from ResetDBKalt), "
        "(select in_nummerserier_synkronisert from innstillinger), "
        "coalesce((select in_smartkort_va_id from innstillinger), '-'))");
    const auto run = [&](TInitializeItems items) {
        QStringList lines;
        BuildResetScript(lines, items);
        t.Exec(lines.join(QLatin1Char('\n')));
        return t.Value(counts).toString();
    };
    EXPECT_EQ(run(unsigned(TInitializeItem::nutvVare)), QStringLiteral("000001000-"));
    t.Exec(QStringLiteral("insert into logg values (1); insert into kunde values (2); insert into betalingsignatur values (1);"
                          "create procedure ResetDB() language sql as 'insert into ResetDBKalt values (1)'"));
    EXPECT_EQ(run(unsigned(TInitializeItem::nutvKunde)), QStringLiteral("100000010-"))
        << "ResetDB instead of the deletes; the signatures and the customers still go";
}

} // namespace
