/*
 * Builds WHERE clauses that limit a query to a stretch of ids or to chosen keys, and fits them
 * into SQL held as a list of lines. Clauses come with the values for their named parameters, so
 * keys are bound and never written into the text. The editing replaces whole lines: anything
 * sharing a line with WHERE goes with it.
 */
#include "core/ui/recordwindowsql.h"
#include "core/sqlarray.h"
#include "core/dbconnection.h"

namespace ostrel::recordwindow {

namespace {
const QString kKeyParam = QStringLiteral("Pk_Window");
const QString kSearchParam = QStringLiteral("Pk_Search");
const QString kListParam = QStringLiteral("Pk_List");

bool BeginsWith(const QString& line, const QString& text)
{
    return line.trimmed().startsWith(text, Qt::CaseInsensitive);
}
} // namespace

bool ReplaceSQL(QStringList& lines, const QString& find, const QString& replace, bool removeOrderByClause)
{
    if (replace.isEmpty())
        return false;
    // Searched from the bottom, as an earlier ORDER BY may belong to a subquery. It is blanked
    // even when no WHERE line follows to be replaced.
    if (removeOrderByClause && find == QStringLiteral("WHERE")) {
        for (qsizetype i = lines.size() - 1; i >= 0; --i)
            if (BeginsWith(lines[i], QStringLiteral("ORDER BY"))) {
                lines[i].clear();
                break;
            }
    }
    bool replaced = false;
    for (QString& line : lines)
        if (BeginsWith(line, find)) {
            line = replace;
            replaced = true;
        }
    return replaced;
}

bool InsertSQL(QStringList& lines, const QString& find, const QString& insert)
{
    if (insert.isEmpty())
        return false;
    bool inserted = false;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].contains(find, Qt::CaseInsensitive)) {
            lines.insert(i, insert);
            // Without this step the loop would meet the same line again and insert forever.
            ++i; // past the line that matched
            inserted = true;
        }
    return inserted;
}

// True also when the text was already there; false only for an empty line.
bool InsertIfMissingSQL(QStringList& lines, const QString& find, const QString& line)
{
    if (line.isEmpty())
        return false;
    if (std::none_of(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.contains(find, Qt::CaseInsensitive); }))
        lines.append(line);
    return true;
}

void PlaceWhereClause(QStringList& lines, const QString& clause, bool removeOrderByClause)
{
    if (!ReplaceSQL(lines, QStringLiteral("WHERE"), clause, removeOrderByClause) &&
        !InsertSQL(lines, QStringLiteral("ORDER BY"), clause))
        lines.append(clause);
}

QString SqlName(const QString& identifier)
{
    return ostrel::db::QuoteIdent(identifier.trimmed().toLower());
}

QString ExtraWindowCondition(const QString& mainTable)
{
    if (mainTable.compare(QStringLiteral("Ordre"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("and or_ordretype <> 9");
    if (mainTable.compare(QStringLiteral("Pristilbud"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(" and pr_id in (select min(pr_id) from pristilbud group by case when pr_prg_id is null "
                              "then pr_id *-1 else Pr_Prg_ID end)");
    return {};
}

// The inner query takes the 50 highest ids, the outer one sorts them upwards: of ids 1 to 120, 71
// to 120. The extra condition must begin with "and".
TSqlClause LastWindow(const QString& idField, const QString& table, const QString& extraCondition)
{
    const QString k = SqlName(idField);
    return {QStringLiteral("where %1 in (select %1 from %2 where %1 is not null %3 order by %1 desc limit 50) order by %1")
                .arg(k, SqlName(table), extraCondition),
            {}};
}

TSqlClause FirstWindow(const QString& idField, const QString& table)
{
    const QString k = SqlName(idField);
    return {QStringLiteral("where %1 in (select %1 from %2 where %1 is not null order by %1 limit 50) order by %1")
                .arg(k, SqlName(table)),
            {}};
}

TSqlClause WindowAround(const QString& idField, const QString& table, const QVariant& key, const QString& extraCondition)
{
    // Two index range scans joined to the table; an OR of two IN lists would scan it whole.
    const QString k = SqlName(idField);
    const QString t = SqlName(table);
    // With ids 1 to 100 and key 40 this gives 16 to 40 and 41 to 65. Near an end fewer rows come.
    // The extra condition filters after the limits, unlike in LastWindow.
    return {QStringLiteral("WHERE %1 in ((select %1 from %2 where %1 <= :%3 order by %1 desc limit 25) union all "
                           "(select %1 from %2 where %1 > :%3 order by %1 limit 25)) %4 order by %1")
                .arg(k, t, kKeyParam, extraCondition),
            {{kKeyParam, key}}};
}

TSqlClause KeyEquals(const QString& idField, const QVariant& key)
{
    const QString k = SqlName(idField);
    // In SQL "= NULL" is never true, so a missing key needs IS NULL.
    if (key.isNull() || key.toString().isEmpty())
        return {QStringLiteral("WHERE %1 IS NULL").arg(k), {}};
    return {QStringLiteral("WHERE %1 = :%2").arg(k, kSearchParam), {{kSearchParam, key}}};
}

TSqlClause KeyInList(const QString& idField, const QVariantList& keys)
{
    const QString k = SqlName(idField);
    // The list is one parameter, so the SQL is the same for any number of keys.
    return {QStringLiteral("WHERE %1 = ANY(:%2) ORDER BY %1").arg(k, kListParam), {{kListParam, ArrayLiteral(keys)}}};
}

} // namespace ostrel::recordwindow
