// Models of the operation routes of the ProductOrder controller: returns and the return fee,
// order queries, related orders, click-and-collect status, status updates, payment processing,
// picking-list export, till payments, credit references and custom replenishment orders.
#pragma once

#include "apimodel.h"
#include "productordermodels.h"

#define OSTREL_API_PRODUCT_ORDER_OPERATION_MODELS(M) \
    M(ProductOrderReturnDto) \
    M(ProductOrderReturnLineDto) \
    M(ProductOrderReturnFeeResponseDto) \
    M(ProductOrderReturnFeeRequestDto) \
    M(ProductOrderReturnFeeRequestLineDto) \
    M(ProductOrderQueryResponse) \
    M(ProductOrderRelationQueryResponse) \
    M(ProductOrderRelationDto) \
    M(ClickAndCollectStatusQueryResponse) \
    M(ProductOrderUpdateStatusResponse) \
    M(ProductOrderProcessPaymentResponse) \
    M(ProductOrderProcessPaymentRequest) \
    M(ProductOrderProcessPaymentRequestLine) \
    M(ExportProductOrderPicklistResponse) \
    M(ProductOrderPosPaymentResponse) \
    M(ProductOrderCreditReferenceDto) \
    M(CreateCustomReplenishmentOrderResponse) \
    M(CreateCustomReplenishmentOrderValidationEvent)

OSTREL_API_PRODUCT_ORDER_OPERATION_MODELS(OSTREL_API_FORWARD_MODEL)

enum TapiCreateCustomReplenishmentOrderValidationEventType : quint8 {
    TapiCreateCustomReplenishmentOrderValidationEventType_Information = 0,
    TapiCreateCustomReplenishmentOrderValidationEventType_Error = 1,
};

// Request body of ProductOrder/CreateReturn.
#define OSTREL_API_ProductOrderReturnDto(P) \
    P(TNullable<qint32>, Id) \
    P(qint32, OriginalId) \
    P(TNullable<QString>, ReturnFeeProductItemId) \
    P(TNullable<double>, ReturnFeeCurrencyPrice) \
    P(bool, VatCalculate) \
    P(TapiModelList<IapiProductOrderReturnLineDto>, ProductOrderReturnLines)
OSTREL_API_DECLARE_MODEL(ProductOrderReturnDto)

// One returned order line.
#define OSTREL_API_ProductOrderReturnLineDto(P) \
    P(TNullable<qint32>, Id) \
    P(TNullable<qint32>, OriginalId) \
    P(TNullable<QString>, ProductItemId) \
    P(TNullable<double>, CurrencyPrice) \
    P(double, ReturnCount) \
    P(TNullable<qint32>, ReasonId)
OSTREL_API_DECLARE_MODEL(ProductOrderReturnLineDto)

// Answer of ProductOrder/GetProductOrderReturnFee: the fee article to charge; no
// ProductItemId means no fee.
#define OSTREL_API_ProductOrderReturnFeeResponseDto(P) \
    P(TNullable<QString>, ProductItemId) \
    P(TNullable<QString>, Name) \
    P(double, CurrencyPriceExVat) \
    P(double, CurrencyPriceIncVat) \
    P(double, Vat)
OSTREL_API_DECLARE_MODEL(ProductOrderReturnFeeResponseDto)

// Request body of ProductOrder/GetProductOrderReturnFee.
#define OSTREL_API_ProductOrderReturnFeeRequestDto(P) \
    P(qint32, ProductOrderId) \
    P(TapiModelList<IapiProductOrderReturnFeeRequestLineDto>, ProductOrderReturnFeeRequestLines)
OSTREL_API_DECLARE_MODEL(ProductOrderReturnFeeRequestDto)

// One line to return; ReturnReasonId is 0 when the line has no reason.
#define OSTREL_API_ProductOrderReturnFeeRequestLineDto(P) \
    P(TNullable<QString>, ProductItemId) \
    P(double, ReturnCount) \
    P(qint32, ReturnReasonId)
OSTREL_API_DECLARE_MODEL(ProductOrderReturnFeeRequestLineDto)

// Answer of the order queries, ProductOrder/Invoice and ProductOrder/PaymentUpdated.
#define OSTREL_API_ProductOrderQueryResponse(P) \
    P(TapiModelList<IapiProductOrderDto>, Orders)
OSTREL_API_DECLARE_MODEL(ProductOrderQueryResponse)

