/*
 * Stateless text helpers that check a postcode interval and shape the customer file's output.
 */
#include "tkampanjeformrules.h"

#include <QFileInfo>

namespace ostrel::customers {

bool KampanjePostnrIntervallGyldig(const QString& fra, const QString& til)
{
    // Text order, not numeric: "0150" to "1000" passes, "900" to "1000" fails.
    return QString::compare(fra.trimmed(), til.trimmed(), Qt::CaseSensitive) <= 0;
}

QString KampanjeFilLinje(const QStringList& felt)
{
    QString line;
    for (const QString& f : felt)
        line += f + QLatin1Char('\t');
    return line + QStringLiteral("\r\n");
}

QString KampanjeFilnavn(const QString& valgt)
{
    return QFileInfo(valgt).suffix().isEmpty() ? valgt + QStringLiteral(".TXT") : valgt;
}

} // namespace ostrel::customers
