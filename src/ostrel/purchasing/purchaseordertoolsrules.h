// Rules of the tools the purchase-order window and the sales-order window run on purchase
// orders: plain values in, plain values out.
#pragma once

#include "core/currency.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>

namespace ostrel::purchasing {

// The quantity still to order of a sales-order line: ordered less delivered, 0 when nothing is
// left. A ticked line takes it, an unticked one 0.
TCurrency QuantityLeft(TCurrency bestilt, TCurrency levert);
TCurrency QuantityWhenTicked(bool ticked, TCurrency bestilt, TCurrency levert);

// The three figures of a line split: the source quantity, the sum of the new lines and what
// the source keeps (never below 0).
struct TSplitTotals {
    TCurrency Bestilt;
    TCurrency Nye;
    TCurrency Nytt;
};
TSplitTotals SplitTotals(TCurrency bestilt, const QList<TCurrency>& nye);
// A figure of the split as shown ("10,00").
QString SplitFigure(TCurrency value);
// The question when the new lines order more than the source line had; nothing otherwise.
std::optional<QString> SplitIncreaseQuestion(const TSplitTotals& totals);

// Values of a list of numbers or dates as a server array literal ("{3,4.5}", "{2025-03-01,NULL}"),
// for one bound parameter cast to numeric[] or timestamp[].
QString NumericArrayLiteral(const QList<TCurrency>& values);
QString DateArrayLiteral(const QList<QDate>& values);

// The cells of a history to show bold: for every row, the columns whose value differs from
// the same column of the row above (the first row has none).
QList<QSet<int>> ChangedCells(const QList<QVariantList>& rows);

// The question after a collective run, with the number of orders it made.
QString CollectiveOrdersQuestion(int count);

} // namespace ostrel::purchasing
