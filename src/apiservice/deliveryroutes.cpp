// Delivery and parcel routes. Deliveries are written to the order lines' delivered quantity;
// the rest needs tables or outside systems that are not there yet (README.md).
#include "apihandlers.h"

#include <QJsonArray>
#include <QMap>

#include <cmath>

using namespace ostrel::api;
using namespace ostrel::apiservice;

namespace {

// Delivered quantities are counted to three decimals, from a thousandth up to below a billion.
constexpr double kMinAntall = 0.001;
constexpr double kMaksAntall = 1e9;

bool GyldigAntall(double quantity)
{
    const double tusendeler = quantity * 1000;
    return quantity >= kMinAntall && quantity < kMaksAntall && std::abs(tusendeler - std::round(tusendeler)) < 1e-6;
}

std::shared_ptr<IapiAddDeliveryResponse> AddDelivery(TApiServiceCall& call, const std::shared_ptr<IapiAddDeliveryRequest>& request)
{
    auto answer = std::make_shared<TapiAddDeliveryResponse>();
    if (!request)
        throw EApiHttpError(400, QStringLiteral("Mangler leveransen"));
    const qint32 orderId = request->GetProductOrderId();
    // The order's status stays as read until the request's transaction ends: only open orders
    // take deliveries, never offers or effectuated and invoiced orders.
    const QVariant status = TDataSet::SelectValue(call.Connection,
                                                  QStringLiteral("select Or_Status from dbo.Ordre where Or_ID = :Or_ID for share"),
                                                  {{QStringLiteral("Or_ID"), orderId}});
    if (status.isNull()) {
        answer->SetErrorMessage(QStringLiteral("Finner ikke ordre %1").arg(orderId));
        return answer;
    }
    if (status.toInt() >= 4) {
        answer->SetErrorMessage(status.toInt() == 64
                                    ? QStringLiteral("Ordre %1 er et tilbud og kan ikke få leveranser").arg(orderId)
                                    : QStringLiteral("Ordre %1 er effektuert, fakturert eller kansellert og kan ikke få leveranser")
                                          .arg(orderId));
        return answer;
    }
    // The model leaves null elements out: a null line is a fault of the request, not a line
    // delivering nothing.
    for (const QJsonValue& sent : call.Body.value(QStringLiteral("lines")).toArray())
        if (sent.isNull())
            throw EApiHttpError(400, QStringLiteral("En leveranselinje mangler"));
    const auto lines = request->GetLines().value_or(QList<std::shared_ptr<IapiAddDeliveryRequestLine>>());
    // Every line must belong to the order, and deliver a positive quantity within what is
    // still open on it (a line named twice counts once with both quantities), before any is
    // written. The lines stay locked until the request's transaction ends.
    QMap<qint32, double> quantities;
    for (const auto& line : lines) {
        const double quantity = line->GetDeliveredQuantity();
        if (!GyldigAntall(quantity))
            throw EApiHttpError(400, QStringLiteral("Levert antall på ordrelinje %1 må være fra 0,001 og under 1 000 000 000, "
                                                    "med høyst tre desimaler")
                                         .arg(line->GetProductOrderLineId()));
        quantities[line->GetProductOrderLineId()] += quantity;
    }
    for (auto it = quantities.cbegin(); it != quantities.cend(); ++it) {
        const QVariant open = TDataSet::SelectValue(call.Connection, QStringLiteral(
                                                        "select (coalesce(Ol_Bestilt, 0) - coalesce(Ol_Levert, 0))::text "
                                                        "from dbo.Ordrelinje where Ol_ID = :Ol_ID and Ol_Or_ID = :Or_ID "
                                                        "for update"),
                                                    {{QStringLiteral("Ol_ID"), it.key()}, {QStringLiteral("Or_ID"), orderId}});
        if (open.isNull()) {
            answer->SetErrorMessage(QStringLiteral("Ordrelinje %1 hører ikke til ordre %2").arg(it.key()).arg(orderId));
            return answer;
        }
        const bool within = TDataSet::SelectValue(call.Connection, QStringLiteral("select :Antall::numeric <= :Apent::numeric"),
                                                  {{QStringLiteral("Antall"), QString::number(it.value(), 'g', 15)},
                                                   {QStringLiteral("Apent"), open}})
                                .toBool();
        if (!within) {
            answer->SetErrorMessage(QStringLiteral("Ordrelinje %1 har bare %2 igjen å levere").arg(it.key()).arg(open.toString()));
            return answer;
        }
    }
    for (auto it = quantities.cbegin(); it != quantities.cend(); ++it)
        TDataSet::Exec(call.Connection,
                       QStringLiteral("update dbo.Ordrelinje set Ol_Levert = coalesce(Ol_Levert, 0) + :Antall::numeric "
                                      "where Ol_ID = :Ol_ID"),
                       {{QStringLiteral("Antall"), QString::number(it.value(), 'g', 15)}, {QStringLiteral("Ol_ID"), it.key()}});
    answer->SetSuccess(true);
    return answer; // the order is not effectuated here
}

// The package is recorded as missing on its order; no message goes to the customer (there is
// no channel to them), so only the event is reported.
std::shared_ptr<IapiProductOrderParcelStatusDto> ParcelMissing(TApiServiceCall& call,
                                                               const std::shared_ptr<IapiProductOrderParcelStatusRequest>& request)
{
    auto answer = std::make_shared<TapiProductOrderParcelStatusDto>();
    if (!request || !request->GetParcelId().HasValue() || request->GetParcelId().Value().trimmed().isEmpty())
        return answer; // no package named: none marked
    const int marked = TDataSet::SelectValue(call.Connection, QStringLiteral("select dbo.MeldKolliSavnet(:Kol_Id, :Or_Id)"),
                                             {{QStringLiteral("Kol_Id"), request->GetParcelId().Value()},
                                              {QStringLiteral("Or_Id"), request->GetProductOrderId()}})
                           .toInt();
    answer->SetEventTriggered(marked > 0);
    return answer;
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
    // No channel to the customers: arrival triggers nothing.
    registry.Add<routes::ProductOrderParcelArrivedAtStore>(
        [](TApiServiceCall&, const auto&) { return std::make_shared<TapiProductOrderParcelStatusDto>(); });
    registry.Add<routes::ProductOrderParcelMissing>(ParcelMissing);
}
