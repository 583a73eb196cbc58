#include "apihttpconnection.h"

namespace {

// Bytes the socket may hold unread: what waits beyond that stays in the network.
constexpr qint64 kSocketBuffer = 64 * 1024;

bool IsToken(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (c <= ' ' || c >= 127 || std::strchr("()<>@,;:\\\"/[]?={}", c))
            return false;
    return true;
}

} // namespace

TApiHttpConnection::TApiHttpConnection(QTcpSocket* socket, TApiHttpLimits limits, CheckTicket checkTicket, Route route,
                                       Start start)
    : FSocket(socket), FLimits(limits), FCheckTicket(std::move(checkTicket)), FRoute(std::move(route)),
      FStart(std::move(start))
{
    socket->setParent(this);
    socket->setReadBufferSize(kSocketBuffer);
    connect(socket, &QTcpSocket::readyRead, this, [this] { ReadMore(); });
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        FClosing = true;
        FStall.stop();
        deleteLater();
    });
    FStall.setSingleShot(true);
    FStall.setInterval(FLimits.StallTimeoutMs);
    connect(&FStall, &QTimer::timeout, this, [this] { Close(); });
    FStall.start();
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
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Status";
    }
}

void TApiHttpConnection::ReadMore()
{
    if (FClosing || !FSocket)
        return;
    switch (FPhase) {
    case Phase::Head:
        if (FBuffer.size() < kMaxHeadBytes)
            FBuffer += FSocket->read(kMaxHeadBytes - FBuffer.size());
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
    // Blank lines between requests are allowed.
    while (FBuffer.startsWith("\r\n"))
        FBuffer.remove(0, 2);
    const qsizetype end = FBuffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (FBuffer.size() >= kMaxHeadBytes)
            Refuse(431, QStringLiteral("Forespørselens hode er for stort"));
        return false;
    }
    const QList<QByteArray> lines = FBuffer.left(end).split('\n');
    FBuffer.remove(0, end + 4);
    FRequest = TApiHttpRequest();
    FUser.clear();

    const QList<QByteArray> start = lines.first().trimmed().split(' ');
    if (start.size() != 3 || !IsToken(start[0]) || !start[1].startsWith('/')) {
        Refuse(400, QStringLiteral("Ugyldig forespørsel"));
        return false;
    }
    if (!start[2].startsWith("HTTP/1.")) {
        Refuse(505, QStringLiteral("Bare HTTP/1.1 er støttet"));
        return false;
    }
    FRequest.Method = start[0];
    const QByteArray target = start[1];
    const qsizetype question = target.indexOf('?');
    FRequest.Path = QString::fromLatin1(target.mid(1, question < 0 ? -1 : question - 1));
    FRequest.Query = question < 0 ? QString() : QString::fromLatin1(target.mid(question + 1));
    FCloseAfter = start[2] == "HTTP/1.0";

    std::optional<QByteArray> length;
    bool chunked = false;
    bool expectContinue = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !IsToken(line.left(colon))) {
            Refuse(400, QStringLiteral("Ugyldig felt i forespørselens hode"));
            return false;
        }
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            if (length && *length != value) {
                Refuse(400, QStringLiteral("Motstridende lengder i forespørselen"));
                return false;
            }
            length = value;
        } else if (name == "transfer-encoding") {
            chunked = true;
        } else if (name == "authorization") {
            FRequest.Authorization = value;
        } else if (name == "connection") {
            for (const QByteArray& option : value.toLower().split(','))
                if (option.trimmed() == "close")
                    FCloseAfter = true;
        } else if (name == "expect") {
            expectContinue = value.toLower() == "100-continue";
        }
    }
    if (chunked) {
        Refuse(411, QStringLiteral("Forespørselen må oppgi lengden (Content-Length)"));
        return false;
    }
    FBodyLength = 0;
    if (length) {
        bool ok = !length->isEmpty() && length->size() <= 18;
        for (const char c : *length)
            ok = ok && c >= '0' && c <= '9';
        if (!ok) {
            Refuse(400, QStringLiteral("Ugyldig lengde i forespørselen"));
            return false;
        }
        FBodyLength = length->toLongLong();
    }
    // Before anything else: a body larger than the service takes is not read at all.
    if (FBodyLength > FLimits.MaxBodyBytes) {
        Refuse(413, QStringLiteral("Forespørselen er større enn %1 byte").arg(FLimits.MaxBodyBytes));
        return false;
    }

    // Who asks is settled before the body is read.
    FPhase = Phase::Ticket;
    FStall.stop();
    const QByteArray authorization = FRequest.Authorization;
    const QPointer<TApiHttpConnection> self(this);
    const CheckTicket check = FCheckTicket;
    FStart([self, check, authorization, expectContinue]() -> std::function<void()> {
        const TApiTicketCheck result = check(authorization);
        return [self, result, expectContinue] {
            if (!self || self->FClosing)
                return;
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
    TakeBody();
}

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
    if (!FSocket || FSocket->state() == QAbstractSocket::UnconnectedState) {
        deleteLater();
        return;
    }
    FSocket->disconnectFromHost(); // after what is written has gone; "disconnected" follows
}
