// Layouts where they are kept: print forms in table Formular (Fo_Formular), stored reports in
// table Rapport (Ra_Rapport), and files ("*.orl", UTF-8 layout text). Every layout is read
// before it is stored: a layout that does not parse raises the parse error, naming the file
// or record and the line, and nothing stored changes. All functions raise Exception with a
// Norwegian message and work on the given connection (the main connection by default).
#pragma once

#include "core/dbconnection.h"
#include "core/report/reportlayout.h"

#include <QString>

namespace ostrel::report {

inline const QString kLayoutFileExtension = QStringLiteral(".orl");
inline const QString kLayoutFileFilter = QStringLiteral("Rapportoppsett (*.orl)");

// Reads and checks a layout; the error names where it came from ("Filen x.orl: ...").
TReportLayout CheckLayout(const QString& text, const QString& source);

QString ReadLayoutFile(const QString& fileName);             // checked
void WriteLayoutFile(const QString& fileName, const QString& text);

// Print forms.
QString LoadFormular(int foId, const QString& connection = db::kMainConnection);
void SaveFormular(int foId, const QString& text, const QString& connection = db::kMainConnection);
// A new print form; returns its Fo_ID.
int AddFormular(const QString& fotId, const QString& description, const QString& text,
                const QString& connection = db::kMainConnection);

// Stored reports by name (trailing blanks do not count). A report keeps its layout in
// Ra_Rapport_Sdac; one stored before that column was written has only Ra_Rapport, in the
// older form of the text, and is read upgraded (UpgradeLayoutText) without changing the row.
QString LoadRapport(const QString& name, const QString& connection = db::kMainConnection);
// Whether the report has only the older layout (Ra_Rapport_Sdac empty).
bool RapportIsOlderForm(const QString& name, const QString& connection = db::kMainConnection);
// Stores the upgraded layout of a report of the older form in Ra_Rapport_Sdac.
void UpgradeRapport(const QString& name, const QString& connection = db::kMainConnection);
// The older form of a layout text made current: label layouts read the printing user's rows
// of VareEtikett where the older ones named the session table "#VareEtikett" (every
// occurrence, whatever its case). Current text comes back as it was.
QString UpgradeLayoutText(const QString& older);
// Stores the layout under the name, as a new report or over the existing one.
void SaveRapport(const QString& name, const QString& category, const QString& text,
                 const QString& connection = db::kMainConnection);
// A new report "Kopi av <name>" with the copied report's category and layouts; returns its
// name. Raises when that name is taken or too long.
QString CopyRapport(const QString& name, const QString& connection = db::kMainConnection);
void DeleteRapport(const QString& name, const QString& connection = db::kMainConnection);
// Gives the report another name and category; raises when the new name is blank, too long or
// taken by another report.
void RenameRapport(const QString& name, const QString& newName, const QString& category,
                   const QString& connection = db::kMainConnection);
void ImportRapportFromFile(const QString& name, const QString& category, const QString& fileName,
                           const QString& connection = db::kMainConnection);
void ExportRapportToFile(const QString& name, const QString& fileName, const QString& connection = db::kMainConnection);

// The standard layouts of a new installation. Print forms from the files of folder
// (normally "Formular" in the application folder) with the links of every form to every
// payment term, delivery term, department, profile and order type, then the stored reports
// of the same folder; one transaction, so a layout that does not parse stores nothing.
// Forms are added again on each call; reports whose name exists are left as they are.
void LoadPrintJobFormIntoDatabase(const QString& folder, const QString& connection = db::kMainConnection);
// The reports the program carries ("Ansatt kort", the purchase order "Bestilling norsk"),
// each unless a report of its name exists.
void LoadReportsFromResourceIntoDatabase(const QString& connection = db::kMainConnection);
// The standard invoice form the program carries, for each invoice kind (internal, external,
// mail-order) that has no print form yet; one transaction.
void LoadInvoiceFormsFromResourceIntoDatabase(const QString& connection = db::kMainConnection);
// A layout the program carries, by its file's name without extension ("Fakturajournal").
QString BuiltInLayout(const QString& name);

} // namespace ostrel::report
