// The monthly sales of an article (or its product) for a year and the four before it: one
// display row per store concept and month, with a TOTALT row per month summing the concepts,
// or one row per month when the chain has no store concepts.
#pragma once

#include "core/currency.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <utility>

namespace ostrel::articles {

constexpr int kStatistikkAar = 5;
constexpr int kTotaltBukId = -99;
constexpr int kUtenKonseptBukId = -1;

struct TStatistikkRad {
    QString PK;          // trimmed concept name and month number; the month alone without concepts
    int Buk_Id = kUtenKonseptBukId;
    QString Buk_Navn;
    int Mnd = 0;         // 1-12
    std::array<TCurrency, kStatistikkAar> Oms{}, Db{}, Ant{};
    std::array<std::optional<TCurrency>, kStatistikkAar> Dg{}; // percent; none where the turnover is 0
};

// The contribution ratio in percent; none when there is no turnover.
std::optional<TCurrency> Dekningsgrad(TCurrency db, TCurrency oms);

// The empty display rows: 12 per concept (id, name) and 12 TOTALT rows, or 12 plain rows.
QList<TStatistikkRad> StatistikkSkjelett(const QList<std::pair<int, QString>>& konsepter);

// Puts the query's rows (keyed like the display rows) into the display rows, after setting
// every number to 0; with concepts each row is added to its month's TOTALT row too. A query
// row without a display row (sales of a department without concept) is left out.
void FyllStatistikk(QList<TStatistikkRad>& rader, const QList<TStatistikkRad>& sporring, bool konsepter);

// The footer of a ratio column: the ratio of the sums, "N/A" without turnover.
QString FooterDekningsgrad(TCurrency sumDb, TCurrency sumOms);

} // namespace ostrel::articles
