/*
 * Judges the wizard's company data and derives initials from plain values, without a window or a
 * database.
 */
#include "setupwizardrules.h"

namespace ostrel::shell {

bool CompanyDataComplete(const QString& companyName, const QString& address, double vatRate)
{
    const QString name = companyName.trimmed();
    // Names are compared trimmed and without regard to case, so " OSTREL " counts as not filled
    // in.
    return !name.isEmpty() && name.compare(QStringLiteral("TAST DITT FIRMANAVN"), Qt::CaseInsensitive) != 0 &&
           name.compare(QStringLiteral("Ostrel"), Qt::CaseInsensitive) != 0 && !address.trimmed().isEmpty() &&
           vatRate != 0;
}

QString InitialsFromName(const QString& name)
{
    QString initials;
    // Set at the start and after a space, so "ab  cd" gives "ac": the second space adds nothing.
    // Letters keep their case, and an empty name gives empty initials.
    bool take = true;
    for (QChar c : name) {
        if (initials.size() >= 3)
            break;
        if (c == QLatin1Char(' ')) {
            take = true;
            continue;
        }
        if (take)
            initials += c;
        take = false;
    }
    return initials;
}

} // namespace ostrel::shell
