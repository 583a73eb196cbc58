#include "testutil.h"
#include "core/exception.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>
#include <algorithm>

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

bool WaitPatiently(const std::function<bool()>& condition)
{
    int pauseMs = 5;
    while (!condition()) {
        WaitFor([] { return false; }, pauseMs); // events only
        pauseMs = std::min(2 * pauseMs, 200);
    }
    return true;
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Kan ikke skrive ") + path);
    f.write(content);
}

QString ProgramDir()
{
    return QProcessEnvironment::systemEnvironment().value(QStringLiteral("OSTREL_BIN_DIR"));
}
