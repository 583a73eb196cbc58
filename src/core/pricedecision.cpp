/*
 * Decides a line in two passes. A foreign order first tries the currency columns; a line that
 * still has no ValutaPris, as with a local order, then goes through the local rule. A foreign
 * order that ends there gets its currency price converted back from the local one.
 */
#include "core/pricedecision.h"

namespace ostrel {

namespace {

const TCurrency kHundred = 100;

// The price after a percentage discount.
TCurrency discounted(TCurrency price, TCurrency percent)
{
    // Taking 25 percent off 200 gives 75 * 200 / 100 = 150.
    return (kHundred - percent) * price / kHundred;
}

// a < b when both are known; a comparison with an unknown price never holds.
bool lower(const std::optional<TCurrency>& a, const std::optional<TCurrency>& b)
{
    return a && b && *a < *b;
}

} // namespace

TLinePrice DecideLinePrice(const TOrderCurrency& order, const TPriceAndDiscount& r)
{
    TLinePrice line;
    const TCurrency rate = r.DiscountRate.value_or(0);

    if (order.Foreign) {
        if (rate > 0 && r.CustomerCurrencyPriceExVat &&
            lower(discounted(*r.CustomerCurrencyPriceExVat, rate), r.BestCurrencyPriceExVat) &&
            r.CustomerCurrencyPriceExVatBeforeDiscount) {
            line.ValutaPris = r.CustomerCurrencyPriceExVatBeforeDiscount;
            line.Rabatt = rate;
        }
        if (!line.ValutaPris)
            line.ValutaPris = r.BestCurrencyPriceExVat ? r.BestCurrencyPriceExVat : r.CustomerCurrencyPriceExVat;
        // A currency price of 10 with Kurs 1150 and Forhold 100 gives 10 * 1150 / 100 = 115.
        if (line.ValutaPris)
            line.Pris = *line.ValutaPris * order.Kurs / order.Forhold;
    }

    if (!line.ValutaPris) {
        // A missing best price is no better price: the customer's own price stands, never 0.
        const auto beatsBest = [&r](TCurrency price) { return !r.BestPriceExVat || price < *r.BestPriceExVat; };
        if (order.HasAgreement && r.HasAgreementColumns && r.AgreementDiscountPercentage && r.AgreementPriceExVat) {
            line.Pris = *r.AgreementPriceExVat;
            line.Rabatt = *r.AgreementDiscountPercentage;
            // The best price must be strictly lower: an agreement price of 200 with 10 percent off
            // is 180, so a best price of 180 leaves the agreement and 179 replaces it.
            if (lower(r.BestPriceExVat, discounted(line.Pris, line.Rabatt))) {
                line.Pris = *r.BestPriceExVat;
                line.Rabatt = 0;
            }
        } else if (rate > 0 && r.CustomerPriceExVat && r.CustomerPriceExVatBeforeDiscount &&
                   beatsBest(discounted(*r.CustomerPriceExVat, rate))) {
            line.Pris = *r.CustomerPriceExVatBeforeDiscount;
            line.Rabatt = rate;
        } else {
            line.Pris = r.BestPriceExVat ? *r.BestPriceExVat : r.CustomerPriceExVat.value_or(0);
            line.Rabatt = 0;
        }
        // Reverses the conversion above: 115 with Kurs 1150 and Forhold 100 gives 100 * (115 /
        // 1150) = 10.
        if (order.Foreign)
            line.ValutaPris = order.Forhold * (line.Pris / order.Kurs);
    }
    return line;
}

} // namespace ostrel
