// Request bodies and answers of the Nets Easy payment routes of the REST API service:
// create, charge, refund and cancel a payment, update its reference and its order lines,
// and read a payment with its charges and refunds. Every answer starts with the status the
// service reports for the provider call (200 is success) and the provider's error text,
// followed by the route's result as members of the same object. Amounts are minor units.
#pragma once

#include "api/models/apimodel.h"

#define OSTREL_PAY_NETS_EASY_MODELS(M) \
    M(NetsEasyCreatePaymentResponseDTO) \
    M(NetsEasyChargePaymentRequestDTO) \
    M(NetsEasyChargePaymentRequestOrderItemDTO) \
    M(NetsEasyChargePaymentResponseDTO) \
    M(NetsEasyRefundChargeRequestDTO) \
    M(NetsEasyRefundChargeRequestOrderItemDTO) \
    M(NetsEasyRefundChargeResponseDTO) \
    M(NetsEasyCancelPaymentRequestDTO) \
    M(NetsEasyCancelPaymentRequestOrderItemDTO) \
    M(NetsEasyCancelPaymentResponseDTO) \
    M(NetsEasyUpdatePaymentReferenceResponseDTO) \
    M(NetsEasyUpdateOrderLinesResponseDTO) \
    M(NetsEasyGetPaymentResponseDTO) \
    M(NetsEasyGetPaymentResponsePaymentDTO) \
    M(NetsEasyGetPaymentResponseCheckoutDTO) \
    M(NetsEasyGetPaymentResponseConsumerDTO) \
    M(NetsEasyGetPaymentResponseConsumerShippingAddressDTO) \
    M(NetsEasyGetPaymentResponseConsumerCompanyDTO) \
    M(NetsEasyGetPaymentResponseConsumerCompanyContactDetailsDTO) \
    M(NetsEasyGetPaymentResponseConsumerCompanyContactDetailsPhoneNumberDTO) \
    M(NetsEasyGetPaymentResponseConsumerPrivatePersonDTO) \
    M(NetsEasyGetPaymentResponseConsumerPrivatePersonPhoneNumberDTO) \
    M(NetsEasyGetPaymentResponseOrderDetailsDTO) \
    M(NetsEasyGetPaymentResponsePaymentDetailsDTO) \
    M(NetsEasyGetPaymentResponsePaymentDetailsCardDetailsDTO) \
    M(NetsEasyGetPaymentResponsePaymentDetailsInvoiceDetailsDTO) \
    M(NetsEasyGetPaymentResponseRefundsDTO) \
    M(NetsEasyGetPaymentResponseRefundsOrderItemDTO) \
    M(NetsEasyGetPaymentResponseChargesDTO) \
    M(NetsEasyGetPaymentResponseChargesOrderItemDTO) \
    M(NetsEasyGetPaymentResponseSummaryDTO) \
    M(NetsEasyGetPaymentResponseSubscriptionDTO)

OSTREL_PAY_NETS_EASY_MODELS(OSTREL_API_FORWARD_MODEL)

// The first two members of every Nets Easy answer.
#define OSTREL_PAY_NETS_EASY_ENVELOPE(P) \
    P(qint32, StatusCode) \
    P(TNullable<QString>, Error)

#define OSTREL_API_NetsEasyCreatePaymentResponseDTO(P) \
    OSTREL_PAY_NETS_EASY_ENVELOPE(P) \
    P(TNullable<QString>, PaymentId) \
    P(TNullable<QString>, HostedPaymentPageUrl)
OSTREL_API_DECLARE_MODEL(NetsEasyCreatePaymentResponseDTO)

// One order line of a charge, refund or cancellation, and of a charge or refund read back:
// article number, name, quantity, unit ("pcs"), unit price, VAT rate in hundredths of a per
// cent (25 % is 2500), VAT and the line totals with and without VAT. The request lines carry
// whole quantities, the lines read back a quantity with a fraction.
#define OSTREL_PAY_NETS_EASY_ORDER_ITEM(P, QuantityType) \
    P(TNullable<QString>, Reference) \
    P(TNullable<QString>, ProductName) \
    P(QuantityType, Quantity) \
    P(TNullable<QString>, ProductUnit) \
    P(qint32, UnitPrice) \
    P(qint32, TaxRate) \
    P(qint32, TaxAmount) \
    P(qint32, GrossTotalAmount) \
    P(qint32, NetTotalAmount)

