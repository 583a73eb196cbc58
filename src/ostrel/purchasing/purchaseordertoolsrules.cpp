/*
 * Computes quantities, question texts, array literals and changed cells from its arguments alone,
 * with no shared state or call order. A line split runs in two steps: SplitTotals adds up the new
 * lines, then SplitIncreaseQuestion reads that result and gives a text only when the sum exceeds
 * the source.
 */
#include "purchaseordertoolsrules.h"

#include "core/valuetext.h"

#include <QStringList>

namespace ostrel::purchasing {

TCurrency QuantityLeft(TCurrency bestilt, TCurrency levert)
{
    const TCurrency left = bestilt - levert;
    return left > TCurrency() ? left : TCurrency();
}

TCurrency QuantityWhenTicked(bool ticked, TCurrency bestilt, TCurrency levert)
{
    return ticked ? QuantityLeft(bestilt, levert) : TCurrency();
}

TSplitTotals SplitTotals(TCurrency bestilt, const QList<TCurrency>& nye)
{
    TSplitTotals t{bestilt, TCurrency(), TCurrency()};
    for (TCurrency n : nye)
        t.Nye += n;
    t.Nytt = t.Nye > bestilt ? TCurrency() : bestilt - t.Nye;
    return t;
}

QString SplitFigure(TCurrency value)
{
    return FormatFixed(QVariant::fromValue(value), 2);
}

std::optional<QString> SplitIncreaseQuestion(const TSplitTotals& totals)
{
    if (totals.Nye <= totals.Bestilt)
        return std::nullopt;
    return QStringLiteral("Endringene fører til at totalt bestilt antall øker fra %1 til %2. Vil du fortsette?")
        .arg(SplitFigure(totals.Bestilt), SplitFigure(totals.Nye));
}

QString NumericArrayLiteral(const QList<TCurrency>& values)
{
    QStringList parts;
    for (TCurrency v : values)
        parts << v.ToPlainString();
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString DateArrayLiteral(const QList<QDate>& values)
{
    QStringList parts;
    // An invalid date still takes a place, so positions keep matching those of the input list.
    for (const QDate& d : values)
        parts << (d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("NULL"));
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

QList<QSet<int>> ChangedCells(const QList<QVariantList>& rows)
{
    QList<QSet<int>> changed;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QSet<int> cells;
        if (r > 0)
            for (qsizetype c = 0; c < rows[r].size(); ++c) {
                // value() gives an invalid QVariant past the end, so a shorter row above reads as
                // null.
                const QVariant above = rows[r - 1].value(c);
                const QVariant here = rows[r][c];
                // Nullness is compared first because toString() alone would make null equal to an
                // empty text.
                if (above.isNull() != here.isNull() || (!here.isNull() && above.toString() != here.toString()))
                    cells.insert(int(c));
            }
        changed << cells;
    }
    return changed;
}

QString CollectiveOrdersQuestion(int count)
{
    return QStringLiteral("Det ble samlet %1 bestillinger. ønsker du å vise dem i katalogen?").arg(count);
}

} // namespace ostrel::purchasing
