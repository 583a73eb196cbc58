/*
 * Tests the log sinks from single file lines up to the complete setup from an ini file. File sinks
 * write into temporary folders and are read back as bytes, while the Seq sinks post to a fake
 * server inside the test process. The queued sink hands entries to a writer of its own, so its
 * tests must close, destroy or drain it before they count what was written. The last tests work on
 * the shared Logger(), whose sinks and properties are cleared after each of them.
 */
#include "core/applicationpath.h"
#include "core/logging.h"
#include "core/loggingsetup.h"
#include "core/loggingsinks.h"
#include "../fakes/fakelogserver.h"
#include "../support/testutil.h"
#include "../support/tlsfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

ILogEntryPtr entry(const QString& text)
{
    // The level matters to the file tests, which look for INF in the written line.
    return std::make_shared<TLogEntry>(llInformation, nullptr, text, TLogValues{});
}

TEST(FileSink, AppendsUtf8LinesWithCrLfAndCreatesFolders)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Log/2024/5/Ostrel.log"));
    TFileSink sink(file);
    sink.Write(entry(QStringLiteral("første")));
    sink.Write(entry(QStringLiteral("andre")));
    const QByteArray content = ReadFile(file);
    const QList<QByteArray> lines = content.split('\n');
    // Splitting at the line feed leaves the carriage return on each line and an empty part after
    // the last one, so two entries give three parts.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(" INF første\r")) << content.constData();
    EXPECT_TRUE(lines[1].endsWith(" INF andre\r"));
    // These three bytes are the UTF-8 byte order mark, which must not open the file.
    EXPECT_FALSE(content.startsWith("\xEF\xBB\xBF"));
}

TEST(FileSink, FolderThatCannotBeMadeDisablesTheSinkSilently)
{
    QTemporaryDir dir;
    // An ordinary file stands where a folder is needed, so the path below it cannot be created.
    // The sink shows this by an empty Filename, and later writes are dropped without an exception.
    WriteFile(dir.filePath(QStringLiteral("blocker")), "a file, not a folder");
    TFileSink sink(dir.filePath(QStringLiteral("blocker/sub/x.log")));
    EXPECT_TRUE(sink.Filename().isEmpty());
    EXPECT_NO_THROW(sink.Write(entry(QStringLiteral("lost"))));
}

TEST(RollingFileSink, RollsAtLocalMidnight)
{
    QTemporaryDir dir;
    QDateTime now(QDate(2024, 5, 17), QTime(23, 59, 59, 999));
    // The sink reads its clock through this lambda, which holds now by reference: assigning to now
    // moves the sink's time. It starts on the last millisecond of 17 May and is then set to the
    // first moment of the 18th.
    TRollingFileSink sink(dir.filePath(QStringLiteral("Log/2024/5/Ostrel.log")), [&now] { return now; });
    sink.Write(entry(QStringLiteral("old day")));
    now = QDateTime(QDate(2024, 5, 18), QTime(0, 0));
    sink.Write(entry(QStringLiteral("new day")));
    // The date goes between the base name and the extension, so Ostrel.log becomes
    // Ostrel_20240517.log in the same folder.
    const QByteArray oldDay = ReadFile(dir.filePath(QStringLiteral("Log/2024/5/Ostrel_20240517.log")));
    const QByteArray newDay = ReadFile(dir.filePath(QStringLiteral("Log/2024/5/Ostrel_20240518.log")));
    EXPECT_TRUE(oldDay.contains("old day") && !oldDay.contains("new day"));
    EXPECT_TRUE(newDay.contains("new day") && !newDay.contains("old day"));
}

// A sink whose writes wait until the test lets them through.
class GateSink : public ILogSink {
public:
    // Starts without permits, so the first Write blocks until the test releases some. Each entry
    // uses up one permit.
    QSemaphore gate;
    // Atomic because the queue's writer counts while the test's own thread reads.
    std::atomic<int> written{0};
    void Write(const ILogEntryPtr&) override
    {
        gate.acquire();
        ++written;
    }
    void SyncAndClose() override {}
};

