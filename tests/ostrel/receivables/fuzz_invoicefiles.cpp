// libFuzzer target of the supplier file readers: the first byte picks EDIFACT (both ways of
// cutting segments) or e2b, the rest is the file. Any bytes are read or refused with an
// Exception; the derived sums are read as the invoice control reads them. Never a crash or
// hang.
#include "ostrel/receivables/e2bdata.h"
#include "ostrel/receivables/edidata.h"

#include "core/exception.h"
#include "core/textfiledecode.h"

#include <cstddef>
#include <cstdint>

namespace {

void Touch(ostrel::receivables::TOrders& orders)
{
    for (auto& o : orders) {
        (void)o->Or_Ordresum();
        (void)o->Or_OrdresumInkMva();
        (void)o->Or_MvaBeregnes();
        (void)o->Or_MvaSats();
        for (int i = 0; i < o->Count(); ++i)
            (void)o->Items(i).ShowOrderLine();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace ostrel::receivables;
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    try {
        if (data[0] % 3 == 2) {
            TE2BData e2b;
            e2b.ParseE2BToOrder(bytes);
            Touch(e2b.E2BOrders);
        } else {
            TEDIData edi;
            const QString text = DecodeTextFileBytes(bytes);
            try {
                if (data[0] % 3 == 0)
                    edi.ParseMessageToOrder(text);
                else
                    edi.ParseMessage(text);
            } catch (const Exception&) {
            }
            Touch(edi.EdiOrders);
        }
    } catch (const Exception&) {
    }
    return 0;
}
