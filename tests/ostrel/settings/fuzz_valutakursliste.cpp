// libFuzzer target of the bank's exchange-rate list: any bytes read into a list (empty when they
// are no such list) whose every entry gives a rate or a Norwegian refusal. A crash, a hang,
// unbounded memory or any other exception is a fault.
#include "ostrel/settings/valutakursliste.h"

#include "core/exception.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace ostrel::settings;
    const TValutakursListe liste = LesValutakursListe(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const TValutakurs& kurs : liste.Kurser) {
        try {
            (void)KursAv(kurs);
        } catch (const Exception&) {
        }
    }
    return 0;
}
