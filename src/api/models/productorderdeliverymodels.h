// Models of the ProductOrderDelivery controller: deliveries with their lines and signature,
// completion, messages, delivery candidates and the customer orders per article.
#pragma once

#include "apimodel.h"
#include "productordermodels.h"

#define OSTREL_API_PRODUCT_ORDER_DELIVERY_MODELS(M) \
    M(ProductOrderSetDeliveredResponse) \
    M(AddDeliveryResponse) \
    M(AddDeliveryRequest) \
    M(AddDeliveryRequestLine) \
    M(ProductOrderSetDeliveryCompletedResponse) \
    M(ProductOrderSendMessageResponse) \
    M(ProductOrderDeliveryCandidateResponse) \
    M(ProductOrderDeliveryCandidate) \
    M(ProductOrderHistoryDto) \
    M(QueryCustomerOrderResponse) \
    M(QueryCustomerOrderResponseEntry)

OSTREL_API_PRODUCT_ORDER_DELIVERY_MODELS(OSTREL_API_FORWARD_MODEL)

// Answer of ProductOrderDelivery/SetDelivered; nothing in it is read.
#define OSTREL_API_ProductOrderSetDeliveredResponse(P)
OSTREL_API_DECLARE_MODEL(ProductOrderSetDeliveredResponse)

// Answer of ProductOrderDelivery/AddDelivery and AddDeliveryFromOMS.
#define OSTREL_API_AddDeliveryResponse(P) \
    P(bool, Success) \
    P(bool, Effected) \
    P(TNullable<QString>, ErrorMessage)
OSTREL_API_DECLARE_MODEL(AddDeliveryResponse)

// Request body of ProductOrderDelivery/AddDelivery and AddDeliveryFromOMS.
#define OSTREL_API_AddDeliveryRequest(P) \
    P(qint32, ProductOrderId) \
    P(QDateTime, DeliveryDate) \
    P(QByteArray, SignatureJpg) /* JPEG bytes */ \
    P(TNullable<QString>, DepartmentEmployeeId) \
    P(TapiModelList<IapiAddDeliveryRequestLine>, Lines)
OSTREL_API_DECLARE_MODEL(AddDeliveryRequest)

// One delivered order line.
#define OSTREL_API_AddDeliveryRequestLine(P) \
    P(qint32, ProductOrderLineId) \
    P(double, DeliveredQuantity)
OSTREL_API_DECLARE_MODEL(AddDeliveryRequestLine)

// Answer of ProductOrderDelivery/SetDeliveryCompleted.
#define OSTREL_API_ProductOrderSetDeliveryCompletedResponse(P) \
    P(bool, Success) \
    P(TNullable<QString>, ErrorMessage)
OSTREL_API_DECLARE_MODEL(ProductOrderSetDeliveryCompletedResponse)

// Answer of ProductOrderDelivery/SendMessage; nothing in it is read.
#define OSTREL_API_ProductOrderSendMessageResponse(P)
OSTREL_API_DECLARE_MODEL(ProductOrderSendMessageResponse)

// Answer of ProductOrderDelivery/QueryDeliveryCandidates.
#define OSTREL_API_ProductOrderDeliveryCandidateResponse(P) \
    P(TapiModelList<IapiProductOrderDeliveryCandidate>, Candidates)
OSTREL_API_DECLARE_MODEL(ProductOrderDeliveryCandidateResponse)

// One order that can be delivered, with its history, addresses, payment option and
// customer contact data.
#define OSTREL_API_ProductOrderDeliveryCandidate(P) \
    P(std::shared_ptr<IapiProductOrderDto>, Order) \
    P(TapiModelList<IapiProductOrderHistoryDto>, History) \
    P(TapiModelList<IapiAddressDto>, OrderAddresses) \
    P(TNullable<QString>, OrderDeliveryType) \
    P(TapiModelList<IapiProductOrderHistoryDto>, EmailsSent) \
    P(TapiModelList<IapiProductOrderHistoryDto>, TextsSent) \
    P(qint32, OrderId) \
    P(qint32, OrderStatus) \
    P(qint32, ParcelCount) \
    P(TNullable<QString>, PaymentOptionId) \
    P(TNullable<QString>, PaymentOptionName) \
    P(TNullable<QString>, CustomerName) \
    P(TNullable<QString>, CustomerAddress) \
    P(TNullable<QString>, CustomerPostCode) \
    P(TNullable<QString>, CustomerPostOffice) \
    P(TNullable<QString>, CustomerCountryId) \
    P(TNullable<QString>, PhoneNumber) \
    P(TNullable<QString>, MobilePhone) \
    P(TNullable<QString>, Email)
OSTREL_API_DECLARE_MODEL(ProductOrderDeliveryCandidate)

// One history event of an order.
#define OSTREL_API_ProductOrderHistoryDto(P) \
    P(qint32, Id) \
    P(qint32, OrderId) \
    P(TNullable<QString>, HistoryType) \
    P(TNullable<QDateTime>, Date) \
    P(TNullable<QString>, User) \
    P(TNullable<QString>, Description)
OSTREL_API_DECLARE_MODEL(ProductOrderHistoryDto)

// Answer of ProductOrderDelivery/QueryCustomerOrders.
#define OSTREL_API_QueryCustomerOrderResponse(P) \
    P(TapiModelList<IapiQueryCustomerOrderResponseEntry>, Entries)
OSTREL_API_DECLARE_MODEL(QueryCustomerOrderResponse)

// The customer orders that hold one article.
#define OSTREL_API_QueryCustomerOrderResponseEntry(P) \
    P(TNullable<QString>, ProductItemId) \
    P(TapiModelList<IapiProductOrderDto>, CustomerOrders)
OSTREL_API_DECLARE_MODEL(QueryCustomerOrderResponseEntry)
