// The log sinks: the log server (one compact JSON event per HTTP POST), a text file, a file
// that rolls over every day, and the queued sink that moves any of them onto a writer
// thread of its own behind a bounded queue. Sinks swallow their own failures: logging
// never disturbs the program.
#pragma once

#include "core/logging.h"

#include <QDateTime>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <atomic>
#include <thread>

class QThread;

// Posts each entry to <base>/api/events/raw?clef. https addresses use TLS 1.2 or later with
// the server's certificate and host name checked against the system's CAs. The API key
// travels in the X-Seq-ApiKey header, and only over https: an http address gets the entries
// without the key, so the key never crosses the network in the clear nor stands in an address
// that proxies and server logs keep.
class TSeqSink final : public ILogSink {
public:
    TSeqSink(const QString& url, const QString& apiKey);
    void Write(const ILogEntryPtr& Entry) override;
    void SyncAndClose() override {}
    // Milliseconds a single request may take before the entry is given up.
    void SetTimeout(int ms) { FTimeoutMs = ms; }

    // The header the key travels in; empty for an http address or without a key.
    const QByteArray& ApiKeyHeader() const { return FApiKey; }
    const QString& Url() const { return FUrl; }

private:
    QString FUrl;
    QByteArray FApiKey;
    int FTimeoutMs = 5000;
    std::chrono::steady_clock::time_point FRetryAfter{}; // no request before this moment
};

// Appends each entry's text line and CR LF to one file, opening and closing it per entry. A
// file whose last line was torn (a program that stopped in the middle of writing) gets its
// line end first, so the entry starts a line of its own.
class TFileSink final : public ILogSink {
public:
    explicit TFileSink(const QString& filename);
    void Write(const ILogEntryPtr& Entry) override;
    void SyncAndClose() override {}
    const QString& Filename() const { return FFilename; } // empty when the folder failed

private:
    QString FFilename;
};

// A file per day: Log/2024/5/Ostrel.log writes Log/2024/5/Ostrel_20240517.log on 17 May.
class TRollingFileSink final : public ILogSink {
public:
    using Clock = std::function<QDateTime()>; // local time now
    explicit TRollingFileSink(const QString& filename, Clock clock = {});
    void Write(const ILogEntryPtr& Entry) override;
    void SyncAndClose() override;
    QString CurrentFilename() const;

private:
    QString FBaseFilename;
    QDateTime FNextRollover;
    std::shared_ptr<TFileSink> FCurrentSink;
    Clock FClock;
};

// Hands entries to a writer thread through a queue of QueueSize entries. A log call waits
// only while the queue is full. Destroying the sink writes what is queued, then ends the thread.
class TQueuedSink final : public ILogSink {
public:
    TQueuedSink(ILogSinkPtr Sink, int QueueSize);
    ~TQueuedSink() override;
    void Write(const ILogEntryPtr& Entry) override;
    // Waits until the queue is empty and the writer has finished the entry it was writing.
    void SyncAndClose() override;
    bool DrainWithin(int ms) override;

private:
    void Run();

    ILogSinkPtr FSink;
    const int FQueueSize;
    mutable std::mutex FMutex;
    std::condition_variable FNotEmpty;
    std::condition_variable FNotFull;
    std::condition_variable FIdle;
    std::deque<ILogEntryPtr> FQueue;
    bool FBusy = false;
    bool FStop = false;
    QThread* FThread = nullptr;
    std::atomic<std::thread::id> FWriter{}; // compared on the crash path without Qt's help
};
