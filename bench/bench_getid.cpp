// Counter numbers from 16 programs at once: 16 processes of this program each log in with the
// data module and take numbers with GetID, against pgbench running the same function with
// 16 clients. Rounds alternate between the two; each side's time is its wall time for the
// round without logging in (pgbench's "without initial connection time"). Every number our
// side got is collected and duplicates are counted; for pgbench the counter must have moved
// by exactly the number of calls. Goal: no duplicates and a ratio of at most 1.2. A third
// side, the same 16 worker processes sending the statement with bare libpq, shows what the
// processes themselves cost against pgbench's threads.
//
// Run with PGHOST/PGPORT set (var/pgenv.sh) and pgbench on the path (postgresql-contrib).
#include "benchratio.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dbupgrade.h"
#include "core/exception.h"

#include <QCoreApplication>
#include <libpq-fe.h>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace {

// Used for the workers and for pgbench's clients and threads, so both sides keep the same load.
// The labels in main's report spell out 16 as text and must follow a change.
constexpr int kProcesses = 16;

// Raw nanoseconds, since the workers print these values and the parent process subtracts one
// worker's from another's.
qint64 Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A worker: logs in, says "ready", waits for a line, takes the numbers, then prints its
// start and end (steady clock, shared by all processes) and the numbers it got.
// With bare libpq the worker sends the statement itself, for comparison with the same
// processes.
int Worker(const QString& database, int calls, bool bare)
{
    // Just one of the two is set, depending on bare; the loop below uses module to tell which way
    // to go.
    std::unique_ptr<TdmDataModul> module;
    PGconn* conn = nullptr;
    if (bare) {
        // Only the database is named here; libpq takes host and port from the environment. The
        // search path matches the one RunPgbench sets.
        const QByteArray info = "dbname=" + database.toUtf8() + " options='-c search_path=dbo,public'";
        conn = PQconnectdb(info.constData());
        if (PQstatus(conn) != CONNECTION_OK)
            throw Exception(QString::fromUtf8(PQerrorMessage(conn)));
    } else {
        module = std::make_unique<TdmDataModul>();
        module->WindowsAuthentication = true;
        module->SetsDatabase(database);
        module->Connect();
    }
    std::printf("ready\n");
    // stdout is a pipe here and therefore buffered. Without the flush "ready" would stay in this
    // process while the parent waits for it and this one waits for the parent.
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    std::vector<int> ids;
    // Room is made beforehand so that the timed loop doesn't allocate for the list.
    ids.reserve(size_t(calls));
    const qint64 start = Now();
    for (int i = 0; i < calls; ++i) {
        if (module) {
            ids.push_back(module->GetID(QStringLiteral("Bench_ID")));
        } else {
            const char* values[] = {"Bench_ID"};
            // The final 0 asks for the result as text, which is why atoi reads it.
            PGresult* r = PQexecParams(conn, "select dbo.GetID($1)", 1, nullptr, values, nullptr, nullptr, 0);
            ids.push_back(atoi(PQgetvalue(r, 0, 0)));
            PQclear(r);
        }
    }
    // Taken before the connection is closed and the numbers are printed, so neither counts as time
    // spent on GetID.
    const qint64 end = Now();
    if (conn)
        PQfinish(conn);
    // RunOurs relies on this order: one line with start and end, then one number per line.
    std::printf("%lld %lld\n", static_cast<long long>(start), static_cast<long long>(end));
    for (int id : ids)
        std::printf("%d\n", id);
    return 0;
}

// Ok starts as false, so each early return in RunOurs and RunPgbench reports a failed round
// without setting anything.
struct TRound {
    double Ms = 0;
    int Duplicates = 0;
    bool Ok = false;
};

