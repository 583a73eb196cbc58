// The REST API service running in-process on 127.0.0.1 over a test database, with a
// throw-away certificate, and client settings that trust it and carry a ticket of a plain
// user (only a member of r_OstrelUser). The service logs in as the README sets it up: a
// NOINHERIT login holding r_OstrelApiService and the users it acts as.
#pragma once

#include "api/client/apiloginticket.h"
#include "apiservice/apiservice.h"
#include "core/dataset.h"
#include "../support/testdatabase.h"
#include "../support/tlsfixture.h"
#include "servicelogin.h"

#include <gtest/gtest.h>
#include <memory>

class ApiServiceFixture : public ::testing::Test {
protected:
    static inline TTestDatabase* db = nullptr;
    static inline TTestCertificates* certs = nullptr;
    static inline TApiService* service = nullptr;
    static inline TPlainUser* plain = nullptr;
    static inline TPlainUser* serviceLogin = nullptr;

    static void SetUpTestSuite()
    {
        db = new TTestDatabase();
        db->Connection(QStringLiteral("check"));
        plain = new TPlainUser();
        serviceLogin = NewServiceLogin({plain->Name()}, QStringLiteral("check")).release();
        certs = new TTestCertificates();
        TApiServiceOptions options;
        options.Certificate = certs->Server();
        options.Key = certs->ServerKey();
        options.Database = serviceLogin->Params(db->Name());
        options.Threads = 4;
        options.MaxBodyBytes = 1024 * 1024;
        options.StallTimeoutMs = 1500;
        service = new TApiService(options);
        service->Start();
    }
    static void TearDownTestSuite()
    {
        delete service;
        delete certs;
        delete db;
        delete serviceLogin;
        delete plain;
    }

    void SetUp() override { settings = Settings(); }

    // The plain user's settings, or those of a superuser's session acting as runAsRole.
    static TapiClientSettings Settings(const QString& runAsRole = QString())
    {
        TapiClientSettings s;
        s.BaseUrl = QStringLiteral("https://127.0.0.1:%1/").arg(service->Port());
        s.TicketManager = runAsRole.isEmpty()
                              ? std::make_shared<TapiLoginTicketManager>(plain->Params(db->Name()))
                              : std::make_shared<TapiLoginTicketManager>(db->Params(), runAsRole);
        s.CaCertificates = {certs->Ca()};
        return s;
    }
    static void Sql(const QString& sql, const QVariantHash& params = {})
    {
        TDataSet::Exec(QStringLiteral("check"), sql, params);
    }
    static QVariant Value(const QString& sql, const QVariantHash& params = {})
    {
        return TDataSet::SelectValue(QStringLiteral("check"), sql, params);
    }
    // Order 42 of customer 42 with line 4201 (article V-42, 3 ordered, none delivered).
    static void EnsureOrder42()
    {
        Sql(QStringLiteral("insert into dbo.Kunde (Ku_ID, Ku_Navn) values (42, 'Kari Nordmann') on conflict do nothing"));
        Sql(QStringLiteral("insert into dbo.Vare (Va_ID, Va_Navn) values ('V-42', 'Blå genser') on conflict do nothing"));
        Sql(QStringLiteral("insert into dbo.Ordre (Or_ID, Or_Ku_ID) values (42, 42) on conflict do nothing"));
        Sql(QStringLiteral("insert into dbo.Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Pris) "
                           "values (4201, 42, 'V-42', 3, 199.5) on conflict do nothing"));
    }

    TapiClientSettings settings;
};
