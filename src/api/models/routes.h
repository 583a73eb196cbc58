// The routes of the REST API service: one line per route with its controller, the client's
// method name (without "Begin"), the action text, the verb, the request body, the answer and
// the scalar arguments in the order they are written to the query. The same table builds the
// client's call workers and Begin methods and the service's route registration, so the two
// sides cannot drift apart. Action names are the service's own, misspellings included
// ("CancelForceast").
//
// Request is the request interface sent as the JSON body, or void for a route whose values
// travel in the query. Answer is the class whose Deserialize reads the answer, TapiFileResult
// for a route that answers with a file, bool for a JSON Boolean and TNullable<QString> for a
// JSON text. An argument whose key appears as "{key}" in the action text (any letter case) is
// a path parameter; every other argument is a query pair "key=value&".
#pragma once

#include "bankwarehousemodels.h"
#include "declaredrequests.h"
#include "distributionmodels.h"
#include "fileresult.h"
#include "longrunningtaskmodels.h"
#include "objectmodel.h"
#include "ostrelposmodels.h"
#include "productitemoffermodels.h"
#include "productmodels.h"
#include "productorderdeliverymodels.h"
#include "productordermodels.h"
#include "productorderoperationmodels.h"
#include "reportmodels.h"
#include "smsmodels.h"
#include "statusmodels.h"
#include "transportmodels.h"

#include <QLatin1StringView>
#include <QString>
#include <array>
#include <memory>
#include <tuple>
#include <type_traits>

namespace ostrel::api {

enum class Verb { Get, Post, Put, Delete };

// What an answer is read into: a model, a file, a JSON Boolean or a JSON text.
enum class ResultKind { Model, File, Boolean, Text };

// The value a call hands its caller for an answer class.
template <class TAnswer>
struct ResultOf {
    using type = std::shared_ptr<typename TAnswer::Interface>;
    static constexpr ResultKind Kind = ResultKind::Model;
};
template <>
struct ResultOf<TapiFileResult> {
    using type = std::shared_ptr<IapiFileResult>;
    static constexpr ResultKind Kind = ResultKind::File;
};
template <>
struct ResultOf<bool> {
    using type = bool;
    static constexpr ResultKind Kind = ResultKind::Boolean;
};
template <>
struct ResultOf<TNullable<QString>> {
    using type = TNullable<QString>;
    static constexpr ResultKind Kind = ResultKind::Text;
};

// A scalar argument of a route: qint32, bool, TNullable<QString> or TNullable<qint32>.
template <class T>
struct RouteArg {
    QLatin1StringView Key;
};

template <class TRequest, class TAnswer, class... TArgs>
struct Route {
    using Request = TRequest;
    using Answer = TAnswer;
    using Args = std::tuple<TArgs...>;
    using Result = typename ResultOf<TAnswer>::type;
    static constexpr ResultKind Kind = ResultOf<TAnswer>::Kind;
    static constexpr bool HasRequest = !std::is_void_v<TRequest>;

    QLatin1StringView Controller;
    QLatin1StringView Name;   // the client's method without "Begin" and the worker's name part
    QLatin1StringView Action; // as sent; differs from Name only for Test/Post
    Verb Method;
    std::array<QLatin1StringView, sizeof...(TArgs)> Keys;

    // "Controller/Action"
    QString Path() const { return QString(Controller) + QLatin1Char('/') + Action; }
    // The route text appended to the base address: "Controller/Action?"
    QString Text() const { return Path() + QLatin1Char('?'); }
    // True when key is a path parameter "{key}" of the action text.
    bool InPath(QLatin1StringView key) const
    {
        return QString(Action).contains(QLatin1Char('{') + key + QLatin1Char('}'), Qt::CaseInsensitive);
    }
};

template <class TRequest, class TAnswer, class... TArgs>
constexpr Route<TRequest, TAnswer, TArgs...> MakeRoute(QLatin1StringView controller, QLatin1StringView name,
                                                       QLatin1StringView action, Verb verb, RouteArg<TArgs>... args)
{
    return {controller, name, action, verb, {args.Key...}};
}

template <const auto& R>
using RouteType = std::remove_cvref_t<decltype(R)>;

} // namespace ostrel::api

