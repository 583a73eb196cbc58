// Answers of the Klarna order-management routes of the REST API service: one order's
// details (status, amounts, lines, customer, addresses, captures, refunds, payment method and
// chosen shipping option) and the answers to a capture, a refund, the release of the
// remaining authorisation and the cancellation of an order. The order's, a capture's and a
// refund's amounts are minor units of the purchase currency; the other amounts and prices are
// whole numbers passed on as received.
#pragma once

#include "api/models/apimodel.h"

#define OSTREL_PAY_KLARNA_MODELS(M) \
    M(KlarnaGetOrderResponseDTO) \
    M(KlarnaCaptureResponseDTO) \
    M(KlarnaRefundResponseDTO) \
    M(KlarnaReleaseRemainingAutorizationResponseDTO) \
    M(KlarnaCancelOrderResponseDTO) \
    M(KlarnaOrderDTO) \
    M(KlarnaOrderLineDTO) \
    M(KlarnaProductIdentifiersDTO) \
    M(KlarnaCustomerDTO) \
    M(KlarnaAddress2DTO) \
    M(KlarnaCaptureDTO) \
    M(KlarnaShippingInfoDTO) \
    M(KlarnaRefundDTO) \
    M(KlarnaInitialPaymentMethodDTO) \
    M(KlarnaSelectedShippingOptionDTO) \
    M(KlarnaLocationDTO) \
    M(KlarnaAddressDTO) \
    M(KlarnaTimeslotDTO) \
    M(KlarnaCarrierProductDTO) \
    M(KlarnaAddonDTO)

OSTREL_PAY_KLARNA_MODELS(OSTREL_API_FORWARD_MODEL)

// The state of an order; the number in the JSON selects the value by position, and a number
// outside the range is kept as received.
enum TapiKlarnaOrderStatusDTO : quint8 {
    TapiKlarnaOrderStatusDTO_AUTHORIZED = 0,
    TapiKlarnaOrderStatusDTO_PART_CAPTURED = 1,
    TapiKlarnaOrderStatusDTO_CAPTURED = 2,
    TapiKlarnaOrderStatusDTO_CANCELLED = 3,
    TapiKlarnaOrderStatusDTO_EXPIRED = 4,
    TapiKlarnaOrderStatusDTO_CLOSED = 5,
};

// The first two members of every answer: the status the service reports for the provider
// call (200 is success) and the provider's error text.
#define OSTREL_PAY_KLARNA_ENVELOPE(P) \
    P(qint32, StatusCode) \
    P(TNullable<QString>, Error)

#define OSTREL_API_KlarnaGetOrderResponseDTO(P) \
    OSTREL_PAY_KLARNA_ENVELOPE(P) \
    P(std::shared_ptr<IapiKlarnaOrderDTO>, Result)
OSTREL_API_DECLARE_MODEL(KlarnaGetOrderResponseDTO)
#define OSTREL_API_KlarnaCaptureResponseDTO(P) OSTREL_PAY_KLARNA_ENVELOPE(P)
OSTREL_API_DECLARE_MODEL(KlarnaCaptureResponseDTO)
#define OSTREL_API_KlarnaRefundResponseDTO(P) OSTREL_PAY_KLARNA_ENVELOPE(P)
OSTREL_API_DECLARE_MODEL(KlarnaRefundResponseDTO)
#define OSTREL_API_KlarnaReleaseRemainingAutorizationResponseDTO(P) OSTREL_PAY_KLARNA_ENVELOPE(P)
OSTREL_API_DECLARE_MODEL(KlarnaReleaseRemainingAutorizationResponseDTO)
#define OSTREL_API_KlarnaCancelOrderResponseDTO(P) OSTREL_PAY_KLARNA_ENVELOPE(P)
OSTREL_API_DECLARE_MODEL(KlarnaCancelOrderResponseDTO)

// Bodies of the capture and refund routes with order lines; nothing of ours builds one, so
// they have neither properties nor a class until a caller needs them.
class IapiKlarnaCaptureWithOrderLinesRequestDTO : public IapiModel {};
class IapiKlarnaRefundWithOrderLinesRequestDTO : public IapiModel {};

