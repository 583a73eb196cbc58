// Models of the ProductItemOffer controller: price offers (offers and campaigns) with their
// article lines and departments, and the query and import of offers held in an outside system.
#pragma once

#include "apimodel.h"

// Each name here is passed to M, first for the forward declarations below and again in the .cpp,
// where OSTREL_API_DEFINE_MODEL pastes it into Tapi<Name>::Info() and into the property list
// OSTREL_API_<Name>. A new model therefore needs three things under the same name: an entry here,
// a property list and an OSTREL_API_DECLARE_MODEL line. Without the entry, its Info() gets no
// definition. For ProductItemOfferImportExternalRequest the count expands to 0 +1 +1, a table of
// two properties. Remarks inside these lists must be block comments, because a line comment ending
// in a backslash would swallow the next entry.
#define OSTREL_API_PRODUCT_ITEM_OFFER_MODELS(M) \
    M(ProductItemOfferQueryResponse) \
    M(ProductItemOfferDto) \
    M(ProductItemOfferLineDto) \
    M(ProductItemOfferInternalCustomerDto) \
    M(ProductItemOfferQueryExternalResponse) \
    M(ProductItemOfferQueryExternalRequest) \
    M(ProductItemOfferImportExternalResponse) \
    M(ProductItemOfferImportExternalRequest)

// Must stay ahead of the property lists, since ProductItemOfferQueryResponse names
// IapiProductItemOfferDto before that model is declared. In the lists, the property name fixes the
// JSON key: only the first letter is lowered, so PriceCateoryId becomes priceCateoryId, and
// correcting its spelling would change the key. The type fixes what happens to missing values: a
// plain qint32, double or bool is written even when zero or false and reads as zero when absent,
// while a TNullable without a value is left out. An unset list is left out too, but an empty one
// is written as [].
OSTREL_API_PRODUCT_ITEM_OFFER_MODELS(OSTREL_API_FORWARD_MODEL)

// Answer of ProductItemOffer/Query.
#define OSTREL_API_ProductItemOfferQueryResponse(P) \
    P(TapiModelList<IapiProductItemOfferDto>, ProductItemOffers) \
    P(TNullable<QString>, ErrorMessage)
OSTREL_API_DECLARE_MODEL(ProductItemOfferQueryResponse)

// One price offer with its settings, article lines and departments.
#define OSTREL_API_ProductItemOfferDto(P) \
    P(qint32, Id) \
    P(qint32, PriceCateoryId) /* spelt without the g, as the service does */ \
    P(TNullable<QDateTime>, StartDate) \
    P(TNullable<QDateTime>, EndDate) \
    P(TNullable<QDateTime>, InsertDate) \
    P(TNullable<QString>, InsertUserId) \
    P(TNullable<QDateTime>, UpdateDate) \
    P(TNullable<QString>, UpdateUserId) \
    P(TNullable<QString>, Info) \
    P(bool, Permanent) \
    P(TNullable<QDateTime>, DistributionAdjustStartDate) \
    P(TNullable<QDateTime>, DistributionAdjustEndDate) \
    P(TNullable<qint32>, UpdateProductItemExpired) \
    P(TNullable<qint32>, UpdateProductItemOnLists) \
    P(TNullable<qint32>, UpdateProductItemCampaign) \
    P(TNullable<qint32>, UpdateProductItemType) \
    P(TNullable<QString>, Period) \
    P(qint32, ProductItemOfferStatusId) \
    P(TNullable<QDateTime>, StatisticsUpdateDate) \
    P(TNullable<double>, TotalRevenue) \
    P(TNullable<QString>, Name) \
    P(qint32, ProductItemOfferType) \
    P(TNullable<qint32>, RevenueRequirement) \
    P(TNullable<qint32>, PageCount) \
    P(bool, UseCampaignCode) \
    P(TNullable<qint32>, CalculationAlgorithm) \
    P(TNullable<bool>, UpdatePriceOnPriceChange) \
    P(TNullable<double>, FixedDiscountPercentage) \
    P(TNullable<bool>, IncludeAllDepartments) \
    P(TNullable<QString>, DynamicFilter) \
    P(TNullable<double>, FixedPrice) \
    P(TNullable<qint32>, CompetitorAnalysisSourceId) \
    P(TNullable<double>, PriceBelowLowestCompetitor) \
    P(TNullable<double>, PriceAboveLowestCompetitor) \
    P(TNullable<double>, MinimumMargin) \
    P(TNullable<bool>, CompetitorAnalysisActive) \
    P(TNullable<qint32>, Rounding) \
    P(TNullable<bool>, ExternalLoyaltyProgram) \
    P(TNullable<qint32>, ProductItemOfferGroupId) \
    P(TapiModelList<IapiProductItemOfferLineDto>, Lines) \
    P(TapiModelList<IapiProductItemOfferInternalCustomerDto>, InternalCustomers)
