// Export of a prepared report to files of other programs: PDF, rich text, a web page, plain
// text, a spreadsheet and pictures of the pages (JPEG or PNG). The format follows the file
// name's extension; a name without one becomes a PDF file. The text formats hold the page
// texts line by line in the order they are read on the page (top to bottom, left to right).
#pragma once

#include "core/report/reportdocument.h"

#include <QString>
#include <QStringList>

namespace ostrel::report {

enum class TExportFormat { Pdf, Rtf, Html, Text, Xls, Jpeg, Png };

// The save dialog's filter, PDF first.
QString ExportFilter();
// The format of a file name by its extension; std::nullopt for an extension no writer has.
std::optional<TExportFormat> ExportFormatOf(const QString& fileName);
// The name with ".pdf" added when it has no extension.
QString WithDefaultExtension(const QString& fileName);

// Writes the document; returns the files written (one per page for pictures). Raises
// Exception with a Norwegian message for an unknown extension or a file that cannot be written.
QStringList ExportDocument(const TReportDocument& document, const QString& fileName);

// The texts of a page as lines, each line its texts from left to right; texts whose middles lie
// within 1.5 mm of each other's height share a line. The total page count is filled in.
QList<QStringList> PageLines(const TReportDocument& document, int page);

} // namespace ostrel::report