// A request of the charge, refund and cancel routes: the amount and the lines it covers.
#define OSTREL_PAY_NETS_EASY_REQUEST(P, Item) \
    P(qint32, Amount) \
    P(TapiModelList<Iapi##Item>, OrderItems)

#define OSTREL_API_NetsEasyChargePaymentRequestOrderItemDTO(P) OSTREL_PAY_NETS_EASY_ORDER_ITEM(P, qint32)
OSTREL_API_DECLARE_MODEL(NetsEasyChargePaymentRequestOrderItemDTO)
#define OSTREL_API_NetsEasyChargePaymentRequestDTO(P) \
    OSTREL_PAY_NETS_EASY_REQUEST(P, NetsEasyChargePaymentRequestOrderItemDTO)
OSTREL_API_DECLARE_MODEL(NetsEasyChargePaymentRequestDTO)
// ChargeId identifies the new charge.
#define OSTREL_API_NetsEasyChargePaymentResponseDTO(P) \
    OSTREL_PAY_NETS_EASY_ENVELOPE(P) \
    P(TNullable<QString>, ChargeId)
OSTREL_API_DECLARE_MODEL(NetsEasyChargePaymentResponseDTO)

#define OSTREL_API_NetsEasyRefundChargeRequestOrderItemDTO(P) OSTREL_PAY_NETS_EASY_ORDER_ITEM(P, qint32)
OSTREL_API_DECLARE_MODEL(NetsEasyRefundChargeRequestOrderItemDTO)
#define OSTREL_API_NetsEasyRefundChargeRequestDTO(P) \
    OSTREL_PAY_NETS_EASY_REQUEST(P, NetsEasyRefundChargeRequestOrderItemDTO)
OSTREL_API_DECLARE_MODEL(NetsEasyRefundChargeRequestDTO)
// RefundId identifies the new refund.
#define OSTREL_API_NetsEasyRefundChargeResponseDTO(P) \
    OSTREL_PAY_NETS_EASY_ENVELOPE(P) \
    P(TNullable<QString>, RefundId)
OSTREL_API_DECLARE_MODEL(NetsEasyRefundChargeResponseDTO)

#define OSTREL_API_NetsEasyCancelPaymentRequestOrderItemDTO(P) OSTREL_PAY_NETS_EASY_ORDER_ITEM(P, qint32)
OSTREL_API_DECLARE_MODEL(NetsEasyCancelPaymentRequestOrderItemDTO)
#define OSTREL_API_NetsEasyCancelPaymentRequestDTO(P) \
    OSTREL_PAY_NETS_EASY_REQUEST(P, NetsEasyCancelPaymentRequestOrderItemDTO)
OSTREL_API_DECLARE_MODEL(NetsEasyCancelPaymentRequestDTO)
#define OSTREL_API_NetsEasyCancelPaymentResponseDTO(P) OSTREL_PAY_NETS_EASY_ENVELOPE(P)
OSTREL_API_DECLARE_MODEL(NetsEasyCancelPaymentResponseDTO)

#define OSTREL_API_NetsEasyUpdatePaymentReferenceResponseDTO(P) OSTREL_PAY_NETS_EASY_ENVELOPE(P)
OSTREL_API_DECLARE_MODEL(NetsEasyUpdatePaymentReferenceResponseDTO)
#define OSTREL_API_NetsEasyUpdateOrderLinesResponseDTO(P) OSTREL_PAY_NETS_EASY_ENVELOPE(P)
OSTREL_API_DECLARE_MODEL(NetsEasyUpdateOrderLinesResponseDTO)

// Bodies of the create-payment, update-reference and update-order-lines routes; nothing of
// ours builds one, so they have neither properties nor a class until a caller needs them.
// The routes send what Serialize gives, or no body.
class IapiNetsEasyCreatePaymentRequestDTO : public IapiModel {};
class IapiNetsEasyUpdatePaymentReferenceRequestDTO : public IapiModel {};
class IapiNetsEasyUpdateOrderLinesRequestDTO : public IapiModel {};

// The get-payment answer: one payment with its consumer, order, charges, refunds and totals.
#define OSTREL_API_NetsEasyGetPaymentResponseDTO(P) \
    OSTREL_PAY_NETS_EASY_ENVELOPE(P) \
    P(std::shared_ptr<IapiNetsEasyGetPaymentResponsePaymentDTO>, Payment)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponseDTO)

