/*
 * Cost-price arithmetic and fallback choices on values handed in; nothing is read from or stored
 * in a database here. KalkyleKostpris does the cost-price sum, and KostradKostpris only picks a
 * rate and fills gaps before handing over to it. In the fallback chains an empty optional passes
 * on to the next choice, while a 0 counts as a value, except in a ratio used as divisor.
 */
#include "tfrakalkylerules.h"

namespace ostrel::articles {

// With 3 listed, n starts at 4; if "Kalkyle 4" is taken, 5 is tried next. The loop ends only when
// taken returns false.
QString NyKalkyleNavn(int listed, const std::function<bool(const QString&)>& taken)
{
    int n = listed + 1;
    while (taken(QStringLiteral("Kalkyle %1").arg(n)))
        ++n;
    return QStringLiteral("Kalkyle %1").arg(n);
}

TOptCurrency KalkyleKostpris(const TKalkyleInput& in)
{
    if (!in.PrisInn || !in.Kurs || !in.Toll || !in.Diverse || !in.FraktPaaslag || in.VuId.trimmed().isEmpty())
        return std::nullopt;
    const TCurrency hundred(100);
    TCurrency p = *in.PrisInn;
    if (*in.Toll >= TCurrency(0))
        p = p + *in.Toll * p / hundred;
    // Freight is taken on the price with duty already added: price 100, duty 10 and freight 5 give
    // 110, then 115.5; rate 2, ratio 1 and misc 3 make it 234.
    if (*in.FraktPaaslag > TCurrency(0))
        p = p + *in.FraktPaaslag * p / hundred;
    const TCurrency ratio = !in.Forhold || *in.Forhold == TCurrency(0) ? TCurrency(1) : *in.Forhold;
    return *in.Diverse + p * *in.Kurs / ratio;
}

TOptCurrency KalkyleStartKurs(TOptCurrency kursVedKalkyle, TOptCurrency sisteVaremottakKurs, TOptCurrency kurs)
{
    if (kursVedKalkyle)
        return kursVedKalkyle;
    if (sisteVaremottakKurs)
        return sisteVaremottakKurs;
    return kurs;
}

TCurrency KalkyleFraktPaaslag(bool hasTerms, TOptCurrency fraktPaaslagVedKalkyle, TOptCurrency kostprisfaktor)
{
    if (!hasTerms)
        return TCurrency(0);
    if (fraktPaaslagVedKalkyle)
        return *fraktPaaslagVedKalkyle * TCurrency(100);
    if (kostprisfaktor)
        return *kostprisfaktor * TCurrency(100);
    return TCurrency(0);
}

TOptCurrency KostradKostpris(const TKostradInput& in)
{
    const TCurrency zero(0);
    const TOptCurrency rate = in.Kurs ? in.Kurs : in.RelasjonKursVedKalkyle ? in.RelasjonKursVedKalkyle : in.RelasjonKurs;
    // Missing duty, costs and freight become 0 here, so only a missing purchase price, rate or
    // currency still leaves the result empty.
    return KalkyleKostpris({.PrisInn = in.PrisInn,
                            .Kurs = rate,
                            .Toll = in.Toll.value_or(zero),
                            .Diverse = in.Diverse.value_or(zero),
                            .FraktPaaslag = in.FraktPaaslag.value_or(zero),
                            .VuId = in.TilVuId.isEmpty() ? in.FraVuId : in.TilVuId,
                            .Forhold = in.RelasjonForhold});
}

TCurrency MalKurs(TOptCurrency kursVedKalkyle, TOptCurrency kurs, TOptCurrency forhold)
{
    const TCurrency rate = kursVedKalkyle ? *kursVedKalkyle : kurs ? *kurs : TCurrency(1);
    const TCurrency ratio = !forhold || *forhold == TCurrency(0) ? TCurrency(1) : *forhold;
    return rate / ratio;
}

TCurrency MalPris(TCurrency kilde, TOptCurrency forhold, TCurrency kurs, TOptCurrency fastDesimal)
{
    const TCurrency product = kilde * (forhold ? *forhold : TCurrency(1)) * kurs;
    std::int64_t scaled = product.Scaled();
    std::int64_t whole = scaled / TCurrency::Scale;
    // The division truncates toward zero, so -2.5 gives -2 and this step makes it -3; with a fixed
    // part of 0.9 the price is -2.1.
    if (scaled < 0 && scaled % TCurrency::Scale != 0)
        --whole; // floor, also below zero
    return TCurrency(int(whole)) + (fastDesimal ? *fastDesimal : TCurrency(0));
}

} // namespace ostrel::articles
