// The Netaxept card service as the payment steps use it: Process (capture, credit or annul
// a transaction) and Query (the transaction's amounts and flags). Amounts are minor units in
// text, as the service gives them. The SOAP binding implements this; tests put in a double.
#pragma once

#include <QString>

struct TNetaxeptProcessRequest {
    QString TransactionId;
    QString Operation; // "CAPTURE", "CREDIT" or "ANNUL"
    QString Description;
    QString TransactionAmount; // minor units: 123.45 is "12345"
};

struct TNetaxeptProcessResponse {
    QString ResponseCode; // "OK" on success
};

struct TNetaxeptQueryResponse {
    QString Amount;         // OrderInformation
    QString AmountCaptured; // Summary
    QString AmountCredited; // Summary
    bool Annulled = false;
    bool Authorized = false;
};

class INetaxept {
public:
    virtual ~INetaxept() = default;
    // Both raise Exception when the service fails.
    virtual TNetaxeptProcessResponse Process(const QString& merchantId, const QString& token, const TNetaxeptProcessRequest& request) = 0;
    virtual TNetaxeptQueryResponse Query(const QString& merchantId, const QString& token, const QString& transactionId) = 0;
};
