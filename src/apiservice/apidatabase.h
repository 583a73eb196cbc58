// Database connections of the service's worker threads. Qt cannot move a connection between
// threads, so every worker thread opens its own on first use and removes it when the thread
// ends; a connection that failed is reopened by the next request on that thread.
#pragma once

#include "core/dbconnection.h"

#include <QString>
#include <functional>

namespace ostrel::apiservice {

// The name of the calling thread's connection for the database, opened when needed.
QString ThreadConnection(const ostrel::db::ConnectionParams& params);
// Closes the calling thread's connection to the database, after a failure.
void DropThreadConnection(const ostrel::db::ConnectionParams& params);

// The user a valid login ticket was issued for, or an empty text. The check runs as role
// r_OstrelApiService with the ticket's hash.
QString TicketUser(const QString& connection, const QString& ticket);

// Runs work in one transaction acting as user, so the database's own rights apply; commits
// when it returns, rolls back when it raises.
void RunAsUser(const QString& connection, const QString& user, const std::function<void()>& work);

} // namespace ostrel::apiservice
