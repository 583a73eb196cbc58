// libFuzzer targets of the settlement files. Built once per layout with OSTREL_FUZZ_FORMAT set
// to its number (1 to 14): any bytes are read as that layout into rows whose lines lie in the
// file, or refused with no row, a line in the file and a reason. Built with 0: the
// recognisers, whose answer is the first test that holds. Never a crash or a hang.
#include "ostrel/bank/readers/bankleser.h"

#include <cstddef>
#include <cstdint>

using namespace ostrel::bank;

namespace {

const TBankOppslagTabell& Butikk()
{
    static const TBankOppslagTabell butikk = [] {
        TBankOppslagTabell t;
        t.Nettbutikkavdeling = 5;
        t.AvdelingBrukerstedsNr = {{1, 1000001}, {5, 5550001}};
        t.Formidler = {{{1, 2}, QStringLiteral("D")}, {{1, 4}, QStringLiteral("U")}, {{3, 4}, std::nullopt}};
        t.Kasser = {{3, QStringLiteral("4711"), true}, {4, QStringLiteral("00815"), true}};
        t.Mva = {{1, TCurrency(25)}};
        t.Kontoplan = {{QStringLiteral("collectorbank"), 1920}};
        t.Ordre = {{12345, 3}};
        t.Betalinger = {{QStringLiteral("pay-1"), 3}};
        return t;
    }();
    return butikk;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray innhold(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList linjer = BankFilLinjer(innhold);
    const auto format = TBankFilFormat(OSTREL_FUZZ_FORMAT);
    if (format == TBankFilFormat::Ukjent) {
        const TBankFilFormat funnet = TBankRegler::Gjenkjenn(linjer);
        for (int n = 1; n < int(funnet == TBankFilFormat::Ukjent ? 15 : int(funnet)); ++n)
            if (TBankRegler::ErLayout(n, linjer))
                __builtin_trap();
        if (funnet != TBankFilFormat::Ukjent && !TBankRegler::ErLayout(int(funnet), linjer))
            __builtin_trap();
        return 0;
    }
    const TBankFilResultat r = LesBankFilSom(format, QStringLiteral("f"), innhold, linjer, Butikk());
    // A refusal may name the line that is missing after the last (the Klarna file's line 2), and
    // the XML reader counts a last line end as the start of a line.
    const int sisteLinje = int(linjer.size()) + 1;
    if (r.Feil) {
        if (!r.Rader.empty() || r.Feil->Grunn.isEmpty() || r.Feil->Linje < 0 || r.Feil->Linje > sisteLinje)
            __builtin_trap();
        return 0;
    }
    for (const TBankoppgjorLinje& rad : r.Rader)
        if (rad.Linje < 0 || rad.Linje > sisteLinje)
            __builtin_trap();
    return 0;
}
