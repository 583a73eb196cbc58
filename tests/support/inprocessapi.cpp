/*
 * Starts the service with certificates made for the test and gives the client wrapper the matching
 * CA, so that the TLS connection between them can be verified. The URL takes its port from the
 * service after it has started.
 */
#include "inprocessapi.h"

#include "tlsfixture.h"

#include "api/client/apiloginticket.h"
#include "api/client/apiwrapper.h"
#include "apiservice/apiservice.h"

TInProcessApi::TInProcessApi(const ostrel::db::ConnectionParams& database, const QString& role)
{
    FCerts = std::make_unique<TTestCertificates>();
    TApiServiceOptions options;
    options.Certificate = FCerts->Server();
    options.Key = FCerts->ServerKey();
    options.Database = database;
    options.Threads = 2;
    FService = std::make_unique<TApiService>(options);
    FService->Start();
    TapiClientSettings s;
    s.BaseUrl = QStringLiteral("https://127.0.0.1:%1/").arg(FService->Port());
    s.TicketManager = std::make_shared<TapiLoginTicketManager>(options.Database, role);
    s.CaCertificates = {FCerts->Ca()};
    FWrapper = std::make_unique<TapiWrapper>(s);
    TapiWrapper::SetInstance(FWrapper.get());
}

TInProcessApi::~TInProcessApi()
{
    // The program's pointer is cleared before the wrapper it points to is destroyed.
    TapiWrapper::SetInstance(nullptr);
    FWrapper.reset();
    FService.reset();
}