#define OSTREL_API_KlarnaOrderDTO(P) \
    P(TNullable<QString>, Order_id) \
    P(TapiKlarnaOrderStatusDTO, Status) \
    P(TNullable<QString>, Fraud_status) \
    P(TNullable<qint32>, Order_amount) \
    P(TNullable<qint32>, Original_order_amount) \
    P(TNullable<qint32>, Captured_amount) \
    P(TNullable<qint32>, Refunded_amount) \
    P(TNullable<qint32>, Remaining_authorized_amount) \
    P(TNullable<QString>, Purchase_currency) \
    P(TNullable<QString>, Locale) \
    P(TapiModelList<IapiKlarnaOrderLineDTO>, Order_lines) \
    P(TNullable<QString>, Merchant_reference1) \
    P(TNullable<QString>, Merchant_reference2) \
    P(TNullable<QString>, Klarna_reference) \
    P(std::shared_ptr<IapiKlarnaCustomerDTO>, Customer) \
    P(std::shared_ptr<IapiKlarnaAddress2DTO>, Billing_address) \
    P(std::shared_ptr<IapiKlarnaAddress2DTO>, Shipping_address) \
    P(TNullable<QDateTime>, Created_at) \
    P(TNullable<QString>, Purchase_country) \
    P(TNullable<QDateTime>, Expires_at) \
    P(TapiModelList<IapiKlarnaCaptureDTO>, Captures) \
    P(TapiModelList<IapiKlarnaRefundDTO>, Refunds) \
    P(TNullable<QString>, Merchant_data) \
    P(std::shared_ptr<IapiKlarnaInitialPaymentMethodDTO>, Initial_payment_method) \
    P(std::shared_ptr<IapiKlarnaSelectedShippingOptionDTO>, Selected_shipping_option)
OSTREL_API_DECLARE_MODEL(KlarnaOrderDTO)

#define OSTREL_API_KlarnaOrderLineDTO(P) \
    P(TNullable<QString>, Reference) \
    P(TNullable<QString>, Type_) \
    P(qint32, Quantity) \
    P(TNullable<QString>, Quantity_unit) \
    P(TNullable<QString>, Name) \
    P(qint32, Total_amount) \
    P(qint32, Unit_price) \
    P(TNullable<qint32>, Total_discount_amount) \
    P(qint32, Tax_rate) \
    P(qint32, Total_tax_amount) \
    P(TNullable<QString>, Merchant_data) \
    P(TNullable<QString>, Product_url) \
    P(TNullable<QString>, Image_url) \
    P(std::shared_ptr<IapiKlarnaProductIdentifiersDTO>, Product_identifiers)
OSTREL_API_DECLARE_MODEL(KlarnaOrderLineDTO)

#define OSTREL_API_KlarnaProductIdentifiersDTO(P) \
    P(TNullable<QString>, Category_path) \
    P(TNullable<QString>, Global_trade_item_number) \
    P(TNullable<QString>, Manufacturer_part_number) \
    P(TNullable<QString>, Brand) \
    P(TNullable<QString>, Color) \
    P(TNullable<QString>, Size)
OSTREL_API_DECLARE_MODEL(KlarnaProductIdentifiersDTO)

#define OSTREL_API_KlarnaCustomerDTO(P) \
    P(TNullable<QDateTime>, Date_of_birth) \
    P(TNullable<QString>, National_identification_number)
OSTREL_API_DECLARE_MODEL(KlarnaCustomerDTO)

// An address with the person's name and contact data.
#define OSTREL_API_KlarnaAddress2DTO(P) \
    P(TNullable<QString>, Given_name) \
    P(TNullable<QString>, Family_name) \
    P(TNullable<QString>, Title) \
    P(TNullable<QString>, Street_address) \
    P(TNullable<QString>, Street_address2) \
    P(TNullable<QString>, Postal_code) \
    P(TNullable<QString>, City) \
    P(TNullable<QString>, Region) \
    P(TNullable<QString>, Country) \
    P(TNullable<QString>, Email) \
    P(TNullable<QString>, Phone)
OSTREL_API_DECLARE_MODEL(KlarnaAddress2DTO)

#define OSTREL_API_KlarnaCaptureDTO(P) \
    P(TNullable<QString>, Capture_id) \
    P(TNullable<QString>, Reference) \
    P(TNullable<QString>, Klarna_reference) \
    P(TNullable<qint32>, Captured_amount) \
    P(TNullable<QDateTime>, Captured_at) \
    P(TNullable<QString>, Description) \
    P(TapiModelList<IapiKlarnaOrderLineDTO>, Order_lines) \
    P(TNullable<qint32>, Refunded_amount) \
    P(std::shared_ptr<IapiKlarnaAddress2DTO>, Billing_address) \
    P(std::shared_ptr<IapiKlarnaAddress2DTO>, Shipping_address) \
    P(TapiModelList<IapiKlarnaShippingInfoDTO>, Shipping_info)
