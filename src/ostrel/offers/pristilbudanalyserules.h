// The rules of judging a campaign, plain values in and out: the warnings of a comparison
// period, the figures of the target breakdown per article group and per catalogue page, and
// the colour of a competitor's price beside the chain's best offer price.
#pragma once

#include "core/currency.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace ostrel::offers {

// The two warnings above the comparison grid: periods of different lengths, and periods that
// overlap; empty texts when neither applies. Raises "Ugyldig datointervall oppgitt" for a
// comparison that ends before it starts.
struct TComparisonWarnings {
    QString Length;
    QString Overlap;
};
TComparisonWarnings CompareWarnings(const QDate& campaignFrom, const QDate& campaignTo, const QDate& from, const QDate& to);
// The comparison period a campaign starts with: the same days twelve months earlier.
std::pair<QDate, QDate> DefaultComparison(const QDate& campaignFrom, const QDate& campaignTo);

// A whole number, halves to the even number.
qint64 RoundHalfEven(TCurrency value);

// The computed columns of a target row (a main article group or a catalogue page).
struct TTargetFigures {
    qint64 OmsetningEtterMaal = 0;  // target turnover x share / 100
    TCurrency Avvik;                // estimated turnover less turnover by target
    std::optional<qint64> Snittpris; // empty where it cannot be computed
    std::optional<qint64> AndelAvKampanje; // pages only
};
// A group: the average price divides the estimated turnover by the volume, a volume of 0 taken as 1.
TTargetFigures GroupTargets(TCurrency target, TCurrency share, TCurrency estTurnover, TCurrency estVolume);
// A page: its share of the campaign is its turnover against all pages (a total of 0 taken as
// 1); the average price is empty when the volume is 0.
TTargetFigures PageTargets(TCurrency target, TCurrency share, TCurrency estTurnover, TCurrency estVolume,
                           TCurrency allPagesTurnover);
// The caption of a catalogue page: "Forside", "Siste side" or "Side n".
QString PageCaption(int page, int lastPage);

// A competitor's cell: light red when the best price is above the competitor's, light green
// below it, none (0) when equal or either is missing.
unsigned CompetitorCellColour(const QVariant& bestPrice, const QVariant& competitorPrice);
constexpr unsigned kLightRed = 13816575;
constexpr unsigned kLightGreen = 14680031;

} // namespace ostrel::offers
