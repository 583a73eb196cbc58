// libFuzzer target of the e2b reader: any input either reads into a document, whose text is
// then written and read again, or is refused with an Exception; a crash, a hang or unbounded
// memory is a fault.
#include "einvoice/e2bnodes.h"

#include "core/exception.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TXMLDocument doc;
    try {
        doc.LoadFromXML(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const Exception&) {
        return 0;
    }
    const QString xml = doc.XML();
    TXMLDocument again;
    again.LoadFromXML(xml.toUtf8());
    if (again.XML() != xml)
        __builtin_trap();
    // The typed model over whatever was read.
    const TXMLInterchangeType root(doc.DocumentElement().Element());
    for (int i = 0; i < root.Invoice().Count(); ++i) {
        const TXMLInvoiceType inv = root.Invoice().Items(i);
        (void)inv.InvoiceHeader().Buyer().Name();
        try {
            (void)inv.NumberOfLines();
        } catch (const Exception&) {
        }
    }
    return 0;
}