OSTREL_API_DECLARE_MODEL(KlarnaCaptureDTO)

#define OSTREL_API_KlarnaShippingInfoDTO(P) \
    P(TNullable<QString>, Shipping_company) \
    P(TNullable<QString>, Shipping_method) \
    P(TNullable<QString>, Tracking_number) \
    P(TNullable<QString>, Tracking_uri) \
    P(TNullable<QString>, Return_shipping_company) \
    P(TNullable<QString>, Return_tracking_number) \
    P(TNullable<QString>, Return_tracking_uri)
OSTREL_API_DECLARE_MODEL(KlarnaShippingInfoDTO)

#define OSTREL_API_KlarnaRefundDTO(P) \
    P(TNullable<QString>, Refund_id) \
    P(TNullable<qint32>, Refunded_amount) \
    P(TNullable<QDateTime>, Refunded_at) \
    P(TNullable<QString>, Description) \
    P(TapiModelList<IapiKlarnaOrderLineDTO>, Order_lines)
OSTREL_API_DECLARE_MODEL(KlarnaRefundDTO)

#define OSTREL_API_KlarnaInitialPaymentMethodDTO(P) \
    P(TNullable<QString>, Type_) \
    P(TNullable<QString>, Description) \
    P(TNullable<qint32>, Number_of_installments)
OSTREL_API_DECLARE_MODEL(KlarnaInitialPaymentMethodDTO)

// The shipping option the customer chose; its class travels as "class_Mapped".
#define OSTREL_API_KlarnaSelectedShippingOptionDTO(P) \
    P(TNullable<QString>, Id) \
    P(TNullable<QString>, Name) \
    P(TNullable<QString>, Tms_reference) \
    P(TNullable<QString>, Carrier) \
    P(TNullable<QString>, Type_) \
    P(TNullable<QString>, Method) \
    P(TNullable<qint32>, Price) \
    P(TNullable<qint32>, Tax_amount) \
    P(TNullable<qint32>, Tax_rate) \
    P(std::shared_ptr<IapiKlarnaLocationDTO>, Location) \
    P(std::shared_ptr<IapiKlarnaTimeslotDTO>, Timeslot) \
    P(std::shared_ptr<IapiKlarnaCarrierProductDTO>, Carrier_product) \
    P(TapiModelList<IapiKlarnaAddonDTO>, Selected_addons) \
    P(TNullable<QString>, Class_Mapped)
OSTREL_API_DECLARE_MODEL(KlarnaSelectedShippingOptionDTO)

#define OSTREL_API_KlarnaLocationDTO(P) \
    P(TNullable<QString>, Id) \
    P(TNullable<QString>, Name) \
    P(TNullable<qint32>, Price) \
    P(std::shared_ptr<IapiKlarnaAddressDTO>, Address)
OSTREL_API_DECLARE_MODEL(KlarnaLocationDTO)

// A street address without person data; its second line travels as "street_address__2".
#define OSTREL_API_KlarnaAddressDTO(P) \
    P(TNullable<QString>, Street_address) \
    P(TNullable<QString>, Street_address__2) \
    P(TNullable<QString>, Postal_code) \
    P(TNullable<QString>, City) \
    P(TNullable<QString>, Region) \
    P(TNullable<QString>, Country)
OSTREL_API_DECLARE_MODEL(KlarnaAddressDTO)

// Start, end and cut-off are text as received, never date-times.
#define OSTREL_API_KlarnaTimeslotDTO(P) \
    P(TNullable<QString>, Id) \
    P(TNullable<QString>, Start) \
    P(TNullable<QString>, End_Mapped) \
    P(TNullable<QString>, Cutoff) \
    P(TNullable<qint32>, Price)
OSTREL_API_DECLARE_MODEL(KlarnaTimeslotDTO)

#define OSTREL_API_KlarnaCarrierProductDTO(P) \
    P(TNullable<QString>, Name) \
    P(TNullable<QString>, Identifier)
OSTREL_API_DECLARE_MODEL(KlarnaCarrierProductDTO)

#define OSTREL_API_KlarnaAddonDTO(P) \
    P(TNullable<QString>, Type_) \
    P(qint32, Price) \
    P(TNullable<QString>, External_id) \
    P(TNullable<QString>, User_input)
OSTREL_API_DECLARE_MODEL(KlarnaAddonDTO)