#define OSTREL_API_ARG(Type, key) ostrel::api::RouteArg<Type>{QLatin1StringView(#key)}

// R(Controller, Name, Action, Verb, Request, Answer, arguments...)
#define OSTREL_API_ROUTES_Status(R) \
    R(Status, GetStatus, GetStatus, Get, void, TapiStatusDto)

#define OSTREL_API_ROUTES_Test(R) \
    R(Test, Test, Test, Get, void, TNullable<QString>) \
    R(Test, Post, WithGreeting/{greet}, Get, void, TNullable<QString>, \
      OSTREL_API_ARG(TNullable<QString>, greet), OSTREL_API_ARG(TNullable<QString>, audience))

#define OSTREL_API_ROUTES_ProductOrder(R) \
    R(ProductOrder, Create, Create, Post, IapiProductOrderDto, TapiProductOrderDto) \
    R(ProductOrder, CreateFromPOS, CreateFromPOS, Post, IapiProductOrderDto, TapiProductOrderDto) \
    R(ProductOrder, Update, Update, Put, IapiProductOrderDto, TapiProductOrderDto) \
    R(ProductOrder, UpdateFromPOS, UpdateFromPOS, Put, IapiProductOrderDto, TapiProductOrderDto) \
    R(ProductOrder, UpdateStatus, UpdateStatus, Post, IapiProductOrderUpdateStatusRequest, \
      TapiProductOrderUpdateStatusResponse) \
    R(ProductOrder, Query, Query, Post, IapiProductOrderQueryRequest, TapiProductOrderQueryResponse) \
    R(ProductOrder, CustomerOrderQuery, CustomerOrderQuery, Post, IapiCustomerOrderQueryRequest, \
      TapiProductOrderQueryResponse) \
    R(ProductOrder, ShopInShopUnpaidQuery, ShopInShopUnpaidQuery, Post, IapiShopInShopUnpaidOrderQueryRequest, \
      TapiProductOrderQueryResponse) \
    R(ProductOrder, ClickAndCollectOrderQuery, ClickAndCollectOrderQuery, Post, IapiClickAndCollectOrderQueryRequest, \
      TapiProductOrderQueryResponse) \
    R(ProductOrder, PickupInShopOrderQuery, PickupInShopOrderQuery, Post, IapiCollectInShopOrderQueryRequest, \
      TapiProductOrderQueryResponse) \
    R(ProductOrder, ClickAndCollectStatusQuery, ClickAndCollectStatusQuery, Post, \
      IapiClickAndCollectStatusQueryRequest, TapiClickAndCollectStatusQueryResponse) \
    R(ProductOrder, ClickAndCollectCompleteCancellationQuery, ClickAndCollectCompleteCancellationQuery, Post, \
      IapiClickAndCollectCompleteCancellationQueryRequest, TapiProductOrderQueryResponse) \
    R(ProductOrder, GetRelatedOrders, GetRelatedOrders, Post, IapiProductOrderRelationQueryRequest, \
      TapiProductOrderRelationQueryResponse) \
    R(ProductOrder, SaveDisplayProductOrder, SaveDisplayProductOrder, Post, IapiDisplayProductOrderRequestDto, \
      TapiDisplayProductOrderResponseDto) \
    R(ProductOrder, DeleteOrder, DeleteOrder, Delete, void, bool, OSTREL_API_ARG(qint32, productOrderId)) \
    R(ProductOrder, CancelOrder, CancelOrder, Put, void, bool, OSTREL_API_ARG(qint32, productOrderId), \
      OSTREL_API_ARG(TNullable<QString>, comment), OSTREL_API_ARG(TNullable<QString>, historytype)) \
    R(ProductOrder, CreateReturn, CreateReturn, Post, IapiProductOrderReturnDto, TapiProductOrderDto) \
    R(ProductOrder, GetProductOrderReturnFee, GetProductOrderReturnFee, Post, IapiProductOrderReturnFeeRequestDto, \
      TapiProductOrderReturnFeeResponseDto) \
    R(ProductOrder, CreateCreditReference, CreateCreditReference, Post, IapiProductOrderCreditReferenceDto, \
      TapiProductOrderCreditReferenceDto) \
    R(ProductOrder, CreateCustomReplenishmentOrder, CreateCustomReplenishmentOrder, Post, \
      IapiCreateCustomReplenishmentOrderRequest, TapiCreateCustomReplenishmentOrderResponse) \
    R(ProductOrder, ProcessPayment, ProcessPayment, Post, IapiProductOrderProcessPaymentRequest, \
      TapiProductOrderProcessPaymentResponse) \
    R(ProductOrder, AddPosPayment, AddPosPayment, Post, IapiProductOrderPosPaymentRequest, \
      TapiProductOrderPosPaymentResponse) \
    R(ProductOrder, PaymentUpdated, PaymentUpdated, Put, void, TapiProductOrderQueryResponse, \
      OSTREL_API_ARG(qint32, productOrderId)) \
    R(ProductOrder, Invoice, Invoice, Post, void, TapiProductOrderQueryResponse, OSTREL_API_ARG(qint32, orderId)) \
    R(ProductOrder, FinalizedOrder, FinalizedOrder, Post, void, bool, OSTREL_API_ARG(qint32, productOrderId)) \
    R(ProductOrder, ExportProductOrderPicklist, ExportProductOrderPicklist, Put, void, \
      TapiExportProductOrderPicklistResponse, OSTREL_API_ARG(qint32, productOrderId)) \
    R(ProductOrder, TriggerOrderReadyForPickupEvent, TriggerOrderReadyForPickupEvent, Post, void, bool, \
      OSTREL_API_ARG(qint32, productOrderId)) \
    R(ProductOrder, TriggerOrderPickedUpEvent, TriggerOrderPickedUpEvent, Post, void, bool, \
      OSTREL_API_ARG(qint32, productOrderId)) \
    R(ProductOrder, TriggerOrderPickupCancelEvent, TriggerOrderPickupCancelEvent, Post, void, bool, \
      OSTREL_API_ARG(qint32, productOrderId)) \
    R(ProductOrder, ClickAndCollectCompleteCancellation, ClickAndCollectCompleteCancellation, Post, \
      IapiClickAndCollectCompleteCancellationRequest, bool)

