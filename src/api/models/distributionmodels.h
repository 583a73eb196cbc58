// Models of the distribution jobs that run as long-running tasks: orders to stores, the
// distribution forecast and the distribution overview (ForecastNext), and the reasons query.
#pragma once

#include "apimodel.h"
#include "objectmodel.h"

#define OSTREL_API_DISTRIBUTION_MODELS(M) \
    M(DistributionForecastNextRequest) \
    M(DistributionForecastNextResult) \
    M(DistributionForecastRequest) \
    M(DistributionForecastResult) \
    M(DistributionForecastLine) \
    M(DistributionCreateOrdersRequest) \
    M(DistributionCreateOrdersResult) \
    M(DistributionCreateOrdersResultLine) \
    M(DistributionGetReassonsResult)

OSTREL_API_DISTRIBUTION_MODELS(OSTREL_API_FORWARD_MODEL)

enum TapiDistributionForecastNextDepartmentMode : quint8 {
    TapiDistributionForecastNextDepartmentMode_AllActiveDepartments = 0,
    TapiDistributionForecastNextDepartmentMode_FollowDistributionPlan = 1,
};

// Request body of Distribution/StartForecastNext.
#define OSTREL_API_DistributionForecastNextRequest(P) \
    P(qint32, FromDepartmentCustomerId) \
    P(QDateTime, ForecastDate) \
    P(TapiList<TNullable<QString>>, ProductItemIds) \
    P(TapiList<qint32>, ProductItemOfferIds) \
    P(TapiDistributionForecastNextDepartmentMode, DepartmentMode) \
    P(bool, PreservePreviousForecast)
OSTREL_API_DECLARE_MODEL(DistributionForecastNextRequest)

// Answer of Distribution/GetForecastNextResult.
#define OSTREL_API_DistributionForecastNextResult(P) \
    P(qint32, FromDepartmentCustomerId) \
    P(QDateTime, ForecastDate) \
    P(qint32, UpdatedLineCount) \
    P(qint32, InsertedLineCount) \
    P(qint32, ForecastNextId)
OSTREL_API_DECLARE_MODEL(DistributionForecastNextResult)

// Request body of Distribution/StartForecast.
#define OSTREL_API_DistributionForecastRequest(P) \
    P(qint32, FromDepartmentCustomerId) \
    P(TapiList<qint32>, ToDepartmentCustomerIds) \
    P(TNullable<QDateTime>, ReferenceDate) \
    P(TapiList<QDateTime>, ForecastDates)
OSTREL_API_DECLARE_MODEL(DistributionForecastRequest)

// Answer of Distribution/GetForecastResult.
#define OSTREL_API_DistributionForecastResult(P) \
    P(TapiModelList<IapiDistributionForecastLine>, Lines)
OSTREL_API_DECLARE_MODEL(DistributionForecastResult)

// One forecast quantity.
#define OSTREL_API_DistributionForecastLine(P) \
    P(qint32, DepartmentCustomerId) \
    P(TNullable<QString>, ProductItemId) \
    P(QDateTime, Date) \
    P(double, Quantity)
OSTREL_API_DECLARE_MODEL(DistributionForecastLine)

// Request body of Distribution/StartCreateOrder. The six range values are sent as
// given, an empty text included.
#define OSTREL_API_DistributionCreateOrdersRequest(P) \
    P(qint32, FromDepartmentCustomerId) \
    P(TNullable<qint32>, FromSupplierId) \
    P(TapiList<qint32>, ToDepartmentCustomerIds) \
    P(TNullable<QString>, ProductItemIdStart) \
    P(TNullable<QString>, ProductItemIdEnd) \
    P(TNullable<QString>, ProductItemGroupIdStart) \
    P(TNullable<QString>, ProductItemGroupIdEnd) \
    P(TNullable<QString>, WarehouseLocationIdStart) \
    P(TNullable<QString>, WarehouseLocationIdEnd) \
    P(TapiList<qint32>, ProductItemOfferIds) \
    P(bool, DisableStockLevel) \
    P(bool, DisableCombineOrder)
OSTREL_API_DECLARE_MODEL(DistributionCreateOrdersRequest)

// Answer of Distribution/GetCreateOrderResult.
#define OSTREL_API_DistributionCreateOrdersResult(P) \
    P(TapiModelList<IapiDistributionCreateOrdersResultLine>, Lines)
OSTREL_API_DECLARE_MODEL(DistributionCreateOrdersResult)

// What the task created for one store.
#define OSTREL_API_DistributionCreateOrdersResultLine(P) \
    P(qint32, FromDepartmentCustomerId) \
    P(qint32, ToDepartmentCustomerId) \
    P(TNullable<qint32>, ProductOrderId) \
    P(TNullable<qint32>, PurchaseOrderId) \
    P(qint32, LineCount)
OSTREL_API_DECLARE_MODEL(DistributionCreateOrdersResultLine)

// Answer of Distribution/GetReasons (the name keeps the service's double s); the reasons
// are not modelled.
#define OSTREL_API_DistributionGetReassonsResult(P) \
    P(std::shared_ptr<IapiObject>, Reasons)
OSTREL_API_DECLARE_MODEL(DistributionGetReassonsResult)
