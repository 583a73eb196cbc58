// The statements the program sends to the server while a TSentStatements lives, counted by a
// piece of their text: libpq's sending calls are defined again by the test program (its
// definitions come first, see ENABLE_EXPORTS in CMakeLists.txt). Included by one source file
// of the program.
#pragma once

#include "../../../bench/pqinterpose.h"

#include <QString>
#include <QStringList>
#include <mutex>

namespace sent {
inline std::mutex gLock;
inline bool gOn = false;
inline QStringList gSql;
} // namespace sent

void ostrel::bench::OnSent(PGconn*, const char* sql, bool, int, const char* const*)
{
    std::lock_guard lock(sent::gLock);
    if (sent::gOn)
        sent::gSql << QString::fromUtf8(sql);
}

class TSentStatements {
public:
    TSentStatements()
    {
        std::lock_guard lock(sent::gLock);
        sent::gSql.clear();
        sent::gOn = true;
    }
    ~TSentStatements()
    {
        std::lock_guard lock(sent::gLock);
        sent::gOn = false;
    }
    // How many of the statements sent so far hold the text (case-blind).
    int Count(const QString& text) const
    {
        std::lock_guard lock(sent::gLock);
        int n = 0;
        for (const QString& s : sent::gSql)
            n += s.contains(text, Qt::CaseInsensitive) ? 1 : 0;
        return n;
    }
};
