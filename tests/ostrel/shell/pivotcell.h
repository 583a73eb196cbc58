// The text of the sales analysis's cell at a row and a column caption; "(ingen)" when the
// table has no such cell.
#pragma once

#include <QAbstractItemModel>
#include <QString>

inline QString PivotCell(const QAbstractItemModel* m, const QString& row, const QString& column)
{
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(r, Qt::Vertical).toString() == row && m->headerData(c, Qt::Horizontal).toString() == column)
                return m->index(r, c).data().toString();
    return QStringLiteral("(ingen)");
}
