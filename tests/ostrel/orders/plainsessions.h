// Several sessions of the same plain user at once, each on its own connection to the test's
// database, for tests of writes that must be safe side by side.
#pragma once

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "../../support/testdatabase.h"

#include <QString>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

// Runs work(connection, number) in count sessions at once as role on database; returns how
// many of them were refused.
inline int InPlainSessions(int count, const QString& database, const QString& role,
                           const std::function<void(const QString& connection, int number)>& work)
{
    std::vector<std::thread> sessions;
    std::atomic<int> refused = 0;
    for (int s = 0; s < count; ++s)
        sessions.emplace_back([&, s] {
            const QString conn = QStringLiteral("sesjon%1").arg(s);
            auto p = ostrel::db::FromEnvironment();
            p.database = database;
            ostrel::db::Open(conn, p);
            try {
                TDataSet::SelectValue(conn, QStringLiteral("select set_config('role', :R, false)"), {{QStringLiteral("R"), role}});
                work(conn, s);
            } catch (const Exception&) {
                ++refused;
            }
            RemoveConnection(conn);
        });
    for (auto& t : sessions)
        t.join();
    return refused;
}
