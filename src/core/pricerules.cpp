/*
 * Computes cost prices, margins and stored prices from the arguments alone, keeping no state
 * between calls. The two cost calculations share one freight and duty step and then convert by
 * rate and ratio. StoredPrice and ShownPrice apply the same currency test, trimmed and without
 * regard to case, so a price is read back from the field it was entered in as long as both get the
 * same currencies.
 */
#include "pricerules.h"

namespace ostrel::pricing {

namespace {

const TCurrency kZero(0);
const TCurrency kOne(1);
const TCurrency kHundred(100);

TCurrency Or0(const TOptCurrency& v) { return v.value_or(kZero); }

// Purchase price with freight (a fraction, applied when not negative) and duty in per cent.
TCurrency WithFreightAndDuty(TCurrency p, const TOptCurrency& freight, const TOptCurrency& duty)
{
    // Duty is charged on the price with freight included: 100 with freight 0.1 and duty 5 becomes
    // 110, then 115.5.
    if (freight && *freight >= kZero)
        p = p + *freight * p;
    if (duty && *duty >= kZero)
        p = p + p * *duty / kHundred;
    return p;
}

} // namespace

TCurrency CalculateCostPrice(const TKostprisInput& in)
{
    TCurrency p = in.PrisInn && *in.PrisInn != kZero ? *in.PrisInn : kZero;
    p = WithFreightAndDuty(p, in.Fraktfaktor, in.Toll);
    TCurrency rate = Or0(in.Kurs);
    // The list order is the priority: the first rate that is neither empty nor 0 replaces Kurs.
    for (const TOptCurrency& r : {in.SisteVaremottakKurs, in.KursVedKalkyle, in.ValutaSisteVaremottakKurs})
        if (r && *r != kZero) {
            rate = *r;
            break;
        }
    const TCurrency ratio = in.Forhold && *in.Forhold != kZero ? *in.Forhold : kOne;
    const TCurrency factor = in.KostprisFaktor.value_or(kOne);
    // With p 110, rate 8, ratio 1, quota 5, misc 15 and factor 1.1 this is 1.1 * (15 + 5 + 880) =
    // 990.
    return factor * (Or0(in.DiverseKost) + (Or0(in.Kvotekostnad) + p * rate / ratio));
}

TCurrency CalculateTypeCostPrice(const TTypeKostprisInput& in)
{
    // A purchase price of 0 on the type counts as missing, so the article's own is used.
    TCurrency p = in.VakPrisInn && *in.VakPrisInn != kZero ? *in.VakPrisInn : Or0(in.VaPrisInn);
    p = WithFreightAndDuty(p, in.Fraktfaktor, in.VakToll);
    const TCurrency ratio = in.VafForhold && *in.VafForhold != kZero ? *in.VafForhold : kOne;
    return Or0(in.VakDiversekost) + p * Or0(in.VakKurs) / ratio;
}

std::optional<TMargin> RowMargin(const TPrisRadInput& in)
{
    if (!in.KostPris || *in.KostPris == kZero || in.PrisUt == kZero)
        return std::nullopt;
    const TCurrency m = in.InklMva ? kOne + in.MvaSats / kHundred : kOne;
    if (m == kZero)
        return std::nullopt;
    const TCurrency net = in.PrisUt / m;
    if (net == kZero)
        return std::nullopt;
    TCurrency cost = *in.KostPris;
    if (in.HasCurrency) {
        if (in.Kurs == kZero)
            return std::nullopt;
        // The cost is divided by the rate here, from local to the row's currency: 800 with Kurs
        // 800 and Forhold 100 gives 100.
        cost = cost / in.Kurs * (in.Forhold == kZero ? kOne : in.Forhold);
    }
    // A net price of 200 and a cost of 150 give DG 25 and DB 50.
    return TMargin{(net - cost) * kHundred / net, net - cost};
}

TMargin CountryMargin(TCurrency retailPrice, TCurrency mvaSats, TCurrency vakKostpris, TCurrency vafKurs,
                      TCurrency vafForhold)
{
    const TCurrency m = kOne + mvaSats / kHundred;
    const TCurrency net = m == kZero ? retailPrice : retailPrice / m;
    const TCurrency cost = vakKostpris * vafKurs / (vafForhold == kZero ? kOne : vafForhold);
    const TCurrency db = net - cost;
    const TCurrency dg = retailPrice == kZero || net == kZero ? kZero : db * kHundred / net;
    return {dg, db};
}

TStoredPrice StoredPrice(const QString& categoryCurrency, const QString& localCurrency, TCurrency prisUt,
                         TCurrency kurs, TCurrency forhold, TOptCurrency oldPrisen, TOptCurrency oldValutaPris)
{
    // Starting from the old values means that a price in local currency leaves the stored currency
    // price in place.
    TStoredPrice out{oldPrisen, oldValutaPris};
    const QString currency = categoryCurrency.trimmed();
    if (!currency.isEmpty() && currency.compare(localCurrency.trimmed(), Qt::CaseInsensitive) != 0) {
        out.ValutaPris = prisUt;
        if (forhold != kZero)
            out.Prisen = kurs * prisUt / forhold;
    } else {
        out.Prisen = prisUt;
    }
    // Runs after both branches, so an old currency price of 0 is cleared too.
    if (out.ValutaPris && *out.ValutaPris == kZero)
        out.ValutaPris.reset();
    return out;
}

TCurrency ShownPrice(const QString& categoryCurrency, const QString& mainCurrency, TOptCurrency prisen,
                     TOptCurrency valutaPris)
{
    const QString currency = categoryCurrency.trimmed();
    if (currency.isEmpty() || currency.compare(mainCurrency.trimmed(), Qt::CaseInsensitive) == 0)
        return Or0(prisen);
    return Or0(valutaPris);
}

TOptCurrency WeightedCostPrice(bool hasUnitRow, TOptCurrency rko, TOptCurrency vaVektet, TOptCurrency vaKostPris)
{
    if (!hasUnitRow)
        return std::nullopt;
    // Only presence is tested, so a stored 0 wins over the values after it.
    for (const TOptCurrency& v : {rko, vaVektet, vaKostPris})
        if (v)
            return v;
    return std::nullopt;
}

} // namespace ostrel::pricing
