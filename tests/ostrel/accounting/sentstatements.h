// The statements the program sends to the server while a TSentStatements lives, counted by a
// piece of their text: sentstatements.cpp defines libpq's sending calls again in the test
// program (its definitions come first, see ENABLE_EXPORTS in CMakeLists.txt).
#pragma once

#include <QString>
#include <QStringList>
#include <mutex>

namespace sent {
inline std::mutex gLock;
inline bool gOn = false;
inline QStringList gSql;
} // namespace sent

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