TEST(QueuedSink, CallersWaitOnlyWhenHundredAreQueued)
{
    auto gate = std::make_shared<GateSink>();
    auto queued = std::make_shared<TQueuedSink>(gate, 100);
    std::atomic<int> pushed{0};
    // The producer needs its own thread, as it will block in Write while the test watches the
    // counter.
    QThread* producer = QThread::create([&] {
        for (int i = 0; i < 150; ++i) {
            queued->Write(entry(QStringLiteral("e")));
            // Counted after Write has returned, so the call that is stuck is not included: 1 entry
            // with the writer and 100 in the queue make 101.
            ++pushed;
        }
    });
    producer->start();
    // One entry is with the writer, 100 wait in the queue, the producer is stuck on the next.
    ASSERT_TRUE(WaitFor([&] { return pushed.load() == 101; }));
    // Reaching 101 does not show that the producer stopped there. The pause gives it time to run
    // on if nothing held it back, and the count is then checked again.
    QThread::msleep(100);
    EXPECT_EQ(pushed.load(), 101);
    // More permits than the 150 entries, so the writer does not stop at the gate again.
    gate->gate.release(1000);
    producer->wait();
    delete producer;
    // When the producer is done, entries may still be queued. Closing writes them out, so the
    // count must come after it.
    queued->SyncAndClose();
    EXPECT_EQ(gate->written.load(), 150);
}

TEST(QueuedSink, DestroyingWritesWhatIsQueued)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("q.log"));
    {
        // The sink lives only in this block. Its destruction at the closing brace has to empty the
        // queue, because the file is read straight afterwards with no waiting.
        auto queued = std::make_shared<TQueuedSink>(std::make_shared<TFileSink>(file), 100);
        for (int i = 0; i < 50; ++i)
            queued->Write(entry(QStringLiteral("linje %1").arg(i)));
    }
    const QList<QByteArray> lines = ReadFile(file).split('\n');
    ASSERT_EQ(lines.size(), 51);
    EXPECT_TRUE(lines[49].contains("linje 49"));
}

// A program that stopped in the middle of an entry left a line without its end: the next
// entry starts on a line of its own.
TEST(FileSink, AnEntryAfterATornLineStartsItsOwnLine)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("torn.log"));
    WriteFile(file, "2024-05-17 11:45:10.123 +02:00 INF hel\r\n2024-05-17 11:45:11.000 +02:00 INF avbr");
    TFileSink sink(file);
    sink.Write(entry(QStringLiteral("neste")));
    sink.Write(entry(QStringLiteral("siste")));
    const QList<QByteArray> lines = ReadFile(file).split('\n');
    // The whole line, the torn line, two new entries and the empty part after the last line end
    // make five. The torn line has been given its missing line end, not removed.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[1].endsWith("INF avbr\r"));
    EXPECT_TRUE(lines[2].contains("neste"));
    EXPECT_TRUE(lines[3].contains("siste"));
    EXPECT_TRUE(lines[4].isEmpty());
}

// The crash path cannot wait on locks: it polls until the writer has written what is queued.
TEST(QueuedSink, TheCrashPathDrainsWhatIsQueued)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("crash.log"));
    {
        TLogger logger;
        // The logger and its sinks are still alive when the file is read further down, so the
        // lines must come from the drain and not from a destructor.
        logger.AddSink(std::make_shared<TQueuedSink>(std::make_shared<TFileSink>(file), 100));
        for (int i = 0; i < 60; ++i)
            logger.LogInformation(QStringLiteral("linje {Nr}"), {i});
        logger.DrainAfterCrash(10000);
        const QList<QByteArray> lines = ReadFile(file).split('\n');
        ASSERT_EQ(lines.size(), 61) << "written before the drain returned";
        EXPECT_TRUE(lines[59].contains("linje 59"));
    }
}

