/*
 * Cuts one request head off the front of the buffer and turns it into plain values, or into a
 * refusal with status and message. The request line is judged first, then the fields in order,
 * then the length rules, and the first rule broken decides the answer. An empty result means more
 * bytes are needed and the caller should try again with a longer buffer.
 */
#include "apihttphead.h"

#include <cstring>

namespace {

bool IsToken(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    // Where char is signed, bytes above 127 are negative and fail the first test; where it is
    // unsigned, the second catches them. A zero byte must fail before strchr, which would find it
    // as the terminator.
    for (const char c : text)
        if (c <= ' ' || c >= 127 || std::strchr("()<>@,;:\\\"/[]?={}", c))
            return false;
    return true;
}

TApiHttpHead Refused(int status, const QString& message)
{
    TApiHttpHead head;
    head.RefusalStatus = status;
    head.Refusal = message;
    return head;
}

} // namespace

std::optional<TApiHttpHead> TakeApiHttpHead(QByteArray& buffer, qint64 maxBodyBytes)
{
    // Blank lines between requests are allowed.
    while (buffer.startsWith("\r\n"))
        buffer.remove(0, 2);
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (buffer.size() >= kApiMaxHeadBytes)
            return Refused(431, QStringLiteral("Forespørselens hode er for stort"));
        return std::nullopt;
    }
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    // The four bytes are the blank line's end: with end at 80, 84 bytes go. A head refused further
    // down has been removed as well.
    buffer.remove(0, end + 4);
    TApiHttpHead head;

    const QList<QByteArray> start = lines.first().trimmed().split(' ');
    // Exactly one space between the parts: "GET  /x HTTP/1.1" splits into four and is refused.
    if (start.size() != 3 || !IsToken(start[0]) || !start[1].startsWith('/'))
        return Refused(400, QStringLiteral("Ugyldig forespørsel"));
    if (!start[2].startsWith("HTTP/1."))
        return Refused(505, QStringLiteral("Bare HTTP/1.1 er støttet"));
    head.Request.Method = start[0];
    const QByteArray target = start[1];
    const qsizetype question = target.indexOf('?');
    // For "/Task/List?page=2" the question mark is at 10, so mid(1, 9) gives "Task/List" and the
    // query is "page=2". A length of -1 takes everything to the end.
    head.Request.Path = QString::fromLatin1(target.mid(1, question < 0 ? -1 : question - 1));
    head.Request.Query = question < 0 ? QString() : QString::fromLatin1(target.mid(question + 1));
    head.CloseAfter = start[2] == "HTTP/1.0";

    std::optional<QByteArray> length;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Covers a line without a colon (-1), an empty name (0) and a space before the colon.
        if (colon <= 0 || !IsToken(line.left(colon)))
            return Refused(400, QStringLiteral("Ugyldig felt i forespørselens hode"));
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            // A repeated length passes only when its text is identical; "10" and "010" conflict.
            if (length && *length != value)
                return Refused(400, QStringLiteral("Motstridende lengder i forespørselen"));
            length = value;
        } else if (name == "transfer-encoding") {
            chunked = true;
        } else if (name == "authorization") {
            head.Request.Authorization = value;
        } else if (name == "idempotency-key") {
            head.Request.IdempotencyKey = value;
        } else if (name == "connection") {
            for (const QByteArray& option : value.toLower().split(','))
                if (option.trimmed() == "close")
                    head.CloseAfter = true;
        } else if (name == "expect") {
            head.ExpectContinue = value.toLower() == "100-continue";
        }
    }
    if (chunked)
        return Refused(411, QStringLiteral("Forespørselen må oppgi lengden (Content-Length)"));
    if (length) {
        // Eighteen digits fit in a qint64, so the conversion below cannot overflow. Signs and an
        // empty value are refused.
        bool ok = !length->isEmpty() && length->size() <= 18;
        for (const char c : *length)
            ok = ok && c >= '0' && c <= '9';
        if (!ok)
            return Refused(400, QStringLiteral("Ugyldig lengde i forespørselen"));
        head.BodyLength = length->toLongLong();
    }
    // Before anything else: a body larger than the service takes is not read at all.
    if (head.BodyLength > maxBodyBytes)
        return Refused(413, QStringLiteral("Forespørselen er større enn %1 byte").arg(maxBodyBytes));
    return head;
}
