// What the parts of a grid view share: how two values of a field are ordered (sorting,
// groups, minimum and maximum) and the drag format of a column header. Only for the grid's
// own files.
#pragma once

#include <QString>
#include <QVariant>

class QCollator;
class TField;

namespace ostrel::ui::grid {

const QCollator& caseBlindCollator();

// Orders two values of a field: nulls first, numbers as numbers, text without regard to case.
int compareValues(const QVariant& a, const QVariant& b, const TField* f);

// A column header dragged onto the group-by box carries the column's name in this format.
inline const QString kDragMime = QStringLiteral("application/x-ostrel-gridcolumn");

} // namespace ostrel::ui::grid
