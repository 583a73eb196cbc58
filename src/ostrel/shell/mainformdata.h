// What the main window reads and sends outside itself: its statements to the database, the
// installation's settings the login read, the menu list file and the addresses it opens
// through the desktop. The window decides when; these say how.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ostrel::shell {

// Dates typed as day-month-year, as users write them, on the main connection.
void SetDayMonthYearDates();
// The employee's own band layout, where the database keeps menu layouts per employee; empty
// when it keeps none or the employee has none.
QByteArray EmployeeMenuLayout(const QString& employeeId);
// True while the database holds no print-job form.
bool NoPrintJobForms();
// The statements of the POS accumulation, the article statistics after it when asked for.
QStringList PosAccumulationStatements(bool withStatistics);

// A column of the installation's settings, trimmed; empty when the settings are not read or
// have no such column.
QString InstallationSetting(const QString& column);
// The company name of the installation's settings (empty before they are read).
QString InstallationCompanyName();

// Opens an address through the desktop; raises when the desktop cannot.
void OpenAddress(const QString& url);
// Writes the names one per line (UTF-8), whole or not at all.
void WriteLinesFile(const QString& fileName, const QStringList& lines);

} // namespace ostrel::shell
