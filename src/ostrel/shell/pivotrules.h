// The sales analysis over order lines ("Statistisk analyse"): the fields it offers, the
// statement that sums a value per row and column field on the server, and the table with
// totals that the window shows. Field names come from the fixed list below, never from
// typed text.
#pragma once

#include "core/currency.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace ostrel::shell {

struct TPivotField {
    QString Name;    // column of the order-line statement
    QString Caption; // as the user sees it
    QString Group;   // "Ordretidspunkt", "Kunde", "Vare", "Ordrelinje", "Ordre"
};

class TPivotRules {
public:
    // Fields to put in rows or columns, and the line values to sum.
    static const QList<TPivotField>& DimensionFields();
    static const QList<TPivotField>& ValueFields();
    // One row per order line with every field (the line sum as the order's status says).
    static QString OrderLineSql();
    // Sums the value per row and column field; throws for a field not in the lists.
    static QString SummarySql(const QString& rowField, const QString& columnField, const QString& valueField);

    struct TTable {
        QStringList Rows;    // sorted row keys
        QStringList Columns; // sorted column keys
        std::vector<std::vector<TCurrency>> Cells; // [row][column]
        std::vector<TCurrency> RowTotals, ColumnTotals;
        TCurrency Total;
    };
    // The table of (row key, column key, value) triples, with totals; missing cells are 0.
    static TTable Build(const QList<std::tuple<QString, QString, TCurrency>>& sums);
};

} // namespace ostrel::shell
