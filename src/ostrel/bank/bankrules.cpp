/*
 * Builds the names under which a bank settlement is handed to accounting, from the arguments
 * alone.
 */
#include "bankrules.h"

#include "ostrel/accounting/dagsoppgjorrules.h"

namespace ostrel::bank {

QString BankExportName(int system, const QString& stored, const QDate& today, const QString& companyName)
{
    // A stored name wins for every system number, also one outside 0 to 3.
    if (!stored.isEmpty())
        return stored;
    const QString date = today.toString(QStringLiteral("yyyy-MM-dd"));
    switch (system) {
    case 0: return ostrel::accounting::CompactClientName(companyName);
    case 1: return QStringLiteral("DIImport%1_Bank.xml").arg(date);
    case 2: return QStringLiteral("VismaBusinessImport%1_Bank.xml").arg(date);
    case 3: return QStringLiteral("UniMIcroImport%1_Bank.csv").arg(date);
    default: return {};
    }
}

QString UnattendedFileName(const QString& path, const QDate& today)
{
    // No separator is added: "ut/" on 5 March 2024 gives "ut/Bankoppgjør05032024.txt".
    return path + QStringLiteral("Bankoppgjør") + today.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt");
}

} // namespace ostrel::bank
