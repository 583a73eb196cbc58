// Order routes. The order module's tables hold orders, lines, delivered quantities and
// payments, but not yet order statuses or returns: routes that would write those answer
// without doing it (no content, false, or Success false), and the query routes, whose request
// fields are not defined yet, find nothing. ProcessPayment captures a Klarna Checkout order's
// delivered amount (klarnaprocessing.cpp). See the REST API service section of README.md.
#include "apihandlers.h"
#include "paymentroutes.h"

using namespace ostrel::api;
using namespace ostrel::apiservice;

namespace {

using OrderPtr = std::shared_ptr<IapiProductOrderDto>;

std::shared_ptr<IapiProductOrderQueryResponse> NoOrders()
{
    auto answer = std::make_shared<TapiProductOrderQueryResponse>();
    answer->SetOrders(QList<OrderPtr>());
    return answer;
}

template <const auto& R>
void AddNoOrders(TApiRouteRegistry& registry)
{
    registry.Add<R>([](TApiServiceCall&, const auto&) { return NoOrders(); });
}

template <const auto& R>
void AddNoContent(TApiRouteRegistry& registry)
{
    registry.Add<R>([](TApiServiceCall&, const auto&) { return typename RouteType<R>::Result(); });
}

template <const auto& R>
void AddNothingTriggered(TApiRouteRegistry& registry)
{
    registry.Add<R>([](TApiServiceCall&, qint32) { return false; });
}

} // namespace

void RegisterProductOrderRoutes(TApiRouteRegistry& registry)
{
    AddNoContent<routes::ProductOrderCreate>(registry);
    AddNoContent<routes::ProductOrderCreateFromPOS>(registry);
    AddNoContent<routes::ProductOrderUpdate>(registry);
    AddNoContent<routes::ProductOrderUpdateFromPOS>(registry);
    AddNoContent<routes::ProductOrderUpdateStatus>(registry);
    AddNoContent<routes::ProductOrderSaveDisplayProductOrder>(registry);
    AddNoContent<routes::ProductOrderCreateReturn>(registry);
    AddNoContent<routes::ProductOrderGetProductOrderReturnFee>(registry);
    AddNoContent<routes::ProductOrderCreateCreditReference>(registry);
    AddNoContent<routes::ProductOrderCreateCustomReplenishmentOrder>(registry);
    AddNoContent<routes::ProductOrderAddPosPayment>(registry);

    AddNoOrders<routes::ProductOrderQuery>(registry);
    AddNoOrders<routes::ProductOrderCustomerOrderQuery>(registry);
    AddNoOrders<routes::ProductOrderShopInShopUnpaidQuery>(registry);
    AddNoOrders<routes::ProductOrderClickAndCollectOrderQuery>(registry);
    AddNoOrders<routes::ProductOrderPickupInShopOrderQuery>(registry);
    AddNoOrders<routes::ProductOrderClickAndCollectCompleteCancellationQuery>(registry);
    AddNoOrders<routes::ProductOrderInvoice>(registry);
    registry.Add<routes::ProductOrderClickAndCollectStatusQuery>([](TApiServiceCall&, const auto&) {
        return std::make_shared<TapiClickAndCollectStatusQueryResponse>();
    });
    registry.Add<routes::ProductOrderGetRelatedOrders>([](TApiServiceCall&, const auto&) {
        auto answer = std::make_shared<TapiProductOrderRelationQueryResponse>();
        answer->SetOrderRelations(QList<std::shared_ptr<IapiProductOrderRelationDto>>());
        return answer;
    });

    registry.Add<routes::ProductOrderDeleteOrder>([](TApiServiceCall& call, qint32 productOrderId) {
        TDataSet q;
        q.SetConnectionName(call.Connection);
        q.SetSQL(QStringLiteral("delete from dbo.Ordre where Or_ID = :Or_ID"));
        q.ParamByName(QStringLiteral("Or_ID")).SetValue(productOrderId);
        return q.ExecSQL() > 0;
    });
    // No order statuses for cancelled orders yet: nothing is cancelled.
    registry.Add<routes::ProductOrderCancelOrder>(
        [](TApiServiceCall&, qint32, const TNullable<QString>&, const TNullable<QString>&) { return false; });
    // A finished (invoiced) order is kept for the outside systems that collect them; any other
    // order is refused.
    registry.Add<routes::ProductOrderFinalizedOrder>([](TApiServiceCall& call, qint32 productOrderId) {
        return TDataSet::SelectValue(call.Connection, QStringLiteral("select dbo.MeldOrdreFerdig(:Or_ID)"),
                                     {{QStringLiteral("Or_ID"), productOrderId}})
            .toBool();
    });
    registry.Add<routes::ProductOrderPaymentUpdated>([](TApiServiceCall& call, qint32 productOrderId) {
        OrderPtr order = LoadOrder(call.Connection, productOrderId);
        if (!order)
            throw EApiHttpError(404, QStringLiteral("Finner ikke ordre %1").arg(productOrderId));
        auto answer = std::make_shared<TapiProductOrderQueryResponse>();
        answer->SetOrders(QList<OrderPtr>{order});
        return answer;
    });
    // A Klarna Checkout order's delivered amount is captured (klarnaprocessing.cpp); the
    // providers of other orders are reached by Trinnel itself.
    registry.Add<routes::ProductOrderProcessPayment>([](TApiServiceCall& call, const auto& request) {
        if (!request)
            throw EApiHttpError(400, QStringLiteral("Mangler ordren som skal behandles"));
        const TKlarnaProcessResult result = ProcessKlarnaPayment(call.Connection, call.User, request->GetProductOrderId());
        auto answer = std::make_shared<TapiProductOrderProcessPaymentResponse>();
        answer->SetSuccess(result.Success);
        if (!result.Success)
            answer->SetErrorMessage(result.ErrorMessage);
        return answer;
    });
    registry.Add<routes::ProductOrderExportProductOrderPicklist>([](TApiServiceCall&, qint32) {
        auto answer = std::make_shared<TapiExportProductOrderPicklistResponse>();
        answer->SetErrorMessage(NotConnected(QStringLiteral("Eksternt plukksystem")));
        return answer;
    });
    // No channel to the customers: no event is triggered.
    AddNothingTriggered<routes::ProductOrderTriggerOrderReadyForPickupEvent>(registry);
    AddNothingTriggered<routes::ProductOrderTriggerOrderPickedUpEvent>(registry);
    AddNothingTriggered<routes::ProductOrderTriggerOrderPickupCancelEvent>(registry);
    registry.Add<routes::ProductOrderClickAndCollectCompleteCancellation>(
        [](TApiServiceCall&, const auto&) { return false; });
}
