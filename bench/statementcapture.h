// The statements a piece of the program sends, written down with their parameter values and
// connections by the program's own definitions of libpq's sending calls (pqinterpose.h), and
// sent again with PQexec or PQexecParams, every value read: the baseline of the benchmarks that
// compare a piece of work with the same statements through libpq. A statement the program sent
// inside a pipeline goes alone. Included by one source file of the program (it defines OnSent);
// the program is linked with ENABLE_EXPORTS so that its definitions come before libpq's.
#pragma once

#include "pqinterpose.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ostrel::bench {

// One call sent to the server while capturing: the text, its parameter values (none for a
// simple query) and the connection it went on.
struct TSent {
    PGconn* Conn = nullptr;
    std::string Sql;
    bool Simple = false;
    std::vector<std::optional<std::string>> Values;
};

namespace capture {
inline std::mutex gLock;
inline bool gCapturing = false;
inline std::vector<TSent> gSent;
} // namespace capture

inline void StartCapture()
{
    std::lock_guard lock(capture::gLock);
    capture::gSent.clear();
    capture::gCapturing = true;
}

inline std::vector<TSent> StopCapture()
{
    std::lock_guard lock(capture::gLock);
    capture::gCapturing = false;
    std::vector<TSent> sent;
    sent.swap(capture::gSent);
    return sent;
}

// Sends the captured statements one by one and reads every value; aborts on an error.
inline void Replay(const std::vector<TSent>& sent)
{
    for (const TSent& s : sent) {
        PGresult* r = nullptr;
        if (s.Simple) {
            r = PQexec(s.Conn, s.Sql.c_str());
        } else {
            std::vector<const char*> values;
            for (const auto& v : s.Values)
                values.push_back(v ? v->c_str() : nullptr);
            r = PQexecParams(s.Conn, s.Sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        }
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "%s\n%s\n", PQresultErrorMessage(r), s.Sql.c_str());
            std::abort();
        }
        for (int row = 0; row < PQntuples(r); ++row)
            for (int c = 0; c < PQnfields(r); ++c)
                benchmark::DoNotOptimize(PQgetvalue(r, row, c));
        PQclear(r);
    }
}

// The first line of each statement, for a listing.
inline void PrintStatements(const std::vector<TSent>& sent)
{
    for (const TSent& s : sent) {
        std::string line = s.Sql.substr(0, 110);
        for (char& c : line)
            if (c == '\n')
                c = ' ';
        std::printf("  %s\n", line.c_str());
    }
}

} // namespace ostrel::bench

void ostrel::bench::OnSent(PGconn* conn, const char* sql, bool simple, int n, const char* const* values)
{
    std::lock_guard lock(capture::gLock);
    if (!capture::gCapturing)
        return;
    TSent s{conn, sql, simple, {}};
    for (int i = 0; i < n; ++i)
        s.Values.push_back(values && values[i] ? std::optional<std::string>(values[i]) : std::nullopt);
    capture::gSent.push_back(std::move(s));
}
