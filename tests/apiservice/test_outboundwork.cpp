// Outbound jobs on the task queue: queued by a user's program with its files in one
// transaction, carried out by the service's worker, which reaches its peer once even when the
// job is taken over from a worker that died, and handed back with its outcome and file.
#include "apiservice/apitasks.h"
#include "apiservice/outboundwork.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/outboundjob.h"
#include "core/transaction.h"
#include "../support/testdatabase.h"
#include "../support/testutil.h"
#include "servicelogin.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <optional>

using ostrel::apiservice::SendOnce;

namespace {

// The SQL that plays a dead worker names this kind literally in its list of kinds, so the two must
// stay alike.
const QString kKind = QStringLiteral("Proeve");

// The database and the logins are shared; each test supplies the work to be done and builds its
// own queue, or does without one. Two users are needed to show that one cannot reach the other's
// jobs.
class OutboundWorkTest : public ::testing::Test {
protected:
    static inline TTestDatabase* db = nullptr;
    static inline TPlainUser* kari = nullptr;
    static inline TPlainUser* ola = nullptr;
    static inline TPlainUser* serviceLogin = nullptr;

    static void SetUpTestSuite()
    {
        db = new TTestDatabase();
        db->Connection(QStringLiteral("check"));
        kari = new TPlainUser();
        ola = new TPlainUser();
        serviceLogin = NewServiceLogin({kari->Name(), ola->Name()}, QStringLiteral("check")).release();
        ostrel::db::Open(QStringLiteral("kari"), kari->Params(db->Name()));
        ostrel::db::Open(QStringLiteral("ola"), ola->Params(db->Name()));
    }
    static void TearDownTestSuite()
    {
        QSqlDatabase::removeDatabase(QStringLiteral("kari"));
        QSqlDatabase::removeDatabase(QStringLiteral("ola"));
        delete db;
        delete serviceLogin;
        delete ola;
        delete kari;
    }
    // The marks are left in their table. They are counted by job id, so those of earlier tests do
    // not disturb.
    void TearDown() override { TDataSet::Exec(QStringLiteral("check"), QStringLiteral("delete from dbo.ApiOppgave")); }

