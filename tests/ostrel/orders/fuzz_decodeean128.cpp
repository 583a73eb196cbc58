// libFuzzer target of the GS1-128 decoder: any text (bytes as Latin-1, so every separator
// character is reachable) decodes without a crash or hang, the same way twice, and leaves
// only values that came from the text: a GTIN that occurs in it, counts that are -1 or a
// non-negative 32-bit integer.
#include "ostrel/orders/tdecodeean128.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

bool CountIsSound(double v)
{
    return v == -1 || (v >= 0 && v <= std::numeric_limits<std::int32_t>::max() && std::floor(v) == v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString code = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    TDecodeEAN128 first;
    const bool ok = first.Decode(code);
    TDecodeEAN128 second;
    if (second.Decode(code) != ok || second.DecodedEAN13() != first.DecodedEAN13()
        || second.CountOfItems() != first.CountOfItems()
        || second.NumberOfUnitsContained() != first.NumberOfUnitsContained())
        __builtin_trap();
    if (!first.DecodedEAN13().isEmpty() && !code.contains(first.DecodedEAN13()))
        __builtin_trap();
    if (!CountIsSound(first.CountOfItems()) || !CountIsSound(first.NumberOfUnitsContained()))
        __builtin_trap();
    if (code.isEmpty() && ok)
        __builtin_trap();
    return 0;
}
