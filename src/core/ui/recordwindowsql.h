// The SQL rules of record windows as plain functions: line-wise editing of a window's main
// query and the selections of its windowed loading (at most 50 keys: the 25 at or below a
// key and the 25 above it, or the 50 highest or lowest). Keys and key lists travel as
// bound parameters; table and column names are spliced as quoted identifiers.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

namespace ostrel::recordwindow {

// A selection to put into a main query: its text (beginning with WHERE) and the values of
// the parameters it names.
struct TSqlClause {
    QString Text;
    QVariantHash Params;
};

// --- line-wise editing (letter case is ignored when lines are compared) ----------------

// Replaces every line whose trimmed text begins with find. With find "WHERE" and
// removeOrderByClause, the last line beginning with ORDER BY is emptied first. True when
// a line was replaced.
bool ReplaceSQL(QStringList& lines, const QString& find, const QString& replace, bool removeOrderByClause);
// Inserts insert once in front of every line containing find. True when it inserted.
bool InsertSQL(QStringList& lines, const QString& find, const QString& insert);
// Appends line when no line contains find.
bool InsertIfMissingSQL(QStringList& lines, const QString& find, const QString& line);
// Puts a WHERE clause in place: in place of the WHERE line (dropping the last ORDER BY line
// first when asked), else in front of the ORDER BY line, else at the end.
void PlaceWhereClause(QStringList& lines, const QString& clause, bool removeOrderByClause);

// --- selections --------------------------------------------------------------------------

// An identifier as the server stores an unquoted one (folded to lower case), quoted.
QString SqlName(const QString& identifier);
// The extra condition of the windowed loading of a main table: hidden orders (type 9) and
// all but the first offer of a price-offer group stay out. Empty for other tables.
QString ExtraWindowCondition(const QString& mainTable);

// The 50 highest keys of the table, in key order.
TSqlClause LastWindow(const QString& idField, const QString& table, const QString& extraCondition = {});
// The 50 lowest keys.
TSqlClause FirstWindow(const QString& idField, const QString& table);
// The 25 keys at or below key and the 25 above it.
TSqlClause WindowAround(const QString& idField, const QString& table, const QVariant& key,
                        const QString& extraCondition = {});
// One key; a null or empty key selects the rows without key.
TSqlClause KeyEquals(const QString& idField, const QVariant& key);
// The keys of a list, in key order (an empty list selects nothing).
TSqlClause KeyInList(const QString& idField, const QVariantList& keys);

} // namespace ostrel::recordwindow
