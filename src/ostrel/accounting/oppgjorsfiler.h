// The daily settlement's own text files over the voucher lines: the M3 import file, one per
// division, and the settlement's Xledger file (49 fields per line, LF between lines). Both
// in Windows-1252.
#pragma once

#include "bilagsstempel.h"
#include "regnskapsfil.h"
#include "vismabusiness.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace ostrel::accounting {

// Departments 121 and 122 book in division 110, all others in 120.
int M3Division(const QVariant& avd);
QString M3Line(const TBilagslinje& r);
// The M3 files of all voucher lines, by division and voucher number, each written whole under
// its temporary name: the caller stamps the settlements and then puts them in place. No
// lines: "Det er ingen transaksjoner å overføre til M3.".
std::vector<std::unique_ptr<TRegnskapsfil>> M3Files(QList<TBilagslinje> rows, const QString& baseName);

QString XledgerSettlementLine(const TBilagslinje& r);
// Appends the lines with an amount to text (LF between them, none after the last) and the
// stamps of the settlements with the batch and voucher numbers to stempler.
void WriteXledgerLines(QString& text, const QList<TBilagslinje>& rows, int batch, QList<TOppgjorStempling>* stempler,
                       const std::function<void(const QString&)>& status = {});
// The file of one department's run: its export folder (that of the export name when it has
// none), "AvdID_", the department and the export name's file name.
QString XledgerDepartmentFileName(const QString& exportName, int ikKuId, const QString& departmentFolder);

} // namespace ostrel::accounting
