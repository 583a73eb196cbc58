// Answers of the Vipps payment routes of the REST API service: initiating a payment,
// capturing, refunding and cancelling a reservation, and a payment's details with its
// transaction history. Each route's answer is an envelope of the service's status for the
// provider call, the route's answer and the provider's errors. Amounts are whole øre.
#pragma once

#include "api/models/apimodel.h"

#define OSTREL_PAY_VIPPS_MODELS(M) \
    M(VippsErrorModel) \
    M(VippsInitiatePaymentResponseDTO) \
    M(VippsInitiatePaymentResponse) \
    M(VippsCaptureResponseDTO) \
    M(VippsCaptureResponse) \
    M(VippsCaptureResponseTransactionInfo) \
    M(VippsCaptureResponseTransactionSummary) \
    M(VippsRefundResponseDTO) \
    M(VippsRefundResponse) \
    M(VippsRefundResponseTransactionInfo) \
    M(VippsRefundResponseTransactionSummary) \
    M(VippsCancelResponseDTO) \
    M(VippsCancelResponse) \
    M(VippsCancelResponseTransactionInfo) \
    M(VippsCancelResponseTransactionSummary) \
    M(VippsDetailsResponseDTO) \
    M(VippsDetailsResponse) \
    M(VippsDetailsResponseShippingDetails) \
    M(VippsDetailsResponseShippingDetailsAddress) \
    M(VippsDetailsResponseTransactionLogHistory) \
    M(VippsDetailsResponseTransactionSummary) \
    M(VippsDetailsResponseUserDetails)

OSTREL_PAY_VIPPS_MODELS(OSTREL_API_FORWARD_MODEL)

// The status of a transaction record; a number other than 0 is kept as received.
enum TapiVippsCaptureResponseTransactionInfoStatusEnum : quint8 {
    TapiVippsCaptureResponseTransactionInfoStatusEnum_Captured = 0,
};
enum TapiVippsRefundResponseTransactionInfoStatusEnum : quint8 {
    TapiVippsRefundResponseTransactionInfoStatusEnum_Refund = 0,
};
enum TapiVippsCancelResponseTransactionInfoStatusEnum : quint8 {
    TapiVippsCancelResponseTransactionInfoStatusEnum_Cancelled = 0,
};

// The operation of a history entry; a number outside 0 to 6 is kept as received.
enum TapiVippsDetailsResponseTransactionLogHistoryOperationEnum : quint8 {
    TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Initiate = 0,
    TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Reserve = 1,
    TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Sale = 2,
    TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Capture = 3,
    TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Refund = 4,
    TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Cancel = 5,
    TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Void = 6,
};

// One error reported by the provider.
#define OSTREL_API_VippsErrorModel(P) \
    P(TNullable<QString>, ErrorCode) \
    P(TNullable<QString>, ErrorGroup) \
    P(TNullable<QString>, ErrorMessage)
OSTREL_API_DECLARE_MODEL(VippsErrorModel)

