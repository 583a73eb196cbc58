/*
 * Formats purchase facts and rates as display texts with a fixed number of decimals.
 */
#include "tfraprisrules.h"

#include "core/valuetext.h"

namespace ostrel::articles {

TPurchaseFactTexts PurchaseFactTexts(const TEffectiveRateInput& rate, TOptCurrency weightedCostPrice)
{
    const TOptCurrency freight = rate.Kostprisfaktor;
    const TCurrency kurs = EffectiveRate(rate);
    // A surcharge of 0.05 is shown as 5 with two decimals. One of 0 is still shown, while a rate
    // of 0 is left empty.
    return {.Fraktpaaslag = freight ? FormatFixed((*freight * TCurrency(100)).ToString(2), 2) : QString(),
            .Kurs = kurs == TCurrency(0) ? QString() : FormatFixed(kurs.ToString(3), 3), // no rate shows nothing
            .VektetKostpris = weightedCostPrice ? FormatFixed(weightedCostPrice->ToString(2), 2) : QString()};
}

// A rate of 0 is shown as a number here.
QString RateCaption(const QString& caption, TOptCurrency rate)
{
    return caption.arg(rate ? FormatFixed(rate->ToString(3), 3) : QStringLiteral("N/A"));
}

} // namespace ostrel::articles
