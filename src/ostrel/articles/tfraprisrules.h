// The price frame's rules: the article price rules of core, shared with the new-product
// window, and what the frame shows of the purchase facts and the rates as text.
#pragma once

#include "tvareformrules.h"

#include "core/pricerules.h"

#include <QString>

namespace ostrel::articles {
using namespace ostrel::pricing;

// What the purchase panel shows beside the article's own fields: the freight surcharge of the
// delivery terms (rate.Kostprisfaktor) in per cent, the effective rate in three decimals and
// the weighted cost price; empty where there is none (a rate of 0 is none).
struct TPurchaseFactTexts {
    QString Fraktpaaslag, Kurs, VektetKostpris;
    bool operator==(const TPurchaseFactTexts&) const = default;
};
TPurchaseFactTexts PurchaseFactTexts(const TEffectiveRateInput& rate, TOptCurrency weightedCostPrice);

// A caption of the rate menu ("Kalkylekurs: %1") with the rate in three decimals; "N/A"
// without one.
QString RateCaption(const QString& caption, TOptCurrency rate);

} // namespace ostrel::articles
