// The task queue of the REST service over a test database: queued, claimed, cancelled, failed
// and fetched as the users and the service's login see it, and claimed again when its worker
// stops or loses its lease.
#include "apiservice/apidatabase.h"
#include "apiservice/apiroutes.h"
#include "apiservice/apitasks.h"
#include "core/dataset.h"
#include "core/transaction.h"
#include "../support/testdatabase.h"
#include "../support/testutil.h"
#include "servicelogin.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

using ostrel::apiservice::RunAsUser;

// The suite shares one database and its logins. Tests look at it through two connections:
// "request" acts as a user through the service's login, and "check" reads and changes the tables
// directly.
class ApiTasksTest : public ::testing::Test {
protected:
    // Made once in SetUpTestSuite and owned here as raw pointers until TearDownTestSuite deletes
    // them.
    static inline TTestDatabase* db = nullptr;
    static inline TPlainUser* kari = nullptr;
    static inline TPlainUser* ola = nullptr;
    static inline TPlainUser* admin = nullptr;
    static inline TPlainUser* serviceLogin = nullptr;

    static void SetUpTestSuite()
    {
        db = new TTestDatabase();
        db->Connection(QStringLiteral("check"));
        kari = new TPlainUser();
        ola = new TPlainUser();
        admin = new TPlainUser({QStringLiteral("r_OstrelAdministrator")});
        // The service's login is created from the names of the three users, so they must exist
        // first. The release hands ownership to the static pointer.
        serviceLogin = NewServiceLogin({kari->Name(), ola->Name(), admin->Name()}, QStringLiteral("check")).release();
        ostrel::db::Open(QStringLiteral("request"), serviceLogin->Params(db->Name()));
    }
    static void TearDownTestSuite()
    {
        // The request connection is logged in to this database with the service's login, so it
        // goes before either of them is deleted.
        QSqlDatabase::removeDatabase(QStringLiteral("request"));
        delete db;
        delete serviceLogin;
        delete admin;
        delete ola;
        delete kari;
    }
    // Marks on articles are not removed here. They don't disturb later tests, because Marks counts
    // by task id.
    void TearDown() override { Sql(QStringLiteral("delete from dbo.ApiOppgave")); }

    static void Sql(const QString& sql, const QVariantHash& params = {}) { TDataSet::Exec(QStringLiteral("check"), sql, params); }
    static QVariant Value(const QString& sql, const QVariantHash& params = {})
    {
        return TDataSet::SelectValue(QStringLiteral("check"), sql, params);
    }

    // A queue of the service's login with the test's kinds of task; a short lease.
    static std::unique_ptr<TApiTaskQueue> Queue(const QHash<QString, TApiTaskQueue::Work>& kinds)
    {
        // The 20 ms poll lets a task start soon after it is queued, and the lease of 1.5 seconds
        // makes a worker renew it during a long run. The queue is returned unstarted, so callers
        // call Start themselves.
        auto queue = std::make_unique<TApiTaskQueue>(serviceLogin->Params(db->Name()),
                                                     TApiTaskQueueOptions{.Threads = 2, .LeaseMs = 1500, .PollMs = 20});
        for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
            queue->AddKind(it.key(), it.value());
        return queue;
    }

