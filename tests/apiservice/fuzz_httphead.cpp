// libFuzzer target of the REST service's request reader: the bytes of a connection are read
// into heads and bodies as the connection does (at most a head's worth buffered before a head
// is complete, then the body's length), once all at once and once in pieces of a size the first
// byte picks. Both must give the same requests and refusals, each head must take bytes from the
// buffer, a body never exceeds the limit, and a refused head ends the connection. A crash, a
// hang or unbounded memory is a fault.
#include "apihttphead.h"

#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

constexpr qint64 kMaxBody = 4096;

// What the connection makes of the bytes, arriving piece bytes at a time.
QStringList Requests(const QByteArray& input, qsizetype piece)
{
    QStringList out;
    QByteArray buffer;
    qsizetype arrived = 0, taken = 0; // of the input
    qint64 body = -1;                 // bytes of the body still to come; -1 while reading a head
    while (true) {
        if (body < 0) {
            // The connection reads no more than a head's worth until the head is complete.
            const qsizetype room = std::max<qsizetype>(0, kApiMaxHeadBytes - buffer.size());
            const qsizetype n = std::min(room, arrived - taken);
            buffer += input.mid(taken, n);
            taken += n;
            const qsizetype filled = buffer.size();
            std::optional<TApiHttpHead> head = TakeApiHttpHead(buffer, kMaxBody);
            if (head) {
                if (head->RefusalStatus == 0 && buffer.size() > filled - 4)
                    __builtin_trap(); // a head read without taking its blank line
                if (head->RefusalStatus) {
                    out << QStringLiteral("refused %1 %2").arg(head->RefusalStatus).arg(head->Refusal);
                    return out;
                }
                const TApiHttpRequest& r = head->Request;
                if (r.Method.isEmpty() || head->BodyLength < 0 || head->BodyLength > kMaxBody)
                    __builtin_trap();
                out << QStringLiteral("%1 /%2 ?%3 auth=%4 body=%5 close=%6 continue=%7")
                           .arg(QString::fromLatin1(r.Method), r.Path, r.Query, QString::fromLatin1(r.Authorization))
                           .arg(head->BodyLength)
                           .arg(head->CloseAfter)
                           .arg(head->ExpectContinue);
                body = head->BodyLength;
                if (head->CloseAfter)
                    return out; // nothing after this request is read
                continue;
            }
            if (buffer.size() >= kApiMaxHeadBytes)
                __builtin_trap(); // a full buffer must have been refused
        } else {
            const qint64 fromBuffer = std::min<qint64>(body, buffer.size());
            buffer.remove(0, fromBuffer);
            body -= fromBuffer;
            const qsizetype n = std::min<qsizetype>(body, arrived - taken);
            taken += n;
            body -= n;
            if (body == 0) {
                body = -1;
                continue;
            }
        }
        if (arrived == input.size())
            return out; // waits for more that never comes
        arrived = std::min(input.size(), arrived + piece);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const qsizetype piece = data[0] % 16 + 1;
    if (Requests(input, input.size() + 1) != Requests(input, piece))
        __builtin_trap();
    return 0;
}
