/*
 * Turns typed text and key values into SQL conditions, and reads or edits query texts. The
 * condition functions bind their values in the caller's TSqlBuilder and return text naming those
 * parameters, so the text must be run with that builder's values. The directive readers share one
 * line scan, and FirstRowsText hands its text to WithRowLimit, which gets its default from
 * EffectiveMaxSelectCount. The free functions keep no state beyond their compiled patterns.
 */
#include "core/searchenginerules.h"

#include <QRegularExpression>
#include <cmath>

namespace ostrel::search {

QString TSqlBuilder::Bind(const QVariant& value)
{
    const QString name = QStringLiteral("s%1").arg(++FNext);
    Values.insert(name, value);
    return QLatin1Char(':') + name;
}

QString LikeCondition(TSqlBuilder& sql, const QString& text, const QString& column, bool extendedSearch)
{
    if (!extendedSearch)
        return QStringLiteral("(%1 ilike %2)").arg(column, sql.Bind(text + QLatin1Char('%')));
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    QStringList parts;
    // "red  car" binds "%red%" and "%car%" as two parameters, so the words may stand in any order.
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
        parts << QStringLiteral("(%1 ilike %2)").arg(column, sql.Bind(QLatin1Char('%') + word + QLatin1Char('%')));
    return parts.join(QStringLiteral(" and "));
}

QString LowerLikeCondition(TSqlBuilder& sql, const QString& text, const QString& column, bool extendedSearch)
{
    if (extendedSearch)
        return LikeCondition(sql, text, column, true);
    return QStringLiteral("(lower(%1) like lower(%2))").arg(column, sql.Bind(text + QLatin1Char('%')));
}

QString TSqlBuilder::BindFirstRows(const QVariant& value)
{
    // The number comes from the map's size, so names stay unique only while entries are added here
    // and none is removed.
    const QString name = QStringLiteral("f%1").arg(FirstRowsValues.size() + 1);
    FirstRowsValues.insert(name, value);
    return QLatin1Char(':') + name;
}

QString LikePrefix(const QString& pattern)
{
    qsizetype end = 0;
    while (end < pattern.size() && pattern.at(end) != QLatin1Char('%') && pattern.at(end) != QLatin1Char('_')
           && pattern.at(end) != QLatin1Char('\\'))
        ++end;
    return pattern.left(end);
}

QString NumberEquals(TSqlBuilder& sql, const QString& column, const QString& text)
{
    // Nine digits reach 999999999, which fits an int; toInt gives 0 on overflow, so longer numbers
    // go the text way. As a number, "007" finds 7.
    if (IsDigitsOnly(text) && text.size() <= 9)
        return QStringLiteral("%1 = %2").arg(column, sql.Bind(text.toInt()));
    return QStringLiteral("%1::text = %2").arg(column, sql.Bind(text));
}

QString BuildCheckedIdFilter(const QString& column, const QList<int>& checkedIds)
{
    if (checkedIds.isEmpty())
        return QString();
    QStringList ids;
    for (const int id : checkedIds)
        ids << QString::number(id);
    return QStringLiteral(" AND COALESCE(%1, -1) in (%2) ").arg(column, ids.join(QStringLiteral(", ")));
}

bool IsDigitsOnly(const QString& text)
{
    if (text.isEmpty())
        return false;
    // The explicit range keeps out digits of other scripts, which QChar::isDigit would accept.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

namespace {

// The line that starts with "NAME=" (blanks before the equals sign allowed), or null.
// Read line by line: the panel asks for several directives of every result it shows.
QString DirectiveLine(const QString& sqlText, const QString& name)
{
    for (QStringView line : QStringView(sqlText).tokenize(QLatin1Char('\n'))) {
        if (!line.startsWith(name, Qt::CaseInsensitive))
            continue;
        // Only blanks may stand before the equals sign, so a search for "PK" passes over "PKX=1";
        // the first line that fits wins.
        QStringView rest = line.mid(name.size());
        while (!rest.isEmpty() && rest.front().isSpace() && rest.front() != QLatin1Char('\r'))
            rest = rest.mid(1);
        if (rest.startsWith(QLatin1Char('=')))
            return rest.mid(1).toString().remove(QLatin1Char('\r'));
    }
    return {};
}

} // namespace

QString Directive(const QString& sqlText, const QString& name)
{
    return DirectiveLine(sqlText, name).trimmed();
}

bool HasDirective(const QString& sqlText, const QString& name)
{
    // A line "NAME=" with nothing after it gives an empty but non-null string, so it counts as
    // present.
    return !DirectiveLine(sqlText, name).isNull();
}

QStringList DirectiveList(const QString& sqlText, const QString& name)
{
    QStringList result;
    for (const QString& part : Directive(sqlText, name).split(QLatin1Char(',')))
        if (!part.trimmed().isEmpty())
            result << part.trimmed();
    return result;
}

bool OptionShowAllFields(const QString& sqlText)
{
    // Directive form, and the editor's comment form on a line of its own.
    static const QRegularExpression re(QStringLiteral("^(?:/\\*)?OPTIONS\\s*=(.*)$"),
                                       QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    auto it = re.globalMatch(sqlText);
    bool result = false;
    while (it.hasNext()) {
        QString value = it.next().captured(1);
        value.remove(QLatin1Char('"')).remove(QLatin1Char('\r'));
        value.replace(QStringLiteral("*/"), QString());
        for (const QString& pair : value.split(QLatin1Char(','))) {
            const QString key = pair.section(QLatin1Char('='), 0, 0).trimmed();
            if (key.compare(QStringLiteral("ShowAllFields"), Qt::CaseInsensitive) == 0)
                result = pair.section(QLatin1Char('='), 1).trimmed().compare(QStringLiteral("YES"), Qt::CaseInsensitive) == 0;
        }
    }
    return result;
}

QString WithOptionShowAllFields(const QString& sqlText, bool showAll)
{
    const QString line = QStringLiteral("/*OPTIONS=\"ShowAllFields=%1\"*/").arg(showAll ? QStringLiteral("YES") : QStringLiteral("NO"));
    QStringList lines = sqlText.split(QStringLiteral("\r\n"));
    // One piece means the text has no CRLF, so it is split at bare line feeds; the join below
    // writes CRLF between the pieces either way.
    if (lines.size() == 1)
        lines = sqlText.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.first().startsWith(QStringLiteral("/*OPTIONS="), Qt::CaseInsensitive))
        lines.first() = line;
    else
        lines.prepend(line);
    return lines.join(QStringLiteral("\r\n"));
}

void PlaceClause(QStringList& lines, const QString& keyword, const QString& clause)
{
    bool placed = false;
    if (!clause.isEmpty()) {
        for (QString& line : lines) {
            if (line.toUpper().contains(keyword)) {
                line = clause;
                placed = true;
            }
        }
    }
    if (!placed)
        lines << clause;
}

QString FirstRowsText(const QStringList& lines, const QString& bound, int count)
{
    qsizetype orderBy = -1;
    // Runs on to the end to keep the last match, as an earlier one may belong to a subquery.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).trimmed().startsWith(QStringLiteral("order by"), Qt::CaseInsensitive))
            orderBy = i;
    if (orderBy < 0)
        return QString();
    QStringList first = lines;
    // Inserting at this index pushes ORDER BY down one line; the leading "and" needs a WHERE
    // condition before it.
    if (!bound.isEmpty())
        first.insert(orderBy, QStringLiteral(" and ") + bound);
    const QString text = first.join(QLatin1Char('\n'));
    const QString limited = WithRowLimit(text, count);
    return limited == text ? QString() : limited; // a text that limits itself: its rows are few
}

QString WithRowLimit(const QString& sqlText, int maxRows)
{
    static const QRegularExpression limit(QStringLiteral("\\blimit\\s+\\d+\\s*;?\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (limit.match(sqlText.trimmed()).hasMatch())
        return sqlText;
    // On a line of its own, the limit cannot be swallowed by a "--" comment ending the text.
    return sqlText + QStringLiteral("\nlimit %1").arg(EffectiveMaxSelectCount(maxRows));
}

TQuickButtonLayout ArrangeQuickButtons(int available, int bottom, int modalButtons, int buttonCount)
{
    TQuickButtonLayout layout;
    if (buttonCount <= 0)
        return layout;
    int avail = available - bottom;
    // With 300 available and a bottom of 100, 200 remain: the details box is hidden and its height
    // given back, so avail is 300 again.
    layout.ShowBottom = avail > 249;
    if (!layout.ShowBottom)
        avail += bottom;
    avail -= modalButtons;
    int h = std::min(int(std::lround(avail * 0.3)), 20 * buttonCount);
    // With less than 200 left over, the strip shrinks to leave 200: avail 270 with ten buttons
    // gives 81, leaving 189, so h becomes 70. An avail under 200 makes h negative, hence the floor
    // of 0.
    if (avail - h < 200)
        h = std::min(avail - 200, 20 * buttonCount);
    layout.StripHeight = std::max(h, 0);
    return layout;
}

QString PKList(const QVariantList& values, bool quoteAsText)
{
    QStringList parts;
    for (const QVariant& v : values) {
        const QString text = v.toString().trimmed();
        parts << (quoteAsText ? QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'')
                              : text);
    }
    return parts.join(QLatin1Char(','));
}

QString LayoutViewName(const QString& lastButtonName)
{
    QString name = lastButtonName.isEmpty() ? QStringLiteral("Default view") : lastButtonName;
    // Captions that differ only in these characters share a view name: "A/B" and "A&B" both give
    // "A_B".
    name.replace(QLatin1Char('\\'), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('&'), QLatin1Char('_'));
    return name;
}

int EffectiveMaxSelectCount(int stored)
{
    return stored < 1 ? 25000 : stored;
}

} // namespace ostrel::search
