#include "tordreheaderrules.h"

#include "tordreformrules.h"

namespace ostrel::orders {

TBetingelserFra OrdreBetingelserFra(bool halvmark, int ordretype, std::optional<int> leId,
                                    std::optional<int> direkteordreLeId)
{
    if (halvmark)
        return TBetingelserFra::Ingen;
    if (ordretype != kDirekteordre || (leId && leId == direkteordreLeId))
        return TBetingelserFra::Kunde;
    return TBetingelserFra::Leverandor;
}

bool VisKredittAdvarsel(int dagerKreditt, std::optional<TCurrency> tilgjengeligKreditt, bool inserting, bool avdeling,
                        bool ikkeVisVarsel)
{
    return dagerKreditt > 0 && tilgjengeligKreditt && *tilgjengeligKreditt <= TCurrency() && inserting && !avdeling &&
           !ikkeVisVarsel;
}

TValutaValg ValutaForPriskategori(const QString& piVuId, const QString& hovedVuId, std::optional<TCurrency> kurs)
{
    if (piVuId.trimmed().isEmpty())
        return {hovedVuId, 1, false};
    if (!kurs)
        return {piVuId.trimmed(), 1, true};
    return {piVuId.trimmed(), *kurs, false};
}

TCurrency VuForhold(std::optional<TCurrency> forhold)
{
    return !forhold || *forhold == TCurrency() ? TCurrency(1) : *forhold;
}

TCurrency MvaSatsVedBytte(bool mvaPaa, TCurrency sats, TCurrency generellSats)
{
    if (mvaPaa && sats == TCurrency())
        return generellSats;
    if (!mvaPaa)
        return {};
    return sats;
}

TKundeMva KundeMva(bool avdeling, bool beregnMva, TCurrency mvaSats)
{
    if (avdeling)
        return {false, {}};
    return {beregnMva, mvaSats};
}

bool ValutaKolonnerSynlige(const QString& ordreVuId, const QString& hovedVuId, const QString& piVuId, bool prisSynlig)
{
    const auto differs = [&](const QString& vu) {
        return !vu.trimmed().isEmpty() && vu.trimmed().compare(hovedVuId.trimmed(), Qt::CaseInsensitive) != 0;
    };
    return prisSynlig && (differs(ordreVuId) || differs(piVuId));
}

} // namespace ostrel::orders