// Answer of ProductOrder/GetRelatedOrders.
#define OSTREL_API_ProductOrderRelationQueryResponse(P) \
    P(TapiModelList<IapiProductOrderRelationDto>, OrderRelations)
OSTREL_API_DECLARE_MODEL(ProductOrderRelationQueryResponse)

// One relation between two orders.
#define OSTREL_API_ProductOrderRelationDto(P) \
    P(qint32, TypeId) \
    P(TNullable<QString>, TypeName) \
    P(qint32, OrderId1) \
    P(qint32, OrderId2) \
    P(TNullable<qint32>, DtoVersion, 1)
OSTREL_API_DECLARE_MODEL(ProductOrderRelationDto)

// Answer of ProductOrder/ClickAndCollectStatusQuery.
#define OSTREL_API_ClickAndCollectStatusQueryResponse(P) \
    P(qint32, OrderCount) \
    P(TNullable<QDateTime>, LastOrderDate) \
    P(qint32, DepartmentCustomerId)
OSTREL_API_DECLARE_MODEL(ClickAndCollectStatusQueryResponse)

// Answer of ProductOrder/UpdateStatus: the order's status after the update.
#define OSTREL_API_ProductOrderUpdateStatusResponse(P) \
    P(qint32, ProductOrderId) \
    P(qint32, StatusId) \
    P(bool, IsPickupListPrinted) \
    P(bool, IsPacked) \
    P(bool, IsEffected) \
    P(bool, IsInvoiced) \
    P(bool, IsJournaled) \
    P(bool, IsSentToAccounting) \
    P(bool, IsOffer)
OSTREL_API_DECLARE_MODEL(ProductOrderUpdateStatusResponse)

// Answer of ProductOrder/ProcessPayment.
#define OSTREL_API_ProductOrderProcessPaymentResponse(P) \
    P(bool, Success) \
    P(TNullable<QString>, ErrorMessage)
OSTREL_API_DECLARE_MODEL(ProductOrderProcessPaymentResponse)

// Request body of ProductOrder/ProcessPayment.
#define OSTREL_API_ProductOrderProcessPaymentRequest(P) \
    P(qint32, ProductOrderId) \
    P(TapiModelList<IapiProductOrderProcessPaymentRequestLine>, Lines)
OSTREL_API_DECLARE_MODEL(ProductOrderProcessPaymentRequest)

// One order line of the process-payment request.
#define OSTREL_API_ProductOrderProcessPaymentRequestLine(P) \
    P(qint32, ProductOrderLineId) \
    P(double, Quantity)
OSTREL_API_DECLARE_MODEL(ProductOrderProcessPaymentRequestLine)

// Answer of ProductOrder/ExportProductOrderPicklist; Success false means the export failed.
#define OSTREL_API_ExportProductOrderPicklistResponse(P) \
    P(bool, Success) \
    P(TNullable<QString>, ErrorMessage)
OSTREL_API_DECLARE_MODEL(ExportProductOrderPicklistResponse)

// Answer of ProductOrder/AddPosPayment.
#define OSTREL_API_ProductOrderPosPaymentResponse(P) \
    P(qint32, ProductOrderId) \
    P(qint32, ProductOrderStatusId)
OSTREL_API_DECLARE_MODEL(ProductOrderPosPaymentResponse)

// Request body and answer of ProductOrder/CreateCreditReference.
#define OSTREL_API_ProductOrderCreditReferenceDto(P) \
    P(qint32, OrderId) \
    P(qint32, CreditOrderId) \
    P(TNullable<QString>, Info) \
    P(bool, IsReturn)
OSTREL_API_DECLARE_MODEL(ProductOrderCreditReferenceDto)

// Answer of ProductOrder/CreateCustomReplenishmentOrder.
#define OSTREL_API_CreateCustomReplenishmentOrderResponse(P) \
    P(TapiModelList<IapiCreateCustomReplenishmentOrderValidationEvent>, ValidationEvents) \
    P(TapiModelList<IapiProductOrderDto>, Orders) \
    P(TapiList<qint32>, PurchaseOrderIds)
OSTREL_API_DECLARE_MODEL(CreateCustomReplenishmentOrderResponse)

// One validation message.
#define OSTREL_API_CreateCustomReplenishmentOrderValidationEvent(P) \
    P(TapiCreateCustomReplenishmentOrderValidationEventType, EventType) \
    P(TNullable<QString>, ProductItemId) \
    P(TNullable<QString>, Message)
OSTREL_API_DECLARE_MODEL(CreateCustomReplenishmentOrderValidationEvent)
