// Models of the bank-account check (Iban), the hand-over of orders to a customer's SAP system
// (Sorvex) and the automated warehouse (Ewcs).
#pragma once

#include "apimodel.h"

#define OSTREL_API_BANK_WAREHOUSE_MODELS(M) \
    M(IbanResponse) \
    M(IbanQueryRequest) \
    M(SorvexSendToSapResponse) \
    M(SorvexSendToSapRequest) \
    M(EwcsApiResult) \
    M(EwcsPickStatusResponse) \
    M(EwcsOrderPickStatusDto) \
    M(EwcsOrderLinePickStatusDto) \
    M(EwcsPickStatusRequest) \
    M(EwcsPicklistDeleteResult) \
    M(EwcsExportPicklistRequest)

OSTREL_API_BANK_WAREHOUSE_MODELS(OSTREL_API_FORWARD_MODEL)

// Answer of Iban/ValidateBankAccount; Success is true when the account number is valid.
#define OSTREL_API_IbanResponse(P) \
    P(bool, Success) \
    P(TNullable<QString>, ErrorMessage)
OSTREL_API_DECLARE_MODEL(IbanResponse)

// Request body of Iban/ValidateBankAccount.
#define OSTREL_API_IbanQueryRequest(P) \
    P(TNullable<QString>, bankAccount) /* the service's name, lower case first */
OSTREL_API_DECLARE_MODEL(IbanQueryRequest)

// Answer of Sorvex/SendToSap.
#define OSTREL_API_SorvexSendToSapResponse(P) \
    P(bool, Success)
OSTREL_API_DECLARE_MODEL(SorvexSendToSapResponse)

// Request body of Sorvex/SendToSap.
#define OSTREL_API_SorvexSendToSapRequest(P) \
    P(TapiList<qint32>, ProductOrderIds)
OSTREL_API_DECLARE_MODEL(SorvexSendToSapRequest)

// Answer of Ewcs/ExportPicklist, ExportPicklistEx, ExportGoodsReceival and
// ExportModifiedProductInfo.
#define OSTREL_API_EwcsApiResult(P) \
    P(bool, Success) \
    P(TNullable<QString>, ErrorMessage)
OSTREL_API_DECLARE_MODEL(EwcsApiResult)

// Answer of Ewcs/GetPickStatus.
#define OSTREL_API_EwcsPickStatusResponse(P) \
    P(TapiModelList<IapiEwcsOrderPickStatusDto>, PickStatuses)
OSTREL_API_DECLARE_MODEL(EwcsPickStatusResponse)

// The automated-warehouse picking state of one order. The two pick options are
// enumerations without member names, carried as their ordinals.
#define OSTREL_API_EwcsOrderPickStatusDto(P) \
    P(qint32, OrderId) \
    P(bool, AutostoreScheduledPick) \
    P(bool, AutostoreCompletedPick) \
    P(bool, AutostoreWaitingForCancel) \
    P(quint8, AutostorePickOption) /* 1 no, 2 partly, 3 fully available */ \
    P(quint8, ManualPickOption) /* 0 no, 1 partly, 2 fully available */ \
    P(bool, FullCombinedPick) \
    P(TapiModelList<IapiEwcsOrderLinePickStatusDto>, Lines)
OSTREL_API_DECLARE_MODEL(EwcsOrderPickStatusDto)

// The picking state of one order line.
#define OSTREL_API_EwcsOrderLinePickStatusDto(P) \
    P(qint32, OrderLineId) \
    P(double, RequestCount) \
    P(double, AutostoreAvailableCount) \
    P(double, FromDepartmentAvailableCount) \
    P(bool, FromDepartmentHasPickLocation) \
    P(bool, PickRequired) \
    P(bool, PickAutostorePossible) \
    P(bool, PickFromDepartmentPossible) \
    P(double, AutostoreScheduledCount) \
    P(double, AutostoreConfirmedCount)
OSTREL_API_DECLARE_MODEL(EwcsOrderLinePickStatusDto)

// Request body of Ewcs/GetPickStatus.
#define OSTREL_API_EwcsPickStatusRequest(P) \
    P(TapiList<qint32>, ProductOrderIds) \
    P(bool, IncludeLines)
OSTREL_API_DECLARE_MODEL(EwcsPickStatusRequest)

// Answer of Ewcs/CancelOpenPicklists.
#define OSTREL_API_EwcsPicklistDeleteResult(P) \
    P(bool, Success) \
    P(TNullable<QString>, ErrorMessage) \
    P(qint32, DeleteCount)
OSTREL_API_DECLARE_MODEL(EwcsPicklistDeleteResult)

// Request body of Ewcs/ExportPicklistEx.
#define OSTREL_API_EwcsExportPicklistRequest(P) \
    P(qint32, ProductOrderId) \
    P(TNullable<bool>, RequireFullPick) \
    P(TNullable<bool>, OverridePickLocationRule)
OSTREL_API_DECLARE_MODEL(EwcsExportPicklistRequest)
