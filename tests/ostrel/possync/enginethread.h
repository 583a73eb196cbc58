// Runs an engine's fetch on a worker thread of its own, as a window does, and waits (handling
// this thread's events, so queued signals arrive) until its log says the run is done. The
// engine is deleted with the thread. Returns whether the run ended within 20 s.
#pragma once

#include "ostrel/possync/ostrelpos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

inline bool RunFetchOnWorkerThread(ostrel::possync::TOstrelPos* engine)
{
    using ostrel::possync::TOstrelPos;
    QThread worker;
    bool done = false;
    QObject receiver;
    QObject::connect(engine, &TOstrelPos::LogLine, &receiver, [&done](const QString& line, bool) {
        done = done || line.endsWith(QStringLiteral("Fullført oppgjør"));
    }, Qt::QueuedConnection);
    engine->moveToThread(&worker);
    QObject::connect(&worker, &QThread::finished, engine, &QObject::deleteLater);
    worker.start();
    QMetaObject::invokeMethod(engine, "ExecuteOppgjor", Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    worker.quit();
    worker.wait();
    return done;
}
