/*
 * Computes values the grid reports share, from the arguments alone and without any state, dataset
 * or window. Period and GroupSelection throw a message for the user when a needed choice is
 * missing; the other functions turn data into texts, figures or a yes or no.
 */
#include "gridreportrules.h"

#include "core/exception.h"

#include <QSet>

#include <algorithm>

namespace ostrel::reporting {

TReportPeriod TGridReportRules::Period(const std::optional<QDate>& from, const std::optional<QDate>& to)
{
    // A default QDate fills the optional without being a date, so both tests are needed.
    if (!from || !to || !from->isValid() || !to->isValid())
        throw Exception(QStringLiteral("Datointerval mangler"));
    return {QDateTime(*from, QTime(0, 0)), QDateTime(to->addDays(1), QTime(0, 0))};
}

// [5, 3, 5] gives [5, 3]. Without required an empty list comes back, and the caller decides what
// no choice means.
QList<int> TGridReportRules::GroupSelection(const QList<int>& chosen, bool required)
{
    QList<int> out;
    QSet<int> seen;
    for (int g : chosen)
        if (!seen.contains(g)) {
            seen.insert(g);
            out << g;
        }
    if (required && out.isEmpty())
        throw Exception(QStringLiteral("Du må velge minst 1 varegruppe"));
    return out;
}

// With 1 above 12 above 123, group 123 gives levels 1 and 12. Group 12 gives 1 and 12, group 1
// gives 1 twice, and an unknown group gives two empty texts.
TGridReportRules::TLevels TGridReportRules::GroupLevels(const QHash<int, TGroup>& groups, int group)
{
    const auto text = [&groups](int id) { return QStringLiteral("%1 %2").arg(id).arg(groups.value(id).Name.trimmed()); };
    // The way up from the group to its root.
    QList<int> path{group};
    QSet<int> seen{group};
    for (int at = group; groups.contains(at);) {
        const int parent = groups.value(at).Parent;
        // An unknown parent ends the walk like a root does; the seen check keeps a loop from
        // running forever.
        if (parent == 0 || !groups.contains(parent) || seen.contains(parent))
            break;
        path.prepend(parent);
        seen.insert(parent);
        at = parent;
    }
    if (!groups.contains(group))
        return {};
    // path[0] is the root; a root alone has no level 1 of its own above it.
    const std::optional<int> level1 = path.size() >= 2 ? std::optional<int>(path[0]) : std::nullopt;
    const std::optional<int> level2 = path.size() >= 3 ? std::optional<int>(path[1]) : std::nullopt;
    TLevels levels;
    levels.Level2 = text(level2.value_or(group));
    levels.Level1 = level1 ? text(*level1) : levels.Level2;
    return levels;
}

bool TGridReportRules::LeftOutOfSales(int reportFlag)
{
    return (reportFlag & 1) != 0;
}

QString TGridReportRules::LeftOutNote(const QHash<int, TGroup>& groups, const QHash<int, int>& reportFlags)
{
    QList<int> left;
    for (auto it = reportFlags.cbegin(); it != reportFlags.cend(); ++it)
        if (LeftOutOfSales(it.value()))
            left << it.key();
    if (left.isEmpty())
        return QString();
    // QHash has no fixed order; sorting gives the same note for the same groups.
    std::sort(left.begin(), left.end());
    QStringList names;
    for (int g : left)
        names << QStringLiteral("%1 %2").arg(g).arg(groups.value(g).Name.trimmed());
    return QStringLiteral("Følgende varegrupper er utelatt: ") + names.join(QStringLiteral(", "));
}

// Turnover 200 and cost 150 give DB 50 and DG 25; at turnover 0 the result is db * 100.
double TGridReportRules::DG(double db, double turnoverExVat)
{
    return db * 100.0 / (turnoverExVat == 0 ? 1.0 : turnoverExVat);
}

// A number of only spaces counts as empty too.
std::optional<QString> TGridReportRules::ArticleToOpen(const QString& articleNumber)
{
    const QString trimmed = articleNumber.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace ostrel::reporting
