// The Nets settlement reader on a generated file of 100,000 transaction records (a settlement,
// 100 batches of 1,000 transactions), from the file's bytes to its staging rows.
#include "ostrel/bank/readers/bankfil.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

namespace {

// Lays out a heading line, one settlement, then each batch line followed by its transactions. The
// text is written as single-byte characters from the start.
QByteArray NetsFil(int bunter, int transaksjoner)
{
    QByteArray ut;
    ut.reserve(qsizetype(bunter) * transaksjoner * 100 + 1000);
    ut += "SalgsstedOverskrift,Brukerstedsnr,Navn\r\n";
    ut += "Oppgj\xF8r,1000001,05.01.2026,NOK,1500.00,1470.00,30.00,OPP-1\r\n";
    int n = 0;
    for (int b = 0; b < bunter; ++b) {
        ut += "Bunt,Andel Visa,1000001,Butikk,05.01.2026,NOK,1000.00,980.00,20.00,0,0,B-" + QByteArray::number(b) + ",OPP-1\r\n";
        // The counter n runs on across batches, so T and R numbers stay unique. With 1,000 per
        // batch, b = 2 and t = 5 give n = 2005: amount 305.50, T2005, R2005, M65 and A23.
        for (int t = 0; t < transaksjoner; ++t, ++n)
            ut += "Transaksjon,1000001,04.01.2026,NOK," + QByteArray::number(100 + n % 900) + ".50,B-" + QByteArray::number(b) + ",T"
                  + QByteArray::number(n) + ",R" + QByteArray::number(n) + ",4925********1234,M" + QByteArray::number(n % 97)
                  + ",A" + QByteArray::number(n % 991) + ",Visa,OPP-1\r\n";
    }
    return ut;
}

void BM_NetsRead100k(benchmark::State& state)
{
    const QByteArray fil = NetsFil(100, 1000);
    const ostrel::bank::TBankOppslagTabell oppslag;
    for (auto _ : state) {
        const ostrel::bank::TBankFilResultat r = ostrel::bank::LesBankFil(QStringLiteral("nets.csv"), fil, oppslag);
        // 100,101 rows are 1 settlement, 100 batches and 100,000 transactions; the heading gives
        // none. A change to the arguments of NetsFil must change this number too.
        if (!r.Ok() || r.Rader.size() != 100101)
            state.SkipWithError("the file was not read whole");
        benchmark::DoNotOptimize(r.Rader.data());
    }
    state.SetBytesProcessed(state.iterations() * fil.size());
    // Counts transactions only, not the 101 other rows.
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_NetsRead100k)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
