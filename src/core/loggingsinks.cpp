#include "core/loggingsinks.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <ctime>

// ---------------------------------------------------------------------------------------

TSeqSink::TSeqSink(const QString& url, const QString& apiKey)
{
    FUrl = url;
    if (!FUrl.endsWith(QLatin1Char('/')))
        FUrl += QLatin1Char('/');
    FUrl += QStringLiteral("api/events/raw?clef");
    if (FUrl.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        FApiKey = apiKey.toUtf8();
}

void TSeqSink::Write(const ILogEntryPtr& Entry)
{
    // The network stack needs an event loop; without an application object the entry is lost.
    if (!QCoreApplication::instance())
        return;
    // After a failed request the server gets a rest: entries of the next half minute are
    // dropped at once, so a server that is down cannot hold up the writer (or the program's
    // end) for the full time-out of every queued entry.
    if (std::chrono::steady_clock::now() < FRetryAfter)
        return;
    const QByteArray body = Entry->FormatCompactJsonUtf8();
    QNetworkAccessManager manager; // a new client per entry
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request{QUrl(FUrl)};
    request.setTransferTimeout(FTimeoutMs);
    if (FUrl.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setProtocol(QSsl::TlsV1_2OrLater);
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(tls);
    }
    // The media type of the event format; without one Qt would send a form content type.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/vnd.serilog.clef"));
    if (!FApiKey.isEmpty())
        request.setRawHeader(QByteArrayLiteral("X-Seq-ApiKey"), FApiKey);
    QNetworkReply* reply = manager.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(FTimeoutMs + 1000);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!reply->isFinished())
        reply->abort();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && status == 0)
        FRetryAfter = std::chrono::steady_clock::now() + std::chrono::seconds(30); // unreachable
    else
        FRetryAfter = {};
    reply->readAll(); // read and discarded; errors are swallowed
    delete reply;
}

// ---------------------------------------------------------------------------------------

TFileSink::TFileSink(const QString& filename)
{
    const QString folder = QFileInfo(filename).absolutePath();
    if (QDir().mkpath(folder))
        FFilename = filename;
}

void TFileSink::Write(const ILogEntryPtr& Entry)
{
    if (FFilename.isEmpty())
        return;
    QFile f(FFilename);
    if (!f.open(QIODevice::ReadWrite))
        return;
    QByteArray line;
    if (f.size() > 0 && f.seek(f.size() - 1) && f.read(1) != "\n")
        line = "\r\n"; // the last entry was torn off
    line += Entry->FormatTemplate().toUtf8();
    line += "\r\n";
    f.seek(f.size());
    f.write(line);
}

// ---------------------------------------------------------------------------------------

TRollingFileSink::TRollingFileSink(const QString& filename, Clock clock)
    : FBaseFilename(filename), FClock(std::move(clock))
{
    if (!FClock)
        FClock = [] { return QDateTime::currentDateTime(); };
    FNextRollover = FClock();
}

void TRollingFileSink::Write(const ILogEntryPtr& Entry)
{
    const QDateTime now = FClock();
    if (now >= FNextRollover || !FCurrentSink) {
        FNextRollover = QDateTime(now.date().addDays(1), QTime(0, 0));
        const QFileInfo base(FBaseFilename);
        const QString suffix = base.suffix().isEmpty() ? QString() : QLatin1Char('.') + base.suffix();
        const QString name = base.path() + QLatin1Char('/') + base.completeBaseName() + QLatin1Char('_') +
                             now.date().toString(QStringLiteral("yyyyMMdd")) + suffix;
        FCurrentSink = std::make_shared<TFileSink>(name);
    }
    FCurrentSink->Write(Entry);
}

void TRollingFileSink::SyncAndClose()
{
    if (FCurrentSink)
        FCurrentSink->SyncAndClose();
}

QString TRollingFileSink::CurrentFilename() const
{
    return FCurrentSink ? FCurrentSink->Filename() : QString();
}

// ---------------------------------------------------------------------------------------

TQueuedSink::TQueuedSink(ILogSinkPtr Sink, int QueueSize)
    : FSink(std::move(Sink)), FQueueSize(std::max(1, QueueSize))
{
    // A QThread, not a bare std::thread, so the log-server sink has an event dispatcher.
    FThread = QThread::create([this] { Run(); });
    FThread->setObjectName(QStringLiteral("LogWriter"));
    FThread->start();
}

TQueuedSink::~TQueuedSink()
{
    SyncAndClose();
    {
        std::lock_guard lock(FMutex);
        FStop = true;
    }
    FNotEmpty.notify_all();
    FNotFull.notify_all();
    FThread->wait();
    delete FThread;
}

void TQueuedSink::Write(const ILogEntryPtr& Entry)
{
    std::unique_lock lock(FMutex);
    FNotFull.wait(lock, [this] { return int(FQueue.size()) < FQueueSize || FStop; });
    if (FStop)
        return;
    FQueue.push_back(Entry);
    lock.unlock();
    FNotEmpty.notify_one();
}

void TQueuedSink::SyncAndClose()
{
    std::unique_lock lock(FMutex);
    FIdle.wait(lock, [this] { return (FQueue.empty() && !FBusy) || FStop; });
}

bool TQueuedSink::DrainWithin(int ms)
{
    // Polls with try_lock and nanosleep, both safe in a signal handler; the writer thread
    // keeps writing meanwhile. Gives up when the crash stopped the writer itself.
    const timespec step{0, 10 * 1000 * 1000};
    for (int waited = 0;; waited += 10) {
        if (FMutex.try_lock()) {
            const bool done = FQueue.empty() && !FBusy;
            FMutex.unlock();
            if (done)
                return true;
        }
        if (waited >= ms || std::this_thread::get_id() == FWriter.load())
            return false;
        nanosleep(&step, nullptr);
    }
}

void TQueuedSink::Run()
{
    FWriter = std::this_thread::get_id();
    for (;;) {
        ILogEntryPtr entry;
        {
            std::unique_lock lock(FMutex);
            FNotEmpty.wait(lock, [this] { return !FQueue.empty() || FStop; });
            if (FQueue.empty())
                break; // stopping and nothing left
            entry = std::move(FQueue.front());
            FQueue.pop_front();
            FBusy = true;
        }
        FNotFull.notify_one();
        try {
            FSink->Write(entry);
        } catch (...) {
            // The wrapped sink's failure costs only this entry.
        }
        entry.reset();
        {
            std::lock_guard lock(FMutex);
            FBusy = false;
        }
        FIdle.notify_all();
    }
    FIdle.notify_all();
}
