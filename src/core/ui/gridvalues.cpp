/*
 * Orders two field values for sorting, grouping and summaries: nulls first, then by exact decimal,
 * floating or text comparison as the field's type or the values decide. One collator, built on
 * first use, serves the text comparisons.
 */
#include "core/ui/gridvalues.h"

#include "core/dataset.h"

#include <QCollator>

namespace ostrel::ui::grid {

namespace {

bool isNumeric(TFieldType t)
{
    switch (t) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftFloat:
    case TFieldType::ftBCD: return true;
    default: return false;
    }
}

} // namespace

const QCollator& caseBlindCollator()
{
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

int compareValues(const QVariant& a, const QVariant& b, const TField* f)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : a.isNull() ? -1 : 1;
    if (f && isNumeric(f->DataType())) {
        // Exact decimals are compared as TCurrency and not as double, so that no binary rounding
        // enters the order.
        if (f->DataType() == TFieldType::ftBCD) {
            const TCurrency x = TCurrency::FromVariant(a), y = TCurrency::FromVariant(b);
            return x < y ? -1 : y < x ? 1 : 0;
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : y < x ? 1 : 0;
    }
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return caseBlindCollator().compare(a.toString(), b.toString());
    // A pair that Qt cannot order counts as equal and gives 0, as two nulls do.
    const QPartialOrdering o = QVariant::compare(a, b);
    return o == QPartialOrdering::Less ? -1 : o == QPartialOrdering::Greater ? 1 : 0;
}

} // namespace ostrel::ui::grid