// Runs one round in three steps: start the workers and wait until all are logged in, release them,
// then gather times and numbers. The caller keeps seen from round to round, so a number given out
// again in a later round counts as a duplicate too.
TRound RunOurs(const QString& program, const QString& database, int calls, QSet<int>& seen, bool bare)
{
    TRound round;
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < kProcesses; ++i) {
        auto p = std::make_unique<QProcess>();
        // Error text goes straight to this program's stderr, which leaves the workers' stdout with
        // nothing but the lines parsed below.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(program, {bare ? QStringLiteral("--bare-worker") : QStringLiteral("--worker"), database,
                           QString::number(calls)});
        workers.push_back(std::move(p));
    }
    // No worker is released until all have reported, so logins don't overlap the measurement. If
    // one is silent for 30 seconds the round fails, and destroying the QProcess objects kills the
    // workers still running.
    for (auto& p : workers)
        while (!p->canReadLine())
            if (!p->waitForReadyRead(30000))
                return round;
    // Takes "ready" out of the buffer; otherwise it would be read as the line of times below.
    for (auto& p : workers)
        p->readLine();
    for (auto& p : workers) {
        p->write("go\n");
        p->waitForBytesWritten();
    }
    // Start values that any real time replaces: the earliest start and the latest end are wanted.
    qint64 first = std::numeric_limits<qint64>::max(), last = 0;
    for (auto& p : workers) {
        if (!p->waitForFinished(120000) || p->exitCode() != 0)
            return round;
        const QList<QByteArray> lines = p->readAllStandardOutput().split('\n');
        const QList<QByteArray> times = lines.value(0).split(' ');
        first = std::min(first, times.value(0).toLongLong());
        last = std::max(last, times.value(1).toLongLong());
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines[i].isEmpty())
                continue;
            const int id = lines[i].toInt();
            if (seen.contains(id))
                ++round.Duplicates;
            seen.insert(id);
        }
    }
    // Wall time of the whole group: workers running from 10 to 50 ms and from 12 to 55 ms make a
    // round of 45 ms.
    round.Ms = double(last - first) / 1e6;
    round.Ok = true;
    return round;
}