#define OSTREL_API_NetsEasyGetPaymentResponsePaymentDTO(P) \
    P(std::shared_ptr<IapiNetsEasyGetPaymentResponseCheckoutDTO>, Checkout) \
    P(std::shared_ptr<IapiNetsEasyGetPaymentResponseConsumerDTO>, Consumer) \
    P(QDateTime, Created) \
    P(std::shared_ptr<IapiNetsEasyGetPaymentResponseOrderDetailsDTO>, OrderDetails) \
    P(std::shared_ptr<IapiNetsEasyGetPaymentResponsePaymentDetailsDTO>, PaymentDetails) \
    P(TNullable<QString>, PaymentId) \
    P(TapiModelList<IapiNetsEasyGetPaymentResponseRefundsDTO>, Refunds) \
    P(TapiModelList<IapiNetsEasyGetPaymentResponseChargesDTO>, Charges) \
    P(std::shared_ptr<IapiNetsEasyGetPaymentResponseSummaryDTO>, Summary) \
    P(std::shared_ptr<IapiNetsEasyGetPaymentResponseSubscriptionDTO>, Subscription)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponsePaymentDTO)

#define OSTREL_API_NetsEasyGetPaymentResponseCheckoutDTO(P) P(TNullable<QString>, Url)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponseCheckoutDTO)

#define OSTREL_API_NetsEasyGetPaymentResponseConsumerDTO(P) \
    P(std::shared_ptr<IapiNetsEasyGetPaymentResponseConsumerShippingAddressDTO>, ShippingAddress) \
    P(std::shared_ptr<IapiNetsEasyGetPaymentResponseConsumerCompanyDTO>, Company) \
    P(std::shared_ptr<IapiNetsEasyGetPaymentResponseConsumerPrivatePersonDTO>, PrivatePerson)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponseConsumerDTO)

#define OSTREL_API_NetsEasyGetPaymentResponseConsumerShippingAddressDTO(P) \
    P(TNullable<QString>, AddressLine1) \
    P(TNullable<QString>, AddressLine2) \
    P(TNullable<QString>, ReceiverLine) \
    P(TNullable<QString>, PostalCode) \
    P(TNullable<QString>, City) \
    P(TNullable<QString>, Country)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponseConsumerShippingAddressDTO)

#define OSTREL_API_NetsEasyGetPaymentResponseConsumerCompanyDTO(P) \
    P(TNullable<QString>, MerchantReference) \
    P(TNullable<QString>, CompanyName) \
    P(TNullable<QString>, RegistrationNumber) \
    P(std::shared_ptr<IapiNetsEasyGetPaymentResponseConsumerCompanyContactDetailsDTO>, ContactDetails)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponseConsumerCompanyDTO)

#define OSTREL_API_NetsEasyGetPaymentResponseConsumerCompanyContactDetailsDTO(P) \
    P(TNullable<QString>, FirstName) \
    P(TNullable<QString>, LastName) \
    P(TNullable<QString>, Email) \
    P(std::shared_ptr<IapiNetsEasyGetPaymentResponseConsumerCompanyContactDetailsPhoneNumberDTO>, PhoneNumber)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponseConsumerCompanyContactDetailsDTO)

#define OSTREL_PAY_NETS_EASY_PHONE_NUMBER(P) \
    P(TNullable<QString>, Prefix) \
    P(TNullable<QString>, Number)
#define OSTREL_API_NetsEasyGetPaymentResponseConsumerCompanyContactDetailsPhoneNumberDTO(P) \
    OSTREL_PAY_NETS_EASY_PHONE_NUMBER(P)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponseConsumerCompanyContactDetailsPhoneNumberDTO)
