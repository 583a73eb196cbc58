// Delivery and parcel routes. Deliveries are written to the order lines' delivered quantity;
// the rest needs tables or outside systems that are not there yet (README.md).
#include "apihandlers.h"

using namespace ostrel::api;
using namespace ostrel::apiservice;

namespace {

std::shared_ptr<IapiAddDeliveryResponse> AddDelivery(TApiServiceCall& call, const std::shared_ptr<IapiAddDeliveryRequest>& request)
{
    auto answer = std::make_shared<TapiAddDeliveryResponse>();
    if (!request)
        throw EApiHttpError(400, QStringLiteral("Mangler leveransen"));
    const qint32 orderId = request->GetProductOrderId();
    if (!OrderExists(call.Connection, orderId)) {
        answer->SetErrorMessage(QStringLiteral("Finner ikke ordre %1").arg(orderId));
        return answer;
    }
    const auto lines = request->GetLines().value_or(QList<std::shared_ptr<IapiAddDeliveryRequestLine>>());
    // Every line must belong to the order before any is written.
    for (const auto& line : lines) {
        const bool ours = TDataSet::SelectValue(call.Connection, QStringLiteral(
                                                    "select exists (select 1 from dbo.Ordrelinje "
                                                    "where Ol_ID = :Ol_ID and Ol_Or_ID = :Or_ID)"),
                                                {{QStringLiteral("Ol_ID"), line->GetProductOrderLineId()},
                                                 {QStringLiteral("Or_ID"), orderId}})
                              .toBool();
        if (!ours) {
            answer->SetErrorMessage(QStringLiteral("Ordrelinje %1 hører ikke til ordre %2")
                                        .arg(line->GetProductOrderLineId())
                                        .arg(orderId));
            return answer;
        }
    }
    for (const auto& line : lines)
        TDataSet::Exec(call.Connection,
                       QStringLiteral("update dbo.Ordrelinje set Ol_Levert = Ol_Levert + :Antall where Ol_ID = :Ol_ID"),
                       {{QStringLiteral("Antall"), QString::number(line->GetDeliveredQuantity(), 'g', 15)},
                        {QStringLiteral("Ol_ID"), line->GetProductOrderLineId()}});
    answer->SetSuccess(true);
    return answer; // the order is not effectuated here
}

} // namespace

void RegisterDeliveryRoutes(TApiRouteRegistry& registry)
{
    registry.Add<routes::ProductOrderDeliveryAddDelivery>(AddDelivery);
    registry.Add<routes::ProductOrderDeliveryAddDeliveryFromOMS>(AddDelivery);
    registry.Add<routes::ProductOrderDeliverySetDelivered>(
        [](TApiServiceCall&, const auto&) { return std::shared_ptr<IapiProductOrderSetDeliveredResponse>(); });
    registry.Add<routes::ProductOrderDeliverySendMessage>(
        [](TApiServiceCall&, const auto&) { return std::shared_ptr<IapiProductOrderSendMessageResponse>(); });
    registry.Add<routes::ProductOrderDeliverySetDeliveryCompleted>([](TApiServiceCall&, const auto&) {
        auto answer = std::make_shared<TapiProductOrderSetDeliveryCompletedResponse>();
        answer->SetErrorMessage(NotConnected(QStringLiteral("Fullføring av leveranser")));
        return answer;
    });
    registry.Add<routes::ProductOrderDeliveryQueryDeliveryCandidates>([](TApiServiceCall&, const auto&) {
        auto answer = std::make_shared<TapiProductOrderDeliveryCandidateResponse>();
        answer->SetCandidates(QList<std::shared_ptr<IapiProductOrderDeliveryCandidate>>());
        return answer;
    });
    registry.Add<routes::ProductOrderDeliveryQueryCustomerOrders>([](TApiServiceCall&, const auto&) {
        auto answer = std::make_shared<TapiQueryCustomerOrderResponse>();
        answer->SetEntries(QList<std::shared_ptr<IapiQueryCustomerOrderResponseEntry>>());
        return answer;
    });
    // No parcel register and no channel to the customers: nothing is triggered.
    const auto parcel = [](TApiServiceCall&, const auto&) { return std::make_shared<TapiProductOrderParcelStatusDto>(); };
    registry.Add<routes::ProductOrderParcelArrivedAtStore>(parcel);
    registry.Add<routes::ProductOrderParcelMissing>(parcel);
}
