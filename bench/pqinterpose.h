// libpq's sending calls (PQexec, PQsendQuery, PQexecParams, PQsendQueryParams) defined again
// to tell OnSent of each call before passing it on to libpq's own (the next definition), for
// a library preloaded into a program or a program whose definitions come before libpq's.
// Included by one source file of the program, which defines OnSent.
#pragma once

#include <dlfcn.h>
#include <libpq-fe.h>

namespace ostrel::bench {

// One call: the text, whether a simple query (no parameters), and its parameter values.
void OnSent(PGconn* conn, const char* sql, bool simple, int nParams, const char* const* values);

namespace interpose {

inline thread_local int tDepth = 0; // libpq's own calls of the functions below are not told twice

struct TEnter {
    TEnter() { ++tDepth; }
    ~TEnter() { --tDepth; }
};

inline void Tell(PGconn* conn, const char* sql, bool simple, int n, const char* const* values)
{
    if (tDepth == 1 && sql)
        OnSent(conn, sql, simple, n, values);
}

template <typename F>
F Next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace interpose
} // namespace ostrel::bench

extern "C" {

PGresult* PQexec(PGconn* conn, const char* query)
{
    using namespace ostrel::bench::interpose;
    const TEnter enter;
    Tell(conn, query, true, 0, nullptr);
    static auto next = Next<PGresult* (*)(PGconn*, const char*)>("PQexec");
    return next(conn, query);
}

int PQsendQuery(PGconn* conn, const char* query)
{
    using namespace ostrel::bench::interpose;
    const TEnter enter;
    Tell(conn, query, true, 0, nullptr);
    static auto next = Next<int (*)(PGconn*, const char*)>("PQsendQuery");
    return next(conn, query);
}

PGresult* PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                       const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                       int resultFormat)
{
    using namespace ostrel::bench::interpose;
    const TEnter enter;
    Tell(conn, command, false, nParams, paramValues);
    static auto next = Next<PGresult* (*)(PGconn*, const char*, int, const Oid*, const char* const*, const int*,
                                          const int*, int)>("PQexecParams");
    return next(conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats, resultFormat);
}

int PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                      const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                      int resultFormat)
{
    using namespace ostrel::bench::interpose;
    const TEnter enter;
    Tell(conn, command, false, nParams, paramValues);
    static auto next = Next<int (*)(PGconn*, const char*, int, const Oid*, const char* const*, const int*,
                                    const int*, int)>("PQsendQueryParams");
    return next(conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats, resultFormat);
}

} // extern "C"
