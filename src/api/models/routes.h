// The routes of the REST API service with their verb, request body and answer. A client
// operation takes a route and, from its types, knows what it sends and which class reads
// the answer: Route<IapiSmsRequest, TapiSmsResponse>. Action names are the service's own,
// misspellings included ("CancelForceast").
#pragma once

#include "bankwarehousemodels.h"
#include "declaredrequests.h"
#include "distributionmodels.h"
#include "fileresult.h"
#include "longrunningtaskmodels.h"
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

namespace ostrel::api {

enum class Verb { Get, Post, Put };

// TRequest is the request interface, or void for a route without body (its values travel as
// query parameters). TAnswer is the class whose Deserialize reads the answer, or
// TapiFileResult for a route that answers with a file.
template <class TRequest, class TAnswer>
struct Route {
    using Request = TRequest;
    using Answer = TAnswer;

    QLatin1StringView Controller;
    QLatin1StringView Action;
    Verb Method;

    // "Controller/Action", appended to the service's base address.
    QString Path() const { return QString(Controller) + QLatin1Char('/') + Action; }
};

#define OSTREL_API_ROUTE(Controller, Action, Method, Request, Answer)                                     \
    inline constexpr Route<Request, Answer> Controller##Action{QLatin1StringView(#Controller),           \
                                                               QLatin1StringView(#Action), Verb::Method};

namespace routes {

OSTREL_API_ROUTE(Status, GetStatus, Get, void, TapiStatusDto)

OSTREL_API_ROUTE(Sms, SendSms, Post, IapiSmsRequest, TapiSmsResponse)
OSTREL_API_ROUTE(Sms, GetTemplateList, Post, void, TapiSmsTemplateQueryResponse)
OSTREL_API_ROUTE(Sms, ValidatePhoneNumber, Post, IapiSmsNumberValidationRequest, TapiSmsNumberValidationResponse)

OSTREL_API_ROUTE(Report, CreatePdfInvoice, Post, void, TapiIActionResult)
OSTREL_API_ROUTE(Report, CreatePdfPriceTagFennik, Post, IapiFennikPriceTagDto, TapiFileResult)
OSTREL_API_ROUTE(Report, CreateGenericBarcodeLabelSmall, Post, IapiReportGenericBarcodeLabelSmallRequest, TapiFileResult)
OSTREL_API_ROUTE(Report, CreateParcelHeavyLabel, Post, IapiReportHeavyLabelRequest, TapiFileResult)
OSTREL_API_ROUTE(Report, CreateLocationLabels, Post, IapiReportLocationLabelRequest, TapiFileResult)
OSTREL_API_ROUTE(Report, CreateParcelLabelConsolidation, Post, IapiReportParcelLabelConsolidationRequest, TapiFileResult)
OSTREL_API_ROUTE(Report, CreateParcelLabelInboundPalletPiece, Post, IapiReportParcelLabelInboundPalletPieceRequest,
                 TapiFileResult)
OSTREL_API_ROUTE(Report, CreateParcelLabelInboundPallets, Post, IapiReportParcelLabelInboundPalletRequest, TapiFileResult)
OSTREL_API_ROUTE(Report, CreateParcelLabelOutbound, Post, IapiReportParcelLabelOutboundRequest, TapiFileResult)
OSTREL_API_ROUTE(Report, CreateParcelLabels, Post, IapiReportParcelLabelRequest, TapiFileResult)
OSTREL_API_ROUTE(Report, CreateParcelLabelShopDelivery, Post, IapiReportParcelLabelShopDeliveryRequest, TapiFileResult)
OSTREL_API_ROUTE(Report, CreatePrinterLabels, Post, IapiReportPrinterLabelRequest, TapiFileResult)
OSTREL_API_ROUTE(Report, CreatePdfQrLabel, Post, IapiReportQrLabelRequest, TapiFileResult)

OSTREL_API_ROUTE(TransportAutomation, CreateProductOrderTransportBooking, Post, IapiProductOrderTransportBookingRequest,
                 TapiProductOrderTransportBookingResponse)
OSTREL_API_ROUTE(TransportAutomation, CreateTransportLabels, Post, IapiCreateTransportLabelRequest, TapiFileResult)
OSTREL_API_ROUTE(ProductOrderParcel, ArrivedAtStore, Post, IapiProductOrderParcelStatusRequest, TapiProductOrderParcelStatusDto)
OSTREL_API_ROUTE(ProductOrderParcel, Missing, Post, IapiProductOrderParcelStatusRequest, TapiProductOrderParcelStatusDto)

OSTREL_API_ROUTE(ProductOrder, Create, Post, IapiProductOrderDto, TapiProductOrderDto)
OSTREL_API_ROUTE(ProductOrder, CreateFromPOS, Post, IapiProductOrderDto, TapiProductOrderDto)
OSTREL_API_ROUTE(ProductOrder, Update, Put, IapiProductOrderDto, TapiProductOrderDto)
OSTREL_API_ROUTE(ProductOrder, UpdateFromPOS, Put, IapiProductOrderDto, TapiProductOrderDto)
OSTREL_API_ROUTE(ProductOrder, SaveDisplayProductOrder, Post, IapiDisplayProductOrderRequestDto,
                 TapiDisplayProductOrderResponseDto)
OSTREL_API_ROUTE(ProductOrder, CreateReturn, Post, IapiProductOrderReturnDto, TapiProductOrderDto)
OSTREL_API_ROUTE(ProductOrder, GetProductOrderReturnFee, Post, IapiProductOrderReturnFeeRequestDto,
                 TapiProductOrderReturnFeeResponseDto)
OSTREL_API_ROUTE(ProductOrder, Query, Post, IapiProductOrderQueryRequest, TapiProductOrderQueryResponse)
OSTREL_API_ROUTE(ProductOrder, ShopInShopUnpaidQuery, Post, IapiShopInShopUnpaidOrderQueryRequest,
                 TapiProductOrderQueryResponse)
OSTREL_API_ROUTE(ProductOrder, ClickAndCollectOrderQuery, Post, IapiClickAndCollectOrderQueryRequest,
                 TapiProductOrderQueryResponse)
OSTREL_API_ROUTE(ProductOrder, PickupInShopOrderQuery, Post, IapiCollectInShopOrderQueryRequest, TapiProductOrderQueryResponse)
OSTREL_API_ROUTE(ProductOrder, CustomerOrderQuery, Post, IapiCustomerOrderQueryRequest, TapiProductOrderQueryResponse)
OSTREL_API_ROUTE(ProductOrder, ClickAndCollectCompleteCancellationQuery, Post,
                 IapiClickAndCollectCompleteCancellationQueryRequest, TapiProductOrderQueryResponse)
OSTREL_API_ROUTE(ProductOrder, Invoice, Post, void, TapiProductOrderQueryResponse)
OSTREL_API_ROUTE(ProductOrder, PaymentUpdated, Put, void, TapiProductOrderQueryResponse)
OSTREL_API_ROUTE(ProductOrder, GetRelatedOrders, Post, IapiProductOrderRelationQueryRequest,
                 TapiProductOrderRelationQueryResponse)
OSTREL_API_ROUTE(ProductOrder, ClickAndCollectStatusQuery, Post, IapiClickAndCollectStatusQueryRequest,
                 TapiClickAndCollectStatusQueryResponse)
OSTREL_API_ROUTE(ProductOrder, UpdateStatus, Post, IapiProductOrderUpdateStatusRequest, TapiProductOrderUpdateStatusResponse)
OSTREL_API_ROUTE(ProductOrder, ProcessPayment, Post, IapiProductOrderProcessPaymentRequest,
                 TapiProductOrderProcessPaymentResponse)
OSTREL_API_ROUTE(ProductOrder, ExportProductOrderPicklist, Put, void, TapiExportProductOrderPicklistResponse)
OSTREL_API_ROUTE(ProductOrder, AddPosPayment, Post, IapiProductOrderPosPaymentRequest, TapiProductOrderPosPaymentResponse)
OSTREL_API_ROUTE(ProductOrder, CreateCreditReference, Post, IapiProductOrderCreditReferenceDto,
                 TapiProductOrderCreditReferenceDto)
OSTREL_API_ROUTE(ProductOrder, CreateCustomReplenishmentOrder, Post, IapiCreateCustomReplenishmentOrderRequest,
                 TapiCreateCustomReplenishmentOrderResponse)

OSTREL_API_ROUTE(ProductOrderDelivery, SetDelivered, Post, IapiProductOrderSetDeliveredRequest,
                 TapiProductOrderSetDeliveredResponse)
OSTREL_API_ROUTE(ProductOrderDelivery, AddDelivery, Post, IapiAddDeliveryRequest, TapiAddDeliveryResponse)
OSTREL_API_ROUTE(ProductOrderDelivery, AddDeliveryFromOMS, Post, IapiAddDeliveryRequest, TapiAddDeliveryResponse)
OSTREL_API_ROUTE(ProductOrderDelivery, SetDeliveryCompleted, Post, IapiProductOrderSetDeliveryCompletedRequest,
                 TapiProductOrderSetDeliveryCompletedResponse)
OSTREL_API_ROUTE(ProductOrderDelivery, SendMessage, Post, IapiProductOrderSendMessageRequest,
                 TapiProductOrderSendMessageResponse)
OSTREL_API_ROUTE(ProductOrderDelivery, QueryDeliveryCandidates, Post, IapiProductOrderDeliveryCandidateRequest,
                 TapiProductOrderDeliveryCandidateResponse)
OSTREL_API_ROUTE(ProductOrderDelivery, QueryCustomerOrders, Post, IapiQueryCustomerOrderRequest,
                 TapiQueryCustomerOrderResponse)

OSTREL_API_ROUTE(ProductItemOffer, Query, Post, IapiProductItemOfferQueryRequest, TapiProductItemOfferQueryResponse)
OSTREL_API_ROUTE(ProductItemOffer, QueryExternal, Post, IapiProductItemOfferQueryExternalRequest,
                 TapiProductItemOfferQueryExternalResponse)
OSTREL_API_ROUTE(ProductItemOffer, ImportExternal, Post, IapiProductItemOfferImportExternalRequest,
                 TapiProductItemOfferImportExternalResponse)
OSTREL_API_ROUTE(Product, GetMarkedForDeletion, Get, void, TapiProductItemDeleteCandidatesResponseDto)
OSTREL_API_ROUTE(Product, MarkForDeletion, Post, IapiProductItemDeleteStatusRequestDto, TapiProductItemDeleteStatusResponseDto)
OSTREL_API_ROUTE(Product, GetProductItems, Post, IapiProductItemRequestDto, TapiProductItemResponseDto)

OSTREL_API_ROUTE(Iban, ValidateBankAccount, Post, IapiIbanQueryRequest, TapiIbanResponse)
OSTREL_API_ROUTE(Sorvex, SendToSap, Post, IapiSorvexSendToSapRequest, TapiSorvexSendToSapResponse)
OSTREL_API_ROUTE(Ewcs, ExportPicklist, Post, void, TapiEwcsApiResult)
OSTREL_API_ROUTE(Ewcs, ExportPicklistEx, Post, IapiEwcsExportPicklistRequest, TapiEwcsApiResult)
OSTREL_API_ROUTE(Ewcs, ExportGoodsReceival, Post, void, TapiEwcsApiResult)
OSTREL_API_ROUTE(Ewcs, ExportModifiedProductInfo, Post, void, TapiEwcsApiResult)
OSTREL_API_ROUTE(Ewcs, GetPickStatus, Post, IapiEwcsPickStatusRequest, TapiEwcsPickStatusResponse)
OSTREL_API_ROUTE(Ewcs, CancelOpenPicklists, Post, void, TapiEwcsPicklistDeleteResult)

// Long-running tasks: start, then status, cancel and result with the task id.
OSTREL_API_ROUTE(Distribution, StartCreateOrder, Post, IapiDistributionCreateOrdersRequest, TapiLongRunningTaskStartResponse)
OSTREL_API_ROUTE(Distribution, GetCreateOrderStatus, Post, IapiLongRunningTaskStatusRequest, TapiLongRunningTaskStatusResponse)
OSTREL_API_ROUTE(Distribution, CancelCreateOrders, Post, IapiLongRunningTaskCancelRequest, TapiLongRunningTaskCancelResponse)
OSTREL_API_ROUTE(Distribution, GetCreateOrderResult, Post, IapiLongRunningTaskResultRequest, TapiDistributionCreateOrdersResult)
OSTREL_API_ROUTE(Distribution, StartForecast, Post, IapiDistributionForecastRequest, TapiLongRunningTaskStartResponse)
OSTREL_API_ROUTE(Distribution, GetForecastStatus, Post, IapiLongRunningTaskStatusRequest, TapiLongRunningTaskStatusResponse)
OSTREL_API_ROUTE(Distribution, CancelForceast, Post, IapiLongRunningTaskCancelRequest, TapiLongRunningTaskCancelResponse)
OSTREL_API_ROUTE(Distribution, DownloadForecastResult, Post, IapiLongRunningTaskResultRequest, TapiFileResult)
OSTREL_API_ROUTE(Distribution, GetForecastResult, Post, IapiLongRunningTaskResultRequest, TapiDistributionForecastResult)
OSTREL_API_ROUTE(Distribution, StartForecastNext, Post, IapiDistributionForecastNextRequest, TapiLongRunningTaskStartResponse)
OSTREL_API_ROUTE(Distribution, GetForecastNextStatus, Post, IapiLongRunningTaskStatusRequest, TapiLongRunningTaskStatusResponse)
OSTREL_API_ROUTE(Distribution, CancelForceastNext, Post, IapiLongRunningTaskCancelRequest, TapiLongRunningTaskCancelResponse)
OSTREL_API_ROUTE(Distribution, GetForecastNextResult, Post, IapiLongRunningTaskResultRequest,
                 TapiDistributionForecastNextResult)
OSTREL_API_ROUTE(Distribution, GetReasons, Post, IapiDistributionGetReasonsRequest, TapiDistributionGetReassonsResult)
OSTREL_API_ROUTE(OstrelPos, StartExport, Post, IapiOstrelPosExportRequest, TapiLongRunningTaskStartResponse)
OSTREL_API_ROUTE(OstrelPos, GetExportStatus, Post, IapiLongRunningTaskStatusRequest, TapiLongRunningTaskStatusResponse)
OSTREL_API_ROUTE(OstrelPos, CancelExport, Post, IapiLongRunningTaskCancelRequest, TapiLongRunningTaskCancelResponse)
OSTREL_API_ROUTE(OstrelPos, GetExportResult, Post, IapiLongRunningTaskResultRequest, TapiOstrelPosExportResponse)

} // namespace routes

#undef OSTREL_API_ROUTE

} // namespace ostrel::api
