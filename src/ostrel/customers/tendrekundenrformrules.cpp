/*
 * Pure functions on text and numbers, with no widget or database. The text from CustomerNumberText
 * is more than display: CustomerNumberOkAllowed compares it with kIkkeFunnet to hold OK back, so
 * the two must go on using that same constant.
 */
#include "tendrekundenrformrules.h"

namespace ostrel::customers {

QString CustomerNumberText(const QString& typed, const std::optional<QString>& name, bool newNumber,
                           const QString& oldNumberText)
{
    if (typed.trimmed().isEmpty())
        return {};
    if (name)
        return *name;
    // With a new number, an unused number is what is wanted, so the old customer's text is shown.
    // If that text is itself "Ikke funnet", it carries over and OK stays barred.
    return newNumber ? oldNumberText : kIkkeFunnet;
}

bool CustomerNumberOkAllowed(const QString& oldNumberText, const QString& newNumberText)
{
    return oldNumberText != kIkkeFunnet && newNumberText != kIkkeFunnet;
}

std::optional<int> ParseCustomerNumber(const QString& typed)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

QString CustomerNumberQuestion(bool merge, int oldNumber, const QString& oldName, int newNumber,
                               const QString& newName, const QString& references)
{
    const QString moved = references.trimmed().isEmpty()
                              ? QStringLiteral("Ingenting annet viser til kunde %1.").arg(oldNumber)
                              : QStringLiteral("Dette flyttes til kundenummer %1: %2.").arg(QString::number(newNumber), references.trimmed());
    // One arg() call fills all places in a single pass, so a "%1" inside a customer's name stays
    // as it is. Chained calls would replace it.
    const QString what =
        merge ? QStringLiteral("All historikk flyttes fra kunde %1 %2 til kunde %3 %4, og kunde %1 slettes deretter.")
                    .arg(QString::number(oldNumber), oldName.trimmed(), QString::number(newNumber), newName.trimmed())
              : QStringLiteral("Kunde %1 %2 får det nye kundenummeret %3.")
                    .arg(QString::number(oldNumber), oldName.trimmed(), QString::number(newNumber));
    return QStringLiteral("%1\n%2\nDette kan ikke angres. Vil du fortsette?").arg(what, moved);
}

} // namespace ostrel::customers
