// libFuzzer target of the hand terminal's two readers: any bytes read as "data.txt" (with
// either separator) give lines whose number holds neither the separator nor a line end and no
// more lines than the text has; any bytes read as a working copy give rows whose written copy
// reads back unchanged (once text the encoding cannot carry, such as a lone surrogate, is gone).
#include "ostrel/store/haandterminalrules.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace ostrel::store;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('\t')}) {
        const TDataFil fil = LesDataFil(bytes, separator);
        if (fil.Linjer.size() > fil.AntallLinjer)
            __builtin_trap();
        for (const TScannetLinje& l : fil.Linjer)
            if (l.Nummer.contains(separator) || l.Nummer.contains(QLatin1Char('\n')) || l.Nummer.contains(QLatin1Char('\r')))
                __builtin_trap();
    }
    const QList<TTerminalLinje> rows = LesArbeidskopi(SkrivArbeidskopi(LesArbeidskopi(bytes)));
    if (LesArbeidskopi(SkrivArbeidskopi(rows)) != rows)
        __builtin_trap();
    return 0;
}
