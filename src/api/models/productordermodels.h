// The order model of the ProductOrder controller: the order with its customer and the
// customer's aliases, its lines, payments and parcels, and the address model that orders and
// delivery candidates nest.
#pragma once

#include "apimodel.h"

#define OSTREL_API_PRODUCT_ORDER_MODELS(M) \
    M(AddressDto) \
    M(ProductOrderDto) \
    M(ProductOrderLineDto) \
    M(CustomerDto) \
    M(CustomerAliasDto) \
    M(ProductOrderPaymentDto) \
    M(ShippingPackageDto) \
    M(DisplayProductOrderResponseDto)

OSTREL_API_PRODUCT_ORDER_MODELS(OSTREL_API_FORWARD_MODEL)

// An address of six lines with post code, city and country.
#define OSTREL_API_AddressDto(P) \
    P(qint32, Id) \
    P(TNullable<qint32>, AddressType) \
    P(TNullable<QString>, Address1) \
    P(TNullable<QString>, Address2) \
    P(TNullable<QString>, Address3) \
    P(TNullable<QString>, Address4) \
    P(TNullable<QString>, Address5) \
    P(TNullable<QString>, Address6) \
    P(TNullable<QString>, PostCode) \
    P(TNullable<QString>, PostCity) \
    P(TNullable<QString>, CountryCode)
OSTREL_API_DECLARE_MODEL(AddressDto)

// One order; request body and answer of ProductOrder/Create, CreateFromPOS, Update and
// UpdateFromPOS, and element of the order lists. The OrderTotal amounts are the totals for
// ordered or delivered quantities, without or with discount and VAT, as named.
#define OSTREL_API_ProductOrderDto(P) \
    P(qint32, Id) \
    P(qint32, CustomerId) \
    P(qint32, StatusId) \
    P(qint32, TypeId) \
    P(qint32, TypeExId) \
    P(TNullable<qint32>, CustomerToId) \
    P(qint32, CustomerFromId) \
    P(qint32, CustomerOwnerId) \
    P(TNullable<qint32>, PriceId) \
    P(TNullable<QString>, EmployeeId) \
    P(TNullable<QString>, CurrencyId) \
    P(double, CurrencyRate) \
    P(TNullable<QString>, PaymentId) \
    P(TNullable<QString>, ShippingId) \
    P(double, ShippingCost) \
    P(bool, OverrideShippingCalculation) \
    P(TNullable<QString>, ShopReference) \
    P(TNullable<QString>, CustomerReference) \
    P(TNullable<QString>, Info) \
    P(TNullable<QString>, InternalInfo) \
    P(bool, VatCalculate) \
    P(double, Vat) \
    P(TNullable<qint32>, InvoiceId) \
    P(TNullable<QDateTime>, InvoiceDate) \
    P(TNullable<QDateTime>, DueDate) \
    P(QDateTime, OrderDate) \
    P(QDateTime, ExecutedDate) \
    P(TNullable<QDateTime>, DeliveryDateFrom) \
    P(TNullable<QString>, ContactPhone) \
    P(TNullable<QString>, ContactEmail) \
    P(TNullable<QString>, PosEmployeeId) \
    P(TNullable<qint32>, CustomerIdCollectAtStore) \
    P(TNullable<qint32>, CustomerIdRegisteredAt) \
    P(TNullable<QString>, PickupPointId) \
    P(TNullable<QString>, PickupPointName) \
    P(std::shared_ptr<IapiAddressDto>, PickupPointAddress) \
    P(qint32, ParcelCount) \
    P(TNullable<qint32>, SalesChannelId) \
    P(TapiJsonObject, Data) /* passed through as received */ \
    P(std::shared_ptr<IapiCustomerDto>, Customer) \
    P(TapiModelList<IapiProductOrderLineDto>, OrderLines) \
    P(TapiModelList<IapiAddressDto>, Addresses) \
    P(TapiModelList<IapiProductOrderPaymentDto>, Payments) \
    P(TNullable<bool>, IsCustomerPurchaseOrder) \
    P(TapiModelList<IapiShippingPackageDto>, ShippingPackages) \
    P(double, OrderTotalOrderedExDiscountIncVat) \
    P(double, OrderTotalDeliveredExDiscountIncVat) \
    P(double, OrderTotalOrderedExDiscountExVat) \
    P(double, OrderTotalDeliveredExDiscountExVat) \
    P(double, OrderTotalOrderedIncDiscountIncVat) \
    P(double, OrderTotalDeliveredIncDiscountIncVat) \
    P(double, OrderTotalOrderedIncDiscountExVat) \
    P(double, OrderTotalDeliveredIncDiscountExVat) \
    P(double, OrderCurrencyTotalOrderedIncDiscountIncVat) \
    P(TNullable<qint32>, DtoVersion, 5)
OSTREL_API_DECLARE_MODEL(ProductOrderDto)

