// Models of the service status route: whether the REST API service can be used, with its
// settings block and the department of the caller.
#pragma once

#include "apimodel.h"

#define OSTREL_API_STATUS_MODELS(M) \
    M(StatusDto) \
    M(OstrelSettingsDto) \
    M(DepartmentDto)

OSTREL_API_STATUS_MODELS(OSTREL_API_FORWARD_MODEL)

// Answer of Status/GetStatus; the service counts as available when IsAvailable and
// IsOstrelUser are both true.
#define OSTREL_API_StatusDto(P) \
    P(bool, IsAvailable) \
    P(bool, IsPosAuthenticated) \
    P(bool, IsOstrelUser) \
    P(TNullable<qint32>, PosInternalCustomerId) \
    P(std::shared_ptr<IapiOstrelSettingsDto>, Settings) \
    P(std::shared_ptr<IapiDepartmentDto>, Department)
OSTREL_API_DECLARE_MODEL(StatusDto)

// The service's settings: customer ids of internal and special customers.
#define OSTREL_API_OstrelSettingsDto(P) \
    P(qint32, MainInternalCustomerId) \
    P(qint32, PostOrderInternalCustomerId) \
    P(qint32, TransitInternalCustomerId) \
    P(qint32, DefectProductsInternalCustomerId) \
    P(TNullable<qint32>, ClickAndCollectCustomerId) \
    P(TNullable<qint32>, AnonymousCustomerId) \
    P(bool, PosCustomerOrderViaInternetDepartment) \
    P(TNullable<QString>, InternetPaymentTermsIdDefault) \
    P(TNullable<QString>, InternetShippingIdDefault) \
    P(TNullable<qint32>, DisplayInternalCustomerId)
OSTREL_API_DECLARE_MODEL(OstrelSettingsDto)

// A department (store) with its till, address and price settings.
#define OSTREL_API_DepartmentDto(P) \
    P(TNullable<QString>, Id) \
    P(qint32, CustomerId) \
    P(qint32, RegionId) \
    P(TNullable<QString>, Name) \
    P(TNullable<QString>, PosReceiptName1) \
    P(TNullable<QString>, PosReceiptName2) \
    P(TNullable<QString>, PosReceiptName3) \
    P(TNullable<QString>, PostStreet) \
    P(TNullable<QString>, AddressInfo) \
    P(TNullable<QString>, CountryCode) \
    P(TNullable<QString>, PostCode) \
    P(TNullable<QString>, PostCity) \
    P(TNullable<QString>, PhoneNumber) \
    P(TNullable<QString>, MobilePhoneNumber) \
    P(TNullable<QString>, Email) \
    P(TNullable<QString>, MapUrl) \
    P(TNullable<QString>, ShopName) \
    P(double, StockLevelFactor) \
    P(TNullable<qint32>, ShopType) \
    P(bool, IsFranchise) \
    P(qint32, CustomerIdForStock) \
    P(bool, ActiveForWorkPlan) \
    P(TNullable<qint32>, Timeimporttype) /* spelt as the service spells it */ \
    P(qint32, PriceCategoryId) \
    P(TNullable<qint32>, PosPriceCategoryId) \
    P(TNullable<qint32>, InternetPriceCategoryId) \
    P(TNullable<qint32>, InternetResellerPriceCategoryId)
OSTREL_API_DECLARE_MODEL(DepartmentDto)