    // What a user's request does, on the request connection in the request's transaction.
    template <class F>
    static auto As(const TPlainUser* user, F f)
    {
        // The result is carried out of the callback through a local, so f must return a value of a
        // type that can be default-constructed, not void. An EApiHttpError thrown by f passes on
        // to the caller, which HttpStatus relies on.
        decltype(f(QString())) out{};
        RunAsUser(QStringLiteral("request"), user->Name(), [&] { out = f(QStringLiteral("request")); });
        return out;
    }
    static QString Enqueue(const TPlainUser* user, const QString& kind)
    {
        // None of the task bodies in these tests reads its request, so a default one of any type
        // will do.
        return As(user, [&](const QString& c) { return TApiTaskQueue::Enqueue(c, kind, TapiLongRunningTaskCancelRequest()); });
    }
    static std::shared_ptr<IapiLongRunningTaskStatusResponse> Status(const TPlainUser* user, const QString& id, const QString& kind)
    {
        return As(user, [&](const QString& c) { return TApiTaskQueue::Status(c, id, kind); });
    }
    // Turns a call into the status a client would get, with 200 standing for no exception. Other
    // exceptions are not caught and fail the test.
    static int HttpStatus(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const EApiHttpError& e) {
            return e.Status();
        }
        return 200;
    }
    // Counts on the check connection, which sees committed rows alone: 1 means the task's work was
    // committed, 0 that it was rolled back or is still open.
    static int Marks(const QString& id)
    {
        return Value(QStringLiteral("select count(*) from dbo.ApiVareSlettemerke where Avs_Va_ID = :Id"), {{QStringLiteral("Id"), id}}).toInt();
    }
};

// Marks an article named by the task's id (as its owner), logs a step, then runs until told to stop.
void MarkAndRunUntilStopped(TApiTask& task, const QString& connection)
{
    TDataSet::Exec(connection, QStringLiteral("insert into dbo.ApiVareSlettemerke (Avs_Va_ID, Avs_Bruker) values (:Id, GetCurrentUser())"),
                   {{QStringLiteral("Id"), task.Id()}});
    // The tests wait for this entry to know that the mark above has been inserted and the task is
    // running. It is visible to a status call while the work's own transaction is still open, so
    // it can't be part of that transaction.
    task.Log(QStringLiteral("første steg"));
    // The tests end this loop in three ways: a user's cancel, a stopped queue and a lost lease.
    // Whether the mark is kept differs between them and is settled by the queue after the work
    // returns.
    while (!task.Cancelled())
        QThread::msleep(2);
}

TEST_F(ApiTasksTest, ACancelledTaskStopsBetweenStepsKeepsWhatItDidAndNoResult)
{
    const auto queue = Queue({{QStringLiteral("Steps"), [](TApiTask& task, const QString& connection) {
                                   MarkAndRunUntilStopped(task, connection);
                                   // The result is set even after the cancel, so that the empty
                                   // result further down shows the queue discards it.
                                   task.SetResult(std::make_shared<TapiLongRunningTaskCancelResponse>());
                               }}});
    queue->Start();
    const QString id = Enqueue(kari, QStringLiteral("Steps"));
    EXPECT_EQ(id.size(), 32);
    // Waiting for the log entry makes the cancel hit a running task; one still waiting would end
    // at once without a worker.
    ASSERT_TRUE(WaitFor([&] { return Status(kari, id, QStringLiteral("Steps"))->GetLog()->size() == 1; }));
    EXPECT_FALSE(Status(kari, id, QStringLiteral("Steps"))->GetCompleted());
    // A result asked for before the task has ended is refused with 409, not returned empty.
    EXPECT_EQ(HttpStatus([&] { As(kari, [&](const QString& c) { return TApiTaskQueue::Result(c, id, QStringLiteral("Steps"), false); }); }), 409);
    EXPECT_TRUE(As(kari, [&](const QString& c) { return TApiTaskQueue::Cancel(c, id, QStringLiteral("Steps")); }));
    // Cancel just records the wish and returns true. The task ends when its worker notices and the
    // work returns, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return Status(kari, id, QStringLiteral("Steps"))->GetCompleted(); }));

    const auto status = Status(kari, id, QStringLiteral("Steps"));
    EXPECT_EQ(status->GetSuccess(), false);
    EXPECT_EQ(status->GetErrorMessage(), QStringLiteral("Oppgaven ble avbrutt"));
    // Progress is 100 for an ended task, also when it was cancelled, so it can't be read as
    // success.
    EXPECT_EQ(status->GetProgress(), 100);
    ASSERT_EQ(status->GetLog()->size(), 1);
    EXPECT_EQ(status->GetLog()->first()->GetMessage(), QStringLiteral("første steg"));
    EXPECT_EQ(Marks(id), 1) << "what it did before the cancel stays done";
    EXPECT_FALSE(As(kari, [&](const QString& c) { return TApiTaskQueue::Cancel(c, id, QStringLiteral("Steps")); }))
        << "an ended task cannot be cancelled";

    // An administrator sees it; another user, or another kind, is told there is no such task.
    EXPECT_TRUE(Status(admin, id, QStringLiteral("Steps"))->GetCompleted());
    // A stranger gets 404 and not a refusal of access, which would reveal that the id exists.
    EXPECT_EQ(HttpStatus([&] { Status(ola, id, QStringLiteral("Steps")); }), 404);
    EXPECT_EQ(HttpStatus([&] { As(ola, [&](const QString& c) { return TApiTaskQueue::Cancel(c, id, QStringLiteral("Steps")); }); }), 404);
    EXPECT_EQ(HttpStatus([&] { Status(kari, id, QStringLiteral("Other")); }), 404);
    // The last argument true removes the task along with the fetch, so this has to come after the
    // other checks on it.
    EXPECT_TRUE(As(kari, [&](const QString& c) { return TApiTaskQueue::Result(c, id, QStringLiteral("Steps"), true); }).isEmpty());
    EXPECT_EQ(HttpStatus([&] { Status(kari, id, QStringLiteral("Steps")); }), 404) << "removed once fetched so";
}