#define OSTREL_API_NetsEasyGetPaymentResponseConsumerPrivatePersonPhoneNumberDTO(P) OSTREL_PAY_NETS_EASY_PHONE_NUMBER(P)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponseConsumerPrivatePersonPhoneNumberDTO)

#define OSTREL_API_NetsEasyGetPaymentResponseConsumerPrivatePersonDTO(P) \
    P(TNullable<QString>, MerchantReference) \
    P(TNullable<QDateTime>, DateOfBirth) \
    P(TNullable<QString>, FirstName) \
    P(TNullable<QString>, LastName) \
    P(TNullable<QString>, Email) \
    P(std::shared_ptr<IapiNetsEasyGetPaymentResponseConsumerPrivatePersonPhoneNumberDTO>, PhoneNumber)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponseConsumerPrivatePersonDTO)

// Amount is the text of the amount, written back as a string.
#define OSTREL_API_NetsEasyGetPaymentResponseOrderDetailsDTO(P) \
    P(TNullable<QString>, Amount) \
    P(TNullable<QString>, Currency) \
    P(TNullable<QString>, Reference)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponseOrderDetailsDTO)

#define OSTREL_API_NetsEasyGetPaymentResponsePaymentDetailsDTO(P) \
    P(std::shared_ptr<IapiNetsEasyGetPaymentResponsePaymentDetailsCardDetailsDTO>, CardDetails) \
    P(std::shared_ptr<IapiNetsEasyGetPaymentResponsePaymentDetailsInvoiceDetailsDTO>, InvoiceDetails) \
    P(TNullable<QString>, PaymentMethod) \
    P(TNullable<QString>, PaymentType)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponsePaymentDetailsDTO)

#define OSTREL_API_NetsEasyGetPaymentResponsePaymentDetailsCardDetailsDTO(P) \
    P(TNullable<QString>, MaskedPan) \
    P(TNullable<QString>, ExpiryDate)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponsePaymentDetailsCardDetailsDTO)

// The due date is text as received.
#define OSTREL_API_NetsEasyGetPaymentResponsePaymentDetailsInvoiceDetailsDTO(P) \
    P(TNullable<QString>, DueDate) \
    P(TNullable<QString>, InvoiceNumber) \
    P(TNullable<QString>, Ocr) \
    P(TNullable<QString>, PdfLink)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponsePaymentDetailsInvoiceDetailsDTO)

#define OSTREL_API_NetsEasyGetPaymentResponseRefundsDTO(P) \
    P(TNullable<QString>, RefundId) \
    P(TNullable<QString>, State) \
    P(qint32, Amount) \
    P(QDateTime, LastUpdated) \
    P(TapiModelList<IapiNetsEasyGetPaymentResponseRefundsOrderItemDTO>, OrderItems)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponseRefundsDTO)
#define OSTREL_API_NetsEasyGetPaymentResponseRefundsOrderItemDTO(P) OSTREL_PAY_NETS_EASY_ORDER_ITEM(P, double)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponseRefundsOrderItemDTO)

// ChargeId is compared with the charge reference stored on the payment row.
#define OSTREL_API_NetsEasyGetPaymentResponseChargesDTO(P) \
    P(TNullable<QString>, ChargeId) \
    P(qint32, Amount) \
    P(QDateTime, Created) \
    P(TapiModelList<IapiNetsEasyGetPaymentResponseChargesOrderItemDTO>, OrderItems)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponseChargesDTO)
#define OSTREL_API_NetsEasyGetPaymentResponseChargesOrderItemDTO(P) OSTREL_PAY_NETS_EASY_ORDER_ITEM(P, double)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponseChargesOrderItemDTO)

// A cancelled amount above 0 marks the payment as cancelled.
#define OSTREL_API_NetsEasyGetPaymentResponseSummaryDTO(P) \
    P(qint32, CancelledAmount) \
    P(qint32, ChargedAmount) \
    P(qint32, RefundedAmount) \
    P(qint32, ReservedAmount)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponseSummaryDTO)

#define OSTREL_API_NetsEasyGetPaymentResponseSubscriptionDTO(P) P(TNullable<QString>, Id)
OSTREL_API_DECLARE_MODEL(NetsEasyGetPaymentResponseSubscriptionDTO)
