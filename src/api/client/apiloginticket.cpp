/*
 * Keeps one login ticket for all API calls that share the manager, and creates and deletes tickets
 * through short-lived database connections. Token is the usual way in: under FMutex it returns the
 * stored ticket or has RefreshTokenLocked replace it. Each database action goes through
 * WithConnection, which opens a connection, runs the action and takes the connection down again.
 */
#include "api/client/apiloginticket.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/logging.h"

#include <QSqlDatabase>
#include <QThread>
#include <atomic>

namespace {
std::atomic<int> gConnectionCounter{0};
}

TapiLoginTicketManager::TapiLoginTicketManager(ostrel::db::ConnectionParams params, QString runAsRole, Clock clock)
    : FParams(std::move(params)), FRunAsRole(std::move(runAsRole)), FClock(std::move(clock))
{
    if (!FClock)
        FClock = [] { return QDateTime::currentDateTime(); };
    FTokenExpiryDate = FClock();
}

TapiLoginTicketManager::~TapiLoginTicketManager()
{
    std::lock_guard lock(FMutex);
    if (FToken.isEmpty())
        return;
    // An exception leaving a destructor would end the program, so a failed deletion is only
    // logged.
    try {
        DeleteTicket(FToken);
    } catch (const std::exception& e) {
        Logger().LogWarning(e, QStringLiteral("Kunne ikke slette innloggingsbilletten"));
    }
}

template <typename F>
auto TapiLoginTicketManager::WithConnection(F&& f)
{
    // The counter gives each use a name of its own (apiticket_1, apiticket_2), so threads never
    // share a connection.
    const QString name = QStringLiteral("apiticket_%1").arg(++gConnectionCounter);
    struct Remover {
        QString name;
        ~Remover() { QSqlDatabase::removeDatabase(name); }
    } remover{name};
    {
        // The handle's scope ends at once because removeDatabase expects no QSqlDatabase copy to
        // be in use.
        QSqlDatabase db = ostrel::db::Open(name, FParams);
        Q_UNUSED(db);
    }
    // With false the role applies to the whole session, not just the current transaction, so it
    // still holds when f runs.
    if (!FRunAsRole.isEmpty())
        TDataSet::Exec(name, QStringLiteral("select set_config('role', :Role, false)"), {{QStringLiteral("Role"), FRunAsRole}});
    struct Closer {
        QString name;
        ~Closer() { QSqlDatabase::database(name, false).close(); }
    } closer{name};
    // The result is ready before the guards run, in reverse order: closer closes the connection,
    // then remover removes it.
    return f(name);
}

QString TapiLoginTicketManager::CreateTicket()
{
    return WithConnection([](const QString& connection) {
        return TDataSet::SelectValue(connection, QStringLiteral("select Alt_Token from dbo.LagNyLoginTicket()")).toString();
    });
}

void TapiLoginTicketManager::DeleteTicket(const QString& ticket)
{
    WithConnection([&ticket](const QString& connection) {
        TDataSet::Exec(connection, QStringLiteral("select dbo.SlettLoginTicket(:Alt_Token)"),
                       {{QStringLiteral("Alt_Token"), ticket}});
        return 0;
    });
}

void TapiLoginTicketManager::RefreshTokenLocked()
{
    const QString old = FToken;
    // If this raises, the old ticket and its expiry stay unchanged.
    const QString fresh = CreateTicket();
    FToken = fresh;
    FTokenExpiryDate = FClock().addSecs(60 * 60);
    if (!old.isEmpty())
        DeleteTicket(old);
}

void TapiLoginTicketManager::RefreshToken()
{
    std::lock_guard lock(FMutex);
    RefreshTokenLocked();
}

QString TapiLoginTicketManager::Token()
{
    std::lock_guard lock(FMutex);
    // A ticket issued at 12:00 is replaced from 13:00 on, that minute included.
    if (FToken.isEmpty() || FClock() >= FTokenExpiryDate)
        RefreshTokenLocked();
    return FToken;
}

QDateTime TapiLoginTicketManager::TokenExpiryDate() const
{
    std::lock_guard lock(FMutex);
    return FTokenExpiryDate;
}