#define OSTREL_API_ROUTES_ProductOrderDelivery(R) \
    R(ProductOrderDelivery, SetDelivered, SetDelivered, Post, IapiProductOrderSetDeliveredRequest, \
      TapiProductOrderSetDeliveredResponse) \
    R(ProductOrderDelivery, AddDelivery, AddDelivery, Post, IapiAddDeliveryRequest, TapiAddDeliveryResponse) \
    R(ProductOrderDelivery, AddDeliveryFromOMS, AddDeliveryFromOMS, Post, IapiAddDeliveryRequest, \
      TapiAddDeliveryResponse) \
    R(ProductOrderDelivery, SetDeliveryCompleted, SetDeliveryCompleted, Post, \
      IapiProductOrderSetDeliveryCompletedRequest, TapiProductOrderSetDeliveryCompletedResponse) \
    R(ProductOrderDelivery, SendMessage, SendMessage, Post, IapiProductOrderSendMessageRequest, \
      TapiProductOrderSendMessageResponse) \
    R(ProductOrderDelivery, QueryDeliveryCandidates, QueryDeliveryCandidates, Post, \
      IapiProductOrderDeliveryCandidateRequest, TapiProductOrderDeliveryCandidateResponse) \
    R(ProductOrderDelivery, QueryCustomerOrders, QueryCustomerOrders, Post, IapiQueryCustomerOrderRequest, \
      TapiQueryCustomerOrderResponse)

