// Preloaded into a program by bench_ostrelstart (LD_PRELOAD): writes every statement the
// program sends through libpq to the file OSTREL_SQL_CAPTURE names, as psql can run it (the
// parameters written in as literals), then passes the call on to libpq. It stops writing
// when the program says on its standard output that its main window is shown, so the file
// holds what the program sent before that moment.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "pqinterpose.h"

namespace {

std::mutex gLock;
std::atomic<bool> gShown{false}; // the main window has been shown: nothing more is written
std::string Literal(const char* value)
{
    if (!value)
        return "NULL";
    std::string out = "'";
    for (const char* p = value; *p; ++p) {
        if (*p == '\'')
            out += '\'';
        out += *p;
    }
    return out + "'";
}

// $n replaced by its value, from the highest number down so $1 does not take $10's place.
void Write(const char* command, int nParams, const char* const* values)
{
    const char* file = std::getenv("OSTREL_SQL_CAPTURE");
    if (!file || !command || gShown.load())
        return;
    std::string sql = command;
    for (int n = nParams; n >= 1; --n) {
        const std::string mark = "$" + std::to_string(n);
        const std::string literal = Literal(values ? values[n - 1] : nullptr);
        for (size_t at = sql.find(mark); at != std::string::npos; at = sql.find(mark, at + literal.size())) {
            const size_t after = at + mark.size();
            if (after < sql.size() && sql[after] >= '0' && sql[after] <= '9') {
                at += 1;
                continue;
            }
            sql.replace(at, mark.size(), literal);
        }
    }
    std::lock_guard lock(gLock);
    if (FILE* f = std::fopen(file, "a")) {
        std::fprintf(f, "%s;\n", sql.c_str());
        std::fclose(f);
    }
}

constexpr char kShownLine[] = "Hovedvinduet vises";

using ostrel::bench::interpose::Next;

} // namespace

void ostrel::bench::OnSent(PGconn*, const char* sql, bool, int nParams, const char* const* values)
{
    Write(sql, nParams, values);
}

extern "C" {

// The line the program writes when its main window is shown (fputs of a constant may reach
// the library as fwrite).
size_t fwrite(const void* data, size_t size, size_t count, FILE* stream)
{
    if (stream == stdout && size * count >= sizeof kShownLine - 1
        && std::string_view(static_cast<const char*>(data), size * count).find(kShownLine) != std::string_view::npos)
        gShown.store(true);
    static auto next = Next<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
    return next(data, size, count, stream);
}

int fputs(const char* text, FILE* stream)
{
    if (stream == stdout && std::strstr(text, kShownLine))
        gShown.store(true);
    static auto next = Next<int (*)(const char*, FILE*)>("fputs");
    return next(text, stream);
}

} // extern "C"
