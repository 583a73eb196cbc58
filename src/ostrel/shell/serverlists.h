// What the login window offers in its drop-downs: the servers logged in to before, and the
// databases of a server that hold the system's tables.
#pragma once

#include "core/dbconnection.h"

#include <QStringList>

class QSettings;

namespace ostrel::shell {

// The recent servers kept for the login window under its registry key.
QStringList RecentServers(QSettings& registry, const QString& windowKey);
void RememberServer(QSettings& registry, const QString& windowKey, const QString& server);

// The ERP databases (OnlyErpDatabases) or all databases the login may connect to on the
// server of params, listed from its maintenance database "postgres" on a thread of its own
// while the caller's events go on. The server gets TimeoutSeconds to answer each connection.
// Throws Exception with the server's text when it cannot be reached.
QStringList ListServerDatabases(ostrel::db::ConnectionParams params, bool OnlyErpDatabases, int TimeoutSeconds = 5);

} // namespace ostrel::shell
