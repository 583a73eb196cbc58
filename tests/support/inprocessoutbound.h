// The REST service's workers of outbound jobs (mail, SMS, FTP, shipping, the web shop, the
// directory service) run in-process on a test's database for as long as the object lives, so
// a window's job queued through the database is carried out and reaches the test's loopback
// peer. The database login is the test's superuser; the workers act as the service role.
#pragma once

#include "core/dbconnection.h"

#include <memory>

class TApiTaskQueue;

class TInProcessOutbound {
public:
    explicit TInProcessOutbound(const ostrel::db::ConnectionParams& database);
    ~TInProcessOutbound();
    TInProcessOutbound(const TInProcessOutbound&) = delete;
    TInProcessOutbound& operator=(const TInProcessOutbound&) = delete;

    TApiTaskQueue& Queue() { return *FQueue; }

private:
    std::unique_ptr<TApiTaskQueue> FQueue;
};