// The envelope of every Vipps answer: the status the service reports for the provider call
// (200 is success), the route's answer and the provider's errors.
#define OSTREL_PAY_VIPPS_ENVELOPE(P, Answer) \
    P(qint32, StatusCode) \
    P(std::shared_ptr<Iapi##Answer>, Response) \
    P(TapiModelList<IapiVippsErrorModel>, Error)

#define OSTREL_API_VippsInitiatePaymentResponseDTO(P) OSTREL_PAY_VIPPS_ENVELOPE(P, VippsInitiatePaymentResponse)
OSTREL_API_DECLARE_MODEL(VippsInitiatePaymentResponseDTO)

// The order id and the address returned for a new payment.
#define OSTREL_API_VippsInitiatePaymentResponse(P) \
    P(TNullable<QString>, OrderId) \
    P(TNullable<QString>, Url)
OSTREL_API_DECLARE_MODEL(VippsInitiatePaymentResponse)

// The transaction a capture, refund or cancellation made, and the payment's totals after it.
#define OSTREL_PAY_VIPPS_TRANSACTION_INFO(P, StatusEnum) \
    P(qint32, Amount) \
    P(StatusEnum, Status) \
    P(TNullable<QString>, TimeStamp) \
    P(TNullable<QString>, TransactionId) \
    P(TNullable<QString>, TransactionText)
#define OSTREL_PAY_VIPPS_TRANSACTION_SUMMARY(P) \
    P(qint32, CapturedAmount) \
    P(qint32, RefundedAmount) \
    P(qint32, RemainingAmountToCapture) \
    P(qint32, RemainingAmountToRefund) \
    P(TNullable<QString>, BankIdentificationNumber)
#define OSTREL_PAY_VIPPS_TRANSACTION_ANSWER(P, Family) \
    P(TNullable<QString>, OrderId) \
    P(std::shared_ptr<Iapi##Family##TransactionInfo>, TransactionInfo) \
    P(std::shared_ptr<Iapi##Family##TransactionSummary>, TransactionSummary)

#define OSTREL_API_VippsCaptureResponseTransactionInfo(P) \
    OSTREL_PAY_VIPPS_TRANSACTION_INFO(P, TapiVippsCaptureResponseTransactionInfoStatusEnum)
OSTREL_API_DECLARE_MODEL(VippsCaptureResponseTransactionInfo)
#define OSTREL_API_VippsCaptureResponseTransactionSummary(P) OSTREL_PAY_VIPPS_TRANSACTION_SUMMARY(P)
OSTREL_API_DECLARE_MODEL(VippsCaptureResponseTransactionSummary)
#define OSTREL_API_VippsCaptureResponse(P) OSTREL_PAY_VIPPS_TRANSACTION_ANSWER(P, VippsCaptureResponse)
OSTREL_API_DECLARE_MODEL(VippsCaptureResponse)
#define OSTREL_API_VippsCaptureResponseDTO(P) OSTREL_PAY_VIPPS_ENVELOPE(P, VippsCaptureResponse)
OSTREL_API_DECLARE_MODEL(VippsCaptureResponseDTO)

#define OSTREL_API_VippsRefundResponseTransactionInfo(P) \
    OSTREL_PAY_VIPPS_TRANSACTION_INFO(P, TapiVippsRefundResponseTransactionInfoStatusEnum)
OSTREL_API_DECLARE_MODEL(VippsRefundResponseTransactionInfo)
#define OSTREL_API_VippsRefundResponseTransactionSummary(P) OSTREL_PAY_VIPPS_TRANSACTION_SUMMARY(P)
OSTREL_API_DECLARE_MODEL(VippsRefundResponseTransactionSummary)
#define OSTREL_API_VippsRefundResponse(P) OSTREL_PAY_VIPPS_TRANSACTION_ANSWER(P, VippsRefundResponse)
OSTREL_API_DECLARE_MODEL(VippsRefundResponse)
#define OSTREL_API_VippsRefundResponseDTO(P) OSTREL_PAY_VIPPS_ENVELOPE(P, VippsRefundResponse)
OSTREL_API_DECLARE_MODEL(VippsRefundResponseDTO)

#define OSTREL_API_VippsCancelResponseTransactionInfo(P) \
    OSTREL_PAY_VIPPS_TRANSACTION_INFO(P, TapiVippsCancelResponseTransactionInfoStatusEnum)
OSTREL_API_DECLARE_MODEL(VippsCancelResponseTransactionInfo)
#define OSTREL_API_VippsCancelResponseTransactionSummary(P) OSTREL_PAY_VIPPS_TRANSACTION_SUMMARY(P)
OSTREL_API_DECLARE_MODEL(VippsCancelResponseTransactionSummary)
#define OSTREL_API_VippsCancelResponse(P) OSTREL_PAY_VIPPS_TRANSACTION_ANSWER(P, VippsCancelResponse)
OSTREL_API_DECLARE_MODEL(VippsCancelResponse)
#define OSTREL_API_VippsCancelResponseDTO(P) OSTREL_PAY_VIPPS_ENVELOPE(P, VippsCancelResponse)
OSTREL_API_DECLARE_MODEL(VippsCancelResponseDTO)

#define OSTREL_API_VippsDetailsResponseShippingDetailsAddress(P) \
    P(TNullable<QString>, AddressLine1) \
    P(TNullable<QString>, AddressLine2) \
    P(TNullable<QString>, City) \
    P(TNullable<QString>, Country) \
    P(TNullable<QString>, PostCode)
OSTREL_API_DECLARE_MODEL(VippsDetailsResponseShippingDetailsAddress)

#define OSTREL_API_VippsDetailsResponseShippingDetails(P) \
    P(std::shared_ptr<IapiVippsDetailsResponseShippingDetailsAddress>, Address) \
    P(qint32, ShippingCost) \
    P(TNullable<QString>, ShippingMethod) \
    P(TNullable<QString>, ShippingMethodId)
OSTREL_API_DECLARE_MODEL(VippsDetailsResponseShippingDetails)

// One entry of the payment's history, in the order the answer gives them.
#define OSTREL_API_VippsDetailsResponseTransactionLogHistory(P) \
    P(qint32, Amount) \
    P(TapiVippsDetailsResponseTransactionLogHistoryOperationEnum, Operation) \
    P(bool, OperationSuccess) \
    P(TNullable<QString>, RequestId) \
    P(TNullable<QString>, TimeStamp) \
    P(TNullable<QString>, TransactionId) \
    P(TNullable<QString>, TransactionText)
OSTREL_API_DECLARE_MODEL(VippsDetailsResponseTransactionLogHistory)

#define OSTREL_API_VippsDetailsResponseTransactionSummary(P) OSTREL_PAY_VIPPS_TRANSACTION_SUMMARY(P)
OSTREL_API_DECLARE_MODEL(VippsDetailsResponseTransactionSummary)

// The paying user; every member is text, the verification flag and the birth date too.
#define OSTREL_API_VippsDetailsResponseUserDetails(P) \
    P(TNullable<QString>, BankIdVerified) \
    P(TNullable<QString>, DateOfBirth) \
    P(TNullable<QString>, Email) \
    P(TNullable<QString>, FirstName) \
    P(TNullable<QString>, LastName) \
    P(TNullable<QString>, MobileNumber) \
    P(TNullable<QString>, Ssn) \
    P(TNullable<QString>, UserId)
OSTREL_API_DECLARE_MODEL(VippsDetailsResponseUserDetails)

#define OSTREL_API_VippsDetailsResponse(P) \
    P(TNullable<QString>, OrderId) \
    P(std::shared_ptr<IapiVippsDetailsResponseShippingDetails>, ShippingDetails) \
    P(TapiModelList<IapiVippsDetailsResponseTransactionLogHistory>, TransactionLogHistory) \
    P(std::shared_ptr<IapiVippsDetailsResponseTransactionSummary>, TransactionSummary) \
    P(std::shared_ptr<IapiVippsDetailsResponseUserDetails>, UserDetails)
OSTREL_API_DECLARE_MODEL(VippsDetailsResponse)

#define OSTREL_API_VippsDetailsResponseDTO(P) OSTREL_PAY_VIPPS_ENVELOPE(P, VippsDetailsResponse)
OSTREL_API_DECLARE_MODEL(VippsDetailsResponseDTO)

// Body of the callback route; nothing of ours builds one, so it has neither properties nor a
// class until a caller needs them. The route sends what Serialize gives, or no body.
class IapiVippsCallback : public IapiModel {};
