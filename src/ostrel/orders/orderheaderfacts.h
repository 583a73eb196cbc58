// What the order header's rules read of the database: the price categories and currencies
// (read once per window, shown on every change of order), a customer's facts when the order
// takes the customer, the credit left, and a supplier's terms.
#pragma once

#include "core/currency.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

namespace ostrel::orders {

struct TPriceCategoryFacts {
    QString Name, CurrencyId;
};

struct TCurrencyFacts {
    TCurrency Rate, Ratio;
};

// A customer's facts the order takes with the customer.
struct TCustomerFacts {
    QVariant PriceCategoryId; // Ku_Pi_ID
    int Type = 0;             // Ku_Type (0: a department)
    QVariant AgreementId;     // Ku_Kav_Id
    int CreditDays = 0;       // of the customer's payment terms
};

struct TSupplierTerms {
    QVariant DeliveryTermsId, PaymentTermsId;
};

class TOrderHeaderFacts {
public:
    // Reads the price categories and currencies again.
    void Read();
    // Nothing known of an unknown category.
    TPriceCategoryFacts PriceCategory(std::optional<int> piId) const;
    // By code, case and blanks aside.
    std::optional<TCurrencyFacts> Currency(const QString& vuId) const;

    static bool CustomerExists(int kuId);
    static std::optional<TCustomerFacts> Customer(int kuId);
    // Nothing when the customer has no credit limit.
    static std::optional<TCurrency> AvailableCredit(int kuId);
    static std::optional<TSupplierTerms> SupplierTerms(const QVariant& leId);

private:
    QHash<int, TPriceCategoryFacts> FPriceCategories;
    QHash<QString, TCurrencyFacts> FCurrencies;
};

} // namespace ostrel::orders
