// The head of an HTTP/1.1 request to the REST API service (request line and headers), read
// from the front of what the connection has received so far. Plain bytes in, plain values
// out, so that the rules of what the service takes in stand apart from the socket.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

struct TApiHttpRequest {
    QByteArray Method;
    QString Path;  // percent-encoded, without the leading "/"
    QString Query; // percent-encoded
    QByteArray Authorization;
    QByteArray IdempotencyKey; // the payment routes' "Idempotency-Key"
    QByteArray Body;
};

struct TApiHttpHead {
    TApiHttpRequest Request; // without its body
    qint64 BodyLength = 0;   // Content-Length, 0 when none
    bool CloseAfter = false; // HTTP/1.0 or "Connection: close"
    bool ExpectContinue = false;
    // Set when the request is refused: the status and the message of the answer.
    int RefusalStatus = 0;
    QString Refusal;
};

// The longest head the service reads.
constexpr qsizetype kApiMaxHeadBytes = 32 * 1024;

// Takes the head at the front of buffer (after any blank lines between requests) and removes
// it from there; the body's bytes and what follows stay. Nothing while the head is incomplete
// and within kApiMaxHeadBytes. A head that is too large, malformed, chunked or announces a body
// larger than maxBodyBytes comes back refused.
std::optional<TApiHttpHead> TakeApiHttpHead(QByteArray& buffer, qint64 maxBodyBytes);