int Counter(const QString& connection)
{
    return TDataSet::SelectValue(connection,
                                 QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'Bench_ID'"))
        .toInt();
}

// pgbench doesn't show the numbers it got, so duplicates are worked out from how far the counter
// moved. Nothing else may take Bench_ID numbers during the call.
TRound RunPgbench(const QString& script, const QString& database, int calls, const QString& connection)
{
    TRound round;
    const int before = Counter(connection);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // pgbench connects through libpq, which reads PGOPTIONS. The value replaces one inherited from
    // the environment, for this child process only.
    env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c search_path=dbo,public"));
    p.setProcessEnvironment(env);
    // -n is needed because pgbench would otherwise try to vacuum its own standard tables, which a
    // custom script doesn't create. -t counts per client, hence the multiplication for total
    // below.
    p.start(QStringLiteral("pgbench"), {QStringLiteral("-n"), QStringLiteral("-c"), QString::number(kProcesses),
                                        QStringLiteral("-j"), QString::number(kProcesses), QStringLiteral("-t"),
                                        QString::number(calls), QStringLiteral("-f"), script, database});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", p.readAllStandardError().constData());
        return round;
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // The round fails if pgbench words this line differently, since no other figure leaves out the
    // connection time.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("tps = ([0-9.]+) \\(without initial connection time\\)")).match(out);
    if (!m.hasMatch())
        return round;
    const int total = kProcesses * calls;
    // Turns the rate back into wall time: 1,600 calls at 8,000 per second took 200 ms.
    round.Ms = total / m.captured(1).toDouble() * 1000.0;
    round.Duplicates = total - (Counter(connection) - before); // each call must move the counter by one
    round.Ok = true;
    return round;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Must come before the database is made, because RunOurs starts this same program and its
    // workers are to use the existing one.
    if (args.value(1) == QStringLiteral("--worker") || args.value(1) == QStringLiteral("--bare-worker")) {
        try {
            return Worker(args.value(2), args.value(3).toInt(), args.value(1) == QStringLiteral("--bare-worker"));
        } catch (const Exception& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
            return 1;
        }
    }

    const QString database = QStringLiteral("ostrel_bench_getid_%1").arg(getpid());
    const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/ostreldb"));
    if (QProcess::execute(tool, {QStringLiteral("--recreate"), QStringLiteral("--demo"), database}) != 0) {
        std::fprintf(stderr, "Kunne ikke lage databasen %s med %s\n", qPrintable(database), qPrintable(tool));
        return 1;
    }
    // Stays 1 unless all rounds succeed and the goals are met.
    int status = 1;
    {
        auto params = ostrel::db::FromEnvironment();
        params.database = database;
        const QString connection = QStringLiteral("bench");
        // Stays open through the rounds, as RunPgbench reads the counter over it before and after
        // each run.
        ostrel::db::Open(connection, params);
        TDataSet::Exec(connection,
                       QStringLiteral("insert into LedigID (LI_Attributt, LI_NesteLedigeID) values ('Bench_ID', 1)"));
        QTemporaryDir folder;
        const QString script = folder.filePath(QStringLiteral("getid.sql"));
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write("select dbo.GetID('Bench_ID');\n");
        // Closing writes out the buffered text, so pgbench finds the full script.
        f.close();

        const int rounds = ostrel::bench::Rounds(9), calls = 100;
        std::vector<double> ours, bare, theirs;
        int ourDuplicates = 0, theirDuplicates = 0;
        QSet<int> seen, seenBare;
        bool ok = true;
        for (int r = 0; r < rounds && ok; ++r) {
            // The three take turns, each first in every third round.
            for (int k = 0; k < 3 && ok; ++k) {
                // Round 0 runs the sides as 0, 1, 2, round 1 as 1, 2, 0 and round 2 as 2, 0, 1. A
                // failed side clears ok, which ends both loops.
                const int side = (r + k) % 3;
                if (side == 0) {
                    const TRound t = RunOurs(app.applicationFilePath(), database, calls, seen, false);
                    ok = t.Ok;
                    ours.push_back(t.Ms);
                    ourDuplicates += t.Duplicates;
                } else if (side == 1) {
                    const TRound t = RunOurs(app.applicationFilePath(), database, calls, seenBare, true);
                    ok = t.Ok;
                    bare.push_back(t.Ms);
                } else {
                    const TRound t = RunPgbench(script, database, calls, connection);
                    ok = t.Ok;
                    theirs.push_back(t.Ms);
                    theirDuplicates += t.Duplicates;
                }
            }
        }
        if (ok) {
            ostrel::bench::TComparison c;
            // Medians are divided by the numbers taken in a round, 16 times 100: a round of 160 ms
            // becomes 0.1 ms per number.
            const double total = kProcesses * calls;
            c.SubjectMs = ostrel::bench::Median(ours) / total;
            c.BaselineMs = ostrel::bench::Median(theirs) / total;
            c.Ratio = c.SubjectMs / c.BaselineMs;
            // The functions are left empty because the times have already been taken; the sides
            // only supply names here.
            const bool met = ostrel::bench::Report(
                QStringLiteral("GetID from %1 processes, %2 calls each (time per number)").arg(kProcesses).arg(calls).toStdString(),
                {"Ostrel data module, 16 processes", {}}, {"pgbench -c 16 -j 16, same function", {}}, c, 1.2, rounds, calls);
            // seen holds each number once, so adding the duplicates gives all numbers received:
            // 14,400 after nine rounds.
            std::printf("  duplicates: %d of %d numbers (pgbench: %d)\n", ourDuplicates, int(seen.size()) + ourDuplicates,
                        theirDuplicates);
            std::printf("  the same 16 processes with bare libpq: %.3f ms per number, ratio to pgbench %.2f\n",
                        ostrel::bench::Median(bare) / total, ostrel::bench::Median(bare) / ostrel::bench::Median(theirs));
            // The bare libpq side is only shown for comparison and doesn't affect the exit code.
            status = met && ourDuplicates == 0 && theirDuplicates == 0 ? 0 : 1;
        } else {
            std::fprintf(stderr, "En runde feilet\n");
        }
        // Closed before the drop below, since PostgreSQL refuses a plain drop of a database that
        // still has sessions.
        QSqlDatabase::database(connection, false).close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Drop(database);
    return status;
}
