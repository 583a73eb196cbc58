// libFuzzer target of the OCR giro reader: any bytes either read into a transmission whose
// end records add up, or are refused with one message naming a record; never a crash or hang.
#include "ostrel/receivables/ocr.h"

#include "core/exception.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace ostrel::receivables;
    TOcr ocr;
    try {
        ocr.Read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const Exception& e) {
        if (!e.Message().startsWith(QStringLiteral("OCR-filen kan ikke leses inn. Record ")) || ocr.DataLoaded())
            __builtin_trap();
        return 0;
    }
    for (const TOppdragItem& o : ocr.Forsendelse()->Oppdrag) {
        TCurrency sum;
        for (const TTransaksjon& t : o.Transaksjoner)
            sum += t.BelopPost1.Belop;
        if (o.SluttRecord.AntallTranser != o.Transaksjoner.size() || o.SluttRecord.SumBelop != sum)
            __builtin_trap();
    }
    return 0;
}
