/*
 * Takes one socket through head, ticket, body and route, one request at a time; FPhase decides
 * what arriving bytes mean. The slow steps go through FStart: a job runs the check or the route on
 * copies, and the continuation it returns is what touches the connection again. While a job is
 * out, ReadMore takes nothing, so the socket's bounded buffer fills up and the sender has to wait.
 * Answer then either goes back to the head phase for the next request or closes. Once FClosing is
 * set, late events and continuations do nothing.
 */
#include "apihttpconnection.h"

namespace {

// Bytes the socket may hold unread: what waits beyond that stays in the network.
constexpr qint64 kSocketBuffer = 64 * 1024;

} // namespace

TApiHttpConnection::TApiHttpConnection(QTcpSocket* socket, TApiHttpLimits limits, CheckTicket checkTicket, Route route,
                                       Start start)
    : FSocket(socket), FLimits(limits), FCheckTicket(std::move(checkTicket)), FRoute(std::move(route)),
      FStart(std::move(start))
{
    // The socket becomes a child and is deleted with the connection.
    socket->setParent(this);
    // Without this bound Qt would keep reading into memory while a phase leaves the bytes alone,
    // and nothing would hold the sender back.
    socket->setReadBufferSize(kSocketBuffer);
    connect(socket, &QTcpSocket::readyRead, this, [this] { ReadMore(); });
    // This also ends an orderly Close. The signal comes from the child socket, possibly in the
    // middle of a call on this object, so deletion waits for the event loop.
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        FClosing = true;
        FStall.stop();
        deleteLater();
    });
    FStall.setSingleShot(true);
    FStall.setInterval(FLimits.StallTimeoutMs);
    connect(&FStall, &QTimer::timeout, this, [this] { Close(); });
    FStall.start();
    // Bytes may have arrived before readyRead was connected, and no signal would announce those
    // again.
    ReadMore();
}

TApiHttpConnection::~TApiHttpConnection() = default;

QByteArray TApiHttpConnection::ReasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Content";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    // Any other code still gives a complete status line: 418 goes out as "418 Status".
    default: return "Status";
    }
}

void TApiHttpConnection::ReadMore()
{
    if (FClosing || !FSocket)
        return;
    switch (FPhase) {
    // Tops the buffer up to kApiMaxHeadBytes: with 30000 bytes held, at most 2768 more are read.
    // This can include body bytes, which TakeBody uses first.
    case Phase::Head:
        if (FBuffer.size() < kApiMaxHeadBytes)
            FBuffer += FSocket->read(kApiMaxHeadBytes - FBuffer.size());
        TakeHead();
        break;
    case Phase::Body:
        TakeBody();
        break;
    case Phase::Ticket:
    case Phase::Route:
        break; // the rest waits in the network until the service is ready for it
    }
}

// Reads the head from the buffer when it is complete; refuses what it cannot serve.
bool TApiHttpConnection::TakeHead()
{
    std::optional<TApiHttpHead> head = TakeApiHttpHead(FBuffer, FLimits.MaxBodyBytes);
    if (!head)
        return false;
    if (head->RefusalStatus) {
        Refuse(head->RefusalStatus, head->Refusal);
        return false;
    }
    FRequest = std::move(head->Request);
    // The user belongs to one request; the next one on the connection has to pass its own check.
    FUser.clear();
    FCloseAfter = head->CloseAfter;
    FBodyLength = head->BodyLength;
    const bool expectContinue = head->ExpectContinue;

    // Who asks is settled before the body is read.
    FPhase = Phase::Ticket;
    // Time spent in the service does not count as a stall of the client.
    FStall.stop();
    const TApiHttpRequest asked = FRequest;
    // The connection may be deleted while the worker runs. The pointer is then null, and the
    // continuation drops the result.
    const QPointer<TApiHttpConnection> self(this);
    const CheckTicket check = FCheckTicket;
    FStart([self, check, asked, expectContinue]() -> std::function<void()> {
        const TApiTicketCheck result = check(asked);
        return [self, result, expectContinue] {
            if (!self || self->FClosing)
                return;
            // A client that sent "Expect: 100-continue" may hold its body back until it sees this,
            // so it goes out only once the ticket has passed.
            if (!result.Refusal && expectContinue && self->FBodyLength > 0)
                self->FSocket->write("HTTP/1.1 100 Continue\r\n\r\n");
            self->TicketChecked(result);
        };
    });
    return true;
}

