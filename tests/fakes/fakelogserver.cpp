/*
 * Serves HTTP or HTTPS on loopback from a thread of its own, stores each request and answers it
 * with 201. The constructor returns once the port is known, and the destructor stops the thread
 * and waits for it. Requests are added on the server's thread and read on the test's, so the list
 * is touched only under FMutex.
 */
#include "fakelogserver.h"

#include <QAbstractHttpServer>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QSemaphore>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QThread>

class FakeLogHttpServer final : public QAbstractHttpServer {
public:
    explicit FakeLogHttpServer(TFakeLogServer* owner) : FOwner(owner) {}

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        TFakeLogServer::Request r;
        switch (request.method()) {
        case QHttpServerRequest::Method::Get: r.method = "GET"; break;
        case QHttpServerRequest::Method::Post: r.method = "POST"; break;
        case QHttpServerRequest::Method::Put: r.method = "PUT"; break;
        case QHttpServerRequest::Method::Delete: r.method = "DELETE"; break;
        default: r.method = "OTHER"; break;
        }
        r.path = request.url().path();
        r.query = request.url().query(QUrl::FullyDecoded);
        r.headers = request.headers();
        r.body = request.body();
        // The delay comes before Record, so WaitForRequests needs a timeout longer than the delay
        // to see this request.
        if (int delay = FOwner->FDelayMs.load())
            QThread::msleep(delay);
        FOwner->Record(std::move(r));
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::Created);
        return true;
    }
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

private:
    TFakeLogServer* FOwner;
};

TFakeLogServer::TFakeLogServer(const QSslCertificate& cert, const QSslKey& key)
{
    FTls = !cert.isNull();
    QSemaphore ready;
    FThread = QThread::create([this, &ready, cert, key] {
        // Made and deleted on this thread, because a QObject's socket events are handled by the
        // thread it belongs to.
        FServer = new FakeLogHttpServer(this);
        if (!cert.isNull()) {
            QSslConfiguration c = QSslConfiguration::defaultConfiguration();
            c.setLocalCertificate(cert);
            c.setPrivateKey(key);
            // The server asks the client for no certificate of its own; the client's check of this
            // server is not affected.
            c.setPeerVerifyMode(QSslSocket::VerifyNone);
            FServer->sslSetup(c);
        }
        // Port 0 lets the system pick a free one, and listen() returns the one it got, so servers
        // running side by side do not collide.
        FPort = FServer->listen(QHostAddress::LocalHost, 0);
        ready.release();
        QEventLoop loop; // ends when the owner calls quit() on the thread
        loop.exec();
        delete FServer;
    });
    FThread->start();
    ready.acquire();
}

TFakeLogServer::~TFakeLogServer()
{
    // The order matters: quit() ends the event loop, wait() lets the thread delete FServer, and a
    // QThread may be deleted only when it has finished.
    FThread->quit();
    FThread->wait();
    delete FThread;
}

QString TFakeLogServer::BaseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(FTls ? QStringLiteral("https") : QStringLiteral("http")).arg(FPort);
}

void TFakeLogServer::Record(Request r)
{
    QMutexLocker lock(&FMutex);
    FRequests.append(std::move(r));
}

QList<TFakeLogServer::Request> TFakeLogServer::Requests() const
{
    QMutexLocker lock(&FMutex);
    return FRequests;
}

QList<QByteArray> TFakeLogServer::Bodies() const
{
    QList<QByteArray> out;
    // Requests() hands over a copy made under the lock, so the loop runs without it while new
    // requests may arrive.
    for (const auto& r : Requests())
        out << r.body;
    return out;
}

bool TFakeLogServer::WaitForRequests(int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        {
            QMutexLocker lock(&FMutex);
            if (FRequests.size() >= count)
                return true;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
}

void TFakeLogServer::SetDelayMs(int ms) { FDelayMs = ms; }
