// Rendering of log entries, and what a log call through the queued file sink costs the
// caller while the writer keeps up (the queue is drained between batches, off the clock).
#include "core/logging.h"
#include "core/loggingsinks.h"

#include <QCoreApplication>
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
