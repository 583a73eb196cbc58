// Reading back a DI-Regnskap XML file in the tests: the signed amount of every voucher
// number, debit plus and credit minus, so a test sees at once a voucher that does not balance.
#pragma once

#include "core/currency.h"

#include <QHash>
#include <QString>

inline QHash<QString, TCurrency> DISums(const QString& xml)
{
    QHash<QString, TCurrency> sums;
    QString nr;
    int sign = 1;
    for (const QString& raw : xml.split(QStringLiteral("\r\n"))) {
        const QString line = raw.trimmed();
        const QString value = line.section(QLatin1Char('>'), 1).section(QLatin1Char('<'), 0, 0);
        if (line.startsWith(QStringLiteral("<VoucherNumber>")))
            nr = value;
        else if (line.startsWith(QStringLiteral("<DebitAccountNumber>")))
            sign = 1;
        else if (line.startsWith(QStringLiteral("<CreditAccountNumber>")))
            sign = -1;
        else if (line.startsWith(QStringLiteral("<Amount>")))
            sums[nr] += sign > 0 ? TCurrency::Parse(value) : -TCurrency::Parse(value);
    }
    return sums;
}
