// Reading back a DI-Regnskap XML file in the tests: the signed amount of every voucher
// number, debit plus and credit minus, so a test sees at once a voucher that does not balance.
#pragma once

#include "postings.h"

#include "core/currency.h"

#include <QHash>
#include <QString>

inline QHash<QString, TCurrency> DISums(const QString& xml)
{
    QHash<QString, TCurrency> sums;
    for (const TPosting& p : DIPostings(xml))
        sums[p.Voucher] += p.Amount;
    return sums;
}