    static QVariant Value(const QString& sql, const QVariantHash& params = {})
    {
        return TDataSet::SelectValue(QStringLiteral("check"), sql, params);
    }
    // Mark stores the job's id in Avs_Va_ID, so this counts how many times the work got past its
    // sending.
    static int Marks(const QString& id)
    {
        return Value(QStringLiteral("select count(*) from dbo.ApiVareSlettemerke where Avs_Va_ID = :Id"), {{QStringLiteral("Id"), id}}).toInt();
    }
    // The queue is returned unstarted. It has one thread, so the variables a work function
    // captures are written by one worker.
    static std::unique_ptr<TApiTaskQueue> Queue(TApiTaskQueue::Work work, int pollMs = 20)
    {
        auto queue = std::make_unique<TApiTaskQueue>(serviceLogin->Params(db->Name()),
                                                     TApiTaskQueueOptions{.Threads = 1, .LeaseMs = 3000, .PollMs = pollMs});
        queue->AddKind(kKind, std::move(work));
        return queue;
    }
    static TOutboundJobState WaitEnded(const QString& id)
    {
        // The lambda stores each state it reads, so after a timeout the last one seen is returned
        // and the caller's check of Status fails with it.
        TOutboundJobState state;
        WaitFor([&] { return (state = OutboundJobState(QStringLiteral("kari"), id, kKind)).Ended; }, 10000);
        return state;
    }
};

// The peer: what it was sent, and the job's mark, written as the job's owner after it answered.
struct Peer {
    // Atomic because the worker's thread counts it up while the test's thread reads it.
    std::atomic<int> Sends{0};
    QString Send()
    {
        return QStringLiteral("ref-%1").arg(++Sends);
    }
};

// The connection is the one the queue hands to the work. GetCurrentUser() there gives the job's
// owner, although the worker logged in as the service.
void Mark(TApiTask& task, const QString& connection)
{
    TDataSet::Exec(connection, QStringLiteral("insert into dbo.ApiVareSlettemerke (Avs_Va_ID, Avs_Bruker) values (:Id, GetCurrentUser())"),
                   {{QStringLiteral("Id"), task.Id()}});
}

TEST_F(OutboundWorkTest, AJobQueuedWithItsFilesIsCarriedOutAtOnceAndHandsBackItsFile)
{
    // peer and seen are captured by reference, so they are declared before the queue and outlive
    // it.
    Peer peer;
    QStringList seen;
    // An idle worker polls once a minute: only the queue's notice can wake it in time.
    const auto queue = Queue(
        [&](TApiTask& task, const QString& connection) {
            QByteArray joined;
            for (const TApiTask::File& f : task.Files()) {
                seen << f.Name;
                joined += f.Data;
            }
            // Sends under the step name peer and returns the peer's reference. The empty argument
            // means that there is no way to ask the peer; the last one is the error for an
            // uncertain outcome.
            const QString reference = SendOnce(
                task, QStringLiteral("peer"), [&] { return peer.Send(); }, {}, QStringLiteral("usikkert"));
            Mark(task, connection);
            task.SetResultFile(joined, QStringLiteral("svar.txt"), QStringLiteral("text/plain"));
            task.Log(QStringLiteral("Sendt som ") + reference);
        },
        60000);
    queue->Start();
    // With a poll of 60 seconds the next look would come far too late, so a job done within five
    // seconds was started by the notice.
    QThread::msleep(200); // the worker has looked once and waits

    QElapsedTimer took;
    took.start();
    // The second file starts with a zero byte; its length of 6 is given because the array would
    // otherwise end there.
    const QString id = QueueOutboundJob(
        QStringLiteral("kari"), TOutboundJob{.Kind = kKind,
                                             .Request = QJsonObject{{QStringLiteral("til"), QStringLiteral("a@b.no")}},
                                             .Files = {{QStringLiteral("a.txt"), QByteArray("første ")},
                                                       {QStringLiteral("b.bin"), QByteArray("\0andre", 6)}}});
    const TOutboundJobState state = WaitEnded(id);
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_EQ(state.Status, QStringLiteral("Ferdig")) << state.Error.toStdString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.bin")}));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from dbo.ApiOppgaveFil")).toInt(), 0) << "an ended job keeps no files";
    EXPECT_EQ(Value(QStringLiteral("select Avs_Bruker::text from dbo.ApiVareSlettemerke where Avs_Va_ID = :Id"), {{QStringLiteral("Id"), id}}).toString(),
              kari->Name())
        << "the mark is written as the job's owner";

    // Tried before kari fetches the outcome, since that removes the job and the call would then
    // fail for anyone.
    EXPECT_THROW(OutboundJobOutcome(QStringLiteral("ola"), id, kKind), Exception) << "another user's job is not there";
    const TOutboundOutcome outcome = OutboundJobOutcome(QStringLiteral("kari"), id, kKind);
    EXPECT_TRUE(outcome.Succeeded);
    // The first file is 8 bytes, as the ø takes two in UTF-8, and the second is 6: 14 together,
    // with the zero byte kept.
    EXPECT_EQ(outcome.File, QByteArray("første \0andre", 14));
    EXPECT_EQ(outcome.FileName, QStringLiteral("svar.txt"));
    EXPECT_EQ(outcome.Log, QStringList{QStringLiteral("Sendt som ref-1")});
    EXPECT_EQ(peer.Sends.load(), 1);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from dbo.ApiOppgave")).toInt(), 0) << "fetched and removed";
}

// The queueing call has ended its transaction when it returns, so even the owner comes too late
// with another file, although no worker has touched the job.
TEST_F(OutboundWorkTest, FilesGoOnlyWithTheJobInTheTransactionThatQueuedIt)
{
    // No worker: the job waits.
    const QString id = QueueOutboundJob(QStringLiteral("kari"), TOutboundJob{.Kind = kKind});
    const QVariantHash file{{QStringLiteral("ID"), id}, {QStringLiteral("Navn"), QStringLiteral("sen.txt")},
                            {QStringLiteral("Data"), QByteArray("x")}};
    EXPECT_THROW(TDataSet::Exec(QStringLiteral("kari"), QStringLiteral("select dbo.ApiOppgaveLeggFil(:ID, :Navn, :Data)"), file), Exception)
        << "a claimed job could run without it";
    EXPECT_THROW(TDataSet::Exec(QStringLiteral("ola"), QStringLiteral("select dbo.ApiOppgaveLeggFil(:ID, :Navn, :Data)"), file), Exception);
    EXPECT_THROW(TDataSet::SelectValue(QStringLiteral("kari"), QStringLiteral("select count(*) from dbo.ApiOppgaveFil")), Exception)
        << "a user reaches the files only through the functions";
    // The job is still waiting, so it can be cancelled, and a cancelled job has an outcome to
    // fetch like others that have ended.
    EXPECT_TRUE(CancelOutboundJob(QStringLiteral("kari"), id, kKind));
    const TOutboundOutcome outcome = OutboundJobOutcome(QStringLiteral("kari"), id, kKind);
    EXPECT_TRUE(outcome.Cancelled);
    EXPECT_EQ(outcome.Error, QStringLiteral("Oppgaven ble avbrutt"));
}

