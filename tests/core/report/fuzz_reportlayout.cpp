// libFuzzer target of the report layout's text form, as layout files are imported: any text
// either reads into a layout or is refused with an ELayoutError; a layout read, written and
// read again writes the same text. A crash, a hang, unbounded memory or any other exception is
// a fault.
#include "core/report/reportlayoutformat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace ostrel::report;
    TReportLayout layout;
    try {
        layout = ParseLayout(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const ELayoutError&) {
        return 0;
    }
    const QString written = WriteLayout(layout);
    if (WriteLayout(ParseLayout(written)) != written)
        __builtin_trap();
    return 0;
}