TEST_F(ApiTasksTest, AFailingTaskReportsItsMessageAndKeepsNothingOfItsWork)
{
    const auto queue = Queue({{QStringLiteral("Failing"), [](TApiTask& task, const QString& connection) {
                                   // The row is inserted before the exception, so a count of 0 at
                                   // the end proves a rollback. A cancelled task, by contrast,
                                   // keeps its work.
                                   TDataSet::Exec(connection, QStringLiteral("insert into dbo.ApiVareSlettemerke (Avs_Va_ID) values (:Id)"),
                                                  {{QStringLiteral("Id"), task.Id()}});
                                   throw Exception(QStringLiteral("Kassen svarer ikke"));
                               }}});
    queue->Start();
    const QString id = Enqueue(kari, QStringLiteral("Failing"));
    ASSERT_TRUE(WaitFor([&] { return Status(kari, id, QStringLiteral("Failing"))->GetCompleted(); }));
    const auto status = Status(kari, id, QStringLiteral("Failing"));
    EXPECT_EQ(status->GetSuccess(), false);
    EXPECT_EQ(status->GetErrorMessage(), QStringLiteral("Kassen svarer ikke"));
    // Fetching the result of a failed task is no HTTP error: it is empty, and the message is found
    // in the status.
    EXPECT_TRUE(As(kari, [&](const QString& c) { return TApiTaskQueue::Result(c, id, QStringLiteral("Failing"), false); }).isEmpty());
    EXPECT_EQ(Marks(id), 0);
}

TEST_F(ApiTasksTest, OneUserCannotTakeEveryPlace)
{
    // No worker runs these: they wait, and count against their user until fetched.
    QStringList ids;
    // No queue is started in this test, so the tasks stay waiting and fill the limit of 100 for
    // one user.
    for (int i = 0; i < 100; ++i)
        ids << Enqueue(kari, QStringLiteral("Waiting"));
    EXPECT_EQ(HttpStatus([&] { Enqueue(kari, QStringLiteral("Waiting")); }), 503);
    // The limit is counted per user: another user still gets a place while the first is refused.
    EXPECT_EQ(HttpStatus([&] { Enqueue(ola, QStringLiteral("Waiting")); }), 200);

    // The windows fetch results without removing the task: a fetched one no longer counts. A
    // waiting task that is cancelled ends at once.
    EXPECT_TRUE(As(kari, [&](const QString& c) { return TApiTaskQueue::Cancel(c, ids.first(), QStringLiteral("Waiting")); }));
    // Being ended is joined with being fetched here to free one place: 100 tasks become 99 that
    // count, the next one is accepted as number 100, and the one after it gets 503 again.
    As(kari, [&](const QString& c) { return TApiTaskQueue::Result(c, ids.first(), QStringLiteral("Waiting"), false); });
    EXPECT_EQ(HttpStatus([&] { Enqueue(kari, QStringLiteral("Waiting")); }), 200);
    EXPECT_EQ(HttpStatus([&] { Enqueue(kari, QStringLiteral("Waiting")); }), 503);
    EXPECT_TRUE(Status(kari, ids.first(), QStringLiteral("Waiting"))->GetCompleted()) << "kept until removed";
}

