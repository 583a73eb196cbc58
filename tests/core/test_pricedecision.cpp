// The rule that picks an order line's price and discount from the price look-up's answer.
#include "core/pricedecision.h"

#include <gtest/gtest.h>

using ostrel::DecideLinePrice;
using ostrel::TOrderCurrency;
using ostrel::TPriceAndDiscount;

namespace {

// A null pointer becomes an empty optional, so the table can tell "no price" from a price of "0".
// Price and discount are dereferenced in the checks below, so those expected columns need a text
// in every row.
std::optional<TCurrency> money(const char* text)
{
    if (!text)
        return std::nullopt;
    return TCurrency::Parse(QString::fromLatin1(text));
}

// Rows are filled by position, inputs first and the expected line last. A new field must therefore
// go into the same place in every row, or later texts slide into the wrong column.
struct Case {
    const char* name;
    bool foreign;
    bool agreement;
    // the answer: discount rate, customer, customer before discount, best; the same in the
    // order's currency; agreement price and discount (nullptr: null)
    const char *rate, *customer, *before, *best;
    const char *cCustomer, *cBefore, *cBest;
    const char *aPrice, *aDiscount;
    // expected
    const char *price, *currencyPrice, *discount;
};

// What competes with the best price is the price after discount, while the line gets the price
// before it. At rate 20, 210 counts as 168, which is below 180, so the line gets 210 and 20. At
// rate 10, 200 counts as 180, a tie, and the best price wins with discount 0. An agreement of 170
// less 5 % counts as 161.5: it beats 180 but loses to 150. In currency, 22 less 25 % is 16.5,
// below 18.
const Case kCases[] = {
    {"no discount: best price", false, false, "0", "200", "200", "180", nullptr, nullptr, nullptr, nullptr, nullptr,
     "180", nullptr, "0"},
    {"discounted customer price beats best", false, false, "20", "200", "210", "180", nullptr, nullptr, nullptr, nullptr,
     nullptr, "210", nullptr, "20"},
    {"discounted price equal to best: best without discount", false, false, "10", "200", "200", "180", nullptr, nullptr,
     nullptr, nullptr, nullptr, "180", nullptr, "0"},
    {"discount but no best price: the customer's discount stands", false, false, "10", "180", "200", nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr, "200", nullptr, "10"},
    {"no discount and no best price: the customer's price, not 0", false, false, "0", "190", "190", nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr, "190", nullptr, "0"},
    {"discount without a price before discount: best price", false, false, "10", "180", nullptr,
     "190", nullptr, nullptr, nullptr, nullptr, nullptr, "190", nullptr, "0"},
    {"agreement discount without agreement price is ignored", false, true, "0", "200", "200", "180", nullptr, nullptr,
     nullptr, nullptr, "5", "180", nullptr, "0"},
    {"agreement beats best", false, true, "0", "200", "200", "180", nullptr, nullptr, nullptr, "170", "5", "170", nullptr,
     "5"},
    {"best beats agreement", false, true, "0", "200", "200", "150", nullptr, nullptr, nullptr, "170", "5", "150", nullptr,
     "0"},
    {"agreement without discount column value is ignored", false, true, "20", "200", "200", "190", nullptr, nullptr,
     nullptr, "100", nullptr, "200", nullptr, "20"},
    {"agreement columns ignored without an agreement on the order", false, false, "0", "200", "200", "180", nullptr,
     nullptr, nullptr, "100", "0", "180", nullptr, "0"},
    {"foreign: best currency price", true, false, "0", "200", "200", "180", "20", "20", "18", nullptr, nullptr, "18.9",
     "18", "0"},
    {"foreign: discounted currency price beats best", true, false, "25", "200", "200", "180", "20", "22", "18", nullptr,
     nullptr, "23.1", "22", "25"},
    {"foreign: customer currency price when there is no best", true, false, "0", "200", "200", "180", "20", "20", nullptr,
     nullptr, nullptr, "21", "20", "0"},
    {"foreign without currency prices: local price converted", true, false, "0", "210", "210", "210", nullptr, nullptr,
     nullptr, nullptr, nullptr, "210", "200", "0"},
};

} // namespace

TEST(PriceDecision, TableOfCases)
{
    for (const Case& c : kCases) {
        // Adds the row's name to a failure, since the checks below are shared by all rows.
        SCOPED_TRACE(c.name);
        TOrderCurrency order;
        order.Foreign = c.foreign;
        // Together with Forhold the factor is 1.05: a currency price of 18 gives 18.9 in local
        // money, and a local 210 gives 200 in currency.
        order.Kurs = TCurrency::Parse(QStringLiteral("105")); // 105 local per 100 units
        order.Forhold = 100;
        order.HasAgreement = c.agreement;
        TPriceAndDiscount r;
        r.DiscountRate = money(c.rate);
        r.CustomerPriceExVat = money(c.customer);
        r.CustomerPriceExVatBeforeDiscount = money(c.before);
        r.BestPriceExVat = money(c.best);
        r.CustomerCurrencyPriceExVat = money(c.cCustomer);
        r.CustomerCurrencyPriceExVatBeforeDiscount = money(c.cBefore);
        r.BestCurrencyPriceExVat = money(c.cBest);
        // Set in every row, so what decides is the order's own HasAgreement and whether both
        // agreement values are present.
        r.HasAgreementColumns = true;
        r.AgreementPriceExVat = money(c.aPrice);
        r.AgreementDiscountPercentage = money(c.aDiscount);

        const auto line = DecideLinePrice(order, r);
        EXPECT_EQ(line.Pris, *money(c.price));
        // Compared as an optional, so nullptr in the row demands that a local order gets no
        // currency price at all.
        EXPECT_EQ(line.ValutaPris, money(c.currencyPrice));
        EXPECT_EQ(line.Rabatt, *money(c.discount));
    }
}