#define OSTREL_API_ROUTES_ProductOrderParcel(R) \
    R(ProductOrderParcel, ArrivedAtStore, ArrivedAtStore, Post, IapiProductOrderParcelStatusRequest, \
      TapiProductOrderParcelStatusDto) \
    R(ProductOrderParcel, Missing, Missing, Post, IapiProductOrderParcelStatusRequest, TapiProductOrderParcelStatusDto)

// Long-running tasks: start, then status, cancel and result with the task id.
#define OSTREL_API_ROUTES_Distribution(R) \
    R(Distribution, StartForecastNext, StartForecastNext, Post, IapiDistributionForecastNextRequest, \
      TapiLongRunningTaskStartResponse) \
    R(Distribution, GetForecastNextStatus, GetForecastNextStatus, Post, IapiLongRunningTaskStatusRequest, \
      TapiLongRunningTaskStatusResponse) \
    R(Distribution, CancelForceastNext, CancelForceastNext, Post, IapiLongRunningTaskCancelRequest, \
      TapiLongRunningTaskCancelResponse) \
    R(Distribution, GetForecastNextResult, GetForecastNextResult, Post, IapiLongRunningTaskResultRequest, \
      TapiDistributionForecastNextResult) \
    R(Distribution, StartForecast, StartForecast, Post, IapiDistributionForecastRequest, \
      TapiLongRunningTaskStartResponse) \
    R(Distribution, GetForecastStatus, GetForecastStatus, Post, IapiLongRunningTaskStatusRequest, \
      TapiLongRunningTaskStatusResponse) \
    R(Distribution, CancelForceast, CancelForceast, Post, IapiLongRunningTaskCancelRequest, \
      TapiLongRunningTaskCancelResponse) \
    R(Distribution, GetForecastResult, GetForecastResult, Post, IapiLongRunningTaskResultRequest, \
      TapiDistributionForecastResult) \
    R(Distribution, DownloadForecastResult, DownloadForecastResult, Post, IapiLongRunningTaskResultRequest, \
      TapiFileResult) \
    R(Distribution, StartCreateOrder, StartCreateOrder, Post, IapiDistributionCreateOrdersRequest, \
      TapiLongRunningTaskStartResponse) \
    R(Distribution, GetCreateOrderStatus, GetCreateOrderStatus, Post, IapiLongRunningTaskStatusRequest, \
      TapiLongRunningTaskStatusResponse) \
    R(Distribution, CancelCreateOrders, CancelCreateOrders, Post, IapiLongRunningTaskCancelRequest, \
      TapiLongRunningTaskCancelResponse) \
    R(Distribution, GetCreateOrderResult, GetCreateOrderResult, Post, IapiLongRunningTaskResultRequest, \
      TapiDistributionCreateOrdersResult) \
    R(Distribution, GetReasons, GetReasons, Post, IapiDistributionGetReasonsRequest, TapiDistributionGetReassonsResult)

#define OSTREL_API_ROUTES_OstrelPos(R) \
    R(OstrelPos, StartExport, StartExport, Post, IapiOstrelPosExportRequest, TapiLongRunningTaskStartResponse) \
    R(OstrelPos, GetExportStatus, GetExportStatus, Post, IapiLongRunningTaskStatusRequest, \
      TapiLongRunningTaskStatusResponse) \
    R(OstrelPos, CancelExport, CancelExport, Post, IapiLongRunningTaskCancelRequest, TapiLongRunningTaskCancelResponse) \
    R(OstrelPos, GetExportResult, GetExportResult, Post, IapiLongRunningTaskResultRequest, TapiOstrelPosExportResponse)

