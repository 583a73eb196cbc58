/*
 * Computes the figures and warnings for judging a campaign from the values passed in, keeping no
 * state between calls. GroupTargets and PageTargets share ByTarget for the turnover by target and
 * RoundHalfEven for whole numbers, but treat a volume of 0 differently. The deviation is taken
 * from the unrounded target, so it need not agree with the rounded figure returned beside it.
 */
#include "pristilbudanalyserules.h"

#include "core/exception.h"

namespace ostrel::offers {

TComparisonWarnings CompareWarnings(const QDate& campaignFrom, const QDate& campaignTo, const QDate& from, const QDate& to)
{
    if (to < from)
        throw Exception(QStringLiteral("Ugyldig datointervall oppgitt"));
    TComparisonWarnings w;
    // Both end days count, hence the + 1: 1 to 14 March are 13 days apart but make a period of 14.
    const qint64 campaignDays = campaignFrom.daysTo(campaignTo) + 1;
    const qint64 days = from.daysTo(to) + 1;
    if (campaignDays != days)
        w.Length = QStringLiteral("Kampanjeperioden er %1 dager, men sammenlignes med en periode på %2 dager!")
                       .arg(campaignDays)
                       .arg(days);
    // Both ends are inclusive, so a comparison that ends on the campaign's first day already
    // overlaps.
    if (campaignFrom <= to && from <= campaignTo)
        w.Overlap = QStringLiteral("Periodene overlapper, og det kan forekomme at tall er inkludert i begge perioder");
    return w;
}

std::pair<QDate, QDate> DefaultComparison(const QDate& campaignFrom, const QDate& campaignTo)
{
    // addMonths moves to the last valid day of a shorter month: 29 February 2024 becomes 28
    // February 2023.
    return {campaignFrom.addMonths(-12), campaignTo.addMonths(-12)};
}

qint64 RoundHalfEven(TCurrency value)
{
    const std::int64_t scaled = value.Scaled();
    std::int64_t whole = scaled / TCurrency::Scale;
    // Integer division cuts towards zero, so a negative value has a negative rest and needs its
    // own branch below. 2.5 gives 2, 3.5 gives 4 and -3.5 gives -4.
    const std::int64_t rest = scaled % TCurrency::Scale; // same sign as scaled
    const std::int64_t half = TCurrency::Scale / 2;
    if (rest > half || (rest == half && whole % 2 != 0))
        ++whole;
    else if (rest < -half || (rest == -half && whole % 2 != 0))
        --whole;
    return whole;
}

namespace {

TCurrency ByTarget(TCurrency target, TCurrency share)
{
    return target * share / TCurrency(100);
}

} // namespace

TTargetFigures GroupTargets(TCurrency target, TCurrency share, TCurrency estTurnover, TCurrency estVolume)
{
    TTargetFigures f;
    const TCurrency byTarget = ByTarget(target, share);
    f.OmsetningEtterMaal = RoundHalfEven(byTarget);
    f.Avvik = estTurnover - byTarget;
    f.Snittpris = RoundHalfEven(estTurnover / (estVolume == TCurrency(0) ? TCurrency(1) : estVolume));
    return f;
}

TTargetFigures PageTargets(TCurrency target, TCurrency share, TCurrency estTurnover, TCurrency estVolume,
                           TCurrency allPagesTurnover)
{
    TTargetFigures f;
    const TCurrency byTarget = ByTarget(target, share);
    f.OmsetningEtterMaal = RoundHalfEven(byTarget);
    f.Avvik = estTurnover - byTarget;
    f.AndelAvKampanje = RoundHalfEven(estTurnover * TCurrency(100)
                                      / (allPagesTurnover == TCurrency(0) ? TCurrency(1) : allPagesTurnover));
    if (estVolume != TCurrency(0))
        f.Snittpris = RoundHalfEven(estTurnover / estVolume);
    return f;
}

QString PageCaption(int page, int lastPage)
{
    // The front page is tested first, so the single page of a one-page catalogue is "Forside".
    if (page == 1)
        return QStringLiteral("Forside");
    if (page == lastPage)
        return QStringLiteral("Siste side");
    return QStringLiteral("Side %1").arg(page);
}

unsigned CompetitorCellColour(const QVariant& bestPrice, const QVariant& competitorPrice)
{
    if (bestPrice.isNull() || competitorPrice.isNull() || !bestPrice.isValid() || !competitorPrice.isValid())
        return 0;
    const TCurrency best = TCurrency::FromVariant(bestPrice);
    const TCurrency theirs = TCurrency::FromVariant(competitorPrice);
    if (best > theirs)
        return kLightRed;
    if (best < theirs)
        return kLightGreen;
    return 0;
}

} // namespace ostrel::offers
