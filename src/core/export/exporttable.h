// A grid's content for export: column captions and formats, rows of typed values and an
// optional totals row. The writers turn it into a file of one format each; they raise
// Exception with the reason when the file cannot be written.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <vector>

namespace ostrel::exporting {

struct TExportColumn {
    QString Caption;
    // Number or date display format in the classic notation ("#,##0.00;-#,##0.00;''").
    QString DisplayFormat;
    int Width = 0; // characters; 0 leaves the writer's default
};

struct TExportTable {
    QString Title; // sheet name and document title
    QList<TExportColumn> Columns;
    // Values: null, text, integers, doubles, TCurrency, QDate, QDateTime, bool.
    std::vector<QVector<QVariant>> Rows;
    QVector<QVariant> Totals; // empty: no totals row
};

// Text of a value as the grid shows it (numbers by the column's format).
QString CellText(const TExportColumn& column, const QVariant& value);
// Whether a value is written as a number.
bool IsNumber(const QVariant& value);
double NumberOf(const QVariant& value);

void WriteXlsx(const TExportTable& table, const QString& fileName);
// The binary spreadsheet format (BIFF8 in a compound file), at most 65 536 rows and 256 columns.
void WriteXls(const TExportTable& table, const QString& fileName);
void WriteXml(const TExportTable& table, const QString& fileName);
void WriteHtml(const TExportTable& table, const QString& fileName);
// One line per row (captions first), each field written as colStart + text + colEnd,
// fields separated by fieldSeparator.
void WriteText(const TExportTable& table, const QString& fileName, const QString& fieldSeparator,
               const QString& colStart, const QString& colEnd);

// A text option as typed: "#" followed by a number stands for the character with that code
// ("#9" a tab); "#" alone and any other text stand for themselves. "#" followed by anything
// else raises.
QString DecodeTextOption(const QString& option);

// A grid's number format for spreadsheets: a blank negative section becomes a minus sign.
QString SpreadsheetFormat(const QString& displayFormat);

// A sheet name a spreadsheet takes, from a title: at most 31 characters, no [ ] : * ? / or
// backslash (each becomes "_"), no apostrophe at either end; "Ark1" when nothing is left.
QString SheetName(const QString& title);

// Raises, naming the row, the column and the length, when a text of the rows or the totals is
// longer than a cell of the format holds (formatName as the user knows it, advice what to
// choose instead). Nothing is cut without a word.
void CheckTextLength(const TExportTable& table, int maxLength, const QString& formatName, const QString& advice);

} // namespace ostrel::exporting
