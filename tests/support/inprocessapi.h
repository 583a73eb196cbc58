// The REST API service run in-process over TLS on 127.0.0.1 on a test's database, with the
// program's REST API wrapper pointed at it as the given login, for as long as the object lives.
#pragma once

#include "core/dbconnection.h"

#include <QString>
#include <memory>

class TApiService;
class TTestCertificates;
class TapiWrapper;

class TInProcessApi {
public:
    TInProcessApi(const ostrel::db::ConnectionParams& database, const QString& role);
    ~TInProcessApi(); // the wrapper is no longer the program's
    TInProcessApi(const TInProcessApi&) = delete;
    TInProcessApi& operator=(const TInProcessApi&) = delete;

    TapiWrapper& Wrapper() { return *FWrapper; }

private:
    std::unique_ptr<TTestCertificates> FCerts;
    std::unique_ptr<TApiService> FService;
    std::unique_ptr<TapiWrapper> FWrapper;
};
