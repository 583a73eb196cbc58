// The endpoint clients of the REST API service, one per controller, each with one Begin
// method per route of the route table (api/models/routes.h):
//
//   auto call = wrapper.ProductOrder().BeginCancelOrder(123, QStringLiteral("Kunden angret"), {});
//   bool cancelled = call->WaitForResultWithProcessMessages(30000);
//
// Begin takes the route's arguments in the order of the route table (or its request model),
// creates the route's call worker with a copy of the client's settings and returns it already
// running; it never waits, validates or raises. The caller owns the returned object. A client
// keeps nothing but its settings, so any number of calls may go through one client at once.
#pragma once

#include "api/client/apiclientsettings.h"
#include "api/client/apiroutethread.h"

// The Begin method of route R: a member that is called like a method, with the route's
// argument types exactly (a nullable can be passed as {}).
template <const auto& R, class Args = typename ostrel::api::RouteType<R>::Args>
class TapiBegin;

template <const auto& R, class... A>
class TapiBegin<R, std::tuple<A...>> {
    using Route = ostrel::api::RouteType<R>;
    using Worker = ostrel::api::TapiRouteThread<R>;

public:
    explicit TapiBegin(const TapiClientSettings& settings) : FSettings(settings) {}
    TapiBegin(const TapiBegin&) = delete;
    TapiBegin& operator=(const TapiBegin&) = delete;

    TapiCallPtr<Worker> operator()(std::shared_ptr<typename Route::Request> request) const
        requires Route::HasRequest
    {
        return Worker::template Launch<Worker>(FSettings, std::move(request));
    }
    TapiCallPtr<Worker> operator()(A... args) const
        requires(!Route::HasRequest)
    {
        return Worker::template Launch<Worker>(FSettings, std::move(args)...);
    }

private:
    const TapiClientSettings& FSettings; // the owning client's
};

class TapiBaseClient {
public:
    explicit TapiBaseClient(TapiClientSettings settings) : FSettings(std::move(settings)) {}
    // The Begin members refer to this object's settings: clients stay where they are made.
    TapiBaseClient(const TapiBaseClient&) = delete;
    TapiBaseClient& operator=(const TapiBaseClient&) = delete;
    const TapiClientSettings& Settings() const { return FSettings; }

private:
    TapiClientSettings FSettings;
};

#define OSTREL_API_BEGIN_METHOD(Controller, Name, ...) \
    const TapiBegin<ostrel::api::routes::Controller##Name> Begin##Name{Settings()};

#define OSTREL_API_DECLARE_CLIENT(Controller)                                                          \
    class Tapi##Controller##Client : public TapiBaseClient {                                           \
    public:                                                                                            \
        using TapiBaseClient::TapiBaseClient;                                                          \
        OSTREL_API_ROUTES_##Controller(OSTREL_API_BEGIN_METHOD)                                        \
    };

#define OSTREL_API_CONTROLLERS(M) \
    M(Status) \
    M(Test) \
    M(ProductOrder) \
    M(ProductOrderDelivery) \
    M(ProductOrderParcel) \
    M(Distribution) \
    M(OstrelPos) \
    M(Report) \
    M(TransportAutomation) \
    M(Ewcs) \
    M(Sorvex) \
    M(Product) \
    M(ProductItemOffer) \
    M(Iban) \
    M(Sms)

OSTREL_API_CONTROLLERS(OSTREL_API_DECLARE_CLIENT)

#undef OSTREL_API_DECLARE_CLIENT
#undef OSTREL_API_BEGIN_METHOD
