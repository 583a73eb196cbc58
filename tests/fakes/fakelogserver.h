// A loopback stand-in for the structured-log server: accepts every request on its own
// thread, answers 201 and records method, path, query, headers and body.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <memory>

class QThread;
class QAbstractHttpServer;

class TFakeLogServer {
public:
    struct Request {
        QByteArray method;
        QString path;
        QString query;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
    };

    // Plain HTTP on 127.0.0.1, or HTTPS when a certificate and key are given.
    TFakeLogServer(const QSslCertificate& cert = QSslCertificate(), const QSslKey& key = QSslKey());
    ~TFakeLogServer();

    quint16 Port() const { return FPort; }
    QString BaseUrl() const; // http(s)://127.0.0.1:<port>
    QList<Request> Requests() const;
    QList<QByteArray> Bodies() const;
    bool WaitForRequests(int count, int timeoutMs = 10000) const;
    // Delays every answer, to play a slow or hanging server.
    void SetDelayMs(int ms);

private:
    friend class FakeLogHttpServer;
    void Record(Request r);

    QThread* FThread = nullptr;
    QAbstractHttpServer* FServer = nullptr;
    quint16 FPort = 0;
    bool FTls = false;
    mutable QMutex FMutex;
    QList<Request> FRequests;
    std::atomic<int> FDelayMs{0};
};