#define OSTREL_API_ROUTES_Report(R) \
    R(Report, CreatePdfInvoice, CreatePdfInvoice, Post, void, TapiIActionResult, \
      OSTREL_API_ARG(qint32, productOrderId)) \
    R(Report, CreatePdfInvoiceSorvexB2B, CreatePdfInvoiceSorvexB2B, Post, void, TapiFileResult, \
      OSTREL_API_ARG(qint32, productOrderId)) \
    R(Report, CreatePdfInvoiceSorvexFranchise, CreatePdfInvoiceSorvexFranchise, Post, void, TapiFileResult, \
      OSTREL_API_ARG(qint32, productOrderId)) \
    R(Report, CreatePdfInvoiceFennikB2B, CreatePdfInvoiceFennikB2B, Post, void, TapiFileResult, \
      OSTREL_API_ARG(qint32, productOrderId)) \
    R(Report, CreatePdfQrLabel, CreatePdfQrLabel, Post, IapiReportQrLabelRequest, TapiFileResult) \
    R(Report, CreateGenericBarcodeLabelSmall, CreateGenericBarcodeLabelSmall, Post, \
      IapiReportGenericBarcodeLabelSmallRequest, TapiFileResult) \
    R(Report, CreatePrinterLabels, CreatePrinterLabels, Post, IapiReportPrinterLabelRequest, TapiFileResult) \
    R(Report, CreateParcelLabels, CreateParcelLabels, Post, IapiReportParcelLabelRequest, TapiFileResult) \
    R(Report, CreateParcelLabelInboundPallets, CreateParcelLabelInboundPallets, Post, \
      IapiReportParcelLabelInboundPalletRequest, TapiFileResult) \
    R(Report, CreateParcelLabelInboundPalletPiece, CreateParcelLabelInboundPalletPiece, Post, \
      IapiReportParcelLabelInboundPalletPieceRequest, TapiFileResult) \
    R(Report, CreateParcelLabelOutbound, CreateParcelLabelOutbound, Post, IapiReportParcelLabelOutboundRequest, \
      TapiFileResult) \
    R(Report, CreateParcelLabelConsolidation, CreateParcelLabelConsolidation, Post, \
      IapiReportParcelLabelConsolidationRequest, TapiFileResult) \
    R(Report, CreateParcelLabelShopDelivery, CreateParcelLabelShopDelivery, Post, \
      IapiReportParcelLabelShopDeliveryRequest, TapiFileResult) \
    R(Report, CreateParcelHeavyLabel, CreateParcelHeavyLabel, Post, IapiReportHeavyLabelRequest, TapiFileResult) \
    R(Report, CreateLocationLabels, CreateLocationLabels, Post, IapiReportLocationLabelRequest, TapiFileResult) \
    R(Report, CreatePdfPriceTagFennik, CreatePdfPriceTagFennik, Post, IapiFennikPriceTagDto, TapiFileResult)

#define OSTREL_API_ROUTES_TransportAutomation(R) \
    R(TransportAutomation, CreateProductOrderTransportBooking, CreateProductOrderTransportBooking, Post, \
      IapiProductOrderTransportBookingRequest, TapiProductOrderTransportBookingResponse) \
    R(TransportAutomation, CreateTransportLabels, CreateTransportLabels, Post, IapiCreateTransportLabelRequest, \
      TapiFileResult)

#define OSTREL_API_ROUTES_Ewcs(R) \
    R(Ewcs, ExportModifiedProductInfo, ExportModifiedProductInfo, Post, void, TapiEwcsApiResult) \
    R(Ewcs, ExportGoodsReceival, ExportGoodsReceival, Post, void, TapiEwcsApiResult, \
      OSTREL_API_ARG(qint32, productOrderId)) \
    R(Ewcs, GetPickStatus, GetPickStatus, Post, IapiEwcsPickStatusRequest, TapiEwcsPickStatusResponse) \
    R(Ewcs, ExportPicklist, ExportPicklist, Post, void, TapiEwcsApiResult, OSTREL_API_ARG(qint32, productOrderId)) \
    R(Ewcs, ExportPicklistEx, ExportPicklistEx, Post, IapiEwcsExportPicklistRequest, TapiEwcsApiResult) \
    R(Ewcs, CancelOpenPicklists, CancelOpenPicklists, Post, void, TapiEwcsPicklistDeleteResult, \
      OSTREL_API_ARG(qint32, productOrderId), OSTREL_API_ARG(bool, force))

