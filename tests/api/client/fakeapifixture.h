// Client tests against the loopback fake server over TLS: a test database for the login
// tickets, a throw-away CA, a fresh server per test and client settings that trust it.
#pragma once

#include "api/client/apiclientsettings.h"
#include "api/client/apiloginticket.h"
#include "../../fakes/fakehttpserver.h"
#include "../../support/testdatabase.h"
#include "../../support/tlsfixture.h"

#include <gtest/gtest.h>
#include <memory>

class FakeApiFixture : public ::testing::Test {
protected:
    static inline TTestDatabase* db = nullptr;
    static inline TTestCertificates* certs = nullptr;
    static void SetUpTestSuite()
    {
        db = new TTestDatabase();
        certs = new TTestCertificates();
    }
    static void TearDownTestSuite()
    {
        delete certs;
        delete db;
    }
    void SetUp() override
    {
        server = std::make_unique<TFakeHttpServer>(certs->Server(), certs->ServerKey());
        settings = Settings(server->BaseUrl() + QLatin1Char('/'));
    }
    static TapiClientSettings Settings(const QString& baseUrl)
    {
        TapiClientSettings s;
        s.BaseUrl = baseUrl;
        s.TicketManager = std::make_shared<TapiLoginTicketManager>(db->Params());
        s.CaCertificates = {certs->Ca()};
        return s;
    }
    // Every request from now on gets this answer.
    void Answer(int status, QByteArray body, QList<QPair<QByteArray, QByteArray>> headers = {})
    {
        server->SetResponder([=](const TFakeHttpServer::Request&) { return TFakeHttpServer::Response{status, body, headers}; });
    }

    std::unique_ptr<TFakeHttpServer> server;
    TapiClientSettings settings;
};
