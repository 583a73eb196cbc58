// The database side of the window benchmarks: a demo database of the benchmark's own, made by
// the ostreldb beside it and filled with its data, and the baseline's way of sending one
// statement with libpq and reading every value.
#pragma once

#include "core/dataset.h"
#include "core/dbconnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <unistd.h>
#include <vector>

namespace ostrel::bench {

// Windows draw offscreen unless a platform is named; called before the application is made.
inline void OffscreenUnlessSet()
{
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// The windows' remembered layouts go to a folder of the run's own while this lives.
class TRunSettings {
public:
    TRunSettings() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FDir.path()); }

private:
    QTemporaryDir FDir;
};

// "ostrel_bench_<name>_<pid>" made afresh with the demo data and then fill run on it as the
// superuser; empty (with the reason printed) when it could not be made.
inline QString CreateDemoDatabase(const char* name, const QString& fill)
{
    const QString database = QStringLiteral("ostrel_bench_%1_%2").arg(QString::fromLatin1(name)).arg(getpid());
    const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/ostreldb"));
    if (QProcess::execute(tool, {QStringLiteral("--recreate"), QStringLiteral("--demo"), database}) != 0) {
        std::fprintf(stderr, "Kunne ikke lage databasen %s med %s\n", qPrintable(database), qPrintable(tool));
        return {};
    }
    auto params = ostrel::db::FromEnvironment();
    params.database = database;
    ostrel::db::Open(QStringLiteral("fill"), params);
    TDataSet::Exec(QStringLiteral("fill"), fill);
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return database;
}

// The libpq connection under a connection of Qt Sql.
inline PGconn* PgConnOf(const QString& connection)
{
    return *static_cast<PGconn* const*>(QSqlDatabase::database(connection).driver()->handle().constData());
}

// Sends one statement with its parameters as text (nullptr for null) and reads every value;
// gives the first row's first value (empty when the statement returns no rows).
inline QByteArray ExecAndReadAll(PGconn* conn, const QByteArray& sql, const std::vector<const char*>& values)
{
    PGresult* r = PQexecParams(conn, sql.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "%s\n%s\n", PQresultErrorMessage(r), sql.constData());
        std::abort();
    }
    for (int row = 0; row < PQntuples(r); ++row)
        for (int c = 0; c < PQnfields(r); ++c)
            benchmark::DoNotOptimize(PQgetvalue(r, row, c));
    const QByteArray first = PQntuples(r) > 0 && PQnfields(r) > 0 ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
    PQclear(r);
    return first;
}

// One statement of a dataset's SQL as the server gets it: $n in place of the named parameters,
// whose names stand in ParamNames in $n order.
struct TCapturedStatement {
    QByteArray Sql;
    QStringList ParamNames;
};

inline QList<TCapturedStatement> CaptureStatements(const QString& sql)
{
    QList<TCapturedStatement> statements;
    QStringList names;
    for (const TSqlStatement& s : TDataSet::SqlStatements(sql, &names)) {
        TCapturedStatement st{s.Text.toUtf8(), {}};
        for (int p : s.Params)
            st.ParamNames << names.value(p);
        statements << st;
    }
    return statements;
}

} // namespace ostrel::bench
