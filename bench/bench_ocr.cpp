// Throughput of the OCR giro reader on a generated file of about 100 MB: one transmission of
// assignments of 1,000 payments each, with end records that add up.
#include "ostrel/receivables/ocr.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>

namespace {

// Pads on the right with zeros to 80 characters and adds CR LF, so a record takes 82 bytes. A
// longer string is not cut, so the fields passed in must add up to at most 80.
QByteArray Record(const QString& s)
{
    return s.leftJustified(80, QLatin1Char('0')).toLatin1() + "\r\n";
}

// Pads on the left with zeros, so Num(42, 7) gives 0000042. A value wider than the field is kept
// whole and would shift the fields after it.
QString Num(qint64 v, int width)
{
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

QByteArray GiroFile(int assignments)
{
    QByteArray out;
    out.reserve(qsizetype(assignments) * 2002 * 82 + 200);
    out += Record(QStringLiteral("NY000010") + QStringLiteral("00008080") + QStringLiteral("0000042") + QStringLiteral("00012345"));
    // The count starts at 1 for the start record just written, and the end record adds itself: one
    // assignment gives 1 + 2,002 + 1 = 2,004. The total needs 64 bits, since 600 assignments of
    // 10,499,500 make 6,299,700,000.
    qint64 total = 0, records = 1;
    int trans = 0;
    for (int a = 0; a < assignments; ++a) {
        out += Record(QStringLiteral("NY090020000000001") + Num(a + 1, 7) + QStringLiteral("98765432109"));
        qint64 sum = 0;
        for (int t = 0; t < 1000; ++t) {
            ++trans;
            const qint64 ore = 10000 + t;
            out += Record(QStringLiteral("NY091430") + Num(trans, 7) + QStringLiteral("1512260115100001") + QStringLiteral("0") +
                          Num(ore, 17) + Num(trans, 25));
            out += Record(QStringLiteral("NY091431") + Num(trans, 7) + QStringLiteral("00000000010000000010000000141226") +
                          QStringLiteral("12345678903"));
            sum += ore;
        }
        out += Record(QStringLiteral("NY090088") + Num(1000, 8) + Num(2002, 8) + Num(sum, 17) + QStringLiteral("151226151226151226"));
        total += sum;
        records += 2002;
    }
    out += Record(QStringLiteral("NY000089") + Num(trans, 8) + Num(records + 1, 8) + Num(total, 17) + QStringLiteral("151226"));
    return out;
}

void BM_OcrRead(benchmark::State& state)
{
    // Built ahead of the loop, so generating the file is not timed.
    const QByteArray file = GiroFile(600); // 600 × 2,002 records × 82 bytes ≈ 98.5 MB
    for (auto _ : state) {
        ostrel::receivables::TOcr ocr;
        ocr.Read(file);
        benchmark::DoNotOptimize(ocr.TransaksjonCount());
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_OcrRead)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
