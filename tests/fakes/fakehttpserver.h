// A loopback HTTP(S) server for tests of clients: accepts every request on its own thread,
// records method, path, query, headers and body, and answers what the responder says
// (201 with no body unless told otherwise). The log server's stand-in is this server as it is.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QThread;
class QAbstractHttpServer;

class TFakeHttpServer {
public:
    struct Request {
        QByteArray method;
        QString path;
        QString query;    // decoded
        QString rawQuery; // as it went over the wire
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
    };

    struct Response {
        int status = 201;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };
    using Responder = std::function<Response(const Request&)>;

    // Plain HTTP on 127.0.0.1, or HTTPS when a certificate and key are given.
    TFakeHttpServer(const QSslCertificate& cert = QSslCertificate(), const QSslKey& key = QSslKey());
    ~TFakeHttpServer();
    void SetResponder(Responder responder);

    quint16 Port() const { return FPort; }
    QString BaseUrl() const; // http(s)://127.0.0.1:<port>
    QList<Request> Requests() const;
    QList<QByteArray> Bodies() const;
    bool WaitForRequests(int count, int timeoutMs = 10000) const;
    // Delays every answer, to play a slow or hanging server.
    void SetDelayMs(int ms);

private:
    friend class FakeHttpServerImpl;
    void Record(Request r);
    Response Respond(const Request& r);

    QThread* FThread = nullptr;
    QAbstractHttpServer* FServer = nullptr;
    quint16 FPort = 0;
    bool FTls = false;
    mutable QMutex FMutex;
    QList<Request> FRequests;
    std::atomic<int> FDelayMs{0};
    Responder FResponder;
};

using TFakeLogServer = TFakeHttpServer;
