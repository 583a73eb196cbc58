// libFuzzer target of the data-link file reader: any bytes give a connection text or one of
// the reader's errors, never a crash; the text keeps no empty line and no line that begins
// with ";" or "["; and the login read from it either stands or is refused with an Exception.
#include "ostrel/possync/udlfile.h"

#include "core/exception.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString text;
    try {
        text = ostrel::possync::UdlConnectionString(bytes, QStringLiteral("Ostrel.UDL"));
    } catch (const Exception&) {
        return 0;
    }
    if (!text.isEmpty())
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('[')))
                __builtin_trap();
    try {
        // A file that does not exist is no file its owner alone reads: a password is refused.
        const auto login = ostrel::possync::UdlLogin(text, QStringLiteral("/nonexistent/Ostrel.UDL"));
        if (!login.Password.isEmpty() || login.Database.isEmpty())
            __builtin_trap();
    } catch (const Exception&) {
    }
    return 0;
}
