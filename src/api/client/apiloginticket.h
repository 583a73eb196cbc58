// Login tickets for the REST API service. The ERP database issues a ticket for the user of
// the connection (LagNyLoginTicket) and deletes it (SlettLoginTicket); the manager keeps the
// current one, renews it after 60 minutes and deletes the replaced one after the new one is
// in place. Tickets are fetched on the calling worker thread over a connection of the
// manager's own (a Qt connection cannot cross threads), behind one lock, so several calls
// that find the ticket missing at once issue only one.
#pragma once

#include "core/dbconnection.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <mutex>

class TapiLoginTicketManager {
public:
    using Clock = std::function<QDateTime()>;

    // params: the logged-in user's connection; runAsRole: the impersonated user, if any.
    TapiLoginTicketManager(ostrel::db::ConnectionParams params, QString runAsRole = QString(), Clock clock = {});
    ~TapiLoginTicketManager(); // deletes the current ticket; errors are logged, not raised

    QString Token();        // a valid ticket, issued or renewed first when needed
    void RefreshToken();    // replaces the current ticket at once
    QString CreateTicket(); // runs LagNyLoginTicket
    void DeleteTicket(const QString& ticket);

    QDateTime TokenExpiryDate() const;

private:
    template <typename F>
    auto WithConnection(F&& f);
    void RefreshTokenLocked();

    ostrel::db::ConnectionParams FParams;
    QString FRunAsRole;
    Clock FClock;
    mutable std::recursive_mutex FMutex;
    QString FToken;
    QDateTime FTokenExpiryDate;
};

// The Authorization header value of a request: "LoginTicket " followed by the ticket.
class TLoginTicketAuthentication {
public:
    void SetToken(const QString& token) { FToken = token; }
    const QString& Token() const { return FToken; }
    QString Authentication() const { return QStringLiteral("LoginTicket ") + FToken; }

private:
    QString FToken;
};
