// libFuzzer target of the readers of the shipping service's answers: any input is either refused
// (no XML, or nested too deep), or an answer whose consignment ids, package numbers and pick-up
// point are read without a crash; the same bytes as a batch file read back into lines. A crash,
// a hang or unbounded memory is a fault.
#include "ostrel/documents/cargonizer.h"
#include "ostrel/documents/fileforms.h"
#include "ostrel/documents/forwarderbooking.h"

#include "core/exception.h"

#include <QDomDocument>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)ostrel::documents::BatchFileLines(bytes);
    QDomDocument doc;
    try {
        doc = ostrel::documents::ParseShippingAnswer(bytes);
    } catch (const Exception&) {
        return 0;
    }
    const ostrel::documents::TBookingAnswer answer = ostrel::documents::ReadBookingAnswer(doc);
    // Packages are read only from an answer that could be read whole.
    if (!answer.Error.isEmpty() && !answer.Packages.isEmpty())
        __builtin_trap();
    Tservice_partner partner{QStringLiteral("112233")};
    (void)ostrel::documents::ApplyPickUpPoint(doc, partner);
    return 0;
}
