/*
 * Pure text helpers for the group dialog, without access to widgets or database.
 */
#include "tkundegruppeformrules.h"

namespace ostrel::customers {

// QChar::isDigit would also let digits of other scripts through.
QString GroupDigitsOnly(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

// 100 gives 3; an empty table, with highest id 0, gives 1.
int GroupIdWidth(int highestId)
{
    // Rounding the logarithm would cut 100 to two places; the ids are never cut.
    return int(QString::number(qMax(highestId, 0)).size());
}

QString GroupListText(int id, const QString& name, int width)
{
    // Id 7, "Butikk" and width 3 give "  7  Butikk".
    return QString::number(id).rightJustified(width, QLatin1Char(' ')) + QStringLiteral("  ") + name.left(50);
}

QString GroupChangeFault(const QString& target, bool sourceChosen)
{
    // With both missing, the target is reported first.
    if (target.trimmed().isEmpty())
        return QStringLiteral("Du må velge en kundegruppe du vil endre til.");
    if (!sourceChosen)
        return QStringLiteral("Du må velge en kundegruppe du vil endre fra.");
    return {};
}

} // namespace ostrel::customers
