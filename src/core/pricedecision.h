// The rule that picks an order line's price, currency price and discount from the answer of
// GetPriceAndDiscount. Plain values in, plain values out; all prices without VAT.
//
// A discount is only used when the customer's discounted price beats the best price; else
// the best price applies without discount. An agreement price (with its discount) wins
// unless the best price is lower. Without a best price the customer's own price applies.
// Orders in a foreign currency take the currency prices when there are any and convert them
// with the order's rate.
#pragma once

#include "core/currency.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace ostrel {

// One row of GetPriceAndDiscount; a missing value is a null column.
struct TPriceAndDiscount {
    std::optional<TCurrency> DiscountRate;
    std::optional<TCurrency> CustomerPriceExVat;
    std::optional<TCurrency> CustomerPriceExVatBeforeDiscount;
    std::optional<TCurrency> BestPriceExVat;
    std::optional<TCurrency> CustomerCurrencyPriceExVat;
    std::optional<TCurrency> CustomerCurrencyPriceExVatBeforeDiscount;
    std::optional<TCurrency> BestCurrencyPriceExVat;
    bool HasAgreementColumns = false;
    std::optional<TCurrency> AgreementPriceExVat;
    std::optional<TCurrency> AgreementDiscountPercentage;
};

// The order the line belongs to.
struct TOrderCurrency {
    bool Foreign = false;   // the order's currency differs from the local currency
    TCurrency Kurs = 1;     // Or_Vu_Kurs: the rate of the order's currency
    TCurrency Forhold = 1;  // Vu_Forhold: the units the rate refers to
    bool HasAgreement = false;
};

struct TLinePrice {
    TCurrency Pris;                     // in local currency
    std::optional<TCurrency> ValutaPris; // in the order's currency; none for local orders
    TCurrency Rabatt;                   // percent
};

TLinePrice DecideLinePrice(const TOrderCurrency& order, const TPriceAndDiscount& answer);

// What GetPriceAndDiscount is asked for one line: the order's owner department, price category,
// customer and agreement (null values stay null), the article and the quantity.
struct TLinePriceQuery {
    QVariant Eier_Ik_Ku_Id, Pi_Id, Ku_Id, Kav_Id;
    QString Va_Id;
    TCurrency Antall;
    TOrderCurrency Order;
};

} // namespace ostrel
