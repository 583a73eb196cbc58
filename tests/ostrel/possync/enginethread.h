// Runs an engine's run on a worker thread of its own, as a window does, and waits (handling
// this thread's events, so queued signals arrive) until its log ends with doneLine or 20 s
// have passed. The engine is deleted with the thread. Returns the log lines that reached
// this thread, the error lines among them and whether the run got to doneLine.
#pragma once

#include "ostrel/possync/ostrelpos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

struct TEngineRunLog {
    bool Done = false;
    QStringList Lines;
    QStringList Errors;
};

inline TEngineRunLog RunOnWorkerThread(ostrel::possync::TOstrelPos* engine, const char* method, const QString& doneLine)
{
    using ostrel::possync::TOstrelPos;
    QThread worker;
    TEngineRunLog log;
    QObject receiver;
    QObject::connect(engine, &TOstrelPos::LogLine, &receiver, [&log, doneLine](const QString& line, bool isError) {
        log.Done = log.Done || line.endsWith(doneLine);
        log.Lines << line;
        if (isError)
            log.Errors << line;
    }, Qt::QueuedConnection);
    engine->moveToThread(&worker);
    QObject::connect(&worker, &QThread::finished, engine, &QObject::deleteLater);
    worker.start();
    QMetaObject::invokeMethod(engine, method, Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    while (!log.Done && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    worker.quit();
    worker.wait();
    QCoreApplication::processEvents();
    return log;
}

inline bool RunFetchOnWorkerThread(ostrel::possync::TOstrelPos* engine)
{
    return RunOnWorkerThread(engine, "ExecuteOppgjor", QStringLiteral("Fullført oppgjør")).Done;
}