TEST(SeqSink, PostsOneCompactEventPerEntryToTheRawEndpoint)
{
    TFakeLogServer server;
    const struct {
        QString base;
        QString key;
        QString query;
    } cases[] = {{server.BaseUrl(), QString(), QStringLiteral("clef")},
                 // over plain http the key stays at home
                 {server.BaseUrl() + QLatin1Char('/'), QStringLiteral("k3y"), QStringLiteral("clef")}};
    // The server keeps the requests of both rounds, so the number waited for grows from 1 to 2.
    int expected = 0;
    for (const auto& c : cases) {
        TSeqSink sink(c.base, c.key);
        auto e = std::make_shared<TLogEntry>(llWarning, nullptr, QStringLiteral("Lager {Nr}"), TLogValues{4});
        // A fixed UTC time makes the "@t" text the same in any time zone, which the comparison of
        // the whole body needs.
        e->SetTimestamp(QDateTime(QDate(2024, 5, 17), QTime(11, 45, 10, 123), Qt::UTC));
        sink.Write(e);
        ASSERT_TRUE(server.WaitForRequests(++expected));
        const auto r = server.Requests().last();
        EXPECT_EQ(r.method, "POST");
        // The second base address ends in a slash, and the path must still come out with a single
        // one.
        EXPECT_EQ(r.path, QStringLiteral("/api/events/raw"));
        EXPECT_EQ(r.query, c.query);
        EXPECT_EQ(r.body, R"({"@t":"2024-05-17T11:45:10.123Z","@mt":"Lager {Nr}","@l":"Warning","Nr":4})");
        for (const auto& [name, value] : r.headers)
            EXPECT_NE(name.toLower(), "x-seq-apikey");
    }
}

TEST(SeqSink, TlsChecksTheCertificate)
{
    TTestCertificates certs;
    TFakeLogServer server(certs.Server(), certs.ServerKey());
    // The scheme is in capitals on purpose: it must be recognised as TLS whatever its case.
    const QString upper = QStringLiteral("HTTPS://127.0.0.1:%1").arg(server.Port());
    TSeqSink sink(upper, QString());
    sink.SetTimeout(3000);
    // Not trusted yet: nothing arrives and the call returns.
    EXPECT_NO_THROW(sink.Write(entry(QStringLiteral("untrusted"))));
    EXPECT_TRUE(server.Requests().isEmpty());
    // The failed sink rests: the next entry is dropped without a request.
    certs.TrustInThisProcess();
    // The CA is trusted by now, so a request could succeed; that none arrives shows the sink
    // itself is holding back.
    sink.Write(entry(QStringLiteral("resting")));
    EXPECT_TRUE(server.Requests().isEmpty());
    // With the site's CA trusted, the capitalised scheme still goes over TLS.
    TSeqSink trusted(upper, QStringLiteral("k&y#1"));
    trusted.Write(entry(QStringLiteral("trusted")));
    ASSERT_TRUE(server.WaitForRequests(1));
    const auto request = server.Requests().first();
    EXPECT_TRUE(request.body.contains("trusted"));
    EXPECT_EQ(request.rawQuery, QStringLiteral("clef")) << "the key never stands in the address";
    QByteArray key;
    for (const auto& [name, value] : request.headers)
        if (name.toLower() == "x-seq-apikey")
            key = value;
    // The characters & and # have a meaning of their own in an address; in the header the key
    // arrives unchanged.
    EXPECT_EQ(key, "k&y#1");
}

TEST(SeqSink, UnreachableServerLosesEntrySilently)
{
    quint16 port;
    {
        // The server lives just long enough to be given a port. Once it is destroyed nothing
        // listens there, and the sink below meets a refused connection.
        TFakeLogServer closed;
        port = closed.Port();
    }
    TSeqSink sink(QStringLiteral("http://127.0.0.1:%1").arg(port), QStringLiteral("k"));
    QElapsedTimer t;
    t.start();
    EXPECT_NO_THROW(sink.Write(entry(QStringLiteral("x"))));
    EXPECT_LT(t.elapsed(), 5000);
}

