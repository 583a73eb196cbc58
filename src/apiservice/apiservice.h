// ostrel-api, the REST API service over the ERP database, with an HTTP reader of its own.
//
// It listens with TLS (1.2 or later) and answers every route of the route table. A request
// body larger than MaxBodyBytes is refused (413) before it is read, and a body is read only
// once the request's ticket has been found valid (apihttpconnection.h); a connection that
// stalls is closed after StallTimeoutMs. Each request must carry
// "Authorization: LoginTicket <ticket>" (the payment routes: Basic credentials, paymentroutes.h); the ticket is checked with
// dbo.SjekkLoginTicketHash and the route then runs in one transaction acting as the ticket's user
// (set_config('role', user, true)), so the database's own rights apply. Requests run on a pool
// of worker threads, each with its own database connection; the answer is written back on the
// server's thread. Long-running tasks are rows of the database's task queue, run by workers
// of their own (apitasks.h).
//
//   TApiService service(options);
//   quint16 port = service.Start();   // throws Exception when it cannot listen
//   ...
//   service.Stop();                   // also done by the destructor
#pragma once

#include "core/dbconnection.h"
#include "paymentroutes.h"

#include <QHostAddress>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <memory>

struct TApiServiceOptions {
    QHostAddress Address = QHostAddress::LocalHost;
    quint16 Port = 0; // 0: any free port
    QSslCertificate Certificate;
    QList<QSslCertificate> Chain; // intermediate certificates sent with it
    QSslKey Key;
    ostrel::db::ConnectionParams Database; // the service's own login; no password here
    int Threads = 8;
    int TaskThreads = 2;
    int TaskLeaseMs = 30000; // a task whose worker stopped renewing its lease this long ago is run again
    int TaskPollMs = 2000;   // how often idle task workers look for tasks queued elsewhere
    QString SmtpCaFile;      // a site's own certificate authority for the SMTP servers, beside the system's
    qint64 MaxBodyBytes = 16 * 1024 * 1024; // larger request bodies are refused with 413 unread
    int StallTimeoutMs = 30000;             // a connection that stalls this long is closed
    TPaymentRouteSettings Payments;         // the payment routes' users and providers (paymentroutes.h)
};

class TApiService {
public:
    explicit TApiService(TApiServiceOptions options); // throws when a route has no handler
    ~TApiService();
    TApiService(const TApiService&) = delete;
    TApiService& operator=(const TApiService&) = delete;

    quint16 Start();
    void Stop();
    quint16 Port() const;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};
