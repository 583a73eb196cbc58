/*
 * Swaps the selection in an SQL text by working on its lines, without parsing the SQL.
 */
#include "tfrmsladrerullqrrules.h"

#include <QStringList>

namespace ostrel::customers {

QString SladrerullMedUtvalg(const QString& sql, const QString& clause)
{
    QStringList lines = sql.split(QLatin1Char('\n'));
    qsizetype last = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].toUpper().contains(QStringLiteral("WHERE")))
            last = i;
    if (last < 0) {
        lines << clause;
        return lines.join(QLatin1Char('\n'));
    }
    // Searching from the end keeps an earlier WHERE on the same line, such as one in a subquery.
    lines[last] = lines[last].left(lines[last].toUpper().lastIndexOf(QStringLiteral("WHERE"))) + clause;
    for (qsizetype i = last + 1; i < lines.size(); ++i)
        lines[i].clear();
    return lines.join(QLatin1Char('\n'));
}

} // namespace ostrel::customers