// Logger() is shared by the whole process, so sinks and properties left by one test would reach
// the next. TearDown also runs when a test has failed half-way.
class SetupLoggingTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Logger().ClearSinks();
        Logger().ClearProperties();
    }
};

TEST_F(SetupLoggingTest, IniGivesServerFileAndPropertiesAndTheStartEntry)
{
    TFakeLogServer server;
    QTemporaryDir dir;
    const QString logFile = dir.filePath(QStringLiteral("Log/Test.log"));
    const QString ini = dir.filePath(QStringLiteral("Test.ini"));
    // Written by hand: names in any case, a comma in a value.
    WriteFile(ini, QStringLiteral("; logging\n[logging]\nsequrl=%1\nSeqApiKey=hemmelig-n0kkel\nFilename=%2\n"
                                  "Tenant=Kjede AS, Oslo\nENVIRONMENT=test\n")
                       .arg(server.BaseUrl(), logFile)
                       .toUtf8());
    SetupLogging(QStringLiteral("Test"), ini, QString(), QString());
    // One sink for the server and one for the file, both named in the ini file.
    EXPECT_EQ(Logger().SinkCount(), 2);
    // Must come before the checks: they read the server's requests and the file without waiting,
    // so the sinks have to be finished with the start entry.
    Logger().ClearSinks();

    ASSERT_EQ(server.Requests().size(), 1);
    const QJsonObject ev = QJsonDocument::fromJson(server.Requests().first().body).object();
    EXPECT_EQ(ev.value(QStringLiteral("@mt")).toString(),
              QStringLiteral("Started logging from {ApplicationPath} version {ApplicationVersion}, running as {User} on {MachineName}"));
    EXPECT_EQ(ev.value(QStringLiteral("ApplicationPath")).toString(), GetExeName());
    EXPECT_EQ(ev.value(QStringLiteral("ApplicationVersion")).toString(), QStringLiteral(OSTREL_VERSION_STRING));
    EXPECT_EQ(ev.value(QStringLiteral("User")).toString(), CurrentUserName());
    EXPECT_EQ(ev.value(QStringLiteral("Application")).toString(), QStringLiteral("Test"));
    EXPECT_EQ(ev.value(QStringLiteral("Tenant")).toString(), QStringLiteral("Kjede AS, Oslo"));
    // The ini file spells the name ENVIRONMENT, but the property is sent under its usual spelling.
    EXPECT_EQ(ev.value(QStringLiteral("Environment")).toString(), QStringLiteral("test"));

    const QString dayFile = dir.filePath(QStringLiteral("Log/Test_%1.log").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    const QByteArray text = ReadFile(dayFile);
    EXPECT_TRUE(text.contains(QStringLiteral(" INF Started logging from \"%1\" version \"%2\", running as ")
                                  .arg(GetExeName(), QStringLiteral(OSTREL_VERSION_STRING))
                                  .toUtf8()))
        << text.constData();
    // The key travels only to the server.
    EXPECT_FALSE(text.contains("hemmelig"));
    EXPECT_FALSE(server.Requests().first().body.contains("hemmelig"));
}

TEST_F(SetupLoggingTest, NoIniAndNoDefaultFileMeansNoSinks)
{
    // The ini file does not exist and the default file name is empty, so neither source gives a
    // sink.
    SetupLogging(QStringLiteral("Test"), QStringLiteral("/nonexistent/Test.ini"), QString(), QString());
    EXPECT_EQ(Logger().SinkCount(), 0);
    EXPECT_NO_THROW(Logger().LogInformation(QStringLiteral("discarded")));
}

} // namespace