#define OSTREL_API_ROUTES_Sorvex(R) \
    R(Sorvex, SendToSap, SendToSap, Post, IapiSorvexSendToSapRequest, TapiSorvexSendToSapResponse)

#define OSTREL_API_ROUTES_Product(R) \
    R(Product, GetMarkedForDeletion, GetMarkedForDeletion, Get, void, TapiProductItemDeleteCandidatesResponseDto, \
      OSTREL_API_ARG(TNullable<qint32>, recordCount)) \
    R(Product, MarkForDeletion, MarkForDeletion, Post, IapiProductItemDeleteStatusRequestDto, \
      TapiProductItemDeleteStatusResponseDto) \
    R(Product, GetProductItems, GetProductItems, Post, IapiProductItemRequestDto, TapiProductItemResponseDto)

#define OSTREL_API_ROUTES_ProductItemOffer(R) \
    R(ProductItemOffer, Query, Query, Post, IapiProductItemOfferQueryRequest, TapiProductItemOfferQueryResponse) \
    R(ProductItemOffer, QueryExternal, QueryExternal, Post, IapiProductItemOfferQueryExternalRequest, \
      TapiProductItemOfferQueryExternalResponse) \
    R(ProductItemOffer, ImportExternal, ImportExternal, Post, IapiProductItemOfferImportExternalRequest, \
      TapiProductItemOfferImportExternalResponse)

#define OSTREL_API_ROUTES_Iban(R) \
    R(Iban, ValidateBankAccount, ValidateBankAccount, Post, IapiIbanQueryRequest, TapiIbanResponse)

#define OSTREL_API_ROUTES_Sms(R) \
    R(Sms, SendSms, SendSms, Post, IapiSmsRequest, TapiSmsResponse) \
    R(Sms, GetTemplateList, GetTemplateList, Post, void, TapiSmsTemplateQueryResponse, \
      OSTREL_API_ARG(TNullable<qint32>, orderId)) \
    R(Sms, ValidatePhoneNumber, ValidatePhoneNumber, Post, IapiSmsNumberValidationRequest, \
      TapiSmsNumberValidationResponse)

// Every route of the service, controller by controller.
#define OSTREL_API_ALL_ROUTES(R) \
    OSTREL_API_ROUTES_Status(R) \
    OSTREL_API_ROUTES_Test(R) \
    OSTREL_API_ROUTES_ProductOrder(R) \
    OSTREL_API_ROUTES_ProductOrderDelivery(R) \
    OSTREL_API_ROUTES_ProductOrderParcel(R) \
    OSTREL_API_ROUTES_Distribution(R) \
    OSTREL_API_ROUTES_OstrelPos(R) \
    OSTREL_API_ROUTES_Report(R) \
    OSTREL_API_ROUTES_TransportAutomation(R) \
    OSTREL_API_ROUTES_Ewcs(R) \
    OSTREL_API_ROUTES_Sorvex(R) \
    OSTREL_API_ROUTES_Product(R) \
    OSTREL_API_ROUTES_ProductItemOffer(R) \
    OSTREL_API_ROUTES_Iban(R) \
    OSTREL_API_ROUTES_Sms(R)

namespace ostrel::api::routes {

// One constant per route, named controller + method: routes::ProductOrderCancelOrder.
#define OSTREL_API_DEFINE_ROUTE(Controller, Name, Action, Method, Request, Answer, ...)                     \
    inline constexpr auto Controller##Name = ostrel::api::MakeRoute<Request, Answer>(                        \
        QLatin1StringView(#Controller), QLatin1StringView(#Name), QLatin1StringView(#Action),                \
        ostrel::api::Verb::Method __VA_OPT__(, ) __VA_ARGS__);
OSTREL_API_ALL_ROUTES(OSTREL_API_DEFINE_ROUTE)
#undef OSTREL_API_DEFINE_ROUTE

} // namespace ostrel::api::routes