OSTREL_API_DECLARE_MODEL(ProductItemOfferDto)

// One article of a price offer.
#define OSTREL_API_ProductItemOfferLineDto(P) \
    P(qint32, ProductItemOfferId) \
    P(TNullable<QString>, ProductItemId) \
    P(double, Price) \
    P(TNullable<QDateTime>, InsertDate) \
    P(TNullable<QString>, InsertUserId) \
    P(TNullable<QDateTime>, UpdateDate) \
    P(TNullable<QString>, UpdateUserId) \
    P(bool, IsPoster1) \
    P(bool, IsPoster2) \
    P(TNullable<double>, CostPrice) \
    P(TNullable<double>, PurchaseQuantitySuggestion) \
    P(TNullable<double>, DistributionMaxFactor) \
    P(TNullable<double>, OrdinaryPrice) \
    P(TNullable<QString>, MainProductItemGroup) \
    P(TNullable<qint32>, PlannedProductItemOfferCategoryId) \
    P(TNullable<qint32>, FinalProductItemOfferCategoryId) \
    P(TNullable<qint32>, EstimatedSaleQuantity) \
    P(TNullable<qint32>, Quantity) \
    P(TNullable<qint32>, DistributionMinQuantity) \
    P(TNullable<qint32>, PurchaseOrderId) \
    P(TNullable<qint32>, PageInCatalog) \
    P(TNullable<double>, DistributionRuleFactor) \
    P(TNullable<qint32>, IntroductoryOffer) /* a number, not a flag */ \
    P(TNullable<double>, CurrencyPrice) \
    P(TNullable<double>, FixedDiscountPercentage) \
    P(TNullable<bool>, IsDynamic)
OSTREL_API_DECLARE_MODEL(ProductItemOfferLineDto)

// One department (internal customer) that a price offer applies to.
#define OSTREL_API_ProductItemOfferInternalCustomerDto(P) \
    P(qint32, InternalCustomerId) \
    P(qint32, ProductItemOfferId)
OSTREL_API_DECLARE_MODEL(ProductItemOfferInternalCustomerDto)

// Answer of ProductItemOffer/QueryExternal.
#define OSTREL_API_ProductItemOfferQueryExternalResponse(P) \
    P(TapiModelList<IapiProductItemOfferDto>, ProductItemOffers) \
    P(TNullable<QString>, ErrorMessage)
OSTREL_API_DECLARE_MODEL(ProductItemOfferQueryExternalResponse)

// Request body of ProductItemOffer/QueryExternal.
#define OSTREL_API_ProductItemOfferQueryExternalRequest(P) \
    P(TNullable<QString>, ExternalSystem) \
    P(TapiList<qint32>, ProductItemOfferTypeIds)
OSTREL_API_DECLARE_MODEL(ProductItemOfferQueryExternalRequest)

// Answer of ProductItemOffer/ImportExternal.
#define OSTREL_API_ProductItemOfferImportExternalResponse(P) \
    P(qint32, ProductItemOfferId) \
    P(TNullable<QString>, ErrorMessage)
OSTREL_API_DECLARE_MODEL(ProductItemOfferImportExternalResponse)

// Request body of ProductItemOffer/ImportExternal.
#define OSTREL_API_ProductItemOfferImportExternalRequest(P) \
    P(TNullable<QString>, ExternalSystem) \
    P(qint32, ProductItemOfferId)
OSTREL_API_DECLARE_MODEL(ProductItemOfferImportExternalRequest)
