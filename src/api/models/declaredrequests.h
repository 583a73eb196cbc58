// Request bodies that the service declares but that no code of ours builds yet: each route
// that takes one accepts the interface and sends what its Serialize gives (an empty body when
// it is given none). Their properties are the service's; the first feature that calls such a
// route gives the interface its properties and a class with a property table like the others.
#pragma once

#include "apimodel.h"

#define OSTREL_API_DECLARED_REQUESTS(R) \
    R(ClickAndCollectCompleteCancellationQueryRequest) \
    R(ClickAndCollectCompleteCancellationRequest) \
    R(ClickAndCollectOrderQueryRequest) \
    R(ClickAndCollectStatusQueryRequest) \
    R(CollectInShopOrderQueryRequest) \
    R(CreateCustomReplenishmentOrderRequest) \
    R(CreateTransportLabelRequest) \
    R(CustomerOrderQueryRequest) \
    R(DisplayProductOrderRequestDto) \
    R(DistributionGetReasonsRequest) \
    R(ProductItemOfferQueryRequest) \
    R(ProductItemRequestDto) \
    R(ProductOrderDeliveryCandidateRequest) \
    R(ProductOrderPosPaymentRequest) \
    R(ProductOrderQueryRequest) \
    R(ProductOrderRelationQueryRequest) \
    R(ProductOrderSendMessageRequest) \
    R(ProductOrderSetDeliveredRequest) \
    R(ProductOrderSetDeliveryCompletedRequest) \
    R(ProductOrderUpdateStatusRequest) \
    R(QueryCustomerOrderRequest) \
    R(ReportGenericBarcodeLabelSmallRequest) \
    R(ReportHeavyLabelRequest) \
    R(ReportLocationLabelRequest) \
    R(ReportParcelLabelConsolidationRequest) \
    R(ReportParcelLabelInboundPalletPieceRequest) \
    R(ReportParcelLabelInboundPalletRequest) \
    R(ReportParcelLabelOutboundRequest) \
    R(ReportParcelLabelRequest) \
    R(ReportParcelLabelShopDeliveryRequest) \
    R(ReportPrinterLabelRequest) \
    R(ReportQrLabelRequest) \
    R(ShopInShopUnpaidOrderQueryRequest) \
    R(SmsNumberValidationRequest)

#define OSTREL_API_DECLARE_REQUEST(Name) \
    class Iapi##Name : public IapiModel {};

OSTREL_API_DECLARED_REQUESTS(OSTREL_API_DECLARE_REQUEST)
