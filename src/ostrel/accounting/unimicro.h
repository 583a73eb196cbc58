// The import file of Uni Micro: one record per line, fields separated by commas and never
// quoted, the record type first. TUniMicro writes the voucher lines of the daily settlement
// (or of the bank settlement) as posting records "60"; the accounting dialog's transfer
// writes customers "30", invoices "80" with their lines "81" and their postings "60" with the
// same value rules.
#pragma once

#include "bilagsstempel.h"
#include "vismabusiness.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ostrel::accounting {

// An amount rounded to two decimals, "." as decimal separator, no thousands separator.
QString UmAmount(TCurrency value);
// The first width characters of the text (all with width < 0), commas removed afterwards.
QString UmText(const QString& text, int width = -1);
// A record of the given fields; records 60, 80 and 81 end with a comma, 30 does not.
QString UmRecord(const QStringList& fields, bool trailingComma = true);
// A date pattern of the accounting side ("ddmmyy", "dd.mm.yyyy") as the date's text.
QString UmDate(const QDateTime& date, const QString& pattern);

class TUniMicro {
public:
    QString DateFormat;                         // of the voucher date; "ddmmyy" when empty
    QString BrukerId;                           // the logged-in employee's user id
    std::function<void(const QString&)> Status; // progress text
    std::function<int()> NextBatchNumber;       // "UniMicro_Buntnummer", taken on every call
    QList<TOppgjorStempling>* Stempler = nullptr; // the settlements' stamps as values too

    // Appends a record "60" per voucher line with an amount to lines; unless the lines are
    // the bank settlement's, appends to Stempler the stamps of the settlements with the batch
    // and voucher numbers. A Bil_Konto that is no whole number stops the run.
    void CreateBilagBatchFromOstrelDataset(QStringList& lines, const QList<TBilagslinje>& rows, bool bankoppgjor);
};

} // namespace ostrel::accounting
