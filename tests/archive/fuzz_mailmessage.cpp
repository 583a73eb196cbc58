// libFuzzer target of the mail reader: any bytes are read as an Internet message or an Outlook
// message file, or refused with an Exception. A message read has its embedded messages no
// deeper than the bound and its body within the size the view shows. A crash, a hang,
// unbounded memory or any other exception is a fault.
#include "archive/mailmessage.h"

#include "core/exception.h"

#include <cstddef>
#include <cstdint>

using namespace ostrel::archive;

namespace {

void Walk(const TMailMessage& m, int depth)
{
    if (depth > kMaxMessageDepth || CutBody(m.Body).size() > m.Body.size())
        __builtin_trap();
    for (const TMailAttachment& a : m.Attachments)
        if (a.Message)
            Walk(*a.Message, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        Walk(ReadMailBytes(bytes, QStringLiteral("fuzz")), 0);
    } catch (const Exception&) {
    }
    return 0;
}
