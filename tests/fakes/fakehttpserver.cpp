/*
 * Runs a small Qt HTTP server on a thread of its own and hands what it receives to the test's
 * thread. The constructor starts that thread and waits until the port is known. Each request then
 * goes through handleRequest, which asks Respond for the answer, stores the request with Record
 * and writes the answer. FMutex guards the request list and the responder, which both threads use;
 * the delay is atomic instead.
 */
#include "fakehttpserver.h"

#include <QAbstractHttpServer>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QSemaphore>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QThread>

class FakeHttpServerImpl final : public QAbstractHttpServer {
public:
    explicit FakeHttpServerImpl(TFakeHttpServer* owner) : FOwner(owner) {}

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        TFakeHttpServer::Request r;
        switch (request.method()) {
        case QHttpServerRequest::Method::Get: r.method = "GET"; break;
        case QHttpServerRequest::Method::Post: r.method = "POST"; break;
        case QHttpServerRequest::Method::Put: r.method = "PUT"; break;
        case QHttpServerRequest::Method::Delete: r.method = "DELETE"; break;
        default: r.method = "OTHER"; break;
        }
        r.path = request.url().path();
        r.query = request.url().query(QUrl::FullyDecoded);
        // Keeps what decoding loses: for q=a%26b the decoded query is q=a&b, while this one still
        // has %26.
        r.rawQuery = request.url().query(QUrl::FullyEncoded);
        r.headers = request.headers();
        r.body = request.body();
        // Sleeps on the server's only thread, so other requests wait too, and this one is not in
        // the list until the delay is over.
        if (int delay = FOwner->FDelayMs.load())
            QThread::msleep(delay);
        // Respond must come before Record, which takes r by move. Recording before the answer is
        // written lets a client that has its answer find its request in the list.
        const TFakeHttpServer::Response answer = FOwner->Respond(r);
        FOwner->Record(std::move(r));
        QHttpServerResponder responder = makeResponder(request, socket);
        responder.writeStatusLine(QHttpServerResponder::StatusCode(answer.status));
        for (const auto& h : answer.headers)
            responder.writeHeader(h.first, h.second);
        responder.writeHeader("Content-Length", QByteArray::number(answer.body.size()));
        responder.writeBody(answer.body);
        return true;
    }
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

private:
    TFakeHttpServer* FOwner;
};

TFakeHttpServer::TFakeHttpServer(const QSslCertificate& cert, const QSslKey& key)
{
    FTls = !cert.isNull();
    QSemaphore ready;
    // ready is a local of the constructor taken by reference, so the thread must not touch it
    // after release().
    FThread = QThread::create([this, &ready, cert, key] {
        FServer = new FakeHttpServerImpl(this);
        if (!cert.isNull()) {
            QSslConfiguration c = QSslConfiguration::defaultConfiguration();
            c.setLocalCertificate(cert);
            c.setPrivateKey(key);
            c.setPeerVerifyMode(QSslSocket::VerifyNone);
            FServer->sslSetup(c);
        }
        FPort = FServer->listen(QHostAddress::LocalHost, 0);
        ready.release();
        QEventLoop loop; // ends when the owner calls quit() on the thread
        loop.exec();
        delete FServer;
    });
    FThread->start();
    ready.acquire();
}

TFakeHttpServer::~TFakeHttpServer()
{
    FThread->quit();
    FThread->wait();
    delete FThread;
}

QString TFakeHttpServer::BaseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(FTls ? QStringLiteral("https") : QStringLiteral("http")).arg(FPort);
}

void TFakeHttpServer::Record(Request r)
{
    QMutexLocker lock(&FMutex);
    FRequests.append(std::move(r));
}

QList<TFakeHttpServer::Request> TFakeHttpServer::Requests() const
{
    QMutexLocker lock(&FMutex);
    return FRequests;
}

QList<QByteArray> TFakeHttpServer::Bodies() const
{
    QList<QByteArray> out;
    for (const auto& r : Requests())
        out << r.body;
    return out;
}

bool TFakeHttpServer::WaitForRequests(int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        {
            // Locked only for the count, so Record can add requests during the sleep. The count is
            // read before the deadline, so a timeout of 0 still looks once.
            QMutexLocker lock(&FMutex);
            if (FRequests.size() >= count)
                return true;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
}

void TFakeHttpServer::SetDelayMs(int ms) { FDelayMs = ms; }

void TFakeHttpServer::SetResponder(Responder responder)
{
    QMutexLocker lock(&FMutex);
    FResponder = std::move(responder);
}

TFakeHttpServer::Response TFakeHttpServer::Respond(const Request& r)
{
    // Copied under the lock and called outside it, so a responder may itself call Requests() or
    // SetResponder().
    Responder responder;
    {
        QMutexLocker lock(&FMutex);
        responder = FResponder;
    }
    return responder ? responder(r) : Response{};
}
