// What every endpoint client and every call needs to reach the REST API service. Copied by
// value into each client and from there into each call; the ticket manager is shared and
// kept alive by every copy, so a call that outlives the wrapper still has it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <functional>
#include <memory>

class TapiLoginTicketManager;

using TApiLogCallback = std::function<void(const QString&)>;

struct TapiClientSettings {
    QString BaseUrl; // routes are appended directly, so it ends with "/"
    std::shared_ptr<TapiLoginTicketManager> TicketManager;
    TApiLogCallback Log; // optional: cancellation notices
    // Certificate authorities trusted besides the system's (a site CA for the service).
    QList<QSslCertificate> CaCertificates;
    // Sent as the Authorization header in place of the login ticket (the payment routes' HTTP
    // Basic credentials); the ticket manager is then not needed. Never logged or shown.
    QByteArray Authorization;
    // Headers sent with every request besides the JSON ones.
    QList<QPair<QByteArray, QByteArray>> ExtraHeaders;
    // Plain http is accepted for a loopback address only (a service on this machine); any
    // other address must be https.
    bool LoopbackHttp = false;
};
