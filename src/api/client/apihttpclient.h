// The HTTP client of one REST API call, used on the call's worker thread: JSON headers,
// the login-ticket authorisation, TLS 1.2 with the server's certificate checked against
// the system's CAs and the settings' extra CAs, no redirects followed, and only 2xx
// replies accepted (any other status raises the status line, such as
// "HTTP/1.1 404 Not Found"). Disconnect() may be called from any thread: it aborts the
// request in flight and makes later requests fail.
#pragma once

#include "api/client/apiclientsettings.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

struct TapiHttpReply {
    int Status = 0;
    QByteArray Body;
    QByteArray ContentType;
    QString FileName; // the "filename" parameter of Content-Disposition, when given
};

class TapiHttpClient {
public:
    explicit TapiHttpClient(const TapiClientSettings& settings);
    ~TapiHttpClient();

    void SetAuthorization(const QByteArray& value) { FAuthorization = value; }
    const QByteArray& Authorization() const { return FAuthorization; }
    // Headers of every request in place of the JSON ones (Accept, Content-Type), for services
    // other than the REST API service.
    void SetHeaders(QList<QPair<QByteArray, QByteArray>> headers)
    {
        FHeaders = std::move(headers);
        FOwnHeaders = true;
    }
    // Every HTTP reply is returned, whatever its status; only a failed connection raises.
    void SetAnyStatus(bool value) { FAnyStatus = value; }
    // A request that has not finished after this many milliseconds is aborted (0: no limit).
    void SetTransferTimeout(int ms) { FTransferTimeoutMs = ms; }

    TapiHttpReply Get(const QString& url);
    TapiHttpReply Delete(const QString& url);
    TapiHttpReply Post(const QString& url, const QByteArray& body);
    TapiHttpReply Put(const QString& url, const QByteArray& body);

    void Disconnect();

private:
    TapiHttpReply Send(const QByteArray& verb, const QString& url, const QByteArray* body);

    TapiClientSettings FSettings;
    QByteArray FAuthorization;
    QList<QPair<QByteArray, QByteArray>> FHeaders;
    bool FOwnHeaders = false;
    bool FAnyStatus = false;
    int FTransferTimeoutMs = 0;
    std::unique_ptr<QNetworkAccessManager> FManager;
    QMutex FMutex;
    QNetworkReply* FCurrent = nullptr;
    bool FDisconnected = false;
};

// The TLS configuration of every request: TLS 1.2, the peer checked against the system's
// authorities and extraCas. One configuration (and certificate list) is shared by every
// worker's requests with the same extra authorities.
QSslConfiguration SharedTlsConfiguration(const QList<QSslCertificate>& extraCas);

// "localhost", 127.0.0.0/8 or ::1.
bool IsLoopbackHost(const QString& host);

// The file name of a Content-Disposition header ("attachment; filename=a.pdf").
QString ContentDispositionFileName(const QByteArray& header);