TEST_F(ApiTasksTest, AStoppedWorkerGivesItsTaskBackAndAnotherFinishesIt)
{
    // Raised on worker threads, hence atomic. It is declared before both queues, so it outlives
    // the workers that hold a reference to it.
    std::atomic<int> runs{0};
    const QHash<QString, TApiTaskQueue::Work> kinds{{QStringLiteral("Steps"), [&runs](TApiTask& task, const QString& connection) {
                                                         // The first run marks and waits to be stopped; a
                                                         // later run inserts its mark and finishes by itself.
                                                         // One body thus serves both queues.
                                                         if (++runs == 1)
                                                             MarkAndRunUntilStopped(task, connection);
                                                         else
                                                             TDataSet::Exec(connection, QStringLiteral("insert into dbo.ApiVareSlettemerke (Avs_Va_ID) values (:Id)"),
                                                                            {{QStringLiteral("Id"), task.Id()}});
                                                         task.SetResult(std::make_shared<TapiLongRunningTaskCancelResponse>());
                                                     }}};
    auto first = Queue(kinds);
    first->Start();
    const QString id = Enqueue(kari, QStringLiteral("Steps"));
    ASSERT_TRUE(WaitFor([&] { return Status(kari, id, QStringLiteral("Steps"))->GetLog()->size() == 1; }));
    // The checks below read the row without waiting, so Stop must not return before the worker has
    // rolled back and handed the task over.
    first->Stop();
    // The task is waiting again and its attempt count is back at 0: a run given back by an orderly
    // stop does not count as an attempt.
    EXPECT_EQ(Value(QStringLiteral("select Ao_Status || ' ' || Ao_Forsok from dbo.ApiOppgave where Ao_ID = :Id"), {{QStringLiteral("Id"), id}}).toString(),
              QStringLiteral("Venter 0"));
    EXPECT_EQ(Marks(id), 0) << "the stopped run's work is rolled back";

    const auto second = Queue(kinds);
    second->Start();
    ASSERT_TRUE(WaitFor([&] { return Status(kari, id, QStringLiteral("Steps"))->GetCompleted(); }));
    EXPECT_EQ(Status(kari, id, QStringLiteral("Steps"))->GetSuccess(), true);
    // The first run logged one step and the second none, so an empty log shows that the earlier
    // entries were cleared.
    EXPECT_TRUE(Status(kari, id, QStringLiteral("Steps"))->GetLog()->isEmpty()) << "the log is the finishing run's";
    // Had the first run's insert survived, there would be two marks.
    EXPECT_EQ(Marks(id), 1);
    EXPECT_EQ(runs.load(), 2);
}

