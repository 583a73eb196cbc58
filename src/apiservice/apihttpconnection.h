// One HTTP/1.1 connection of the REST API service, read by the service itself so that it
// decides at each step how much of a request it takes in:
//
//   1. the head (request line and headers, at most kApiMaxHeadBytes, read by TakeApiHttpHead):
//      a body announced larger than the limit is refused with 413 at once, before anything
//      else is looked at;
//   2. the login ticket (the payment routes: the Basic credentials) is checked (CheckTicket,
//      on a worker thread) while the body waits unread in the network; a request without a
//      valid ticket is answered (401) and the connection closed without reading its body;
//   3. the body (Content-Length bytes; chunked bodies are refused with 411), then the route
//      (Route, on a worker thread), and the answer.
//
// Requests on one connection are answered one after another, in the order they came. A
// connection that stalls (no complete head or body within the time-out, or idle between
// requests for as long) is closed. The object lives on the server's thread and deletes
// itself when its socket closes.
#pragma once

#include "apihttphead.h"
#include "apiroutes.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <optional>

// The outcome of a ticket check: the user, or the answer that refuses the request.
struct TApiTicketCheck {
    QString User;
    std::optional<TApiAnswer> Refusal;
};

struct TApiHttpLimits {
    qint64 MaxBodyBytes = 16 * 1024 * 1024;
    int StallTimeoutMs = 30000;
};

class TApiHttpConnection final : public QObject {
    Q_OBJECT
public:
    // Both run on a worker thread. start runs a job there and the continuation the job
    // returns back on the connection's thread.
    // The check sees the request's head (its body is not read yet).
    using CheckTicket = std::function<TApiTicketCheck(const TApiHttpRequest& head)>;
    using Route = std::function<TApiAnswer(const TApiHttpRequest& request, const QString& user)>;
    using Start = std::function<void(std::function<std::function<void()>()> job)>;

    TApiHttpConnection(QTcpSocket* socket, TApiHttpLimits limits, CheckTicket checkTicket, Route route, Start start);
    ~TApiHttpConnection() override;

    // The status line's reason phrase of a status code.
    static QByteArray ReasonPhrase(int status);

private:
    enum class Phase { Head, Ticket, Body, Route };

    void ReadMore();
    bool TakeHead();
    void TicketChecked(const TApiTicketCheck& check);
    void TakeBody();
    void Answer(const TApiAnswer& answer, bool close);
    void Refuse(int status, const QString& message); // answers and closes
    void Close();

    QPointer<QTcpSocket> FSocket;
    TApiHttpLimits FLimits;
    CheckTicket FCheckTicket;
    Route FRoute;
    Start FStart;
    QTimer FStall;
    QByteArray FBuffer;
    Phase FPhase = Phase::Head;
    TApiHttpRequest FRequest;
    QString FUser;
    qint64 FBodyLength = 0;
    bool FCloseAfter = false;
    bool FClosing = false;
};
