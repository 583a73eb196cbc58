// The rules of the stored-report window that need no window: the values its prompt fields
// start with and hand to the report's statements, the printer a name stands for, and the
// name of a PDF file to write.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace ostrel::report {

// A parameter whose upper-cased name holds "TIL" is the end of a period.
bool IsToParameter(const QString& name);
// A date prompt starts at today 00:00:00, an end of a period at today 23:59:59.
QDateTime PromptDefault(const QString& name, const QDate& today);
// What a date prompt hands to the statement. An end of a period shown as a whole day (a date
// parameter, or the time 23:59:59) becomes the start of the next day, so that the statement
// compares "< :Til" and the day's last second counts; any other time goes as typed. A start
// of a period of a date parameter is its day at 00:00.
QVariant PromptQueryValue(const QString& name, const QString& type, const QDateTime& shown);
// Printers whose name holds "BLAST", in any case, stand for the system's default printer.
bool IsDefaultPrinterAlias(const QString& printerName);
// The name with its extension, if any, replaced by ".pdf".
QString PdfFileName(const QString& fileName);

} // namespace ostrel::report
