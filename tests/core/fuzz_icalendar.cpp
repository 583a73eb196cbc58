// libFuzzer target of the calendar reader: any bytes are read into events, each with a valid
// start, or refused with an Exception; the events read, written again, read back as as many.
// A crash, a hang, unbounded memory or any other exception is a fault.
#include "core/exception.h"
#include "core/icalendar.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QList<ostrel::TCalendarEvent> events;
    try {
        events = ostrel::ReadICalendar(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const Exception&) {
        return 0;
    }
    for (const ostrel::TCalendarEvent& e : events)
        if (!e.Start.isValid())
            __builtin_trap();
    if (ostrel::ReadICalendar(ostrel::WriteICalendar(events)).size() != events.size())
        __builtin_trap();
    return 0;
}
