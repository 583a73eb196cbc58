// The rules of the print-form register as plain values: the name of a new form, where a
// form's layout is kept (in the database or as a file of the print-form folder), the file
// names it may use, and the layout a new form starts with (empty, or from the wizard's
// choices over the print job's datasets).
#pragma once

#include "core/report/reportlayout.h"

#include <QString>
#include <optional>

namespace ostrel::documents {

// The name typed for a new form: nothing when cancelled or blank; leading blanks are kept.
std::optional<QString> NewFormName(const std::optional<QString>& typed);

// The storage choice shown for a row: in the database when it holds a layout.
bool StoredInDatabase(const QString& foFormular);

// The print-form folder: the application folder followed by "Formular".
QString FormFolder(const QString& applicationFolder);
// The bare name of a chosen file, which must lie in the folder itself (not a subfolder);
// raises "Fila må ligge i katalogen %1" otherwise.
QString FormFileName(const QString& chosenFile, const QString& folder);
// The full path of a form's file. The stored name must be a bare file name; one that would
// reach outside the folder is refused as a file that does not exist, and so is a missing file
// ("Filen %1 eksisterer ikke").
QString ExistingFormFile(const QString& fileName, const QString& folder);

// The file name the save dialog proposes: the description with the layout extension,
// characters a file name cannot hold replaced by "_".
QString ProposedFileName(const QString& description);

// What the wizard asks.
struct TFormWizardChoice {
    QString PageSize = QStringLiteral("A4");
    bool Landscape = false;
    bool PageHeader = true;  // the form's name and the page number on each page
    bool Address = true;     // the order number and the invoice address
    bool Lines = true;       // one line per order line
    bool Totals = true;      // the amount to pay
    bool PageFooter = false; // "Side n av m"
};
// A new form's layout: empty but for its title, or, from the wizard, bands and fields over
// the print job's datasets.
ostrel::report::TReportLayout NewFormLayout(const QString& description, const std::optional<TFormWizardChoice>& wizard);

} // namespace ostrel::documents
