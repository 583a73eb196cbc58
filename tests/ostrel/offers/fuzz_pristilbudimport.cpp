// libFuzzer target of the offer-line import file: any bytes decode and parse in every layout
// without a crash or hang, either into rows or into one fault that names a line; every row has
// the format's number of values, comes from a line of the text and keeps its article as written.
#include "ostrel/offers/pristilbudimportrules.h"

#include "core/exception.h"
#include "core/textfiledecode.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace ostrel::offers;
    const QString text = DecodeTextFileBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const qsizetype lines = text.count(QLatin1Char('\n')) + text.count(QLatin1Char('\r')) + 1;
    const struct {
        TImportFormat format;
        int values;
    } formats[] = {{TImportFormat::PrisKostprisMengde, 3}, {TImportFormat::Rabatt, 1}, {TImportFormat::Pris, 1},
                   {TImportFormat::Gruppe, 2}};
    for (const auto& f : formats) {
        try {
            for (const TImportRow& row : ParseImportFile(text, f.format, 2)) {
                if (row.Values.size() != f.values || row.Line < 1 || row.Line > lines || row.VaId.trimmed().isEmpty())
                    __builtin_trap();
            }
        } catch (const Exception& e) {
            if (!e.Message().startsWith(QStringLiteral("Linje ")))
                __builtin_trap();
        }
    }
    return 0;
}
