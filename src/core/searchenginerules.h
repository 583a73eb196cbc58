// The rules of the search panels that need no window: the SQL a typed text becomes, the
// directive lines of a query text, where WHERE and ORDER BY lines go, the quick-button
// strip's height and the key list of a result. Plain values in, plain values out.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ostrel::search {

// An SQL text being built line by line with its bound values. Typed text never enters the
// text itself: Bind gives a parameter name (":s1", ":s2", ...) for the value.
class TSqlBuilder {
public:
    QStringList Lines;
    QVariantHash Values; // parameter name (without colon) -> value

    // The panel's order is served by an index, so the first rows of the result can be read
    // at once: FirstRowsBound, when set, is a condition that every row of the result's first
    // rows meets and that lets the index start near them; its own values are bound with
    // BindFirstRows (":f1", ...), apart from the result's.
    bool FirstRows = false;
    QString FirstRowsBound;
    QVariantHash FirstRowsValues;

    QString Bind(const QVariant& value);
    QString BindFirstRows(const QVariant& value);
    void Add(const QString& line) { Lines << line; }
    QString Text() const { return Lines.join(QLatin1Char('\n')); }

private:
    int FNext = 0;
};

// Case-insensitive match of a column against typed text. Without extended search the column
// starts with the text; with it, each blank-separated word occurs somewhere in the column
// (the words joined with " and "; an all-blank text gives an empty condition). "%" and "_"
// that the user types keep their LIKE meaning.
QString LikeCondition(TSqlBuilder& sql, const QString& text, const QString& column, bool extendedSearch);
// The same match written as "lower(column) like lower(text)", which is how ILIKE compares;
// a start of the column (no extended search) can then be found through a pattern index on
// the lowered column. Words anywhere stay ILIKE, for a trigram index of the column.
QString LowerLikeCondition(TSqlBuilder& sql, const QString& text, const QString& column, bool extendedSearch);

// The start of a LIKE pattern that every match begins with: the text up to its first "%",
// "_" or escape character.
QString LikePrefix(const QString& pattern);

// A text made of the digits 0 to 9 alone (may be compared with a number column as a number).
bool IsDigitsOnly(const QString& text);

// A column equal to typed text: a number of at most nine digits is compared as a number,
// any other text with the column as text (so it finds nothing in a number column).
QString NumberEquals(TSqlBuilder& sql, const QString& column, const QString& text);

// The line that keeps the rows whose column is one of the checked ids of a list
// (" AND COALESCE(column, -1) in (1, 2) "); id -1 stands for rows without a value. No id
// checked: empty.
QString BuildCheckedIdFilter(const QString& column, const QList<int>& checkedIds);

// The value of a directive line "NAME=value" of a query text: the name starts the line and is
// matched without regard to case. Empty when missing.
QString Directive(const QString& sqlText, const QString& name);
bool HasDirective(const QString& sqlText, const QString& name);
// The comma list of a directive, each entry trimmed, empty entries left out.
QStringList DirectiveList(const QString& sqlText, const QString& name);

// "ShowAllFields" of the query text, in either form: a directive line "OPTIONS=ShowAllFields=YES"
// or the editor's first-line comment /*OPTIONS="ShowAllFields=YES"*/.
bool OptionShowAllFields(const QString& sqlText);
// The text with the editor's option line set (first line; an existing one is replaced).
QString WithOptionShowAllFields(const QString& sqlText, bool showAll);

// Puts a WHERE (or ORDER BY) line into the SQL lines: every line holding the keyword (upper
// case compare) is replaced by it; with no such line, or an empty clause, it is added last.
void PlaceClause(QStringList& lines, const QString& keyword, const QString& clause);

// The statement of a result's first rows: the text with the bound (a condition, may be
// empty) added to its WHERE just before its last ORDER BY line, and the rows limited to
// count. Empty when the text has no ORDER BY line of its own (its first rows are not known
// without reading them all) or limits its rows itself.
QString FirstRowsText(const QStringList& lines, const QString& bound, int count);

// A row limit of the text's query: a trailing "limit n" line unless the text already limits
// itself or is not a single select.
QString WithRowLimit(const QString& sqlText, int maxRows);

// Height of the quick-button strip. available: client height of the panel's background minus
// the criteria box; bottom: the details box height; modalButtons: height of the pick-mode
// buttons when shown (0 otherwise). showBottom tells whether the details box stays visible.
struct TQuickButtonLayout {
    int StripHeight = 0;
    bool ShowBottom = true;
};
TQuickButtonLayout ArrangeQuickButtons(int available, int bottom, int modalButtons, int buttonCount);

// A key value list for SQL: values trimmed, text quoted with embedded quotes doubled, numbers
// bare, joined with ",".
QString PKList(const QVariantList& values, bool quoteAsText);

// The view name a result layout is kept under: the quick button's caption, or "Default view".
QString LayoutViewName(const QString& lastButtonName);

// The row limit as read: a value below 1 reads as 25000.
int EffectiveMaxSelectCount(int stored);

} // namespace ostrel::search
