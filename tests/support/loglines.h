// A log sink that keeps the rendered message of every entry, for tests that check what was
// logged.
#pragma once

#include "core/logging.h"

#include <QMutex>
#include <QStringList>

class TLinesSink : public ILogSink {
public:
    void Write(const ILogEntryPtr& entry) override
    {
        QMutexLocker lock(&FLock);
        FLines << entry->FormatTemplate();
    }
    void SyncAndClose() override {}
    QStringList Lines()
    {
        QMutexLocker lock(&FLock);
        return FLines;
    }

private:
    QMutex FLock;
    QStringList FLines;
};