void TApiHttpConnection::TicketChecked(const TApiTicketCheck& check)
{
    if (check.Refusal) {
        // The body stays unread, so the connection cannot carry another request.
        Answer(*check.Refusal, true);
        return;
    }
    FUser = check.User;
    FPhase = Phase::Body;
    FStall.start();
    // Called directly because the body may already be here with no further signal to come; an
    // empty body goes straight on to the route.
    TakeBody();
}

// Runs once for each arrival until FBodyLength bytes are in. With a length of 1000 and 300 bytes
// in the buffer, those 300 are moved and at most 700 are read from the socket. Bytes past the body
// stay where they are, for the next head.
void TApiHttpConnection::TakeBody()
{
    const qint64 before = FRequest.Body.size();
    qint64 need = FBodyLength - before;
    if (need > 0 && !FBuffer.isEmpty()) {
        const QByteArray part = FBuffer.left(need);
        FRequest.Body += part;
        FBuffer.remove(0, part.size());
        need -= part.size();
    }
    if (need > 0 && FSocket)
        FRequest.Body += FSocket->read(need);
    if (FRequest.Body.size() < FBodyLength) {
        if (FRequest.Body.size() > before)
            FStall.start(); // a large body may take its time while it keeps coming
        return;
    }
    // Set before the job starts, so that a readyRead during the route's work reads nothing.
    FPhase = Phase::Route;
    FStall.stop();
    const QPointer<TApiHttpConnection> self(this);
    const Route route = FRoute;
    const TApiHttpRequest request = std::move(FRequest);
    FRequest = TApiHttpRequest();
    const QString user = FUser;
    FStart([self, route, request, user]() -> std::function<void()> {
        const TApiAnswer answer = route(request, user);
        return [self, answer] {
            if (self && !self->FClosing)
                self->Answer(answer, self->FCloseAfter);
        };
    });
}

void TApiHttpConnection::Answer(const TApiAnswer& answer, bool close)
{
    if (!FSocket || FClosing)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.Status) + ' ' + ReasonPhrase(answer.Status) + "\r\n";
    if (!answer.ContentType.isEmpty())
        out += "Content-Type: " + answer.ContentType + "\r\n";
    for (const auto& [name, value] : answer.Headers)
        out += name + ": " + value + "\r\n";
    out += "Content-Length: " + QByteArray::number(answer.Body.size()) + "\r\n";
    if (close)
        out += "Connection: close\r\n";
    out += "\r\n";
    out += answer.Body;
    FSocket->write(out);
    if (close) {
        Close();
        return;
    }
    // The next request on the connection, perhaps already here.
    FPhase = Phase::Head;
    FStall.start();
    if (!FBuffer.isEmpty())
        TakeHead();
    // Continues only if TakeHead found no complete head. After a refusal the phase is still Head,
    // but FClosing makes ReadMore return.
    if (FPhase == Phase::Head && FSocket && FSocket->bytesAvailable() > 0)
        ReadMore();
}

void TApiHttpConnection::Refuse(int status, const QString& message)
{
    Answer(TApiAnswer::Text(status, message), true);
}

void TApiHttpConnection::Close()
{
    if (FClosing)
        return;
    FClosing = true;
    FStall.stop();
    // A socket that is already unconnected sends no "disconnected" signal, so the deletion is
    // arranged here.
    if (!FSocket || FSocket->state() == QAbstractSocket::UnconnectedState) {
        deleteLater();
        return;
    }
    FSocket->disconnectFromHost(); // after what is written has gone; "disconnected" follows
}