// A worker whose lease ran out while it still ran (a stalled instance) loses the task to the
// worker that claimed it: its work is rolled back and only the claimer's end counts.
TEST_F(ApiTasksTest, AWorkerThatLostItsLeaseCommitsNothing)
{
    const auto queue = Queue({{QStringLiteral("Steps"), [](TApiTask& task, const QString& connection) {
                                   MarkAndRunUntilStopped(task, connection);
                                   task.SetResult(std::make_shared<TapiLongRunningTaskCancelResponse>());
                               }}});
    queue->Start();
    const QString id = Enqueue(kari, QStringLiteral("Steps"));
    ASSERT_TRUE(WaitFor([&] { return Status(kari, id, QStringLiteral("Steps"))->GetLog()->size() == 1; }));

    // Another instance takes it once the lease is out: in one transaction, so that the first
    // worker's heartbeat cannot renew the lease in between.
    {
        // The update locks the row until the commit, so a heartbeat from the first worker has to
        // wait and then finds another owner.
        TScopedTransaction tx(QStringLiteral("check"));
        // Moving the end of the lease one minute into the past imitates a stalled worker without
        // waiting for a real expiry.
        Sql(QStringLiteral("update dbo.ApiOppgave set Ao_LeieTil = localtimestamp - interval '1 minute' where Ao_ID = :Id"),
            {{QStringLiteral("Id"), id}});
        // The claim returns the id of the task it took. Its lease of an hour keeps the first
        // queue, which is still running, from claiming the task back during the test.
        EXPECT_EQ(Value(QStringLiteral("select ID from dbo.ApiOppgaveTa('other', '{Steps}', interval '1 hour')")).toString(), id);
        tx.Commit();
    }
    // Uncommitted marks are invisible to the check connection, so a count of 0 would prove nothing
    // while the first worker's transaction is open. The work sits in its loop without running SQL,
    // which PostgreSQL shows as "idle in transaction"; the pattern also matches the aborted form
    // of that state.
    ASSERT_TRUE(WaitFor([&] {
        return Value(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                                    "and usename = :Login and state like 'idle in transaction%'"),
                     {{QStringLiteral("Login"), serviceLogin->Name()}})
                   .toInt() == 0;
    })) << "the first worker's transaction ends";
    // Progress reported under the first worker's id is refused with false, since the row now
    // belongs to 'other'. The same check of the owner lets 'other' complete it below.
    EXPECT_FALSE(Value(QStringLiteral("select dbo.ApiOppgaveFremdrift(:Id, :W, 50, 'sent')"),
                       {{QStringLiteral("Id"), id}, {QStringLiteral("W"), queue->WorkerId()}})
                     .toBool());
    EXPECT_TRUE(Value(QStringLiteral("select dbo.ApiOppgaveFullfor(:Id, 'other', '{}', null, null, null)"), {{QStringLiteral("Id"), id}})
                    .toBool());
    EXPECT_EQ(Marks(id), 0);
    const auto status = Status(kari, id, QStringLiteral("Steps"));
    EXPECT_EQ(status->GetSuccess(), true);
    // Both claims count as attempts, unlike the orderly stop, which puts the count back.
    EXPECT_EQ(Value(QStringLiteral("select Ao_Forsok from dbo.ApiOppgave where Ao_ID = :Id"), {{QStringLiteral("Id"), id}}).toInt(), 2);
}

TEST_F(ApiTasksTest, OnlyTheServiceRunsTheQueueAndNoUserReadsItsRows)
{
    const QString id = Enqueue(kari, QStringLiteral("Waiting"));
    const QString plain = QStringLiteral("plain");
    // This is the user's own login straight to the database, without the service in between.
    ostrel::db::Open(plain, kari->Params(db->Name()));
    // Reading the tasks or the log, claiming, completing and updating must each be refused by the
    // database itself, even though the user owns the task.
    for (const QString& sql : {QStringLiteral("select count(*) from dbo.ApiOppgave"),
                               QStringLiteral("select count(*) from dbo.ApiOppgaveLogg"),
                               QStringLiteral("select * from dbo.ApiOppgaveTa('me', '{Waiting}', interval '1 hour')"),
                               QStringLiteral("select dbo.ApiOppgaveFullfor('%1', 'me', '{}', null, null, null)").arg(id),
                               QStringLiteral("update dbo.ApiOppgave set Ao_Eier = 'x'")}) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(TDataSet::Exec(plain, sql), EDatabaseError);
    }
    QSqlDatabase::removeDatabase(plain);
    // The task is still waiting, so neither the claim nor the completion had an effect before it
    // failed.
    EXPECT_EQ(Value(QStringLiteral("select Ao_Status from dbo.ApiOppgave where Ao_ID = :Id"), {{QStringLiteral("Id"), id}}).toString(),
              QStringLiteral("Venter"));
}

} // namespace