// One order line.
#define OSTREL_API_ProductOrderLineDto(P) \
    P(double, DiscountedPrice) \
    P(double, DiscountedPriceIncVat) \
    P(double, PriceIncVat) \
    P(double, CurrencyPriceIncVat) \
    P(double, DiscountedCurrencyPrice) \
    P(double, DiscountedCurrencyPriceIncVat) \
    P(qint32, Id) \
    P(TNullable<qint32>, ParentId) \
    P(qint32, OrderId) \
    P(TNullable<QString>, ItemId) \
    P(double, Price) \
    P(TNullable<double>, DiscountPercent) \
    P(TNullable<double>, CostPrice) \
    P(double, OrderCount) \
    P(TNullable<double>, DeliverCount) \
    P(TNullable<double>, PickedCount) \
    P(TNullable<QString>, ItemName) \
    P(bool, VatCalculate) \
    P(double, Vat) \
    P(double, UnitsPrItem) \
    P(TNullable<QString>, UnitName) \
    P(TNullable<double>, CurrencyPrice) \
    P(TapiJsonObject, Data) /* passed through as received */ \
    P(bool, IsShipping) \
    P(TNullable<qint32>, DtoVersion, 1)
OSTREL_API_DECLARE_MODEL(ProductOrderLineDto)

// The customer of an order.
#define OSTREL_API_CustomerDto(P) \
    P(qint32, Id) \
    P(TNullable<QString>, Name) \
    P(bool, Blocked) \
    P(TNullable<qint32>, ProfileId) \
    P(qint32, PriceId) \
    P(qint32, TypeId) \
    P(TNullable<QString>, PaymentId) \
    P(TNullable<qint32>, NumberOfCreditDays) \
    P(TNullable<QString>, ShippingId) \
    P(TNullable<bool>, AddVat) \
    P(TNullable<QString>, PhoneNumber) \
    P(TNullable<QString>, MobilePhone) \
    P(TNullable<QString>, FaxNumber) \
    P(TNullable<QString>, EmailAddress) \
    P(TNullable<QString>, VatRegistrationId) \
    P(TNullable<QString>, OrganizationNumber) \
    P(TNullable<QString>, PeppolId) \
    P(TNullable<QString>, VATNo) /* travels as "vATNo" */ \
    P(TNullable<QString>, GeoLocation) \
    P(TNullable<QString>, WebsiteUrl) \
    P(QDateTime, BirthDate) \
    P(TNullable<QString>, PostStreet) \
    P(TNullable<QString>, AddressInfo) \
    P(TNullable<QString>, PostCode) \
    P(TNullable<QString>, PostCity) \
    P(TNullable<QString>, CountryCode) \
    P(TNullable<QString>, LanguageId) \
    P(TNullable<QString>, OrganizationStructureId) \
    P(TNullable<qint32>, IndustryTypeId) \
    P(qint32, InvoiceEmailFormatId) \
    P(TNullable<QString>, InvoiceEmailAddress) \
    P(TNullable<qint32>, InvoiceEmailProfileId) \
    P(TNullable<qint32>, DebtCollectionTypeId) \
    P(TNullable<QString>, InvoiceReference) \
    P(TNullable<QDateTime>, InsertionDate) \
    P(TNullable<QDateTime>, UpdatedDate) \
    P(TapiModelList<IapiCustomerAliasDto>, CustomerAliases) \
    P(TNullable<qint32>, InternalCustomerId) \
    P(TNullable<qint32>, DtoVersion, 2)
OSTREL_API_DECLARE_MODEL(CustomerDto)

// One alias of a customer.
#define OSTREL_API_CustomerAliasDto(P) \
    P(qint32, CustomerId) \
    P(TNullable<QString>, Id) \
    P(qint32, CustomerAliasTypeId) \
    P(TNullable<QString>, UpdatedBy) \
    P(TNullable<QDateTime>, Updated) \
    P(TNullable<QString>, Email)
OSTREL_API_DECLARE_MODEL(CustomerAliasDto)

// One payment registered on an order.
#define OSTREL_API_ProductOrderPaymentDto(P) \
    P(qint32, Id) \
    P(qint32, OrderId) \
    P(quint8, Status) /* ordinal of the service's enumeration */ \
    P(double, Amount) \
    P(double, ConfirmedAmount) \
    P(QDateTime, Inserted) \
    P(TNullable<QString>, Notes)
OSTREL_API_DECLARE_MODEL(ProductOrderPaymentDto)

// One parcel of an order with its shipment and carrier.
#define OSTREL_API_ShippingPackageDto(P) \
    P(TNullable<QString>, Id) \
    P(qint32, OrderId) \
    P(TNullable<QString>, ShipmentId) \
    P(QDateTime, Inserted) \
    P(TNullable<qint32>, CarrierId) \
    P(TNullable<qint32>, DtoVersion, 0)
OSTREL_API_DECLARE_MODEL(ShippingPackageDto)

// Answer of ProductOrder/SaveDisplayProductOrder: the department and the saved lines.
#define OSTREL_API_DisplayProductOrderResponseDto(P) \
    P(qint32, InternalCustomerId) \
    P(TapiModelList<IapiProductOrderLineDto>, ProductOrderLineDtos)
OSTREL_API_DECLARE_MODEL(DisplayProductOrderResponseDto)
