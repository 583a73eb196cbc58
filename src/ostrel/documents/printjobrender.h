// Files rendered from a prepared document: the text export (CSV, one line per row of texts,
// the texts of a row left to right) and the free file name of a format beside earlier files.
#pragma once

#include "printjobrules.h"

#include <QString>

namespace ostrel::report {
class TReportDocument;
}

namespace ostrel::documents {

// The name of base (a ".temp" file) for the format's extension, with "(0)", "(1)", ... after
// the name part while a file of that name exists; the result keeps ".temp" as its extension.
QString FreeExportName(const QString& base, TOstrelInvoiceExportFormats format);
// The export path with FilterPathChars applied to each of its parts: the folder separators
// stay, as the backslashes of the other platform's paths do.
QString FilterExportPath(const QString& path);
// Writes the document's texts as semicolon-separated lines (UTF-8); raises Exception when the
// file cannot be written.
void SaveDocumentAsCsv(const ostrel::report::TReportDocument& document, const QString& fileName);
// The user's own folder of rendered documents for the main connection's database and login,
// made when missing; it and its parent are readable by the user alone (mode 700).
QString PrivateInvoiceFolder();

} // namespace ostrel::documents
