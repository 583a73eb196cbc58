// What the order's rules read of the database besides the order: the price categories and
// currencies (read once per window, shown on every change of order), a customer's facts when
// the order takes the customer, the credit left, a supplier's terms, and what points at a
// saved order when it is edited or deleted.
#pragma once

#include "tordreformrules.h"

#include "core/currency.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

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

class TOrderFacts {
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
    // What the warehouse-management system holds of a saved order; nothing when it holds none.
    static std::optional<TWmsStatus> WmsStatus(const QVariant& orId);
    // The order type a new order takes: the proposed one when it exists, else the first
    // (lowest) order type; 0 when there is none.
    static int NewOrderType(int proposed);
    static bool OrderTypeExists(const QVariant& ortId);

    // Of a saved order, as it is in the database now.
    static bool EdiSent(const QVariant& orId);            // an EDI message was sent
    static bool HasCollectedOrders(const QVariant& orId); // other orders are collected into it
    static bool HasBookings(const QVariant& orId);
    static bool HasDeliveredLines(const QVariant& orId);
    static bool HasAliases(const QVariant& orId);         // links to outside systems
    // The orders that credit or are credited by it, with their text.
    static QList<std::pair<int, QString>> CreditReferences(int orId);

private:
    QHash<int, TPriceCategoryFacts> FPriceCategories;
    QHash<QString, TCurrencyFacts> FCurrencies;
};

} // namespace ostrel::orders
