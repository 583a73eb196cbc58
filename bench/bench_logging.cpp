// Rendering of log entries, and what a log call through the queued file sink costs the
// caller while the writer keeps up (the queue is drained between batches, off the clock).
// Then the sustained cost per entry through the real sink chain (the logger, the queue and
// the rolling file the programs use, until every entry is in the file) against formatting
// the same line and writing it directly to an open file, taking turns.
#include "benchratio.h"

#include "core/logging.h"
#include "core/loggingsetup.h"
#include "core/loggingsinks.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kTemplate = QStringLiteral("e2b-xml-filen {FileName} ble opprettet for fakturanr. {InvoiceNo}");

void BM_CreateEntry(benchmark::State& state)
{
    for (auto _ : state) {
        TLogEntry e(llInformation, nullptr, kTemplate, {QStringLiteral("faktura_1042.xml"), 1042});
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_CreateEntry);

void BM_FormatTemplate(benchmark::State& state)
{
    TLogEntry e(llInformation, nullptr, kTemplate, {QStringLiteral("faktura_1042.xml"), 1042});
    for (auto _ : state)
        benchmark::DoNotOptimize(e.FormatTemplate());
}
BENCHMARK(BM_FormatTemplate);

void BM_FormatCompactJson(benchmark::State& state)
{
    TLogEntry e(llInformation, nullptr, kTemplate, {QStringLiteral("faktura_1042.xml"), 1042});
    e.WithArgument(QStringLiteral("Application"), QStringLiteral("Ostrel"));
    for (auto _ : state)
        benchmark::DoNotOptimize(e.FormatCompactJsonUtf8());
}
BENCHMARK(BM_FormatCompactJson);

void BM_LogCallThroughQueuedFileSink(benchmark::State& state)
{
    QTemporaryDir dir;
    TLogger logger;
    auto queued = std::make_shared<TQueuedSink>(std::make_shared<TFileSink>(dir.filePath(QStringLiteral("b.log"))), 100);
    logger.AddSink(queued);
    logger.WithProperty(QStringLiteral("Application"), QStringLiteral("Ostrel"));
    int inBatch = 0;
    for (auto _ : state) {
        logger.LogInformation(kTemplate, {QStringLiteral("faktura_1042.xml"), 1042});
        if (++inBatch == 90) {
            state.PauseTiming();
            queued->SyncAndClose();
            inBatch = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_LogCallThroughQueuedFileSink)->Unit(benchmark::kMicrosecond);

// The sustained comparison; entries per batch.
constexpr int kEntries = 1000;

void CompareSustained()
{
    QTemporaryDir dir;
    TLogger logger;
    WithRollingFileSink(logger, dir.filePath(QStringLiteral("Ostrel.log")));
    logger.WithProperty(QStringLiteral("Application"), QStringLiteral("Ostrel"));
    QFile direct(dir.filePath(QStringLiteral("direct.log")));
    direct.open(QIODevice::WriteOnly | QIODevice::Append);
    using namespace ostrel::bench;
    const TSide sinks{"logger through queue and rolling file sink", [&] {
                          for (int i = 0; i < kEntries; ++i)
                              logger.LogInformation(kTemplate, {QStringLiteral("faktura_1042.xml"), 1042 + i});
                          logger.SyncAndClose(); // until every entry is in the file
                      }};
    const TSide bare{"format the line, write it to an open file", [&] {
                         for (int i = 0; i < kEntries; ++i) {
                             const QString line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs) +
                                                  QStringLiteral(" INF e2b-xml-filen \"faktura_1042.xml\" ble opprettet for fakturanr. %1")
                                                      .arg(1042 + i);
                             direct.write(line.toUtf8() + "\r\n");
                             direct.flush();
                         }
                     }};
    const int rounds = Rounds(15);
    const TComparison c = CompareInterleaved(sinks, bare, rounds, 1);
    TComparison perEntry = c;
    perEntry.SubjectMs /= kEntries;
    perEntry.BaselineMs /= kEntries;
    Report("Logger, sustained cost per entry (ms per entry)", sinks, bare, perEntry, 0, rounds, kEntries);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CompareSustained();
    return 0;
}