// A worker died after it had begun to contact the peer, or after the peer answered; another
// worker takes the job over once the lease has run out.
struct TakeOverCase {
    const char* Name;
    const char* Recorded;   // what the dead worker recorded
    const char* Answers;    // its answers as JSON
    // Two levels for three situations: the outer one empty means no check is given, the inner one
    // empty means the peer says it has nothing, and a value is the reference the peer found.
    std::optional<std::optional<QString>> PeerHasIt; // the check's answer; none: the peer cannot be asked
    int Sends;              // what the peer receives from the new worker
    bool Succeeds;
};

TEST_F(OutboundWorkTest, AJobTakenOverFromADeadWorkerReachesItsPeerOnce)
{
    const QString uncertain = QStringLiteral("Det er usikkert om e-posten ble sendt");
    // _begonnet names the step that was under way. In the last case it is forrige, so the step
    // peer was not begun and can be sent without asking; in the fourth it is peer itself, and with
    // no check the job must fail.
    const TakeOverCase cases[] = {
        {"the peer answered: only the marks are written", "Sendt", R"({"peer":"ref-gammel"})", std::nullopt, 0, true},
        {"begun, the peer has it", "Sendes", R"({"_begonnet":"peer"})", std::optional<QString>(QStringLiteral("ref-funnet")), 0, true},
        {"begun, the peer has not", "Sendes", R"({"_begonnet":"peer"})", std::optional<QString>(), 1, true},
        {"begun, the peer cannot be asked", "Sendes", R"({"_begonnet":"peer"})", std::nullopt, 0, false},
        {"another step begun: this one is sent", "Sendes", R"({"_begonnet":"forrige"})", std::nullopt, 1, true},
    };
    for (const TakeOverCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString id = QueueOutboundJob(QStringLiteral("kari"), TOutboundJob{.Kind = kKind});
        const QVariantHash dead{{QStringLiteral("ID"), id}, {QStringLiteral("Utsending"), QString::fromLatin1(c.Recorded)},
                                {QStringLiteral("Referanse"), QString::fromLatin1(c.Answers)}};
        ASSERT_EQ(Value(QStringLiteral("select ID from dbo.ApiOppgaveTa('død', '{Proeve}', interval '1 minute')")).toString(), id);
        // The record is made in the name of the worker that holds the claim, and the function
        // answers whether it was accepted.
        ASSERT_TRUE(Value(QStringLiteral("select dbo.ApiOppgaveUtsending(:ID, 'død', :Utsending, :Referanse)"), dead).toBool());
        // Ends the lease now rather than in a minute. returning 1 gives the update a row, which a
        // call that selects a value needs.
        Value(QStringLiteral("update dbo.ApiOppgave set Ao_LeieTil = clock_timestamp() - interval '1 second' where Ao_ID = :ID returning 1"),
              {{QStringLiteral("ID"), id}});

        // New for each case, so the count starts at zero and shows just what the second worker
        // sent.
        Peer peer;
        QString reference;
        const auto queue = Queue([&](TApiTask& task, const QString& connection) {
            // Left empty when the case has no answer; SendOnce then takes it that the peer cannot
            // be asked.
            std::function<std::optional<QString>()> check;
            if (c.PeerHasIt)
                check = [&] { return *c.PeerHasIt; };
            reference = SendOnce(task, QStringLiteral("peer"), [&] { return peer.Send(); }, check, uncertain);
            Mark(task, connection);
        });
        queue->Start();
        const TOutboundJobState state = WaitEnded(id);
        // Stopped before the results are read, so that the worker no longer writes to peer and
        // reference, and before the next case queues a job that its own queue is to take.
        queue->Stop();
        EXPECT_EQ(peer.Sends.load(), c.Sends);
        EXPECT_EQ(state.Status, QString::fromLatin1(c.Succeeds ? "Ferdig" : "Feilet"));
        // When the outcome is uncertain SendOnce throws, so the work never reaches Mark and the
        // job leaves no mark.
        EXPECT_EQ(Marks(id), c.Succeeds ? 1 : 0);
        if (!c.Succeeds)
            EXPECT_EQ(state.Error, uncertain);
        else
            EXPECT_FALSE(reference.isEmpty());
    }
}

} // namespace
